// What the program writes for the teacher's page: why a result code cannot be read, the
// mistakes of the class, the replay's captions, why a set written in the editor cannot be given. A text names the facts
// it carries in braces, filled in where it is shown: {tarefa} a task's number, {alunos} a count of pupils, {numero} and
// {veredito} a replayed task's number and verdict.
#pragma once

#include <string_view>

namespace vortana::words::teacher {

// --- a result code that cannot be read ------------------------------------------------------
inline constexpr std::string_view kForeignCode = "Este código não é de um resultado do Vortana.";
inline constexpr std::string_view kNewerCode =
    "Este código é de uma versão mais nova do Vortana: atualize esta página.";
inline constexpr std::string_view kDamagedCode = "Código danificado ou alterado: leia de novo.";
inline constexpr std::string_view kTooLongCode = "Código longo demais: não é um resultado do Vortana.";
inline constexpr std::string_view kUnknownSet =
    "Este resultado é de um desafio montado em outro navegador: monte aqui o mesmo desafio, ou leia o código "
    "na página da turma que o montou.";
// A code whose outcome for a task does not follow from the task's answers.
inline constexpr std::string_view kWrongCalledRight =
    "Código alterado: na tarefa {tarefa} a resposta está errada, mas o código a dá como certa.";
inline constexpr std::string_view kRightCalledWrong =
    "Código alterado: na tarefa {tarefa} a resposta está certa, mas o código a dá como errada.";
inline constexpr std::string_view kFirstRightCalledSecond =
    "Código alterado: na tarefa {tarefa} a primeira resposta está certa, mas o código diz que houve uma segunda.";

// --- the class's mistakes -------------------------------------------------------------------
// A mistake as the page lists it, for several pupils and for one: "7 alunos trocaram A com B na
// tarefa 3". The line holds the mistake's words ({erro}) and leaves {alunos} and {tarefa} to the
// page.
inline constexpr std::string_view kPupilsMistake = "{alunos} alunos {erro} na tarefa {tarefa}";
inline constexpr std::string_view kPupilMistake = "{alunos} aluno {erro} na tarefa {tarefa}";
namespace mistakes {

// What a wrong answer shows the pupils did, one kind of mistake a hint.
struct MistakeWords {
  std::string_view did;     // what several pupils did
  std::string_view didOne;  // what one pupil did
};
inline constexpr MistakeWords kSwapped{"trocaram A com B", "trocou A com B"};
inline constexpr MistakeWords kEndsInside{"tomaram o primeiro e o último inteiro pelas pontas",
                                          "tomou o primeiro e o último inteiro pelas pontas"};
inline constexpr MistakeWords kEndsOutside{"puseram uma ponta um passo além", "pôs uma ponta um passo além"};
inline constexpr MistakeWords kEndsMixed{"erraram as pontas por um, para dentro e para fora",
                                         "errou as pontas por um, para dentro e para fora"};
inline constexpr MistakeWords kOffByOne{"contaram as pontas como se pertencessem",
                                        "contou as pontas como se pertencessem"};
inline constexpr MistakeWords kCrossed{"cruzaram um intervalo", "cruzou um intervalo"};
inline constexpr MistakeWords kARight{"acertaram A mas erraram B", "acertou A mas errou B"};
inline constexpr MistakeWords kBRight{"acertaram B mas erraram A", "acertou B mas errou A"};
inline constexpr MistakeWords kNeither{"erraram A e B", "errou A e B"};
inline constexpr MistakeWords kBothInside{"disseram que um ponto de dentro não pertence",
                                          "disse que um ponto de dentro não pertence"};
inline constexpr MistakeWords kXOnEnd{"disseram que pertence um ponto com x numa ponta de A",
                                      "disse que pertence um ponto com x numa ponta de A"};
inline constexpr MistakeWords kXOutside{"disseram que pertence um ponto com x fora de A",
                                        "disse que pertence um ponto com x fora de A"};
inline constexpr MistakeWords kYOnEnd{"disseram que pertence um ponto com y numa ponta de B",
                                      "disse que pertence um ponto com y numa ponta de B"};
inline constexpr MistakeWords kYOutside{"disseram que pertence um ponto com y fora de B",
                                        "disse que pertence um ponto com y fora de B"};
inline constexpr MistakeWords kNeitherInside{"disseram que pertence um ponto com x fora de A e y fora de B",
                                             "disse que pertence um ponto com x fora de A e y fora de B"};
inline constexpr MistakeWords kEmptyInterval{"contaram inteiros num intervalo vazio",
                                             "contou inteiros num intervalo vazio"};
inline constexpr MistakeWords kNoPairs{"contaram 0 pares onde há pares", "contou 0 pares onde há pares"};
inline constexpr MistakeWords kEndsCounted{"contaram as pontas dos intervalos", "contou as pontas dos intervalos"};
inline constexpr MistakeWords kDifferences{"multiplicaram as diferenças das pontas",
                                           "multiplicou as diferenças das pontas"};
inline constexpr MistakeWords kAdded{"somaram em vez de multiplicar", "somou em vez de multiplicar"};
inline constexpr MistakeWords kAMiscounted{"contaram errado os inteiros de A", "contou errado os inteiros de A"};
inline constexpr MistakeWords kBMiscounted{"contaram errado os inteiros de B", "contou errado os inteiros de B"};
inline constexpr MistakeWords kMiscounted{"contaram errado", "contou errado"};
inline constexpr MistakeWords kOtherCount{"escolheram intervalos com outro número de pares",
                                          "escolheu intervalos com outro número de pares"};

}  // namespace mistakes

// --- the replay of a pupil's answers --------------------------------------------------------
// Each caption a whole sentence: {numero} the task's, {veredito} the verdict's words.
inline constexpr std::string_view kOneAnswerCaption = "Tarefa {numero}: {veredito}";
inline constexpr std::string_view kFirstAnswerCaption = "Tarefa {numero}, primeira resposta: {veredito}";
inline constexpr std::string_view kSecondAnswerCaption = "Tarefa {numero}, segunda resposta: {veredito}";
inline constexpr std::string_view kResultCaption = "Resultado";
// The verdicts: wrong with the hint shown, right, wrong with the right answer shown.
inline constexpr std::string_view kWrongThenHint = "errada, a dica";
inline constexpr std::string_view kRightVerdict = "certa";
inline constexpr std::string_view kWrongThenAnswer = "errada, a resposta certa";

// --- the set editor: why a set the teacher wrote cannot be given ---------------------------
// A refused part ({parte}, quoted) and why ({motivo}); {mais} the most tasks a set has.
inline constexpr std::string_view kRefusedPart = "{parte}: {motivo}.";
inline constexpr std::string_view kNotAPart =
    "não é uma parte de um desafio (as partes são n, tipos, seed, nota, vale, faixa, tarefas, ordem, dicas e "
    "repetir)";
inline constexpr std::string_view kGivenTwice = "aparece duas vezes";
inline constexpr std::string_view kBadCount = "o número de tarefas vai de 1 a {mais}";
inline constexpr std::string_view kBadKinds =
    "os tipos são monte, descubra, pertence, conte e escolha, cada um uma vez, com ou sem quantas tarefas (monte:3)";
inline constexpr std::string_view kBadSeed = "a semente é um número inteiro de 0 a 18446744073709551615";
inline constexpr std::string_view kBadPass = "a nota para passar vai de 0 a 100";
inline constexpr std::string_view kBadCredit =
    "vale é meio, inteiro ou nada: quanto vale uma resposta certa depois da dica (meio, se faltar)";
inline constexpr std::string_view kBadDone = "o progresso não é deste desafio";
inline constexpr std::string_view kBadOpen =
    "a tarefa em andamento não é a próxima deste desafio, com uma resposta errada";
inline constexpr std::string_view kBadRange =
    "a faixa é como 0-10 (A e B) ou 0-20,0-12 (A, depois B), o começo menor que o fim, A até 26 e B até 15";
// {tipo} the kind of task, {numeros} the whole numbers its tasks need inside an interval.
inline constexpr std::string_view kNarrowRange =
    "a faixa é estreita demais para as tarefas de {tipo} (pedem {numeros} entre o começo e o fim)";
inline constexpr std::string_view kOneNumber = "1 número";
inline constexpr std::string_view kNumbers = "{n} números";
inline constexpr std::string_view kBadWritten = "a tarefa escrita {tarefa}: {motivo}";
inline constexpr std::string_view kCountMismatch =
    "as tarefas sorteadas e as escritas não dão o número de tarefas (de 1 a {mais})";
inline constexpr std::string_view kBadOrder = "a ordem é escrita ou sorteada";
inline constexpr std::string_view kBadTurn = "a vez é um número inteiro";
inline constexpr std::string_view kBadHints = "dicas é sim ou nao";
// {repetidas} the most tasks a set repeats.
inline constexpr std::string_view kBadRepeat = "repetir é sim ou nao, e repete as erradas de até {repetidas} tarefas";
// Why a written task cannot be asked.
inline constexpr std::string_view kUnknownKind = "comece pelo tipo: monte, descubra, pertence, conte ou escolha";
inline constexpr std::string_view kWrongValues =
    "faltam ou sobram números: monte, descubra e conte pedem A e B, como em monte A = (2; 7), B = (3; 9); "
    "pertence pede o ponto, como em pertence (4; 11), ou A, B e o ponto; escolha pede o número de pares, "
    "como em escolha 12";
inline constexpr std::string_view kOutOfPanel = "um número fora do plano: A vai de 0 a 26 e B de 0 a 15";
inline constexpr std::string_view kCrossedInterval = "um intervalo cruzado: o fim tem de ser maior que o começo";
inline constexpr std::string_view kEmptyInterval = "um intervalo sem nenhum número inteiro dentro";
inline constexpr std::string_view kNoSuchCount = "nenhum par de intervalos do plano tem esse número de pares";

}  // namespace vortana::words::teacher
