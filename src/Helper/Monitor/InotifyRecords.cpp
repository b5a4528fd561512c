#include "Helper/Monitor/InotifyRecords.h"

#include <cstring>
#include <sys/inotify.h>

std::vector<TInotifyRecord> TInotifyRecordParser::Parse(const char *bytes, qsizetype length)
{
    std::vector<TInotifyRecord> records;
    qsizetype offset = 0;
    while (offset + qsizetype(sizeof(inotify_event)) <= length) {
        inotify_event head;
        std::memcpy(&head, bytes + offset, sizeof head);
        const qsizetype nameStart = offset + qsizetype(sizeof(inotify_event));
        if (nameStart + qsizetype(head.len) > length)
            break;
        TInotifyRecord record;
        record.Watch = head.wd;
        record.Mask = head.mask;
        record.Cookie = head.cookie;
        if (head.len > 0) {
            // The name is padded with NULs up to the record's length.
            const char *name = bytes + nameStart;
            record.Name = QString::fromLocal8Bit(name, qsizetype(strnlen(name, head.len)));
        }
        records.push_back(std::move(record));
        offset = nameStart + qsizetype(head.len);
    }
    return records;
}
