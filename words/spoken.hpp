// What the program says of its screens, for a screen reader: the news when something changes and
// the description of the picture. Plain words, accents and all (the screens' own texts are said
// as they are drawn, through the character coding). A text names the facts it says in braces,
// filled in when it is said: {intervalos} (kIntervals filled in), {cor}, {campo}, {a1} {a2} {b1}
// {b2}, {pares}, {x} {y}, and in a set of exercises {tarefa} and {veredito} (a task's box in
// words), {alvo}, {painel}, {teclas}, {dica}, {resposta} or the score's numbers. A fact left
// empty takes the blank beside it along.
#pragma once

#include <array>
#include <string_view>

namespace vortana::words::spoken {

// --- the scenes: the news when one appears, and the description of its picture -------------
struct SceneWords {
  std::string_view news;
  std::string_view description;
};
inline constexpr SceneWords kTitle{
    "Tela de abertura: ENTER começa, ESC sai",
    "Tela de abertura do Vortana, produto cartesiano de intervalos: ENTER começa, ESC sai."};
inline constexpr SceneWords kActivity{
    "Atividade", "Atividade: plano cartesiano com {intervalos}; cor: {cor}; campo escolhido: {campo}. {ouvido}"};
inline constexpr SceneWords kRun{"Sorteio de pontos em A × B, {intervalos}",
                                 "Sorteio de pontos em A × B, {intervalos}; cor: {cor}. ENTER volta."};
inline constexpr SceneWords kRefusedRun{"Falha na definição de intervalos",
                                        "Falha na definição de intervalos: {intervalos}. ENTER volta."};
inline constexpr SceneWords kExit{"Tela de saída", "Tela de saída: ENTER volta à atividade, ESC termina."};
inline constexpr SceneWords kFinished{"O programa terminou.", "O programa terminou."};
inline constexpr SceneWords kExercise{"{tarefa} {veredito}", "{tarefa} {veredito} {ouvido}"};
inline constexpr SceneWords kExerciseRun{
    "Sorteio de pontos na resposta {intervalos}",
    "Sorteio de pontos na resposta {intervalos}: ENTER volta à tarefa, sem conferir."};
inline constexpr SceneWords kExerciseResults{"{tarefa} {veredito}", "{tarefa} {veredito}"};

// The news of the activity when a run has ended, when a run over an answer has, and when a
// refused run (no point drawn) has.
inline constexpr std::string_view kRunEnded = "Fim do sorteio";
inline constexpr std::string_view kBackToTask = "Fim do sorteio, nada conferido: ENTER confere a resposta";
inline constexpr std::string_view kRefusedRunEnded = "Nenhum ponto sorteado: corrija os intervalos";

// --- the panel ------------------------------------------------------------------------------
inline constexpr std::string_view kIntervals = "A = ({a1}; {a2}), B = ({b1}; {b2})";
inline constexpr std::string_view kPair = "({x}; {y})";
// Each field: its name, and the news when it is selected or its value changes.
struct FieldWords {
  std::string_view name;
  std::string_view news;
};
inline constexpr FieldWords kA1{"A1", "A1 = {a1}"};
inline constexpr FieldWords kA2{"A2", "A2 = {a2}"};
inline constexpr FieldWords kB1{"B1", "B1 = {b1}"};
inline constexpr FieldWords kB2{"B2", "B2 = {b2}"};
inline constexpr FieldWords kColour{"cor", "Cor: {cor}"};

// The colours' names by number, said after a label ("Cor: branco", "cor: vermelho") and never as
// an adjective of the feminine "cor".
// clang-format off
inline constexpr std::array<std::string_view, 16> kColourNames{
    "preto",      "azul",        "verde",         "ciano",        "vermelho",       "magenta",
    "marrom",     "cinza-claro", "cinza-escuro",  "azul-claro",   "verde-claro",    "ciano-claro",
    "vermelho-claro", "magenta-claro", "amarelo", "branco"};
// clang-format on
inline constexpr std::string_view kUnknown = "?";  // a colour or a fact the program does not know

// --- a set of exercises ---------------------------------------------------------------------
// The task's box read out: its number and statement, and the keys while it is open.
inline constexpr std::string_view kTaskSaid = "{numero}: {enunciado} {teclas}";
// The count in a count task's field, and the field before a number was chosen.
inline constexpr std::string_view kCountNews = "Pares = {pares}";
inline constexpr std::string_view kNoNumber = "nenhum número";
inline constexpr std::string_view kPanelWords = "No painel: {intervalos}; campo escolhido: {campo}.";
inline constexpr std::string_view kPanelKeys =
    "Setas esquerda e direita escolhem o campo, setas para cima e para baixo mudam o valor; espaço mostra A × B "
    "e ENTER confere.";
// A kind of task: its statement ({alvo} the target's intervals, or the pairs to have), its keys
// while it is open, and the verdict "certo" with what was right ({resposta}).
struct TaskWords {
  std::string_view statement;
  std::string_view keys;
  std::string_view right;
};
inline constexpr TaskWords kBuildTask{"monte A × B com {alvo}.", "{painel} {teclas}", "Certo: {resposta}."};
inline constexpr TaskWords kFindTask{
    "descubra A e B da região marcada no plano; ouça a região com as teclas do ouvido.", "{painel} {teclas}",
    "Certo: {resposta}."};
inline constexpr TaskWords kMemberTask{"{alvo}. O par ({x}; {y}) pertence a A × B?",
                                       "Seta esquerda: sim; seta direita: não.", "Certo: {resposta}."};
inline constexpr TaskWords kCountTask{"{alvo}. Quantos pares de inteiros há em A × B?",
                                      "Pares = {pares}. Setas para cima e para baixo mudam o número; espaço responde.",
                                      "Certo: {resposta}."};
inline constexpr TaskWords kChooseTask{"escolha A e B com exatamente {alvo} pares de inteiros.", "{painel} {teclas}",
                                       "Certo: {resposta}, com {alvo} pares."};
// An answer in words: a pair's ({par}), a count's ({pares}); after a second mistake the right
// one is said, or one of the right ones when a task has many.
inline constexpr std::string_view kMemberYes = "sim, o par {par} pertence a A × B";
inline constexpr std::string_view kMemberNo = "não, o par {par} não pertence a A × B";
inline constexpr std::string_view kOnePair = "{pares} par";
inline constexpr std::string_view kPairs = "{pares} pares";
inline constexpr std::string_view kTheAnswer = "A resposta: {resposta}";
inline constexpr std::string_view kOneAnswer = "Uma resposta: {resposta}";
// The verdicts: a hint, the right answer after a wrong one, why a pair's answer was wrong; then
// the key to go on ({seguinte}).
inline constexpr std::string_view kHintWords = "{dica}. Tente de novo.";
inline constexpr std::string_view kShownAnswer = "Errado. {resposta}.";
inline constexpr std::string_view kWhyWrong = "Errado. {dica}.";
inline constexpr std::string_view kThenGoOn = "{veredito} {seguinte}";
inline constexpr std::string_view kNextWords = "ENTER continua.";
inline constexpr std::string_view kLastWords = "ENTER mostra o resultado.";
// The results screen; points in halves are said with a decimal comma ("4,5").
inline constexpr std::string_view kResultsWords =
    "Resultado dos desafios: {primeira} certas de primeira, {dica} certas depois da dica, {erradas} erradas; "
    "pontos: {pontos} de {total}, nota {nota}%. O professor lê o código desta tela.";
inline constexpr std::string_view kHalfPoints = "{pontos},5";
inline constexpr std::string_view kResultsKeys = "ENTER começa um novo conjunto, ESC sai.";
// The task in large print writes the count's panel as the screen does: its caption, then the
// count once there is one.
inline constexpr std::string_view kCountPanel = "{legenda} {pares}";

// --- the ear --------------------------------------------------------------------------------
// Its keys, said in the description of every screen with a plane, and what it says.
inline constexpr std::string_view kEarKeys =
    "Para ouvir o plano: W, A, S e D movem o cursor, F diz o ponto, V toca A × B de baixo para cima.";
inline constexpr std::string_view kPointInside = "({x}; {y}): dentro de A × B";
inline constexpr std::string_view kPointBorder = "({x}; {y}): na borda, fora de A × B";
inline constexpr std::string_view kPointOutside = "({x}; {y}): fora de A × B";
inline constexpr std::string_view kSweepWords = "A × B de baixo para cima";
inline constexpr std::string_view kEmptySweep = "A × B vazio: um intervalo termina antes de começar";

// The screens' coded "AXB" said as words.
inline constexpr std::string_view kCodedProduct = "AXB";
inline constexpr std::string_view kSaidProduct = "A × B";

}  // namespace vortana::words::spoken
