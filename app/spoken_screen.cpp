// The screen in Portuguese words: the scene, the panel's values and the news between two polls.
#include "app/spoken_screen.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>

namespace vortana::app {
namespace {

constexpr std::array<std::string_view, 16> kColourNames{
    "preto",      "azul",        "verde",         "ciano",        "vermelho",       "magenta",
    "marrom",     "cinza-claro", "cinza-escuro",  "azul-claro",   "verde-claro",    "ciano-claro",
    "vermelho-claro", "magenta-claro", "amarelo", "branco"};

int Whole(float v) { return static_cast<int>(std::lround(v)); }

// A whole number in digits (to_chars keeps the printf machinery out of the web build).
std::string Digits(int n) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, ec == std::errc{} ? end : digits);
}

// The parts one after the other (one joining function keeps the web build small).
std::string Words(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (const std::string_view part : parts) s += part;
  return s;
}

Scene SceneOf(const shell::Program& p) {
  switch (p.State) {
    case shell::ScreenState::StartUp:
    case shell::ScreenState::Title: return Scene::Title;
    case shell::ScreenState::ActivitySetUp:
    case shell::ScreenState::ActivityPolling: return Scene::Activity;
    case shell::ScreenState::ActivityRun: return p.activity.DefinitionFailed != 0 ? Scene::RefusedRun : Scene::Run;
    case shell::ScreenState::ExitPrompt: return Scene::Exit;
    case shell::ScreenState::Finished: return Scene::Finished;
  }
  return Scene::Title;
}

// "A = (3; 13), B = (1; 12)"
std::string Intervals(const ScreenFacts& f) {
  return Words({"A = (", Digits(f.a1), "; ", Digits(f.a2), "), B = (", Digits(f.b1), "; ", Digits(f.b2), ")"});
}

// The selected field with its value: "A1 = 3", "B2 = 12", "Cor azul".
std::string FieldWords(const ScreenFacts& f) {
  switch (f.field) {
    case 1: return Words({"A1 = ", Digits(f.a1)});
    case 2: return Words({"A2 = ", Digits(f.a2)});
    case 3: return Words({"B1 = ", Digits(f.b1)});
    case 4: return Words({"B2 = ", Digits(f.b2)});
    default: return Words({"Cor ", ColourName(f.colour)});
  }
}

std::string_view FieldName(int field) {
  switch (field) {
    case 1: return "A1";
    case 2: return "A2";
    case 3: return "B1";
    case 4: return "B2";
    default: return "cor";
  }
}

}  // namespace

ScreenFacts FactsOf(const shell::Program& p) {
  const activity::ActivityState& a = p.activity;
  ScreenFacts f;
  f.scene = SceneOf(p);
  f.field = Whole(a.SelectedField);
  const bool refused = f.scene == Scene::RefusedRun;
  f.a1 = Whole(refused ? a.SavedA1 : a.A1);
  f.a2 = Whole(refused ? a.SavedA2 : a.A2);
  f.b1 = Whole(refused ? a.SavedB1 : a.B1);
  f.b2 = Whole(refused ? a.SavedB2 : a.B2);
  f.colour = Whole(a.ColorChoice);
  return f;
}

std::string_view ColourName(int colour) {
  return colour >= 0 && colour < static_cast<int>(kColourNames.size()) ? kColourNames[static_cast<std::size_t>(colour)]
                                                                        : std::string_view{"?"};
}

std::string DescriptionOf(const ScreenFacts& f) {
  switch (f.scene) {
    case Scene::Title:
      return "Tela de abertura do Vortana, produto cartesiano de intervalos: ENTER começa, ESC sai.";
    case Scene::Activity:
      return Words({"Atividade: plano cartesiano com ", Intervals(f), ", cor ", ColourName(f.colour),
                    "; campo escolhido: ", FieldName(f.field), "."});
    case Scene::Run:
      return Words({"Sorteio de pontos em A × B, ", Intervals(f), ", na cor ", ColourName(f.colour), ": ENTER volta."});
    case Scene::RefusedRun: return Words({"Falha na definição de intervalos: ", Intervals(f), ". ENTER volta."});
    case Scene::Exit: return "Tela de saída: ENTER volta à atividade, ESC termina.";
    case Scene::Finished: return "O programa terminou.";
  }
  return {};
}

std::string NewsOf(const std::optional<ScreenFacts>& before, const ScreenFacts& now) {
  if (!before || before->scene != now.scene) {
    switch (now.scene) {
      case Scene::Title: return "Tela de abertura";
      case Scene::Activity:
        return before && (before->scene == Scene::Run || before->scene == Scene::RefusedRun) ? "Fim do sorteio"
                                                                                             : "Atividade";
      case Scene::Run: return Words({"Sorteio de pontos em A × B, ", Intervals(now)});
      case Scene::RefusedRun: return "Falha na definição de intervalos";
      case Scene::Exit: return "Tela de saída";
      case Scene::Finished: return "O programa terminou.";
    }
  }
  if (now.scene == Scene::Activity && *before != now) return FieldWords(now);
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
