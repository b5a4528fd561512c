#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

namespace Fit {

// What the checks of one window share: the window, the screen it is to fit, and the faults found,
// each named by its kind, the widget and the text it shows.
class FitReport {
public:
    FitReport(const QWidget *window, const QRect &screen) : m_window(window), m_screen(screen) {}

    const QWidget *window() const { return m_window; }
    const QRect &screen() const { return m_screen; }
    const QStringList &faults() const { return m_faults; }

    void add(const QString &kind, const QWidget *widget, const QString &text, const QString &detail);
    // A text shortened with an ellipsis (but for one whose tool tip gives it whole), or one that
    // needs more room than it has, is cut.
    void cutUnless(const QWidget *widget, const QString &text, int needed, int room);

    // The part of the widget that its window shows, in the window's coordinates: the widget
    // clipped by each widget around it. Clipping by a page that scrolls up and down (or by an
    // item view, whose rows scroll) is the content's and allowed; *scrolled says it happened.
    QRect visibleRect(const QWidget *widget, bool *scrolled = nullptr) const;

private:
    const QWidget *m_window;
    QRect m_screen;
    QStringList m_faults;
};

} // namespace Fit
