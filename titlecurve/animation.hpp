// The title animation: two copies of the turning graph, yellow over a cyan trail.
#pragma once

#include "gfx/graphics.hpp"
#include "titlecurve/curve_model.hpp"

namespace vortana::titlecurve {

struct TitleAnimation {
  CurveModel model;
  float TurnStep = 1;
  float AngleStep = 6.33F;
  float RotationAxis = 1;
  bool pictureShown = false;  // false until the first projection has filled the screen tables
};

void DrawCurve(gfx::Graphics& g, const TitleAnimation& a);
void TraceCurve(gfx::Graphics& g, const TitleAnimation& a);
// Runs frame by frame, one poll a frame, and returns after the frame in which KeyCode became
// 13 or 27.
void AnimateTitleCurve(gfx::Graphics& g, TitleAnimation& a, gfx::KeyState& keys);

}  // namespace vortana::titlecurve
