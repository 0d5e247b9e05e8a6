// Desafios: the names of the kinds, the set description, the task generator, the checker with
// its hints, the score and the progress text of a running set.
#include "desafios/exercise.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "activity/settings_parts.hpp"
#include "activity/state.hpp"
#include "desafios/set_shape.hpp"
#include "gfx/mix_bits.hpp"
#include "text/plain_text.hpp"
#include "words/screens.hpp"

namespace vortana::desafios {

using activity::kHighestA;
using activity::kHighestB;
using activity::SettingsPart;
using activity::SettingsParts;

namespace {

// The letters of a record in a progress text: the kind's (its row's), then the outcome's
// (primeira, dica, errada).
constexpr std::array<char, 3> kOutcomeLetters{'p', 'd', 'e'};

using text::WholeNumberIn;

using text::Fields;

// The generator of the tasks: a 64-bit mixing step over a counter, started from the seed and
// the task's number, so each task depends on those two alone.
class TaskSource {
 public:
  TaskSource(std::uint64_t seed, std::uint64_t stream)
      : state_(gfx::MixBits(seed ^ gfx::MixBits(stream + gfx::kCounterStep))) {}
  // A whole number from `low` to `high`, both included.
  int Between(int low, int high) {
    const auto span = static_cast<std::uint64_t>(high - low + 1);
    return low + static_cast<int>(Next() % span);
  }

 private:
  std::uint64_t Next() {
    state_ += gfx::kCounterStep;
    return gfx::MixBits(state_);
  }
  std::uint64_t state_;
};

// An interval of `width` (A2 - A1) that fits within `ends`.
std::array<int, 2> IntervalOf(TaskSource& r, int width, std::array<int, 2> ends) {
  const int low = r.Between(ends[0], ends[1] - width);
  return {low, low + width};
}

// A region within the set's range (generated regions keep clear of the top rows of the plane,
// where the statement stands), its widths as wide as the range lets them.
Intervals Region(TaskSource& r, const NumberRange& range, int lowestWidth, int highestWidthA, int highestWidthB) {
  const int spanA = range.a[1] - range.a[0], spanB = range.b[1] - range.b[0];
  const auto a = IntervalOf(r, r.Between(lowestWidth, std::min(highestWidthA, spanA)), range.a);
  const auto b = IntervalOf(r, r.Between(lowestWidth, std::min(highestWidthB, spanB)), range.b);
  return {a[0], a[1], b[0], b[1]};
}

// "monte, descubra, pertence, conte and escolha": the kinds' names for a message.
std::string KindList() {
  std::string list;
  for (std::size_t i = 0; i < kKinds.size(); ++i) {
    list += (i == 0 ? "" : i + 1 == kKinds.size() ? " and " : ", ") + std::string(kKinds[i].portuguese);
  }
  return list;
}

bool Inside(int v, int low, int high) { return v > low && v < high; }
// The whole numbers of the open interval (low; high): none when it is crossed or too narrow.
int WholeNumbersInside(int low, int high) { return std::max(0, high - low - 1); }
bool InRegion(const Intervals& i, std::array<int, 2> p) { return Inside(p[0], i.A1, i.A2) && Inside(p[1], i.B1, i.B2); }

// A whole number of `low` to `high` beyond the closed interval [from; to], on a side with room,
// or nothing when [from; to] fills the range.
std::optional<int> Beyond(TaskSource& r, int from, int to, int low, int high) {
  if (from <= low && to >= high) return std::nullopt;
  const bool below = from > low && (to >= high || r.Between(0, 1) == 0);
  return below ? r.Between(low, from - 1) : r.Between(to + 1, high);
}

// A point for a member task, within the set's range. Half are inside, so that "sim" and "nao"
// are equally likely; of the other half, half lie on a border line (one coordinate an end, the
// other inside), and the rest fail in x alone, in y alone, in both, or are the pair of a point
// inside written the other way round, (y; x), which is not inside. Where the range leaves no room
// for a point of its variant, the point goes on the border instead.
std::array<int, 2> PointFor(TaskSource& r, const Intervals& i, const NumberRange& range) {
  const int insideX = r.Between(i.A1 + 1, i.A2 - 1);
  const int insideY = r.Between(i.B1 + 1, i.B2 - 1);
  const std::array<int, 2> border{i.A1, insideY};
  const int variant = r.Between(0, 15);
  if (variant < 8) return {insideX, insideY};
  switch (variant) {
    case 8: return border;
    case 9: return {i.A2, insideY};
    case 10: return {insideX, i.B1};
    case 11: return {insideX, i.B2};
    case 12:
    case 13:
    case 14: {
      const std::optional<int> x = Beyond(r, i.A1, i.A2, range.a[0], range.a[1]);
      const std::optional<int> y = Beyond(r, i.B1, i.B2, range.b[0], range.b[1]);
      if (variant == 12) return x ? std::array<int, 2>{*x, insideY} : border;
      if (variant == 13) return y ? std::array<int, 2>{insideX, *y} : border;
      return x && y ? std::array<int, 2>{*x, *y} : border;
    }
    default: {
      // The swapped pairs of the range, taken in turn from a random start.
      const int columns = i.A2 - i.A1 - 1;
      const int rows = i.B2 - i.B1 - 1;
      const int start = r.Between(0, columns * rows - 1);
      for (int k = 0; k < columns * rows; ++k) {
        const int at = (start + k) % (columns * rows);
        const std::array<int, 2> swapped{i.B1 + 1 + at / columns, i.A1 + 1 + at % columns};
        const bool shown = swapped[0] >= range.a[0] && swapped[0] <= range.a[1] && swapped[1] >= range.b[0] &&
                           swapped[1] <= range.b[1];
        if (shown && !InRegion(i, swapped)) return swapped;
      }
      return border;
    }
  }
}

// The counts a choose task asks for: every product of 2 to 8 columns by 2 to 6 rows (fewer when
// the set's range holds fewer whole numbers), once each and each as likely as the others, so
// that no count (the panel's first one among them) comes up often enough to be worth answering
// unread.
std::vector<int> ChooseCounts(const NumberRange& range) {
  constexpr int kMostColumns = 8, kMostRows = 6;
  const int mostA = std::min(kMostColumns, range.a[1] - range.a[0] - 1);
  const int mostB = std::min(kMostRows, range.b[1] - range.b[0] - 1);
  std::array<bool, kMostColumns * kMostRows + 1> product{};
  for (int a = 2; a <= mostA; ++a) {
    for (int b = 2; b <= mostB; ++b) product[static_cast<std::size_t>(a * b)] = true;
  }
  std::vector<int> counts;
  for (std::size_t n = 0; n < product.size(); ++n) {
    if (product[n]) counts.push_back(static_cast<int>(n));
  }
  return counts;
}

Task MakeTask(ExerciseKind kind, TaskSource& r, const NumberRange& range) {
  Task t;
  t.kind = kind;
  switch (kind) {
    case ExerciseKind::Build:
    case ExerciseKind::Find: t.target = Region(r, range, 2, 8, 7); break;
    case ExerciseKind::Member:
      t.target = Region(r, range, 2, 8, 7);
      t.point = PointFor(r, t.target, range);
      break;
    case ExerciseKind::Count:
      // One in twenty has an interval of width 1, with no whole number inside: a count of 0 is
      // asked for now and then, never often enough to be a safe guess. A range too narrow for
      // whole numbers inside draws its widths from 1.
      if (range.a[1] - range.a[0] < 2 || range.b[1] - range.b[0] < 2) {
        t.target = Region(r, range, 1, 7, 7);
      } else if (r.Between(0, 19) == 0) {
        const bool emptyA = r.Between(0, 1) == 0;
        t.target = Region(r, range, 2, 7, 7);
        const std::array<int, 2>& side = emptyA ? range.a : range.b;
        const int low = r.Between(side[0], side[1] - 1);
        (emptyA ? t.target.A1 : t.target.B1) = low;
        (emptyA ? t.target.A2 : t.target.B2) = low + 1;
      } else {
        t.target = Region(r, range, 2, 7, 7);
      }
      t.pairs = PairCount(t.target);
      break;
    case ExerciseKind::Choose: {
      const std::vector<int> counts = ChooseCounts(range);
      t.pairs = counts[static_cast<std::size_t>(r.Between(0, static_cast<int>(counts.size()) - 1))];
      break;
    }
  }
  return t;
}

// A task the teacher wrote; a member task given by its point alone takes its region from the
// set's generator, as a drawn one.
Task WrittenTaskOf(const WrittenTask& w, TaskSource& r, const NumberRange& range) {
  Task t;
  t.kind = w.kind;
  const std::array<int, 6>& v = w.values;
  if (w.kind == ExerciseKind::Choose) {
    t.pairs = v[0];
    return t;
  }
  if (w.kind == ExerciseKind::Member && w.count == 2) {
    t.target = Region(r, range, 2, 8, 7);
    t.point = {v[0], v[1]};
    return t;
  }
  t.target = {v[0], v[1], v[2], v[3]};
  if (w.kind == ExerciseKind::Member) t.point = {v[4], v[5]};
  if (w.kind == ExerciseKind::Count) t.pairs = PairCount(t.target);
  return t;
}

// The streams of the generator beside the drawn tasks' (1 to 20): the written tasks' and the
// pupil's order.
constexpr std::uint64_t kWrittenStream = 1000;
constexpr std::uint64_t kOrderStream = 2000;

bool Crossed(const Intervals& i) { return i.A2 < i.A1 || i.B2 < i.B1; }

// Pairs counted with the end points too, or with one end of each interval.
bool EndsCounted(const Intervals& i, int count) {
  const int wa = i.A2 - i.A1;
  const int wb = i.B2 - i.B1;
  return !Crossed(i) && (count == (wa + 1) * (wb + 1) || count == wa * wb);
}

// The hint of an answer whose every end is at most one step from the target's: the ends moved
// in (the first and last whole numbers written as ends), out, or both ways.
std::optional<Hint> EndsOffByOne(const Intervals& t, const Intervals& a) {
  // Each end's step towards the inside of its interval: +1 in, -1 out.
  const std::array<int, 4> in{a.A1 - t.A1, t.A2 - a.A2, a.B1 - t.B1, t.B2 - a.B2};
  bool inward = false, outward = false;
  for (const int step : in) {
    if (step > 1 || step < -1) return std::nullopt;
    inward = inward || step == 1;
    outward = outward || step == -1;
  }
  if (inward && outward) return Hint::EndsMixed;
  return inward ? Hint::EndsInside : Hint::EndsOutside;
}

// What a count of the pairs of `t` did wrong, from the count itself: the mistake that gives
// exactly that number, tried from the most telling.
Hint CountHint(const Intervals& t, int count) {
  const int na = WholeNumbersInside(t.A1, t.A2);
  const int nb = WholeNumbersInside(t.B1, t.B2);
  const int wa = t.A2 - t.A1;
  const int wb = t.B2 - t.B1;
  if (count == na * nb) return Hint::None;
  if (na == 0 || nb == 0) return Hint::EmptyInterval;
  if (count == 0) return Hint::NoPairs;
  if (count == (wa + 1) * (wb + 1)) return Hint::EndsCounted;
  if (count == wa * wb) return Hint::Differences;
  if (count == na + nb || count == wa + wb || count == wa + wb + 2) return Hint::Added;
  // One interval counted right and the other not: the count is a multiple of the right one's.
  // When both readings fit, the nearer miscount is taken; a tie names neither.
  const int offA = count % nb == 0 ? std::abs(count / nb - na) : -1;
  const int offB = count % na == 0 ? std::abs(count / na - nb) : -1;
  if (offA >= 0 && (offB < 0 || offA < offB)) return Hint::AMiscounted;
  if (offB >= 0 && (offA < 0 || offB < offA)) return Hint::BMiscounted;
  return Hint::Miscounted;
}

Check CheckIntervals(const Intervals& t, const Intervals& a) {
  if (a == t) return {true, Hint::None};
  if (a == Intervals{t.B1, t.B2, t.A1, t.A2}) return {false, Hint::Swapped};
  if (Crossed(a)) return {false, Hint::Crossed};
  const bool aRight = a.A1 == t.A1 && a.A2 == t.A2;
  const bool bRight = a.B1 == t.B1 && a.B2 == t.B2;
  if (const std::optional<Hint> off = EndsOffByOne(t, a)) return {false, *off};
  if (aRight) return {false, Hint::ARight};
  if (bRight) return {false, Hint::BRight};
  return {false, Hint::Neither};
}

// An answer of a task of `kind` as a record writes it: "1"/"0", a count, or "A1.A2.B1.B2".
std::optional<Answer> ReadAnswer(ExerciseKind kind, std::string_view text) {
  Answer a;
  switch (AnswerFormOf(kind)) {
    case AnswerForm::YesNo: {
      const std::optional<int> yes = WholeNumberIn(text, 0, 1);
      if (!yes) return std::nullopt;
      a.member = *yes == 1;
      return a;
    }
    case AnswerForm::Count: {
      const std::optional<int> count = WholeNumberIn(text, 0, kHighestCount);
      if (!count) return std::nullopt;
      a.count = *count;
      return a;
    }
    case AnswerForm::Intervals: {
      const std::vector<std::string_view> ends = Fields(text, '.');
      if (ends.size() != 4) return std::nullopt;
      const std::optional<int> a1 = WholeNumberIn(ends[0], 0, kHighestA), a2 = WholeNumberIn(ends[1], 0, kHighestA);
      const std::optional<int> b1 = WholeNumberIn(ends[2], 0, kHighestB), b2 = WholeNumberIn(ends[3], 0, kHighestB);
      if (!a1 || !a2 || !b1 || !b2) return std::nullopt;
      a.intervals = {*a1, *a2, *b1, *b2};
      return a;
    }
  }
  return std::nullopt;
}

std::string AnswerText(ExerciseKind kind, const Answer& a) {
  switch (AnswerFormOf(kind)) {
    case AnswerForm::YesNo: return a.member ? "1" : "0";
    case AnswerForm::Count: return text::Digits(a.count);
    case AnswerForm::Intervals:
      return text::Digits(a.intervals.A1) + "." + text::Digits(a.intervals.A2) + "." + text::Digits(a.intervals.B1) +
             "." + text::Digits(a.intervals.B2);
  }
  return "";
}

// The task in progress, "c1:9100:24": the kind's letter and the tries, the time, the last answer.
std::optional<OpenTask> ReadOpenTask(std::string_view text) {
  const std::vector<std::string_view> fields = Fields(text, ':');
  if (fields.size() != 3 || fields[0].size() < 2) return std::nullopt;
  const auto kind =
      std::find_if(kKinds.begin(), kKinds.end(), [&](const KindRow& k) { return k.letter == fields[0][0]; });
  // A task is over at its second answer: one wrong answer leaves it open.
  const std::optional<int> tries = WholeNumberIn(fields[0].substr(1), 1, 1);
  const std::optional<long long> ms = text::ReadWholeNumber<long long>(fields[1]);
  if (kind == kKinds.end() || !tries || !ms) return std::nullopt;
  const std::optional<Answer> last = ReadAnswer(kind->kind, fields[2]);
  if (!last) return std::nullopt;
  return OpenTask{kind->kind, *tries, *last, *ms};
}

std::string OpenTaskText(const OpenTask& t) {
  return std::string(1, RowOf(t.kind).letter) + text::Digits(t.tries) + ":" + text::Digits(t.ms) + ":" +
         AnswerText(t.kind, t.last);
}

std::optional<TaskRecord> ReadRecord(std::string_view text) {
  const std::vector<std::string_view> fields = Fields(text, ':');
  if (fields.size() != 3 || fields[0].size() < 3) return std::nullopt;
  TaskRecord rec;
  const auto kind =
      std::find_if(kKinds.begin(), kKinds.end(), [&](const KindRow& k) { return k.letter == fields[0][0]; });
  const auto outcome = std::find(kOutcomeLetters.begin(), kOutcomeLetters.end(), fields[0][1]);
  const std::optional<int> tries = WholeNumberIn(fields[0].substr(2), 1, 2);
  const std::optional<long long> ms = text::ReadWholeNumber<long long>(fields[1]);
  if (kind == kKinds.end() || outcome == kOutcomeLetters.end() || !tries || !ms) return std::nullopt;
  rec.kind = kind->kind;
  rec.outcome = static_cast<Outcome>(outcome - kOutcomeLetters.begin());
  rec.tries = *tries;
  rec.ms = *ms;
  // One try is right at once; two are right after the hint, or wrong (ParseSet weighs a wrong
  // one against the set's hints, and a yes/no task's one try).
  if (rec.tries == 1 && rec.outcome == Outcome::AfterHint) return std::nullopt;
  if (rec.tries == 2 && rec.outcome == Outcome::First) return std::nullopt;
  const std::optional<Answer> answer = ReadAnswer(rec.kind, fields[2]);
  if (!answer) return std::nullopt;
  rec.answer = *answer;
  return rec;
}

std::string RecordText(const TaskRecord& r) {
  std::string text{RowOf(r.kind).letter, kOutcomeLetters[static_cast<std::size_t>(r.outcome)]};
  return text + text::Digits(r.tries) + ":" + text::Digits(r.ms) + ":" + AnswerText(r.kind, r.answer);
}

}  // namespace

std::string_view PortugueseName(HintCredit c) {
  switch (c) {
    case HintCredit::Half: return "meio";
    case HintCredit::Whole: return "inteiro";
    case HintCredit::None: return "nada";
  }
  return "?";
}

std::string_view JsonName(Outcome o) {
  switch (o) {
    case Outcome::First: return "first";
    case Outcome::AfterHint: return "after_hint";
    case Outcome::Wrong: return "wrong";
  }
  return "?";
}

int PairCount(const Intervals& i) { return WholeNumbersInside(i.A1, i.A2) * WholeNumbersInside(i.B1, i.B2); }

std::string IntervalsText(const Intervals& i) {
  return "(" + text::Digits(i.A1) + ";" + text::Digits(i.A2) + ")x(" + text::Digits(i.B1) + ";" + text::Digits(i.B2) +
         ")";
}

std::string IntervalsJson(const Intervals& i) {
  return "{\"A1\": " + text::Digits(i.A1) + ", \"A2\": " + text::Digits(i.A2) + ", \"B1\": " + text::Digits(i.B1) +
         ", \"B2\": " + text::Digits(i.B2) + "}";
}

std::string SetError::Message() const {
  const std::string name = part.substr(0, part.find('='));
  std::string why;
  switch (fault) {
    case SetFault::NotAPart:
      why =
          "not a part of a set; the parts are n=N, tipos=KINDS, seed=N, nota=P, vale=CREDIT, faixa=RANGE, "
          "tarefas=TASKS, ordem=, vez=N, dicas=, repetir=, feito=RECORDS and aberta=TASK";
      break;
    case SetFault::GivenTwice: why = name + " is given twice"; break;
    case SetFault::BadCount:
      why = "n needs a whole number from 1 to " + text::Digits(kMostTasks) + ", as in n=8";
      break;
    case SetFault::BadKinds:
      why = "tipos needs kinds from " + KindList() + ", each once, as in tipos=monte,conte";
      break;
    case SetFault::BadSeed: why = "seed needs a whole number from 0 to 18446744073709551615"; break;
    case SetFault::BadPass:
      why = "nota needs a whole number from 0 to " + text::Digits(kHighestPass) + ", as in nota=70";
      break;
    case SetFault::BadCredit:
      why = "vale needs meio, inteiro or nada: what a right answer after a hint is worth (default meio)";
      break;
    case SetFault::BadDone:
      why = "feito needs the records of a progress text that fit the set, its tasks and its seed";
      break;
    case SetFault::BadOpen:
      why = "aberta needs the set's next task with one wrong answer, after feito=, as in aberta=c1:9100:24";
      break;
    case SetFault::BadRange:
      why =
          "faixa needs the ends of A and B as in faixa=0-10, or A's then B's as in faixa=0-20,0-12, A within 0 to "
          "26, B within 0 to 15";
      break;
    case SetFault::NarrowRange: why = "faixa is too narrow for the tasks of " + detail; break;
    case SetFault::BadWritten:
      why = "tarefas needs tasks as in tarefas=monte.2.7.3.9,pertence.4.11,escolha.12; task " + text::Digits(task) +
            " cannot be asked";
      break;
    case SetFault::CountMismatch:
      why = "the tasks counted and written do not make n, from 1 to " + text::Digits(kMostTasks);
      break;
    case SetFault::BadOrder: why = "ordem needs escrita or sorteada"; break;
    case SetFault::BadTurn: why = "vez needs a whole number"; break;
    case SetFault::BadHints: why = "dicas needs sim or nao"; break;
    case SetFault::BadRepeat:
      why = "repetir needs sim or nao, for a set of at most " + text::Digits(kMostRepeatedTasks) + " tasks";
      break;
  }
  return "set part '" + text::ShownOnTerminal(part) + "': " + why;
}

std::variant<SetDescription, SetError> ParseSet(std::string_view text) {
  SetDescription set;
  std::array<bool, 7> seen{};  // n, tipos, seed, nota, vale, feito, aberta
  constexpr std::array<std::string_view, 7> kNames{"n", "tipos", "seed", "nota", "vale", "feito", "aberta"};
  std::string_view doneText;
  std::string doneWritten;
  std::string openWritten;
  WrittenParts written;
  for (const SettingsPart& read : SettingsParts(text)) {
    const std::string_view part = read.text, name = read.name, value = read.value;
    auto fault = [part](SetFault f) { return SetError{std::string(part), f}; };
    const auto which = std::find(kNames.begin(), kNames.end(), name);
    if (read.named && which == kNames.end()) {
      std::optional<SetError> error;
      const ShapeRead shaped = ReadShapePart(read, set, written, error);
      if (shaped == ShapeRead::Refused) return *error;
      if (shaped == ShapeRead::Read) continue;
    }
    if (!read.named || which == kNames.end()) return fault(SetFault::NotAPart);
    bool& wasSeen = seen[static_cast<std::size_t>(which - kNames.begin())];
    if (wasSeen) return fault(SetFault::GivenTwice);
    wasSeen = true;
    if (name == "n") {
      const std::optional<int> n = WholeNumberIn(value, 1, kMostTasks);
      if (!n) return fault(SetFault::BadCount);
      set.n = *n;
      written.n = part;
      written.nGiven = true;
    } else if (name == "tipos") {
      set.kinds.clear();
      written.tipos = part;
      for (std::string_view entry : Fields(value, ',')) {
        // A kind, or a kind and how many drawn tasks of it (monte:3): every kind or none counted.
        const std::vector<std::string_view> named = Fields(entry, ':');
        const std::string_view word = named[0];
        const auto k =
            std::find_if(kKinds.begin(), kKinds.end(), [word](const KindRow& row) { return row.portuguese == word; });
        if (k == kKinds.end() || std::find(set.kinds.begin(), set.kinds.end(), k->kind) != set.kinds.end()) {
          return fault(SetFault::BadKinds);
        }
        set.kinds.push_back(k->kind);
        const std::optional<int> count = named.size() == 2 ? WholeNumberIn(named[1], 1, kMostTasks) : std::nullopt;
        if (named.size() > 2 || (named.size() == 2 && !count)) return fault(SetFault::BadKinds);
        if (count) {
          if (set.counts.size() + 1 != set.kinds.size()) return fault(SetFault::BadKinds);
          set.counts.push_back(*count);
        } else if (!set.counts.empty()) {
          return fault(SetFault::BadKinds);
        }
      }
    } else if (name == "seed") {
      set.seed = text::ReadWholeNumber<std::uint64_t>(value);
      if (!set.seed) return fault(SetFault::BadSeed);
    } else if (name == "nota") {
      set.pass = WholeNumberIn(value, 0, kHighestPass);
      if (!set.pass) return fault(SetFault::BadPass);
    } else if (name == "vale") {
      constexpr std::array<HintCredit, 3> kCredits{HintCredit::Half, HintCredit::Whole, HintCredit::None};
      const auto c = std::find_if(kCredits.begin(), kCredits.end(),
                                  [value](HintCredit credit) { return PortugueseName(credit) == value; });
      if (c == kCredits.end()) return fault(SetFault::BadCredit);
      set.credit = *c;
    } else if (name == "feito") {
      doneText = value;
      doneWritten = std::string(part);
    } else {
      set.open = ReadOpenTask(value);
      if (!set.open) return fault(SetFault::BadOpen);
      openWritten = std::string(part);
    }
  }
  if (const std::optional<SetError> e = SettleShape(set, written)) return *e;
  if (seen[5]) {
    // The records must be those of the set's own tasks: the same kinds, from the set's seed,
    // and as many tries as the set's hints allow (a yes/no task takes one; a progress of an
    // earlier build may give it two).
    const auto fault = SetError{doneWritten, SetFault::BadDone};
    if (!set.seed) return fault;
    if (!doneText.empty()) {
      for (std::string_view field : Fields(doneText, ',')) {
        const std::optional<TaskRecord> rec = ReadRecord(field);
        const bool once = rec && AnswerFormOf(rec->kind) == AnswerForm::YesNo && rec->tries == 1;
        if (!rec || (rec->outcome == Outcome::Wrong && rec->tries != (set.hints ? 2 : 1) && !once) ||
            (!set.hints && rec->outcome == Outcome::AfterHint)) {
          return fault;
        }
        set.done.push_back(*rec);
      }
    }
    std::vector<Task> tasks = GenerateTasks(set, *set.seed);
    const std::vector<Task> again = TasksAgain(set, tasks, set.done);
    tasks.insert(tasks.end(), again.begin(), again.end());
    if (set.done.size() > tasks.size()) return fault;
    // ... and outcomes that their answers give: a record right at once or after a hint holds a
    // right answer, a wrong one a wrong answer.
    for (std::size_t i = 0; i < set.done.size(); ++i) {
      if (set.done[i].kind != tasks[i].kind) return fault;
      if (CheckAnswer(tasks[i], set.done[i].answer).right != (set.done[i].outcome != Outcome::Wrong)) return fault;
    }
    // The task in progress is the one after the records, and its answer a wrong one that left it
    // open: with hints (without them a wrong answer ends the task).
    if (set.open) {
      const std::size_t at = set.done.size();
      // A yes/no task has no second try: its first answer ends it, and it is never in progress.
      if (!set.hints || at >= tasks.size() || tasks[at].kind != set.open->kind ||
          AnswerFormOf(set.open->kind) == AnswerForm::YesNo || CheckAnswer(tasks[at], set.open->last).right) {
        return SetError{openWritten, SetFault::BadOpen};
      }
    }
  } else if (seen[6]) {
    return SetError{openWritten, SetFault::BadOpen};
  }
  return set;
}

std::string SetText(const SetDescription& set) {
  std::string text = "n=" + text::Digits(set.n) + " tipos=";
  for (std::size_t i = 0; i < set.kinds.size(); ++i) {
    text += (i ? "," : "") + std::string(PortugueseName(set.kinds[i]));
    if (i < set.counts.size()) text += ":" + text::Digits(set.counts[i]);
  }
  if (set.seed) text += " seed=" + text::Digits(*set.seed);
  if (set.pass) text += " nota=" + text::Digits(*set.pass);
  if (set.credit != HintCredit::Half) text += " vale=" + std::string(PortugueseName(set.credit));
  text += ShapeText(set);
  if (!set.done.empty()) {
    text += " feito=";
    for (std::size_t i = 0; i < set.done.size(); ++i) text += (i ? "," : "") + RecordText(set.done[i]);
  }
  if (set.open) text += (set.done.empty() ? " feito= aberta=" : " aberta=") + OpenTaskText(*set.open);
  return text;
}

std::vector<Task> GenerateTasks(const SetDescription& set, std::uint64_t seed) {
  const auto shuffled = [](auto& list, TaskSource& r) {
    for (std::size_t i = list.size(); i > 1; --i) {
      std::swap(list[i - 1], list[static_cast<std::size_t>(r.Between(0, static_cast<int>(i) - 1))]);
    }
  };
  const int drawn = DrawnCount(set);
  std::vector<ExerciseKind> order;
  TaskSource shuffle(seed, 0);
  if (!set.counts.empty()) {
    // As many of each kind as counted, in a mixed order.
    for (std::size_t k = 0; k < set.counts.size(); ++k) order.insert(order.end(), set.counts[k], set.kinds[k]);
    shuffled(order, shuffle);
  }
  // Else the kinds take turns: each round is a fresh shuffle of all the kinds asked for.
  while (static_cast<int>(order.size()) < drawn) {
    std::vector<ExerciseKind> round = set.kinds;
    shuffled(round, shuffle);
    order.insert(order.end(), round.begin(), round.end());
  }
  const NumberRange range = set.range.value_or(NumberRange{});
  std::vector<Task> tasks;
  for (std::size_t i = 0; i < set.written.size(); ++i) {
    TaskSource r(seed, kWrittenStream + i);
    tasks.push_back(WrittenTaskOf(set.written[i], r, range));
  }
  for (int i = 0; i < drawn; ++i) {
    TaskSource r(seed, static_cast<std::uint64_t>(i) + 1);
    tasks.push_back(MakeTask(order[static_cast<std::size_t>(i)], r, range));
  }
  if (set.shuffled) {
    // The pupil's own order: from the pupil's draw, beside the set's seed.
    TaskSource r(seed ^ set.turn.value_or(0), kOrderStream);
    shuffled(tasks, r);
  }
  return tasks;
}

std::vector<Task> TasksAgain(const SetDescription& set, const std::vector<Task>& tasks,
                             const std::vector<TaskRecord>& records) {
  std::vector<Task> again;
  if (!set.repeatWrong || records.size() < tasks.size()) return again;
  for (std::size_t i = 0; i < tasks.size(); ++i) {
    if (records[i].outcome == Outcome::Wrong) again.push_back(tasks[i]);
  }
  return again;
}

Check CheckAnswer(const Task& task, const Answer& answer) {
  switch (task.kind) {
    case ExerciseKind::Build:
    case ExerciseKind::Find: return CheckIntervals(task.target, answer.intervals);
    case ExerciseKind::Member: {
      const Intervals& t = task.target;
      const auto [x, y] = task.point;
      const bool xIn = Inside(x, t.A1, t.A2);
      const bool yIn = Inside(y, t.B1, t.B2);
      if (answer.member == (xIn && yIn)) return {true, Hint::None};
      if (xIn && yIn) return {false, Hint::BothInside};
      if (!xIn && !yIn) return {false, Hint::NeitherInside};
      if (!xIn) return {false, x == t.A1 || x == t.A2 ? Hint::XOnEnd : Hint::XOutside};
      return {false, y == t.B1 || y == t.B2 ? Hint::YOnEnd : Hint::YOutside};
    }
    case ExerciseKind::Count: return {answer.count == task.pairs, CountHint(task.target, answer.count)};
    case ExerciseKind::Choose: {
      const Intervals& a = answer.intervals;
      if (Crossed(a)) return {false, Hint::Crossed};
      if (PairCount(a) == task.pairs) return {true, Hint::None};
      if (EndsCounted(a, task.pairs)) return {false, Hint::OffByOne};
      return {false, Hint::OtherCount};
    }
  }
  return {};
}

Answer RightAnswer(const Task& task) {
  Answer a;
  switch (task.kind) {
    case ExerciseKind::Member: a.member = InRegion(task.target, task.point); break;
    case ExerciseKind::Count: a.count = task.pairs; break;
    case ExerciseKind::Choose: {
      // The factor pair nearest to a square, each interval starting at 0.
      int p = 1;
      for (int f = 1; f * f <= task.pairs; ++f) {
        if (task.pairs % f == 0 && task.pairs / f <= kHighestA - 1 && f <= kHighestB - 1) p = f;
      }
      a.intervals = {0, task.pairs / p + 1, 0, p + 1};
      break;
    }
    case ExerciseKind::Build:
    case ExerciseKind::Find: a.intervals = task.target; break;
  }
  return a;
}

std::string ResponseText(ExerciseKind kind, const Answer& answer) {
  switch (AnswerFormOf(kind)) {
    case AnswerForm::YesNo: return answer.member ? "sim" : "nao";
    case AnswerForm::Count: return text::Digits(answer.count);
    case AnswerForm::Intervals: return IntervalsText(answer.intervals);
  }
  return "";
}

void Tally(Score& s, Outcome o) {
  switch (o) {
    case Outcome::First: ++s.first; return;
    case Outcome::AfterHint: ++s.afterHint; return;
    case Outcome::Wrong: ++s.wrong; return;
  }
}

Score ScoreOf(const std::vector<TaskRecord>& records) {
  Score s;
  for (const TaskRecord& r : records) Tally(s, r.outcome);
  return s;
}

int HalfPoints(const Score& score, HintCredit credit) {
  const int hintHalves = credit == HintCredit::Whole ? 2 : credit == HintCredit::Half ? 1 : 0;
  return 2 * score.first + hintHalves * score.afterHint;
}

int GradePercent(const Score& score, int total, HintCredit credit) {
  if (total <= 0) return 0;
  // 100 * halves / (2 * total), rounded: a half percent goes up.
  return (100 * HalfPoints(score, credit) + total) / (2 * total);
}

std::string PointsText(int halfPoints) {
  const std::string whole = text::Digits(halfPoints / 2);
  if (halfPoints % 2 == 0) return whole;
  return text::FilledIn(words::screens::kHalfPoints, {{"pontos", whole}});
}

std::string ProgressText(const SetDescription& set, std::uint64_t seed, const std::vector<TaskRecord>& records,
                         const std::optional<OpenTask>& open) {
  SetDescription progress = set;
  progress.seed = seed;
  progress.done = records;
  progress.open = open;
  std::string text = SetText(progress);
  if (records.empty() && !open) text += " feito=";
  return text;
}

}  // namespace vortana::desafios
