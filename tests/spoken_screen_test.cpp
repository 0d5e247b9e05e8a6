// The screen in words: the news a screen reader gets, poll by poll, along key scripts, and the
// description of each screen.
#include "report/spoken_screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/headless/headless_platform.hpp"

namespace vortana::report {
namespace {

// A headless program that hands every poll to a narrator and keeps what it said.
class NarratedPlatform : public gfx::HeadlessPlatform {
 public:
  using HeadlessPlatform::HeadlessPlatform;
  bool BeginPoll(const gfx::Framebuffer& screen, bool drewSinceLastPoll) override {
    if (program != nullptr) Listen();
    return HeadlessPlatform::BeginPoll(screen, drewSinceLastPoll);
  }
  void Listen() {
    if (const auto words = narrator.Observe(*program)) {
      if (!words->news.empty()) news.push_back(words->news);
      description = words->description;
    }
  }
  const shell::Program* program = nullptr;
  ScreenNarrator narrator;
  std::vector<std::string> news;
  std::string description;
};

struct NarratedRun {
  explicit NarratedRun(const std::string& tokens) : platform(gfx::ParseKeyScript(tokens), 1), g(platform), p(g) {
    platform.program = &p;
    try {
      shell::RunProgram(p);
      platform.Listen();  // the end, after the last poll
    } catch (const gfx::ProgramStopped&) {
    }
  }
  NarratedPlatform platform;
  gfx::Graphics g;
  shell::Program p;
};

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
  for (const Case& c : cases) {
    NarratedRun run(c.keys);
    EXPECT_EQ(run.platform.news, c.news) << '"' << c.keys << '"';
  }
}

TEST(SpokenScreen, EveryColourByItsName) {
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

TEST(SpokenScreen, DescriptionOfEachScreen) {
  struct Case {
    std::string keys;
    std::string description;
  };
  const Case cases[] = {
      {"", "Tela de abertura do Vortana, produto cartesiano de intervalos: ENTER começa, ESC sai."},
      {"enter right up up", "Atividade: plano cartesiano com A = (1; 7), B = (1; 5); cor: azul; campo escolhido: A2."},
      {"enter left up up", "Atividade: plano cartesiano com A = (1; 5), B = (1; 5); cor: ciano; campo escolhido: cor."},
      {"enter left up space", "Sorteio de pontos em A × B, A = (1; 5), B = (1; 5); cor: verde. ENTER volta."},
      // A refused run keeps the user's end points aside and shows A = B = (0; 0); the words
      // tell the user's.
      {"enter right right right down down down down down space",
       "Falha na definição de intervalos: A = (1; 5), B = (1; 0). ENTER volta."},
      {"enter right right right down down down down down space enter",
       "Atividade: plano cartesiano com A = (1; 5), B = (1; 0); cor: azul; campo escolhido: B2."},
      {"enter esc", "Tela de saída: ENTER volta à atividade, ESC termina."},
      {"enter esc esc", "O programa terminou."},
  };
  for (const Case& c : cases) {
    NarratedRun run(c.keys);
    EXPECT_EQ(run.platform.description, c.description) << '"' << c.keys << '"';
  }
}

}  // namespace
}  // namespace vortana::report
