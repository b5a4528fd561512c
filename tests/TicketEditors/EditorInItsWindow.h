#pragma once

#include <QTest>
#include <QWidget>

// An opened editor shown in the main window as its tile shows it; false when the window never
// came on screen.
inline bool ShowInTheMainWindow(QWidget *mainWindow, QWidget *editor)
{
    mainWindow->show();
    editor->setParent(mainWindow);
    editor->show();
    return QTest::qWaitForWindowExposed(mainWindow);
}
