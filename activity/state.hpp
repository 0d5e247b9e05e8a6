// The activity state: the two intervals, the selected panel field and the colour of the points.
#pragma once

#include <array>
#include <cstddef>

namespace vortana::activity {

// The panel fields the arrow keys select, left to right; the relation box between B2 and the
// colour is never selected.
enum class Field { A1, A2, B1, B2, Colour };

// The end points run from 0 to these: the plane's last numbered column and row.
inline constexpr int kHighestA = 26;
inline constexpr int kHighestB = 18;
// The colours of the chooser run from 1 to this.
inline constexpr int kHighestColour = 15;

// The end points of the intervals A = (A1; A2) and B = (B1; B2).
struct EndPoints {
  int A1 = 0;
  int A2 = 0;
  int B1 = 0;
  int B2 = 0;
  friend bool operator==(const EndPoints&, const EndPoints&) = default;
};

// The end points of a fresh activity screen.
inline constexpr EndPoints kFreshEndPoints{1, 5, 1, 5};

// The end points the activity works on, the field selected and the colour chosen, which is
// also the colour of the run's points. The chooser's frame is placed from that colour
// (panel::ChooserY).
struct ActivityState : EndPoints {
  constexpr ActivityState() : EndPoints(kFreshEndPoints) {}
  Field SelectedField = Field::A1;
  int ColorChoice = 1;
  bool DefinitionFailed = false;
  // The user's end points, kept while a rejected definition is shown.
  EndPoints Saved;
};

constexpr bool IsEndPoint(Field f) { return f != Field::Colour; }

// The end point each end-point field shows, in the order of the fields.
inline constexpr std::array<int EndPoints::*, 4> kEndPoints{&EndPoints::A1, &EndPoints::A2, &EndPoints::B1,
                                                            &EndPoints::B2};

// The end point that field f (A1 to B2) shows.
constexpr int& EndPoint(EndPoints& s, Field f) { return s.*kEndPoints.at(static_cast<std::size_t>(f)); }
constexpr int EndPoint(const EndPoints& s, Field f) { return s.*kEndPoints.at(static_cast<std::size_t>(f)); }

}  // namespace vortana::activity
