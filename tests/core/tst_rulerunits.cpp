/*
 * Checks the ruler's unit helpers: ties round to the even neighbour, centimetres turn into pixels
 * at a given dpi and into points at 72 per inch, and snapping moves a value to the nearest 0.25
 * cm.
 */
#include "core/editor/rulerunits.h"

#include <gtest/gtest.h>

using namespace kelp::editor;

TEST(RulerUnits, RoundsHalvesToEven)
{
    const std::pair<double, int> cases[] = {{18.5, 18}, {19.5, 20}, {18.9, 19}, {18.49, 18},
        {-0.5, 0}, {-1.5, -2}, {0.0, 0}, {28.3464, 28}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(roundHalfEven(in), out) << in;
}

TEST(RulerUnits, EditRectangleAndMarginLineFromTheLeftMargin)
{
    // 0.5 cm at 96 dpi is 18.9 pixels: the text starts at 19, the line stands at 18.
    EXPECT_EQ(editRectLeft(0.5, 96), 19);
    EXPECT_EQ(marginLineX(editRectLeft(0.5, 96)), 18);
    EXPECT_EQ(editRectLeft(0, 96), 0);
    EXPECT_EQ(editRectLeft(2.54, 96), 96);
    // 1 cm at 120 dpi is 120 / 2.54 = 47.24 pixels, which rounds to 47.
    EXPECT_EQ(editRectLeft(1.0, 120), 47); // 47.24
}

TEST(RulerUnits, CentimetresPointsAndSnapping)
{
    EXPECT_NEAR(cmToPoints(1.0), 28.3464566929, 1e-9);
    EXPECT_NEAR(pointsToCm(72.0), 2.54, 1e-12);
    EXPECT_EQ(cmToWholePoints(1.27), 36);
    EXPECT_EQ(cmToWholePoints(0.5), 14); // 14.17

    // 1.13 / 0.25 = 4.52 rounds to 5, giving 1.25; 1.12 gives 4.48, which rounds to 4, giving 1.0.
    EXPECT_DOUBLE_EQ(snapCm(1.13, true), 1.25);
    EXPECT_DOUBLE_EQ(snapCm(1.12, true), 1.0);
    EXPECT_DOUBLE_EQ(snapCm(1.13, false), 1.13);
    EXPECT_DOUBLE_EQ(snapCm(0.1, true), 0.0);
}
