// The browser backend: the screen on the page's <canvas>, keys from the page, clicks through
// Web Audio, and waits that hand control back to the browser. Only this folder includes
// Emscripten headers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "gfx/framebuffer.hpp"
#include "gfx/platform.hpp"

namespace vortana::gfx {

struct WebSettings {
  long long speed = 2000;              // keyboard polls per second at most; 0 for no limit
  std::optional<std::uint64_t> seed;   // fixed seed for the random points
  bool testHooks = false;              // the page's test mode: speed 0 unless given, hold and tone log
};

// Reads the settings from a page address query such as "?speed=500&seed=7&test=1". Values that
// cannot be read keep their defaults.
WebSettings ParsePageQuery(std::string_view query);
// The settings of the running page.
WebSettings ReadPageSettings();

class WebPlatform : public Platform {
 public:
  // Shows the last screen and tells the page that the program has ended.
  virtual void ReportFinished(const Framebuffer& screen) = 0;
};

std::unique_ptr<WebPlatform> CreateWebPlatform(const WebSettings& settings);

}  // namespace vortana::gfx
