// The entry point of the web page: the settings come from the page address (?speed=N, ?seed=N),
// the program runs until it is finished, and the page is told so. At every poll the page also
// gets the screen in words when it changed, for a screen reader.
#include "app/spoken_screen.hpp"
#include "gfx/graphics.hpp"
#include "gfx/web/web_platform.hpp"
#include "shell/program.hpp"

namespace {

void Speak(vortana::app::ScreenNarrator& narrator, const vortana::shell::Program& program) {
  if (const auto words = narrator.Observe(program)) vortana::gfx::ShowWords(words->news, words->description);
}

}  // namespace

int main() {
  const vortana::gfx::WebSettings settings = vortana::gfx::ReadPageSettings();
  const std::unique_ptr<vortana::gfx::WebPlatform> platform = vortana::gfx::CreateWebPlatform(settings);
  vortana::gfx::Graphics g(*platform);
  if (settings.seed) g.FixSeed(*settings.seed);
  vortana::shell::Program program(g);
  vortana::app::ScreenNarrator narrator;
  platform->WatchPolls([&narrator, &program] { Speak(narrator, program); });
  vortana::shell::RunProgram(program);
  Speak(narrator, program);
  platform->ReportFinished(g.Screen());
  return 0;
}
