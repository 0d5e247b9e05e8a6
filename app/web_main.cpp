// The entry point of the web page: the settings come from the page address (?speed=N, ?seed=N,
// the start values ?A=3;13&B=1;12&cor=13), the program runs until it is finished, and the page is
// told so.
#include <optional>
#include <variant>

#include "activity/start_values.hpp"
#include "gfx/graphics.hpp"
#include "gfx/platform.hpp"
#include "gfx/web/web_platform.hpp"
#include "shell/program.hpp"

namespace {

// Tells the page the panel's values whenever they have changed, at the next keyboard poll, so
// that its link to share always carries what the panel shows.
class PanelWatch final : public vortana::gfx::ForwardingPlatform {
 public:
  using ForwardingPlatform::ForwardingPlatform;
  void Watch(const vortana::shell::Program& program) { program_ = &program; }

  bool BeginPoll(const vortana::gfx::Framebuffer& screen, bool drew) override {
    if (program_ != nullptr) {
      // Before the first activity screen the panel is still to come with the start values.
      const bool before = program_->State == vortana::shell::ScreenState::StartUp ||
                          program_->State == vortana::shell::ScreenState::Title;
      const vortana::activity::StartValues now = before ? program_->start : vortana::activity::PanelValues(program_->activity);
      if (now != shown_) {
        shown_ = now;
        vortana::gfx::ShowPanelPreset(vortana::activity::PresetText(now));
      }
    }
    return inner_.BeginPoll(screen, drew);
  }

 private:
  const vortana::shell::Program* program_ = nullptr;
  std::optional<vortana::activity::StartValues> shown_;
};

}  // namespace

int main() {
  const vortana::gfx::WebSettings settings = vortana::gfx::ReadPageSettings();
  const std::unique_ptr<vortana::gfx::Platform> platform = vortana::gfx::CreateWebPlatform(settings);
  PanelWatch watch(*platform);
  vortana::gfx::Graphics g(watch);
  if (settings.seed) g.FixSeed(*settings.seed);
  vortana::shell::Program program(g);
  const auto preset = vortana::activity::ParsePreset(settings.preset);
  if (const auto* start = std::get_if<vortana::activity::StartValues>(&preset)) program.start = *start;
  // Else the usual values, and the page says why.
  if (const auto* e = std::get_if<vortana::activity::PresetError>(&preset)) vortana::gfx::ReportPresetRefused(e->part);
  watch.Watch(program);
  vortana::shell::RunProgram(program);
  vortana::gfx::ReportFinished(g.Screen());
  return 0;
}
