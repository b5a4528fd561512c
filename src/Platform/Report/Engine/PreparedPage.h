#pragma once

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <vector>

#include "Platform/Report/Layout/Layout.h"

namespace Report {

// Stands for the page number and the page count in a prepared text until the pages are counted.
inline constexpr QChar PageNumberMark = QChar(0xE000);
inline constexpr QChar TotalPagesMark = QChar(0xE001);

// One thing to draw on a prepared page, in pixels at 96 a inch from the paper's top-left corner.
struct PreparedItem {
    enum Kind { Text, Fill, Image, Line, Shape, Barcode };
    Kind kind = Text;
    QRectF rect;
    QString objectName;
    Frame frame;
    QColor fill;
    // Text
    QString text;
    Font font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = true;
    bool clipped = true;
    double gapX = 0, gapY = 0;
    int rotation = 0;
    bool htmlTags = false; // the text carries the small tag set of text objects
    // Image
    QImage image;
    bool keepAspectRatio = true;
    bool stretched = true;
    bool center = false;
    // Line and shape
    QLineF line;
    FrameLine pen;
    ShapeKind shape = ShapeKind::Rectangle;
    // Barcode
    QString barType;
    bool twoDimensional = false;
    bool showText = true;
};

// A page of a prepared report: its paper, the layout page it came from and what it shows.
struct PreparedPage {
    double paperWidth = 210, paperHeight = 297; // millimetres, as oriented
    Orientation orientation = Orientation::Portrait;
    QString layoutPageName;
    int tag = 0;
    int bin = -1, binOtherPages = -1;
    int pageNumber = 1;  // as printed: numbering restarts where a band asks for it
    int totalPages = 1;  // of the run of pages numbered together
    std::vector<PreparedItem> items;
};

// An entry of a prepared report's outline: what a band's outline text gave, where the band
// printed, and how deep it sits below the entries of the bands around it.
struct OutlineEntry {
    QString text;
    int page = 0;
    double top = 0; // pixels from the paper's top edge
    int level = 0;
};

} // namespace Report
