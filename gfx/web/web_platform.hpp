// The browser backend: the screen on the page's <canvas>, keys from the page, clicks through
// Web Audio, and waits that hand control back to the browser. Only this folder includes
// Emscripten headers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/framebuffer.hpp"
#include "gfx/platform.hpp"

namespace vortana::gfx {

struct WebSettings {
  long long speed = 2000;              // keyboard polls per second at most; 0 for no limit
  std::optional<std::uint64_t> seed;   // fixed seed for the random points
  bool testHooks = false;              // the page's test mode: speed 0 unless given, hold and tone log
  std::string preset;                  // the parts A=, B= and cor= of the address, blank-separated
};

// Reads the settings from a page address query such as "?speed=500&seed=7&test=1". Values that
// cannot be read keep their defaults. The start values "?A=3;13&B=1;12&cor=13" are gathered,
// decoded, into `preset` for the program to read.
WebSettings ParsePageQuery(std::string_view query);
// The settings of the running page.
WebSettings ReadPageSettings();

std::unique_ptr<Platform> CreateWebPlatform(const WebSettings& settings);

// Tells the page the preset of the panel's current values ("A=3;13 B=1;12 cor=13"), which its
// link to share carries.
void ShowPanelPreset(std::string_view preset);
// Tells the page that the preset of its address was refused at `part`, and the usual values used.
void ReportPresetRefused(std::string_view part);

// Shows the last screen and tells the page that the program has ended.
void ReportFinished(const Framebuffer& screen);

}  // namespace vortana::gfx
