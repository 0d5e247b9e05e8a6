// The turning function graph of the title screen: four model curves, two rotations and the
// isometric projection onto screen points.
#pragma once

#include <array>

namespace vortana::titlecurve {

inline constexpr int kCurveTableSize = 401;  // indexes 0..400; a curve uses 1..N

struct CurveModel {
  std::array<float, kCurveTableSize> CurveX{};
  std::array<float, kCurveTableSize> CurveY{};
  std::array<float, kCurveTableSize> CurveZ{};
  std::array<float, kCurveTableSize> CurveScreenX{};
  std::array<float, kCurveTableSize> CurveScreenY{};
  float CurvePointCount = 0;
  float CurveShape = 1;
  float RotationAngle = 0;
  float Pi = 3.14159265F;
  float CurveCentreX = 560;
  float CurveCentreY = 227;
  float ProjAspect = 0.769F;
};

void BuildCurve(CurveModel& m);
void RotateAboutZ(CurveModel& m);
void RotateAboutY(CurveModel& m);

}  // namespace vortana::titlecurve
