#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "Platform/Report/Engine/PreparedPage.h"

namespace Report {

// The texts of prepared pages laid into a table for the spreadsheet exports: one column per
// distinct left edge over all pages, one row per distinct top edge of a page, the pages one
// below the other. A text that reads as a number is the number.
struct PageTextGrid {
    struct Cell {
        int row = 0, column = 0;
        QVariant value; // a double or a string
        const PreparedItem *item = nullptr;
    };
    std::vector<Cell> cells;   // by page, then row, then column
    std::vector<int> pageRows; // the first row of each page
    int rowCount = 0;
    int columnCount = 0;
    std::vector<double> columnWidths; // pixels, from one left edge to the next

    static PageTextGrid of(const std::vector<PreparedPage> &pages);
};

// A text as a number when it is one in the C locale or the system's ("1,234.5", "12.5 "), else
// null.
QVariant NumberOfText(const QString &text);

} // namespace Report
