#include "Database/RowRefusalTold.h"

#include <QDebug>

#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/AfterReconcile.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

// The engine's words, after the table the row went to where they name a missing column without
// it (SQLite's "no such column: name", MariaDB's "Unknown column 'name'", PostgreSQL's "column
// "name" does not exist" of a condition), or refuse this login a right (MariaDB names the login
// and the database before the table): whoever mends the database reads which table it is, also
// where the log keeps only the beginning of a long message.
QString EngineWordsWithTable(const Data::Dataset *dataset, const Data::DbError &error)
{
    const auto *query = qobject_cast<const Data::Query *>(dataset);
    const QString table = query ? query->sentToTable() : QString();
    const bool columnWithoutTable = !error.columnRefusedAsMissing().isEmpty() && !error.message().contains(table, Qt::CaseInsensitive);
    if (table.isEmpty() || !(columnWithoutTable || error.refusedForRights()))
        return error.message();
    return QStringLiteral("Table %1: %2").arg(table, error.message());
}

// Whether the row was refused because the server ended the session it went over (a restart, a
// session killed, a cut cable) rather than for the row itself: nothing of the change is stored,
// and the engine's words about a terminated connection tell the user nothing they can act on.
bool SessionEnded(const Data::Dataset *dataset, const Data::DbError &error)
{
    if (error.kind() == Data::DbError::Kind::ConnectionLost)
        return true;
    const auto *query = qobject_cast<const Data::Query *>(dataset);
    const Data::Connection *connection = query ? query->connection() : nullptr;
    return connection && connection->dialect().isSessionEnded(error.nativeCode(), error.message());
}

QString NothingStoredText(bool deleting)
{
    return deleting ? QStringLiteral("The record could not be deleted. Nothing was deleted; try again.")
                    : QStringLiteral("The record could not be saved. Nothing was saved; try again.");
}

} // namespace

void LogRowRefused(const Data::Dataset *dataset, const QString &told, const Data::DbError &error)
{
    if (told == error.message())
        return;
    const QString records = dataset ? dataset->objectName() : QString();
    const QString refused = EngineWordsWithTable(dataset, error);
    qWarning().noquote() << "A row of" << records << "was refused:" << refused;
    try {
        if (DMLog)
            DMLog->Add(QStringLiteral("Database"), QStringLiteral("Refused"), records, told, refused);
    } catch (const std::exception &) {
        // A log that cannot take the entry does not keep the refusal from being told.
    }
}

void TellRowRefused(const Data::Dataset *dataset, const Data::DbError &error)
{
    TellRowRefused(dataset, error, Data::UpdateKind::Modify);
}

void TellRowRefused(const Data::Dataset *dataset, const Data::DbError &error, Data::UpdateKind kind)
{
    const bool deleting = kind == Data::UpdateKind::Delete;
    const QString told = SessionEnded(dataset, error) ? NothingStoredText(deleting)
                         : deleting                   ? Data::DeleteRefusalText(error)
                                                      : Data::RefusalText(dataset, error);
    LogRowRefused(dataset, told, error);
    // Told once the handlers have given every refused row its fate: the list behind the box
    // then shows the rows as stored, a refused delete's row back in it.
    const auto tell = [told] { Ui::MessageDlg(told, Ui::MsgDlgType::Error, Ui::mbOK); };
    Data::AfterReconcile(dataset, tell);
}

void TellApplyGivenUp(const Data::Dataset *dataset, const QString &message, const QString &code, bool deleting)
{
    QString told = NothingStoredText(deleting);
    if (!message.isEmpty()) {
        const Data::DbError error(message, code);
        const QString known = deleting ? Data::DeleteRefusalText(error) : Data::RefusalText(dataset, error);
        if (known != message)
            told = known;
        LogRowRefused(dataset, told, error);
    }
    Ui::MessageDlg(told, Ui::MsgDlgType::Error, Ui::mbOK);
}
