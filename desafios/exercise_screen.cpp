// The screens of a set of exercises, in the activity's own lettering and colours: the statement
// box over the plane, the target region, the pair asked about, the count in the panel's relation
// box, and the results screen with a mark for each task.
#include "desafios/exercise_screen.hpp"

#include <initializer_list>
#include <string_view>

#include "activity/panel_layout.hpp"
#include "activity/panel_text.hpp"
#include "activity/plane_geometry.hpp"
#include "gfx/figure.hpp"
#include "text/plain_text.hpp"
#include "words/screens.hpp"
#include "lettering/small_font.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::desafios {

namespace panel = activity::panel;
namespace plane = activity::plane;
using activity::NumberText;

namespace {

using namespace gfx::colour;
using plane::PlaneX;
using plane::PlaneY;

namespace texts = words::screens;

// `text` with the values named in it filled in.
std::string With(std::string_view text, std::initializer_list<text::Fact> values) {
  return text::FilledIn(text, values);
}
std::string BothText(const Intervals& i) {
  return With(
      texts::kBothIntervals,
      {{"a1", text::Digits(i.A1)}, {"a2", text::Digits(i.A2)}, {"b1", text::Digits(i.B1)}, {"b2", text::Digits(i.B2)}});
}

// Draws `t` bold: twice, a pixel apart.
void DrawBold(gfx::Graphics& g, const lettering::PlacedText& t, int colour) {
  for (int pass = 1; pass <= 2; ++pass) lettering::DrawText(g, t, colour, pass - 1);
}
// Draws `text` bold centred at `place`.
void DrawCentred(gfx::Graphics& g, std::string_view text, lettering::CentredPlace place, int colour) {
  DrawBold(g, lettering::Centred(text, place), colour);
}

void Pen(gfx::Graphics& g, int x, int y) { g.PlotPoint(static_cast<float>(x), static_cast<float>(y)); }

// A rectangle outline from (x, y), `w` by `h` pixels between its edges.
void Outline(gfx::Graphics& g, int x, int y, int w, int h, int colour) {
  Pen(g, x, y);
  g.SetDrawColour(colour);
  g.Stroke(w, 0);
  g.Stroke(0, h);
  g.Stroke(-w, 0);
  g.Stroke(0, -h);
}

// Rows y to y + h - 1 from x, `w` pixels wide, in `colour`.
void Paint(gfx::Graphics& g, int x, int y, int w, int h, int colour) {
  for (int row = y; row < y + h; ++row) {
    g.DrawLine(static_cast<float>(x), static_cast<float>(row), static_cast<float>(x + w - 1), static_cast<float>(row),
               colour);
  }
}

// The text of each hint, its values named in braces.
std::string_view HintWords(Hint hint) {
  switch (hint) {
    case Hint::None: return "";
    case Hint::Swapped: return texts::kSwappedHint;
    case Hint::EndsInside: return texts::kEndsInsideHint;
    case Hint::EndsOutside: return texts::kEndsOutsideHint;
    case Hint::EndsMixed: return texts::kEndsMixedHint;
    case Hint::OffByOne: return texts::kOffByOneHint;
    case Hint::Crossed: return texts::kCrossedHint;
    case Hint::ARight: return texts::kARightHint;
    case Hint::BRight: return texts::kBRightHint;
    case Hint::Neither: return texts::kNeitherHint;
    case Hint::BothInside: return texts::kBothInsideHint;
    case Hint::XOnEnd: return texts::kXOnEndHint;
    case Hint::XOutside: return texts::kXOutsideHint;
    case Hint::YOnEnd: return texts::kYOnEndHint;
    case Hint::YOutside: return texts::kYOutsideHint;
    case Hint::NeitherInside: return texts::kNeitherInsideHint;
    case Hint::EmptyInterval: return texts::kEmptyIntervalHint;
    case Hint::NoPairs: return texts::kNoPairsHint;
    case Hint::EndsCounted: return texts::kEndsCountedHint;
    case Hint::Differences: return texts::kDifferencesHint;
    case Hint::Added: return texts::kAddedHint;
    case Hint::AMiscounted: return texts::kAMiscountedHint;
    case Hint::BMiscounted: return texts::kBMiscountedHint;
    case Hint::Miscounted: return texts::kMiscountedHint;
    case Hint::OtherCount: return texts::kOtherCountHint;
  }
  return "";
}

// The hint with its values: the pair asked about, the ends of the interval with no whole number
// (A's when it is empty, else B's), the pairs of the intervals given.
std::string HintText(const Task& task, Hint hint, const Answer& given) {
  const Intervals& t = task.target;
  const bool emptyA = t.A2 - t.A1 <= 1;
  return With(HintWords(hint), {{"x", text::Digits(task.point[0])},
                                {"y", text::Digits(task.point[1])},
                                {"de", text::Digits(emptyA ? t.A1 : t.B1)},
                                {"ate", text::Digits(emptyA ? t.A2 : t.B2)},
                                {"pares", text::Digits(PairCount(given.intervals))}});
}

std::string StatementOf(const Task& t) {
  switch (t.kind) {
    case ExerciseKind::Build: return With(texts::kBuildStatement, {{"intervalos", BothText(t.target)}});
    case ExerciseKind::Find: return std::string(texts::kFindStatement);
    case ExerciseKind::Member:
      return With(texts::kMemberStatement, {{"x", text::Digits(t.point[0])}, {"y", text::Digits(t.point[1])}});
    case ExerciseKind::Count: return std::string(texts::kCountStatement);
    case ExerciseKind::Choose: return With(texts::kChooseStatement, {{"pares", text::Digits(t.pairs)}});
  }
  return "";
}

std::string AnswerText(const Task& t) {
  const Answer right = RightAnswer(t);
  switch (t.kind) {
    case ExerciseKind::Member:
      return With(texts::kMemberAnswer, {{"resposta", std::string(right.member ? texts::kYes : texts::kNo)}});
    case ExerciseKind::Count: return With(texts::kCountAnswer, {{"pares", text::Digits(right.count)}});
    case ExerciseKind::Choose: return With(texts::kChooseAnswer, {{"intervalos", BothText(right.intervals)}});
    case ExerciseKind::Build:
    case ExerciseKind::Find: return With(texts::kIntervalAnswer, {{"intervalos", BothText(right.intervals)}});
  }
  return "";
}

// The keys' line of a task still open to an answer.
std::string_view AnswerKeysOf(ExerciseKind k) {
  switch (AnswerFormOf(k)) {
    case AnswerForm::YesNo: return texts::kMemberKeys;
    case AnswerForm::Count: return texts::kCountKeys;
    case AnswerForm::Intervals: return texts::kIntervalKeys;
  }
  return "";
}

}  // namespace

TaskLines LinesOf(const Task& task, int number, int total, ExercisePhase phase, Hint hint, const Answer& given) {
  TaskLines lines;
  lines.number = With(texts::kTaskNumber, {{"numero", text::Digits(number + 1)}, {"total", text::Digits(total)}});
  lines.statement = StatementOf(task);
  const bool open = phase == ExercisePhase::Task || phase == ExercisePhase::Hint;
  if (!open) {
    lines.keys = number + 1 == total ? texts::kLastKeys : texts::kNextKeys;
  } else {
    lines.keys = AnswerKeysOf(task.kind);
  }
  switch (phase) {
    case ExercisePhase::Hint: lines.verdict = HintText(task, hint, given); break;
    case ExercisePhase::Right: lines.verdict = texts::kRight; break;
    // A yes/no task is over at its first wrong answer: its verdict says why.
    case ExercisePhase::Answer:
      lines.verdict =
          task.kind == ExerciseKind::Member && hint != Hint::None ? HintText(task, hint, given) : AnswerText(task);
      break;
    default: break;
  }
  return lines;
}

void DrawTaskBox(gfx::Graphics& g, const TaskLines& lines, ExercisePhase phase) {
  // A white frame with a black ring inside it, as the chosen colour is framed.
  using texts::kTaskBoxBottom, texts::kTaskBoxLeft, texts::kTaskBoxRight, texts::kTaskBoxTop, texts::kTaskLines;
  // Its ground covers whatever was drawn there: nothing of the plane shows through its text. It
  // turns light green when the answer is right.
  const bool right = phase == ExercisePhase::Right;
  Paint(g, kTaskBoxLeft, kTaskBoxTop, kTaskBoxRight - kTaskBoxLeft + 1, kTaskBoxBottom - kTaskBoxTop + 1,
        right ? kRightBoxGround : kTaskBoxGround);
  Outline(g, kTaskBoxLeft, kTaskBoxTop, kTaskBoxRight - kTaskBoxLeft, kTaskBoxBottom - kTaskBoxTop, kWhite);
  Outline(g, kTaskBoxLeft + 1, kTaskBoxTop + 1, kTaskBoxRight - kTaskBoxLeft - 2, kTaskBoxBottom - kTaskBoxTop - 2,
          kBlack);
  DrawCentred(g, lines.number, kTaskLines[0], kTaskNumberInk);
  DrawCentred(g, lines.statement, kTaskLines[1], kStatementInk);
  DrawCentred(g, lines.keys, kTaskLines[2], kKeysInk);
  DrawCentred(g, lines.verdict, kTaskLines[3], right ? kRightInk : kHintInk);
}

void DrawRegion(gfx::Graphics& g, const Intervals& r) {
  const int left = PlaneX(r.A1);
  const int right = PlaneX(r.A2);
  const int top = PlaneY(r.B2);
  const int bottom = PlaneY(r.B1);
  // Two rings, the outer on the end points' lines and the inner a pixel inside them, and a
  // sparse shading of dots between them.
  Outline(g, left, top, right - left, bottom - top, kBlack);
  Outline(g, left + 1, top + 1, right - left - 2, bottom - top - 2, kBlack);
  for (int y = top + 5; y < bottom - 2; y += 5) {
    for (int x = left + 5; x < right - 2; x += 5) g.PlotPoint(static_cast<float>(x), static_cast<float>(y), kBlack);
  }
}

void DrawPairMark(gfx::Graphics& g, std::array<int, 2> pair) {
  // A thick red ring around the pair and a red dot on it, in a colour the plane has nowhere: on an
  // axis, where a black cross would lose an arm into the axis line, every pixel of it shows.
  const int x = PlaneX(pair[0]);
  const int y = PlaneY(pair[1]);
  Outline(g, x - 3, y - 3, 6, 6, kRed);
  Outline(g, x - 2, y - 2, 4, 4, kRed);
  g.PlotPoint(static_cast<float>(x), static_cast<float>(y), kRed);
}

void DrawWholePairs(gfx::Graphics& g, const Intervals& region) {
  for (int x = region.A1 + 1; x < region.A2; ++x) {
    for (int y = region.B1 + 1; y < region.B2; ++y) {
      const int px = PlaneX(x);
      const int py = PlaneY(y);
      for (const auto [dx, dy] :
           {std::array<int, 2>{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}}) {
        g.PlotPoint(static_cast<float>(px + dx), static_cast<float>(py + dy), kBlack);
      }
    }
  }
}

void DrawCountField(gfx::Graphics& g, std::optional<int> count, bool open) {
  // The relation's cell gives way to the count: a caption and a box as wide as three digits.
  constexpr int kCellLeft = 331;
  constexpr int kCellWidth = 254;
  constexpr int kCountBoxX = 452;
  Paint(g, kCellLeft, panel::kBoxTop - 6, kCellWidth, 28, kGrey);
  for (int pass = 1; pass <= 2; ++pass) lettering::DrawText(g, texts::kCountCaption, kBlack, pass);
  Outline(g, kCountBoxX, panel::kBoxTop, 40, 15, open ? kRed : kGrey);
  // The frame says the count can change; the digits stay black on the panel's grey.
  if (count) DrawCentred(g, NumberText(*count).substr(1), {kCountBoxX + 21, panel::kTextY}, kBlack);
}

void DrawResults(gfx::Graphics& g, const std::vector<TaskRecord>& records, int total, std::uint64_t seed,
                 HintCredit credit, std::string_view name) {
  constexpr gfx::Figure kGround[] = {
      {0, 0, "c15", "r639 d349 l639 u349"},
      {20, 20, "", "p 7,15", 1},
  };
  gfx::DrawFigures(g, kGround);

  // The heading as the activity's name is drawn on the title: two passes of its shadow, then two
  // of its face, each a pixel further left.
  for (int pass = 1; pass <= 4; ++pass) {
    lettering::DrawText(g, texts::kResultsTitle, pass <= 2 ? kResultsHeadingShadow : kResultsHeadingInk, pass);
  }
  if (const std::string shown = ScreenName(name); !shown.empty()) {
    DrawCentred(g, shown, texts::kPupilNamePlace, kResultsInk);
  }
  const Score score = ScoreOf(records);
  const std::array<int, 3> counts{score.first, score.afterHint, score.wrong};
  for (std::size_t i = 0; i < counts.size(); ++i) {
    const lettering::PlacedText& line = texts::kScoreLines[i];
    const std::string number = NumberText(counts[i]);
    for (int pass = 1; pass <= 2; ++pass) {
      lettering::DrawText(g, line, kResultsInk, pass);
      lettering::DrawText(g, {number, texts::kScoreNumberX, line.y}, kResultsInk, pass);
    }
  }
  DrawCentred(
      g, With(texts::kRightCount, {{"pontos", PointsText(HalfPoints(score, credit))}, {"total", text::Digits(total)}}),
      texts::kRightCountPlace, kResultsHeadingInk);

  // A mark for each task, ten to a row from the column the texts above start at: its number over
  // a box with the outcome's letter. A code of more tasks than a set has (a result code holds up
  // to 32) gets three closer rows of eleven, above the legend and left of the code.
  constexpr int kMarkLeft = texts::kResultsTextLeft;
  const bool dense = records.size() > static_cast<std::size_t>(kMostTasks);
  const std::size_t perRow = dense ? 11 : 10;
  const int pitch = dense ? 33 : 36;
  const int top = dense ? 158 : 165;
  const int rowPitch = dense ? 35 : 50;
  for (std::size_t i = 0; i < records.size() && i < 3 * perRow; ++i) {
    const texts::MarkWords& m = texts::kMarks[static_cast<std::size_t>(records[i].outcome)];
    const int x = kMarkLeft + pitch * static_cast<int>(i % perRow);
    const int y = top + rowPitch * static_cast<int>(i / perRow);
    DrawCentred(g, text::Digits(static_cast<long long>(i) + 1), {x + 12, y + 8}, kResultsInk);
    Paint(g, x, y + 13, 25, 19, m.ground);
    Outline(g, x, y + 13, 24, 18, kWhite);
    DrawCentred(g, m.letter, {x + 13, y + 28}, m.ink);
  }
  // The legend of the marks: a small box of each, as the marks are, and its words.
  for (const texts::MarkWords& m : texts::kMarks) {
    Paint(g, kMarkLeft, m.legend.y - 9, 13, 12, m.ground);
    DrawCentred(g, m.letter, {kMarkLeft + 7, m.legend.y}, m.ink);
    for (int pass = 1; pass <= 2; ++pass) lettering::DrawText(g, m.legend, kResultsInk, pass);
  }
  DrawCentred(g, With(texts::kSeed, {{"semente", text::Digits(seed)}}),
              {kResultCodeArea.x + kResultCodeArea.width / 2,
               kResultCodeArea.y + kResultCodeArea.height + texts::kSeedBelowCode},
              kResultsInk);
  DrawBold(g, texts::kResultsKeys, kResultsInk);
}

std::string ScreenName(std::string_view name) {
  // The Latin-1 letters from U+00C0 (and their small forms from U+00E0), each as the code letter
  // or the plain capital it is drawn as; a blank for the few that are no letter.
  constexpr std::string_view kLatin = "baAmAAAcEeEEIIIIDNOoOnO OUuUUY  ";
  static_assert(kLatin.size() == 32);
  std::string shown;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    char drawn = ' ';
    if (c >= 'a' && c <= 'z') {
      drawn = static_cast<char>(c - 'a' + 'A');
    } else if (c == '-' || c == ',') {
      drawn = c == '-' ? '#' : ';';  // the font's dash and comma
    } else if (c < 0x80) {
      // A sign the font has as it is.
      if (lettering::FindSmallGlyph(c) != nullptr && c != '#' && c != ';') drawn = static_cast<char>(c);
    } else if (c == 0xC3 && i + 1 < name.size()) {
      drawn = kLatin[static_cast<unsigned char>(name[++i]) & 0x1FU];
    } else if (c >= 0xC2 && c <= 0xDF && i + 1 < name.size()) {
      ++i;  // U+0080 to U+00BF: a sign the font does not have
    }
    shown += drawn;
  }
  const std::size_t first = shown.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : shown.substr(first, shown.find_last_not_of(' ') - first + 1);
}

}  // namespace vortana::desafios
