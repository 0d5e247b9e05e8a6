// Writing the screen to files: a binary PGM of colour indexes and a palette PNG, written as
// WriteOutputFile writes (a file atomically, a device or a pipe in place, "-" to standard output).
#pragma once

#include <stdexcept>
#include <string>
#include <vector>
#include <cstdint>

#include "gfx/framebuffer.hpp"
#include "gfx/screen_rows.hpp"

namespace vortana::gfx {

struct ImageWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "P5 640 350 15", then one byte per pixel holding its colour index, top row first.
void WritePgm(const std::string& path, const Framebuffer& screen);

// An indexed PNG in the default 16-colour palette. With `displayAspect` the 350 rows are
// stretched to 480, the 4:3 shape the screen has on a monitor.
void WritePng(const std::string& path, const Framebuffer& screen, bool displayAspect = false);

// The same PNG in memory (used where there is no file system to write to).
std::vector<std::uint8_t> EncodePng(const Framebuffer& screen, bool displayAspect = false);

// Source row shown on display row `row` of a 480-row 4:3 picture: the screen row under the
// display row's middle, as the window shows it.
inline int DisplayRowSource(int row) { return SampledRow(row, 480); }

}  // namespace vortana::gfx
