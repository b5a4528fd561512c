#pragma once

#include <QDateTime>
#include <QString>

// What a value read from this computer's settings store depended on: the store's file, its
// size and time of change, and the count of writes this program made through any store. Two
// equal stamps mean nobody changed the settings in between, so a value read once can be kept
// (the lists that name their unit at every open read no settings file).
struct SettingsFileStamp {
    QString fileName;
    qint64 size = -1;
    QDateTime changed;
    quint64 writes = 0;

    // The stamp of the store as it stands now: a look at the file, no read of it.
    static SettingsFileStamp Current();
    bool operator==(const SettingsFileStamp &other) const = default;
};
