/*
 * Runs two settings stores against real SQLite files and checks what ends up in them. Most tests
 * follow the same path: a store is opened on the fixture's file, changed through its datasets or
 * methods, and then the file is queried through the fixture's own probe connection. That way an
 * assertion sees stored rows, not values still buffered in a dataset. Several stores may be open
 * on one file at once, and inner scopes decide when a store goes away, which matters wherever a
 * test depends on unposted edits or reopens the file.
 */
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Devices/Porthelpers.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "PortDeviceFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/WaitFor.h"

namespace {

class PortSettings : public PortDeviceFixture {
protected:
    // Each call builds a separate store on the same file, and the caller owns it. Letting the
    // pointer go out of scope is how the tests close a store.
    std::unique_ptr<TDMPortSettings> open()
    {
        auto store = std::make_unique<TDMPortSettings>();
        store->Open();
        return store;
    }
    QString file() const { return portSettingsFile(); }
    // The table name is pasted into the SQL because a table name cannot be bound as a parameter,
    // so pass only literals.
    int rows(const char *table) { return scalar(file(), QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))); }
};

QString text(const Data::Dataset *dataset, const char *field)
{
    return dataset->fieldByName(QLatin1String(field))->asString();
}

TEST_F(PortSettings, NewDeviceNamesSkipTakenNamesExactly)
{
    struct Case {
        const char *name;
        QStringList present;
        QString expected;
    };
    // Fills Device1 to Device255, so the first free number is 256 and the search has to go beyond
    // 255.
    QStringList all;
    for (int n = 1; n <= 255; ++n)
        all << QStringLiteral("Device%1").arg(n);
    const Case cases[] = {
        {"a gap is filled", {"Device1", "Device3"}, "Device2"},
        {"other letter case does not block", {"device1"}, "Device1"},
        {"past 255 the name stays unique", all, "Device256"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case begins without a file, so rows of the previous case cannot take up names.
        QFile::remove(file());
        {
            // The inner scope destroys the store before its file is deleted at the start of the
            // next case.
            auto store = open();
            // Only general gets these rows, written behind the store's back. Both %1 markers
            // receive the same name, so the description equals it.
            for (const QString &name : c.present)
                exec(file(), QStringLiteral("INSERT INTO general (name, type, description) VALUES ('%1', 0, '%1')").arg(name));
            // The rows arrived after Open through another connection, so the dataset is reread
            // before a name is chosen.
            store->QueryGeneral->refresh();
            store->AddDevice();
            EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM general")), c.present.size() + 1);
            // With device1 present, the count for Device1 is 1 only if the two spellings are
            // distinct; a comparison that ignored case would give 2.
            EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM general WHERE name = '%1'").arg(c.expected)), 1);
        }
        // The connection name is built from the path, which is the same in every case. Without
        // closing and removing it, the next case could go on querying the deleted file.
        probe(file()).close();
        QSqlDatabase::removeDatabase(QStringLiteral("port-probe-") + file());
    }
}

TEST_F(PortSettings, ANewDeviceHasOneRowPerTableWithTheDefaults)
{
    auto store = open();
    // Two devices are added so that the checks on Device2 also show that its rows are separate
    // from those of Device1.
    store->AddDevice();
    store->AddDevice();
    const QString name = store->GetDeviceName();
    ASSERT_EQ(name, QStringLiteral("Device2"));
    for (const char *table : {"port", "data_packet", "server", "udp_client"})
        EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM %1 WHERE name = 'Device2'").arg(QLatin1String(table))), 1) << table;
    // Conditions are the exception: a new device starts with none.
    EXPECT_EQ(rows("condition"), 0);
    QSqlQuery port(probe(file()));
    ASSERT_TRUE(port.exec(QStringLiteral("SELECT device_layer, port_name, baud_rate, parity, data_bits, stop_bits, time_out, "
                                         "delay_after_port_close, send_raw_string FROM port WHERE name = 'Device2'")));
    ASSERT_TRUE(port.next());
    QStringList values;
    // The bound must match the number of columns selected above, and the expected list follows the
    // same order.
    for (int i = 0; i < 9; ++i)
        values << port.value(i).toString();
    EXPECT_EQ(values, (QStringList{"0", "Not connected", "9600", "0", "8", "1", "5000", "0", "1"}));
    QSqlQuery packet(probe(file()));
    ASSERT_TRUE(packet.exec(QStringLiteral("SELECT start_condition, start_string, end_condition, end_string, length FROM data_packet "
                                           "WHERE name = 'Device2'")));
    ASSERT_TRUE(packet.next());
    // The start and end strings are stored as two visible characters, a caret and a letter, not as
    // a control byte.
    EXPECT_EQ(QStringList({packet.value(0).toString(), packet.value(1).toString(), packet.value(2).toString(), packet.value(3).toString(),
                           packet.value(4).toString()}),
              (QStringList{"1", "^B", "1", "^J", "0"}));
    // Packs two columns into one number: port 0 and interval 1000 give 0 * 100000 + 1000 = 1000,
    // while port 1 would give 101000.
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT port * 100000 + update_interval FROM server WHERE name = 'Device2'")), 1000);
    QSqlQuery client(probe(file()));
    ASSERT_TRUE(client.exec(QStringLiteral("SELECT ip_address, port, enabled FROM udp_client WHERE name = 'Device2'")));
    ASSERT_TRUE(client.next());
    EXPECT_EQ(QStringList({client.value(0).toString(), client.value(1).toString(), client.value(2).toString()}),
              (QStringList{"0.0.0.0", "0", "0"}));
    // The store shows the new device's rows.
    EXPECT_EQ(text(store->QueryPort, "name"), QStringLiteral("Device2"));
}

TEST_F(PortSettings, ACancelledNewDeviceLeavesNothingAndItsNameIsFreeAgain)
{
    auto store = open();
    // Abandons a new row before it is posted; the zero counts below show that the dependent tables
    // got nothing either.
    store->QueryGeneral->append();
    store->QueryGeneral->cancel();
    for (const char *table : {"general", "port", "data_packet", "server", "udp_client"})
        EXPECT_EQ(rows(table), 0) << table;
    // Exactly one row per table also proves that the cancelled attempt left no remains, which
    // would show up as a count of 2.
    store->AddDevice();
    for (const char *table : {"general", "port", "data_packet", "server", "udp_client"})
        EXPECT_EQ(rows(table), 1) << table;
    // An edit of the device posted afterwards writes no second set of rows.
    WriteRow(store->QueryGeneral, {{QStringLiteral("description"), QStringLiteral("Gate reader")}});
    EXPECT_EQ(rows("port"), 1);
}

TEST_F(PortSettings, AnEmptyDescriptionStoresTheName)
{
    auto store = open();
    store->AddDevice();
    // An empty description is replaced by the device name when the row is posted; the second write
    // shows that a non-empty text is kept as given.
    WriteRow(store->QueryGeneral, {{QStringLiteral("description"), QString()}});
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM general WHERE description = 'Device1'")), 1);
    WriteRow(store->QueryGeneral, {{QStringLiteral("description"), QStringLiteral("Weighbridge in")}});
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM general WHERE description = 'Weighbridge in'")), 1);
}

TEST_F(PortSettings, AnOlderFileWithoutTheOptionalPortColumnsTakesNewDevices)
{
    // Must run before the first open, so that the store finds this port table already there. It
    // has no device_layer and no send_raw_string column.
    exec(file(), QStringLiteral("CREATE TABLE port (name TEXT PRIMARY KEY, port_name TEXT, ip_address TEXT, tcp_port TEXT, baud_rate INTEGER, "
                                "parity INTEGER, data_bits INTEGER, stop_bits INTEGER, time_out INTEGER, delay_after_port_close INTEGER)"));
    auto store = open();
    EXPECT_FALSE(store->HasDeviceLayerColumn());
    store->AddDevice();
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT baud_rate FROM port WHERE name = 'Device1'")), 9600);
    // Without the column the layer reads as 0, the same value a new device gets when the column
    // exists.
    EXPECT_EQ(store->GetDeviceLayer(), 0);
}

TEST_F(PortSettings, ASwitchFolderWithoutTheFileLeavesTheDataFolderInUse)
{
    QTemporaryDir elsewhere;
    // Set before the store opens, because that is when the folder is chosen. The folder exists but
    // holds no settings file.
    Sys::SetCommandLineArguments({QStringLiteral("vendrel"), QStringLiteral("-settings-folder:") + elsewhere.path()});
    auto store = open();
    store->AddDevice();
    // Both sides are made absolute, so a different spelling of the same path does not matter.
    EXPECT_EQ(QFileInfo(store->SettingsFilePath()).absoluteFilePath(), QFileInfo(file()).absoluteFilePath());
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("port-settings.sqlite"))));
    // A file that appears there later does not move the store: the folder was settled.
    QFile::copy(file(), elsewhere.filePath(QStringLiteral("port-settings.sqlite")));
    store->Open();
    // The copy holds Device1 too, so the device name alone could not tell the files apart; this
    // path comparison does.
    EXPECT_EQ(QFileInfo(store->SettingsFilePath()).absoluteFilePath(), QFileInfo(file()).absoluteFilePath());
    EXPECT_EQ(store->GetDeviceName(), QStringLiteral("Device1"));
}

TEST_F(PortSettings, ARefusedWriteIsShownAndStaysPending)
{
    auto store = open();
    store->AddDevice();
    // The trigger blocks updates only and is created after the device was added. ABORT undoes the
    // statement and hands its message to the caller.
    exec(file(), QStringLiteral("CREATE TRIGGER port_locked BEFORE UPDATE ON port BEGIN SELECT RAISE(ABORT, 'port settings are locked'); END"));
    // Has to exist before the write, since the write itself brings up the dialog.
    DialogAnswerer answerer;
    WriteRow(store->QueryPort, {{QStringLiteral("baud_rate"), 19200}});
    // An ASSERT, because first() on an empty list is invalid.
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().first().contains(QStringLiteral("port settings are locked"))) << answerer.texts().first().toStdString();
    // The refused value stays in the dataset as a pending update while the file keeps 9600, so the
    // edit is not lost.
    EXPECT_TRUE(store->QueryPort->updatesPending());
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT baud_rate FROM port")), 9600);
}

// A second store on the file that goes away with an edit nobody posted stores nothing; what the
// page posts stands.
TEST_F(PortSettings, AnEditIsStoredByPostChangesAlone)
{
    auto page = open();
    page->AddDevice();
    {
        // This store is destroyed while its port row is still in edit state, with 4800 never
        // posted.
        auto other = open();
        other->QueryPort->edit();
        other->QueryPort->fieldByName(QStringLiteral("baud_rate"))->setValue(4800);
    }
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT baud_rate FROM port")), 9600) << "dropped unposted";
    // The page makes the same kind of edit but ends it with PostChanges, which posts the open row
    // without a separate post() call.
    page->QueryPort->edit();
    page->QueryPort->fieldByName(QStringLiteral("baud_rate"))->setValue(19200);
    page->PostChanges();
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT baud_rate FROM port")), 19200);
}

TEST_F(PortSettings, CancelChangesKeepsAnUnpostedUdpClientEdit)
{
    auto store = open();
    store->AddDevice();
    store->QueryPort->edit();
    store->QueryPort->fieldByName(QStringLiteral("baud_rate"))->setValue(4800);
    store->QueryUDPClient->edit();
    store->QueryUDPClient->fieldByName(QStringLiteral("ip_address"))->setValue(QStringLiteral("10.0.0.9"));
    // Reverts the port row to 9600 and Browse, yet leaves the UDP client row in Edit with its new
    // address. Code that wants that edit dropped must cancel it separately.
    store->CancelChanges();
    EXPECT_EQ(store->QueryPort->state(), Data::DatasetState::Browse);
    EXPECT_EQ(store->QueryPort->fieldByName(QStringLiteral("baud_rate"))->asInteger(), 9600);
    EXPECT_EQ(store->QueryUDPClient->state(), Data::DatasetState::Edit);
    EXPECT_EQ(text(store->QueryUDPClient, "ip_address"), QStringLiteral("10.0.0.9"));
}

TEST_F(PortSettings, TheReadCommandFollowsTheCurrentDevicesConditions)
{
    auto store = open();
    store->AddDevice();
    Data::Dataset *conditions = store->QueryCondition;
    auto addRead = [conditions](const char *description, int enabled) {
        conditions->append();
        conditions->fieldByName(QStringLiteral("description"))->setValue(QLatin1String(description));
        // The condition is written as the text #13 and comes out in ReadCommand as the single
        // character with code 13, a carriage return.
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QStringLiteral("#13"));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(enabled);
        conditions->post();
    };
    addRead("CMDREAD", 1);
    EXPECT_EQ(store->ReadCommand, QStringLiteral("\r"));
    store->AddDevice();
    EXPECT_EQ(store->ReadCommand, QString()) << "the other device has no read command";
    // Moving back to Device1 is enough to bring its command back; nothing is posted or reopened.
    store->QueryGeneral->first();
    EXPECT_EQ(store->ReadCommand, QStringLiteral("\r"));
    // The conditions dataset now stands on Device1's row, so this disables that read condition,
    // and the command becomes empty at once.
    WriteRow(conditions, {{QStringLiteral("enabled"), 0}});
    EXPECT_EQ(store->ReadCommand, QString());
}

TEST_F(PortSettings, ThePortNameListStartsWithNotConnectedAndFollowsTheDeviceFolder)
{
    auto store = open();
    QList<ComPort> ports;
    // The expected length comes from the ports of the machine running the test, plus one for the
    // Not connected entry.
    EnumComPorts(ports, true);
    EXPECT_EQ(store->FDMemTablePortNames->recordCount(), ports.size() + 1);
    store->FDMemTablePortNames->first();
    EXPECT_EQ(text(store->FDMemTablePortNames, "Description"), QStringLiteral("Not connected"));
    EXPECT_EQ(store->FDMemTablePortNames->fieldByName(QStringLiteral("ID"))->asInteger(), 0);

    QTemporaryDir devices;
    store->SetWatchedDeviceFolders({devices.path()});
    // A made-up row raises the count to ports.size() + 2. Only a rebuilt list gets back to
    // ports.size() + 1, so the drop proves that the new file caused a refresh.
    store->FDMemTablePortNames->appendRecord({99, QStringLiteral("ttyGone")});
    QFile plugged(devices.filePath(QStringLiteral("ttyUSB7")));
    ASSERT_TRUE(plugged.open(QIODevice::WriteOnly));
    plugged.close();
    // The folder change is reported asynchronously, so the count is waited for instead of being
    // checked once.
    EXPECT_TRUE(WaitFor([&] { return store->FDMemTablePortNames->recordCount() == ports.size() + 1; }, 3000));
}

// The counterpart of PortSettings for the card reader store, which has its own settings file.
class CardReaderSettings : public PortDeviceFixture {
protected:
    std::unique_ptr<TDMCardReader2Settings> open()
    {
        auto store = std::make_unique<TDMCardReader2Settings>();
        store->Open();
        return store;
    }
    QString file() const { return cardReaderSettingsFile(); }
};

TEST_F(CardReaderSettings, EnsureDeviceSelectsOrAddsExactlyThatName)
{
    {
        auto store = open();
        // The names differ only in letter case and must end up as two devices.
        store->EnsureDevice(QStringLiteral("gate"));
        store->EnsureDevice(QStringLiteral("Gate"));
        EXPECT_EQ(store->GetDeviceName(), QStringLiteral("Gate"));
        // The port row has to follow to the device just added, not stay on the earlier one.
        EXPECT_EQ(store->QueryPort->fieldByName(QStringLiteral("name"))->asString(), QStringLiteral("Gate"));
    }
    {
        // Both names exist by now, so a new store must select them without adding; the count of 2
        // below confirms it.
        auto store = open();
        store->EnsureDevice(QStringLiteral("gate"));
        EXPECT_EQ(store->GetDeviceName(), QStringLiteral("gate"));
        store->EnsureDevice(QStringLiteral("Gate"));
    }
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM general")), 2);
    // The requested name replaces only the name. The description keeps the numbered default, still
    // CardReader1 because neither gate nor Gate uses up a number.
    EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM general WHERE name = 'Gate' AND description = 'CardReader1'")), 1);
    for (const char *table : {"port", "data_packet", "server", "udp_client"})
        EXPECT_EQ(scalar(file(), QStringLiteral("SELECT count(*) FROM %1 WHERE name = 'Gate'").arg(QLatin1String(table))), 1) << table;
}

TEST_F(CardReaderSettings, ReadersAreNamedApartFromTheGenericDevices)
{
    // A generic store is open with a device of its own, yet the readers still count from
    // CardReader1 and its current device stays Device1.
    TDMPortSettings devices;
    devices.Open();
    devices.AddDevice();
    auto store = open();
    store->AddDevice();
    store->AddDevice();
    EXPECT_EQ(store->GetDeviceName(), QStringLiteral("CardReader2"));
    EXPECT_EQ(devices.GetDeviceName(), QStringLiteral("Device1"));
}

TEST_F(CardReaderSettings, EditingAPinRowKeepsItsPicture)
{
    {
        // Creates the file and the reader, then closes the store, so the row inserted directly
        // below is read by a fresh one.
        auto store = open();
        store->AddDevice();
    }
    const QByteArray picture = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
    QSqlQuery insert(probe(file()));
    insert.prepare(QStringLiteral("INSERT INTO condition (name, description, pos, enabled, severity, state_image) VALUES ('CardReader1', 'Red', 1, 1, 0, ?)"));
    // The picture contains zero bytes, so it is bound as a binary value and not written into the
    // SQL text.
    insert.addBindValue(picture);
    ASSERT_TRUE(insert.exec());
    auto store = open();
    // Changes two other columns only; the picture must come back byte for byte although the same
    // row was rewritten.
    WriteRow(store->QueryCondition, {{QStringLiteral("pos"), 3}, {QStringLiteral("enabled"), 0}});
    QSqlQuery read(probe(file()));
    ASSERT_TRUE(read.exec(QStringLiteral("SELECT pos, state_image FROM condition")));
    ASSERT_TRUE(read.next());
    EXPECT_EQ(read.value(0).toInt(), 3);
    EXPECT_EQ(read.value(1).toByteArray(), picture);
}

} // namespace
