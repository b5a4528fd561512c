#include "Database/DMEventAlerter.h"

#include <QCoreApplication>
#include <QList>
#include <utility>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/SideSessionWork.h"
#include "Platform/Data/Sql/EventAlerter.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"

namespace {

// The scripts that read the change table of the engines that report events through one.
const QString ModuleFolderName = QStringLiteral("DMEventAlerter");

QString loadStatement(const QString &queryName)
{
    Data::Query query;
    query.setObjectName(queryName);
    LoadQuerySQL(ModuleFolderName, &query);
    return query.sql();
}

// Work beside the window (a save over a session of its own, a read or a step beside) runs the
// window's event queue while it waits, and may hold rows of the very lists a message reads
// again. A message waits for the work's end and arrives once, however often its event came
// meanwhile.
struct HeldMessage {
    QPointer<QObject> window;
    quint32 message = 0;
};
QList<HeldMessage> heldMessages; // kept on the window's thread

bool workBesideUnderWay()
{
    return SideWorkUnderWay() || Ui::StepsBesideUnderWay();
}

void deliverLater(QObject *window, quint32 message);

void releaseWhenWorkEnds()
{
    QObject *home = QCoreApplication::instance();
    if (SideWorkUnderWay()) {
        WhenSideWorkEnds(home, [] { releaseWhenWorkEnds(); });
        return;
    }
    if (Ui::StepsBesideUnderWay()) {
        Ui::AfterStepsBeside(home, [] { releaseWhenWorkEnds(); });
        return;
    }
    for (const HeldMessage &held : std::exchange(heldMessages, {}))
        if (held.window)
            deliverLater(held.window, held.message);
}

void deliverOrHold(QObject *window, quint32 message)
{
    if (!workBesideUnderWay()) {
        Sys::SendMessage(window, message, 0, 0);
        return;
    }
    for (const HeldMessage &held : std::as_const(heldMessages))
        if (held.window == window && held.message == message)
            return;
    heldMessages.append({window, message});
    if (heldMessages.size() == 1)
        releaseWhenWorkEnds();
}

// The message reaches the window from the event queue, as a posted one does (not at all once
// the window is gone).
void deliverLater(QObject *window, quint32 message)
{
    QMetaObject::invokeMethod(window, [window, message] { deliverOrHold(window, message); }, Qt::QueuedConnection);
}

} // namespace

TDMEventAlerter::TDMEventAlerter(QObject *owner) : QObject(owner), FDEventAlerter(new Data::EventAlerter(this))
{
    setObjectName(QStringLiteral("DMEventAlerter"));
    FDEventAlerter->setObjectName(QStringLiteral("FDEventAlerter"));
    connect(FDEventAlerter, &Data::EventAlerter::alert, this, &TDMEventAlerter::OnAlert);
}

TDMEventAlerter::~TDMEventAlerter()
{
    FRegistrations.clear();
    delete FDEventAlerter;
    FDEventAlerter = nullptr;
}

int TDMEventAlerter::RegisterNames(QObject *window, const TEventNameList &names)
{
    for (const Registration &registration : std::as_const(FRegistrations)) {
        if (registration.Window != window || registration.Names.size() != names.size())
            continue;
        bool same = true;
        for (int i = 0; i < names.size() && same; ++i)
            same = registration.Names.at(i).Name == names.at(i).Name;
        if (same)
            return 0;
    }
    QStringList listened = FDEventAlerter->names();
    const qsizetype before = listened.size();
    for (const TEventName &name : names) {
        if (!listened.contains(name.Name, Qt::CaseInsensitive))
            listened << name.Name;
    }
    const qsizetype added = listened.size() - before;
    FDEventAlerter->setNames(listened);
    FRegistrations.append({window, window, names});
    return int(added);
}

void TDMEventAlerter::UnregisterWindow(QObject *window)
{
    FRegistrations.removeIf([window](const Registration &registration) { return registration.Window == window; });
}

void TDMEventAlerter::SetConnection(Data::Connection *connection)
{
    FConnection = connection;
    if (!connection) {
        FDEventAlerter->setActive(false);
        FDEventAlerter->setConnection(nullptr);
        return;
    }
    // A binding to an earlier connection is stale now.
    if (FDEventAlerter->connection() && FDEventAlerter->connection() != connection) {
        FDEventAlerter->setActive(false);
        FDEventAlerter->setConnection(nullptr);
    }
    FDEventAlerter->setKind(GetAlerterKind());
}

void TDMEventAlerter::SetEnabled(bool enabled)
{
    FEnabled = enabled;
}

bool TDMEventAlerter::GetActive() const
{
    return FDEventAlerter->isActive();
}

QString TDMEventAlerter::GetAlerterKind() const
{
    if (!FConnection || !FConnection->isConnected())
        return QString();
    return Data::EventAlerter::DefaultKind(FConnection->rdbmsKind());
}

QStringList TDMEventAlerter::GetNames() const
{
    return FDEventAlerter->names();
}

void TDMEventAlerter::loadChangeTableStatements()
{
    const Data::Engine engine = FDEventAlerter->connection()->rdbmsKind();
    if (engine != Data::Engine::MSSQL && engine != Data::Engine::ASA)
        return;
    FDEventAlerter->setChangeTableStatements(
        {loadStatement(QStringLiteral("QueryEventPurge")), loadStatement(QStringLiteral("QueryEventStart")),
         loadStatement(QStringLiteral("QueryEventPoll"))});
}

void TDMEventAlerter::SetActive(bool active)
{
    if (!FDEventAlerter->connection())
        FDEventAlerter->setConnection(FConnection);
    const bool listen = active && FDEventAlerter->connection() && FEnabled;
    try {
        if (listen && !FDEventAlerter->isActive())
            loadChangeTableStatements();
        FDEventAlerter->setActive(listen);
    } catch (const std::exception &) {
        // An engine without events, a server that refuses, a connection that is gone: the
        // alerter stays inactive, and the modules refresh after their own writes instead.
    }
}

void TDMEventAlerter::OnAlert(Data::EventAlerter *, const QString &eventName, const QVariant &)
{
    // No notice for the operator: an event is the program's own business, and the modules that
    // refresh on it tell what changed where that matters. Nothing pending is handled here either,
    // since it could free a registered window, or this alerter, in the middle of the walk below.
    const QList<Registration> registrations = FRegistrations;
    for (const Registration &registration : registrations) {
        if (!registration.LiveWindow)
            continue;
        for (const TEventName &name : registration.Names) {
            if (name.Name.compare(eventName, Qt::CaseInsensitive) == 0)
                deliverLater(registration.LiveWindow, name.Message);
        }
    }
}

void TDMEventAlerter::AnnounceAll()
{
    // Each window's message once: names that share a message would read the same list again.
    const QList<Registration> registrations = FRegistrations;
    for (const Registration &registration : registrations) {
        if (!registration.LiveWindow)
            continue;
        QList<quint32> posted;
        for (const TEventName &name : registration.Names) {
            if (posted.contains(name.Message))
                continue;
            posted << name.Message;
            deliverLater(registration.LiveWindow, name.Message);
        }
    }
}

const TChangeEventVerb *ChangeEventVerb(const QString &lowerCaseName)
{
    struct Head {
        const char *head;
        TChangeEventVerb verb;
    };
    static const Head heads[] = {{"add", {"added", 5}}, {"update", {"updated", 6}}, {"delete", {"deleted", 7}}};
    for (const Head &head : heads)
        if (lowerCaseName.startsWith(QLatin1String(head.head)))
            return &head.verb;
    return nullptr;
}
