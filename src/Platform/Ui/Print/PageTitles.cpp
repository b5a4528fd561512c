/*
 * Draws the left, centre and right titles of a page's header or footer. Placeholders are replaced
 * only as a title is drawn, so the same titles give each page its own number.
 */
#include "Platform/Ui/Print/PageTitles.h"

#include <QDateTime>
#include <QLocale>
#include <QPainter>

#include "Platform/Sys/Desktop/ComputerInfo.h"

namespace Ui {

QString ExpandPageTitle(const QString &title, int page, int pages)
{
    QString text = title;
    text.replace(QStringLiteral("[Date & Time Printed]"), QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat));
    text.replace(QStringLiteral("[Machine Name]"), Sys::ComputerName());
    // Page 2 of 5 gives "Page 2 of 5".
    text.replace(QStringLiteral("[Page # of Pages #]"), QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    return text;
}

void DrawPageTitles(QPainter &painter, const QRect &band, const std::array<QString, 3> &titles, Qt::Alignment vertical, int page, int pages)
{
    // In the order of the titles array: left, centre, right.
    const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    for (int i = 0; i < 3; ++i)
        if (!titles[size_t(i)].isEmpty())
            painter.drawText(band, int(horizontal[i] | vertical), ExpandPageTitle(titles[size_t(i)], page, pages));
}

} // namespace Ui
