// Writing the screen to files: a binary PGM of colour indexes and a palette PNG, written as
// WriteOutputFile writes (a file atomically, a device or a pipe in place, "-" to standard output).
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "gfx/framebuffer.hpp"

namespace vortana::gfx {

struct ImageWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// "P5 640 350 15", then one byte per pixel holding its colour index, top row first.
std::vector<std::uint8_t> PgmBytes(const Framebuffer& screen);
void WritePgm(const std::string& path, const Framebuffer& screen);

// An indexed PNG in the default 16-colour palette. With `displayAspect` the 350 rows are
// stretched to 480, the 4:3 shape the screen has on a monitor.
std::vector<std::uint8_t> PngBytes(const Framebuffer& screen, bool displayAspect = false);
void WritePng(const std::string& path, const Framebuffer& screen, bool displayAspect = false);

// The same kind of PNG of a picture of `width` x `height` colour indexes, top row first, such as
// the program's icon (which may be larger than the screen).
void WritePicturePng(const std::string& path, const std::vector<std::uint8_t>& pixels, int width, int height);

}  // namespace vortana::gfx
