// The screen in words: the news a screen reader gets, poll by poll, along key scripts, and the
// description of each screen.
#include "report/spoken_screen.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desafios/exercise.hpp"

#include "gfx/headless/headless_platform.hpp"

namespace vortana::report {
namespace {

// A headless program that hands every poll to a narrator and keeps what it said.
class NarratedPlatform : public gfx::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  // Listens before forwarding, so the state reached by the keys so far is already noted if the
  // base call throws ProgramStopped and ends the run.
  bool BeginPoll(const gfx::Framebuffer& screen, bool drewSinceLastPoll) override {
    // The pointer is null until NarratedRun sets it in its constructor body; a poll made before
    // then has no program to describe.
    if (program != nullptr) Listen();
    return HeadlessPlatform::BeginPoll(screen, drewSinceLastPoll);
  }
  // Observe may return nothing, and then both records stay as they were. When it does return
  // words, the description replaces the previous one, while news is appended only if not empty, so
  // news keeps the whole history and description only the latest screen.
  void Listen() {
    if (const auto words = narrator.Observe(*program)) {
      if (!words->news.empty()) news.push_back(words->news);
      description = words->description;
    }
  }
  // Not owned: it points at the Program inside the same NarratedRun, which is declared after the
  // platform and so destroyed before it.
  const shell::Program* program = nullptr;
  ScreenNarrator narrator;
  std::vector<std::string> news;
  std::string description;
};

// Plays a whole key script inside its constructor, so a test can read platform.news and
// platform.description as soon as the object exists. Without a set the program runs its ordinary
// activity; with one it asks the tasks of that set.
struct NarratedRun {
  explicit NarratedRun(const std::string& tokens, std::optional<desafios::SetDescription> set = std::nullopt)
      : platform(gfx::ParseKeyScript(tokens), 1), g(platform), p(g) {
    platform.program = &p;
    // Must come before RunProgram, which otherwise starts with no set to ask.
    p.desafios = std::move(set);
    // There are two ways out. If RunProgram returns, no further poll will come, so one more Listen
    // is needed to catch the closing words. If ProgramStopped is thrown, that step is skipped and
    // the words of the last poll stand.
    try {
      shell::RunProgram(p);
      platform.Listen();  // the end, after the last poll
    } catch (const gfx::ProgramStopped&) {
    }
  }
  // The order of these three members matters: they are built in order of declaration, g on the
  // platform and p on g, and are destroyed in reverse.
  NarratedPlatform platform;
  gfx::Graphics g;
  shell::Program p;
};

// Puts a space before each copy, so the result can be joined straight onto an earlier token:
// "enter" + Repeat("up", 2) is "enter up up". Zero times gives an empty string.
std::string Repeat(const std::string& token, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += " " + token;
  return s;
}

TEST(SpokenScreen, NewsAlongKeyScripts) {
  struct Case {
    std::string keys;
    std::vector<std::string> news;
  };
  // The full list is compared, so a missing, extra or repeated phrase fails. Choosing a field says
  // its current value: in "enter down left left" A1 goes from 1 to 0, the first left wraps from A1
  // to the colour, and the second reaches B2, still 5.
  const Case cases[] = {
      {"", {"Tela de abertura: ENTER começa, ESC sai"}},
      {"esc", {"Tela de abertura: ENTER começa, ESC sai", "O programa terminou."}},
      {"f1 a enter", {"Tela de abertura: ENTER começa, ESC sai", "Atividade"}},  // ignored keys say nothing
      {"enter up up right" + Repeat("up", 8) + " down",
       {"Tela de abertura: ENTER começa, ESC sai", "Atividade", "A1 = 2", "A1 = 3", "A2 = 5", "A2 = 6", "A2 = 7",
        "A2 = 8", "A2 = 9", "A2 = 10", "A2 = 11", "A2 = 12", "A2 = 13", "A2 = 12"}},
      // The end points stop at their ends and say so again.
      {"enter down left left",
       {"Tela de abertura: ENTER começa, ESC sai", "Atividade", "A1 = 0", "Cor: azul", "B2 = 5"}},
      {"enter" + Repeat("right", 3) + Repeat("up", 7),
       {"Tela de abertura: ENTER começa, ESC sai", "Atividade", "A2 = 5", "B1 = 1", "B2 = 5", "B2 = 6", "B2 = 7",
        "B2 = 8", "B2 = 9", "B2 = 10", "B2 = 11", "B2 = 12"}},
      {"enter space idle:20 enter esc enter esc esc",
       {"Tela de abertura: ENTER começa, ESC sai", "Atividade", "Sorteio de pontos em A × B, A = (1; 5), B = (1; 5)",
        "Fim do sorteio", "Tela de saída", "Atividade", "Tela de saída", "O programa terminou."}},
      {"enter up up up up up space idle:5 enter",
       {"Tela de abertura: ENTER começa, ESC sai", "Atividade", "A1 = 2", "A1 = 3", "A1 = 4", "A1 = 5", "A1 = 6",
        "Falha na definição de intervalos", "Nenhum ponto sorteado: corrija os intervalos"}},
      // Keys in a run are read and dropped: nothing new to say.
      {"enter space up left esc",
       {"Tela de abertura: ENTER começa, ESC sai", "Atividade", "Sorteio de pontos em A × B, A = (1; 5), B = (1; 5)"}},
  };
  // A new run for each script, so no values or narrator state pass from one case to the next.
  for (const Case& c : cases) {
    NarratedRun run(c.keys);
    EXPECT_EQ(run.platform.news, c.news) << '"' << c.keys << '"';
  }
}

TEST(SpokenScreen, EveryColourByItsName) {
  // Left from A1 wraps to the colour field and says the starting blue. Fourteen ups then reach
  // white, and the fifteenth wraps back to blue, which shows both the full cycle and its length.
  NarratedRun run("enter left" + Repeat("up", 15));
  const std::vector<std::string> want{"Tela de abertura: ENTER começa, ESC sai",
                                      "Atividade",
                                      "Cor: azul",
                                      "Cor: verde",
                                      "Cor: ciano",
                                      "Cor: vermelho",
                                      "Cor: magenta",
                                      "Cor: marrom",
                                      "Cor: cinza-claro",
                                      "Cor: cinza-escuro",
                                      "Cor: azul-claro",
                                      "Cor: verde-claro",
                                      "Cor: ciano-claro",
                                      "Cor: vermelho-claro",
                                      "Cor: magenta-claro",
                                      "Cor: amarelo",
                                      "Cor: branco",
                                      "Cor: azul"};
  EXPECT_EQ(run.platform.news, want);
}

// The ear's keys, said on every screen with a plane.
const std::string kEar =
    " Para ouvir o plano: W, A, S e D movem o cursor, F diz o ponto, V toca A × B de baixo para cima.";

TEST(SpokenScreen, DescriptionOfEachScreen) {
  struct Case {
    std::string keys;
    std::string description;
  };
  // Only the description left at the end of the script is compared. In the refused run, three
  // rights move from A1 to B2 and five downs take it from 5 to 0, which crosses B = (1; 0); after
  // ENTER those end points and the chosen field are still there.
  const Case cases[] = {
      {"", "Tela de abertura do Vortana, produto cartesiano de intervalos: ENTER começa, ESC sai."},
      {"enter right up up",
       "Atividade: plano cartesiano com A = (1; 7), B = (1; 5); cor: azul; campo escolhido: A2." + kEar},
      {"enter left up up",
       "Atividade: plano cartesiano com A = (1; 5), B = (1; 5); cor: ciano; campo escolhido: cor." + kEar},
      {"enter left up space", "Sorteio de pontos em A × B, A = (1; 5), B = (1; 5); cor: verde. ENTER volta."},
      // A refused run keeps the user's end points aside and shows A = B = (0; 0); the words
      // tell the user's.
      {"enter right right right down down down down down space",
       "Falha na definição de intervalos: A = (1; 5), B = (1; 0). ENTER volta."},
      {"enter right right right down down down down down space enter",
       "Atividade: plano cartesiano com A = (1; 5), B = (1; 0); cor: azul; campo escolhido: B2." + kEar},
      {"enter esc", "Tela de saída: ENTER volta à atividade, ESC termina."},
      {"enter esc esc", "O programa terminou."},
  };
  for (const Case& c : cases) {
    NarratedRun run(c.keys);
    EXPECT_EQ(run.platform.description, c.description) << '"' << c.keys << '"';
  }
}

desafios::SetDescription SetOf(const std::string& text) {
  // std::get throws if ParseSet returned an error, so a mistyped set stops the test instead of
  // running without its tasks.
  return std::get<desafios::SetDescription>(desafios::ParseSet(text));
}
std::string Pair(int x, int y) { return "(" + std::to_string(x) + "; " + std::to_string(y) + ")"; }
std::string Given(const desafios::Intervals& i) { return "A = " + Pair(i.A1, i.A2) + ", B = " + Pair(i.B1, i.B2); }

// Each kind says all that the task gives, in the spoken notation, with its keys by their names;
// then the verdict with what was right, or the right answer after a second mistake, and what
// ENTER does next.
TEST(SpokenScreen, EveryKindSaysWhatTheTaskGives) {
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    const desafios::SetDescription member = SetOf("n=1 tipos=pertence seed=" + std::to_string(seed));
    // Generated from the same seed that the set's text carries, so the test knows the task the
    // program will ask and can work out the expected words.
    const desafios::Task t = desafios::GenerateTasks(member, seed).front();
    // The intervals are open, hence strict comparisons: with A = (1; 5), a point whose first
    // coordinate is 1 or 5 does not belong.
    const bool in =
        t.target.A1 < t.point[0] && t.point[0] < t.target.A2 && t.target.B1 < t.point[1] && t.point[1] < t.target.B2;
    // Left answers yes and right answers no, so this one key press is the correct answer whichever
    // way the point falls.
    NarratedRun right(std::string("enter ") + (in ? "left" : "right"), member);
    const std::string asked =
        "DESAFIO 1 DE 1: " + Given(t.target) + ". O par " + Pair(t.point[0], t.point[1]) + " pertence a A × B?";
    // Stops here if phrases are missing, before the indexing below would read past the end.
    ASSERT_GE(right.platform.news.size(), 3U);
    EXPECT_EQ(right.platform.news[1], asked + " Seta esquerda: sim; seta direita: não.");
    EXPECT_EQ(right.platform.news[2], std::string("Certo: ") + (in ? "sim, o par " : "não, o par ") +
                                          Pair(t.point[0], t.point[1]) + (in ? "" : " não") +
                                          " pertence a A × B. ENTER mostra o resultado.");

    // Two tasks, so that the verdict on the first ends with "ENTER continua" rather than leading
    // to the results, as in the one-task set above.
    const desafios::SetDescription count = SetOf("n=2 tipos=conte seed=" + std::to_string(seed));
    const desafios::Task c = desafios::GenerateTasks(count, seed).front();
    const int pairs = desafios::PairCount(c.target);
    // The count starts empty and the first up makes it 1, so pairs + 1 presses leave it one too
    // high: for 4 pairs, five ups show 5. The first space then brings the hint, and the second
    // gives the same wrong answer again and closes the task.
    NarratedRun twice("enter" + Repeat("up", pairs + 1) + " space space", count);
    const std::vector<std::string>& said = twice.platform.news;
    ASSERT_GE(said.size(), 4U);
    EXPECT_EQ(said[1], "DESAFIO 1 DE 2: " + Given(c.target) +
                           ". Quantos pares de inteiros há em A × B? Pares = nenhum número. Setas para cima e "
                           "para baixo mudam o número; espaço responde.");
    EXPECT_EQ(said[2], "Pares = 1");
    // Counted from the end, because the number of "Pares = ..." phrases before the hint depends on
    // the task.
    EXPECT_EQ(said[said.size() - 2].substr(0, 6), "DICA: ") << said[said.size() - 2];
    EXPECT_NE(said[said.size() - 2].find(". Tente de novo."), std::string::npos);
    EXPECT_EQ(said.back(),
              "Errado. A resposta: " + std::to_string(pairs) + (pairs == 1 ? " par" : " pares") + ". ENTER continua.");
  }
}

TEST(SpokenScreen, ThePanelOfAnAnswerAsItStartsAndChanges) {
  const desafios::SetDescription build = SetOf("n=1 tipos=monte seed=4");
  const desafios::Task t = desafios::GenerateTasks(build, 4).front();
  NarratedRun run("enter up right", build);
  const std::vector<std::string>& said = run.platform.news;
  // Exactly four: opening, task, and one phrase for each of the two keys after ENTER.
  ASSERT_EQ(said.size(), 4U);
  EXPECT_EQ(said[1], "DESAFIO 1 DE 1: monte A × B com " + Given(t.target) +
                         ". No painel: A = (1; 5), B = (1; 5); campo escolhido: A1. Setas esquerda e direita "
                         "escolhem o campo, setas para cima e para baixo mudam o valor; espaço mostra A × B e "
                         "ENTER confere.");
  EXPECT_EQ(said[2], "A1 = 2");
  EXPECT_EQ(said[3], "A2 = 5");
  // The news tells only what changed, but the description gives the whole panel: A1 keeps its new
  // 2 after the selection has moved on to A2.
  EXPECT_NE(run.platform.description.find("No painel: A = (2; 5), B = (1; 5); campo escolhido: A2."),
            std::string::npos);
}

// A single task missed twice gives the lowest score, 0 of 1 and 0%, and the last ENTER moves from
// the verdict to the results.
TEST(SpokenScreen, TheResultsSayTheScoreAndWhereTheCodeIs) {
  // The count starts empty: DOWN shows 0, which is wrong here, twice.
  NarratedRun done("enter down space space enter", SetOf("n=1 tipos=conte seed=9"));
  EXPECT_EQ(
      done.platform.news.back(),
      "Resultado dos desafios: 0 certas de primeira, 0 certas depois da dica, 1 erradas; pontos: 0 de 1, nota 0%. "
      "O professor lê o código desta tela. ENTER começa um novo conjunto, ESC sai.");
}

// The ear says the point under its cursor when asked, against the A × B of the screen, and
// a step is heard, not said.
TEST(SpokenScreen, TheEarSaysThePointWhenAsked) {
  // Each d or w moves the cursor one unit: six d and two w go from (1; 1) to (7; 3). The second s
  // in "s s" has no effect, as the cursor stops at 0. The start itself is on the border, which
  // counts as outside because the intervals are open.
  struct Case {
    std::string keys;
    std::string news;
  };
  // The activity's A × B is (1; 5) × (1; 5); the cursor starts at (1; 1).
  const Case cases[] = {
      {"enter f", "(1; 1): na borda, fora de A × B"},
      {"enter d w f", "(2; 2): dentro de A × B"},
      {"enter s s f", "(1; 0): fora de A × B"},
      {"enter d d d d d d w w f", "(7; 3): fora de A × B"},
      {"enter v", "A × B de baixo para cima"},
      // A2 = 0 crosses A: nothing to play, and the words say why.
      {"enter right down down down down down V", "A × B vazio: um intervalo termina antes de começar"},
  };
  for (const Case& c : cases) {
    NarratedRun run(c.keys);
    EXPECT_EQ(run.platform.news.back(), c.news) << c.keys;
  }
  // With no f pressed, the last phrase is still that of the screen, so neither step added any
  // news.
  NarratedRun steps("enter d w");
  EXPECT_EQ(steps.platform.news.back(), "Atividade");
}

}  // namespace
}  // namespace vortana::report
