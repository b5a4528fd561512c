#include "support/Display/WindowManagerView.h"

#include <QList>
#include <QScreen>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

#include "support/Display/WindowFit.h"

QRect FrameOnScreen(const QWidget *window)
{
    const auto ask = [](const QString &id, const QStringList &options) {
        QProcess xwininfo;
        xwininfo.start(QStringLiteral("xwininfo"), options + QStringList{QStringLiteral("-id"), id});
        xwininfo.waitForFinished(5000);
        return QString::fromLatin1(xwininfo.readAllStandardOutput());
    };
    const auto value = [](const QString &answer, const QString &name) {
        const QRegularExpressionMatch match = QRegularExpression(QRegularExpression::escape(name) + QStringLiteral(":\\s+(-?\\w+)")).match(answer);
        return match.hasMatch() ? match.captured(1) : QString();
    };
    const QString parent = value(ask(QString::number(window->winId()), {QStringLiteral("-tree")}), QStringLiteral("Parent window id"));
    const QString frame = ask(parent, {});
    return QRect(value(frame, QStringLiteral("Absolute upper-left X")).toInt(), value(frame, QStringLiteral("Absolute upper-left Y")).toInt(),
                 value(frame, QStringLiteral("Width")).toInt(), value(frame, QStringLiteral("Height")).toInt());
}

bool StackedAbove(const QWidget *window, const QWidget *below)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished(5000);
    const QString stacking = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> order;
    for (const QString &id : stacking.section(QLatin1Char('#'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        order << id.trimmed().toULongLong(nullptr, 16);
    if (!below->windowHandle() || !window->windowHandle())
        return false;
    const qsizetype under = order.indexOf(below->windowHandle()->winId());
    return under >= 0 && order.indexOf(window->windowHandle()->winId()) > under;
}

bool OnTheNotebookAndTheOffice(const QWidget *mainWindow)
{
    const QSize office(1366, 768);
    const QSize screen = ScreenSize();
    if (screen != SmallScreen && screen != office) {
        for (const QSize &size : {SmallScreen, office}) {
            const ScreenSizeRun run = RunCurrentTestOnScreen(size);
            EXPECT_TRUE(run.passed) << run.output.toStdString();
        }
        return false;
    }
    EXPECT_TRUE(mainWindow) << "the program did not start";
    return mainWindow && QTest::qWaitFor([&] { return mainWindow->frameGeometry().size() == screen; }, 10000);
}

bool WaitUntilFramed(const QWidget *window)
{
    return QTest::qWaitFor([window] { return FrameOnScreen(window) != QRect(window->mapToGlobal(QPoint(0, 0)), window->size()); }, 5000);
}

bool MaximiseOn(QWidget *mainWindow, QScreen *monitor)
{
    mainWindow->setWindowState(Qt::WindowNoState);
    QTest::qWaitFor([&] { return !(mainWindow->windowState() & Qt::WindowMaximized) && !mainWindow->isMaximized(); }, 5000);
    mainWindow->setGeometry(QRect(monitor->availableGeometry().topLeft() + QPoint(60, 80), QSize(640, 400)));
    QTest::qWaitFor([&] { return mainWindow->screen() == monitor; }, 5000);
    mainWindow->setWindowState(Qt::WindowMaximized);
    return QTest::qWaitFor([&] {
        return mainWindow->screen() == monitor && FrameOnScreen(mainWindow).intersected(monitor->geometry()).size() == monitor->availableGeometry().size();
    }, 10000);
}
