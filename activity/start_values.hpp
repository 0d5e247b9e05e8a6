// The values a fresh activity screen starts with, and presets that set them: the text
// "A=3;13 B=1;12 cor=13", each part optional, that the command line and the page both read.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "activity/state.hpp"

namespace vortana::activity {

// The end points of A and B and the colour of a fresh activity screen. An interval may be
// crossed: the run then refuses it, as when the arrow keys set it.
struct StartValues : EndPoints {
  constexpr StartValues() : EndPoints(kFreshEndPoints) {}
  constexpr StartValues(EndPoints ends, int colour) : EndPoints(ends), Colour(colour) {}
  constexpr StartValues(int a1, int a2, int b1, int b2, int colour) : StartValues({a1, a2, b1, b2}, colour) {}
  int Colour = 1;
  friend bool operator==(const StartValues&, const StartValues&) = default;
};

// What is wrong with a part of a preset.
enum class PresetFault { NotAPart, GivenTwice, BadA, BadB, BadColour };

// Why a preset cannot be read: `part` is the part at fault as written ("A=3;30").
struct PresetError {
  std::string part;
  PresetFault fault;
  // One line for the user: "preset part 'A=3;30': A needs two whole numbers from 0 to 26, ...".
  std::string Message() const;
  friend bool operator==(const PresetError&, const PresetError&) = default;
};

// Reads a preset: blank-separated parts A=N;N (0 to 26), B=N;N (0 to 18) and cor=N (1 to 15),
// each at most once, in any order. What a part leaves out keeps its usual start value. (It
// throws nothing: the web page has no exceptions.)
std::variant<StartValues, PresetError> ParsePreset(std::string_view text);

// The preset that sets `values`, every part written: "A=1;5 B=1;5 cor=1".
std::string PresetText(const StartValues& values);

// The values the user sees on the panel: while a refused definition is shown, the end points
// the user set, not the zeros the run works on.
StartValues PanelValues(const ActivityState& state);

}  // namespace vortana::activity
