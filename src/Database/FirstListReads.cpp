#include "Database/FirstListReads.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

#include "Database/DMDatabase.h"
#include "Database/Helpers/LockWait.h"
#include "Database/ListsReadBeside.h"
#include "Database/ReadsAhead.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSession.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace {
// Marks a list left closed at its first read on the list itself, for as long as it lives.
constexpr char LeftClosedMark[] = "vendrelLeftClosedAtItsFirstRead";
// The screen being made on the window's thread, where one is.
TFirstListReads::ScreenOpening *OpeningScreen = nullptr;

// The box that told the last held table, while it is open.
QPointer<Ui::MessageDialogForm> HoldToldIn;

// A list left closed by a held table is read again by itself once the table is free. A read of
// its statement waits for the table on a session of its own, on a thread of the program's pool:
// no progress window, and the operator's clicks go on meanwhile, although it may wait the whole
// lock wait, again and again while the hold lasts. Once such a read comes through, the box that
// told the hold goes, and the list is read again on the window's thread as coming back to it
// reads it (a screen's own first read runs again), once no dialog and no other work beside the
// window are under way. Lives on the list: a screen left takes it along, and the read under way
// is given up (it may be waiting the whole lock wait, and leaving the screen or ending the
// program must not wait with it).
class ReadAgainOnceFree : public QObject {
public:
    static void Watch(Data::Query &list, std::function<void()> readAgain)
    {
        if (!list.connection() || !ReadsGoBeside(*list.connection()))
            return;
        for (QObject *child : list.children())
            if (auto *watch = dynamic_cast<ReadAgainOnceFree *>(child)) {
                watch->m_readAgain = std::move(readAgain);
                return;
            }
        (new ReadAgainOnceFree(list, std::move(readAgain)))->probeSoon();
    }
    ~ReadAgainOnceFree() override
    {
        // The server is asked to give up the read under way, as Cancel on a progress window asks
        // (safe while its session opens or closes on its thread: a read not begun yet is refused
        // by the flag). Its answer goes nowhere; what it shares lives until that answer is back.
        if (const std::shared_ptr<Probe> probe = std::exchange(m_probe, {})) {
            probe->cancelled = true;
            probe->side.Cancel();
        }
    }

private:
    // What a read on its thread shares with the window's: kept until its answer is back there.
    struct Probe {
        Probe(Data::Connection &program, Data::Query &list) : side(program), read(list) {}
        TSideSession side;
        TRowsReadAlong read;
        std::atomic_bool cancelled{false};
        QPointer<ReadAgainOnceFree> watch;
    };
    // How a read of the statement as it stands went.
    enum class Went { Read, Held, Failed };
    // A read that waited in vain comes back at once; the next waits a moment, so that a hold the
    // engine refuses at once (a file it cannot open) is not asked about without a pause.
    static constexpr int PauseMs = 1000;
    // A statement that cannot be read as it stands (its table named once another list is read)
    // is tried again less and less often, up to this.
    static constexpr int LongestPauseMs = 10000;

    ReadAgainOnceFree(Data::Query &list, std::function<void()> readAgain) : QObject(&list), m_list(list), m_readAgain(std::move(readAgain)) {}

    void probeSoon() { QTimer::singleShot(std::min(PauseMs << std::min(m_failures, 4), LongestPauseMs), this, [this] { probe(); }); }
    void probe()
    {
        if (!TFirstListReads::LeftClosed(m_list)) {
            deleteLater();
            return;
        }
        Data::Connection *program = m_list.connection();
        if (!program || !ReadsGoBeside(*program)) {
            probeSoon();
            return;
        }
        auto probe = std::make_shared<Probe>(*program, m_list);
        probe->watch = this;
        m_probe = probe;
        const Data::Engine engine = program->rdbmsKind();
        QThreadPool::globalInstance()->start([probe, engine]() mutable {
            Went went = Went::Read;
            try {
                TSideWork work{probe->side.Open(), probe->cancelled, true};
                probe->read.Read(work);
            } catch (const Data::DbError &error) {
                went = TLockWait::IsLockTimeout(error, engine) ? Went::Held : Went::Failed;
            } catch (const std::exception &) {
                went = Went::Failed;
            }
            try {
                probe->side.Close();
            } catch (const std::exception &) {
                // Gone already.
            }
            // The answer, and the last hold of what the read shared, go back to the window's thread.
            QMetaObject::invokeMethod(qApp, [probe = std::move(probe), went] {
                if (ReadAgainOnceFree *watch = probe->watch)
                    watch->probed(*probe, went);
            }, Qt::QueuedConnection);
        });
    }
    void probed(Probe &probe, Went went)
    {
        if (m_probe.get() != &probe)
            return;
        m_probe.reset();
        m_failures = went == Went::Failed ? m_failures + 1 : 0;
        // A statement that cannot be read as it stands is the screen's own to make (its first
        // read names the table and the day): that read runs again. A list opened as it stands
        // waits for whatever names its table (its master's read).
        const bool makesItsOwn = went == Went::Failed && m_readAgain;
        if ((went != Went::Read && !makesItsOwn) || probe.cancelled) {
            probeSoon();
            return;
        }
        if (HoldToldIn)
            HoldToldIn->press(Ui::mbOK);
        readAgainWhenIdle();
    }
    void readAgainWhenIdle()
    {
        if (!TFirstListReads::LeftClosed(m_list)) {
            deleteLater();
            return;
        }
        // Not inside a dialog's loop nor a wait beside the window: the screen may be in the middle
        // of its making there.
        if (QApplication::activeModalWidget() || SideWorkUnderWay() || Ui::StepsBesideUnderWay()) {
            QTimer::singleShot(250, this, [this] { readAgainWhenIdle(); });
            return;
        }
        // Gone before the read: a read that meets the hold again leaves a watch of its own.
        const std::function<void()> readAgain = std::move(m_readAgain);
        Data::Query &list = m_list;
        delete this;
        try {
            if (readAgain)
                readAgain();
            else
                TFirstListReads::OpenLeftClosed(list, QStringLiteral("Reading..."));
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
    }

    Data::Query &m_list;
    std::function<void()> m_readAgain;
    std::shared_ptr<Probe> m_probe;
    int m_failures = 0;
};
} // namespace

TFirstListReads::ScreenOpening::ScreenOpening() : m_outer(OpeningScreen)
{
    OpeningScreen = this;
}

TFirstListReads::ScreenOpening::~ScreenOpening()
{
    OpeningScreen = m_outer;
}

bool TFirstListReads::ScreenBeingOpened()
{
    return OpeningScreen != nullptr;
}

TFirstListReads::TFirstListReads(Held held) : m_held(held), m_state(OpeningScreen ? &OpeningScreen->m_state : &m_own)
{
}

bool TFirstListReads::Open(Data::Query &list, const QString &text, std::function<void()> readAgain)
{
    bool opened = false;
    if (!Read(&list, [&] { opened = read(list, text); }, std::move(readAgain)))
        return false;
    if (!opened)
        leaveClosed(list);
    return opened;
}

bool TFirstListReads::Read(Data::Query *list, const std::function<void()> &reading, std::function<void()> readAgain)
{
    if (m_state->metAHeldTable) {
        if (list)
            leaveClosedUntilFree(*list, std::move(readAgain));
        tellHeld();
        return false;
    }
    // Told here alone: what else fails goes on to the one who opens the screen, who tells it.
    const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
    // A read inside the reading (a filter's list) that meets a held table leaves the list closed
    // itself, told and watched: the list is then left closed by this read too.
    if (list)
        list->setProperty(LeftClosedMark, QVariant());
    try {
        reading();
    } catch (const Data::DbError &error) {
        const Data::Connection *connection = list ? list->connection() : DMDatabase ? DMDatabase->GetConnection() : nullptr;
        // Away from the window's thread nobody is told: the hold goes to the caller as it came.
        const bool onTheWindowsThread = qobject_cast<QApplication *>(QCoreApplication::instance()) && QThread::currentThread() == qApp->thread();
        if (!connection || !onTheWindowsThread || !TLockWait::IsLockTimeout(error, connection->rdbmsKind()))
            throw;
        m_state->metAHeldTable = true;
        if (list)
            leaveClosedUntilFree(*list, std::move(readAgain));
        tellHeld();
        return false;
    }
    return !list || !LeftClosed(*list);
}

void TFirstListReads::tellHeld()
{
    if (m_held == Held::Quiet || m_state->told)
        return;
    m_state->told = true;
    Ui::MessageDialogForm *box = Ui::CreateMessageDialog(QString::fromLatin1(Data::DbError::LockedMessage), Ui::MsgDlgType::Warning, Ui::mbOK);
    // Kept while it is open: once the table is free and the list read, the words go by themselves.
    HoldToldIn = box;
    Ui::ExecMessageDialog(box);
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

void TFirstListReads::leaveClosedUntilFree(Data::Query &list, std::function<void()> readAgain)
{
    leaveClosed(list);
    ReadAgainOnceFree::Watch(list, std::move(readAgain));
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
