/*
 * Offers small value functions on points and rectangles with double coordinates, and converts them
 * to and from Qt's integer types. Functions that take a non-const reference change their argument
 * in place; the others return a new value. Comparisons go through AreDoublePointsEqual and so
 * share one tolerance.
 */
#include "Helper/System/DoubleGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

int roundHalfEven(double value)
{
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return int(std::nearbyint(value));
}

} // namespace

TDoublePoint DoublePoint(double x, double y)
{
    return {x, y};
}

bool AreDoublePointsEqual(const TDoublePoint &a, const TDoublePoint &b)
{
    // Each axis is tested on its own, and a difference of exactly DefaultEpsilon already counts as
    // unequal.
    return std::fabs(a.X - b.X) < DefaultEpsilon && std::fabs(a.Y - b.Y) < DefaultEpsilon;
}

void OffsetDoublePoint(TDoublePoint &point, double dx, double dy)
{
    point.X += dx;
    point.Y += dy;
}

void ScaleDoublePoint(TDoublePoint &point, double factor)
{
    point.X *= factor;
    point.Y *= factor;
}

double DoublePointDistance(const TDoublePoint &a, const TDoublePoint &b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

QPoint PointFromDoublePoint(const TDoublePoint &point)
{
    // nearbyint follows the rounding mode, which is to nearest, halves to even, unless changed.
    return {roundHalfEven(point.X), roundHalfEven(point.Y)};
}

TDoublePoint DoublePointFromPoint(const QPoint &point)
{
    return {double(point.x()), double(point.y())};
}

TDoubleRect DoubleRect(double x1, double y1, double x2, double y2)
{
    // Accepts any two opposite corners and sorts them, so Left <= Right and Top <= Bottom hold in
    // the result.
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

void VerifyDoubleRect(TDoubleRect &rect)
{
    if (rect.Left > rect.Right)
        std::swap(rect.Left, rect.Right);
    if (rect.Top > rect.Bottom)
        std::swap(rect.Top, rect.Bottom);
}

bool AreDoubleRectsEqual(const TDoubleRect &a, const TDoubleRect &b)
{
    return AreDoublePointsEqual(a.topleft(), b.topleft()) && AreDoublePointsEqual(a.bottomright(), b.bottomright());
}

void OffsetDoubleRect(TDoubleRect &rect, double dx, double dy)
{
    rect.Left += dx;
    rect.Right += dx;
    rect.Top += dy;
    rect.Bottom += dy;
}

void ScaleDoubleRect(TDoubleRect &rect, double sx, double sy)
{
    // The top left corner stays put: 10 to 20 scaled by 2 becomes 10 to 30.
    rect.Right = rect.Left + (rect.Right - rect.Left) * sx;
    rect.Bottom = rect.Top + (rect.Bottom - rect.Top) * sy;
}

void InflateDoubleRect(TDoubleRect &rect, double dx, double dy)
{
    // Every edge moves, so 10 to 20 inflated by 2 becomes 8 to 22, four wider.
    rect.Left -= dx;
    rect.Right += dx;
    rect.Top -= dy;
    rect.Bottom += dy;
}

void IntersectDoubleRect(const TDoubleRect &r1, const TDoubleRect &r2, TDoubleRect &result)
{
    // Touching edges count as meeting: 0 to 10 and 10 to 20 give a result with Left and Right both
    // 10.
    if (r2.Right >= r1.Left && r2.Left <= r1.Right && r1.Top <= r2.Bottom && r2.Top <= r1.Bottom) {
        result = {std::max(r1.Left, r2.Left), std::max(r1.Top, r2.Top), std::min(r1.Right, r2.Right),
                  std::min(r1.Bottom, r2.Bottom)};
    } else {
        result = EmptyDoubleRect;
    }
}

bool IsDoubleRectEmpty(const TDoubleRect &rect)
{
    // Both corners must coincide; a rectangle with no width but some height is not empty.
    return AreDoublePointsEqual(rect.topleft(), rect.bottomright());
}

QRect RectFromDoubleRect(const TDoubleRect &rect)
{
    // QRect includes its right and bottom pixels, so 0 to 10 gives a width() of 11.
    return QRect(QPoint(roundHalfEven(rect.Left), roundHalfEven(rect.Top)),
                 QPoint(roundHalfEven(rect.Right), roundHalfEven(rect.Bottom)));
}

TDoubleRect DoubleRectFromRect(const QRect &rect)
{
    TDoubleRect result{double(rect.left()), double(rect.top()), double(rect.right()), double(rect.bottom())};
    // An empty QRect has its right edge left of its left one: a default QRect runs from 0 to -1
    // and becomes -1 to 0.
    VerifyDoubleRect(result);
    return result;
}

bool DoublePointInRect(const TDoublePoint &point, const TDoubleRect &rect)
{
    // All four edges belong to the rectangle.
    return rect.Left <= point.X && point.X <= rect.Right && rect.Top <= point.Y && point.Y <= rect.Bottom;
}

TDoublePoint ULeft(const TDoubleRect &rect)
{
    return {rect.Left, rect.Top};
}

TDoublePoint URight(const TDoubleRect &rect)
{
    return {rect.Right, rect.Top};
}

TDoublePoint LLeft(const TDoubleRect &rect)
{
    return {rect.Left, rect.Bottom};
}

TDoublePoint LRight(const TDoubleRect &rect)
{
    return {rect.Right, rect.Bottom};
}
