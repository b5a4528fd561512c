#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Stands in for the desktop's opener (xdg-open): the only program on the PATH while it lives, it
// notes each address it is given and ends with the exit code it was made with. A negative code
// leaves no opener at all on the PATH.
class FakeOpener {
public:
    explicit FakeOpener(int exitCode = 0);
    ~FakeOpener();
    FakeOpener(const FakeOpener &) = delete;
    FakeOpener &operator=(const FakeOpener &) = delete;

    QStringList opened() const;
    // Waits for `count` addresses (the opener runs on its own); false when they do not come.
    bool waitForOpened(int count) const;
    // The addresses after waiting for `count` of them, or a moment when none is expected.
    QStringList openedAfterWait(int count = 1) const;

private:
    QTemporaryDir m_folder;
    QString m_log;
    QByteArray m_path;
};
