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
#include "lettering/screen_texts.hpp"
#include "shell/plane_ear.hpp"

namespace vortana::report {
namespace {

// The texts the program says of its scenes, in one place; a task's box is said in the words its
// screen draws (the screen texts). A text may name facts of the screen in braces,
// which are filled in when it is said: {intervalos}, {cor}, {campo}, {a1} {a2} {b1} {b2},
// {pares}, and in a set of exercises {tarefa} and {veredito} (the task's box in words) or the
// score. A fact that is empty leaves no blank at the end.

// What each scene says: the news when it appears, and the description of its picture (the
// canvas's accessible name). In the order of the scenes.
struct SceneWords {
  Scene scene;
  std::string_view news;
  std::string_view description;
};
constexpr std::array<SceneWords, 9> kSceneWords{{
    {Scene::Title, "Tela de abertura: ENTER começa, ESC sai",
     "Tela de abertura do Vortana, produto cartesiano de intervalos: ENTER começa, ESC sai."},
    {Scene::Activity, "Atividade",
     "Atividade: plano cartesiano com {intervalos}; cor: {cor}; campo escolhido: {campo}. {ouvido}"},
    {Scene::Run, "Sorteio de pontos em A × B, {intervalos}",
     "Sorteio de pontos em A × B, {intervalos}; cor: {cor}. ENTER volta."},
    {Scene::RefusedRun, "Falha na definição de intervalos",
     "Falha na definição de intervalos: {intervalos}. ENTER volta."},
    {Scene::Exit, "Tela de saída", "Tela de saída: ENTER volta à atividade, ESC termina."},
    {Scene::Finished, "O programa terminou.", "O programa terminou."},
    {Scene::Exercise, "{tarefa} {veredito}", "{tarefa} {veredito} {ouvido}"},
    {Scene::ExerciseRun, "Sorteio de pontos na resposta {intervalos}",
     "Sorteio de pontos na resposta {intervalos}: ENTER volta à tarefa, sem conferir."},
    {Scene::ExerciseResults, "{tarefa} {veredito}", "{tarefa} {veredito}"},
}};
// The news of the activity when a run has ended, and when a refused run (no point drawn) has.
constexpr std::string_view kRunEnded = "Fim do sorteio";
constexpr std::string_view kBackToTask = "Fim do sorteio, nada conferido: ENTER confere a resposta";
constexpr std::string_view kRefusedRunEnded = "Nenhum ponto sorteado: corrija os intervalos";

constexpr std::string_view kIntervals = "A = ({a1}; {a2}), B = ({b1}; {b2})";

// In a set of exercises: the news when the count changes, a task read out from what it gives
// (the intervals and pairs written "(2; 8)", the keys by their names), and the results screen.
constexpr std::string_view kCountNews = "Pares = {pares}";
constexpr std::string_view kPanelWords = "No painel: {intervalos}; campo escolhido: {campo}.";
constexpr std::string_view kPanelKeys =
    "Setas esquerda e direita escolhem o campo, setas para cima e para baixo mudam o valor; espaço mostra A × B "
    "e ENTER confere.";
struct KindWords {
  desafios::ExerciseKind kind;
  std::string_view statement;  // {alvo}: the target's intervals; {x} {y}: the pair; {pares}
  std::string_view keys;       // while the task is open
  std::string_view right;      // the verdict "certo", with what was right: {resposta}
};
constexpr std::array<KindWords, desafios::kKinds.size()> kKindWords{{
    {desafios::ExerciseKind::Build, "monte A × B com {alvo}.", "{painel} {teclas}", "Certo: {resposta}."},
    {desafios::ExerciseKind::Find, "descubra A e B da região marcada no plano; ouça a região com as teclas do ouvido.",
     "{painel} {teclas}", "Certo: {resposta}."},
    {desafios::ExerciseKind::Member, "{alvo}. O par ({x}; {y}) pertence a A × B?",
     "Seta esquerda: sim; seta direita: não.", "Certo: {resposta}."},
    {desafios::ExerciseKind::Count, "{alvo}. Quantos pares de inteiros há em A × B?",
     "Pares = {pares}. Setas para cima e para baixo mudam o número; espaço responde.", "Certo: {resposta}."},
    {desafios::ExerciseKind::Choose, "escolha A e B com exatamente {alvo} pares de inteiros.", "{painel} {teclas}",
     "Certo: {resposta}, com {alvo} pares."},
}};
constexpr std::string_view kHintWords = "{dica}. Tente de novo.";
constexpr std::string_view kShownAnswer = "Errado. {resposta}.";
constexpr std::string_view kWhyWrong = "Errado. {dica}.";
constexpr std::string_view kNextWords = "ENTER continua.";
constexpr std::string_view kLastWords = "ENTER mostra o resultado.";
constexpr std::string_view kResultsWords =
    "Resultado dos desafios: {primeira} certas de primeira, {dica} certas depois da dica, {erradas} erradas; "
    "pontos: {pontos} de {total}, nota {nota}%. O professor lê o código desta tela.";
constexpr std::string_view kResultsKeys = "ENTER começa um novo conjunto, ESC sai.";
// The ear: its keys, said in the description of every screen with a plane, and what it says.
constexpr std::string_view kEarKeys =
    "Para ouvir o plano: W, A, S e D movem o cursor, F diz o ponto, V toca A × B de baixo para cima.";
constexpr std::string_view kPointInside = "({x}; {y}): dentro de A × B";
constexpr std::string_view kPointBorder = "({x}; {y}): na borda, fora de A × B";
constexpr std::string_view kPointOutside = "({x}; {y}): fora de A × B";
constexpr std::string_view kSweepWords = "A × B de baixo para cima";
constexpr std::string_view kEmptySweep = "A × B vazio: um intervalo termina antes de começar";

// Each panel field: its name, and the news when it is selected or its value changes.
struct FieldWords {
  activity::Field field;
  std::string_view name;
  std::string_view news;
};
constexpr std::array<FieldWords, 5> kFieldWords{{
    {activity::Field::A1, "A1", "A1 = {a1}"},
    {activity::Field::A2, "A2", "A2 = {a2}"},
    {activity::Field::B1, "B1", "B1 = {b1}"},
    {activity::Field::B2, "B2", "B2 = {b2}"},
    {activity::Field::Colour, "cor", "Cor: {cor}"},
}};

// The colours' names, said after a label ("Cor: branco", "cor: vermelho") and never as an
// adjective of the feminine "cor".
// clang-format off
constexpr std::array<std::string_view, 16> kColourNames{
    "preto",      "azul",        "verde",         "ciano",        "vermelho",       "magenta",
    "marrom",     "cinza-claro", "cinza-escuro",  "azul-claro",   "verde-claro",    "ciano-claro",
    "vermelho-claro", "magenta-claro", "amarelo", "branco"};
// clang-format on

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

const SceneWords& WordsOf(Scene s) { return kSceneWords[static_cast<std::size_t>(s)]; }
const FieldWords& WordsOf(activity::Field f) { return kFieldWords[static_cast<std::size_t>(f)]; }

using text::Digits;

// A fact a text names, and its words.
struct Fact {
  std::string_view name;
  std::string words;
};
// `text` with each {name} replaced by the words of its fact ("?" for none); the blank beside
// an empty fact is dropped. One filler for every text keeps the page's program small.
std::string Said(std::string_view text, std::span<const Fact> facts) {
  const std::string filled = text::FilledIn(text, [facts](std::string_view name) {
    for (const Fact& f : facts) {
      if (f.name == name) return f.words;
    }
    return std::string("?");
  });
  std::string s;
  for (const char c : filled) {
    if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
    s += c;
  }
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string Said(std::string_view text, std::initializer_list<Fact> facts) {
  return Said(text, std::span<const Fact>(facts.begin(), facts.size()));
}

// The count a count task's field shows: its number, or "nenhum número" while the field is empty.
std::string CountWords(std::optional<int> count) { return count ? Digits(*count) : std::string("nenhum número"); }

std::string IntervalWords(const activity::EndPoints& e) {
  return Said(kIntervals, {{"a1", Digits(e.A1)}, {"a2", Digits(e.A2)}, {"b1", Digits(e.B1)}, {"b2", Digits(e.B2)}});
}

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
                     {"ouvido", f.heard ? std::string(kEarKeys) : std::string()}});
}

Scene SceneOf(const shell::Program& p) {
  switch (p.State) {
    case shell::ScreenState::StartUp:
    case shell::ScreenState::Title: return Scene::Title;
    case shell::ScreenState::ActivitySetUp:
    case shell::ScreenState::ActivityPolling: return Scene::Activity;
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

std::string PairWords(int x, int y) { return Said("({x}; {y})", {{"x", Digits(x)}, {"y", Digits(y)}}); }

// What was right, or the right answer shown after a second mistake, in words.
constexpr std::string_view kMemberYes = "sim, o par {par} pertence a A × B";
constexpr std::string_view kMemberNo = "não, o par {par} não pertence a A × B";
std::string AnswerWords(const desafios::Task& t, const desafios::Answer& a, bool shown) {
  std::string said;
  switch (desafios::AnswerFormOf(t.kind)) {
    case desafios::AnswerForm::YesNo:
      said = Said(a.member ? kMemberYes : kMemberNo, {{"par", PairWords(t.point[0], t.point[1])}});
      break;
    case desafios::AnswerForm::Count: said = Digits(a.count) + (a.count == 1 ? " par" : " pares"); break;
    case desafios::AnswerForm::Intervals: said = IntervalWords(a.intervals); break;
  }
  if (!shown) return said;
  return (t.kind == desafios::ExerciseKind::Choose ? "Uma resposta: " : "A resposta: ") + said;
}

// The spoken task and verdict of the task on the screen.
void TaskWordsOf(ScreenFacts& f, const desafios::ExerciseSession& s, const desafios::TaskLines& lines) {
  const desafios::Task& t = s.Current();
  const KindWords& words = kKindWords[static_cast<std::size_t>(t.kind)];
  const bool open = s.phase == desafios::ExercisePhase::Task || s.phase == desafios::ExercisePhase::Hint;
  const bool right = s.phase == desafios::ExercisePhase::Right;
  const std::string_view next = s.number + 1 >= s.tasks.size() ? kLastWords : kNextWords;
  const std::array<Fact, 9> facts{{
      {"alvo", t.kind == desafios::ExerciseKind::Choose ? Digits(t.pairs) : IntervalWords(t.target)},
      {"x", Digits(t.point[0])},
      {"y", Digits(t.point[1])},
      {"pares", CountWords(s.count)},
      {"painel", Said(kPanelWords, f)},
      {"teclas", std::string(kPanelKeys)},
      {"numero", PlainWords(lines.number)},
      {"dica", PlainWords(lines.verdict)},
      {"resposta", right ? AnswerWords(t, s.given, false) : AnswerWords(t, desafios::RightAnswer(t), true)},
  }};
  f.task = PlainWords(lines.number) + ": " + Said(words.statement, facts);
  if (open) f.task += " " + Said(words.keys, facts);
  switch (s.phase) {
    case desafios::ExercisePhase::Hint: f.verdict = Said(kHintWords, facts); break;
    case desafios::ExercisePhase::Right: f.verdict = Said(words.right, facts) + " " + std::string(next); break;
    case desafios::ExercisePhase::Answer:
      // A yes/no task ends at a wrong answer, and its box says why.
      f.verdict = (desafios::AnswerFormOf(t.kind) == desafios::AnswerForm::YesNo ? Said(kWhyWrong, facts)
                                                                                 : Said(kShownAnswer, facts)) +
                  " " + std::string(next);
      break;
    default: f.verdict.clear(); break;
  }
}

// Points in halves as they are said: "4", "4,5" (the screen writes its own comma).
std::string SpokenPoints(int halfPoints) { return Digits(halfPoints / 2) + (halfPoints % 2 != 0 ? ",5" : ""); }

}  // namespace

ScreenFacts FactsOf(const shell::Program& p) {
  const activity::ActivityState& a = p.activity;
  ScreenFacts f;
  f.scene = SceneOf(p);
  f.field = a.SelectedField;
  const bool refused = f.scene == Scene::RefusedRun;
  f.ends = refused ? a.Saved : activity::EndPoints{a};
  f.colour = a.ColorChoice;
  if (p.exercise &&
      (f.scene == Scene::Exercise || f.scene == Scene::ExerciseRun || f.scene == Scene::ExerciseResults)) {
    const desafios::ExerciseSession& s = *p.exercise;
    f.number = static_cast<int>(s.number);
    f.phase = s.phase;
    f.count = s.count;
    if (s.phase == desafios::ExercisePhase::Result) {
      const desafios::Score score = desafios::ScoreOf(s.records);
      const int total = static_cast<int>(s.tasks.size());
      f.task = Said(kResultsWords, {{"primeira", Digits(score.first)},
                                    {"dica", Digits(score.afterHint)},
                                    {"erradas", Digits(score.wrong)},
                                    {"pontos", SpokenPoints(desafios::HalfPoints(score, s.set.credit))},
                                    {"nota", Digits(desafios::GradePercent(score, total, s.set.credit))},
                                    {"total", Digits(total)}});
      f.verdict = kResultsKeys;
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

std::string PlainWords(std::string_view coded) {
  std::string plain;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    if (coded.substr(i, 3) == "AXB") {
      plain += "A × B";
      i += 2;
      continue;
    }
    const lettering::CodedSign* sign = lettering::FindCodedSign(coded[i]);
    // Runs of blanks are one pause.
    if (coded[i] == ' ' && !plain.empty() && plain.back() == ' ') continue;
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

std::string PointWords(const hearing::Region& region, int x, int y) {
  const hearing::Place place = hearing::PlaceOf(region, x, y);
  const std::string_view text = place == hearing::Place::Inside   ? kPointInside
                                : place == hearing::Place::Border ? kPointBorder
                                                                  : kPointOutside;
  return Said(text, {{"x", Digits(x)}, {"y", Digits(y)}});
}

std::string LargePrintJson(const shell::Program& p) {
  const ScreenFacts f = FactsOf(p);
  const bool rain = f.scene == Scene::ExerciseRun;
  if ((f.scene != Scene::Exercise && !rain) || !p.exercise || p.exercise->phase == desafios::ExercisePhase::Result) {
    return "{}";
  }
  const desafios::ExerciseSession& s = *p.exercise;
  desafios::TaskLines lines =
      desafios::LinesOf(s.Current(), f.number, static_cast<int>(s.tasks.size()), s.phase, s.hint, s.given);
  if (rain) lines.keys = lettering::texts::kRainKeys;  // as the box says during the rain
  if (s.countNotice) lines.verdict = lettering::texts::kNoCountYet;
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
  for (const auto& [name, text] : parts) {
    json += '"' + std::string(name) + "\": \"" + PlainWords(text) + "\", ";
  }
  // The panel's values as the screen's texts write two intervals.
  const std::string panel = count ? "PARES =" + (f.count ? " " + Digits(*f.count) : std::string())
                                  : Said(lettering::texts::kBothIntervals, {{"a1", Digits(f.ends.A1)},
                                                                            {"a2", Digits(f.ends.A2)},
                                                                            {"b1", Digits(f.ends.B1)},
                                                                            {"b2", Digits(f.ends.B2)}});
  return json + "\"painel\": \"" + PlainWords(panel) + "\"}";
}

std::string_view ColourName(int colour) {
  return colour >= 0 && colour < static_cast<int>(kColourNames.size()) ? kColourNames[static_cast<std::size_t>(colour)]
                                                                       : std::string_view{"?"};
}

std::string DescriptionOf(const ScreenFacts& f) { return Said(WordsOf(f.scene).description, f); }

std::string NewsOf(const std::optional<ScreenFacts>& before, const ScreenFacts& now) {
  if (!before || before->scene != now.scene) {
    const bool backFrom = now.scene == Scene::Activity && before;
    // Back from the rain over an answer, which judged nothing: the task waits as it was.
    const bool backToTask =
        now.scene == Scene::Exercise && before && before->scene == Scene::ExerciseRun && before->number == now.number;
    if (backFrom && before->scene == Scene::Run) return std::string(kRunEnded);
    if (backFrom && before->scene == Scene::RefusedRun) return std::string(kRefusedRunEnded);
    if (backToTask) return std::string(kBackToTask);
    return Said(WordsOf(now.scene).news, now);
  }
  if (before->ear != now.ear && now.heard) {
    if (before->ear.asks != now.ear.asks) return PointWords(*now.heard, now.ear.x, now.ear.y);
    if (before->ear.sweeps != now.ear.sweeps) {
      const bool empty = now.heard->A1 > now.heard->A2 || now.heard->B1 > now.heard->B2;
      return std::string(empty ? kEmptySweep : kSweepWords);
    }
    return {};  // a step of the cursor is heard, not said
  }
  if (now.scene == Scene::Exercise) {
    if (before->number != now.number) return Said(WordsOf(now.scene).news, now);
    if (before->phase != now.phase) return now.verdict.empty() ? now.task : now.verdict;
    if (before->count != now.count) return Said(kCountNews, now);
  }
  if ((now.scene == Scene::Activity || now.scene == Scene::Exercise) && *before != now) {
    return Said(WordsOf(now.field).news, now);
  }
  return {};
}

std::optional<SpokenWords> ScreenNarrator::Observe(const shell::Program& p) {
  const ScreenFacts now = FactsOf(p);
  if (last_ && *last_ == now) return std::nullopt;
  SpokenWords words{NewsOf(last_, now), DescriptionOf(now)};
  last_ = now;
  return words;
}

}  // namespace vortana::report
