#pragma once

#include <QPoint>
#include <QRect>

// Points and rectangles in double precision, with equality within a tolerance. Only
// DoubleRect, VerifyDoubleRect and DoubleRectFromRect put a rectangle's corners in order; every
// other operation takes the coordinates as they are.
struct TDoublePoint {
    double X = 0;
    double Y = 0;
};

struct TDoubleRect {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;

    TDoublePoint topleft() const { return {Left, Top}; }
    TDoublePoint bottomright() const { return {Right, Bottom}; }
    double X1() const { return Left; }
    double Y1() const { return Top; }
    double X2() const { return Right; }
    double Y2() const { return Bottom; }
};

constexpr double DefaultEpsilon = 1e-08;
constexpr TDoubleRect EmptyDoubleRect{};
constexpr TDoublePoint EmptyPoint{};

TDoublePoint DoublePoint(double x, double y);
bool AreDoublePointsEqual(const TDoublePoint &a, const TDoublePoint &b);
void OffsetDoublePoint(TDoublePoint &point, double dx, double dy);
void ScaleDoublePoint(TDoublePoint &point, double factor);
double DoublePointDistance(const TDoublePoint &a, const TDoublePoint &b);
// Each coordinate to the nearest whole number, halves to the even one.
QPoint PointFromDoublePoint(const TDoublePoint &point);
TDoublePoint DoublePointFromPoint(const QPoint &point);

TDoubleRect DoubleRect(double x1, double y1, double x2, double y2);
void VerifyDoubleRect(TDoubleRect &rect);
bool AreDoubleRectsEqual(const TDoubleRect &a, const TDoubleRect &b);
void OffsetDoubleRect(TDoubleRect &rect, double dx, double dy);
// About the top-left corner.
void ScaleDoubleRect(TDoubleRect &rect, double sx, double sy);
void InflateDoubleRect(TDoubleRect &rect, double dx, double dy);
// Touching edges overlap (a result of zero width or height); apart, the result is empty.
void IntersectDoubleRect(const TDoubleRect &r1, const TDoubleRect &r2, TDoubleRect &result);
// Both width and height within the tolerance of 0.
bool IsDoubleRectEmpty(const TDoubleRect &rect);
QRect RectFromDoubleRect(const TDoubleRect &rect);
TDoubleRect DoubleRectFromRect(const QRect &rect);
// Edges included.
bool DoublePointInRect(const TDoublePoint &point, const TDoubleRect &rect);
TDoublePoint ULeft(const TDoubleRect &rect);
TDoublePoint URight(const TDoubleRect &rect);
TDoublePoint LLeft(const TDoubleRect &rect);
TDoublePoint LRight(const TDoubleRect &rect);
