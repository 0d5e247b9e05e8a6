// The model curves of the title graph, their rotations and the isometric projection.
#include "titlecurve/curve_model.hpp"

#include <cmath>
#include <cstddef>

namespace vortana::titlecurve {
namespace {

// One model curve: z = f(t) for t from `from` to `to` in whole steps.
struct Shape {
  int from;
  int to;
  float (*f)(float t);
};

constexpr Shape kShapes[] = {
    {-38, 38, [](float t) { return t; }},
    {-36, 36, [](float t) { return 0.05F * (t * t) - 40.0F; }},
    {-19, 19, [](float t) { return 0.005F * (t * t * t) + 0.001F * (t * t) + 0.41F * t; }},
    {-50, 50, [](float t) { return 25.0F * std::sin(t / 11.0F); }},
};

// A rotation as a 4 x 4 homogeneous matrix, row by row.
using Matrix = float[4][4];

// Turns every point of the model by `rows` and projects it isometrically onto the screen
// tables. The model tables are only read.
void TurnAndProject(CurveModel& m, const Matrix& rows) {
  const float tan30 = std::tan(kPi / 6.0F);
  // The rows are squeezed by kProjAspect about kCurveCentreY; this term keeps that row in place.
  const float rowOffset = kCurveCentreY - std::floor(kCurveCentreY * kProjAspect);
  const int n = m.CurvePointCount;
  for (int k = 1; k <= n; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const float point[4] = {m.CurveX[i], m.CurveY[i], m.CurveZ[i], 1.0F};
    float turned[4];
    for (int r = 0; r < 4; ++r) {
      float sum = 0.0F;
      for (int col = 0; col < 4; ++col) sum += rows[r][col] * point[col];
      turned[r] = sum;
    }
    const float x = turned[0] / turned[3];
    const float y = turned[1] / turned[3];
    const float z = turned[2] / turned[3];
    const float u = (y + x) / (2.0F * tan30);
    const float v = u * tan30 + (z - x);
    m.CurveScreenX[i] = std::floor(u + kCurveCentreX);
    m.CurveScreenY[i] = rowOffset + std::floor(kProjAspect * (kCurveCentreY - v));
  }
}

}  // namespace

void BuildCurve(CurveModel& m) {
  if (m.CurveShape < 1 || m.CurveShape > 4) return;
  const Shape& shape = kShapes[static_cast<std::size_t>(m.CurveShape) - 1];
  int k = 0;
  for (int t = shape.from; t <= shape.to; ++t) {
    const auto i = static_cast<std::size_t>(++k);
    const auto tf = static_cast<float>(t);
    m.CurveY[i] = tf;
    m.CurveX[i] = 0.0F;
    m.CurveZ[i] = shape.f(tf);
  }
  m.CurvePointCount = k;
}

void RotateAboutZ(CurveModel& m) {
  const float theta = kPi * m.RotationAngle / 180.0F;
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const Matrix rows = {{c, -s, 0, 0}, {s, c, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  TurnAndProject(m, rows);
}

void RotateAboutY(CurveModel& m) {
  const float theta = kPi * m.RotationAngle / 180.0F;
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const Matrix rows = {{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}};
  TurnAndProject(m, rows);
}

}  // namespace vortana::titlecurve
