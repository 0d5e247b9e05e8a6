// The screens of a set of exercises, in the activity's own lettering and colours: the statement
// box over the plane, the target region, the pair asked about, the count in the panel's relation
// box, and the results screen with a mark for each task.
#include "activity/exercise_screen.hpp"

#include <charconv>
#include <string_view>

#include "activity/panel_layout.hpp"
#include "activity/panel_text.hpp"
#include "activity/plane_geometry.hpp"
#include "gfx/figure.hpp"
#include "gfx/plain_text.hpp"
#include "lettering/text_renderer.hpp"

namespace vortana::activity {
namespace {

using namespace gfx::colour;
using plane::PlaneX;
using plane::PlaneY;

// "(2;7)": an interval as the statements write it; ";" draws the comma.
std::string IntervalText(int low, int high) { return "(" + gfx::Digits(low) + ";" + gfx::Digits(high) + ")"; }
std::string BothText(const Intervals& i) {
  return "A = " + IntervalText(i.A1, i.A2) + " E B = " + IntervalText(i.B1, i.B2);
}

// The statement box: from x 44 (clear of the letter Y) to 580, rows 3 to 60, above every region a
// task asks for. Its four lines stand on these baselines.
constexpr int kBoxLeft = 44;
constexpr int kBoxRight = 580;
constexpr int kBoxTop = 3;
constexpr int kBoxBottom = 60;
constexpr std::array<int, 4> kLineY{16, 29, 42, 55};

// Draws `text` bold (two passes a pixel apart) centred on column `centre`.
void DrawCentred(gfx::Graphics& g, std::string_view text, int centre, int y, int colour) {
  const int x = lettering::CentredX(text, centre);
  for (int pass = 1; pass <= 2; ++pass) lettering::DrawText(g, text, x + 1 - pass, y, colour);
}

void Pen(gfx::Graphics& g, int x, int y) { g.PlotPoint(static_cast<float>(x), static_cast<float>(y)); }

// A rectangle outline from (x, y), `w` by `h` pixels between its edges.
void Outline(gfx::Graphics& g, int x, int y, int w, int h, int colour) {
  // The strokes are relative and sum to zero, so the outline closes at (x, y). Here w and h are
  // distances and a side covers w + 1 pixels, unlike in Paint, where w is the number of pixels.
  Pen(g, x, y);
  g.SetDrawColour(colour);
  g.Stroke(w, 0);
  g.Stroke(0, h);
  g.Stroke(-w, 0);
  g.Stroke(0, -h);
}

// Rows y to y + h - 1 from x, `w` pixels wide, in `colour`.
void Paint(gfx::Graphics& g, int x, int y, int w, int h, int colour) {
  for (int row = y; row < y + h; ++row) {
    g.DrawLine(static_cast<float>(x), static_cast<float>(row), static_cast<float>(x + w - 1), static_cast<float>(row),
               colour);
  }
}

std::string HintText(Hint hint, const Answer& given) {
  switch (hint) {
    case Hint::None: return "";
    case Hint::Swapped: return "DICA: A E B ESTmO TROCADOS";
    case Hint::OffByOne: return "DICA: OS EXTREMOS NmO PERTENCEM AO INTERVALO ABERTO";
    case Hint::Crossed: return "DICA: UM INTERVALO TERMINA ANTES DE COMEcAR";
    case Hint::ARight: return "DICA: A ESTa CERTO; B NmO";
    case Hint::BRight: return "DICA: B ESTa CERTO; A NmO";
    case Hint::Neither: return "DICA: NEM A NEM B ESTmO CERTOS";
    case Hint::OnBorder: return "DICA: O PAR ESTa NA BORDA; E A BORDA NmO PERTENCE";
    case Hint::Outside: return "DICA: COMPARE X COM A E Y COM B";
    case Hint::Inside: return "DICA: X ESTa DENTRO DE A; E Y DENTRO DE B";
    case Hint::EndsCounted: return "DICA: OS EXTREMOS NmO CONTAM";
    case Hint::Added: return "DICA: MULTIPLIQUE; NmO SOME";
    case Hint::Miscounted: return "DICA: CONTE AS COLUNAS E AS LINHAS DENTRO DE AXB";
    case Hint::OtherCount: return "DICA: ESSE AXB TEM " + gfx::Digits(PairCount(given.intervals)) + " PARES";
  }
  return "";
}

std::string StatementOf(const Task& t) {
  switch (t.kind) {
    case ExerciseKind::Build: return "MONTE AXB COM " + BothText(t.target);
    case ExerciseKind::Find: return "DESCUBRA A E B DA REGImO MARCADA NO PLANO";
    case ExerciseKind::Member: return "O PAR " + IntervalText(t.point[0], t.point[1]) + " PERTENCE A AXB";
    case ExerciseKind::Count: return "QUANTOS PARES DE INTEIROS Ha EM AXB";
    case ExerciseKind::Choose: return "ESCOLHA A E B COM EXATAMENTE " + gfx::Digits(t.pairs) + " PARES DE INTEIROS";
  }
  return "";
}

std::string AnswerText(const Task& t) {
  const Answer right = RightAnswer(t);
  switch (t.kind) {
    case ExerciseKind::Member: return std::string("A RESPOSTA: ") + (right.member ? "SIM" : "NmO");
    case ExerciseKind::Count: return "A RESPOSTA: " + gfx::Digits(right.count) + " PARES";
    case ExerciseKind::Choose: return "UMA RESPOSTA: " + BothText(right.intervals);
    default: return "A RESPOSTA: " + BothText(right.intervals);
  }
}

// The marks of the results screen, by outcome: the letter and the colours of its box.
struct Mark {
  std::string_view letter;
  int ground;
  int ink;
  std::string_view legend;
};
constexpr std::array<Mark, 3> kMarks{{
    {"C", kGreen, kWhite, "DE PRIMEIRA"},
    {"D", kYellow, kBlack, "DEPOIS DA DICA"},
    {"X", kRed, kWhite, "ERRADA"},
}};

}  // namespace

std::string_view JsonName(ExercisePhase p) {
  switch (p) {
    case ExercisePhase::Task: return "task";
    case ExercisePhase::Hint: return "hint";
    case ExercisePhase::Right: return "right";
    case ExercisePhase::Answer: return "answer";
    case ExercisePhase::Result: return "result";
  }
  return "?";
}

TaskLines LinesOf(const Task& task, int number, int total, ExercisePhase phase, Hint hint, const Answer& given) {
  TaskLines lines;
  lines.number = "DESAFIO " + gfx::Digits(number + 1) + " DE " + gfx::Digits(total);
  lines.statement = StatementOf(task);
  const bool open = phase == ExercisePhase::Task || phase == ExercisePhase::Hint;
  if (!open) {
    lines.keys = number + 1 == total ? "APERTE ENTER PARA VER O RESULTADO" : "APERTE ENTER PARA CONTINUAR";
  } else if (task.kind == ExerciseKind::Member) {
    lines.keys = ">  SIM                NmO  <";
  } else if (task.kind == ExerciseKind::Count) {
    lines.keys = "MUDE O NuMERO COM AS SETAS E APERTE ESPAcO";
  } else {
    lines.keys = "AJUSTE A E B COM AS SETAS; ESPAcO MOSTRA E ENTER CONFERE";
  }
  switch (phase) {
    case ExercisePhase::Hint: lines.verdict = HintText(hint, given); break;
    case ExercisePhase::Right: lines.verdict = "CERTO"; break;
    case ExercisePhase::Answer: lines.verdict = AnswerText(task); break;
    default: break;
  }
  return lines;
}

void DrawTaskBox(gfx::Graphics& g, const TaskLines& lines, ExercisePhase phase) {
  // A white frame with a black ring inside it, as the chosen colour is framed.
  Outline(g, kBoxLeft, kBoxTop, kBoxRight - kBoxLeft, kBoxBottom - kBoxTop, kWhite);
  Outline(g, kBoxLeft + 1, kBoxTop + 1, kBoxRight - kBoxLeft - 2, kBoxBottom - kBoxTop - 2, kBlack);
  constexpr int kCentre = (kBoxLeft + kBoxRight) / 2;
  DrawCentred(g, lines.number, kCentre, kLineY[0], kDarkGrey);
  DrawCentred(g, lines.statement, kCentre, kLineY[1], kBlack);
  DrawCentred(g, lines.keys, kCentre, kLineY[2], kBlue);
  DrawCentred(g, lines.verdict, kCentre, kLineY[3], phase == ExercisePhase::Right ? kGreen : kRed);
}

void DrawRegion(gfx::Graphics& g, const Intervals& r) {
  const int left = PlaneX(r.A1);
  const int right = PlaneX(r.A2);
  // B grows upward while screen rows count downward, so the upper end B2 gives the top row.
  const int top = PlaneY(r.B2);
  const int bottom = PlaneY(r.B1);
  // Two rings, the outer on the end points' lines and the inner a pixel inside them, and a
  // sparse shading of dots between them.
  Outline(g, left, top, right - left, bottom - top, kBlack);
  Outline(g, left + 1, top + 1, right - left - 2, bottom - top - 2, kBlack);
  // The dots stand five pixels apart and stop short of the inner ring: for left 100 and right 120
  // they fall at 105, 110 and 115, and the ring's right side is at 119.
  for (int y = top + 5; y < bottom - 2; y += 5) {
    for (int x = left + 5; x < right - 2; x += 5) g.PlotPoint(static_cast<float>(x), static_cast<float>(y), kBlack);
  }
}

void DrawPairMark(gfx::Graphics& g, std::array<int, 2> pair) {
  const int x = PlaneX(pair[0]);
  const int y = PlaneY(pair[1]);
  g.DrawLine(static_cast<float>(x - 3), static_cast<float>(y), static_cast<float>(x + 3), static_cast<float>(y),
             kBlack);
  g.DrawLine(static_cast<float>(x), static_cast<float>(y - 3), static_cast<float>(x), static_cast<float>(y + 3),
             kBlack);
  // Drawn last, since the two black arms cross at this pixel and would cover the red.
  g.PlotPoint(static_cast<float>(x), static_cast<float>(y), kRed);
}

void DrawCountField(gfx::Graphics& g, int count, bool open) {
  // The relation's cell gives way to the count: a caption and a box as wide as three digits.
  constexpr int kCellLeft = 331;
  constexpr int kCellWidth = 254;
  constexpr int kCountBoxX = 452;
  Paint(g, kCellLeft, panel::kBoxTop - 6, kCellWidth, 28, kGrey);
  for (int pass = 1; pass <= 2; ++pass) lettering::DrawText(g, "PARES =", 392 - pass, panel::kTextY, kBlack);
  Outline(g, kCountBoxX, panel::kBoxTop, 40, 15, open ? kRed : kGrey);
  DrawCentred(g, NumberText(count).substr(1), kCountBoxX + 21, panel::kTextY, open ? kRed : kBlack);
}

void DrawResults(gfx::Graphics& g, const std::vector<TaskRecord>& records, int total, std::uint64_t seed) {
  constexpr gfx::Figure kGround[] = {
      {0, 0, "c15", "r639 d349 l639 u349"},
      {20, 20, "", "p 7,15", 1},
  };
  gfx::DrawFigures(g, kGround);

  // The left half holds the words and the marks; the code area lies to its right.
  constexpr int kLeftCentre = 205;
  for (int pass = 1; pass <= 2; ++pass) {
    lettering::DrawText(g, "DESAFIOS", lettering::CentredX("DESAFIOS", kLeftCentre, 2) + 1 - pass, 45, kBlue, 2);
  }
  const Score score = ScoreOf(records);
  const std::array<std::pair<std::string_view, int>, 3> lines{{
      {"CERTAS DE PRIMEIRA", score.first},
      {"CERTAS DEPOIS DA DICA", score.afterHint},
      {"ERRADAS", score.wrong},
  }};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int y = 80 + 16 * static_cast<int>(i);
    for (int pass = 1; pass <= 2; ++pass) {
      lettering::DrawText(g, lines[i].first, 41 - pass, y, kBlack);
      lettering::DrawText(g, NumberText(lines[i].second), 241 - pass, y, kBlack);
    }
  }
  DrawCentred(g, "ACERTOS: " + gfx::Digits(score.first + score.afterHint) + " DE " + gfx::Digits(total), kLeftCentre,
              142, kBlue);

  // A mark for each task, ten to a row: its number over a box with the outcome's letter.
  constexpr int kMarkLeft = 30;
  constexpr int kMarkPitch = 36;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Mark& m = kMarks[static_cast<std::size_t>(records[i].outcome)];
    const int x = kMarkLeft + kMarkPitch * static_cast<int>(i % 10);
    const int y = 165 + 50 * static_cast<int>(i / 10);
    DrawCentred(g, gfx::Digits(static_cast<long long>(i) + 1), x + 12, y + 8, kDarkGrey);
    Paint(g, x, y + 13, 25, 19, m.ground);
    Outline(g, x, y + 13, 24, 18, kWhite);
    DrawCentred(g, m.letter, x + 13, y + 28, m.ink);
  }
  // The legend of the marks.
  for (std::size_t k = 0; k < kMarks.size(); ++k) {
    const int y = 278 + 14 * static_cast<int>(k);
    DrawCentred(g, kMarks[k].letter, 45, y, kMarks[k].ground == kYellow ? kBlack : kMarks[k].ground);
    for (int pass = 1; pass <= 2; ++pass) lettering::DrawText(g, kMarks[k].legend, 61 - pass, y, kBlack);
  }
  DrawCentred(g, "SEMENTE " + gfx::Digits(seed), kResultCodeArea.x + kResultCodeArea.width / 2,
              kResultCodeArea.y + kResultCodeArea.height + 25, kDarkGrey);
  DrawCentred(g, "ENTER: NOVO DESAFIO     ESC: SAIR", 320, 335, kBlack);
}

}  // namespace vortana::activity
