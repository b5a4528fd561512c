#include "Devices/SettingsStoreCore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QScopeGuard>
#include <utility>

#include "Database/Helpers/Fdhelpers.h"
#include "Devices/Porthelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace SettingsStoreCore {

namespace {

using Rows = QList<QPair<QString, QString>>;

void fill(Data::MemTable *table, const Rows &rows)
{
    if (!table->isActive())
        table->open();
    table->emptyDataSet();
    for (const auto &[id, description] : rows)
        AppendRecordValues(table, id, description);
    table->first();
}

Rows numbered(std::initializer_list<const char *> names, int first = 0)
{
    Rows rows;
    int id = first;
    for (const char *name : names)
        rows.append({QString::number(id++), QString::fromLatin1(name)});
    return rows;
}

void set(Data::Dataset *dataset, const char *field, const QVariant &value)
{
    dataset->fieldByName(QLatin1String(field))->setValue(value);
}

void setIfPresent(Data::Dataset *dataset, const char *field, const QVariant &value)
{
    if (Data::Field *f = dataset->findField(QLatin1String(field)))
        f->setValue(value);
}

// A store kept for the next page over its file, by the store's class: one page of a kind is
// shown at a time.
struct KeptStore {
    QString storeClass;
    QPointer<QObject> store;
    QString filePath;
    KeptChanges changes;
};

// In the order they were kept, which is the order the exit question names them in.
QList<KeptStore> &keptStores()
{
    static QList<KeptStore> kept;
    return kept;
}

// The one kept of that class over the file at `filePath`, taken out of the list; none when none
// is kept.
KeptStore takeKept(const QString &storeClass, const QString &filePath)
{
    QList<KeptStore> &kept = keptStores();
    for (qsizetype i = 0; i < kept.size(); ++i)
        if (kept.at(i).storeClass == storeClass && kept.at(i).filePath == filePath)
            return kept.takeAt(i);
    return {};
}

// "the scale settings", "the scale settings and the camera settings", "a, b and c".
QString subjectsInWords(const QStringList &subjects)
{
    QStringList named;
    for (const QString &subject : subjects)
        named << QStringLiteral("the ") + subject;
    if (named.size() < 2)
        return named.value(0);
    const QString last = named.takeLast();
    return named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The file the program chooses now for the one a store was kept over.
QString chosenFileFor(const KeptStore &kept)
{
    return QFileInfo(ChooseSettingsFileName(QFileInfo(kept.filePath).fileName())).absoluteFilePath();
}

// A store kept over a file the program no longer chooses (the file has come into the settings
// folder, or gone from it): the page about to be made shows the other file, so what was typed
// for this one is asked about now, as at the program's end. Yes writes it to the file it was
// typed for (a refusal is told, and the store stays kept for the end's question); No drops it.
// True when it is no longer kept.
bool settleKeptOverAnotherFile(const KeptStore &kept)
{
    QString asked = QStringLiteral("%1 typed on the Settings tile for %2 have not been saved; the settings are now read from %3.\n\nSave changes to %2?")
                        .arg(subjectsInWords({kept.changes.subject}), QDir::toNativeSeparators(kept.filePath),
                             QDir::toNativeSeparators(chosenFileFor(kept)));
    asked[0] = asked.at(0).toUpper();
    if (Ui::MessageDlg(asked, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes) {
        if (!(kept.changes.write && kept.changes.write()))
            return false;
    } else {
        qWarning().noquote() << "The" << kept.changes.subject << "typed on the Settings tile were not saved:" << kept.filePath;
    }
    delete kept.store.data();
    return true;
}

} // namespace

void SetPortDefaults(Data::Dataset *port)
{
    setIfPresent(port, "device_layer", 0);
    set(port, "port_name", NotConnectedPortName());
    set(port, "baud_rate", 9600);
    set(port, "parity", 0);
    set(port, "data_bits", 8);
    set(port, "stop_bits", 1);
    set(port, "time_out", 5000);
    set(port, "delay_after_port_close", 0);
    setIfPresent(port, "send_raw_string", 1);
}

void SetDataPacketDefaults(Data::Dataset *packet)
{
    set(packet, "start_condition", 1);
    set(packet, "start_string", QStringLiteral("^B"));
    set(packet, "end_condition", 1);
    set(packet, "end_string", QStringLiteral("^J"));
    set(packet, "length", 0);
}

void SetConditionDefaults(Data::Dataset *condition, const QString &deviceName)
{
    set(condition, "name", deviceName);
    set(condition, "pos", 0);
    set(condition, "enabled", 1);
    set(condition, "severity", 0);
}

void SetServerDefaults(Data::Dataset *server)
{
    set(server, "port", 0);
    set(server, "update_interval", 1000);
}

void SetUdpClientDefaults(Data::Dataset *client)
{
    set(client, "ip_address", QStringLiteral("0.0.0.0"));
    set(client, "port", 0);
    set(client, "enabled", 0);
}

QString ChooseSettingsFileName(const QString &fileName)
{
    const QString folder = Sys::ExpandEnvironmentVariables(Sys::FindCmdLineSwitchValue(QStringLiteral("settings-folder")).value_or(QString()));
    const QString switchFile = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    if (QFileInfo(switchFile).isFile())
        return QFileInfo(switchFile).absoluteFilePath();
    return TDMFolderUtils().GetDataFolder() + QLatin1Char('/') + fileName;
}

QString FreeDeviceName(Data::Connection *connection, const QString &table, const QString &stem)
{
    QStringList taken;
    Data::Query names;
    names.setConnection(connection);
    names.setSql(QStringLiteral("SELECT name FROM {id &TableName}"));
    names.macroByName(QStringLiteral("TableName")).setAsIdentifier(table);
    names.open();
    const Data::Field *name = names.fieldByName(QStringLiteral("name"));
    for (int row = 0; row < names.recordCount(); ++row)
        taken << names.valueAt(row, name).toString();
    for (int n = 1;; ++n) {
        const QString candidate = stem + QString::number(n);
        if (!taken.contains(candidate))
            return candidate;
    }
}

void OpenSettingsFile(Data::Connection *connection, const QString &path)
{
    connection->params().setValue(QStringLiteral("DriverID"), QStringLiteral("SQLite"));
    connection->params().setValue(QStringLiteral("Database"), path);
    connection->params().setValue(QStringLiteral("LockingMode"), QStringLiteral("Normal"));
    connection->params().setValue(QStringLiteral("BusyTimeout"), QString::number(SettingsFileWaitMs));
    connection->open();
}

bool WriteInTransaction(Data::Connection *connection, const QList<Data::Query *> &queries, QString &message)
{
    try {
        // The transaction's start itself waits for a file another program holds.
        connection->startTransaction();
        for (Data::Query *query : queries) {
            if (query->applyUpdates(0) > 0) {
                const QStringList errors = query->applyErrors();
                message = errors.isEmpty() ? QString() : errors.first();
                connection->rollback();
                return false;
            }
        }
        connection->commit();
    } catch (const VdError &error) {
        message = error.message();
        if (connection->inTransaction())
            connection->rollback();
        return false;
    }
    for (Data::Query *query : queries)
        query->commitUpdates();
    return true;
}

bool WriteNewDeviceRows(Data::Connection *connection, Data::Query *general, const QList<Data::Query *> &rowsFor,
                        const QList<Data::Query *> &all, const QString &name, int &writeHeld, const QString &subject,
                        const std::function<void(Data::Query *)> &fill)
{
    {
        ++writeHeld;
        auto release = qScopeGuard([&writeHeld] { --writeHeld; });
        for (Data::Query *detail : rowsFor) {
            try {
                detail->append();
                set(detail, "name", name);
                if (fill)
                    fill(detail);
                detail->post();
            } catch (const VdError &) {
                // A row that cannot be made is left out; the others are still written.
                if (detail->state() == Data::DatasetState::Edit || detail->state() == Data::DatasetState::Insert)
                    detail->cancel();
            }
        }
    }
    QString message;
    if (WriteInTransaction(connection, all, message))
        return true;
    for (Data::Query *detail : rowsFor)
        detail->cancelUpdates();
    general->cancelUpdates();
    ReportRefusedWrite(subject, message);
    return false;
}

bool RunNewDevice(Data::Connection *connection, Data::Query *general, const QList<Data::Query *> &queries, const QString &subject,
                  const std::function<void()> &add)
{
    if (!WriteLeftPending(connection, queries, subject))
        return false;
    try {
        add();
        return true;
    } catch (const VdError &error) {
        if (general->state() == Data::DatasetState::Insert)
            general->cancel();
        ReportRefusedWrite(subject, error.message());
        return false;
    }
}

void DropOpenEdits(const QList<Data::Query *> &queries)
{
    for (Data::Query *query : queries) {
        if (query->isActive() && query->isEditing())
            query->cancel();
    }
}

bool WriteLeftPending(Data::Connection *connection, const QList<Data::Query *> &queries, const QString &subject, RefusedStep step)
{
    QList<Data::Query *> pending;
    for (Data::Query *query : queries)
        if (query->isActive() && !query->isEditing() && query->updatesPending())
            pending << query;
    if (pending.isEmpty())
        return true;
    QString message;
    if (WriteInTransaction(connection, pending, message))
        return true;
    ReportRefusedWrite(subject, message, step);
    return false;
}

bool StoreOnLeaving(Data::Connection *connection, const QList<Data::Query *> &queries, int &writeHeld, const QString &subject,
                    const std::function<void()> &handOver)
{
    {
        ++writeHeld;
        auto release = qScopeGuard([&writeHeld] { --writeHeld; });
        handOver();
        for (Data::Query *query : queries) {
            if (!query->isActive() || !query->isEditing())
                continue;
            try {
                query->post();
            } catch (const VdError &) {
                // A row the checks refuse stays in edit (its refusal told); the others are written.
            }
        }
    }
    return WriteLeftPending(connection, queries, subject);
}

bool WriteDeletedRow(Data::Dataset *dataset, const QString &subject)
{
    const bool alone = dataset->changeCount() == 1;
    QString message;
    if (ApplyAndCommitUpdates(dataset, 0, &message) == 0)
        return true;
    if (alone)
        dataset->cancelUpdates();
    ReportRefusedWrite(subject, message, RefusedStep::Delete);
    return false;
}

bool DeleteDeviceRows(Data::Connection *connection, Data::Query *general, const QList<Data::Query *> &details, int &writeHeld,
                      const QString &subject)
{
    const QList<Data::Query *> all = QList<Data::Query *>{general} + details;
    // What the file refused before goes first, told as this Delete's refusal when refused again:
    // undoing a refused Delete then undoes the Delete alone, never what the user typed.
    if (!WriteLeftPending(connection, all, subject, RefusedStep::Delete))
        return false;
    const QVariant name = general->fieldByName(QStringLiteral("name"))->value();
    {
        ++writeHeld;
        auto release = qScopeGuard([&writeHeld] { --writeHeld; });
        for (Data::Query *detail : details) {
            if (!detail->isActive())
                continue;
            detail->cancel();
            while (!detail->isEmpty())
                detail->deleteRecord();
        }
        general->cancel();
        general->deleteRecord();
    }
    QString message;
    if (WriteInTransaction(connection, all, message))
        return true;
    for (Data::Query *query : all)
        query->cancelUpdates();
    // The device the file kept is the chosen one again: left on its neighbour, the next Delete
    // would delete a device the user never chose.
    general->locate(QStringLiteral("name"), name);
    ReportRefusedWrite(subject, message, RefusedStep::Delete);
    return false;
}

bool HoldsUnwrittenChanges(const QList<Data::Query *> &queries)
{
    for (const Data::Query *query : queries)
        if (query->isActive() && (query->isEditing() || query->updatesPending()))
            return true;
    return false;
}

void KeepForNextPage(QObject *store, const QString &filePath, KeptChanges changes)
{
    if (!store)
        return;
    // Owned by the program, so that it goes with the program's other objects (its connection
    // before the engine's driver) if no page takes it again.
    store->setParent(QCoreApplication::instance());
    const QString storeClass = QLatin1String(store->metaObject()->className());
    const QString file = QFileInfo(filePath).absoluteFilePath();
    // One kept over another file (its changes still refused) stays beside it, for the end's
    // question: the page over this file holds none of them.
    if (KeptStore before = takeKept(storeClass, file); before.store && before.store != store)
        delete before.store.data();
    keptStores().append({storeClass, store, file, std::move(changes)});
}

QObject *TakeKeptStore(const QMetaObject &storeClass)
{
    const QString className = QLatin1String(storeClass.className());
    QList<KeptStore> &kept = keptStores();
    for (qsizetype i = 0; i < kept.size();) {
        const KeptStore &one = kept.at(i);
        if (one.storeClass != className || !one.store || chosenFileFor(one) == one.filePath) {
            ++i;
            continue;
        }
        const KeptStore other = kept.takeAt(i);
        // The question's own event loop may have kept another page's store meanwhile.
        if (!settleKeptOverAnotherFile(other))
            kept.insert(i = qMin(i, kept.size()), other), ++i;
    }
    for (qsizetype i = 0; i < kept.size(); ++i) {
        if (kept.at(i).storeClass != className || !kept.at(i).store || chosenFileFor(kept.at(i)) != kept.at(i).filePath)
            continue;
        const KeptStore taken = kept.takeAt(i);
        taken.store->setParent(nullptr);
        return taken.store.data();
    }
    return nullptr;
}

QStringList KeptUnwrittenSubjects()
{
    QStringList subjects;
    for (const KeptStore &kept : std::as_const(keptStores()))
        if (kept.store)
            subjects << kept.changes.subject;
    return subjects;
}

bool WriteKeptStores()
{
    QList<KeptStore> &kept = keptStores();
    for (qsizetype i = 0; i < kept.size();) {
        // A write that refuses tells why (in the words of its own store) and stays kept.
        if (kept.at(i).store && !(kept.at(i).changes.write && kept.at(i).changes.write())) {
            ++i;
            continue;
        }
        delete kept.takeAt(i).store.data();
    }
    return KeptUnwrittenSubjects().isEmpty();
}

void DropKeptStores()
{
    const QList<KeptStore> kept = std::exchange(keptStores(), {});
    for (const KeptStore &store : kept) {
        if (!store.store)
            continue;
        // Nobody was there to ask (the session ended), or the user chose to drop them.
        qWarning().noquote() << "The" << store.changes.subject << "typed on the Settings tile were not saved:" << store.filePath;
        delete store.store.data();
    }
}

bool SettleKeptStoresAtExit()
{
    const QStringList subjects = KeptUnwrittenSubjects();
    if (subjects.isEmpty())
        return true;
    QString asked = QStringLiteral("%1 typed on the Settings tile have not been saved.\n\nSave changes?").arg(subjectsInWords(subjects));
    asked[0] = asked.at(0).toUpper();
    switch (Ui::MessageDlg(asked, Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo | Ui::mbCancel)) {
    case Ui::mrYes:
        // What the file still refuses was told; the program stays, with it kept, for another try.
        return WriteKeptStores();
    case Ui::mrNo:
        DropKeptStores();
        return true;
    default:
        return false;
    }
}

bool IsHeldFile(const QString &message)
{
    // The connection tells a lock it did not get in time in the shared database's words (another
    // computer); this file is held by another program on this computer.
    return message == QLatin1String(Data::DbError::LockedMessage) || Data::SqlDialect::of(Data::Engine::SQLite).isLockTimeout({}, message);
}

QString RefusalWords(const QString &subject, const QString &message, RefusedStep step)
{
    const QString notDone = step == RefusedStep::Delete ? QStringLiteral("nothing was deleted")
                            : step == RefusedStep::Read ? QStringLiteral("the settings were not read")
                                                        : QStringLiteral("nothing was saved");
    if (IsHeldFile(message))
        return QStringLiteral("The %1 file is in use by another program; %2. Try again.").arg(subject, notDone);
    if (step == RefusedStep::Delete)
        return QStringLiteral("The %1 could not be changed; nothing was deleted:\n\n%2").arg(subject, message);
    if (step == RefusedStep::Read)
        return QStringLiteral("The %1 could not be read:\n\n%2").arg(subject, message);
    return QStringLiteral("The %1 could not be saved:\n\n%2").arg(subject, message);
}

namespace {

// The refusals told while a RefusalToldOnce lives, and how many live.
struct ToldOnce {
    int scopes = 0;
    QStringList told;
};
ToldOnce &toldOnce()
{
    static ToldOnce once;
    return once;
}

} // namespace

RefusalToldOnce::RefusalToldOnce()
{
    ++toldOnce().scopes;
}

RefusalToldOnce::~RefusalToldOnce()
{
    if (--toldOnce().scopes == 0)
        toldOnce().told.clear();
}

void ReportRefusedWrite(const QString &subject, const QString &message, RefusedStep step)
{
    const QString words = RefusalWords(subject, message, step);
    if (ToldOnce &once = toldOnce(); once.scopes > 0) {
        if (once.told.contains(words))
            return;
        once.told.append(words);
    }
    Ui::MessageDlg(words, Ui::MsgDlgType::Error, Ui::mbOK);
}

void ReadSettingsFile(const QString &subject, const std::function<void()> &read)
{
    try {
        read();
    } catch (const VdError &error) {
        if (!IsHeldFile(error.message()))
            throw;
        throw Data::DbError(RefusalWords(subject, error.message(), RefusedStep::Read), {}, Data::DbError::Kind::Locked);
    }
}

void FillConditionSeverities(Data::MemTable *table) { fill(table, numbered({"Information", "Warning", "Error", "Command"})); }
void FillParities(Data::MemTable *table) { fill(table, numbered({"None", "Odd", "Even", "Mark", "Space"})); }
void FillDataBits(Data::MemTable *table) { fill(table, numbered({"4", "5", "6", "7", "8"}, 4)); }
void FillStopBits(Data::MemTable *table) { fill(table, numbered({"1.5", "1", "2"})); }

void FillBaudRates(Data::MemTable *table)
{
    Rows rates;
    for (int rate : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200, 128000, 256000})
        rates.append({QString::number(rate), QString::number(rate)});
    fill(table, rates);
}

void FillDeviceLayers(Data::MemTable *table, bool withSockets)
{
    fill(table, withSockets ? numbered({"Serial", "TCP", "UDP"}) : numbered({"Serial"}));
}

void FillPortNames(Data::MemTable *table, bool includeInUse)
{
    QList<ComPort> ports;
    EnumComPorts(ports, includeInUse);
    Rows rows{{QStringLiteral("0"), NotConnectedPortName()}};
    for (const ComPort &port : std::as_const(ports))
        rows.append({QString::number(port.number), port.name});
    fill(table, rows);
}

} // namespace SettingsStoreCore
