// The activity state: the two intervals, the selected panel field and the point colour.
// All values are single-precision reals holding whole numbers.
#pragma once

namespace vortana::activity {

struct ActivityState {
  float A1 = 1;
  float A2 = 5;
  float B1 = 1;
  float B2 = 5;
  float SelectedField = 1;  // 1 A1, 2 A2, 3 B1, 4 B2, 6 the colour; never 5
  float ColorChoice = 1;
  float PointColor = 1;
  float ChooserY = 310;
  float DefinitionFailed = 0;
  // The user's end points, kept while a rejected definition is shown.
  float SavedA1 = 0;
  float SavedA2 = 0;
  float SavedB1 = 0;
  float SavedB2 = 0;
};

}  // namespace vortana::activity
