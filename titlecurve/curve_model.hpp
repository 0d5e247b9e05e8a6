// The turning function graph of the title screen: four model curves, two rotations and the
// isometric projection onto screen points.
#pragma once

#include <array>

namespace vortana::titlecurve {

inline constexpr int kCurveTableSize = 401;  // indexes 0..400; a curve uses 1..N

// The projection works in single precision, and the pictures depend on its rounding: the
// model, the screen tables and the angle are floats.
inline constexpr float kPi = 3.14159265F;
inline constexpr float kCurveCentreX = 560;
inline constexpr float kCurveCentreY = 227;
inline constexpr float kProjAspect = 0.769F;  // rows are squeezed to this part of their height

struct CurveModel {
  std::array<float, kCurveTableSize> CurveX{};
  std::array<float, kCurveTableSize> CurveY{};
  std::array<float, kCurveTableSize> CurveZ{};
  std::array<float, kCurveTableSize> CurveScreenX{};
  std::array<float, kCurveTableSize> CurveScreenY{};
  int CurvePointCount = 0;
  int CurveShape = 1;       // 1 to 4; BuildCurve leaves the model alone for any other
  float RotationAngle = 0;  // degrees
};

void BuildCurve(CurveModel& m);
void RotateAboutZ(CurveModel& m);
void RotateAboutY(CurveModel& m);

}  // namespace vortana::titlecurve
