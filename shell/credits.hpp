// The credit lines of the title plate and of the foot of the exit screen, in the program's
// character coding: lowercase code letters for accented capitals ("c" Ç, "m" Ã, "u" Ú ...),
// "p" for the element-of sign and ";" for a comma.
#pragma once

#include <array>
#include <string_view>

namespace vortana::shell {

// One credit line of the plate, drawn in two passes (1, 2) from x - pass, y - yShift * pass,
// in colour1 then colour2.
struct PlateCredit {
  std::string_view text;
  int x;
  int y;
  int yShift;
  int colour1;
  int colour2;
};

// Lines with a black shadow one pixel down and right of the white text; the second line is
// drawn twice in white on one row, one pixel apart, which makes it bold.
inline constexpr std::array<PlateCredit, 6> kPlateCredits{{
    {"PRODUTO CARTESIANO", 265, 225, 1, 0, 15},
    {"ENTRE DOIS INTERVALOS ABERTOS", 206, 236, 0, 15, 15},
    {"OS PARES (X;Y): X p A; Y p B", 220, 252, 1, 0, 15},
    {"SETAS: MUDAM A; B E A COR", 220, 266, 1, 0, 15},
    {"ESPAcO: SORTEIO", 263, 280, 1, 0, 15},
    {"ENTER: ENCERRA", 263, 294, 1, 0, 15},
}};

// The plate's white octagon runs up to this column; every credit ends left of it.
inline constexpr int kPlateRightEdge = 467;

// The foot of the exit screen: a yellow line above the activity's name and a cyan one below it.
inline constexpr std::string_view kExitCreditTop = "O PRODUTO AXB REuNE OS PARES (X;Y) COM X p A E Y p B";
inline constexpr std::string_view kExitCreditBottom = "SETAS ESCOLHEM; ESPAcO SORTEIA E ENTER VOLTA AO PLANO";

}  // namespace vortana::shell
