/*
 * Pins down the numeric rules of the double-precision point and rectangle helpers: tolerance,
 * corner order, touching edges and rounding. Each test builds its own values, so the tests share
 * no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "Helper/System/DoubleGeometry.h"

namespace {

TEST(DoubleGeometry, PointsAreEqualWithinTheEpsilonOnly)
{
    EXPECT_TRUE(AreDoublePointsEqual(DoublePoint(0, 0), DoublePoint(0.5e-08, 0)));
    // The bound is exclusive: a difference of exactly 1e-08 on one coordinate already makes the
    // points differ.
    EXPECT_FALSE(AreDoublePointsEqual(DoublePoint(0, 0), DoublePoint(1e-08, 0)));
    EXPECT_FALSE(AreDoublePointsEqual(DoublePoint(0, 0), DoublePoint(0, -1e-08)));
    EXPECT_TRUE(AreDoubleRectsEqual(DoubleRect(0, 0, 1, 1), {0.5e-08, 0, 1, 1 - 0.5e-08}));
    EXPECT_FALSE(AreDoubleRectsEqual(DoubleRect(0, 0, 1, 0), {0, 0, 1, 1e-08}));
}

TEST(DoubleGeometry, EmptyNeedsBothSidesWithinTheEpsilon)
{
    // Zero width alone is not empty, since the height is still 10.
    EXPECT_FALSE(IsDoubleRectEmpty({3, 0, 3, 10}));
    EXPECT_TRUE(IsDoubleRectEmpty({3, 4, 3, 4}));
    EXPECT_TRUE(IsDoubleRectEmpty({0, 4, 0.5e-08, 4}));
    EXPECT_FALSE(IsDoubleRectEmpty({0, 4, 1e-08, 4}));
}

TEST(DoubleGeometry, OnlyTheNormalisingOperationsOrderCorners)
{
    const TDoubleRect r = DoubleRect(5, 7, 1, 2);
    EXPECT_EQ(r.Left, 1);
    EXPECT_EQ(r.Top, 2);
    EXPECT_EQ(r.Right, 5);
    EXPECT_EQ(r.Bottom, 7);
    TDoubleRect reversed{5, 7, 1, 2};
    OffsetDoubleRect(reversed, 1, 1);
    EXPECT_EQ(reversed.Left, 6) << "offset keeps the corners as given";
    // The offset gave 6, 8, 2, 3; ordering the corners swaps both pairs to 2, 3, 6, 8.
    VerifyDoubleRect(reversed);
    EXPECT_EQ(reversed.Left, 2);
    EXPECT_EQ(reversed.Bottom, 8);
    const QRect integer = RectFromDoubleRect({5, 7, 1, 2});
    EXPECT_EQ(integer.left(), 5) << "the integer form is not normalised";
    EXPECT_EQ(DoubleRectFromRect(QRect(QPoint(5, 7), QPoint(1, 2))).Left, 1);
}

TEST(DoubleGeometry, IntersectionCountsTouchingEdges)
{
    // Starts with values no case expects, so a call that leaves the result unwritten fails.
    TDoubleRect result{9, 9, 9, 9};
    IntersectDoubleRect({0, 0, 2, 2}, {2, 0, 4, 2}, result);
    EXPECT_TRUE(AreDoubleRectsEqual(result, {2, 0, 2, 2}));
    IntersectDoubleRect({0, 0, 2, 2}, {1, 1, 3, 3}, result);
    EXPECT_TRUE(AreDoubleRectsEqual(result, {1, 1, 2, 2}));
    IntersectDoubleRect({0, 0, 2, 2}, {2.5, 0, 4, 2}, result);
    EXPECT_TRUE(AreDoubleRectsEqual(result, EmptyDoubleRect));
}

TEST(DoubleGeometry, RoundingScalingAndContainment)
{
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    EXPECT_EQ(PointFromDoublePoint(DoublePoint(2.5, 3.5)), QPoint(2, 4));
    EXPECT_EQ(PointFromDoublePoint(DoublePoint(-2.5, 2.4)), QPoint(-2, 2));
    TDoubleRect r{1, 1, 3, 5};
    // The top left corner stays put: width 2 becomes 4, height 4 becomes 2.
    ScaleDoubleRect(r, 2, 0.5);
    EXPECT_TRUE(AreDoubleRectsEqual(r, {1, 1, 5, 3}));
    InflateDoubleRect(r, 1, 1);
    EXPECT_TRUE(AreDoubleRectsEqual(r, {0, 0, 6, 4}));
    // The right and bottom edges count as inside.
    EXPECT_TRUE(DoublePointInRect(DoublePoint(6, 4), r));
    EXPECT_FALSE(DoublePointInRect(DoublePoint(6.01, 4), r));
    EXPECT_DOUBLE_EQ(DoublePointDistance(DoublePoint(0, 0), DoublePoint(3, 4)), 5);
    EXPECT_TRUE(AreDoublePointsEqual(URight(r), DoublePoint(6, 0)));
    EXPECT_TRUE(AreDoublePointsEqual(LLeft(r), DoublePoint(0, 4)));
}

} // namespace
