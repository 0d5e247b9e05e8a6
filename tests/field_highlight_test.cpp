// Switching one panel field between its red highlighted look and its normal look, for the
// four end points with one- and two-digit values and for the colour field.
#include <gtest/gtest.h>

#include "activity/field_highlight.hpp"
#include "activity/panel_text.hpp"
#include "activity/plane.hpp"
#include "tests/activity_support.hpp"

namespace vortana::activity {
namespace {

using namespace testing_support;

TEST(FieldHighlight, EndPointFieldsTurnRedAndBackWithOneAndTwoDigits) {
  struct Case {
    Field field;
    int value;
    int firstDigitCell;  // x of the first digit's cell in the first pass
  };
  const Case cases[] = {
      {Field::A1, 1, 76},   {Field::A1, 0, 76},  {Field::A1, 26, 72},  {Field::A1, 10, 72}, {Field::A2, 9, 116},
      {Field::A2, 10, 112}, {Field::B1, 0, 236}, {Field::B1, 18, 232}, {Field::B2, 5, 276}, {Field::B2, 12, 272},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "field " << static_cast<int>(c.field) << " = " << c.value);
    Screen s;
    DrawActivityScreen(s.g, s.state);  // the start values, so the old digits must be wiped
    EndPoint(s.state, c.field) = c.value;
    s.state.SelectedField = c.field;
    const int fieldX = panel::EndPointBoxX(c.field);
    const Region box{fieldX, 327, fieldX + 23, 342};

    HighlightField(s.g, s.state);
    EXPECT_EQ(s.g.DrawScale(), 4);
    const PixelSet red = ExpectedHighlight(c.field, c.value);
    EXPECT_EQ(PixelsOf(s.g, 4, kPanelStrip), red);
    EXPECT_EQ(PixelsOf(s.g, 7, box).size() + red.size(), 24U * 16U);  // no old digit is left
    // The digits' cells: the text is a blank and the digits, so the first digit is one cell in.
    const PixelSet digit = TextPixels(NumberText(c.value).substr(1, 1), c.firstDigitCell, 338);
    for (const Point& p : digit) EXPECT_EQ(s.g.Pixel(p.x, p.y), 4) << p;

    RestoreField(s.g, s.state);
    EXPECT_TRUE(PixelsOf(s.g, 4, kPanelStrip).empty());
    // The normal look keeps the number where the highlight put it.
    const PixelSet black = FieldTextPixels(c.field, c.value);
    EXPECT_EQ(PixelsOf(s.g, 0, box), black);
    EXPECT_EQ(PixelsOf(s.g, 7, box).size() + black.size(), 24U * 16U);
  }
}

TEST(FieldHighlight, TheColourFieldFramesItsCaption) {
  Screen s;
  DrawActivityScreen(s.g, s.state);
  s.state.SelectedField = Field::Colour;
  HighlightField(s.g, s.state);
  const PixelSet red = ExpectedHighlight(Field::Colour, 0);
  EXPECT_EQ(PixelsOf(s.g, 4, kColourStrip), red);
  EXPECT_TRUE(PixelsOf(s.g, 0, kColourStrip).empty());  // the red caption covers the black one
  EXPECT_TRUE(PixelsOf(s.g, 4, kPanelStrip).empty());

  RestoreField(s.g, s.state);
  EXPECT_TRUE(PixelsOf(s.g, 4, kColourStrip).empty());
  // The caption comes back whole, also in column 609 that the plain box had cut.
  EXPECT_EQ(PixelsOf(s.g, 0, kColourStrip), BoldTextPixels("COR", 603, 338));
  for (const Point& p : Outline(591, 325, 631, 345)) EXPECT_EQ(s.g.Pixel(p.x, p.y), 7) << p;
}

}  // namespace
}  // namespace vortana::activity
