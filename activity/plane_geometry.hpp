// Where the values of the activity lie on the screen: the coordinate plane of the activity
// screen, with one unit of A (the x axis) 20 pixels wide and one unit of B (the y axis) 15
// pixels tall, and the origin at pixel (30, 300). The plane's axes, ticks and numbers, the
// guides of a run and its points all take their places from here.
#pragma once

namespace vortana::activity::plane {

inline constexpr int kUnitX = 20;  // pixels per unit of A
inline constexpr int kUnitY = 15;  // pixels per unit of B
inline constexpr int kOriginX = 30;
inline constexpr int kOriginY = 300;

// The column of value a of A, and the row of value b of B.
constexpr int PlaneX(int a) { return kOriginX + kUnitX * a; }
constexpr int PlaneY(int b) { return kOriginY - kUnitY * b; }

// The rain of a run measures its rows in the horizontal unit, as raw rows falling from the
// origin row 20 pixels per unit of B, and squeezes them to the plane's 15-pixel unit about the
// origin row. Single precision: the squeezed row of a point is rounded where it falls, so the
// points land where this arithmetic puts them.
constexpr int RawRow(int b) { return kOriginY - kUnitX * b; }
constexpr float SqueezedRow(float rawRow) { return 0.75F * rawRow + 75; }

static_assert(SqueezedRow(RawRow(7)) == PlaneY(7), "a squeezed raw row of a value is the value's row");

}  // namespace vortana::activity::plane
