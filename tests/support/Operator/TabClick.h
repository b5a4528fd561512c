#pragma once

#include <QApplication>
#include <QTabBar>
#include <QTest>

// The user clicks the tab of that caption among the window's tab bars; false when none shows it.
inline bool ClickTab(QWidget *window, const QString &caption)
{
    for (QTabBar *bar : window->findChildren<QTabBar *>())
        for (int tab = 0; tab < bar->count(); ++tab)
            if (bar->tabText(tab) == caption && bar->isTabVisible(tab)) {
                // A tab the bar has scrolled away is brought in as its scroll arrows would.
                if (!bar->rect().contains(bar->tabRect(tab).center()))
                    bar->setCurrentIndex(tab);
                else
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
                QApplication::processEvents();
                return true;
            }
    return false;
}
