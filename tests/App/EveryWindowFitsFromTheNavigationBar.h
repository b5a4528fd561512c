#pragma once

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>
#include <QWizard>
#include <functional>
#include <gtest/gtest.h>

#include "EveryWindowFits.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "support/Operator/Dialogs.h"

// The windows the navigation bar's items open: each item whose caption ends in "..." promises a
// window, and each is looked at as it first shows, over the screen it was chosen on.
class EveryWindowFitsFromTheNavigationBar : public EveryWindowFits {
protected:
    static QWidgetList shownWindows()
    {
        QWidgetList shown;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup)
                shown << window;
        return shown;
    }
    // Looks at the window the action opens, a modal dialog it waits for or a window of its own
    // that it leaves open, and closes it. Fails where it opens none and tells nothing, and where
    // the window does not stand over the main window it was opened from.
    QStringList lookAtTheWindowOf(const QString &place, const std::function<void()> &open,
                                  const std::function<QStringList(QWidget *)> &lookCloser = {}, bool promised = true)
    {
        const QWidgetList before = shownWindows();
        const qsizetype told = answers->texts().size();
        QStringList faults;
        bool seen = false, alerted = false;
        const auto lookAt = [&](QWidget *window) {
            (void)QTest::qWaitForWindowExposed(window, 5000);
            settle();
            faults << lookAtEachTab(place + QStringLiteral(" | ") + window->windowTitle(), window);
            const QWindow *owner = window->windowHandle() ? window->windowHandle()->transientParent() : nullptr;
            if (owner != form->windowHandle())
                faults << place + QStringLiteral(" | \"%1\" does not stand over the main window (its owner: %2)")
                                      .arg(window->windowTitle(), owner ? owner->title() : QStringLiteral("none"));
            if (lookCloser)
                faults << lookCloser(window);
            seen = true;
        };
        QTimer waiting;
        waiting.setInterval(20);
        QObject::connect(&waiting, &QTimer::timeout, [&] {
            // A dialog, or a window of the program's own that waits for its closing (the map).
            QWidget *modal = ModalWindowWaitingForAnAnswer();
            if (!modal || before.contains(modal) || qobject_cast<Ui::MessageDialogForm *>(modal) || !modal->isVisible())
                return;
            waiting.stop();
            lookAt(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        });
        waiting.start();
        open();
        waiting.stop();
        settle();
        for (QWidget *window : shownWindows()) {
            if (before.contains(window) || qobject_cast<Ui::MessageDialogForm *>(window))
                continue;
            // An alert popping up in the corner tells the outcome and closes by itself.
            if (window->testAttribute(Qt::WA_ShowWithoutActivating)) {
                alerted = true;
                continue;
            }
            const QPointer<QWidget> opened(window);
            lookAt(window);
            if (opened)
                opened->close();
            settle();
        }
        if (promised && !seen && !alerted && answers->texts().size() == told)
            faults << place + QStringLiteral(": opened no window and told nothing");
        return faults;
    }
    // Chooses the item as the user does: its button in the bar, or, where the bar has no room
    // for it, the same item in the menu of the bar's More button.
    void chooseNavItem(Ui::NavBarItem *item)
    {
        if (QToolButton *button = navItemButton(item)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        for (QMenu *more : form->dxNavBar1->findChildren<QMenu *>())
            for (QAction *entry : more->actions())
                if (entry->text() == item->caption() && more->parentWidget() && more->parentWidget()->isVisible()) {
                    entry->trigger();
                    return;
                }
        ADD_FAILURE() << "the bar offers no way to " << item->caption().toStdString();
    }
    // The items of the bar's shown groups that promise a window, each once, as the screen shows them.
    QList<Ui::NavBarItem *> itemsThatOpenAWindow() const
    {
        QList<Ui::NavBarItem *> items;
        for (Ui::NavBarGroup *group : form->dxNavBar1->groups())
            if (group->isVisible())
                for (Ui::NavBarItem *item : group->links())
                    if (item->isVisible() && item->isEnabled() && item->caption().endsWith(QLatin1String("...")) && !items.contains(item)
                        && (!item->action() || (item->action()->isVisible() && item->action()->isEnabled())))
                        items << item;
        return items;
    }
    // The words a button shows or tells in its tip; "..." at their end promises a window.
    static bool promisesAWindow(const QString &words) { return words.endsWith(QLatin1String("...")) || words.endsWith(QChar(0x2026)); }
    static QString wordsOf(const QAbstractButton *button)
    {
        if (promisesAWindow(button->text()))
            return button->text();
        if (auto *tool = qobject_cast<const QToolButton *>(button); tool && tool->defaultAction() && promisesAWindow(tool->defaultAction()->text()))
            return tool->defaultAction()->text();
        return promisesAWindow(button->toolTip()) ? button->toolTip() : QString();
    }
    // The ways to a window that a window's buttons offer, each once, as the window shows them: a
    // button whose words end in "...", and an entry ending so in the menu a button drops. An
    // action the navigation bar already offers is left to the bar's walk.
    struct WayToAWindow {
        QString words;
        std::function<void()> choose;
    };
    QList<WayToAWindow> waysToAWindowIn(QWidget *window, QStringList &taken) const
    {
        QList<const QAction *> offered;
        for (const Ui::NavBarItem *item : form->dxNavBar1->items())
            if (item->action())
                offered << item->action();
        QList<WayToAWindow> ways;
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (!button->isVisible() || !button->isEnabled() || form->dxNavBar1->isAncestorOf(button))
                continue;
            auto *tool = qobject_cast<QToolButton *>(button);
            if (tool && tool->menu()) {
                for (QAction *entry : tool->menu()->actions())
                    if (entry->isVisible() && entry->isEnabled() && promisesAWindow(entry->text()) && !offered.contains(entry)
                        && !taken.contains(entry->text().remove(QLatin1Char('&')))) {
                        taken << entry->text().remove(QLatin1Char('&'));
                        ways << WayToAWindow{entry->text().remove(QLatin1Char('&')), [entry = QPointer<QAction>(entry)] {
                                                 if (entry)
                                                     entry->trigger();
                                             }};
                    }
                continue;
            }
            const QString words = wordsOf(button).remove(QLatin1Char('&'));
            if (words.isEmpty() || (tool && tool->defaultAction() && offered.contains(tool->defaultAction())) || taken.contains(words))
                continue;
            taken << words;
            ways << WayToAWindow{words, [button = QPointer<QAbstractButton>(button)] {
                                     if (button)
                                         QTest::mouseClick(button, Qt::LeftButton);
                                 }};
        }
        return ways;
    }
    // Looks at the window each way of the window's buttons opens, on each tab of its tab widgets
    // in turn as the user goes through them; the places are named with the words given and added
    // to opened.
    QStringList lookAtWhatTheButtonsOpen(QWidget *window, const QString &words, QStringList &opened)
    {
        QStringList faults;
        QStringList taken;
        onEachTab(window, [&] {
            for (const WayToAWindow &way : waysToAWindowIn(window, taken)) {
                const QString place = words + QStringLiteral(", the button ") + way.words;
                opened << place;
                faults << lookAtTheWindowOf(place, way.choose);
            }
        });
        return faults;
    }
    // The walk done on the window as it shows, then on each other tab of its tab widgets chosen in
    // turn, as the user goes through them; the tab first shown is chosen again afterwards.
    static void onEachTab(QWidget *window, const std::function<void()> &walk)
    {
        walk();
        for (QTabWidget *found : window->findChildren<QTabWidget *>()) {
            const QPointer<QTabWidget> tabs(found);
            if (!tabs || !tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int tab = 0; tab < tabs->count() && tabs; ++tab) {
                if (tab == shown || !tabs->isTabVisible(tab) || !tabs->isTabEnabled(tab))
                    continue;
                tabs->setCurrentIndex(tab);
                settle();
                walk();
            }
            if (tabs)
                tabs->setCurrentIndex(shown);
            settle();
        }
    }
    // Whether an editor item shows buttons in its cells (a file's Open, a folder's Select, an
    // address's Email, a password's View).
    static bool hasButtons(const Ui::EditRepositoryItem *item)
    {
        return item && item->kind() == Ui::EditRepositoryItem::Kind::ButtonEdit && !item->buttons.isEmpty();
    }
    // The editor a cell shows once the user clicks into it, its buttons at its end; null where the
    // cell takes no editing.
    static Ui::ButtonEdit *openCell(QAbstractItemView *view, const QModelIndex &index)
    {
        view->setFocus();
        view->scrollTo(index);
        view->setCurrentIndex(index);
        if (!qobject_cast<Ui::ButtonEdit *>(view->indexWidget(index)))
            view->edit(index);
        settle();
        return qobject_cast<Ui::ButtonEdit *>(view->indexWidget(index));
    }
    // Each button of the cell's editor clicked as the user clicks it, the window it opens looked
    // at: one whose words end in "..." promises a window, the others (Clear, View Password) may
    // act in the cell. The row is left as stored: the cell closed, the edit cancelled.
    QStringList lookAtTheCellsButtons(const QString &place, QAbstractItemView *view, const QModelIndex &index, Data::Dataset *rows,
                                      const Ui::EditRepositoryItem *item, QStringList &opened)
    {
        QStringList faults;
        const QPointer<QAbstractItemView> watched(view);
        for (int button = 0; button < item->buttons.size() && watched; ++button) {
            Ui::ButtonEdit *edit = openCell(view, index);
            if (!edit)
                break;
            const Ui::EditRepositoryItem::Button &words = item->buttons.at(button);
            const QString hint = QString(words.hint.isEmpty() ? words.caption : words.hint).remove(QLatin1Char('&'));
            const QString where = place + QStringLiteral(", its button ") + (hint.isEmpty() ? QString::number(button + 1) : hint);
            opened << where;
            QToolButton *shown = nullptr;
            const QList<QAction *> actions = edit->actions();
            for (QToolButton *tool : edit->findChildren<QToolButton *>())
                if (button < actions.size() && tool->defaultAction() == actions.at(button))
                    shown = tool;
            if (!shown || !shown->isVisible()) {
                faults << where + QStringLiteral(": the button does not show in its cell");
                continue;
            }
            const QPointer<QToolButton> target(shown);
            faults << lookAtTheWindowOf(where, [target] {
                if (target)
                    QTest::mouseClick(target, Qt::LeftButton);
            }, {}, promisesAWindow(hint));
        }
        if (watched)
            if (QWidget *editor = watched->indexWidget(index))
                QTest::keyClick(editor, Qt::Key_Escape);
        if (rows && rows->isEditing())
            rows->cancel();
        settle();
        return faults;
    }
    // The cells with buttons of the window's lists (on their first row, as the user clicks into
    // one) and of its inspectors (each row), each button's window looked at; the places are named
    // with the words given and added to opened.
    QStringList lookAtWhatTheCellsOpen(QWidget *window, const QString &words, QStringList &opened)
    {
        QStringList faults;
        for (Ui::GridTableView *found : window->findChildren<Ui::GridTableView *>()) {
            const QPointer<Ui::GridTableView> grid(found);
            if (!grid || !grid->isVisible() || !grid->options.editing || grid->visibleRowCount() == 0 || grid->isGroupRow(0))
                continue;
            for (int at = 0; grid && at < grid->columns().size(); ++at) {
                const Ui::GridColumn *column = grid->column(at);
                if (!column->visible || !hasButtons(column->repositoryItem))
                    continue;
                const QModelIndex index = grid->table()->model()->index(0, at);
                faults << lookAtTheCellsButtons(words + QStringLiteral(", the list's ") + column->shownCaption(), grid->table(), index,
                                                grid->dataSet(), column->repositoryItem, opened);
            }
        }
        faults << lookAtWhatTheEditsButtonsOpen(window, words, opened);
        for (Ui::VerticalGrid *found : window->findChildren<Ui::VerticalGrid *>()) {
            const QPointer<Ui::VerticalGrid> inspector(found);
            if (!inspector || !inspector->isVisible() || inspector->recordWithheld() || !inspector->dataSet() || !inspector->dataSet()->isActive()
                || inspector->dataSet()->recordCount() == 0)
                continue;
            for (const QModelIndex &index : editorCells(inspector)) {
                if (!inspector)
                    break;
                const auto *row = static_cast<const Ui::VerticalGridRow *>(index.internalPointer());
                faults << lookAtTheCellsButtons(words + QStringLiteral(", the inspector's ") + row->caption, inspector, index, inspector->dataSet(),
                                                row->repositoryItem, opened);
            }
        }
        return faults;
    }
    // The buttons at the end of the window's own edits (a folder's Select Folder, a file's Open,
    // a password's View), outside lists, each clicked and its window looked at; a button that
    // clears the edit opens nothing and is left alone.
    QStringList lookAtWhatTheEditsButtonsOpen(QWidget *window, const QString &words, QStringList &opened)
    {
        QStringList faults;
        for (Ui::ButtonEdit *found : window->findChildren<Ui::ButtonEdit *>()) {
            const QPointer<Ui::ButtonEdit> edit(found);
            bool inAList = false;
            for (const QWidget *up = edit->parentWidget(); up && !inAList; up = up->parentWidget())
                inAList = qobject_cast<const QAbstractItemView *>(up);
            if (inAList || !edit->isVisible() || !edit->isEnabled())
                continue;
            for (QToolButton *found : edit->findChildren<QToolButton *>()) {
                const QPointer<QToolButton> button(found);
                if (!edit || !button || !button->isVisible() || !button->defaultAction())
                    continue;
                const QString hint = button->defaultAction()->toolTip().remove(QLatin1Char('&'));
                if (hint.contains(QLatin1String("Clear"), Qt::CaseInsensitive))
                    continue;
                const QString where = words + QStringLiteral(", the edit ") + edit->objectName() + QStringLiteral(", its button ") + hint;
                opened << where;
                faults << lookAtTheWindowOf(where, [button] {
                    if (button)
                        QTest::mouseClick(button, Qt::LeftButton);
                }, {}, promisesAWindow(hint));
            }
        }
        return faults;
    }
    // The value cells of an inspector's rows that show buttons, in the rows' order, under their
    // categories opened.
    static QList<QModelIndex> editorCells(Ui::VerticalGrid *inspector, const QModelIndex &parent = {})
    {
        QList<QModelIndex> cells;
        const QAbstractItemModel *model = inspector->model();
        for (int at = 0; at < model->rowCount(parent); ++at) {
            const QModelIndex caption = model->index(at, 0, parent);
            const auto *row = static_cast<const Ui::VerticalGridRow *>(caption.internalPointer());
            if (row && row->visible && row->kind() == Ui::VerticalGridRow::Kind::Editor && hasButtons(row->repositoryItem)
                && !inspector->isRowHidden(at, parent))
                cells << model->index(at, 1, parent);
            if (model->rowCount(caption) > 0) {
                inspector->expand(caption);
                cells << editorCells(inspector, caption);
            }
        }
        return cells;
    }
};
