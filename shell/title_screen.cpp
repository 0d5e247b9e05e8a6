// The title screen: border, maker's mark, the two-row heading of big shadowed letters, the
// riveted plate with the activity's name and the credits, and the key legend. The turning
// graphs beside the plate are drawn afterwards by the title animation.
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "gfx/figure.hpp"
#include "text/plain_text.hpp"
#include "lettering/big_letters.hpp"
#include "words/screens.hpp"
#include "lettering/text_renderer.hpp"
#include "shell/maker_mark.hpp"
#include "shell/screens.hpp"

namespace vortana::shell {
namespace {

constexpr int kWhite = gfx::colour::kWhite;

using lettering::BigLetterPass;
constexpr int kLetterScale = 8;
constexpr int kTildeScale = 12;

void DrawHeading(gfx::Graphics& g, lettering::ColourTables& colours) {
  for (const words::screens::HeadingSlot& slot : words::screens::kHeading) {
    for (const BigLetterPass pass : lettering::kBigLetterPasses) {
      lettering::SetBigLetterPassColours(colours, pass);
      const int x = lettering::PassX(slot.offset, slot.x0, pass);
      lettering::DrawBigLetter(g, colours, slot.code, x, lettering::PassY(slot.offset, slot.y0, pass), kLetterScale,
                               pass);
      if (slot.tilde) {
        lettering::DrawBigLetter(g, colours, "til", x, lettering::PassY(slot.offset, slot.tildeY0, pass), kTildeScale,
                                 pass);
      }
    }
  }
}

void DrawPlate(gfx::Graphics& g) {
  // White octagon with cut corners, x 181 to 467 and y 205 to 303, filled dark grey, with a
  // black octagon one pixel outside it.
  constexpr gfx::Figure kPlate[] = {
      {184, 205, "c15", "r280 f3 d092 g3 l280 h3 u092 e3"},
      {200, 214, "", "p 08,15", 1},
      {183, 204, "c00", "r282 f3 d094 g3 l282 h3 u094 e3"},
  };
  gfx::DrawFigures(g, kPlate);
  // A rivet in each corner: a white ring with a black one a pixel up and left of it.
  struct Ring {
    int x, y;
    int colour;
  };
  constexpr Ring kRivets[] = {{190, 211, 15}, {189, 210, 0}, {458, 211, 15}, {457, 210, 0},
                              {190, 295, 15}, {189, 294, 0}, {458, 295, 15}, {457, 294, 0}};
  for (const Ring& r : kRivets) g.DrawEllipse(static_cast<float>(r.x), static_cast<float>(r.y), 2, r.colour);
}

void DrawActivityName(gfx::Graphics& g, const lettering::ColourTables& colours) {
  // Two passes in colour index 1, dark grey once the heading has remapped it, under two
  // yellow ones, each a pixel further left.
  constexpr std::array<std::size_t, 4> kColourIndexes{1, 1, 14, 14};
  for (int pass = 1; pass <= 4; ++pass) {
    const int colour = colours.ColorMap[kColourIndexes[static_cast<std::size_t>(pass) - 1]];
    lettering::DrawText(g, words::screens::kActivityName, colour, pass);
  }
}

void DrawCredit(gfx::Graphics& g, const words::screens::PlateCredit& c) {
  for (int pass = 1; pass <= 2; ++pass) {
    lettering::DrawText(g, c.line, pass == 1 ? c.colour1 : c.colour2, pass, c.yShift * pass);
  }
}

void DrawCredits(gfx::Graphics& g, const std::optional<TitleSet>& set) {
  namespace texts = words::screens;
  const std::size_t kept = set ? texts::kTitleSetFirstLine : texts::kPlateCredits.size();
  for (std::size_t i = 0; i < kept; ++i) DrawCredit(g, texts::kPlateCredits[i]);
  if (!set) return;
  // The set's lines on the rows of the activity's keys, centred, drawn as the credits are.
  const auto digits = [](int v) { return text::Digits(v); };
  const std::string lines[] = {
      set->tasks == 1 ? std::string(texts::kTitleSetOneTask)
                      : text::FilledIn(texts::kTitleSetTasks, [&](std::string_view) { return digits(set->tasks); }),
      std::string(texts::kTitleSetKeys),
      set->done == 0 ? std::string(texts::kTitleSetStart)
                     : text::FilledIn(texts::kTitleSetGoOn, [&](std::string_view) { return digits(set->done + 1); }),
  };
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    const texts::PlateCredit& row = texts::kPlateCredits[texts::kTitleSetFirstLine + i];
    const lettering::PlacedText placed = lettering::Centred(lines[i], {texts::kPlateCentre, row.line.y});
    // The first of them bold, as the plate's second line is: the mode is what the pupil reads first.
    DrawCredit(g, i == 0 ? texts::PlateCredit{placed, 0, kWhite, kWhite}
                         : texts::PlateCredit{placed, row.yShift, row.colour1, row.colour2});
  }
}

void DrawKeyLegend(gfx::Graphics& g) {
  // The white ENTER cap with its arrow, and the grey ESC cap with the arrow before it.
  constexpr gfx::Figure kLegend[] = {
      {10, 331, "c15", "r48 d12 l48 u12"},
      {63, 337, "c15", "r5 h2 f2 g2"},
      {600, 331, "c07", "r30 d12 l30 u12"},
      {591, 337, "c07", "r5 h2 f2 g2"},
  };
  gfx::DrawFigures(g, kLegend);
  // Two passes, each the left line and then the right one.
  for (int pass = 1; pass <= 2; ++pass) {
    lettering::DrawText(g, words::screens::kLegendLeft, 15, pass);
    lettering::DrawText(g, words::screens::kLegendRight, 7, pass);
  }
}

}  // namespace

void DrawTitleScreen(gfx::Graphics& g, lettering::ColourTables& colours, std::optional<TitleSet> set) {
  g.PlotPoint(0, 0);
  g.Draw("c15");
  g.Draw("r639 d349 l639 u349");
  DrawMakerMark(g);
  DrawHeading(g, colours);
  DrawPlate(g);
  DrawActivityName(g, colours);
  DrawCredits(g, set);
  DrawKeyLegend(g);
}

}  // namespace vortana::shell
