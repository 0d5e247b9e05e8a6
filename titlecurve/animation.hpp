// The title animation: two copies of the turning graph, yellow over a cyan trail.
#pragma once

#include "gfx/graphics.hpp"
#include "titlecurve/curve_model.hpp"

namespace vortana::titlecurve {

// Each frame turns the graph this many degrees further (a float, like the angle it steps).
inline constexpr float kAngleStep = 6.33F;

// The axis a turn of the graph goes about; the turns alternate, z first.
enum class Axis { Z = 1, Y = 2 };

struct TitleAnimation {
  CurveModel model;
  int TurnStep = 1;  // the frame of the turn, from 1
  Axis RotationAxis = Axis::Z;
  bool pictureShown = false;  // false until the first projection has filled the screen tables
  bool still = false;         // the first picture stays, unturned (a user who asked for less motion)
};

// The first turn: the line, about z, with nothing drawn yet.
void StartTitleCurve(TitleAnimation& a);
// One frame: the last picture traced in cyan, the turn a step further, the new picture in
// yellow, and the frame's wait; a still animation draws its first frame and then nothing. The
// title polls the keyboard once before each frame.
void DrawTitleFrame(gfx::Graphics& g, TitleAnimation& a);

}  // namespace vortana::titlecurve
