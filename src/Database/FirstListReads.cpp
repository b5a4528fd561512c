#include "Database/FirstListReads.h"

#include "Database/DMDatabase.h"
#include "Database/Helpers/LockWait.h"
#include "Database/ListsReadBeside.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {
// Marks a list left closed at its first read on the list itself, for as long as it lives.
constexpr char LeftClosedMark[] = "vendrelLeftClosedAtItsFirstRead";
// The screen being made on the window's thread, where one is.
TFirstListReads::ScreenOpening *OpeningScreen = nullptr;
} // namespace

TFirstListReads::ScreenOpening::ScreenOpening() : m_outer(OpeningScreen)
{
    OpeningScreen = this;
}

TFirstListReads::ScreenOpening::~ScreenOpening()
{
    OpeningScreen = m_outer;
}

TFirstListReads::TFirstListReads(Held held) : m_held(held), m_state(OpeningScreen ? &OpeningScreen->m_state : &m_own)
{
}

bool TFirstListReads::Open(Data::Query &list, const QString &text)
{
    bool opened = false;
    if (!Read(&list, [&] { opened = read(list, text); }))
        return false;
    if (!opened)
        leaveClosed(list);
    return opened;
}

bool TFirstListReads::Read(Data::Query *list, const std::function<void()> &reading)
{
    if (m_state->metAHeldTable) {
        if (list)
            leaveClosed(*list);
        tellHeld();
        return false;
    }
    // Told here alone: what else fails goes on to the one who opens the screen, who tells it.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    try {
        reading();
    } catch (const Data::DbError &error) {
        const Data::Connection *connection = list ? list->connection() : DMDatabase ? DMDatabase->GetConnection() : nullptr;
        if (!connection || !TLockWait::IsLockTimeout(error, connection->rdbmsKind()))
            throw;
        m_state->metAHeldTable = true;
        if (list)
            leaveClosed(*list);
        tellHeld();
        return false;
    }
    if (list)
        list->setProperty(LeftClosedMark, QVariant());
    return true;
}

void TFirstListReads::tellHeld()
{
    if (m_held == Held::Quiet || m_state->told)
        return;
    m_state->told = true;
    Ui::MessageDlg(QString::fromLatin1(Data::DbError::LockedMessage), Ui::MsgDlgType::Warning, Ui::mbOK);
}

bool TFirstListReads::read(Data::Query &list, const QString &text)
{
    list.close();
    // Once: a list that takes changes opens on the rows read beside the window too, its fields
    // made from that read of its own statement (the same columns, tables and keys a post goes by).
    // Read beside and then again on the window's thread, it cost the day's tickets twice at each
    // opening, the second read with the window waiting.
    try {
        OpenReadRowsBesideTheWindow(list, text);
    } catch (const Data::AbortError &) {
        return false;
    }
    return true;
}

void TFirstListReads::leaveClosed(Data::Query &list)
{
    list.close();
    list.setProperty(LeftClosedMark, true);
}

bool TFirstListReads::LeftClosed(const Data::Query &list)
{
    return !list.isActive() && list.property(LeftClosedMark).toBool();
}

bool TFirstListReads::OpenLeftClosed(Data::Query &list, const QString &text)
{
    if (!LeftClosed(list))
        return list.isActive();
    TFirstListReads again(Held::Quiet);
    return again.Open(list, text);
}
