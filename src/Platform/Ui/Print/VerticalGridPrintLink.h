#pragma once

#include <QPointer>
#include <QString>

class QPagedPaintDevice;

namespace Ui {

class VerticalGrid;

// The printout of a record inspector: every row of the current record, collapsed or not, one
// under the other, category headings shaded grey, each row's caption beside its value as the
// inspector shows it; a page header with the title and a footer with the page number.
class VerticalGridPrintLink {
public:
    explicit VerticalGridPrintLink(VerticalGrid *grid) : m_grid(grid) {}

    QString title;

    // Prints on the device's pages; returns the number of pages.
    int print(QPagedPaintDevice *device) const;

private:
    QPointer<VerticalGrid> m_grid;
};

} // namespace Ui
