#include "support/Display/PlaceFit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>

#include "Platform/Ui/Layout/CaptionSpan.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"
#include "support/Display/FitTexts.h"
#include "support/Display/OwnCommands.h"

namespace Fit {

// A page that scrolls up and down reaches what it holds, but where its view ends across a
// caption or a value the user reads half of it (the tops of the letters, a field's upper
// half): the page is to show it whole or not at all. The rows of an item view scroll as its
// data's and are not looked at.
void PlaceFit::checkPartlyScrolled(const QWidget *widget, const QRect &whole, const QString &text)
{
    for (const QWidget *up = widget->parentWidget(); up && up != m_report.window(); up = up->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
        if (!area || area->viewport() != up)
            continue;
        const QRect in = QRect(up->mapTo(m_report.window(), QPoint(0, 0)), up->size()) & whole;
        if (in == whole)
            continue;
        // A text wrapped over lines is read line by line: a view may end between two.
        if (const auto *label = qobject_cast<const QLabel *>(widget)) {
            const QList<std::pair<int, int>> lines = Ui::WholeRowsInView::textLines(label);
            if (!lines.isEmpty()) {
                const int at = label->mapTo(m_report.window(), QPoint(0, 0)).y();
                for (const auto &[start, end] : lines) {
                    const QRect line(whole.left(), at + start, whole.width(), end - start);
                    const QRect lineIn = line & QRect(up->mapTo(m_report.window(), QPoint(0, 0)), up->size());
                    if (!lineIn.isEmpty() && lineIn.height() < line.height())
                        m_report.add(QStringLiteral("cut"), widget, text,
                            QStringLiteral("a line %1 of %2 px high shown at the edge of %3's view").arg(lineIn.height()).arg(line.height()).arg(NameOf(area)));
                }
                return;
            }
        }
        // A field or a button may lose a pixel or two of its frame; a label's or a group's
        // letters not one.
        const int frame = qobject_cast<const QLabel *>(widget) || qobject_cast<const QGroupBox *>(widget) ? 0 : 2;
        if (!in.isEmpty() && in.height() < whole.height() - frame && !qobject_cast<const QAbstractItemView *>(area))
            m_report.add(QStringLiteral("cut"), widget, text,
                QStringLiteral("%1 of %2 px high shown at the edge of %3's view").arg(in.height()).arg(whole.height()).arg(NameOf(area)));
        return;
    }
}

// A field's value, or a choice's caption, half under the edge of a page's view.
void PlaceFit::checkFieldInView(const QWidget *widget)
{
    QString text;
    // An editable choice's field is the choice's own.
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget); edit && !qobject_cast<const QComboBox *>(widget->parentWidget()))
        text = edit->displayText().isEmpty() ? edit->placeholderText() : edit->displayText();
    else if (const auto *combo = qobject_cast<const QComboBox *>(widget))
        text = combo->currentText();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(widget); button && !qobject_cast<const QTabBar *>(widget->parentWidget())
             && !qobject_cast<const QAbstractItemView *>(widget->parentWidget()) && !IsOwnCommand(widget))
        text = ShownCaption(button->text()).isEmpty() ? button->toolTip() : ShownCaption(button->text());
    else
        return;
    const QRect whole(widget->mapTo(m_report.window(), QPoint(0, 0)), widget->size());
    bool scrolled = false;
    if (const QRect shown = m_report.visibleRect(widget, &scrolled) & whole; scrolled && !shown.isEmpty() && shown != whole)
        checkPartlyScrolled(widget, whole, text);
}

// A panel's caption half under the edge of a page's view: a group's title, a tab, a list's
// column headings.
void PlaceFit::checkCaptionInView(const QWidget *widget)
{
    const QRect span = Ui::CaptionSpan(widget);
    if (span.isEmpty())
        return;
    const QStringList captions = CaptionsOf(widget);
    const auto *tabs = qobject_cast<const QTabBar *>(widget);
    for (int index = 0; index < (tabs ? tabs->count() : 1); ++index) {
        if (tabs && !tabs->isTabVisible(index))
            continue;
        const QRect part = tabs ? tabs->tabRect(index) & span : span;
        const QString text = tabs ? ShownCaption(tabs->tabText(index)) : captions.join(QLatin1Char(' '));
        const QRect whole(widget->mapTo(m_report.window(), part.topLeft()), part.size());
        bool scrolled = false;
        if (const QRect shown = m_report.visibleRect(widget, &scrolled) & whole; scrolled && !shown.isEmpty() && shown != whole)
            checkPartlyScrolled(widget, whole, text);
    }
}

void PlaceFit::checkPlace(const QWidget *widget)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    if (!button || qobject_cast<const QTabBar *>(widget->parentWidget()))
        return;
    bool scrolled = false;
    const QRect shown = m_report.visibleRect(widget, &scrolled);
    const QRect whole(widget->mapTo(m_report.window(), QPoint(0, 0)), widget->size());
    QString text = ShownCaption(button->text()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (text.isEmpty())
        text = button->toolTip();
    // The screen's own buttons are not content: one the page scrolls out of view, or part
    // of it, is reached only by scrolling.
    if (scrolled && shown != whole && IsOwnCommand(widget)) {
        m_report.add(QStringLiteral("scrolled away"), widget, text,
            QStringLiteral("%1 of %2 px shown; the rest only by scrolling %3")
                .arg(shown.width() * shown.height()).arg(whole.width() * whole.height()).arg(NameOf(scrollingArea(widget))));
        return;
    }
    placeFaults(widget, scrolled ? shown : whole, shown, text);
    checkClearOfScrollBars(widget, whole, shown, text);
}

// A scroll bar standing over a button (a page's bar over the end of a row of buttons, over the
// menu's arrow of the row's last one) takes the clicks meant for the part it covers, and hides
// what the button says there. A page scrolls up and down, not sideways: a button that reaches
// past the side of its view stands under the bar there, whether the view cuts it or another
// area's bar is drawn over it. A button the page scrolled down under a bar along its foot is
// content, reached by scrolling; the buttons in a list's rows scroll as its data.
void PlaceFit::checkClearOfScrollBars(const QWidget *button, const QRect &whole, const QRect &shown, const QString &text)
{
    if (shown.isEmpty())
        return;
    for (const QWidget *up = button->parentWidget(); up && up != m_report.window(); up = up->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(up))
            return;
    // Sideways the whole button, in the height of it in view.
    const QRect across(whole.left(), shown.top(), whole.width(), shown.height());
    for (const QScrollBar *bar : m_report.window()->findChildren<QScrollBar *>()) {
        if (bar->window() != m_report.window() || !bar->isVisibleTo(m_report.window()))
            continue;
        const QRect over = m_report.visibleRect(bar) & (bar->orientation() == Qt::Vertical ? across : shown);
        if (over.isEmpty())
            continue;
        const QWidget *area = bar->parentWidget();
        while (area && !qobject_cast<const QAbstractScrollArea *>(area) && area != m_report.window())
            area = area->parentWidget();
        m_report.add(QStringLiteral("under scroll bar"), button, text,
            QStringLiteral("%1 x %2 px of it under %3's scroll bar").arg(over.width()).arg(over.height()).arg(NameOf(area ? area : bar)));
    }
}

// The nearest scroll area around the widget that scrolls up and down.
const QWidget *PlaceFit::scrollingArea(const QWidget *widget)
{
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(up); area && area->verticalScrollBar()->isVisible())
            return area;
    return widget->window();
}

// A button's place: wholly inside the window's visible area and on the screen.
void PlaceFit::placeFaults(const QWidget *widget, const QRect &whole, const QRect &shown, const QString &text)
{
    if (whole.isEmpty())
        return;
    if (shown != whole)
        m_report.add(QStringLiteral("hidden"), widget, text, QStringLiteral("%1 of %2 px shown").arg(shown.width() * shown.height()).arg(whole.width() * whole.height()));
    const QRect global(m_report.window()->mapToGlobal(whole.topLeft()), whole.size());
    if (!m_report.screen().contains(global))
        m_report.add(QStringLiteral("off screen"), widget, text, QStringLiteral("at %1,%2 %3 x %4").arg(global.x()).arg(global.y()).arg(global.width()).arg(global.height()));
}

} // namespace Fit
