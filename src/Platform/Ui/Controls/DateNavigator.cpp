/*
 * Keeps its own ordered set of picked days beside the single date QCalendarWidget holds, and
 * paints the cells from that set. Clicks and calls from code end in the same steps: change the
 * set, repaint the cells, then signal the span from its first to its last day. The day a
 * Shift+click run starts from is kept apart from the set.
 */
#include "Platform/Ui/Controls/DateNavigator.h"

#include <QApplication>
#include <QPainter>
#include <QToolButton>

#include "Platform/Ui/Controls/MenuArrowRoom.h"

namespace Ui {

DateNavigator::DateNavigator(QWidget *parent) : QCalendarWidget(parent)
{
    setGridVisible(false);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    connect(this, &QCalendarWidget::clicked, this, &DateNavigator::dayClicked);
    // The month's button drops the months at any click and draws its arrow over the month's
    // name: it is as wide as the longest month with the arrow beside it, whichever month shows.
    if (auto *month = findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))) {
        QStringList months;
        for (int number = 1; number <= 12; ++number)
            months << locale().standaloneMonthName(number, QLocale::LongFormat);
        LeaveRoomForMenuArrow(month, months);
    }
}

void DateNavigator::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    selectDays(date, 1);
}

void DateNavigator::clearDaySelection()
{
    m_days.clear();
    updateCells();
    tell();
}

void DateNavigator::selectDays(const QDate &first, int count)
{
    m_days.clear();
    // A count of 0 or less still selects the first day.
    for (int i = 0; i < qMax(1, count); ++i)
        m_days.insert(first.addDays(i));
    m_anchor = first;
    m_silent = true;
    setSelectedDate(first);
    m_silent = false;
    updateCells();
    tell();
}

void DateNavigator::toggleDay(const QDate &day)
{
    // Erasing returns 0 for a day not in the set, which is then added.
    if (!m_days.erase(day))
        m_days.insert(day);
    m_anchor = day;
    updateCells();
    tell();
}

void DateNavigator::dayClicked(const QDate &day)
{
    const Qt::KeyboardModifiers keys = QApplication::keyboardModifiers();
    if (keys & Qt::ControlModifier) {
        toggleDay(day);
    } else if ((keys & Qt::ShiftModifier) && m_anchor.isValid()) {
        const QDate from = qMin(m_anchor, day);
        const QDate anchor = m_anchor;
        // With the anchor on the 10th and a click on the 7th, this selects 3 + 1 = 4 days from the
        // 7th. It also moves the anchor to the 7th, so the 10th is put back for the next
        // Shift+click.
        selectDays(from, int(from.daysTo(qMax(anchor, day))) + 1);
        m_anchor = anchor;
    } else {
        selectDays(day, 1);
    }
}

void DateNavigator::tell()
{
    // Gaps are not told: the 3rd and the 9th alone give 3rd to 9th. An empty set gives two invalid
    // dates.
    if (m_days.empty())
        emit daySelectionChanged(QDate(), QDate());
    else
        emit daySelectionChanged(*m_days.begin(), *m_days.rbegin());
}

void DateNavigator::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const bool selected = m_days.count(date) > 0;
    painter->save();
    painter->fillRect(rect, selected ? palette().highlight() : palette().base());
    QColor text = selected ? palette().highlightedText().color() : palette().text().color();
    // Selection goes before the greying of other months, and that before the weekend's red.
    if (!selected && date.month() != monthShown())
        text = palette().color(QPalette::Disabled, QPalette::Text);
    else if (!selected && date.dayOfWeek() >= Qt::Saturday)
        text = QColor(0xc0, 0x30, 0x30);
    painter->setPen(text);
    painter->drawText(rect, Qt::AlignCenter, QString::number(date.day()));
    if (date == QDate::currentDate()) {
        painter->setPen(palette().highlight().color());
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

} // namespace Ui
