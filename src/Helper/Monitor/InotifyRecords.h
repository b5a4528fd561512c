#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

// One change record as inotify hands it over: the watch it belongs to, the event bits, the
// cookie that pairs the two halves of a move, and the entry's name relative to the watched
// directory (empty for events of the directory itself).
struct TInotifyRecord {
    int Watch = -1;
    quint32 Mask = 0;
    quint32 Cookie = 0;
    QString Name;
};

// Splits the bytes of one read of an inotify descriptor into records. A record cut short at
// the end of the bytes is dropped.
class TInotifyRecordParser {
public:
    static std::vector<TInotifyRecord> Parse(const char *bytes, qsizetype length);
    static std::vector<TInotifyRecord> Parse(const QByteArray &bytes) { return Parse(bytes.constData(), bytes.size()); }
};
