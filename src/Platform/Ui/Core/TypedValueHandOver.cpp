#include "Platform/Ui/Core/TypedValueHandOver.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>

namespace Ui {

namespace {

// An editor without a line of its own (a list to choose from, a check box) handed over: what it
// holds is its row's until it is written into again.
constexpr const char *HandedOver = "vendrelHandedOver";

// A line that was not typed into since it opened, or since it was last handed over, holds the
// row's own value: handing it over again would only mark an unchanged row as edited.
bool typedInto(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->isModified();
    return true;
}

// The editor open on the view's current cell, if any.
QWidget *openEditorOf(const QAbstractItemView *view)
{
    if (!view->isVisible())
        return nullptr;
    const QModelIndex current = view->currentIndex();
    QWidget *editor = current.isValid() ? view->indexWidget(current) : nullptr;
    return editor && editor->isVisible() ? editor : nullptr;
}

// Whether the editor holds what its row does not (written into) or its row's own (handed over).
void markWritten(QWidget *editor, bool written)
{
    editor->setProperty(HandedOver, !written);
    QList<QLineEdit *> lines = editor->findChildren<QLineEdit *>();
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        lines.prepend(line);
    for (QLineEdit *line : lines)
        line->setModified(written);
}

} // namespace

void CommitOpenCellsWithin(const QWidget *screen)
{
    if (!screen)
        return;
    // Every kind of list and inspector alike: the view's own hand-over of an editor to its
    // delegate, as the editor's closing would run it.
    for (QAbstractItemView *view : screen->findChildren<QAbstractItemView *>()) {
        QWidget *editor = openEditorOf(view);
        if (!editor || !typedInto(editor))
            continue;
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(view->currentIndex());
        if (!delegate)
            continue;
        emit delegate->commitData(editor);
        // The row holds the text now: the cell shows the row again, so that a move to another
        // record shows that record's value and never writes this text over it as the cell closes.
        markWritten(editor, false);
    }
}

void DropOpenCellsWithin(const QWidget *screen)
{
    if (!screen)
        return;
    for (QAbstractItemView *view : screen->findChildren<QAbstractItemView *>()) {
        QWidget *editor = openEditorOf(view);
        if (!editor)
            continue;
        // The delegate's own road for Escape: the editor closes and the row's value shows.
        QAbstractItemDelegate *delegate = view->itemDelegateForIndex(view->currentIndex());
        if (delegate)
            emit delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

bool TypedInto(const QWidget *editor)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(editor))
        return line->isModified();
    const QList<QLineEdit *> lines = editor->findChildren<QLineEdit *>();
    if (lines.isEmpty())
        return !editor->property(HandedOver).toBool();
    return std::any_of(lines.cbegin(), lines.cend(), [](const QLineEdit *line) { return line->isModified(); });
}

void MarkTypedInto(QWidget *editor)
{
    markWritten(editor, true);
}

void HandTypedValuesToTheirRows(QWidget *screen)
{
    if (!screen)
        return;
    CommitOpenCellsWithin(screen);
    QWidget *focused = screen->window()->focusWidget();
    if (!focused || focused == screen || !screen->isAncestorOf(focused) || !screen->isVisible())
        return;
    if (focused->isActiveWindow()) {
        screen->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The window is not the active one (a question's box, another program): the focus cannot
    // move now, and the box or cell is told it is left, as it would be when the focus moves.
    QFocusEvent left(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(focused, &left);
}

} // namespace Ui
