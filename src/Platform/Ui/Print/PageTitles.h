#pragma once

#include <QFont>
#include <QString>
#include <array>

class QPainter;
class QRect;

namespace Ui {

// The titles of a printed page's header or footer: left, centre and right. The texts
// "[Date & Time Printed]", "[Machine Name]" and "[Page # of Pages #]" stand for the print
// time, the computer's name and the page numbers.
struct PageTitles {
    enum Position { Left = 0, Center = 1, Right = 2 };
    std::array<QString, 3> titles;
    QFont font;

    bool isEmpty() const { return titles[0].isEmpty() && titles[1].isEmpty() && titles[2].isEmpty(); }
};

// A title with its placeholders replaced for that page.
QString ExpandPageTitle(const QString &title, int page, int pages);

// Draws the three titles in the band, at its top or bottom (`vertical`), the painter's font kept.
void DrawPageTitles(QPainter &painter, const QRect &band, const std::array<QString, 3> &titles, Qt::Alignment vertical, int page, int pages);

} // namespace Ui
