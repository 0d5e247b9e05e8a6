// The entry point of the web page: the settings come from the page address (?speed=N, ?seed=N,
// the start values ?A=3;13&B=1;12&cor=13), the program runs until it is finished, and the page is
// told so. At every poll the page also gets the screen in words when it changed, for a screen
// reader, and the panel's values when they changed, for its link to share.
#include <optional>
#include <variant>

#include "activity/start_values.hpp"
#include "app/spoken_screen.hpp"
#include "gfx/graphics.hpp"
#include "gfx/web/web_platform.hpp"
#include "shell/program.hpp"

namespace {

void Speak(vortana::app::ScreenNarrator& narrator, const vortana::shell::Program& program) {
  if (const auto words = narrator.Observe(program)) vortana::gfx::ShowWords(words->news, words->description);
}

// Tells the page the panel's values when they have changed, so that its link to share always
// carries what the panel shows. `shown` is what it was told last.
void SharePanel(std::optional<vortana::activity::StartValues>& shown, const vortana::shell::Program& program) {
  // Before the first activity screen the panel is still to come, with the start values.
  const bool before = vortana::shell::InfoOf(program.State).beforeActivity;
  const vortana::activity::StartValues now = before ? program.start : vortana::activity::PanelValues(program.activity);
  if (now == shown) return;
  shown = now;
  vortana::gfx::ShowPanelPreset(vortana::activity::PresetText(now));
}

}  // namespace

int main() {
  const vortana::gfx::WebSettings settings = vortana::gfx::ReadPageSettings();
  const std::unique_ptr<vortana::gfx::WebPlatform> platform = vortana::gfx::CreateWebPlatform(settings);
  vortana::gfx::Graphics g(*platform);
  if (settings.seed) g.FixSeed(*settings.seed);
  vortana::shell::Program program(g);
  const auto preset = vortana::activity::ParsePreset(settings.preset);
  if (const auto* start = std::get_if<vortana::activity::StartValues>(&preset)) program.start = *start;
  // Else the usual values, and the page says why.
  if (const auto* e = std::get_if<vortana::activity::PresetError>(&preset)) vortana::gfx::ReportPresetRefused(e->part);
  vortana::app::ScreenNarrator narrator;
  std::optional<vortana::activity::StartValues> shared;
  platform->WatchPolls([&narrator, &shared, &program] {
    Speak(narrator, program);
    SharePanel(shared, program);
  });
  vortana::shell::RunProgram(program);
  Speak(narrator, program);
  platform->ReportFinished(g.Screen());
  return 0;
}
