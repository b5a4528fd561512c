// STAND-IN: see DataHelpersStandIn.h.
#include "Database/DataHelpersStandIn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "Database/Dbhelpers.h"
#include "Platform/Data/Connection.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Query.h"

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    // Looks for a byte order mark only; an empty or unmarked file goes on to the UTF-8 attempt
    // below.
    if (const auto marked = QStringConverter::encodingForData(bytes)) {
        QString text = QStringDecoder(*marked).decode(bytes);
        if (text.startsWith(QChar(QChar::ByteOrderMark)))
            text.remove(0, 1);
        return text;
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    // Storing the result as a QString runs the decoding, which hasError() below depends on.
    const QString text = utf8.decode(bytes);
    // One invalid sequence turns the whole text to Latin-1, which accepts every byte: a lone E9
    // before "t" is no valid UTF-8 and reads as "é".
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

} // namespace

// The query's object name picks the script. The first file found wins: Custom, then the plain
// folder, under the current SQL root, then the same two under the common root. With none found the
// query is left with its SQL cleared and no error; a file that exists but cannot be opened throws.
void LoadQuerySQL(const QString &moduleFolder, Data::Dataset *dataset)
{
    auto *query = qobject_cast<Data::Query *>(dataset);
    if (!query)
        return;
    query->clearSql();
    const QString file = query->objectName() + QStringLiteral(".sql");
    for (const QString &root : {CurrentSQLFolder(), CurrentCommonSQLFolder()}) {
        const QString folder = QDir(root).filePath(moduleFolder);
        for (const QString &candidate : {folder + QStringLiteral("/Custom/") + file, folder + QLatin1Char('/') + file}) {
            if (QFileInfo(candidate).isFile()) {
                query->setSql(readText(candidate));
                return;
            }
        }
    }
}

// Returns 0 when applied, the failed count after reconciling refused rows, and -1 without cached
// updates or when the apply itself throws.
int ApplyAndCommitUpdates(Data::Dataset *dataset, int maxErrors)
{
    if (!dataset->cachedUpdates())
        return -1;
    int result = -1;
    try {
        const int failed = dataset->applyUpdates(maxErrors);
        if (failed != 0) {
            // Kept before reconciling, so an exception thrown there still returns the count, not
            // -1.
            result = failed;
            dataset->reconcile();
            return failed;
        }
        // Set before the commit: if that throws, the rows have already been applied and the result
        // stays 0.
        result = 0;
        dataset->commitUpdates();
    } catch (const std::exception &) {
    }
    return result;
}

QString GetConnectionUserName(Data::Connection *connection)
{
    if (!connection || !connection->isConnected())
        return QString();
    switch (connection->rdbmsKind()) {
    case Data::Engine::MSSQL: return connection->execSQLScalar(QStringLiteral("SELECT CURRENT_USER")).toString();
    case Data::Engine::ASA: return connection->execSQLScalar(QStringLiteral("SELECT CURRENT USER")).toString();
    case Data::Engine::PostgreSQL: return connection->execSQLScalar(QStringLiteral("SELECT user")).toString();
    case Data::Engine::MySQL: return connection->execSQLScalar(QStringLiteral("SELECT CURRENT_USER()")).toString();
    // Answered without a query, as SQLite has no users.
    case Data::Engine::SQLite: return QStringLiteral("SQLite");
    case Data::Engine::Other: return QStringLiteral("Other");
    case Data::Engine::Unknown: break;
    }
    return QString();
}

// A null source, or a dataset that is missing, closed or empty, gives false without a search.
bool LocateInDataSource(Data::DataSource *source, const QString &keyFields, const QVariant &keyValues)
{
    Data::Dataset *dataset = source ? source->dataSet() : nullptr;
    if (!dataset || !dataset->isActive() || dataset->isEmpty())
        return false;
    return dataset->locate(keyFields, keyValues, Data::LocateOption::CaseInsensitive);
}
