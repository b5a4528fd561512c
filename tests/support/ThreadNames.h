#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// Whether a thread of this process carries the name, in the kernel's form (cut to 15 characters).
inline bool ThreadRunsNamed(const QByteArray &kernelName)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == kernelName)
            return true;
    }
    return false;
}
