#pragma once

#include <QCalendarWidget>
#include <QList>
#include <set>

namespace Ui {

// A month calendar holding any set of days: a click selects one day, Ctrl+click adds or removes
// a day, Shift+click selects the run of days from the last clicked one. Every change of the
// selection, by the user or by code, is told with its first and last day.
class DateNavigator : public QCalendarWidget {
    Q_OBJECT
public:
    explicit DateNavigator(QWidget *parent = nullptr);

    // The calendar's date; setting it shows its month and selects that one day.
    QDate date() const { return selectedDate(); }
    void setDate(const QDate &date);
    // The selected days, ascending.
    QList<QDate> selectedDays() const { return QList<QDate>(m_days.begin(), m_days.end()); }
    void clearDaySelection();
    // Selects first ... first + count - 1 (at least the one day) and makes first the date.
    void selectDays(const QDate &first, int count);
    void toggleDay(const QDate &day);

signals:
    void daySelectionChanged(const QDate &first, const QDate &last);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void dayClicked(const QDate &day);
    void tell();

    std::set<QDate> m_days;
    QDate m_anchor;
    bool m_silent = false;
};

} // namespace Ui
