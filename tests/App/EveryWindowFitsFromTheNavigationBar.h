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
                                  const std::function<QStringList(QWidget *)> &lookCloser = {})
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
            QWidget *modal = QApplication::activeModalWidget();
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
        if (!seen && !alerted && answers->texts().size() == told)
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
        const auto walk = [&] {
            for (const WayToAWindow &way : waysToAWindowIn(window, taken)) {
                const QString place = words + QStringLiteral(", the button ") + way.words;
                opened << place;
                faults << lookAtTheWindowOf(place, way.choose);
            }
        };
        walk();
        for (const QPointer<QTabWidget> tabs : window->findChildren<QTabWidget *>()) {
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
        return faults;
    }
};
