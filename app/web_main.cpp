// The entry point of the web page: the settings come from the page address (?speed=N, ?seed=N),
// the program runs until it is finished, and the page is told so.
#include "gfx/graphics.hpp"
#include "gfx/web/web_platform.hpp"
#include "shell/program.hpp"

int main() {
  const vortana::gfx::WebSettings settings = vortana::gfx::ReadPageSettings();
  const std::unique_ptr<vortana::gfx::WebPlatform> platform = vortana::gfx::CreateWebPlatform(settings);
  vortana::gfx::Graphics g(*platform);
  if (settings.seed) g.FixSeed(*settings.seed);
  vortana::shell::Program program(g);
  vortana::shell::RunProgram(program);
  platform->ReportFinished(g.Screen());
  return 0;
}
