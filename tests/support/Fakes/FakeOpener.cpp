#include "FakeOpener.h"

#include <QFile>
#include <QTest>

FakeOpener::FakeOpener(int exitCode) : m_path(qgetenv("PATH"))
{
    m_log = m_folder.filePath("opened.txt");
    if (exitCode >= 0) {
        QFile script(m_folder.filePath("xdg-open"));
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\nexit %2\n").arg(m_log).arg(exitCode).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    qputenv("PATH", m_folder.path().toLocal8Bit());
}

FakeOpener::~FakeOpener()
{
    qputenv("PATH", m_path);
}

QStringList FakeOpener::opened() const
{
    QFile file(m_log);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool FakeOpener::waitForOpened(int count) const
{
    return QTest::qWaitFor([&] { return opened().size() >= count; }, 10000);
}

QStringList FakeOpener::openedAfterWait(int count) const
{
    (void)QTest::qWaitFor([&] { return opened().size() >= count; }, count ? 10000 : 500);
    return opened();
}
