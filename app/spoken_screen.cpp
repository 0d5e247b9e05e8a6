// The screen in Portuguese words: the scene, the panel's values and the news between two polls.
#include "app/spoken_screen.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <initializer_list>

namespace vortana::app {
namespace {

// Indexed by the colour number, so the order is the meaning: 0 is "preto", 15 is "branco".
// ColourName takes its range check from the size of this table.
constexpr std::array<std::string_view, 16> kColourNames{
    "preto",      "azul",        "verde",         "ciano",        "vermelho",       "magenta",
    "marrom",     "cinza-claro", "cinza-escuro",  "azul-claro",   "verde-claro",    "ciano-claro",
    "vermelho-claro", "magenta-claro", "amarelo", "branco"};

// A whole number in digits (to_chars keeps the printf machinery out of the web build).
std::string Digits(int n) {
  // Sixteen characters hold a 32-bit int with room to spare: the longest, -2147483648, takes
  // eleven. Were to_chars to fail, the result would be an empty string.
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  return std::string(digits, ec == std::errc{} ? end : digits);
}

// The parts one after the other (one joining function keeps the web build small).
std::string Words(std::initializer_list<std::string_view> parts) {
  // The parts are views, some of them into temporaries such as the result of Digits. Those live
  // until the calling expression ends, so the text has to be copied into `s` here and no view
  // kept.
  std::string s;
  for (const std::string_view part : parts) s += part;
  return s;
}

// Folds the program's states into the fewer scenes a listener can tell apart. States that share a
// scene, such as ActivitySetUp and ActivityPolling, cause no scene change in NewsOf when one
// follows the other. ActivityRun goes the other way and splits in two on DefinitionFailed.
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
  // Reached only if State holds a value outside the enumeration; the switch has no default, so a
  // compiler can warn when a new state is not handled.
  return Scene::Title;
}

// "A = (3; 13), B = (1; 12)"
std::string Intervals(const ScreenFacts& f) {
  return Words({"A = (", Digits(f.a1), "; ", Digits(f.a2), "), B = (", Digits(f.b1), "; ", Digits(f.b2), ")"});
}

// The selected field with its value: "A1 = 3", "B2 = 12", "Cor azul".
std::string FieldWords(const ScreenFacts& f) {
  switch (f.field) {
    case activity::Field::A1: return Words({"A1 = ", Digits(f.a1)});
    case activity::Field::A2: return Words({"A2 = ", Digits(f.a2)});
    case activity::Field::B1: return Words({"B1 = ", Digits(f.b1)});
    case activity::Field::B2: return Words({"B2 = ", Digits(f.b2)});
    case activity::Field::Colour: break;
  }
  return Words({"Cor ", ColourName(f.colour)});
}

// Lower-case "cor" because DescriptionOf puts it inside a sentence, whereas FieldWords starts its
// own phrase with "Cor".
std::string_view FieldName(activity::Field field) {
  switch (field) {
    case activity::Field::A1: return "A1";
    case activity::Field::A2: return "A2";
    case activity::Field::B1: return "B1";
    case activity::Field::B2: return "B2";
    case activity::Field::Colour: break;
  }
  return "cor";
}

}  // namespace

// Takes a snapshot of what can be spoken. ScreenNarrator compares two of these to find out whether
// anything changed, so a value left out here can never cause news.
ScreenFacts FactsOf(const shell::Program& p) {
  const activity::ActivityState& a = p.activity;
  ScreenFacts f;
  f.scene = SceneOf(p);
  f.field = a.SelectedField;
  // A refused run speaks the Saved limits, every other scene the current ones; Intervals then
  // needs no knowledge of the difference.
  const bool refused = f.scene == Scene::RefusedRun;
  f.a1 = refused ? a.SavedA1 : a.A1;
  f.a2 = refused ? a.SavedA2 : a.A2;
  f.b1 = refused ? a.SavedB1 : a.B1;
  f.b2 = refused ? a.SavedB2 : a.B2;
  f.colour = a.ColorChoice;
  // Outside the three exercise scenes these facts keep their defaults, even while a session
  // exists, so its changes do not count as changes of, say, the exit screen.
  if (p.exercise && (f.scene == Scene::Exercise || f.scene == Scene::ExerciseRun || f.scene == Scene::ExerciseResults)) {
    const shell::ExerciseSession& s = *p.exercise;
    f.number = static_cast<int>(s.number);
    f.phase = s.phase;
    f.count = s.count;
    // In the Result phase the text comes from the records of the whole set, and the current task
    // is not asked for.
    if (s.phase == activity::ExercisePhase::Result) {
      const activity::Score score = activity::ScoreOf(s.records);
      f.task = Words({"Resultado dos desafios: ", Digits(score.first), " certas de primeira, ", Digits(score.afterHint),
                      " certas depois da dica, ", Digits(score.wrong), " erradas."});
      f.verdict = "ENTER começa um novo desafio, ESC sai.";
    } else {
      const activity::TaskLines lines = activity::LinesOf(s.Current(), f.number, static_cast<int>(s.tasks.size()),
                                                          s.phase, s.hint, s.given);
      f.task = Words({PlainWords(lines.number), ": ", PlainWords(lines.statement), ". ", PlainWords(lines.keys), "."});
      f.verdict = PlainWords(lines.verdict);
    }
  }
  return f;
}

// Turns text in the lettering's one-character codes into readable UTF-8. Characters without an
// entry in the table pass through unchanged. For example "3; 13" becomes "3, 13": the semicolon
// gives a comma and a blank, and the blank that follows it is dropped as a repeat.
std::string PlainWords(std::string_view coded) {
  struct Sign {
    char code;
    std::string_view words;
  };
  constexpr std::array<Sign, 14> kSigns{{{'a', "Á"}, {'b', "À"}, {'c', "Ç"}, {'e', "É"}, {'i', "I"}, {'m', "Ã"},
                                         {'n', "Õ"}, {'o', "Ó"}, {'u', "Ú"}, {'p', "∈"}, {'#', "-"}, {';', ", "},
                                         {'>', "←"}, {'<', "→"}}};
  std::string plain;
  for (std::size_t i = 0; i < coded.size(); ++i) {
    // Tested before the single signs so that the three letters become one product. Near the end
    // substr just returns fewer characters, which cannot match. Adding 2 here and 1 in the loop
    // header steps over all three.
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

// A number outside 0 to 15 gives "?" instead of reading past the table.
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
    // An empty verdict is left out together with its separating blank, so the text does not end in
    // a space.
    case Scene::Exercise: return f.verdict.empty() ? f.task : Words({f.task, " ", f.verdict});
    case Scene::ExerciseRun: return Words({"Sorteio de pontos na resposta ", Intervals(f), ": ENTER confere."});
    case Scene::ExerciseResults: return Words({f.task, " ", f.verdict});
  }
  return {};
}

// Picks the shortest phrase that tells what changed, from the largest change to the smallest:
// scene first, then details within the scene. An empty result means there is nothing to announce,
// though the description may still differ.
std::string NewsOf(const std::optional<ScreenFacts>& before, const ScreenFacts& now) {
  if (!before || before->scene != now.scene) {
    switch (now.scene) {
      case Scene::Title: return "Tela de abertura";
      case Scene::Activity:
        // Coming back from a run, refused or not, is told as its end; arriving from any other
        // scene, or with no earlier facts, gives the plain name.
        return before && (before->scene == Scene::Run || before->scene == Scene::RefusedRun) ? "Fim do sorteio"
                                                                                             : "Atividade";
      case Scene::Run: return Words({"Sorteio de pontos em A × B, ", Intervals(now)});
      case Scene::RefusedRun: return "Falha na definição de intervalos";
      case Scene::Exit: return "Tela de saída";
      case Scene::Finished: return "O programa terminou.";
      case Scene::Exercise:
        // Back from the run of the same exercise, the task has been heard already, so only the
        // verdict is news. A different number falls through to the full description.
        if (before && before->scene == Scene::ExerciseRun && before->number == now.number) return now.verdict;
        return DescriptionOf(now);
      case Scene::ExerciseRun: return Words({"Sorteio de pontos na resposta ", Intervals(now)});
      case Scene::ExerciseResults: return DescriptionOf(now);
    }
  }
  // Every scene case above returns, so from here on `before` holds a value and both scenes are
  // equal; the dereferences below rely on that.
  if (now.scene == Scene::Exercise) {
    // The order matters, since one step can change several facts. Going from exercise 2 to 3 may
    // also change phase and count, and the new task must win over both.
    if (before->number != now.number) return DescriptionOf(now);
    if (before->phase != now.phase) return now.verdict.empty() ? now.task : now.verdict;
    if (before->count != now.count) return Words({"Pares = ", Digits(now.count)});
    // Whatever else differs is told as the selected field with its value.
    if (*before != now) return FieldWords(now);
    return {};
  }
  // Raising A1 from 3 to 4 gives "A1 = 4"; moving the selection to B2 speaks B2 with its present
  // value.
  if (now.scene == Scene::Activity && *before != now) return FieldWords(now);
  return {};
}

// Meant to be called after each poll: returns nothing while the facts stay equal. The first call
// has no earlier facts and so always yields words.
std::optional<SpokenWords> ScreenNarrator::Observe(const shell::Program& p) {
  const ScreenFacts now = FactsOf(p);
  if (last_ && *last_ == now) return std::nullopt;
  // The news must be worked out before `last_` is overwritten, or it would compare the new facts
  // with themselves.
  SpokenWords words{NewsOf(last_, now), DescriptionOf(now)};
  last_ = now;
  return words;
}

}  // namespace vortana::app
