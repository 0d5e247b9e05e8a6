// The checking platform: a forwarding platform that checks the program's rules at every poll.
#include "tests/fuzz/checking_platform.hpp"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "activity/panel_layout.hpp"
#include "gfx/keys.hpp"

namespace vortana::fuzz {
namespace {

using activity::Field;
using shell::ScreenState;

// The expected values on each entry to the polling activity screen that does not come from a run;
// CheckStateFlow compares against them.
constexpr PanelValues kStartValues{};

std::string TrapName(gfx::KeyTrap t) { return "trap " + std::to_string(static_cast<int>(t)); }

bool In(int v, int low, int high) { return v >= low && v <= high; }

// The fields from left to right, as left and right step over them.
constexpr Field kFieldOrder[] = {Field::A1, Field::A2, Field::B1, Field::B2, Field::Colour};
constexpr int kFieldCount = 5;
// A value that is not in kFieldOrder gives 5, the end position, and IsField relies on that to
// reject it.
int PlaceOf(Field f) {
  return static_cast<int>(std::find(std::begin(kFieldOrder), std::end(kFieldOrder), f) - std::begin(kFieldOrder));
}
bool IsField(Field f) { return PlaceOf(f) < kFieldCount; }
// The number the state report gives a field: 1 to 4, or 6 for the colour.
int NumberOf(Field f) { return f == Field::Colour ? 6 : PlaceOf(f) + 1; }
// Equal ends do not count as crossed: A=(3;3) passes, A=(5;1) does not.
bool Crossed(const PanelValues& v) { return v.A2 < v.A1 || v.B2 < v.B1; }

bool IsActivity(ScreenState s) {
  return s == ScreenState::ActivitySetUp || s == ScreenState::ActivityPolling || s == ScreenState::ActivityRun;
}

// The screen that the next poll finds after `key` (if any) was read on screen `s`: where the
// program's flow leads, past the screens that wait for no key.
ScreenState NextState(ScreenState s, const std::optional<gfx::Key>& key) {
  // Without a key the walk starts from `s` itself. The loop then follows keyless steps until a
  // screen leads to itself, so it ends only if those steps form no cycle.
  ScreenState next = key ? shell::After(s, *key) : s;
  while (shell::After(next, std::nullopt) != next) next = shell::After(next, std::nullopt);
  return next;
}

std::string Describe(const PanelValues& v) {
  std::ostringstream o;
  o << "A=(" << v.A1 << ";" << v.A2 << ") B=(" << v.B1 << ";" << v.B2 << ") field " << NumberOf(v.SelectedField)
    << " colour " << v.ColorChoice;
  return o.str();
}

std::string Describe(const std::optional<gfx::Key>& k) {
  if (!k) return "nothing";
  std::ostringstream o;
  // The code is widened to int so that the stream prints its number and not a character.
  o << (k->extended ? "extended key " : "character ") << int{k->code};
  return o.str();
}

}  // namespace

PanelValues PanelValuesOf(const activity::ActivityState& a) {
  return {activity::EndPoints{a}, a.SelectedField, a.ColorChoice};
}

// A separate model of the arrow handlers, working on its own copy; CheckHandler compares the
// program's result with it. An end point may move past its partner here, because crossing is
// judged only once a run starts.
PanelValues AfterArrow(PanelValues v, std::uint8_t scanCode) {
  const Field field = v.SelectedField;
  int* endPoint = field == Field::A1   ? &v.A1
                  : field == Field::A2 ? &v.A2
                  : field == Field::B1 ? &v.B1
                  : field == Field::B2 ? &v.B2
                                       : nullptr;
  // For the colour this gives 18 too, but it is not used, since endPoint is null then.
  const int top = field == Field::A1 || field == Field::A2 ? 26 : 18;
  switch (scanCode) {
    case gfx::scan::kRight: v.SelectedField = kFieldOrder[(PlaceOf(field) + 1) % kFieldCount]; break;
    // Adding 4 instead of subtracting 1 keeps the index from going negative: from A1, (0 + 4) % 5
    // = 4, the colour.
    case gfx::scan::kLeft: v.SelectedField = kFieldOrder[(PlaceOf(field) + kFieldCount - 1) % kFieldCount]; break;
    case gfx::scan::kUp:
      // End points stop at their limits, so A1 = 26 stays 26 on up, while the colour wraps round
      // from 15 to 1.
      if (endPoint) {
        *endPoint = std::min(*endPoint + 1, top);
      } else {
        v.ColorChoice = v.ColorChoice + 1 > 15 ? 1 : v.ColorChoice + 1;
      }
      break;
    case gfx::scan::kDown:
      if (endPoint) {
        *endPoint = std::max(*endPoint - 1, 0);
      } else {
        v.ColorChoice = v.ColorChoice - 1 < 1 ? 15 : v.ColorChoice - 1;
      }
      break;
    default: break;
  }
  return v;
}

// Throws in every case, so the code after a failed check may rely on the rule. Before a program is
// attached, the message carries only the poll number.
void CheckingPlatform::Fail(const std::string& what) const {
  std::ostringstream o;
  o << "broken at poll " << polls_;
  if (program_) {
    o << " in state " << shell::NameOf(program_->State) << " (" << Describe(PanelValuesOf(program_->activity))
      << ", DefinitionFailed " << program_->activity.DefinitionFailed << ")";
  }
  o << ": " << what;
  throw InvariantBroken(o.str());
}

// Checks what happened since the last poll first, and only then forwards the poll and notes which
// key is waiting. TakeKey later settles that note.
bool CheckingPlatform::BeginPoll(const gfx::Framebuffer& screen, bool drewSinceLastPoll) {
  ++polls_;
  if (program_) {
    if (screen_ && screen_ != &screen) Fail("the polls see two different screens");
    screen_ = &screen;
    // TakeKey clears this once the handler is done, so a value still set here means the key was
    // not taken before the next poll.
    if (handlerPending_) Fail("a poll ran inside the handler of " + Describe(handlerPending_));
    if (readPending_) Fail(Describe(readPending_) + " was waiting at the last poll but was neither read nor handled");
    // Must run before userValues_, previousState_ and lastRead_ are updated below, because it
    // judges the step from the last poll to this one by their old contents.
    CheckStateFlow();
    CheckEverywhere();
    if (IsActivity(program_->State)) CheckActivity();
    if (program_->State == ScreenState::ActivityPolling) {
      CheckChooserFrame();
      // Refreshed only while the activity polls, so during a run it keeps the values from the last
      // poll before the run.
      userValues_ = PanelValuesOf(program_->activity);
    }
    // Scanning all pixels is costly, so it happens on every 4096th poll and on a change of state.
    // The first watched poll counts as a change, as previousState_ is still empty.
    if ((polls_ & 4095) == 0 || previousState_ != program_->State) CheckScreen(screen);
    previousState_ = program_->State;
    lastRead_.reset();
  }
  if (program_ && program_->State == ScreenState::Title) ++titlePolls_;
  // The limits are tested after the checks: with maxPolls_ = 100, poll 101 is still checked and
  // then stops the program.
  if (polls_ > maxPolls_ || titlePolls_ > maxTitlePolls_) throw gfx::ProgramStopped();
  const bool found = inner_.BeginPoll(screen, drewSinceLastPoll);
  if (program_ && found) {
    if (const std::optional<gfx::Key> key = inner_.PeekKey()) {
      const std::optional<gfx::KeyTrap> trap = gfx::TrapForKey(*key);
      // A key with a trap counts as the handler's only while that trap is on; otherwise the poll
      // itself is expected to read it.
      const bool trapped = trap && program_->g.TrapStateOf(*trap) == gfx::TrapState::On;
      if (trapped) {
        handlerPending_ = key;
        // Taken before the handler can edit the values. The tone count restarts here as well,
        // since PlayTone counts tones from everywhere.
        beforeHandler_ = PanelValuesOf(program_->activity);
        tonesSinceHandler_ = 0;
      } else {
        readPending_ = key;
      }
    }
  }
  return found;
}

void CheckingPlatform::TakeKey() {
  if (program_) {
    if (handlerPending_) {
      // The handler has already run when its key is taken, so its effects can be compared now.
      // CheckHandler reads handlerPending_, so the reset has to follow it.
      CheckHandler();
      handlerPending_.reset();
    } else if (readPending_) {
      // Kept until the next poll, where CheckStateFlow derives the expected screen from it.
      lastRead_ = readPending_;
      readPending_.reset();
    } else {
      // A press dropped when trapping is switched off: only ever a waiting arrow key.
      const std::optional<gfx::Key> key = inner_.PeekKey();
      if (!key || !gfx::TrapForKey(*key)) Fail("dropped " + Describe(key) + ", which is no waiting arrow key");
      if (program_->State != ScreenState::ActivityPolling) Fail("an arrow press was dropped outside the activity");
    }
  }
  // Forwarded last, because the peek above needs the key still waiting.
  inner_.TakeKey();
}

void CheckingPlatform::PlayTone(double hz, double ticks) {
  // Only the last tone's pitch and length are kept, which is enough because CheckHandler also
  // demands a count of exactly one.
  ++tonesSinceHandler_;
  lastToneHz_ = hz;
  lastToneTicks_ = ticks;
  inner_.PlayTone(hz, ticks);
}

// The rules of every state.
void CheckingPlatform::CheckEverywhere() const {
  const shell::Program& p = *program_;
  if (p.colours.ColorMap[0] != 0) Fail("ColorMap(0) is not 0");
  if (p.g.DrawScale() != 4) Fail("the DRAW scale is " + std::to_string(p.g.DrawScale()) + " between drawings, not 4");
  if (p.State != ScreenState::ActivityRun && p.activity.DefinitionFailed) Fail("DefinitionFailed outside a run");
  // One wanted state for all traps: a trap that is off while the activity polls fails just like
  // one that is on elsewhere.
  const gfx::TrapState wanted = p.State == ScreenState::ActivityPolling ? gfx::TrapState::On : gfx::TrapState::Off;
  for (const gfx::KeyTrap t : gfx::kKeyTraps) {
    if (p.g.TrapStateOf(t) != wanted) Fail(TrapName(t) + " is in the wrong state at a poll");
  }
}

void CheckingPlatform::CheckActivity() const {
  const activity::ActivityState& a = program_->activity;
  const bool inRun = program_->State == ScreenState::ActivityRun;
  if (!In(a.A1, 0, 26) || !In(a.A2, 0, 26)) Fail("an end point of A outside 0..26");
  if (!In(a.B1, 0, 18) || !In(a.B2, 0, 18)) Fail("an end point of B outside 0..18");
  if (!IsField(a.SelectedField)) Fail("SelectedField is not one of A1, A2, B1, B2, the colour");
  if (!In(a.ColorChoice, 1, 15)) Fail("ColorChoice outside 1..15");
  // Outside a run only the ranges matter; crossed end points are allowed while the user is still
  // editing.
  if (!inRun) return;

  // In a run: the user's values, or zeroed end points with the user's values saved.
  const PanelValues now = PanelValuesOf(a);
  // Becomes the expected values. If the user set A=(5;1), the run must hold zeros in all four end
  // points and A=(5;1) in Saved.
  PanelValues user = userValues_;
  if (a.DefinitionFailed) {
    if (!Crossed(user)) Fail("a definition that is not crossed was rejected: " + Describe(user));
    if (a.A1 != 0 || a.A2 != 0 || a.B1 != 0 || a.B2 != 0) Fail("a rejected run works on end points that are not 0");
    if (a.Saved != static_cast<const activity::EndPoints&>(user)) {
      Fail("a rejected run did not save the user's end points " + Describe(user));
    }
    // The cast assigns only the end points, so the last comparison still requires the user's field
    // and colour to be unchanged.
    static_cast<activity::EndPoints&>(user) = {0, 0, 0, 0};
  } else if (Crossed(user)) {
    Fail("a crossed definition was accepted: " + Describe(user));
  }
  if (now != user) Fail("the run changed the values from " + Describe(user));
}

// Exactly the chosen swatch is framed: white, black and white rings around it, the background
// colour where the rings of every other swatch would be.
void CheckingPlatform::CheckChooserFrame() const {
  // Needs screen_, which BeginPoll sets before any call gets here.
  const gfx::Framebuffer& s = *screen_;
  const int chosen = program_->activity.ColorChoice;
  for (int k = 1; k <= 15; ++k) {
    const int y = activity::panel::ChooserY(k);
    const bool framed = k == chosen;
    // One pixel stands for each ring. The inner one must be 15 either way, so the outer two tell
    // the cases apart: 15/0 when chosen, 7/7 when not.
    const std::uint8_t outer = s.At(598, y - 13), middle = s.At(599, y - 12), inner = s.At(601, y - 11);
    if (framed ? (outer != 15 || middle != 0 || inner != 15) : (outer != 7 || middle != 7 || inner != 15)) {
      Fail("the chooser frame of swatch " + std::to_string(k) + " shows rings " + std::to_string(outer) + "/" +
           std::to_string(middle) + "/" + std::to_string(inner) +
           (framed ? " but it is chosen" : " but it is not chosen"));
    }
  }
}

void CheckingPlatform::CheckStateFlow() {
  const shell::Program& p = *program_;
  // The first watched poll has no predecessor and must be on the title screen.
  const ScreenState expected = previousState_ ? NextState(*previousState_, lastRead_) : ScreenState::Title;
  if (p.State != expected) {
    Fail(std::string("after ") + Describe(lastRead_) + " the screen should be " + std::string(shell::NameOf(expected)));
  }
  if (!previousState_ || *previousState_ == p.State) return;
  const PanelValues now = PanelValuesOf(p.activity);
  if (p.State == ScreenState::ActivityPolling && *previousState_ == ScreenState::ActivityRun) {
    ++runsChecked_;
    // After a rejected run this also proves that the zeroed end points were restored.
    if (now != userValues_) Fail("after a run the values are not the user's " + Describe(userValues_));
  } else if (p.State == ScreenState::ActivityPolling && now != kStartValues) {
    Fail("a fresh activity screen does not start from A=(1;5) B=(1;5), field 1, colour 1");
  }
}

void CheckingPlatform::CheckHandler() {
  const shell::Program& p = *program_;
  const std::uint8_t scanCode = handlerPending_->code;
  const std::string name = Describe(handlerPending_);
  ++handlerRuns_;
  // Applies the model to the values from before the handler, so a change to any other field or end
  // point is caught too.
  const PanelValues expected = AfterArrow(beforeHandler_, scanCode);
  const PanelValues now = PanelValuesOf(p.activity);
  if (now != expected) {
    Fail("the handler of " + name + " turned " + Describe(beforeHandler_) + " into " + Describe(now) + ", not into " +
         Describe(expected));
  }
  const double hz = scanCode == gfx::scan::kLeft || scanCode == gfx::scan::kRight ? 200 : 100;
  // The pitch must match exactly, while the length gets a small tolerance for rounding.
  if (tonesSinceHandler_ != 1 || lastToneHz_ != hz || std::abs(lastToneTicks_ - 0.01) > 1e-6) {
    Fail("the handler of " + name + " played " + std::to_string(tonesSinceHandler_) + " tones, not one click");
  }
  // Handlers must leave trapping off, yet CheckEverywhere wants it on at the next activity poll,
  // so the program has to switch it back on in between.
  for (const gfx::KeyTrap t : gfx::kKeyTraps) {
    if (p.g.TrapStateOf(t) != gfx::TrapState::Off) Fail(TrapName(t) + " is still on after a handler");
  }
  if (p.g.DrawScale() != 4)
    Fail("the handler of " + name + " left the DRAW scale at " + std::to_string(p.g.DrawScale()));
  CheckActivity();
  // The frame must already surround the new colour when the key is taken, not just by the next
  // poll.
  CheckChooserFrame();
}

// Reads only inside the screen's own pixels; the sanitizers would make it the costliest thing
// the fuzzer runs.
__attribute__((no_sanitize("address", "undefined"))) static std::uint64_t OrOfAllPixels(const std::uint8_t* d) {
  // Collects every bit set in any pixel, so the caller needs a single test for the whole screen.
  std::uint64_t any = 0;
  // Reads eight pixels at a time, so kScreenPixels must be a multiple of 8 or the last read would
  // run past the end.
  for (std::size_t i = 0; i < static_cast<std::size_t>(gfx::kScreenPixels); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, d + i, 8);
    any |= word;
  }
  return any;
}

void CheckingPlatform::CheckScreen(const gfx::Framebuffer& screen) const {
  // Comes first because the scan below reads kScreenPixels bytes whatever the real size is.
  if (screen.Pixels().size() != static_cast<std::size_t>(gfx::kScreenPixels)) Fail("the screen changed its size");
  // The mask keeps the high half of each byte: 15 (0x0F) leaves nothing, 16 (0x10) leaves a bit.
  if ((OrOfAllPixels(screen.Data()) & 0xF0F0F0F0F0F0F0F0ULL) != 0) Fail("a pixel holds no colour index 0..15");
}

void CheckingPlatform::CheckFinished() const {
  if (!program_) return;
  if (program_->State != ScreenState::Finished) Fail("the program returned without finishing");
  // The finished state need not be polled, so the last poll's screen and the key read there must
  // lead to it.
  if (!previousState_ || !lastRead_ || NextState(*previousState_, lastRead_) != ScreenState::Finished) {
    Fail("the program finished, but not by a key that ends it");
  }
  // Covers what was drawn since the last scan.
  if (screen_) CheckScreen(*screen_);
}

}  // namespace vortana::fuzz
