/*
 * Keeps the faults as one growing list of formatted lines and answers two questions for the
 * checks: is a text cut, and how much of a widget is in view. cutUnless reports through add, and
 * leaves shortened texts to the tool tip tests of FitTexts. visibleRect records nothing; its
 * caller judges the result.
 */
#include "support/Display/FitReport.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QWidget>

#include "support/Display/FitTexts.h"

namespace Fit {

void FitReport::add(const QString &kind, const QWidget *widget, const QString &text, const QString &detail)
{
    m_faults << QStringLiteral("%1: %2 \"%3\" (%4)").arg(kind, NameOf(widget), text, detail);
}

void FitReport::cutUnless(const QWidget *widget, const QString &text, int needed, int room)
{
    // Once a text holds an ellipsis, needed and room no longer count: only its tool tip can excuse
    // it.
    if (text.contains(Ellipsis)) {
        if (!WholeInItsToolTip(widget, text) && !ResultNoteWholeInItsToolTip(widget, text))
            add(QStringLiteral("cut"), widget, text, QStringLiteral("shortened to fit"));
    } else if (needed > room)
        add(QStringLiteral("cut"), widget, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(room));
}

// The widget must lie inside m_window, as mapTo needs an ancestor. *scrolled is only ever set to
// true, so the caller starts it at false.
QRect FitReport::visibleRect(const QWidget *widget, bool *scrolled) const
{
    QRect shown(widget->mapTo(m_window, QPoint(0, 0)), widget->size());
    for (const QWidget *up = widget->parentWidget(); up && up != m_window; up = up->parentWidget()) {
        const QRect before = shown;
        const QRect around(up->mapTo(m_window, QPoint(0, 0)), up->size());
        shown &= around;
        if (shown == before || !scrolled)
            continue;
        // Only a scroll area's viewport scrolls its content; clipping by a plain parent leaves
        // *scrolled alone.
        const auto *area = qobject_cast<const QAbstractScrollArea *>(up->parentWidget());
        if (!area || area->viewport() != up)
            continue;
        const bool upAndDown = before.left() >= around.left() && before.right() <= around.right();
        if (qobject_cast<const QAbstractItemView *>(area) || (upAndDown && area->verticalScrollBar()->isVisible()))
            *scrolled = true;
    }
    return shown;
}

} // namespace Fit
