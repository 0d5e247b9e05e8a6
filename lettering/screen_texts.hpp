// Every text the screens draw, with its place, screen by screen, in the program's character
// coding: lowercase code letters for accented capitals ("c" Ç, "m" Ã, "u" Ú ...), "p" for the
// element-of sign, ";" for a comma and "#" for a dash. A text is placed by the left edge of its
// first cell and its baseline; bold and shadowed lettering draws it again a pixel or two away
// (the screens say how). Blanks inside a text hold cells free, for a value written into them or
// for a key cap drawn around a word.
#pragma once

#include <array>

#include "lettering/text_renderer.hpp"

namespace vortana::lettering::texts {

// --- the title screen -----------------------------------------------------------------------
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

}  // namespace vortana::lettering::texts
