// The browser backend (Emscripten; only this folder includes its headers).
// Implements: the screen on the page's <canvas>, at most once per animation frame, painting only
// the rectangle that changed; keys from the page (the browser's own key repeat), typed ahead up
// to a limit; clicks through Web Audio once a key or a tap allowed sound; pacing to `speed` polls
// per second, with all the polls due by an animation frame run in that frame; waits that hand
// control back to the browser, and none at all while a screen waits for a key; the page's test
// hook (?test=1, window.vortana, window.vortana.state()); the exercise events; a watch on every poll, and the screen in
// words handed to the page for a screen reader; the start values from the address, and the panel's values handed to the
// page for its link to share. Does not implement: full screen and screenshots (the browser's own), stopping the program
// (it runs until it is finished), a virtual clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/framebuffer.hpp"
#include "gfx/platform.hpp"
#include "gfx/qr_code.hpp"

namespace vortana::gfx {

struct WebSettings {
  long long speed = 2000;             // keyboard polls per second at most; 0 for no limit
  std::optional<std::uint64_t> seed;  // fixed seed for the random points
  bool testHooks = false;             // the page's test mode: speed 0 unless given, hold and tone log
  std::string preset;                 // the parts A=, B= and cor= of the address, blank-separated
  bool lessMotion = false;            // the browser asks for reduced motion
  // A set of exercises instead of the activity (?desafios=1), with the parts n=, tipos=, nota=,
  // faixa=, tarefas=, ordem=, vez=, dicas= and repetir= of the address, blank-separated, in `set`, and a set's progress text (?progresso=) to
  // take up again, which carries its own parts.
  bool desafios = false;
  std::string set;
  std::string progress;
  // The first set part of the address whose value holds a blank or a control character once
  // decoded ("seed= 12" from ?seed=%2012), which no set description can hold: the set is refused
  // at it. `seed` is a set part too, read by the set's own reader.
  std::string badSetPart;
};

// The settings of the running page, from its address query such as "?speed=500&seed=7&test=1";
// values that cannot be read keep their defaults. The start values "?A=3;13&B=1;12&cor=13" are
// gathered, decoded, into `preset` for the program to read. `lessMotion` comes from the browser's
// prefers-reduced-motion.
WebSettings ReadPageSettings();

class WebPlatform : public Platform {
 public:
  // Runs `observer` at the start of every keyboard poll, before the program may wait there.
  virtual void WatchPolls(std::function<void()> observer) = 0;
  // Shows the last screen and tells the page that the program has ended.
  virtual void ReportFinished(const Framebuffer& screen) = 0;
  // In the test mode, window.vortana.state() returns what `report` writes (a JSON object with an
  // empty "tones" list, which the page fills with the tones it logged). The report is asked for
  // between two polls.
  virtual void ServeReport(std::function<std::string()> report) = 0;
};

// The page's clock, in milliseconds since the page began.
double PageMs();

// Sends the page's "vortana-exercise" event with `detail`, a JSON object.
void SendExercise(std::string_view detail);
// Tells the page the set of exercises that runs, as a set description ("n=6 tipos=monte seed=42"),
// which its link to share carries.
void ShowExerciseSet(std::string_view set);

// The results screen's QR encoder on the pupil's page: the page's QR code library comes when a
// set of exercises begins, and the first code waits for it if it has not come yet. Without it (no
// network, nothing kept offline) there is no QR code, and the page says why.
QrCode EncodeQrOnPage(std::string_view text);

// Gives the page the screen in words: `news` (what has just changed, read out by a screen
// reader; empty for nothing) and `description` (the picture as a whole).
void ShowWords(std::string_view news, std::string_view description);
// The task on the screen in large print, as JSON (report::LargePrintJson), when it changed.
void ShowLargePrint(std::string_view json);

std::unique_ptr<WebPlatform> CreateWebPlatform(const WebSettings& settings);

// Tells the page the preset of the panel's current values ("A=3;13 B=1;12 cor=13"), which its
// link to share carries.
void ShowPanelPreset(std::string_view preset);
// Tells the page that the preset of its address was refused at `part`, and the usual values used.
void ReportPresetRefused(std::string_view part);
// Tells the page that the set of exercises of its address was refused at `part`: no set runs.
void ReportSetRefused(std::string_view part);
// Tells the page that the progress it gave to take up again was refused at `part` (or names
// another set than the address's): the address's set runs from its first task.
void ReportProgressRefused(std::string_view part);

}  // namespace vortana::gfx
