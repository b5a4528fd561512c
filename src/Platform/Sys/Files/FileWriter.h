#pragma once

#include <QByteArray>
#include <QString>

#include "Platform/Sys/Program/VdError.h"

namespace Sys {

// A file that could not be replaced. The old file is as it was. `isNewFailure` is true for the
// first failure in the file's folder since that folder was last written to successfully, so
// that a caller who writes often (the log) tells the user once and not at every entry.
class FileWriteError : public VdError {
public:
    FileWriteError(QString message, int systemError, bool isNewFailure)
        : VdError(std::move(message)), m_systemError(systemError), m_newFailure(isNewFailure)
    {
    }
    int systemError() const { return m_systemError; }
    bool isNewFailure() const { return m_newFailure; }

private:
    int m_systemError;
    bool m_newFailure;
};

// Replaces the content of a file as a whole. The new content goes to a temporary file beside
// it, which is written in full and flushed to the disk before it is renamed over the old file:
// a full disk, a read-only folder or a kill never leaves a short or empty file in its place.
// QSaveFile is not enough here, as it commits even when its last buffered write hit a full disk.
// A failed write removes its temporary file; one that a killed write left is removed by the next
// write of the same file, once it has been untouched for ten minutes.
// Raises FileWriteError ("the disk is full", with the folder, and the like).
void WriteFileReplacing(const QString &fileName, const QByteArray &bytes);

// The same with the content of another file (one drawn aside, such as a print made into a
// temporary folder). Raises VdError when that one cannot be read.
void CopyFileReplacing(const QString &source, const QString &fileName);

// The error of a file that could not be written for the system error number; counts as a
// failure of its folder (so a later one there is not new). For writers of their own, such as a
// lock file beside the file.
FileWriteError WriteFailure(const QString &fileName, int systemError);

// The reason of a system error number met making or replacing a file in the folder, in the words
// the program's messages use ("the folder does not exist", "the folder takes no new files").
QString WriteFailureReason(int systemError, const QString &folder);

// Why no new file can be made beside `fileName` now, in the same words; empty when one can. For a
// dialog that names a file to be written later, so that it can say so before it closes. Tried by
// making a file there, which is removed again.
QString NewFileRefusal(const QString &fileName);

} // namespace Sys
