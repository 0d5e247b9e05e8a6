// The parts that shape a set: the range, the written tasks, the order, hints and the tasks
// asked again; their checks against each other and the Portuguese sentences of every fault.
#include "desafios/set_shape.hpp"

#include <algorithm>
#include <numeric>

#include "text/plain_text.hpp"
#include "words/teacher.hpp"

namespace vortana::desafios {

using activity::kHighestA;
using activity::kHighestB;
using text::Digits;
using text::Fields;
using text::WholeNumberIn;

namespace {

// The match is exact, so case matters. ReadShapePart and ReadWrittenLine both name kinds through
// here, and both report WrittenFault::Unknown when nothing matches.
std::optional<ExerciseKind> KindNamed(std::string_view word) {
  for (const ExerciseKind k : kAllKinds) {
    if (PortugueseName(k) == word) return k;
  }
  return std::nullopt;
}

// "0-10": the two ends of a range, low below high, within 0 to `highest`.
std::optional<std::array<int, 2>> ReadEnds(std::string_view text, int highest) {
  const std::vector<std::string_view> ends = Fields(text, '-');
  if (ends.size() != 2) return std::nullopt;
  const std::optional<int> low = WholeNumberIn(ends[0], 0, highest), high = WholeNumberIn(ends[1], 0, highest);
  if (!low || !high || *low >= *high) return std::nullopt;
  return std::array<int, 2>{*low, *high};
}

// A single part serves both sides and must then pass both limits: "0-10" gives A and B the ends 0
// and 10, while "0-20,0-12" gives each its own. One bad side refuses the whole range.
std::optional<NumberRange> ReadRange(std::string_view text) {
  const std::vector<std::string_view> parts = Fields(text, ',');
  if (parts.size() > 2) return std::nullopt;
  const auto a = ReadEnds(parts[0], kHighestA);
  const auto b = ReadEnds(parts.size() == 2 ? parts[1] : parts[0], kHighestSetB);
  if (!a || !b) return std::nullopt;
  return NumberRange{*a, *b};
}

std::optional<bool> YesOrNo(std::string_view value) {
  if (value == "sim") return true;
  if (value == "nao") return false;
  return std::nullopt;
}

// The values of a written task: how many each kind takes.
bool ValuesFit(const WrittenTask& t) {
  // Four values are the ends of A and then of B. A member task has either just its point (2) or
  // the four ends followed by the point (6), and a choose task has just its count of pairs.
  const int n = t.count;
  switch (t.kind) {
    case ExerciseKind::Member: return n == 2 || n == 6;
    case ExerciseKind::Choose: return n == 1;
    case ExerciseKind::Build:
    case ExerciseKind::Find:
    case ExerciseKind::Count: return n == 4;
  }
  return false;
}

// Whether some pair of intervals of the panel holds exactly `pairs` integer pairs.
bool CountOnPanel(int pairs) {
  // An open interval from 0 to h holds h - 1 whole numbers, hence the limits one below the highest
  // ends. The pairs form a rectangle, so the count must split into two factors that fit: 12 does
  // as 3 x 4, but a prime above both limits does not.
  for (int f = 1; f <= kHighestB - 1; ++f) {
    if (pairs % f == 0 && pairs / f <= kHighestA - 1) return true;
  }
  return false;
}

// The smallest span a range needs for the tasks of a kind: two for an interval with a whole
// number inside, three for the two whole numbers of each side of the smallest choose task,
// one for a count task, whose intervals may hold nothing.
int NarrowestSpan(ExerciseKind k) {
  switch (k) {
    case ExerciseKind::Count: return 1;
    case ExerciseKind::Choose: return 3;
    case ExerciseKind::Build:
    case ExerciseKind::Find:
    case ExerciseKind::Member: return 2;
  }
  return 2;
}

std::string Quoted(std::string_view part) { return "\u201c" + text::ShownOnTerminal(part) + "\u201d"; }

}  // namespace

// The size is cast to int before subtracting, so more written tasks than n gives a negative number
// instead of wrapping. SettleShape refuses that case before it calls this.
int DrawnCount(const SetDescription& set) { return set.n - static_cast<int>(set.written.size()); }

WrittenFault CheckWritten(const WrittenTask& t) {
  // This comes first because the checks below index the values by position and rely on the number
  // of them being right for the kind.
  if (!ValuesFit(t)) return WrittenFault::Values;
  const std::array<int, 6>& v = t.values;
  const auto size = static_cast<std::size_t>(t.count);
  if (t.kind == ExerciseKind::Choose) {
    return v[0] >= 1 && v[0] <= kHighestCount && CountOnPanel(v[0]) ? WrittenFault::None : WrittenFault::NoSuchCount;
  }
  // The ends (and a member task's point after them): x values within A's panel, y within B's.
  for (std::size_t i = 0; i < size; ++i) {
    // With two values, index 0 is the point's x and 1 its y. With four or six, 0 and 1 are A's
    // ends, 2 and 3 are B's, and 4 and 5 are the point's x and y.
    const bool isA = size == 2 ? i == 0 : (i < 2 || i == 4);
    if (v[i] < 0 || v[i] > (isA ? kHighestA : kHighestSetB)) return WrittenFault::OutOfPanel;
  }
  if (t.kind == ExerciseKind::Member && size == 2) return WrittenFault::None;
  // Equal ends count as crossed too: (5; 5) stops here and never reaches the check for an empty
  // interval.
  if (v[1] <= v[0] || v[3] <= v[2]) return WrittenFault::Crossed;
  // (2; 3) has no whole number strictly between its ends, so it is Empty for build, find and
  // member tasks. A count task may have zero as its answer; with a least span of 1, which the
  // crossed check already ensures, it is never Empty.
  const int least = t.kind == ExerciseKind::Count ? 1 : 2;
  if (v[1] - v[0] < least || v[3] - v[2] < least) return WrittenFault::Empty;
  return WrittenFault::None;
}

// The name picks a slot in `parts`, and that slot both catches a repeat and keeps the text
// SettleShape quotes later. The slots are views, so the text behind `part` must outlive `parts`. A
// part that is NotMine changes nothing; a refused one may leave `set` partly filled, as written
// tasks before the bad one stay in it.
ShapeRead ReadShapePart(const activity::SettingsPart& part, SetDescription& set, WrittenParts& parts,
                        std::optional<SetError>& error) {
  const std::string_view name = part.name, value = part.value;
  std::string_view* seen = name == "faixa"     ? &parts.faixa
                           : name == "tarefas" ? &parts.tarefas
                           : name == "ordem"   ? &parts.ordem
                           : name == "vez"     ? &parts.vez
                           : name == "dicas"   ? &parts.dicas
                           : name == "repetir" ? &parts.repetir
                                               : nullptr;
  if (seen == nullptr) return ShapeRead::NotMine;
  const auto refuse = [&](SetFault f) {
    error.emplace(std::string(part.text), f);
    return ShapeRead::Refused;
  };
  if (!seen->empty()) return refuse(SetFault::GivenTwice);
  *seen = part.text;
  if (name == "faixa") {
    set.range = ReadRange(value);
    return set.range ? ShapeRead::Read : refuse(SetFault::BadRange);
  }
  if (name == "tarefas") {
    // "monte.2.7.3.9,pertence.4.11" splits into two tasks, and each splits at its dots into a kind
    // and its numbers. Reading stops at the first task with a fault.
    const std::vector<std::string_view> tasks = Fields(value, ',');
    for (std::size_t i = 0; i < tasks.size(); ++i) {
      const std::vector<std::string_view> fields = Fields(tasks[i], '.');
      const std::optional<ExerciseKind> kind = KindNamed(fields[0]);
      WrittenTask t;
      WrittenFault why = WrittenFault::Unknown;
      if (kind) {
        t.kind = *kind;
        why = WrittenFault::None;
        for (std::size_t f = 1; f < fields.size() && why == WrittenFault::None; ++f) {
          const std::optional<int> number = WholeNumberIn(fields[f], 0, kHighestCount);
          // A number that cannot be read, or lies above kHighestCount, is reported as Values here,
          // whereas ReadWrittenLine reports it as OutOfPanel.
          if (!number || !t.Add(*number)) why = WrittenFault::Values;
        }
        if (why == WrittenFault::None) why = CheckWritten(t);
      }
      if (why != WrittenFault::None) {
        // The returned value is not needed here, but the call has to come first: it creates the
        // error whose task number, counted from 1, and reason are filled in next.
        refuse(SetFault::BadWritten);
        error->task = static_cast<int>(i) + 1;
        error->writtenFault = why;
        return ShapeRead::Refused;
      }
      set.written.push_back(t);
    }
    return ShapeRead::Read;
  }
  if (name == "ordem") {
    if (value != "escrita" && value != "sorteada") return refuse(SetFault::BadOrder);
    set.shuffled = value == "sorteada";
    return ShapeRead::Read;
  }
  if (name == "vez") {
    set.turn = text::ReadWholeNumber<std::uint64_t>(value);
    return set.turn ? ShapeRead::Read : refuse(SetFault::BadTurn);
  }
  // Only dicas and repetir get this far, which is why testing for one of them is enough below.
  // Another name added to the slots needs its own branch above this line.
  const std::optional<bool> yes = YesOrNo(value);
  if (!yes) return refuse(name == "dicas" ? SetFault::BadHints : SetFault::BadRepeat);
  (name == "dicas" ? set.hints : set.repeatWrong) = *yes;
  return ShapeRead::Read;
}

// Call this once all parts are read, since it weighs them against each other. The order inside
// matters as well: the length of a repeating set and the number of drawn tasks both depend on
// set.n, which is settled first.
std::optional<SetError> SettleShape(SetDescription& set, const WrittenParts& parts) {
  const int written = static_cast<int>(set.written.size());
  const int counted = std::accumulate(set.counts.begin(), set.counts.end(), 0);
  const auto fault = [](std::string_view part, SetFault f) { return SetError{std::string(part), f}; };
  // The parts that made the number: n= when it is given, else the kinds counted, else the
  // tasks written.
  const std::string_view numberPart = parts.nGiven ? parts.n : !set.counts.empty() ? parts.tipos : parts.tarefas;
  // Counted kinds of 3 and 2 with one written task total 6: n=6 agrees, n=8 is refused, and
  // without n= the set gets 6. When n= is given and no kinds are counted, this is skipped and the
  // tasks not written are drawn.
  if (!set.counts.empty() || (!parts.nGiven && written > 0)) {
    const int total = counted + written;
    if ((parts.nGiven && total != set.n) || total > kMostTasks) return fault(numberPart, SetFault::CountMismatch);
    set.n = total;
  }
  // This catches n= without counted kinds, such as n=2 beside three written tasks.
  if (written > set.n) return fault(numberPart, SetFault::CountMismatch);
  if (set.repeatWrong && set.n > kMostRepeatedTasks) return fault(parts.repetir, SetFault::BadRepeat);
  // The range limits only what is drawn, so a set made wholly of written tasks is not held to it.
  if (set.range && DrawnCount(set) > 0) {
    for (std::size_t i = 0; i < set.kinds.size(); ++i) {
      // The narrower side decides. For faixa=0-10,4-6 the spans are 10 and 2, so the result is 2:
      // enough for a build task, too little for a choose task, which needs 3.
      const int span = std::min(set.range->a[1] - set.range->a[0], set.range->b[1] - set.range->b[0]);
      if (span < NarrowestSpan(set.kinds[i])) {
        SetError e = fault(parts.faixa, SetFault::NarrowRange);
        // PortugueseMessage looks the kind up again by this name, so it must be spelled exactly as
        // PortugueseName gives it.
        e.detail = std::string(PortugueseName(set.kinds[i]));
        return e;
      }
    }
  }
  return std::nullopt;
}

// Writes what ReadShapePart reads. Each part brings its own leading blank, so the result can be
// appended to other parts as it is, and a set with only defaults gives an empty text.
std::string ShapeText(const SetDescription& set) {
  std::string text;
  const auto number = [&text](char before, int v) { text.append(1, before).append(Digits(v)); };
  if (set.range) {
    const NumberRange& r = *set.range;
    text.append(" faixa=").append(Digits(r.a[0]));
    number('-', r.a[1]);
    // One pair of ends is enough when both sides are equal, because ReadRange applies a single
    // part to A and B alike.
    if (r.b != r.a) {
      number(',', r.b[0]);
      number('-', r.b[1]);
    }
  }
  for (std::size_t i = 0; i < set.written.size(); ++i) {
    text.append(i ? "," : " tarefas=").append(PortugueseName(set.written[i].kind));
    for (int v = 0; v < set.written[i].count; ++v) number('.', set.written[i].values[static_cast<std::size_t>(v)]);
  }
  if (set.shuffled) text.append(" ordem=sorteada");
  if (set.turn) text.append(" vez=").append(Digits(*set.turn));
  if (!set.hints) text.append(" dicas=nao");
  if (set.repeatWrong) text.append(" repetir=sim");
  return text;
}

std::variant<WrittenTask, WrittenFault> ReadWrittenLine(std::string_view line) {
  std::size_t at = line.find_first_not_of(" \t");
  if (at == std::string_view::npos) return WrittenFault::Unknown;
  std::size_t end = at;
  while (end < line.size() && line[end] >= 'a' && line[end] <= 'z') ++end;
  // The word ends at the first character outside a to z, so "monte2" yields the kind and leaves
  // the 2 to be read as a number. A capital at the start leaves the word empty, which is Unknown.
  std::string word(line.substr(at, end - at));
  const std::optional<ExerciseKind> kind = KindNamed(word);
  if (!kind || word.empty()) return WrittenFault::Unknown;
  WrittenTask t;
  t.kind = *kind;
  // The numbers in order; between them only the signs of the written forms.
  constexpr std::string_view kBetween = " \t=();,xXAB\u00d7";
  // Only the order of the numbers counts; the signs are not matched to them, so "monte 2 7 3 9"
  // reads like "monte A = (2; 7), B = (3; 9)". The search in kBetween goes byte by byte, so a
  // multiplication sign of several bytes is passed over one byte at a time.
  for (std::size_t i = end; i < line.size();) {
    if (line[i] >= '0' && line[i] <= '9') {
      std::size_t j = i;
      while (j < line.size() && line[j] >= '0' && line[j] <= '9') ++j;
      // The limit is the highest count rather than a panel end, since the kind decides what the
      // number means. CheckWritten applies the tighter limits afterwards.
      const std::optional<int> number = WholeNumberIn(line.substr(i, j - i), 0, kHighestCount);
      if (!number) return WrittenFault::OutOfPanel;
      if (!t.Add(*number)) return WrittenFault::Values;
      i = j;
    } else if (line[i] == '-') {
      return WrittenFault::OutOfPanel;  // a negative end
    } else if (kBetween.find(line[i]) != std::string_view::npos) {
      ++i;
    } else {
      return WrittenFault::Values;
    }
  }
  // Too few numbers show up only here: "monte 2 7 3" leaves a count of 3, which is Values.
  const WrittenFault fault = CheckWritten(t);
  if (fault != WrittenFault::None) return fault;
  return t;
}

// Expects a task that CheckWritten accepts: the positions read below depend on the count being
// right for the kind.
std::string WrittenLine(const WrittenTask& t) {
  const std::array<int, 6>& v = t.values;
  std::string line(PortugueseName(t.kind));
  const auto ab = [&v](std::size_t from) {
    return "A = (" + Digits(v[from]) + "; " + Digits(v[from + 1]) + "), B = (" + Digits(v[from + 2]) + "; " +
           Digits(v[from + 3]) + ")";
  };
  if (t.kind == ExerciseKind::Choose) return line + " " + Digits(v[0]);
  if (t.kind == ExerciseKind::Member) {
    // The point is the last two values: from index 4 when the intervals come before it, from 0
    // when it stands alone.
    const auto p = static_cast<std::size_t>(t.count - 2);
    return line + " " + (t.count == 6 ? ab(0) + ", " : "") + "(" + Digits(v[p]) + "; " + Digits(v[p + 1]) + ")";
  }
  return line + " " + ab(0);
}

std::string PortugueseReason(WrittenFault fault) {
  namespace said = words::teacher;
  switch (fault) {
    // PortugueseMessage asks for a reason whatever the fault, so a fault that has nothing to do
    // with a written task needs an empty one.
    case WrittenFault::None: return "";
    case WrittenFault::Unknown: return std::string(said::kUnknownKind);
    case WrittenFault::Values: return std::string(said::kWrongValues);
    case WrittenFault::OutOfPanel: return std::string(said::kOutOfPanel);
    case WrittenFault::Crossed: return std::string(said::kCrossedInterval);
    case WrittenFault::Empty: return std::string(said::kEmptyInterval);
    case WrittenFault::NoSuchCount: return std::string(said::kNoSuchCount);
  }
  return "";
}

// Works in two fills: the fault picks a sentence whose placeholders take the limits and details,
// and the finished sentence then goes into the frame that quotes the refused part.
std::string PortugueseMessage(const SetError& e) {
  namespace said = words::teacher;
  std::string_view why;
  switch (e.fault) {
    case SetFault::NotAPart: why = said::kNotAPart; break;
    case SetFault::GivenTwice: why = said::kGivenTwice; break;
    case SetFault::BadCount: why = said::kBadCount; break;
    case SetFault::BadKinds: why = said::kBadKinds; break;
    case SetFault::BadSeed: why = said::kBadSeed; break;
    case SetFault::BadPass: why = said::kBadPass; break;
    case SetFault::BadCredit: why = said::kBadCredit; break;
    case SetFault::BadDone: why = said::kBadDone; break;
    case SetFault::BadOpen: why = said::kBadOpen; break;
    case SetFault::BadRange: why = said::kBadRange; break;
    case SetFault::NarrowRange: why = said::kNarrowRange; break;
    case SetFault::BadWritten: why = said::kBadWritten; break;
    case SetFault::CountMismatch: why = said::kCountMismatch; break;
    case SetFault::BadOrder: why = said::kBadOrder; break;
    case SetFault::BadTurn: why = said::kBadTurn; break;
    case SetFault::BadHints: why = said::kBadHints; break;
    case SetFault::BadRepeat: why = said::kBadRepeat; break;
  }
  // A narrow range names the kind whose tasks do not fit, and the whole numbers they need.
  const auto narrow =
      std::find_if(kKinds.begin(), kKinds.end(), [&e](const KindRow& row) { return row.portuguese == e.detail; });
  // When detail names no kind, the search ends at kKinds.end(), which must not be dereferenced; 0
  // is used instead.
  const int inside = narrow == kKinds.end() ? 0 : NarrowestSpan(narrow->kind);
  const std::string numbers =
      inside == 1 ? std::string(said::kOneNumber) : text::FilledIn(said::kNumbers, {{"n", Digits(inside)}});
  const std::string reason = text::FilledIn(why, {{"mais", Digits(kMostTasks)},
                                                  {"repetidas", Digits(kMostRepeatedTasks)},
                                                  {"tipo", e.detail},
                                                  {"numeros", numbers},
                                                  {"tarefa", Digits(e.task)},
                                                  {"motivo", PortugueseReason(e.writtenFault)}});
  return text::FilledIn(said::kRefusedPart, {{"parte", Quoted(e.part)}, {"motivo", reason}});
}

}  // namespace vortana::desafios
