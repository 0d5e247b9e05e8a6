// The product run: the check of the definition, the guides and the rain of random points,
// its return prompt, and the clean-up afterwards.
#pragma once

#include "activity/state.hpp"
#include "gfx/graphics.hpp"

namespace vortana::activity {

// What the rain of a run needs, fixed when the run starts.
struct ProductRain {
  // Single precision, as the points are placed.
  float left = 0;    // the first column right of the guide of A1
  float spanX = 0;   // pixels from the guide of A1 to that of A2
  float rawTop = 0;  // the raw row of B1
  float spanY = 0;   // raw rows from the guide of B1 to that of B2
  int colour = 1;
  bool hasArea = false;  // the open rectangle holds pixels
  // The highest row a point of the rectangle may take: a set's statement box keeps the rows
  // above it clear. The activity's own run leaves it at 0, the whole plane.
  int firstRow = 0;
};

// Darkens the strip under the plane and shows the prompt, refuses a crossed definition (the
// user's end points are kept aside and the run goes on with A = B = (0; 0)), draws the guides
// and gives the rain of the run. The caller then rains until ENTER.
ProductRain StartProductRun(gfx::Graphics& g, ActivityState& state);

// One drop of the rain: a random point of the open rectangle AxB and its projections on both
// axes (only the projections when the rectangle is empty).
void RainPoint(gfx::Graphics& g, const ProductRain& rain);

// Wipes the strip and the guides and gives back the end points of a refused definition.
void ClearRun(gfx::Graphics& g, ActivityState& state);

}  // namespace vortana::activity
