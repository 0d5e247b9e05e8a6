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
  bool still = false;  // the first picture stays, unturned (a user who asked for less motion)
};

// Runs frame by frame, one poll a frame, and returns after the frame in which KeyCode became
// ENTER or ESC. A still animation draws its first frame and then only polls.
void AnimateTitleCurve(gfx::Graphics& g, TitleAnimation& a, gfx::KeyState& keys);

}  // namespace vortana::titlecurve
