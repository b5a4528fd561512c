// The CSV file in which the second customer's own system picks up every one-pass ticket: where
// it goes, what it holds byte for byte, and what a site is told when it cannot be written.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Sys/Files/KnownFolders.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Unattended/Common/UnattendedFixture.h"
#include "support/Fakes/SmallDisk.h"

namespace {

// A file that can't be opened gives a marker holding its own path, so a comparison fails and names
// the file that is absent. Since the path is part of the marker, a missing output and a missing
// expected file under different paths never compare equal. A file that exists but is empty gives
// empty bytes.
QByteArray fileBytes(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing: " + name.toUtf8() + ">");
}

QByteArray expected(const char *name)
{
    // The directory macro is a string literal, joined with the slash at compile time.
    return fileBytes(QStringLiteral(VENDREL_EXPECTED_CSV_DIR "/") + QLatin1String(name));
}

// One ticket row as the kiosk stores it in one pass; the test's own serial number, ticket
// number and identifier keep the files fixed.
struct TicketRow {
    // The tests build rows by position, as in {8, 1043, "..."}, and members left out at the end
    // keep these defaults. Changing the order of the members would change what those lists mean.
    int Serial = 7;
    int Number = 1042;
    const char *Uuid = "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5c";
    QDateTime Date = QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9));
    QString Source = QStringLiteral("Tank 3");
};

// Gives each test a kiosk with its own settings folder and a temporary output folder. The default
// locale and the command line arguments are shared by the whole process, so SetUp replaces them
// and TearDown puts them back.
class TicketCsvExport : public UnattendedModulesFixture {
protected:
    void SetUp() override
    {
        UnattendedModulesFixture::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before the kiosk is used. TearDown still runs afterwards; savedLocale then
        // holds the default locale from when the fixture was constructed, so restoring it changes
        // nothing.
        if (IsSkipped() || HasFatalFailure())
            return;
        savedLocale = QLocale();
        // The date in folder and file names follows the default locale, so it is fixed here
        // whatever the machine uses. January 15, 2024 becomes 1-15-2024.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Points the kiosk to the temporary folder in which settingsText() writes the ini file.
        Sys::SetCommandLineArguments({"vendrel", "--settings-folder", settings.path()});
        userData = TDMFolderUtils().GetUserDataFolder();
        // The export is called directly in these tests, so its query is pointed here at the table
        // that store() fills.
        kiosk()->QueryTicketInsert->macroByName("table_name").setAsIdentifier("shipment_ticket");
        // Counts the entries already in the log; exportLog() skips that many.
        logMark = int(logEntries("ExportTicketCSV()").size());
    }

    // The folders in the list need a recursive removal, the single files a plain one. A path that
    // was never created is neither, and removing it just fails without effect.
    void TearDown() override
    {
        QLocale::setDefault(savedLocale);
        Sys::ResetCommandLineArguments();
        for (const QString &path : std::as_const(written))
            QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path);
        UnattendedModulesFixture::TearDown();
    }

    // The cast is unchecked. It holds because both instantiations at the end of the file run the
    // Halvenrow module; another module added there would need its own accessor.
    TDMUnattendedHalvenrow *kiosk() { return static_cast<TDMUnattendedHalvenrow *>(terminal.get()); }

    // Opening with WriteOnly truncates, so each call replaces the whole file and no key of an
    // earlier case survives. The failed assertion leaves only this helper, not the calling test.
    void settingsText(const QByteArray &text)
    {
        QFile file(settings.filePath("TDMUnattendedHalvenrow.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // The values are listed in the order in which the placeholders appear in the statement, source
    // last. The fixed weights agree with each other: 15000 + 1000 + 1000 gives the total tare
    // 17000, 40000 - 17000 the net 23000, and 23000 * 0.0005 the 11.5 in net_3.
    void store(const TicketRow &row)
    {
        db()->execSQL(
            "INSERT INTO shipment_ticket (serial_number, ticket_number, ml_uuid, parent_serial_number, ticket_date, ticket_date_date, "
            "time_in, weighed_by, truck_id, vehicle_type, carrier_id, driver, trailer_1, trailer_2, customer_id, contract_id, "
            "company_id, item, material_code, source, zone, gross, tare, trailer_1_tare, trailer_2_tare, total_tare, net, "
            "manual_gross, manual_tare, ticket_unit, conversion_factor_1, conversion_factor_2, ticket_gross, ticket_tare, "
            "ticket_trailer_1_tare, ticket_trailer_2_tare, ticket_total_tare, ticket_net, net_3, note) VALUES (:serial, :number, "
            ":uuid, -2, :date, :day, NULL, '1', 'T100', 'TANDEM', 'ACME', 'Jo Smith', 'TR1', 'TR2', 'C01', 'O-17', '1', 'DIESEL', "
            "'D2', :source, 'Z1', 40000, 15000, 1000, 1000, 17000, 23000, 0, 0, 'lb', 1, 0.0005, 40000, 15000, 1000, 1000, 17000, "
            "23000, 11.5, 'kiosk1')",
            {row.Serial, row.Number, QString::fromLatin1(row.Uuid), row.Date, row.Date.date(), row.Source});
    }

    // The row stored and exported, as the one-pass save does.
    void storeAndExport(const TicketRow &row = TicketRow())
    {
        // The export gets only the serial number and reads the row back from the table, so the row
        // has to be there first.
        store(row);
        kiosk()->ExportTicketCSV(row.Serial);
    }

    // The export's log entries of this test (the log keeps those of earlier tests).
    QStringList exportLog() { return logEntries("ExportTicketCSV()").mid(logMark); }

    // The ticket rows gone, their copies among the deleted tickets too.
    void clearTickets()
    {
        // Deleting the tickets is what fills the second table, so that one is emptied last. With
        // an old row 7 left behind, the next case's export would match two tickets.
        db()->execSQL("DELETE FROM shipment_ticket");
        db()->execSQL("DELETE FROM shipment_ticket_deleted");
    }

    // A file or folder the test leaves behind in the shared user folders, removed afterwards.
    QString leaves(const QString &path)
    {
        // Returning the path lets a test register it in the same expression that names it, before
        // anything is written, so it is removed even when an assertion ends the test early.
        written << path;
        return path;
    }

    // settings holds the ini file and out takes the exported files; both folders disappear with
    // the fixture.
    QTemporaryDir settings, out;
    QString userData;
    QLocale savedLocale;
    QStringList written;
    int logMark = 0;
};

TEST_P(TicketCsvExport, AnEmptySettingsFileWritesTheTicketUnderItsDayInTheUserDataFolder)
{
    // An empty file differs from no file: here each key takes its default and the export is on,
    // while without the file nothing is written.
    settingsText("");
    const QString day = leaves(userData + "/1-15-2024");
    storeAndExport();
    EXPECT_EQ(fileBytes(day + "/1042.csv"), expected("default.csv"));
    // Listing the folder also shows that nothing else, such as a temporary file, is left beside
    // the ticket.
    EXPECT_EQ(QDir(day).entryList(QDir::Files), QStringList({"1042.csv"}));
    // The query is left closed and on this ticket's condition.
    EXPECT_FALSE(kiosk()->QueryTicketInsert->isActive());
    EXPECT_EQ(kiosk()->QueryTicketInsert->macroByName("where_clause").value(), "WHERE serial_number = :serial_number");
    EXPECT_TRUE(exportLog().isEmpty());
}

TEST_P(TicketCsvExport, WithAnEmptyFileNameADaysTicketsGoToOneFileWithOneHeader)
{
    // A file_name that is present but empty names the file after the day and puts it straight into
    // path. Leaving the key out names it after the ticket and adds the date folder.
    settingsText("[CSV]\nfile_name=\npath=" + out.path().toUtf8() + "\n");
    storeAndExport();
    // Ticket 8 has the default date and joins ticket 7 in the file of the 15th; ticket 9 is a day
    // later and starts another file.
    storeAndExport({8, 1043, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5d"});
    storeAndExport({9, 1044, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5e", QDateTime(QDate(2024, 1, 16), QTime(14, 5, 9))});
    const QByteArray day = fileBytes(out.filePath("1-15-2024.csv"));
    EXPECT_EQ(day, expected("by-day-15.csv"));
    // A UTF-8 byte-order mark is three bytes long and would stand exactly where the quoted header
    // begins.
    EXPECT_EQ(day.left(3), "\"se") << "no byte-order mark";
    EXPECT_EQ(fileBytes(out.filePath("1-16-2024.csv")), expected("by-day-16.csv"));
    EXPECT_FALSE(QFileInfo::exists(out.filePath("1-15-2024"))) << "no date folder when the date names the file";
}

// Where the file goes, by the settings; <out> and <user> stand for the test's folder and the
// user data folder.
TEST_P(TicketCsvExport, TheSettingsChooseTheFolderAndTheName)
{
    struct Case {
        const char *Settings;
        const char *File;
    };
    // With append off, an empty file name falls back to the ticket number in the date folder. A
    // given extension is replaced by csv, and a full path in file_name overrides both path and the
    // date folder, even with path_append_date on.
    const Case cases[] = {
        {"file_name=\nappend=false\n", "<out>/1-15-2024/1042.csv"},
        {"file_name=tickets.txt\n", "<out>/1-15-2024/tickets.csv"},
        {"file_name=<out>/exchange/out.txt\npath_append_date=true\n", "<out>/exchange/out.csv"},
        {"path_append_date=false\n", "<out>/1042.csv"},
        {"enabled=TRUE\npath_append_date=FALSE\n", "<out>/1042.csv"},
    };
    for (const Case &c : cases) {
        // Removes the output folder itself as well, so every case also has the export create it
        // again.
        QDir(out.path()).removeRecursively();
        QString text = QString::fromLatin1(c.Settings);
        text.replace("<out>", out.path());
        settingsText("[CSV]\npath=" + out.path().toUtf8() + "\n" + text.toUtf8());
        clearTickets();
        // Written twice: a replaced file holds the ticket once.
        storeAndExport();
        // The row is still stored, so this writes the same ticket a second time.
        kiosk()->ExportTicketCSV(7);
        const QString file = QString::fromLatin1(c.File).replace("<out>", out.path());
        const QByteArray bytes = fileBytes(file);
        // Appending is the default, so only a case that turns it off expects a single ticket. The
        // others expect header and line, then the line alone: the header isn't repeated.
        if (QString::fromLatin1(c.Settings).contains("append=false"))
            EXPECT_EQ(bytes, expected("default.csv")) << c.Settings;
        else
            EXPECT_EQ(bytes, expected("default.csv") + expected("line-only.csv")) << c.Settings << " (appended)";
    }
    // A relative folder is taken under the user data folder.
    settingsText("[CSV]\npath=csv\n");
    // Registers the csv folder, not the day folder in it, so the parent is removed too.
    leaves(userData + "/csv");
    clearTickets();
    storeAndExport();
    EXPECT_EQ(fileBytes(userData + "/csv/1-15-2024/1042.csv"), expected("default.csv"));
}

TEST_P(TicketCsvExport, OnlyTrueInAnyCaseTurnsTheExportOn)
{
    // The last value leaves the key present but empty, which turns the export off, whereas a
    // missing key leaves it on.
    for (const char *value : {"yes", "1", "on", ""}) {
        settingsText("[CSV]\nenabled=" + QByteArray(value) + "\npath=" + out.path().toUtf8() + "\n");
        clearTickets();
        storeAndExport();
        EXPECT_TRUE(QDir(out.path()).isEmpty()) << value;
    }
    // Row 7 of the last pass is still stored, so the missing settings file is the only reason for
    // nothing to be written. Being switched off isn't logged either.
    QFile::remove(settings.filePath("TDMUnattendedHalvenrow.ini"));
    kiosk()->ExportTicketCSV(7);
    EXPECT_TRUE(QDir(out.path()).isEmpty()) << "without a settings file";
    EXPECT_TRUE(exportLog().isEmpty());
}

// The format keys and the regional settings, each with the whole file it gives.
TEST_P(TicketCsvExport, TheFormatKeysAndTheRegionGiveTheseFiles)
{
    struct Case {
        const char *Settings;
        QLocale Locale;
        QList<TicketRow> Rows;
        const char *File;
        QByteArray Expected;
    };
    const QLocale us(QLocale::English, QLocale::UnitedStates), de(QLocale::German, QLocale::Germany);
    // The rows differ from the default in source or time only. comma8 has its own serial and
    // ticket number because it is stored together with another row in one case.
    const TicketRow quoted{7, 1042, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5c", QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9)), "Jo \"JJ\" Smith"};
    const TicketRow comma{7, 1042, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5c", QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9)), "A,B"};
    const TicketRow semicolon{7, 1042, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5c", QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9)), "A;B"};
    const TicketRow comma8{8, 1043, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5d", QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9)), "A,B"};
    const TicketRow midnight{7, 1042, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5c", QDateTime(QDate(2024, 1, 15), QTime(0, 0))};
    // The quotes around Tank 3 are replaced too, so each value passed in states its own quoting:
    // doubled inner quotes in one case, none at all around Zürich.
    auto withSource = [](const char *value) {
        return expected("default.csv").replace("\"Tank 3\"", QByteArray(value));
    };
    auto sourced = [](const QString &source) {
        return TicketRow{7, 1042, "5b1f3c2a-8d4e-4f6a-9b7c-0d1e2f3a4b5c", QDateTime(QDate(2024, 1, 15), QTime(14, 5, 9)), source};
    };
    // The day takes the form of the locale: 1-15-2024, 15-01-2024 or 2024-01-15. In the bytes for
    // Łódź the d is written as \x64, because a plain d after \xB3 would be read as another hex
    // digit.
    const Case cases[] = {
        {"include_header=false\n", us, {TicketRow()}, "1-15-2024/1042.csv", expected("line-only.csv")},
        {"", us, {quoted}, "1-15-2024/1042.csv", withSource("\"Jo \"\"JJ\"\" Smith\"")},
        {"", us, {comma}, "1-15-2024/1042.csv", withSource("\"A,B\"")},
        {"", us, {sourced("Tank\t3")}, "1-15-2024/1042.csv", withSource("\"Tank\t3\"")},
        {"", us, {sourced("Tank\n3")}, "1-15-2024/1042.csv", withSource("\"Tank\n3\"")},
        {"", us, {sourced(QString::fromUtf8("Zürich"))}, "1-15-2024/1042.csv", withSource("Z\xC3\xBCrich")},
        {"", us, {sourced(QString::fromUtf8("Łódź"))}, "1-15-2024/1042.csv", withSource("\xC5\x81\xC3\xB3\x64\xC5\xBA")},
        {"quote_all=true\n", us, {quoted}, "1-15-2024/1042.csv", expected("quote-all.csv")},
        {"quote_char=\n", us, {comma}, "1-15-2024/1042.csv", expected("no-quote-char.csv")},
        {"delimiter=;\nquote_char='\nfile_name=\n", de, {semicolon, comma8}, "15-01-2024.csv", expected("semicolon-de.csv")},
        {"", de, {TicketRow()}, "15-01-2024/1042.csv", expected("de_DE.csv")},
        {"", QLocale::c(), {TicketRow()}, "2024-01-15/1042.csv", expected("C.csv")},
        {"", us, {midnight}, "1-15-2024/1042.csv", expected("midnight.csv")},
    };
    for (const Case &c : cases) {
        QDir(out.path()).removeRecursively();
        clearTickets();
        settingsText("[CSV]\npath=" + out.path().toUtf8() + "\n" + QByteArray(c.Settings));
        // The kiosk was created under the US locale, so these results also show that the export
        // takes the default locale in force when it runs.
        QLocale::setDefault(c.Locale);
        for (const TicketRow &row : c.Rows)
            storeAndExport(row);
        EXPECT_EQ(fileBytes(out.filePath(c.File)), c.Expected) << c.Settings << " under " << c.Locale.name().toStdString();
    }
}

TEST_P(TicketCsvExport, AFolderThatCannotBeMadeSendsTheFileToDocumentsAndSaysSo)
{
    // A plain file where a parent folder is needed makes creating the folder fail whatever rights
    // the user has.
    QFile plain(out.filePath("plainfile"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    settingsText("[CSV]\npath=" + out.filePath("plainfile/csv").toUtf8() + "\npath_append_date=false\n");
    const QString fallback = leaves(Sys::PersonalDocumentsFolder() + "/1042.csv");
    storeAndExport();
    EXPECT_EQ(fileBytes(fallback), expected("default.csv"));
    // The entry names the folder that failed and then the file used instead. No exception is
    // expected, since the ticket was still written.
    EXPECT_EQ(exportLog(), QStringList({"ExportTicketCSV()|Folder not created: " + out.filePath("plainfile/csv") + "|" + fallback + "|"}));
}

TEST_P(TicketCsvExport, AFileThatCannotBeWrittenRaisesWithTheQueryClosedAndIsLogged)
{
    settingsText("[CSV]\npath=" + out.path().toUtf8() + "\npath_append_date=false\n");
    // A folder occupies the name of the file, and the folder inside keeps it from being empty, so
    // it can't be replaced by a file either.
    ASSERT_TRUE(QDir().mkpath(out.filePath("1042.csv/inside")));
    // Stored outside the EXPECT_THROW, so that only an error of the export can satisfy it.
    store(TicketRow());
    EXPECT_THROW(kiosk()->ExportTicketCSV(7), VdError);
    EXPECT_FALSE(kiosk()->QueryTicketInsert->isActive());
    const QStringList log = exportLog();
    ASSERT_EQ(log.size(), 1) << log.join('\n').toStdString();
    EXPECT_THAT(log[0].toStdString(), testing::StartsWith(("ExportTicketCSV()|" + out.filePath("1042.csv") + "|").toStdString()));
    // Takes everything from the third field on, so an error text containing the separator is
    // counted whole.
    EXPECT_GT(log[0].section('|', 2).size(), 3) << "the error text";
}

TEST_P(TicketCsvExport, OnAFullDiskAReplacedFileKeepsItsOldContent)
{
    SmallDisk disk(512);
    VENDREL_REQUIRE_SMALL_DISK(disk);
    settingsText("[CSV]\nappend=false\npath_append_date=false\npath=" + disk.path().toUtf8() + "\n");
    storeAndExport();
    ASSERT_EQ(fileBytes(disk.filePath("1042.csv")), expected("default.csv"));
    // The changed note makes the new content differ from the old. Without it, a successful rewrite
    // would look the same as a file left alone.
    db()->execSQL("UPDATE shipment_ticket SET note = 'kiosk2' WHERE serial_number = 7");
    disk.fill();
    EXPECT_THROW(kiosk()->ExportTicketCSV(7), VdError);
    disk.free();
    EXPECT_EQ(fileBytes(disk.filePath("1042.csv")), expected("default.csv"));
    EXPECT_FALSE(kiosk()->QueryTicketInsert->isActive());
    ASSERT_EQ(exportLog().size(), 1) << exportLog().join('\n').toStdString();
    EXPECT_THAT(exportLog()[0].toStdString(), testing::StartsWith(("ExportTicketCSV()|" + disk.filePath("1042.csv") + "|").toStdString()));
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketCsvExport,
                         testing::Values(UnattendedCase(TicketEngine::SQLite, UnattendedModule::Halvenrow),
                                         UnattendedCase(TicketEngine::PostgreSQL, UnattendedModule::Halvenrow)),
                         unattendedCaseName);

} // namespace
