// What the second customer's kiosk data has of its own beside the terminal's: its query folder,
// its ticket query, and the change alerts it can show.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Database/Helpers/Dbhelpers.h"
#include "Database/DMDatabase.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Unattended/SecondCustomerKiosk/Data/TicketCsvExport.h"
#include "Unattended/Common/UnattendedFixture.h"
#include "support/Operator/Alerts.h"

namespace {

// Drives the kiosk's data module against a real database on three engines and checks the rows it
// stores, the CSV copies, the log lines and the alerts on screen. Custom scripts and CSV settings
// are files, so a test writes them before it makes the module or chooses a truck. Tickets go
// through the module's Add and Complete calls, which give back a serial number above 0 and name
// the table, and storedRow then reads the row back with both. Change alerts are sent as window
// messages, and their effect is read from the log and the alert windows. TearDown removes the
// scripts and resets the command line, so nothing leaks into the next case.
class HalvenrowKioskData : public UnattendedModulesFixture {
protected:
    // The command line and the script files are cleaned up before the base class takes down what
    // it set up.
    void TearDown() override
    {
        // Undoes the --settings-folder set by csvSettings. That folder is a QTemporaryDir and
        // vanishes with the fixture, so a later test must not go on reading from it.
        Sys::ResetCommandLineArguments();
        for (const QString &file : std::as_const(customFiles))
            QFile::remove(file);
        UnattendedModulesFixture::TearDown();
    }

    // The cast is unchecked. It holds because each case of the suite below names
    // UnattendedModule::Halvenrow.
    TDMUnattendedHalvenrow *kiosk() { return static_cast<TDMUnattendedHalvenrow *>(terminal.get()); }

    // A site's own script of the module folder, removed again after the test.
    void writeCustomScript(const QString &moduleFolder, const QString &file, const QByteArray &text)
    {
        const QString folder = CurrentCommonSQLFolder() + "/" + moduleFolder + "/Custom";
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile script(folder + "/" + file);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(text);
        // Kept with its full path, so TearDown can remove it without knowing the module folder.
        // The script is flushed and closed when the function returns, so it is complete before a
        // module reads it.
        customFiles << script.fileName();
    }

    // The offset is counted from WM_APP, so message(761) sends WM_APP + 761. The tests read the
    // log and the alerts directly afterwards without waiting, and so rely on the message being
    // handled when this returns.
    void message(int offset) { Sys::SendMessage(terminal->EventWindow, Sys::WM_APP + offset); }

    // The site's CSV settings, in a settings folder of the test's own.
    void csvSettings(const QByteArray &text)
    {
        Sys::SetCommandLineArguments({"vendrel", "--settings-folder", settingsFolder.path()});
        QFile file(settingsFolder.filePath("TDMUnattendedHalvenrow.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }


    // Both folders are deleted with the fixture. The first holds the ini file of csvSettings, the
    // second receives the CSV copies.
    QTemporaryDir settingsFolder, out;

    QStringList customFiles;
};

TEST_P(HalvenrowKioskData, ACustomTruckQueryInItsFolderChangesThisKioskAndNotTheTerminal)
{
    // The script keeps the column list and changes only the rows: T2 is filtered out, so the
    // number of trucks shows which script a module used.
    writeCustomScript("DMUnattendedHalvenrow", "QueryTruck.sql",
                      "SELECT t.truck_id, t.vehicle_type, t.owner, t.tare, t.driver, t.trailer_1, t.trailer_2, t.customer_id, "
                      "t.contract_id, t.contract_item, t.manual_tare, t.trailer_1_tare, t.trailer_2_tare "
                      "FROM vndrel30_truck t WHERE t.truck_id <> 'T2' ORDER BY t.truck_id");
    makeTerminal();
    // The plain terminal module is made after the script is on disk, so it had the same chance to
    // pick it up.
    std::unique_ptr<TDMUnattended> reference(Ui::Create<TDMUnattended>(nullptr));
    reference->QueryVehicleType->open();
    reference->QueryOwner->open();
    reference->QueryTruck->open();
    // Both modules must stand on the same vehicle type and owner, or the two counts would compare
    // different truck lists.
    for (TDMUnattended *module : {terminal.get(), reference.get()}) {
        ASSERT_TRUE(module->QueryVehicleType->locate("type", "TT"));
        ASSERT_TRUE(module->QueryOwner->locate("owner", "ACME"));
    }
    EXPECT_EQ(terminal->QueryTruck->recordCount(), 1) << "T2 is left out by the site's script";
    EXPECT_EQ(reference->QueryTruck->recordCount(), 2);
}

TEST_P(HalvenrowKioskData, ATicketQueryWithoutTheTicketNumberCannotBeOpened)
{
    writeCustomScript("DMUnattendedHalvenrow", "QueryTicketInsert.sql",
                      "SELECT serial_number, ml_uuid, ticket_date, ticket_unit, conversion_factor_1, conversion_factor_2, gross, tare, net, "
                      "trailer_1_tare, trailer_2_tare, total_tare, net_3 FROM \"&table_name\" &where_clause");
    makeTerminal();
    Data::Query *query = terminal->QueryTicketInsert;
    query->macroByName("table_name").setAsIdentifier("shipment_ticket");
    // The condition matches no row, so the failure expected below comes from the missing column
    // and not from data.
    query->macroByName("where_clause").setAsRaw("WHERE 1 = 2");
    // FAIL() leaves the test if the open succeeds. An exception of another type is not caught
    // here, and GoogleTest reports it as a failure.
    try {
        query->open();
        FAIL() << "the ticket query opened without ticket_number";
    } catch (const VdError &error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("Field 'ticket_number' not found"));
    }
}

TEST_P(HalvenrowKioskData, StoringATicketLeavesTheStationsAlone)
{
    const int o1 = count("SELECT row_id FROM vndrel30_contract WHERE contract_id = 'O1'");
    db()->execSQL("INSERT INTO vndrel30_station (contract_row_id, contract_id, item, description) VALUES (:a, 'O1', 'M1', 'L1')", {o1});
    // This count drops to 0 if storing a ticket fills in the station's ticket_date or changes its
    // description.
    const QString stations = "SELECT COUNT(*) FROM vndrel30_station WHERE description = 'L1' AND ticket_date IS NULL";
    ASSERT_EQ(count(stations), 1);
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    QString table;
    ASSERT_GT(terminal->AddCompleteTicket(table, 40000, false), 0) << terminal->LastWriteError().toStdString();
    EXPECT_EQ(count(stations), 1);
    // Counts without a condition, to catch a station row added with another description or a date,
    // which the query above would overlook.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_station"), 1);
}

TEST_P(HalvenrowKioskData, EveryTicketRecordsTheZoneChosen)
{
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    // The zone is moved after choose and again between the two tickets. Had the module kept the
    // zone of the first ticket, the second would read Z2 instead of Z1.
    ASSERT_TRUE(terminal->QueryZone->locate("zone", "Z2"));
    QString table;
    const int weighIn = terminal->AddInboundTicket(table, 14000, false, false);
    ASSERT_GT(weighIn, 0) << terminal->LastWriteError().toStdString();
    EXPECT_EQ(storedRow(table, weighIn)["zone"].toString(), "Z2");
    ASSERT_TRUE(terminal->QueryZone->locate("zone", "Z1"));
    const int onePass = terminal->AddCompleteTicket(table, 40000, false);
    ASSERT_GT(onePass, 0) << terminal->LastWriteError().toStdString();
    EXPECT_EQ(storedRow(table, onePass)["zone"].toString(), "Z1");
}

TEST_P(HalvenrowKioskData, OnlyAOnePassTicketIsCopiedToTheCustomersFile)
{
    csvSettings("[CSV]\npath=" + out.path().toUtf8() + "\n");
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    QString table;
    ASSERT_GT(terminal->AddInboundTicket(table, 14000, false, false), 0) << terminal->LastWriteError().toStdString();
    // The AddTicket event is handed to the handler directly, between the weigh-in and its
    // completion, instead of waiting for one from the database.
    terminal->FDEventAlerterOnAlert(nullptr, "AddTicket", QVariant());
    ASSERT_GT(terminal->CompleteInboundTicket(table, 40000, false), 0) << terminal->LastWriteError().toStdString();
    EXPECT_TRUE(FilesBelow(out.path()).isEmpty()) << "a weigh-in and its completion are not copied";

    const int serial = terminal->AddCompleteTicket(table, 40000, false);
    ASSERT_GT(serial, 0) << terminal->LastWriteError().toStdString();
    const QVariantMap row = storedRow(table, serial);
    // With only a path in the settings, the copy goes to a folder per date, in a file named by the
    // ticket number. The date is taken from the stored row, so a run across midnight still looks
    // in the right folder.
    const QString file = TTicketCsvExport::DateText(row["ticket_date"].toDate(), QLocale()) + "/" + row["ticket_number"].toString() + ".csv";
    ASSERT_EQ(FilesBelow(out.path()), QStringList({file}));
    QFile csv(out.filePath(file));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_EQ(lines.size(), 3) << "a header, one line and the end of the last";
    EXPECT_TRUE(lines[0].startsWith("\"serial_number\",\"ticket_number\",\"ml_uuid\""));
    // Splitting at commas works as long as no value holds one itself. The count of 40 guards the
    // fixed positions used below.
    const QList<QByteArray> values = lines[1].trimmed().split(',');
    ASSERT_EQ(values.size(), 40);
    EXPECT_EQ(values[0], QByteArray::number(serial));
    EXPECT_EQ(values[1], row["ticket_number"].toString().toUtf8());
    EXPECT_EQ(values[8], "T1");
    EXPECT_EQ(values[20], "Z1");
    // The weights add up: 15000 + 1000 + 1000 = 17000 of tare, and 40000 - 17000 = 23000 net.
    EXPECT_EQ(values.mid(21, 6), QList<QByteArray>({"40000", "15000", "1000", "1000", "17000", "23000"}));
}

TEST_P(HalvenrowKioskData, ACopyThatFailsLeavesTheTicketStoredAndSaysSoInTheLog)
{
    csvSettings("[CSV]\npath=" + out.path().toUtf8() + "\npath_append_date=false\nfile_name=tickets\n");
    // A folder that is not empty stands where the settings put the file, out/tickets.csv, so the
    // copy cannot be opened for writing.
    ASSERT_TRUE(QDir().mkpath(out.filePath("tickets.csv/inside")));
    choose("TT", "ACME", "T1", "C1", "O1", "M1");
    QString table;
    const int serial = terminal->AddCompleteTicket(table, 40000, false);
    ASSERT_GT(serial, 0) << "the stored ticket is the result";
    EXPECT_EQ(storedRow(table, serial)["net"].toInt(), 23000);
    EXPECT_EQ(terminal->LastSerialNumber, serial);
    // The store logs its serial number with an empty last field, although the copy failed.
    EXPECT_EQ(logEntries("Database").filter("AddCompleteTicket()").last(), "Database|AddCompleteTicket()|" + QString::number(serial) + "|");
    const QStringList copyLog = logEntries("ExportTicketCSV()");
    ASSERT_FALSE(copyLog.isEmpty());
    EXPECT_TRUE(copyLog.last().startsWith("ExportTicketCSV()|" + out.filePath("tickets.csv") + "|")) << copyLog.last().toStdString();
}

TEST_P(HalvenrowKioskData, ChangeAlertsShowOnlyWhenAskedForWithTheKiosksSubjects)
{
    DMDatabase->EventAlerterNotificationEnabled = true;
    // Log lines and alerts may be left from earlier work, so the checks below count from here.
    const int logBefore = int(logEntries("FDEventAlerterOnAlert()").size());
    const int alertsBefore = int(ShownAlertTexts().size());
    message(701);
    EXPECT_EQ(ShownAlertTexts().size(), alertsBefore) << "the data source's option does not show this kiosk's alerts";
    EXPECT_EQ(logEntries("FDEventAlerterOnAlert()").last(), "FDEventAlerterOnAlert()|QueryCustomer|updatecustomer|");

    kiosk()->ShowEventAlerts = true;
    // 761 is an update of the zone list and 737 a delete in the vehicle type list, as the expected
    // log lines show. They differ in subject and action, so a mixed-up mapping would show.
    message(761);
    message(737);
    const QStringList shown = ShownAlertTexts().mid(alertsBefore);
    EXPECT_EQ(shown, QStringList({"Database: An Order Zone record was updated", "Database: A Vehicle Type record was deleted"}));
    QList<int> images;
    Ui::AlertWindowManager *manager = DMAlertWindowHelpers->dxAlertWindowManager1;
    for (int i = 0; i < manager->count(); ++i)
        for (const Ui::AlertMessage &m : manager->window(i)->messages())
            if (m.text.contains("Order Zone") || m.text.contains("Vehicle Type"))
                images << m.imageIndex;
    EXPECT_EQ(images, QList<int>({6, 7}));
    // The extra 1 skips the line logged for message 701: with 4 lines before, 701 is at index 4
    // and the two new ones start at 5.
    EXPECT_EQ(logEntries("FDEventAlerterOnAlert()").mid(logBefore + 1), QStringList({"FDEventAlerterOnAlert()|QueryZone|updatehaulrate|",
                                                                          "FDEventAlerterOnAlert()|QueryVehicleType|deletevehicletype|"}));

    // A trailer of the fuel depot and a location 2 are no subjects of this kiosk.
    const int logged = int(logEntries().size());
    message(727);
    message(766);
    // The whole log is compared, not just the handler's lines, so an error logged elsewhere would
    // show too.
    EXPECT_EQ(logEntries().size(), logged);
    EXPECT_EQ(ShownAlertTexts().size(), alertsBefore + 2);
}

TEST_P(HalvenrowKioskData, AListThatCannotBeReadAgainIsNoErrorAndTheAlertAndLogStillFollow)
{
    kiosk()->ShowEventAlerts = true;
    // With its table renamed, reading the zone list again must fail while the change message is
    // handled.
    db()->execSQL("ALTER TABLE vndrel30_haul_rate RENAME TO vndrel30_haul_rate_gone");
    EXPECT_NO_THROW(message(761));
    EXPECT_EQ(logEntries("FDEventAlerterOnAlert()").last(), "FDEventAlerterOnAlert()|QueryZone|updatehaulrate|");
    EXPECT_TRUE(ShownAlertTexts().contains("Database: An Order Zone record was updated"));
    // Once the table is back, the next change reads the list again.
    db()->execSQL("ALTER TABLE vndrel30_haul_rate_gone RENAME TO vndrel30_haul_rate");
    // The new description tells rows read again from rows kept since before the failure.
    db()->execSQL("UPDATE vndrel30_haul_rate SET description = 'near' WHERE zone = 'Z1'");
    ASSERT_TRUE(terminal->QueryOrder->locate("contract_id", "O1"));
    message(761);
    // Checks first that the failed read has not left the list closed for good.
    ASSERT_TRUE(terminal->QueryZone->isActive());
    ASSERT_TRUE(terminal->QueryZone->locate("zone", "Z1"));
    EXPECT_EQ(terminal->QueryZone->fieldByName("description")->asString(), "near");
}

INSTANTIATE_TEST_SUITE_P(Engines, HalvenrowKioskData,
                         testing::Values(UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::MariaDB, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
