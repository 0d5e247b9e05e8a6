// The screen in Portuguese words: the scene, the panel's values and the news between two polls.
#include "report/spoken_screen.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <span>

#include "desafios/exercise_screen.hpp"
#include "lettering/character_coding.hpp"
#include "text/plain_text.hpp"
#include "words/screens.hpp"
#include "words/spoken.hpp"
#include "shell/plane_ear.hpp"

namespace vortana::report {
namespace {

namespace said = words::spoken;
using said::FieldWords;
using said::SceneWords;
using said::TaskWords;

// The words of each scene, kind of task and panel field (words/spoken.hpp), in the order of
// their enums.
struct SceneRow {
  Scene scene;
  // A reference, so the table holds no second copy of the words. The words need static storage for
  // the table to be constexpr.
  const SceneWords& words;
};
// WordsOf finds a row by the number of its enum value, so a new scene needs its row at that place
// and the array's size raised.
constexpr std::array<SceneRow, 9> kSceneWords{{
    {Scene::Title, said::kTitle},
    {Scene::Activity, said::kActivity},
    {Scene::Run, said::kRun},
    {Scene::RefusedRun, said::kRefusedRun},
    {Scene::Exit, said::kExit},
    {Scene::Finished, said::kFinished},
    {Scene::Exercise, said::kExercise},
    {Scene::ExerciseRun, said::kExerciseRun},
    {Scene::ExerciseResults, said::kExerciseResults},
}};
struct KindRow {
  desafios::ExerciseKind kind;
  const TaskWords& words;
};
constexpr std::array<KindRow, desafios::kKinds.size()> kKindWords{{
    {desafios::ExerciseKind::Build, said::kBuildTask},
    {desafios::ExerciseKind::Find, said::kFindTask},
    {desafios::ExerciseKind::Member, said::kMemberTask},
    {desafios::ExerciseKind::Count, said::kCountTask},
    {desafios::ExerciseKind::Choose, said::kChooseTask},
}};
struct FieldRow {
  activity::Field field;
  const FieldWords& words;
};
constexpr std::array<FieldRow, 5> kFieldWords{{
    {activity::Field::A1, said::kA1},
    {activity::Field::A2, said::kA2},
    {activity::Field::B1, said::kB1},
    {activity::Field::B2, said::kB2},
    {activity::Field::Colour, said::kColour},
}};

// Compares the enum value of each row with its index. Two rows swapped by mistake would otherwise
// compile and describe one scene with the words of another. Only the rows present are compared, so
// an enum value without a row is not noticed here.
constexpr bool TablesInOrder() {
  for (std::size_t i = 0; i < kKindWords.size(); ++i) {
    if (static_cast<std::size_t>(kKindWords[i].kind) != i) return false;
  }
  for (std::size_t i = 0; i < kSceneWords.size(); ++i) {
    if (static_cast<std::size_t>(kSceneWords[i].scene) != i) return false;
  }
  for (std::size_t i = 0; i < kFieldWords.size(); ++i) {
    if (static_cast<std::size_t>(kFieldWords[i].field) != i) return false;
  }
  return true;
}
static_assert(TablesInOrder(), "the word tables follow the order of their enums");

// These lookups index without a bounds check; they rely on the order asserted above and on a value
// that has a row.
const SceneWords& WordsOf(Scene s) { return kSceneWords[static_cast<std::size_t>(s)].words; }
const FieldWords& WordsOf(activity::Field f) { return kFieldWords[static_cast<std::size_t>(f)].words; }
const TaskWords& WordsOf(desafios::ExerciseKind k) { return kKindWords[static_cast<std::size_t>(k)].words; }

using text::Digits;

using text::Fact;
// `text` with each {name} replaced by the words of its fact ("?" for none); the blank beside
// an empty fact is dropped. One filler for every text keeps the page's program small.
std::string Said(std::string_view text, std::span<const Fact> facts) {
  // Filling comes first, because it is an empty fact that leaves the blanks to remove: "A {x} B"
  // with an empty x becomes "A  B" and then "A B".
  const std::string filled = text::FilledIn(text, facts);
  std::string s;
  for (const char c : filled) {
    // Drops a blank at the start and every blank after another, also inside the words of a fact.
    if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
    s += c;
  }
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string Said(std::string_view text, std::initializer_list<Fact> facts) {
  // The list lives until the call returns, so the span over it stays valid while the text is
  // filled.
  return Said(text, std::span<const Fact>(facts.begin(), facts.size()));
}

// The count a count task's field shows: its number, or words for none while the field is empty.
std::string CountWords(std::optional<int> count) { return count ? Digits(*count) : std::string(said::kNoNumber); }

std::string IntervalWords(const activity::EndPoints& e) {
  return Said(said::kIntervals,
              {{"a1", Digits(e.A1)}, {"a2", Digits(e.A2)}, {"b1", Digits(e.B1)}, {"b2", Digits(e.B2)}});
}

// Offers the facts of the whole screen to any text; a text uses those it names. Facts not yet
// filled in count as empty, so what a text says depends on how far FactsOf has come when this is
// called.
std::string Said(std::string_view text, const ScreenFacts& f) {
  return Said(text, {{"intervalos", IntervalWords(f.ends)},
                     {"cor", std::string(ColourName(f.colour))},
                     {"campo", std::string(WordsOf(f.field).name)},
                     {"a1", Digits(f.ends.A1)},
                     {"a2", Digits(f.ends.A2)},
                     {"b1", Digits(f.ends.B1)},
                     {"b2", Digits(f.ends.B2)},
                     {"pares", CountWords(f.count)},
                     {"tarefa", f.task},
                     {"veredito", f.verdict},
                     {"ouvido", f.heard ? std::string(said::kEarKeys) : std::string()}});
}

// Folds the program's states into the scenes a listener can tell apart. States that share a scene,
// such as ActivitySetUp and ActivityPolling, cause no scene news when one follows the other.
Scene SceneOf(const shell::Program& p) {
  switch (p.State) {
    case shell::ScreenState::StartUp:
    case shell::ScreenState::Title: return Scene::Title;
    case shell::ScreenState::ActivitySetUp:
    case shell::ScreenState::ActivityPolling: return Scene::Activity;
    // One state but two scenes: a run whose definition failed has its own words.
    case shell::ScreenState::ActivityRun: return p.activity.DefinitionFailed ? Scene::RefusedRun : Scene::Run;
    case shell::ScreenState::ExitPrompt: return Scene::Exit;
    case shell::ScreenState::Finished: return Scene::Finished;
    case shell::ScreenState::ExerciseScreen:
    case shell::ScreenState::ExerciseAnswer:
    case shell::ScreenState::ExerciseVerdict: return Scene::Exercise;
    case shell::ScreenState::ExerciseRun: return Scene::ExerciseRun;
    case shell::ScreenState::ExerciseResults: return Scene::ExerciseResults;
  }
  return Scene::Title;
}

std::string PairWords(int x, int y) { return Said(said::kPair, {{"x", Digits(x)}, {"y", Digits(y)}}); }

// What was right, or the right answer shown after a second mistake, in words.
std::string AnswerWords(const desafios::Task& t, const desafios::Answer& a, bool shown) {
  // First the bare answer, which fits inside the sentence for a right answer. With `shown` it is
  // wrapped in a sentence of its own, which for a choose task presents it as one answer rather
  // than the answer.
  std::string answer;
  switch (desafios::AnswerFormOf(t.kind)) {
    case desafios::AnswerForm::YesNo:
      answer = Said(a.member ? said::kMemberYes : said::kMemberNo, {{"par", PairWords(t.point[0], t.point[1])}});
      break;
    case desafios::AnswerForm::Count:
      answer = Said(a.count == 1 ? said::kOnePair : said::kPairs, {{"pares", Digits(a.count)}});
      break;
    case desafios::AnswerForm::Intervals: answer = IntervalWords(a.intervals); break;
  }
  if (!shown) return answer;
  return Said(t.kind == desafios::ExerciseKind::Choose ? said::kOneAnswer : said::kTheAnswer, {{"resposta", answer}});
}

// The spoken task and verdict of the task on the screen.
void TaskWordsOf(ScreenFacts& f, const desafios::ExerciseSession& s, const desafios::TaskLines& lines) {
  // Fills f.task and f.verdict. FactsOf must have set the ends, field, colour and count of `f`
  // before, because the "painel" fact below is made from them.
  const desafios::Task& t = s.Current();
  const TaskWords& words = WordsOf(t.kind);
  // While the task is open it can still be answered, and only then are its keys said.
  const bool open = s.phase == desafios::ExercisePhase::Task || s.phase == desafios::ExercisePhase::Hint;
  const bool right = s.phase == desafios::ExercisePhase::Right;
  // s.number counts from 0: in a set of five the last task is number 4, and 4 + 1 >= 5 picks the
  // closing words.
  const std::string_view next = s.number + 1 >= s.tasks.size() ? said::kLastWords : said::kNextWords;
  // All facts are made in every phase. "resposta" therefore holds the right answer even while the
  // task is open, so the texts for the statement, the keys and the hint must not name it. Once the
  // pupil is right it holds the answer given.
  const std::array<Fact, 9> facts{{
      {"alvo", t.kind == desafios::ExerciseKind::Choose ? Digits(t.pairs) : IntervalWords(t.target)},
      {"x", Digits(t.point[0])},
      {"y", Digits(t.point[1])},
      {"pares", CountWords(s.count)},
      {"painel", Said(said::kPanelWords, f)},
      {"teclas", std::string(said::kPanelKeys)},
      {"numero", PlainWords(lines.number)},
      {"dica", PlainWords(lines.verdict)},
      {"resposta", right ? AnswerWords(t, s.given, false) : AnswerWords(t, desafios::RightAnswer(t), true)},
  }};
  // Adds to a final verdict what comes next: another task or the end of the set.
  const auto goOn = [next](const std::string& verdict) {
    return Said(said::kThenGoOn, {{"veredito", verdict}, {"seguinte", std::string(next)}});
  };
  f.task = Said(said::kTaskSaid, {{"numero", PlainWords(lines.number)},
                                  {"enunciado", Said(words.statement, facts)},
                                  {"teclas", open ? Said(words.keys, facts) : std::string()}});
  // The verdict stays empty in the task phase, and NewsOf relies on that to read out the task
  // itself.
  switch (s.phase) {
    case desafios::ExercisePhase::Hint: f.verdict = Said(said::kHintWords, facts); break;
    case desafios::ExercisePhase::Right: f.verdict = goOn(Said(words.right, facts)); break;
    case desafios::ExercisePhase::Answer:
      // A yes/no task ends at a wrong answer, and its box says why.
      f.verdict = goOn(desafios::AnswerFormOf(t.kind) == desafios::AnswerForm::YesNo ? Said(said::kWhyWrong, facts)
                                                                                     : Said(said::kShownAnswer, facts));
      break;
    default: f.verdict.clear(); break;
  }
}

// Points in halves as they are said: "4", "4,5" (the screen writes its own comma).
std::string SpokenPoints(int halfPoints) {
  // 9 half points give 4 and a remainder of 1, so the text for halves is filled with 4; 8 give
  // plain "4".
  const std::string whole = Digits(halfPoints / 2);
  return halfPoints % 2 != 0 ? Said(said::kHalfPoints, {{"pontos", whole}}) : whole;
}

}  // namespace

// Takes a snapshot of what can be said about the screen. NewsOf compares two of them and
// DescriptionOf words one, so neither looks at the program again. The order matters: the panel's
// values are set before TaskWordsOf reads them.
ScreenFacts FactsOf(const shell::Program& p) {
  const activity::ActivityState& a = p.activity;
  ScreenFacts f;
  f.scene = SceneOf(p);
  f.field = a.SelectedField;
  const bool refused = f.scene == Scene::RefusedRun;
  // A refused run is described with the saved ends, the other scenes with the current ones.
  f.ends = refused ? a.Saved : activity::EndPoints{a};
  f.colour = a.ColorChoice;
  // Outside these scenes the number, phase, count, task and verdict keep their initial values,
  // even if a session exists, so its changes make no news there.
  if (p.exercise &&
      (f.scene == Scene::Exercise || f.scene == Scene::ExerciseRun || f.scene == Scene::ExerciseResults)) {
    const desafios::ExerciseSession& s = *p.exercise;
    f.number = static_cast<int>(s.number);
    f.phase = s.phase;
    f.count = s.count;
    // The results take the place of a task: the score goes into f.task and the keys into
    // f.verdict, so the scene's texts find both under the usual names.
    if (s.phase == desafios::ExercisePhase::Result) {
      const desafios::Score score = desafios::ScoreOf(s.records);
      const int total = static_cast<int>(s.tasks.size());
      f.task = Said(said::kResultsWords, {{"primeira", Digits(score.first)},
                                          {"dica", Digits(score.afterHint)},
                                          {"erradas", Digits(score.wrong)},
                                          {"pontos", SpokenPoints(desafios::HalfPoints(score, s.set.credit))},
                                          {"nota", Digits(desafios::GradePercent(score, total, s.set.credit))},
                                          {"total", Digits(total)}});
      f.verdict = said::kResultsKeys;
    } else {
      const desafios::TaskLines lines =
          desafios::LinesOf(s.Current(), f.number, static_cast<int>(s.tasks.size()), s.phase, s.hint, s.given);
      TaskWordsOf(f, s, lines);
    }
  }
  f.heard = shell::RegionHeard(p);
  f.ear = p.ear;
  return f;
}

// Turns a text in the screen's own character coding into plain words: coded signs are replaced,
// other characters pass unchanged, runs of blanks shrink to one and the blanks at both ends go.
std::string PlainWords(std::string_view coded) {
  std::string plain;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    // The product is a sequence of characters, so it is looked for before single signs; otherwise
    // its first character would be handled alone. Near the end substr is shorter and simply does
    // not match.
    if (coded.substr(i, said::kCodedProduct.size()) == said::kCodedProduct) {
      plain += said::kSaidProduct;
      // One less than the length, since the loop adds the last step: a sequence of three at index
      // 5 sets i to 7, and the loop goes on at 8.
      i += said::kCodedProduct.size() - 1;
      continue;
    }
    const lettering::CodedSign* sign = lettering::FindCodedSign(coded[i]);
    // Runs of blanks are one pause.
    if (coded[i] == ' ' && !plain.empty() && plain.back() == ' ') continue;
    // A null sign means that the character has no coded meaning and stands for itself.
    if (!sign) {
      plain += coded[i];
    } else {
      plain += sign->plain;
    }
  }
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  while (!plain.empty() && plain.front() == ' ') plain.erase(plain.begin());
  return plain;
}

// Says where a point lies with respect to the region, with the border as a case of its own beside
// inside and outside.
std::string PointWords(const hearing::Region& region, int x, int y) {
  const hearing::Place place = hearing::PlaceOf(region, x, y);
  const std::string_view text = place == hearing::Place::Inside   ? said::kPointInside
                                : place == hearing::Place::Border ? said::kPointBorder
                                                                  : said::kPointOutside;
  return Said(text, {{"x", Digits(x)}, {"y", Digits(y)}});
}

// Gives the texts of the task on the screen as a JSON object, or "{}" when there is none to show:
// outside an exercise, or once its results are up. The rain over an answer still counts as the
// task.
std::string LargePrintJson(const shell::Program& p) {
  const ScreenFacts f = FactsOf(p);
  const bool rain = f.scene == Scene::ExerciseRun;
  // p.exercise is tested before its phase is read; the order of the conditions keeps an absent
  // session from being dereferenced.
  if ((f.scene != Scene::Exercise && !rain) || !p.exercise || p.exercise->phase == desafios::ExercisePhase::Result) {
    return "{}";
  }
  const desafios::ExerciseSession& s = *p.exercise;
  desafios::TaskLines lines =
      desafios::LinesOf(s.Current(), f.number, static_cast<int>(s.tasks.size()), s.phase, s.hint, s.given);
  if (rain) lines.keys = words::screens::kRainKeys;  // as the box says during the rain
  // The notice about a count not yet entered takes the place of the verdict line. Both
  // replacements must come before `parts`, whose views are taken from `lines`.
  if (s.countNotice) lines.verdict = words::screens::kNoCountYet;
  const bool count = s.Current().kind == desafios::ExerciseKind::Count;
  std::string json = "{\"tipo\": \"" + std::string(desafios::PortugueseName(s.Current().kind)) + "\", \"fase\": \"" +
                     std::string(desafios::JsonName(s.phase)) + "\", ";
  // The screen's texts hold no quote and no backslash.
  const std::string_view parts[][2] = {
      {"numero", lines.number},
      {"enunciado", lines.statement},
      {"teclas", lines.keys},
      {"veredito", lines.verdict},
  };
  // The texts go in without escaping, so a new one with a quote or backslash would break the JSON.
  // Each entry ends in a comma because "painel" always follows.
  for (const auto& [name, text] : parts) {
    json += '"' + std::string(name) + "\": \"" + PlainWords(text) + "\", ";
  }
  // The panel's values as the screen's texts write two intervals.
  const std::string panel = count
                                ? Said(said::kCountPanel, {{"legenda", std::string(words::screens::kCountCaption.text)},
                                                           {"pares", f.count ? Digits(*f.count) : std::string()}})
                                : Said(words::screens::kBothIntervals, {{"a1", Digits(f.ends.A1)},
                                                                        {"a2", Digits(f.ends.A2)},
                                                                        {"b1", Digits(f.ends.B1)},
                                                                        {"b2", Digits(f.ends.B2)}});
  // PlainWords runs here too, since the panel's text is made from the screen's coded words.
  return json + "\"painel\": \"" + PlainWords(panel) + "\"}";
}

std::string_view ColourName(int colour) {
  // The range is tested on the int, before the cast: a negative colour would become a huge index.
  return colour >= 0 && colour < static_cast<int>(said::kColourNames.size())
             ? said::kColourNames[static_cast<std::size_t>(colour)]
             : said::kUnknown;
}

// Describes the whole scene afresh, whatever changed; what changed is the business of NewsOf.
std::string DescriptionOf(const ScreenFacts& f) { return Said(WordsOf(f.scene).description, f); }

// Picks one piece of news for the step between two snapshots; the first rule that fits wins. A
// change of scene comes first, then the ear, then the task's number, phase and count, and last the
// panel. An empty result means there is nothing to say.
std::string NewsOf(const std::optional<ScreenFacts>& before, const ScreenFacts& now) {
  // Without an earlier snapshot the scene counts as new, so the first observation announces it.
  if (!before || before->scene != now.scene) {
    const bool backFrom = now.scene == Scene::Activity && before;
    // Back from the rain over an answer, which judged nothing: the task waits as it was.
    const bool backToTask =
        now.scene == Scene::Exercise && before && before->scene == Scene::ExerciseRun && before->number == now.number;
    if (backFrom && before->scene == Scene::Run) return std::string(said::kRunEnded);
    if (backFrom && before->scene == Scene::RefusedRun) return std::string(said::kRefusedRunEnded);
    if (backToTask) return std::string(said::kBackToTask);
    return Said(WordsOf(now.scene).news, now);
  }
  if (before->ear != now.ear && now.heard) {
    // An asked point comes before a sweep when both changed between two polls. It is judged
    // against the region as it is now.
    if (before->ear.asks != now.ear.asks) return PointWords(*now.heard, now.ear.x, now.ear.y);
    if (before->ear.sweeps != now.ear.sweeps) {
      // An interval whose first end is above its second, such as 5 and 3, makes the region empty,
      // and the listener is told so since the sweep has no point to sound. Equal ends do not count
      // as empty here.
      const bool empty = now.heard->A1 > now.heard->A2 || now.heard->B1 > now.heard->B2;
      return std::string(empty ? said::kEmptySweep : said::kSweepWords);
    }
    return {};  // a step of the cursor is heard, not said
  }
  if (now.scene == Scene::Exercise) {
    // The number is compared before the phase, because going on to the next task usually changes
    // both and the new task is what has to be read.
    if (before->number != now.number) return Said(WordsOf(now.scene).news, now);
    // A verdict is said if the new phase has one; in the task phase it is empty and the task is
    // said instead.
    if (before->phase != now.phase) return now.verdict.empty() ? now.task : now.verdict;
    if (before->count != now.count) return Said(said::kCountNews, now);
  }
  // Whatever still differs is taken as a change on the panel and told with the words of the field
  // now selected, be it a new value or a move to that field.
  if ((now.scene == Scene::Activity || now.scene == Scene::Exercise) && *before != now) {
    return Said(WordsOf(now.field).news, now);
  }
  return {};
}

// Compares the program with the snapshot of the previous call and returns nothing when they are
// equal, so it can be called at each poll. A change without news, such as a step of the ear's
// cursor, still returns a description, with the news left empty.
std::optional<SpokenWords> ScreenNarrator::Observe(const shell::Program& p) {
  const ScreenFacts now = FactsOf(p);
  if (last_ && *last_ == now) return std::nullopt;
  SpokenWords words{NewsOf(last_, now), DescriptionOf(now)};
  // Stored only after NewsOf has read the old snapshot; set earlier, it would be compared with
  // itself and no change would be found.
  last_ = now;
  return words;
}

}  // namespace vortana::report
