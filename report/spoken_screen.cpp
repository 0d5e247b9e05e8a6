// The screen in Portuguese words: the scene, the panel's values and the news between two polls.
#include "report/spoken_screen.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

#include "desafios/exercise_screen.hpp"
#include "gfx/plain_text.hpp"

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
     "Atividade: plano cartesiano com {intervalos}; cor: {cor}; campo escolhido: {campo}."},
    {Scene::Run, "Sorteio de pontos em A × B, {intervalos}",
     "Sorteio de pontos em A × B, {intervalos}; cor: {cor}. ENTER volta."},
    {Scene::RefusedRun, "Falha na definição de intervalos",
     "Falha na definição de intervalos: {intervalos}. ENTER volta."},
    {Scene::Exit, "Tela de saída", "Tela de saída: ENTER volta à atividade, ESC termina."},
    {Scene::Finished, "O programa terminou.", "O programa terminou."},
    {Scene::Exercise, "{tarefa} {veredito}", "{tarefa} {veredito}"},
    {Scene::ExerciseRun, "Sorteio de pontos na resposta {intervalos}",
     "Sorteio de pontos na resposta {intervalos}: ENTER volta à tarefa, sem conferir."},
    {Scene::ExerciseResults, "{tarefa} {veredito}", "{tarefa} {veredito}"},
}};
// The news of the activity when a run has ended, and when a refused run (no point drawn) has.
constexpr std::string_view kRunEnded = "Fim do sorteio";
constexpr std::string_view kRefusedRunEnded = "Nenhum ponto sorteado: corrija os intervalos";

constexpr std::string_view kIntervals = "A = ({a1}; {a2}), B = ({b1}; {b2})";

// In a set of exercises: the news when the count changes, a task's box read out, and the
// results screen.
constexpr std::string_view kCountNews = "Pares = {pares}";
constexpr std::string_view kTaskWords = "{numero}: {enunciado}. {teclas}.";
constexpr std::string_view kResultsWords =
    "Resultado dos desafios: {primeira} certas de primeira, {dica} certas depois da dica, {erradas} erradas.";
constexpr std::string_view kResultsKeys = "ENTER começa um novo conjunto, ESC sai.";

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

// `text` with each {name} replaced by fact(name); a blank left at the end is dropped.
template <typename FactOf>
std::string Said(std::string_view text, FactOf fact) {
  std::string s = gfx::FilledIn(text, fact);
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
      f.task = Said(kResultsWords, [&score](std::string_view name) {
        return Digits(name == "primeira" ? score.first : name == "dica" ? score.afterHint : score.wrong);
      });
      f.verdict = kResultsKeys;
    } else {
      const desafios::TaskLines lines =
          desafios::LinesOf(s.Current(), f.number, static_cast<int>(s.tasks.size()), s.phase, s.hint, s.given);
      f.task = Said(kTaskWords, [&lines](std::string_view name) {
        return PlainWords(name == "numero" ? lines.number : name == "enunciado" ? lines.statement : lines.keys);
      });
      // A question ends with its own mark, not with the sentence's full stop as well.
      if (const std::size_t at = f.task.find("?."); at != std::string::npos) f.task.erase(at + 1, 1);
      f.verdict = PlainWords(lines.verdict);
    }
  }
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
    // Runs of blanks are one pause. The blanks the screen writes inside a pair's brackets and
    // before its comma, "( 2 , 8 )", are read as the pair "(2, 8)".
    if (coded[i] == ' ' && !plain.empty() && plain.back() == ' ') continue;
    if (coded[i] == ' ' && !plain.empty() && plain.back() == '(') continue;
    if (coded[i] == ' ' && i + 1 < coded.size() && (coded[i + 1] == ')' || coded[i + 1] == ';')) continue;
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

std::string_view ColourName(int colour) {
  return colour >= 0 && colour < static_cast<int>(kColourNames.size()) ? kColourNames[static_cast<std::size_t>(colour)]
                                                                       : std::string_view{"?"};
}

std::string DescriptionOf(const ScreenFacts& f) { return Said(WordsOf(f.scene).description, f); }

std::string NewsOf(const std::optional<ScreenFacts>& before, const ScreenFacts& now) {
  if (!before || before->scene != now.scene) {
    const bool backFrom = now.scene == Scene::Activity && before;
    // The verdict of an answer is news on its own, after the rain that checked it.
    const bool answerChecked =
        now.scene == Scene::Exercise && before && before->scene == Scene::ExerciseRun && before->number == now.number;
    if (backFrom && before->scene == Scene::Run) return std::string(kRunEnded);
    if (backFrom && before->scene == Scene::RefusedRun) return std::string(kRefusedRunEnded);
    if (answerChecked) return now.verdict;
    return Said(WordsOf(now.scene).news, now);
  }
  if (now.scene == Scene::Exercise) {
    if (before->number != now.number) return DescriptionOf(now);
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
