#pragma once

#include <QFile>

#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/MemTable.h"

// Each test reads its own entries: the day's entries go from the table and from the disk (a
// terminal saves each entry as it is made, and a save merges what is on disk back in).
inline void ForgetTodaysLog()
{
    DMLog->FDMemTableLog->emptyDataSet();
    QFile::remove(DMLog->GetDayFileName());
    QFile::remove(DMLog->GetDayTextFileName());
}
