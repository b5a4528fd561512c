#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// A folder no file can be written into, with the reason the program gives for it.
struct PlaceThatTakesNoFile {
    QString folder;
    QString reason;
};

// The places a user may aim a file at that take none: a folder that is not there, one that takes
// no new files (the system's process folder, which refuses even the superuser a test may run as),
// and a file where the folder should be (made in the scratch folder).
inline QList<PlaceThatTakesNoFile> PlacesThatTakeNoFile(const QString &scratch)
{
    const QString aFile = QDir(scratch).filePath(QStringLiteral("notes.txt"));
    QFile made(aFile);
    if (!made.open(QIODevice::WriteOnly))
        return {};
    made.close();
    return {
        {QDir(scratch).filePath(QStringLiteral("no such folder")), QStringLiteral("the folder does not exist")},
        {QStringLiteral("/proc"), QStringLiteral("the folder takes no new files")},
        {aFile, aFile + QStringLiteral(" is a file, not a folder")},
    };
}
