// The title animation's frame loop: trace the last picture in cyan, turn, draw in yellow.
#include "titlecurve/animation.hpp"

#include <cstddef>

namespace vortana::titlecurve {
namespace {

constexpr int kCurveColour = gfx::colour::kYellow;  // the picture of this frame
constexpr int kTrailColour = gfx::colour::kCyan;    // the pictures of the earlier frames of the turn
constexpr float kLeftCopyShift = 470;

// The two areas beside the plate that a turn's end wipes black, over the same rows.
constexpr int kWipeTop = 171;
constexpr int kWipeBottom = 282;
constexpr int kRightAreaLeft = 480;
constexpr int kRightAreaRight = 638;
constexpr int kLeftAreaLeft = 1;
constexpr int kLeftAreaRight = 172;

constexpr double kFrameWait = 0.1;

// The projected polyline in both copies, segment by segment: right copy, then left copy.
void DrawPolyline(gfx::Graphics& g, const CurveModel& m, int colour) {
  const int n = m.CurvePointCount;
  for (int k = 1; k <= n - 1; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const float x1 = m.CurveScreenX[i];
    const float y1 = m.CurveScreenY[i];
    const float x2 = m.CurveScreenX[i + 1];
    const float y2 = m.CurveScreenY[i + 1];
    g.DrawLine(x1, y1, x2, y2, colour);
    g.DrawLine(x1 - kLeftCopyShift, y1, x2 - kLeftCopyShift, y2, colour);
  }
}

void WipeBothAreas(gfx::Graphics& g) {
  for (int row = kWipeTop; row <= kWipeBottom; ++row) {
    const auto y = static_cast<float>(row);
    g.DrawLine(kRightAreaLeft, y, kRightAreaRight, y, 0);
    g.DrawLine(kLeftAreaLeft, y, kLeftAreaRight, y, 0);
  }
}

// The next turn: about the other axis, and after the y turn with the next of the four curves.
void AdvanceAxisAndShape(TitleAnimation& a) {
  if (a.RotationAxis == Axis::Z) {
    a.RotationAxis = Axis::Y;
  } else {
    a.RotationAxis = Axis::Z;
    a.model.CurveShape += 1;
    if (a.model.CurveShape > 4) a.model.CurveShape = 1;
  }
}

void DrawCurve(gfx::Graphics& g, const TitleAnimation& a) { DrawPolyline(g, a.model, kCurveColour); }

void TraceCurve(gfx::Graphics& g, const TitleAnimation& a) {
  if (!a.pictureShown) return;  // the screen tables hold no projection yet
  DrawPolyline(g, a.model, kTrailColour);
}

}  // namespace

void StartTitleCurve(TitleAnimation& a) {
  CurveModel& m = a.model;
  m.CurveShape = 1;
  BuildCurve(m);
  a.TurnStep = 1;
  a.RotationAxis = Axis::Z;
  a.pictureShown = false;
}

void DrawTitleFrame(gfx::Graphics& g, TitleAnimation& a) {
  CurveModel& m = a.model;
  if (a.still && a.pictureShown) return;  // the first picture stays
  TraceCurve(g, a);
  m.RotationAngle = kAngleStep * static_cast<float>(a.TurnStep - 1);
  a.TurnStep += 1;
  if (m.RotationAngle >= 360) {
    WipeBothAreas(g);
    // The model is rebuilt before the shape advances, so a new curve shows one turn after
    // CurveShape names it.
    BuildCurve(m);
    a.TurnStep = 1;
    AdvanceAxisAndShape(a);
  }
  if (a.RotationAxis == Axis::Z) {
    RotateAboutZ(m);
  } else {
    RotateAboutY(m);
  }
  a.pictureShown = true;
  DrawCurve(g, a);
  g.Delay(kFrameWait);
}

}  // namespace vortana::titlecurve
