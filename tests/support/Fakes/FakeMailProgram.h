#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The desktop's mail program as xdg-email finds it: a script first on PATH that writes each
// argument it was given on a line of its own and ends with the exit code asked for. The list
// appears whole, once every argument is in it. PATH is the test's own again when this goes.
class FakeMailProgram {
public:
    explicit FakeMailProgram(int exitCode = 0) : m_path(qgetenv("PATH"))
    {
        QFile script(m_folder.filePath(QStringLiteral("xdg-email")));
        if (!script.open(QIODevice::WriteOnly))
            return;
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1.part'; done\n/bin/mv '%1.part' '%1'\nexit %2\n")
                         .arg(log())
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", m_folder.path().toLocal8Bit());
    }
    ~FakeMailProgram() { qputenv("PATH", m_path); }
    FakeMailProgram(const FakeMailProgram &) = delete;
    FakeMailProgram &operator=(const FakeMailProgram &) = delete;

    bool wasStarted() const { return QFileInfo::exists(log()); }
    // The arguments' lines; an argument of several lines (the body) gives one line for each.
    QStringList arguments() const
    {
        QFile file(log());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
    }

private:
    QString log() const { return m_folder.filePath(QStringLiteral("args.txt")); }

    QTemporaryDir m_folder;
    QByteArray m_path;
};
