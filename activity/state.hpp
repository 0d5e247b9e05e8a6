// The activity state: the two intervals, the selected panel field and the point colour.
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

struct ActivityState {
  int A1 = 1;
  int A2 = 5;
  int B1 = 1;
  int B2 = 5;
  Field SelectedField = Field::A1;
  int ColorChoice = 1;
  int PointColor = 1;
  int ChooserY = 310;
  bool DefinitionFailed = false;
  // The user's end points, kept while a rejected definition is shown.
  int SavedA1 = 0;
  int SavedA2 = 0;
  int SavedB1 = 0;
  int SavedB2 = 0;
};

constexpr bool IsEndPoint(Field f) { return f != Field::Colour; }

// The end point each end-point field shows, in the order of the fields.
inline constexpr std::array<int ActivityState::*, 4> kEndPoints{&ActivityState::A1, &ActivityState::A2,
                                                                &ActivityState::B1, &ActivityState::B2};

// The end point that field f (A1 to B2) shows.
constexpr int& EndPoint(ActivityState& s, Field f) { return s.*kEndPoints.at(static_cast<std::size_t>(f)); }
constexpr int EndPoint(const ActivityState& s, Field f) { return s.*kEndPoints.at(static_cast<std::size_t>(f)); }

}  // namespace vortana::activity
