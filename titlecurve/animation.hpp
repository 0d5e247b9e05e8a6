// The title animation: two copies of the turning graph, yellow over a cyan trail.
#pragma once

#include "gfx/graphics.hpp"
#include "titlecurve/curve_model.hpp"

namespace vortana::titlecurve {

// Each frame turns the graph this many degrees further (a float, like the angle it steps).
inline constexpr float kAngleStep = 6.33F;

struct TitleAnimation {
  CurveModel model;
  int TurnStep = 1;      // the frame of the turn, from 1
  int RotationAxis = 1;  // 1: about z, 2: about y
  bool pictureShown = false;  // false until the first projection has filled the screen tables
};

// The first turn: the line, about z, with nothing drawn yet.
void StartTitleCurve(TitleAnimation& a);
// One frame: the last picture traced in cyan, the turn a step further, the new picture in
// yellow, and the frame's wait. The title polls the keyboard once before each frame.
void DrawTitleFrame(gfx::Graphics& g, TitleAnimation& a);

}  // namespace vortana::titlecurve
