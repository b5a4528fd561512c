#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace Data {
class Connection;
class Dataset;
class MemTable;
class Query;
} // namespace Data

// What the per-computer device stores (scales, port devices, card readers) share: where their
// file lives, how a new device is named, how a new device's rows reach the file together, how a
// write the file refuses is told, and the lookup lists of the port settings.
namespace SettingsStoreCore {

// The file of that name in the folder of the "settings-folder" switch (the working folder
// without the switch; %NAME% and $NAME expanded) when it exists there, else the data folder's.
QString ChooseSettingsFileName(const QString &fileName);

// How long a statement waits for the file while another program (another copy of this one, a
// backup tool) holds it, before the write is refused and told: the window waits meanwhile, so
// the wait stays well under a second. The file is this computer's own; nobody else's work queues
// behind it as on the shared database.
constexpr int SettingsFileWaitMs = 400;

// Opens the connection on the settings file at `path`, with the file's short wait.
void OpenSettingsFile(Data::Connection *connection, const QString &path);

// The step the file refused, which its refusal names: what was not done.
enum class RefusedStep { Save, Delete, Read };

// Whether the engine's message says that another program held the file past the wait.
bool IsHeldFile(const QString &message);

// Runs the reading of a store's file (`read`: its tables made, its queries opened). A file
// another program holds is raised as such in the site's words, naming `subject`: the settings
// were not read, so that no page is made over a list the file did not give; a page that showed
// none would store its emptiness over the site's devices.
void ReadSettingsFile(const QString &subject, const std::function<void()> &read);

// The first of stem1, stem2 ... that no row of the table's name column holds (compared exactly).
// Past stem255 the numbers go on, so that a new device never takes the name of another.
QString FreeDeviceName(Data::Connection *connection, const QString &table, const QString &stem);

// Applies the pending changes of the queries together: all of them reach the file, or none.
// On a refusal the engine's message is given and the changes stay pending.
bool WriteInTransaction(Data::Connection *connection, const QList<Data::Query *> &queries, QString &message);

// A new device's rows: one row named `name` appended to each of `rowsFor` (with its own defaults,
// then `fill`), posted while `writeHeld` holds the store's write-back, and written together with
// the pending changes of `all` in one transaction. A refusal is told and drops the new rows and
// the device's row of `general`: the list shows no device the file does not have.
bool WriteNewDeviceRows(Data::Connection *connection, Data::Query *general, const QList<Data::Query *> &rowsFor, const QList<Data::Query *> &all,
                        const QString &name, int &writeHeld, const QString &subject,
                        const std::function<void(Data::Query *)> &fill = {});

// Runs a New (`add` appends and posts the device's row to `general`): what the file refused
// before in `queries` is written first (refused again, no New is made); a read or write of the
// file that fails on the way (the free name not readable from a file another program holds) is
// told as a refused write and the half-made row dropped, so that the list shows the file's
// devices, and what the user typed before stays as typed.
bool RunNewDevice(Data::Connection *connection, Data::Query *general, const QList<Data::Query *> &queries, const QString &subject,
                  const std::function<void()> &add);

// Deletes the current device: its rows in each detail query, then its row of `general`, written
// in one transaction; a refusal is told and undoes the deletes.
bool DeleteDeviceRows(Data::Connection *connection, Data::Query *general, const QList<Data::Query *> &details, int &writeHeld,
                      const QString &subject);

// Writes, in one transaction, what stays pending in those of `queries` that no row is being edited
// in: changes the file refused before, still shown as typed, which a Save stores once the file
// takes them. A refusal is told once, in the words of `step` (the New or Delete waiting on it is
// not done either), and the changes stay pending. True when nothing is left.
bool WriteLeftPending(Data::Connection *connection, const QList<Data::Query *> &queries, const QString &subject,
                      RefusedStep step = RefusedStep::Save);

// Stores what a page leaves as it goes, told once: `handOver` hands the page's typed values to
// their rows while `writeHeld` gathers the posts it makes, every row still being edited is
// posted, and all of it is written in one transaction. A refusal is told once (not once for the
// value handed over and again for the rest) and leaves the changes pending. True when written.
bool StoreOnLeaving(Data::Connection *connection, const QList<Data::Query *> &queries, int &writeHeld, const QString &subject,
                    const std::function<void()> &handOver);

// Writes the row just deleted from `dataset` (a condition of a device). A refusal is told as a
// Delete's, and the row is back in the list as the file keeps it, unless other changes the file
// refused before wait with it: those are not undone unasked.
bool WriteDeletedRow(Data::Dataset *dataset, const QString &subject);

// Undoes the rows being edited in `queries` and nothing else, so that closing them (a master's
// close would post a detail's edit) stores nothing nobody saved.
void DropOpenEdits(const QList<Data::Query *> &queries);

// Tells the user that the file refused a write; subject names the settings in the site's words
// ("scale settings"), never the dataset's inner name. A file another program held past the wait
// is told as such, with what the step did not do (nothing was saved, nothing was deleted): the
// same step again does it once the file is free.
void ReportRefusedWrite(const QString &subject, const QString &message, RefusedStep step = RefusedStep::Save);
// The words of that refusal.
QString RefusalWords(const QString &subject, const QString &message, RefusedStep step);
// While one lives, a refusal already told in the same words is not told again. The program's end
// meets a held file more than once in one go: the exit question takes the focus from the box
// typed into (its value handed over and written), then the open page goes (its rows written),
// and what the pages kept is stored; the operator hears of the file once.
class RefusalToldOnce {
public:
    RefusalToldOnce();
    ~RefusalToldOnce();
    RefusalToldOnce(const RefusalToldOnce &) = delete;
    RefusalToldOnce &operator=(const RefusalToldOnce &) = delete;
};

// A settings page goes (another page chosen, the Settings tile left) while the file refuses what
// its store holds, another program holding it: the store is kept, every change in it as typed,
// for the page made next over the same file, which shows them without reading the file again
// and whose Save stores them once the file is free. Leaving a page loses nothing typed, and
// writes nothing nobody saved; only the settings pages keep and take stores, so that a weighing
// screen's own store reads the settings as the file has them.

// Whether a change in the queries has not reached the file: a row being edited, or one posted
// and refused.
bool HoldsUnwrittenChanges(const QList<Data::Query *> &queries);
// What the program's end does with a kept store that no page took again: `subject` names its
// settings in the site's words ("scale settings"), and `write` stores every change it holds, a
// refusal told, true when nothing is left unwritten.
struct KeptChanges {
    QString subject;
    std::function<bool()> write;
};
// Keeps `store` (the keeper owns it now) for the next page over the file at `filePath`.
void KeepForNextPage(QObject *store, const QString &filePath, KeptChanges changes);
// The store of that class kept for the next page over the file the program chooses now (the
// caller owns it now); none when none was kept. One kept over a file the program no longer
// chooses (the file has come into the settings folder, or gone from it) is asked about first:
// Yes writes it to its own file, or tells why not and keeps it for the program's end; No
// drops it.
QObject *TakeKeptStore(const QMetaObject &storeClass);
template <class Store>
Store *TakeKeptStore()
{
    return static_cast<Store *>(TakeKeptStore(Store::staticMetaObject));
}

// The program ends while stores are kept: dropped with the program, what was typed would be lost
// without a word.
// The subjects of the kept stores, in the order they were kept.
QStringList KeptUnwrittenSubjects();
// Writes each kept store; one written goes, one refused is told and stays kept. True when none
// is left.
bool WriteKeptStores();
// Drops every kept store with what it holds, each named in the log.
void DropKeptStores();
// Asks whether to save the kept stores' changes (Yes saves, No drops them, Cancel keeps the
// program), as an editor left with unsaved work asks. True when the program may end: nothing was
// kept, all of it was written, or the user chose to drop it.
bool SettleKeptStoresAtExit();

// The lookup lists of the port columns, in their fixed row order, each left on its first row.
void FillConditionSeverities(Data::MemTable *table);
void FillParities(Data::MemTable *table);
void FillDataBits(Data::MemTable *table);
void FillStopBits(Data::MemTable *table);
void FillBaudRates(Data::MemTable *table);
void FillDeviceLayers(Data::MemTable *table, bool withSockets);

// The defaults of new port, data packet, condition, server and UDP client rows; a port row's
// device_layer and send_raw_string only where the table has them. A condition row takes the
// device's name.
void SetPortDefaults(Data::Dataset *port);
void SetDataPacketDefaults(Data::Dataset *packet);
void SetConditionDefaults(Data::Dataset *condition, const QString &deviceName);
void SetServerDefaults(Data::Dataset *server);
void SetUdpClientDefaults(Data::Dataset *client);

// The port-name list: "Not connected" (ID 0), then the serial ports in port-number order.
void FillPortNames(Data::MemTable *table, bool includeInUse);

} // namespace SettingsStoreCore
