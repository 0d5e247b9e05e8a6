// The screen in Portuguese words: the scene, the panel's values and the news between two polls.
#include "app/spoken_screen.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

namespace vortana::app {
namespace {

// Every text the program says, in one place. A text may name facts of the screen in braces,
// which are filled in when it is said: {intervalos}, {cor}, {campo}, and {a1} {a2} {b1} {b2}.

// What each scene says: the news when it appears, and the description of its picture (the
// canvas's accessible name). In the order of the scenes.
struct SceneWords {
  Scene scene;
  std::string_view news;
  std::string_view description;
};
constexpr std::array<SceneWords, 6> kSceneWords{{
    {Scene::Title, "Tela de abertura",
     "Tela de abertura do Vortana, produto cartesiano de intervalos: ENTER começa, ESC sai."},
    {Scene::Activity, "Atividade", "Atividade: plano cartesiano com {intervalos}, cor {cor}; campo escolhido: {campo}."},
    {Scene::Run, "Sorteio de pontos em A × B, {intervalos}",
     "Sorteio de pontos em A × B, {intervalos}, na cor {cor}: ENTER volta."},
    {Scene::RefusedRun, "Falha na definição de intervalos", "Falha na definição de intervalos: {intervalos}. ENTER volta."},
    {Scene::Exit, "Tela de saída", "Tela de saída: ENTER volta à atividade, ESC termina."},
    {Scene::Finished, "O programa terminou.", "O programa terminou."},
}};
// The news of the activity when a run has ended.
constexpr std::string_view kRunEnded = "Fim do sorteio";

constexpr std::string_view kIntervals = "A = ({a1}; {a2}), B = ({b1}; {b2})";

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
    {activity::Field::Colour, "cor", "Cor {cor}"},
}};

constexpr std::array<std::string_view, 16> kColourNames{
    "preto",      "azul",        "verde",         "ciano",        "vermelho",       "magenta",
    "marrom",     "cinza-claro", "cinza-escuro",  "azul-claro",   "verde-claro",    "ciano-claro",
    "vermelho-claro", "magenta-claro", "amarelo", "branco"};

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

// A whole number in digits (to_chars keeps the printf machinery out of the web build).
std::string Digits(int n) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, ec == std::errc{} ? end : digits);
}

// The fact a brace of a text names.
std::string Fact(std::string_view name, const ScreenFacts& f);

// `text` with each {name} replaced by its fact.
std::string Said(std::string_view text, const ScreenFacts& f) {
  std::string s;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    s += text.substr(at, open - at);
    s += Fact(text.substr(open + 1, close - open - 1), f);
    at = close + 1;
  }
  s += text.substr(std::min(at, text.size()));
  return s;
}

std::string Fact(std::string_view name, const ScreenFacts& f) {
  if (name == "intervalos") return Said(kIntervals, f);
  if (name == "cor") return std::string(ColourName(f.colour));
  if (name == "campo") return std::string(WordsOf(f.field).name);
  if (name == "a1") return Digits(f.a1);
  if (name == "a2") return Digits(f.a2);
  if (name == "b1") return Digits(f.b1);
  if (name == "b2") return Digits(f.b2);
  return "?";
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
  f.a1 = refused ? a.SavedA1 : a.A1;
  f.a2 = refused ? a.SavedA2 : a.A2;
  f.b1 = refused ? a.SavedB1 : a.B1;
  f.b2 = refused ? a.SavedB2 : a.B2;
  f.colour = a.ColorChoice;
  return f;
}

std::string_view ColourName(int colour) {
  return colour >= 0 && colour < static_cast<int>(kColourNames.size()) ? kColourNames[static_cast<std::size_t>(colour)]
                                                                        : std::string_view{"?"};
}

std::string DescriptionOf(const ScreenFacts& f) { return Said(WordsOf(f.scene).description, f); }

std::string NewsOf(const std::optional<ScreenFacts>& before, const ScreenFacts& now) {
  if (!before || before->scene != now.scene) {
    const bool runEnded = now.scene == Scene::Activity && before &&
                          (before->scene == Scene::Run || before->scene == Scene::RefusedRun);
    return runEnded ? std::string(kRunEnded) : Said(WordsOf(now.scene).news, now);
  }
  if (now.scene == Scene::Activity && *before != now) return Said(WordsOf(now.field).news, now);
  return {};
}

std::optional<SpokenWords> ScreenNarrator::Observe(const shell::Program& p) {
  const ScreenFacts now = FactsOf(p);
  if (last_ && *last_ == now) return std::nullopt;
  SpokenWords words{NewsOf(last_, now), DescriptionOf(now)};
  last_ = now;
  return words;
}

}  // namespace vortana::app
