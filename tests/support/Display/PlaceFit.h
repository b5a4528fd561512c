#pragma once

#include "support/Display/FitReport.h"

class QWidget;
class QString;
class QRect;

namespace Fit {

// Where the widgets stand: a button (or tab) wholly inside its window's visible area and on the
// screen, the screen's own buttons not scrolled away, and no caption or value half under the
// edge of a page's view.
class PlaceFit {
public:
    explicit PlaceFit(FitReport &report) : m_report(report) {}

    // A page that scrolls up and down reaches what it holds, but where its view ends across a
    // caption or a value the user reads half of it (the tops of the letters, a field's upper
    // half): the page is to show it whole or not at all. The rows of an item view scroll as its
    // data's and are not looked at.
    void checkPartlyScrolled(const QWidget *widget, const QRect &whole, const QString &text);
    // A field's value, or a choice's caption, half under the edge of a page's view.
    void checkFieldInView(const QWidget *widget);
    // A panel's caption half under the edge of a page's view: a group's title, a tab, a list's
    // column headings.
    void checkCaptionInView(const QWidget *widget);
    void checkPlace(const QWidget *widget);
    // A button's place: wholly inside the window's visible area and on the screen.
    void placeFaults(const QWidget *widget, const QRect &whole, const QRect &shown, const QString &text);

private:
    // A button a scroll bar stands over, in part or whole.
    void checkClearOfScrollBars(const QWidget *button, const QRect &whole, const QRect &shown, const QString &text);
    // The nearest scroll area around the widget that scrolls up and down.
    static const QWidget *scrollingArea(const QWidget *widget);

    FitReport &m_report;
};

} // namespace Fit
