// Every text the screens draw, with its place, screen by screen, in the program's character
// coding (kCodedSigns, lettering/character_coding.hpp): lowercase code letters for accented
// capitals ("c" Ç, "m" Ã, "u" Ú ...), "p" for the element-of sign, ";" for a comma and "#" for a
// dash. A text is placed by the left edge of its
// first cell and its baseline; bold and shadowed lettering draws it again a pixel or two away
// (the screens say how). Blanks inside a text hold cells free, for a value written into them or
// for a key cap drawn around a word. A text that carries values names them in braces ({pares}),
// filled in by text::FilledIn when it is drawn; a text whose width varies is placed by the column
// it is centred on (CentredPlace), its left edge computed from its cells.
#pragma once

#include <array>
#include <string_view>

#include "lettering/big_letters.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::words::screens {

using lettering::Centred;
using lettering::CentredPlace;
using lettering::FaceShift;
using lettering::PlacedText;

// --- the title screen -----------------------------------------------------------------------
// The heading in big shadowed letters, a slot a letter: its code in the big font, its base
// point, how far its face sits from its shadow, and where its tilde is based if it has one.
struct HeadingSlot {
  std::string_view code;
  int x0;
  int y0;
  FaceShift offset;
  bool tilde = false;  // the letter carries a tilde based at (x0, tildeY0)
  int tildeY0 = 0;
};

// "relações" over "funções", in table order: upper row on base line 65, lower row on 140
// (the "f" reaches below it).
inline constexpr std::array<HeadingSlot, 16> kHeading{{
    {"r", 100, 65, FaceShift::Wide},
    {"e", 150, 65, FaceShift::Wide},
    {"l", 190, 65, FaceShift::Wide},
    {"a", 225, 65, FaceShift::Wide},
    {"cc", 286, 65, FaceShift::Wide},
    {"o", 335, 65, FaceShift::Narrow, true, 20},
    {"e", 385, 65, FaceShift::Narrow},
    {"s", 430, 65, FaceShift::Narrow},
    {"e", 520, 65, FaceShift::Narrow},
    {"f", 150, 166, FaceShift::Wide},
    {"u", 225, 140, FaceShift::Wide},
    {"n", 255, 140, FaceShift::Wide},
    {"cc", 325, 140, FaceShift::Narrow},
    {"o", 367, 140, FaceShift::Narrow, true, 95},
    {"e", 415, 140, FaceShift::Narrow},
    {"s", 455, 140, FaceShift::Narrow},
}};

inline constexpr PlacedText kActivityName{"  VORTANA#I      ", 158, 185, 2};

// One credit line of the plate, drawn in two passes (1, 2) from x - pass, y - yShift * pass, in
// colour1 then colour2.
struct PlateCredit {
  PlacedText line;
  int yShift;
  int colour1;
  int colour2;
};
// Lines with a black shadow one pixel down and right of the white text; the second line is
// drawn twice in white on one row, one pixel apart, which makes it bold.
inline constexpr std::array<PlateCredit, 6> kPlateCredits{{
    {{"PRODUTO CARTESIANO", 265, 225}, 1, 0, 15},
    {{"ENTRE DOIS INTERVALOS ABERTOS", 206, 236}, 0, 15, 15},
    {{"OS PARES (X;Y): X p A; Y p B", 220, 252}, 1, 0, 15},
    {{"SETAS: MUDAM A; B E A COR", 220, 266}, 1, 0, 15},
    {{"ESPAcO: SORTEIO", 263, 280}, 1, 0, 15},
    {{"ENTER: ENCERRA", 263, 294}, 1, 0, 15},
}};
// With a set of exercises, the plate's last three lines (the activity's keys) give way to these,
// centred on the plate, in the credits' colours: {n} the tasks, {k} the task to go on at.
inline constexpr int kPlateCentre = 324;
inline constexpr std::string_view kTitleSetTasks = "MODO DESAFIOS: {n} TAREFAS";
inline constexpr std::string_view kTitleSetOneTask = "MODO DESAFIOS: 1 TAREFA";
inline constexpr std::string_view kTitleSetKeys = "CADA TAREFA DIZ SUAS TECLAS";
inline constexpr std::string_view kTitleSetStart = "ENTER: COMEcA";
inline constexpr std::string_view kTitleSetGoOn = "ENTER: CONTINUA NA TAREFA {k}";
inline constexpr std::size_t kTitleSetFirstLine = 3;  // the credits kept above them

// The plate's white octagon runs up to this column; every credit ends left of it.
inline constexpr int kPlateRightEdge = 467;

// The key legend along the bottom; the blanks leave room for the key caps and arrows.
inline constexpr PlacedText kLegendLeft{" ENTER  START GAME  ", 10, 340};
inline constexpr PlacedText kLegendRight{"      QUIT  ESC", 510, 340};

// --- the activity screen --------------------------------------------------------------------
inline constexpr PlacedText kAxisXLetter{"X", 561, 311};
inline constexpr PlacedText kAxisYLetter{"Y", 38, 11};

// The panel's captions; the blanks of the intervals hold the end points' boxes.
inline constexpr int kPanelY = 338;
inline constexpr PlacedText kIntervalA{"A = (    ;    )", 25, kPanelY};
inline constexpr PlacedText kIntervalB{"B = (    ;    )", 185, kPanelY};
inline constexpr PlacedText kRelationLabel{"R =", 375, kPanelY};
inline constexpr PlacedText kRelation{"{(X;Y) p AXB }    ", 409, kPanelY};
inline constexpr PlacedText kColourLabel{"COR", 603, kPanelY};  // under the colour chooser

// A run: the prompt beside the dark strip, and the two lines of a refused definition.
inline constexpr PlacedText kReturnPrompt{"APERTE ENTER PARA VOLTAR", 200, kPanelY};
inline constexpr PlacedText kRefusedTop{"FALHA NA DEFINIcmO", 20, 331};
inline constexpr PlacedText kRefusedBottom{"  DE INTERVALOS   ", 23, 345};

// --- the exit screen ------------------------------------------------------------------------
// The labels of the two big key caps, in the same five cells.
inline constexpr PlacedText kEnterCap{"ENTER", 95, 150, 3};
inline constexpr PlacedText kEscCap{" ESC ", 95, 260, 3};
inline constexpr PlacedText kPressPrompt{"PRESSIONE:", 250, 55, 2};
inline constexpr PlacedText kContinuePrompt{"PARA CONTINUAR", 320, 147, 2};
inline constexpr PlacedText kLeavePrompt{"PARA SAIR", 320, 255, 2};
// The foot: a line above the activity's name and one below it.
inline constexpr PlacedText kExitCreditTop{"O PRODUTO AXB REuNE OS PARES (X;Y) COM X p A E Y p B", 104, 310};
inline constexpr PlacedText kExitActivityName{"RELAcnES E FUNcnES # ATIVIDADE: VORTANA I", 114, 332};
inline constexpr PlacedText kExitCreditBottom{"SETAS ESCOLHEM; ESPAcO SORTEIA E ENTER VOLTA AO PLANO", 89, 345};

// --- a set of exercises ---------------------------------------------------------------------
// The statement box over the plane, from column 44 (clear of the letter Y) to 580 and from row 3
// to 60, above every region a task asks for. Its four lines (the task's number, the statement,
// the keys, the hint or the verdict) are centred in it on these baselines.
inline constexpr int kTaskBoxLeft = 44;
inline constexpr int kTaskBoxRight = 580;
inline constexpr int kTaskBoxTop = 3;
inline constexpr int kTaskBoxBottom = 60;
inline constexpr int kTaskBoxCentre = (kTaskBoxLeft + kTaskBoxRight) / 2;
inline constexpr std::array<CentredPlace, 4> kTaskLines{{
    {kTaskBoxCentre, 16},
    {kTaskBoxCentre, 29},
    {kTaskBoxCentre, 42},
    {kTaskBoxCentre, 55},
}};

// The values the exercises' texts name: {a1} {a2} {b1} {b2} the end points, {x} {y} a pair,
// {pares} a count of pairs, {intervalos} the two intervals (kBothIntervals filled in), {de}
// {ate} the ends of one interval, {pontos} a grade's points. Pairs and intervals are written as
// the panel writes them, a blank inside each bracket and around the comma: "( 2 , 8 )".
inline constexpr std::string_view kBothIntervals = "A = ( {a1} ; {a2} ) E B = ( {b1} ; {b2} )";
inline constexpr std::string_view kTaskNumber = "DESAFIO {numero} DE {total}";

// The statements, one per kind of task.
inline constexpr std::string_view kBuildStatement = "MONTE AXB COM {intervalos}";
inline constexpr std::string_view kFindStatement = "DESCUBRA A E B DA REGImO MARCADA NO PLANO";
inline constexpr std::string_view kMemberStatement = "O PAR ( {x} ; {y} ) PERTENCE AO CONJUNTO AXB?";
inline constexpr std::string_view kCountStatement = "QUANTOS PARES DE INTEIROS Ha EM AXB?";
inline constexpr std::string_view kChooseStatement =
    "ESCOLHA A E B PARA QUE AXB TENHA EXATAMENTE {pares} PARES DE INTEIROS";

// The keys: while a task is open (the chevrons point at the two answers of a pair's task), and
// once it is answered.
inline constexpr std::string_view kMemberKeys = ">  SIM                NmO  <";
inline constexpr std::string_view kCountKeys = "AS SETAS MUDAM O NuMERO E ESPAcO RESPONDE";
inline constexpr std::string_view kIntervalKeys = "AS SETAS AJUSTAM A E B; ESPAcO MOSTRA E ENTER CONFERE";
// While the rain shows the answer on the plane.
inline constexpr std::string_view kRainKeys = "OS PONTOS CAEM NA SUA RESPOSTA; ENTER VOLTA SEM CONFERIR";
inline constexpr std::string_view kNextKeys = "APERTE ENTER PARA CONTINUAR";
inline constexpr std::string_view kLastKeys = "APERTE ENTER PARA VER O RESULTADO";

// The hints, one per kind of wrong answer.
inline constexpr std::string_view kSwappedHint = "DICA: A E B ESTmO TROCADOS";
inline constexpr std::string_view kEndsInsideHint = "DICA: ESSES SmO INTEIROS DE DENTRO; NmO OS EXTREMOS";
inline constexpr std::string_view kEndsOutsideHint = "DICA: UM PASSO ALeM; O EXTREMO e A PRoPRIA BORDA";
inline constexpr std::string_view kEndsMixedHint = "DICA: UM EXTREMO FOI PARA DENTRO E OUTRO PARA FORA";
inline constexpr std::string_view kOffByOneHint = "DICA: OS EXTREMOS NmO PERTENCEM AO INTERVALO ABERTO";
inline constexpr std::string_view kCrossedHint = "DICA: UM INTERVALO TERMINA ANTES DE COMEcAR";
inline constexpr std::string_view kARightHint = "DICA: A ESTa CERTO; B NmO";
inline constexpr std::string_view kBRightHint = "DICA: B ESTa CERTO; A NmO";
inline constexpr std::string_view kNeitherHint = "DICA: NEM A NEM B ESTmO CERTOS";
// A yes/no task's verdict when the answer was wrong: why the pair belongs or not.
inline constexpr std::string_view kBothInsideHint = "PERTENCE: X = {x} ESTa EM A E Y = {y} ESTa EM B";
inline constexpr std::string_view kXOnEndHint = "NmO PERTENCE: X = {x} e UM EXTREMO DE A";
inline constexpr std::string_view kXOutsideHint = "NmO PERTENCE: X = {x} ESTa FORA DE A";
inline constexpr std::string_view kYOnEndHint = "NmO PERTENCE: Y = {y} e UM EXTREMO DE B";
inline constexpr std::string_view kYOutsideHint = "NmO PERTENCE: Y = {y} ESTa FORA DE B";
inline constexpr std::string_view kNeitherInsideHint = "NmO PERTENCE: NEM X = {x} ESTa EM A NEM Y = {y} EM B";
inline constexpr std::string_view kEmptyIntervalHint = "DICA: ENTRE {de} E {ate} NmO Ha NENHUM INTEIRO";
inline constexpr std::string_view kNoPairsHint = "DICA: Ha INTEIROS EM A E EM B; LOGO Ha PARES";
inline constexpr std::string_view kEndsCountedHint = "DICA: OS EXTREMOS NmO CONTAM";
inline constexpr std::string_view kDifferencesHint = "DICA: A DIFERENcA DOS EXTREMOS NmO CONTA OS INTEIROS";
inline constexpr std::string_view kAddedHint = "DICA: MULTIPLIQUE; NmO SOME";
inline constexpr std::string_view kAMiscountedHint = "DICA: CONTE DE NOVO OS INTEIROS DE A";
inline constexpr std::string_view kBMiscountedHint = "DICA: CONTE DE NOVO OS INTEIROS DE B";
inline constexpr std::string_view kMiscountedHint = "DICA: CONTE AS COLUNAS E AS LINHAS DENTRO DE AXB";
// A count answered with SPACE before any number was chosen.
inline constexpr std::string_view kNoCountYet = "ESCOLHA O NuMERO COM AS SETAS ANTES";
inline constexpr std::string_view kOtherCountHint = "DICA: ESSE AXB TEM {pares} PARES";

// The verdicts: a right answer, and the answer shown after a second wrong one ({resposta} is
// kYes or kNo for a pair's task).
inline constexpr std::string_view kRight = "CERTO";
inline constexpr std::string_view kYes = "SIM";
inline constexpr std::string_view kNo = "NmO";
inline constexpr std::string_view kMemberAnswer = "A RESPOSTA: {resposta}";
inline constexpr std::string_view kCountAnswer = "A RESPOSTA: {pares} PARES";
inline constexpr std::string_view kIntervalAnswer = "A RESPOSTA: {intervalos}";
inline constexpr std::string_view kChooseAnswer = "UMA RESPOSTA: {intervalos}";

// The count of a counting task takes the relation's place in the panel: its caption, drawn
// bold, left of the count's box.
inline constexpr PlacedText kCountCaption{"PARES =", 392, kPanelY};

// The results screen. Its left half holds the words and the marks; the code to scan lies right
// of it.
inline constexpr int kResultsLeftCentre = 205;
inline constexpr PlacedText kResultsTitle = Centred("DESAFIOS", {kResultsLeftCentre, 45, 2});
// The pupil's name under the heading, when the code carries one.
inline constexpr CentredPlace kPupilNamePlace{kResultsLeftCentre, 63};
// The column the score's captions, the marks and their legend start at.
inline constexpr int kResultsTextLeft = 41;
// The score, a caption per line with its number at kScoreNumberX.
inline constexpr std::array<PlacedText, 3> kScoreLines{{
    {"CERTAS DE PRIMEIRA", kResultsTextLeft, 80},
    {"CERTAS DEPOIS DA DICA", kResultsTextLeft, 96},
    {"ERRADAS", kResultsTextLeft, 112},
}};
inline constexpr int kScoreNumberX = 241;
// The grade: a point a task right at once, the hint's credit for each right after the hint.
inline constexpr std::string_view kRightCount = "PONTOS: {pontos} DE {total}";
// Points in halves, with the font's comma: "4;5".
inline constexpr std::string_view kHalfPoints = "{pontos};5";
inline constexpr CentredPlace kRightCountPlace{kResultsLeftCentre, 142};
// The marks, one per outcome (first time, after the hint, wrong): the letter in the mark's box
// and its colours, and the legend below the marks, a small box of the mark at kResultsTextLeft
// before its words.
struct MarkWords {
  std::string_view letter;
  int ground;
  int ink;
  PlacedText legend;
};
inline constexpr std::array<MarkWords, 3> kMarks{{
    {"C", gfx::colour::kGreen, gfx::colour::kBlack, {"DE PRIMEIRA", 61, 278}},
    {"D", gfx::colour::kYellow, gfx::colour::kBlack, {"DEPOIS DA DICA", 61, 292}},
    {"X", gfx::colour::kRed, gfx::colour::kWhite, {"ERRADA", 61, 306}},
}};
// The set's seed, centred 25 rows below the code's area, and the keys at the foot.
inline constexpr std::string_view kSeed = "SEMENTE {semente}";
inline constexpr int kSeedBelowCode = 25;
inline constexpr PlacedText kResultsKeys = Centred("ENTER: NOVO CONJUNTO     ESC: SAIR", {320, 335});

}  // namespace vortana::words::screens
