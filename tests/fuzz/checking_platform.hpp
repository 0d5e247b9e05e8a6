// A platform that watches the whole program from the inside. It forwards everything to another
// platform and, at every keyboard poll and right after every arrow-key handler, checks what must
// always hold: the activity values stay in their ranges and agree with each other, the screens
// follow each other as the keys say, the arrow keys do exactly what they should, a failed run
// gives the user's values back, the DRAW scale is 4 between screens, trapping is on only while
// the activity polls, and the screen holds nothing but colour indexes. A broken rule throws
// InvariantBroken with a description; after `maxPolls` polls, or `maxTitlePolls` polls of the
// title animation (whose frames cost the most), the program is stopped with gfx::ProgramStopped.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "gfx/platform.hpp"
#include "shell/program.hpp"

namespace vortana::fuzz {

struct InvariantBroken : std::logic_error {
  using std::logic_error::logic_error;
};

// The activity values the arrow keys edit.
struct PanelValues : activity::EndPoints {
  constexpr PanelValues() : EndPoints(activity::kFreshEndPoints) {}
  constexpr PanelValues(activity::EndPoints ends, activity::Field field, int colour)
      : EndPoints(ends), SelectedField(field), ColorChoice(colour) {}
  activity::Field SelectedField = activity::Field::A1;
  int ColorChoice = 1;
  friend bool operator==(const PanelValues&, const PanelValues&) = default;
};

PanelValues PanelValuesOf(const activity::ActivityState& a);
// The values after the handler of arrow `scanCode` has run on `before`.
PanelValues AfterArrow(PanelValues before, std::uint8_t scanCode);

class CheckingPlatform : public gfx::ForwardingPlatform {
 public:
  CheckingPlatform(gfx::Platform& inner, long long maxPolls, long long maxTitlePolls = -1)
      : ForwardingPlatform(inner), maxPolls_(maxPolls), maxTitlePolls_(maxTitlePolls < 0 ? maxPolls : maxTitlePolls) {}
  // The program to watch; nothing is checked before this is called.
  void Attach(const shell::Program& program) { program_ = &program; }

  bool BeginPoll(const gfx::Framebuffer& screen, bool drewSinceLastPoll) override;
  void TakeKey() override;
  void PlayTone(double hz, double ticks) override;

  // Checks a program whose RunProgram returned by itself.
  void CheckFinished() const;
  // Checks the screen as it is now (also called by BeginPoll now and then).
  void CheckScreen(const gfx::Framebuffer& screen) const;

  long long Polls() const { return polls_; }
  long long HandlerRuns() const { return handlerRuns_; }
  long long RunsChecked() const { return runsChecked_; }

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  void CheckEverywhere() const;
  void CheckActivity() const;
  void CheckChooserFrame() const;
  void CheckStateFlow();
  void CheckHandler();

  long long maxPolls_;
  long long maxTitlePolls_;
  long long titlePolls_ = 0;
  const shell::Program* program_ = nullptr;
  const gfx::Framebuffer* screen_ = nullptr;

  long long polls_ = 0;
  long long handlerRuns_ = 0;
  long long runsChecked_ = 0;
  std::optional<shell::ScreenState> previousState_;

  // What the poll in progress found waiting and what becomes of it.
  std::optional<gfx::Key> readPending_;     // to be read by the poll
  std::optional<gfx::Key> handlerPending_;  // run by a trapped handler
  std::optional<gfx::Key> lastRead_;        // read by the last poll
  PanelValues beforeHandler_{};
  int tonesSinceHandler_ = 0;
  double lastToneHz_ = 0;
  double lastToneTicks_ = 0;

  // The user's values as they were when the product run started.
  PanelValues userValues_{};
};

}  // namespace vortana::fuzz
