// The screen in Portuguese words: the scene, the panel's values and the news between two polls.
#include "report/spoken_screen.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <functional>

#include "desafios/exercise_screen.hpp"
#include "gfx/plain_text.hpp"
#include "shell/plane_ear.hpp"

namespace vortana::report {
namespace {

// Every text the program says, in one place. A text may name facts of the screen in braces,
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
constexpr std::string_view kTaskWords = "{numero}: {enunciado}";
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
constexpr std::array<KindWords, 5> kKindWords{{
    {desafios::ExerciseKind::Build, "monte A × B com {alvo}.", "{painel} {teclas}", "Certo: {resposta}."},
    {desafios::ExerciseKind::Find,
     "descubra A e B da região marcada no plano; ouça a região com as teclas do ouvido.", "{painel} {teclas}",
     "Certo: {resposta}."},
    {desafios::ExerciseKind::Member, "{alvo}. O par ({x}; {y}) pertence a A × B?",
     "Seta esquerda: sim; seta direita: não.", "Certo: {resposta}."},
    {desafios::ExerciseKind::Count, "{alvo}. Quantos pares de inteiros há em A × B?",
     "Pares = {pares}. Setas para cima e para baixo mudam o número; espaço responde.", "Certo: {resposta}."},
    {desafios::ExerciseKind::Choose, "escolha A e B com exatamente {alvo} pares de inteiros.", "{painel} {teclas}",
     "Certo: {resposta}, com {alvo} pares."},
}};
constexpr std::string_view kHintWords = "{dica}. Tente de novo.";
constexpr std::string_view kShownAnswer = "Errado. {resposta}.";
constexpr std::string_view kNextWords = "ENTER continua.";
constexpr std::string_view kLastWords = "ENTER mostra o resultado.";
constexpr std::string_view kResultsWords =
    "Resultado dos desafios: {primeira} certas de primeira, {dica} certas depois da dica, {erradas} erradas; "
    "acertos: {certas} de {total}. O professor lê o código desta tela.";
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

using gfx::Digits;

// `text` with each {name} replaced by fact(name); the blank beside an empty fact is dropped.
// One filler for every text (a function object, not a template), which keeps the page's
// program small.
using FactOf = std::function<std::string(std::string_view)>;
std::string Said(std::string_view text, const FactOf& fact) {
  const std::string filled = gfx::FilledIn(text, fact);
  std::string s;
  for (const char c : filled) {
    if (c == ' ' && (s.empty() || s.back() == ' ')) continue;
    s += c;
  }
  if (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Said(std::string_view text, const ScreenFacts& f) {
  return Said(text, [&f](std::string_view name) -> std::string {
    if (name == "intervalos") return Said(kIntervals, f);
    if (name == "cor") return std::string(ColourName(f.colour));
    if (name == "campo") return std::string(WordsOf(f.field).name);
    if (name == "a1") return Digits(f.ends.A1);
    if (name == "a2") return Digits(f.ends.A2);
    if (name == "b1") return Digits(f.ends.B1);
    if (name == "b2") return Digits(f.ends.B2);
    if (name == "pares") return Digits(f.count);
    if (name == "tarefa") return f.task;
    if (name == "veredito") return f.verdict;
    if (name == "ouvido") return f.heard ? std::string(kEarKeys) : std::string();
    return "?";
  });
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


std::string PairWords(int x, int y) {
  return Said("({x}; {y})", [x, y](std::string_view name) { return Digits(name == "x" ? x : y); });
}
std::string IntervalWords(const activity::EndPoints& e) {
  ScreenFacts f;
  f.ends = e;
  return Said(kIntervals, f);
}

// What was right, or the right answer shown after a second mistake, in words.
std::string AnswerWords(const desafios::Task& t, const desafios::Answer& a, bool shown) {
  switch (t.kind) {
    case desafios::ExerciseKind::Member: {
      const std::string pair = PairWords(t.point[0], t.point[1]);
      const std::string said = a.member ? "sim, o par " + pair + " pertence a A × B"
                                        : "não, o par " + pair + " não pertence a A × B";
      return shown ? "A resposta: " + said : said;
    }
    case desafios::ExerciseKind::Count: {
      const std::string pairs = Digits(a.count) + (a.count == 1 ? " par" : " pares");
      return shown ? "A resposta: " + pairs : pairs;
    }
    case desafios::ExerciseKind::Choose: return (shown ? "Uma resposta: " : "") + IntervalWords(a.intervals);
    default: return (shown ? "A resposta: " : "") + IntervalWords(a.intervals);
  }
}

// The spoken task and verdict of the task on the screen.
void TaskWordsOf(ScreenFacts& f, const desafios::ExerciseSession& s, const desafios::TaskLines& lines) {
  const desafios::Task& t = s.Current();
  const KindWords& words = kKindWords[static_cast<std::size_t>(t.kind)];
  const auto fact = [&](std::string_view name) -> std::string {
    if (name == "alvo") {
      return t.kind == desafios::ExerciseKind::Choose ? Digits(t.pairs) : IntervalWords(t.target);
    }
    if (name == "x") return Digits(t.point[0]);
    if (name == "y") return Digits(t.point[1]);
    if (name == "pares") return Digits(s.count);
    if (name == "painel") return Said(kPanelWords, f);
    if (name == "teclas") return std::string(kPanelKeys);
    return "?";
  };
  std::string statement = Said(words.statement, fact);
  const bool open = s.phase == desafios::ExercisePhase::Task || s.phase == desafios::ExercisePhase::Hint;
  f.task = Said(kTaskWords, [&](std::string_view name) {
    return name == "numero" ? PlainWords(lines.number) : statement;
  });
  if (open) f.task += " " + Said(words.keys, fact);
  const std::string_view next = s.number + 1 >= s.tasks.size() ? kLastWords : kNextWords;
  switch (s.phase) {
    case desafios::ExercisePhase::Hint:
      f.verdict = Said(kHintWords, [&lines](std::string_view) { return PlainWords(lines.verdict); });
      break;
    case desafios::ExercisePhase::Right:
      f.verdict = Said(words.right, [&](std::string_view name) {
                    return name == "resposta" ? AnswerWords(t, s.given, false) : fact(name);
                  }) +
                  " " + std::string(next);
      break;
    case desafios::ExercisePhase::Answer:
      f.verdict = Said(kShownAnswer, [&](std::string_view) { return AnswerWords(t, desafios::RightAnswer(t), true); }) +
                  " " + std::string(next);
      break;
    default: f.verdict.clear(); break;
  }
}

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
      f.task = Said(kResultsWords, [&score, total](std::string_view name) {
        if (name == "certas") return Digits(score.first + score.afterHint);
        if (name == "total") return Digits(total);
        return Digits(name == "primeira" ? score.first : name == "dica" ? score.afterHint : score.wrong);
      });
      f.verdict = kResultsKeys;
    } else {
      const desafios::TaskLines lines =
          desafios::LinesOf(s.Current(), f.number, static_cast<int>(s.tasks.size()), s.phase, s.hint, s.given);
      f.lines = {PlainWords(lines.number), PlainWords(lines.statement), PlainWords(lines.keys),
                 PlainWords(lines.verdict)};
      f.kind = desafios::PortugueseName(s.Current().kind);
      TaskWordsOf(f, s, lines);
    }
  }
  f.heard = shell::RegionHeard(p);
  f.ear = p.ear;
  return f;
}

std::string PlainWords(std::string_view coded) {
  struct Sign {
    char code;
    std::string_view words;
  };
  // clang-format off
  constexpr std::array<Sign, 14> kSigns{{{'a', "Á"}, {'b', "À"}, {'c', "Ç"}, {'e', "É"}, {'i', "I"}, {'m', "Ã"},
                                         {'n', "Õ"}, {'o', "Ó"}, {'u', "Ú"}, {'p', "∈"}, {'#', "-"}, {';', ", "},
                                         {'>', "←"}, {'<', "→"}}};
  // clang-format on
  std::string plain;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    if (coded.substr(i, 3) == "AXB") {
      plain += "A × B";
      i += 2;
      continue;
    }
    const auto sign = std::find_if(kSigns.begin(), kSigns.end(), [&](const Sign& s) { return s.code == coded[i]; });
    // Runs of blanks are one pause.
    if (coded[i] == ' ' && !plain.empty() && plain.back() == ' ') continue;
    if (sign == kSigns.end()) {
      plain += coded[i];
    } else {
      plain += sign->words;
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
  return Said(text, [x, y](std::string_view name) { return Digits(name == "x" ? x : y); });
}

std::string LargePrintJson(const ScreenFacts& f) {
  if (f.kind.empty() || f.scene != Scene::Exercise) return "{}";
  const auto quoted = [](std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    return out + "\"";
  };
  std::string panel = f.kind == "conte" ? "PARES = " + Digits(f.count) : Said(kIntervals, f);
  return "{\"tipo\": " + quoted(f.kind) + ", \"numero\": " + quoted(f.lines[0]) + ", \"enunciado\": " +
         quoted(f.lines[1]) + ", \"teclas\": " + quoted(f.lines[2]) + ", \"veredito\": " + quoted(f.lines[3]) +
         ", \"painel\": " + quoted(panel) + "}";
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
