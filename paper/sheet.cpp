/*
 * Turns a set of exercises into the JSON of its printed sheets, taking tasks, texts and hints from
 * the same functions that serve the screen. SheetsJson leads: it checks the request, gives each
 * pupil number a seed, generates that seed's tasks and writes out each one. A task's plane is
 * drawn on a headless screen while its strokes are traced, and the traced marks then become an SVG
 * picture. For the key, typical wrong answers are derived from the right one and put to
 * CheckAnswer, which decides whether they are wrong and which hint they earn. No state is kept
 * from one call to the next.
 */
#include "paper/sheet.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <variant>

#include "activity/plane.hpp"
#include "desafios/exercise_screen.hpp"
#include "gfx/headless/headless_platform.hpp"
#include "text/plain_text.hpp"
#include "report/spoken_screen.hpp"
#include "words/paper.hpp"

namespace vortana::paper {
namespace {

using desafios::Answer;
using desafios::ExerciseKind;
using desafios::Intervals;
using desafios::Task;

using text::Quoted;

// How a sheet leaves room for the answer of a kind.
std::string_view FormOf(ExerciseKind k) {
  // These names go into the JSON as "form", so a change here has to be matched by the page that
  // reads them.
  switch (desafios::AnswerFormOf(k)) {
    case desafios::AnswerForm::Intervals: return "intervalos";
    case desafios::AnswerForm::YesNo: return "simnao";
    case desafios::AnswerForm::Count: return "contagem";
  }
  return "intervalos";
}

// A and B as the panel writes them: "A = ( 2 , 8 )   B = ( 3 , 9 )".
std::string IntervalsWords(const Intervals& i) {
  return text::FilledIn(
      words::paper::kIntervals,
      {{"a1", text::Digits(i.A1)}, {"a2", text::Digits(i.A2)}, {"b1", text::Digits(i.B1)}, {"b2", text::Digits(i.B2)}});
}

// What the panel gives a task that is not answered on it (its A and B), which the sheet prints
// since it has no panel; empty for the others.
std::string GivenOf(const Task& t) {
  // A task answered with intervals gets nothing here, since A and B are what the pupil has to
  // find.
  return desafios::AnswerFormOf(t.kind) == desafios::AnswerForm::Intervals ? "" : IntervalsWords(t.target);
}

// An answer as a pupil writes it on the sheet.
std::string AnswerWords(ExerciseKind kind, const Answer& a) {
  switch (desafios::AnswerFormOf(kind)) {
    case desafios::AnswerForm::Intervals: return IntervalsWords(a.intervals);
    case desafios::AnswerForm::YesNo: return std::string(a.member ? words::paper::kYes : words::paper::kNo);
    case desafios::AnswerForm::Count: return std::to_string(a.count);
  }
  return "";
}

// The whole numbers strictly between `low` and `high`: the pairs of (low; high) × (0; 2).
int WholeNumbersIn(int low, int high) { return desafios::PairCount({low, high, 0, 2}); }

// Looks at the smaller and the larger end of each interval, so a reversed one such as (8; 2)
// passes as long as both ends lie between 0 and the panel's highest value.
bool OnPanel(const Intervals& i) {
  return std::min({i.A1, i.A2}) >= 0 && std::max({i.A1, i.A2}) <= activity::kHighestA && std::min({i.B1, i.B2}) >= 0 &&
         std::max({i.B1, i.B2}) <= activity::kHighestB;
}

// A line of the task's screen in plain words.
std::string ScreenLine(const Task& task, desafios::ExercisePhase phase, desafios::Hint hint, const Answer& given,
                       bool verdict) {
  // The task goes in as number 0 of 1: the numbering line of the result is not used, only the
  // statement or the verdict.
  const desafios::TaskLines lines = desafios::LinesOf(task, 0, 1, phase, hint, given);
  return report::PlainWords(verdict ? lines.verdict : lines.statement);
}

std::string ColourText(int colour) {
  // The mask keeps the index within 0 to 15 whatever colour comes in.
  const gfx::Rgb& c = gfx::kDefaultPalette[static_cast<std::size_t>(colour & 15)];
  // Exactly "#", six hexadecimal digits and the closing null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

}  // namespace

std::vector<gfx::TracedMark> PlaneMarks(const Task& task) {
  gfx::HeadlessPlatform platform{{}};
  gfx::Graphics g{platform};
  std::vector<gfx::TracedMark> marks;
  // Tracing starts before the axes are drawn; anything drawn earlier would not be among the marks.
  g.TraceInto(&marks);
  activity::DrawPlaneAxes(g);
  // Build, count and choose tasks get the bare axes. They are listed rather than left to a
  // default, so that a compiler can warn when a new kind is not handled.
  switch (task.kind) {
    case ExerciseKind::Find: desafios::DrawRegion(g, task.target); break;
    case ExerciseKind::Member: desafios::DrawPairMark(g, task.point); break;
    case ExerciseKind::Build:
    case ExerciseKind::Count:
    case ExerciseKind::Choose: break;
  }
  // Takes the pointer to the local vector away from `g` before the vector is returned.
  g.TraceInto(nullptr);
  return marks;
}

// Gathers the marks into one path per colour and shape type, and finds the smallest rectangle
// round them on the way. The rectangle starts inside out (left at the screen's width, right at 0)
// so that the first mark sets all four sides.
std::string PlaneSvg(const std::vector<gfx::TracedMark>& marks) {
  using Shape = gfx::TracedMark::Shape;
  // White marks are where the pen was put before a figure, which the figure's first stroke
  // covers; on paper they are the paper.
  long long left = gfx::kScreenWidth, top = gfx::kScreenHeight, right = 0, bottom = 0;
  std::map<int, std::string> strokes, fills;
  for (const gfx::TracedMark& m : marks) {
    // Skipped before the rectangle is widened, so a white mark does not enlarge the crop either.
    if (m.colour == gfx::colour::kWhite) continue;
    left = std::min({left, m.x1, m.x2});
    top = std::min({top, m.y1, m.y2});
    right = std::max({right, m.x1, m.x2});
    bottom = std::max({bottom, m.y1, m.y2});
    char part[96];
    switch (m.shape) {
      // A line through the pixels' centres, its square ends covering the end pixels.
      case Shape::Line:
        // A line from (10, 20) to (14, 20) becomes "M10.5 20.5L14.5 20.5". The square caps add
        // half a unit at each end, so it covers x from 10 to 15: the five pixels 10 to 14.
        std::snprintf(part, sizeof part, "M%lld.5 %lld.5L%lld.5 %lld.5", m.x1, m.y1, m.x2, m.y2);
        strokes[m.colour] += part;
        break;
      case Shape::Pixel:
        std::snprintf(part, sizeof part, "M%lld %lldh1v1h-1z", m.x1, m.y1);
        fills[m.colour] += part;
        break;
      case Shape::Box:
        // The corners of a box are pixels that belong to it, hence the + 1: columns 3 to 5 are
        // three pixels and run from x = 3 to x = 6.
        std::snprintf(part, sizeof part, "M%lld %lldH%lldV%lldH%lldz", m.x1, m.y1, m.x2 + 1, m.y2 + 1, m.x1);
        fills[m.colour] += part;
        break;
    }
  }
  // Leaves two blank pixels on each side, within the screen. `right` and `bottom` are the last
  // pixels covered, so they take 3 where the others take 2: marks in columns 50 to 100 give a
  // picture from 48 to 103, 55 wide.
  left = std::max(0LL, left - 2);
  top = std::max(0LL, top - 2);
  right = std::min<long long>(gfx::kScreenWidth, right + 3);
  bottom = std::min<long long>(gfx::kScreenHeight, bottom + 3);
  char head[200];
  std::snprintf(head, sizeof head,
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%lld %lld %lld %lld\" width=\"%lld\" "
                "height=\"%lld\">",
                left, top, right - left, bottom - top, right - left, bottom - top);
  std::string svg = head;
  // Fills come before strokes, so lines lie over filled shapes whatever order they were traced in.
  // Within each group the map gives the colours in rising order.
  for (const auto& [colour, d] : fills) svg += "<path fill=\"" + ColourText(colour) + "\" d=\"" + d + "\"/>";
  for (const auto& [colour, d] : strokes) {
    svg += "<path fill=\"none\" stroke=\"" + ColourText(colour) +
           "\" stroke-width=\"1\" stroke-linecap=\"square\" d=\"" + d + "\"/>";
  }
  return svg + "</svg>";
}

// With variants, a set with seed 500 gives pupil 1 seed 500 and pupil 3 seed 502. Pupil 1 thus has
// the same tasks with and without variants.
std::uint64_t VariantSeed(std::uint64_t seed, int number, bool variants) {
  return variants ? seed + static_cast<std::uint64_t>(number - 1) : seed;
}

// Derives candidate answers from the right one, each with the words for its mistake, then keeps
// those that can be entered, are wrong and differ from the ones kept before. The list can
// therefore be shorter than the candidates, or empty.
std::vector<Mistake> TypicalMistakes(const Task& task) {
  namespace said = words::paper;
  std::vector<std::pair<std::string_view, Answer>> tries;
  const Answer right = desafios::RightAnswer(task);
  const Intervals& r = right.intervals;
  switch (task.kind) {
    case ExerciseKind::Build:
    case ExerciseKind::Find:
      // For A = (2; 8) and B = (3; 9) the ends inside are (3; 7) and (4; 8), the ends outside (1;
      // 9) and (2; 10). An end at 0 moves to -1 in the third try, which OnPanel then drops.
      tries = {
          {said::kSwapped, {{r.B1, r.B2, r.A1, r.A2}}},
          {said::kEndsInside, {{r.A1 + 1, r.A2 - 1, r.B1 + 1, r.B2 - 1}}},
          {said::kEndsOutside, {{r.A1 - 1, r.A2 + 1, r.B1 - 1, r.B2 + 1}}},
          {said::kReversedA, {{r.A2, r.A1, r.B1, r.B2}}},
      };
      break;
    case ExerciseKind::Choose:
      tries = {
          {said::kEndsAsInside, {{r.A1 + 1, r.A2 - 1, r.B1 + 1, r.B2 - 1}}},
          {said::kReversedA, {{r.A2, r.A1, r.B1, r.B2}}},
      };
      break;
    case ExerciseKind::Member: tries = {{said::kOpposite, {{}, !right.member, 0}}}; break;
    case ExerciseKind::Count: {
      // A = (2; 5) holds 3 and 4, so a is 2; counting the ends as well gives a + 2 = 4. With b
      // also 2 the right count is 4 and the tries are 4, 16, 6 and 6: the sum is right by chance
      // and the last repeats the third, so two remain.
      const int a = WholeNumbersIn(task.target.A1, task.target.A2);
      const int b = WholeNumbersIn(task.target.B1, task.target.B2);
      tries = {
          {said::kAdded, {{}, false, a + b}},
          {said::kEndsCounted, {{}, false, (a + 2) * (b + 2)}},
          {said::kOneMoreInA, {{}, false, (a + 1) * b}},
          {said::kOneMoreInB, {{}, false, a * (b + 1)}},
      };
      break;
    }
  }
  std::vector<Mistake> found;
  for (const auto& tried : tries) {
    const Answer& answer = tried.second;
    if (!OnPanel(answer.intervals) || answer.count < 0 || answer.count > desafios::kHighestCount) continue;
    const desafios::Check check = desafios::CheckAnswer(task, answer);
    // Compares answers, not descriptions: when two mistakes lead to the same answer, the one
    // earlier in `tries` gives it its name.
    const bool again = std::any_of(found.begin(), found.end(), [&](const Mistake& m) { return m.answer == answer; });
    if (check.right || again) continue;
    // The hint is the verdict line of the hint phase for this very answer, so the key shows what
    // the program would say to it.
    found.push_back(
        {std::string(tried.first), answer, ScreenLine(task, desafios::ExercisePhase::Hint, check.hint, answer, true)});
  }
  return found;
}

// Writes the JSON by hand, passing the texts through Quoted. The checks come before the first
// piece of output, so a refused request gives a message and no half-written list. The "set" of
// each pupil carries that pupil's own seed, which is what PaperCodeJson needs to find the same
// tasks again.
std::string SheetsJson(std::string_view setText, int pupils, bool variants) {
  const auto failed = [](std::string_view message) { return "{\"ok\": false, \"message\": " + Quoted(message) + "}"; };
  const auto parsed = desafios::ParseSet(setText);
  if (const auto* error = std::get_if<desafios::SetError>(&parsed)) return failed(error->Message());
  desafios::SetDescription set = std::get<desafios::SetDescription>(parsed);
  if (!set.seed) return failed(words::paper::kNoSeed);
  if (!set.done.empty()) return failed(words::paper::kDone);
  if (pupils < 1 || pupils > kMostPupils) {
    return failed(text::FilledIn(words::paper::kPupils, {{"mais", text::Digits(kMostPupils)}}));
  }
  std::string json = "{\"ok\": true, \"pupils\": [";
  for (int number = 1; number <= pupils; ++number) {
    // A fresh copy for each pupil, so that `set` keeps the first seed. Writing the new seed back
    // into `set` would add the steps up: 500, 501, 503 instead of 500, 501, 502.
    desafios::SetDescription variant = set;
    variant.seed = VariantSeed(*set.seed, number, variants);
    const std::vector<Task> tasks = desafios::GenerateTasks(variant, *variant.seed);
    json += std::string(number > 1 ? ", " : "") + "{\"number\": " + std::to_string(number) +
            ", \"seed\": " + std::to_string(*variant.seed) + ", \"set\": " + Quoted(desafios::SetText(variant)) +
            ", \"tasks\": [";
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const Task& t = tasks[i];
      // Statement and answer are the same task rendered in two phases: the statement line of the
      // task phase, and the verdict line of the answer phase, where the program shows the right
      // answer.
      json +=
          std::string(i > 0 ? ", " : "") + "{\"kind\": " + Quoted(desafios::PortugueseName(t.kind)) +
          ", \"form\": " + Quoted(FormOf(t.kind)) + ", \"given\": " + Quoted(GivenOf(t)) +
          ", \"statement\": " + Quoted(ScreenLine(t, desafios::ExercisePhase::Task, desafios::Hint::None, {}, false)) +
          ", \"answer\": " + Quoted(ScreenLine(t, desafios::ExercisePhase::Answer, desafios::Hint::None, {}, true)) +
          ", \"plane\": " + Quoted(PlaneSvg(PlaneMarks(t))) + ", \"mistakes\": [";
      const std::vector<Mistake> mistakes = TypicalMistakes(t);
      for (std::size_t m = 0; m < mistakes.size(); ++m) {
        json += std::string(m > 0 ? ", " : "") + "{\"what\": " + Quoted(mistakes[m].what) +
                ", \"answer\": " + Quoted(AnswerWords(t.kind, mistakes[m].answer)) +
                ", \"hint\": " + Quoted(mistakes[m].hint) + "}";
      }
      json += "]}";
    }
    json += "]}";
  }
  return json + "]}";
}

}  // namespace vortana::paper
