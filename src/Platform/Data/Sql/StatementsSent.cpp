#include "Platform/Data/Sql/StatementsSent.h"

#include <QRegularExpression>

#include "Platform/Data/ReadOnly/ReadOnlyStatement.h"
#include "Platform/Data/Sql/Connection.h"

namespace Data {

namespace {

struct Count {
    const Connection *counted = nullptr;
    int number = 0;
    // The first statement's text, judged only when asked after a failure: counting costs a
    // statement nothing more. Empty for a read.
    QString first;
};

thread_local Count Sent;
// How many Reads live on this thread.
thread_local int ReadsUnderWay = 0;

// A statement that leaves what is stored as it was whatever became of it: a session setting, a
// transaction begun, rolled back or marked, or a read.
bool storesNothing(const QString &text, Engine engine)
{
    static const QRegularExpression settingOrTransaction(
        QStringLiteral("^\\s*(SET|SHOW|BEGIN|START\\s+TRANSACTION|ROLLBACK|SAVEPOINT|RELEASE)\\b"), QRegularExpression::CaseInsensitiveOption);
    if (text.isEmpty() || settingOrTransaction.match(text).hasMatch())
        return true;
    return ReadOnlyRefusal(text, engine).isEmpty();
}

} // namespace

void StatementsSent::Count(const Connection &connection)
{
    Sent = {};
    Sent.counted = &connection;
}

void StatementsSent::Stop()
{
    Sent = {};
}

void StatementsSent::Note(const Connection &connection, const QString &text)
{
    if (Sent.counted != &connection)
        return;
    if (++Sent.number == 1 && ReadsUnderWay == 0)
        Sent.first = text;
}

bool StatementsSent::OnlyAStatementThatStoresNothing(const Connection &connection)
{
    return Sent.counted == &connection && Sent.number <= 1 && storesNothing(Sent.first, connection.rdbmsKind());
}

StatementsSent::Reads::Reads()
{
    ++ReadsUnderWay;
}

StatementsSent::Reads::~Reads()
{
    --ReadsUnderWay;
}

} // namespace Data
