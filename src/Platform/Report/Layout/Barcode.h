#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

#include "Platform/Report/Layout/Layout.h"

namespace Report {

// Draws a barcode or 2D code of the layout's kind ("bcCode128", "bcCodeEAN13", "bcCodeQR" ...)
// into a rectangle of the painter's device, with libzint. Returns the encoder's complaint
// (data the code cannot hold, a kind it does not know), having drawn nothing, or empty.
QString PaintBarcode(QPainter &painter, const QRectF &rect, const QString &barType, bool twoDimensional,
                     const QString &data, bool showText, const QFont &font, const QColor &color);

// Why the code of that kind cannot hold the data (the encoder's complaint), or empty when it can.
QString BarcodeProblem(const QString &barType, bool twoDimensional, const QString &data);

// Whether the layout's bar type is one we can draw.
bool IsKnownBarType(const QString &barType);

} // namespace Report
