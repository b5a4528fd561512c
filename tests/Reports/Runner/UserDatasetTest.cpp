/*
 * Checks how SQL files become user datasets: their names, the macros filled into their statements,
 * the slots their bands take and the message shown when one fails. Most tests write files, build a
 * runner, load a layout and open its datasets, then compare the datasets with the texts collected
 * by the answerer. Messages accumulate over a test, so those that expect a certain number of boxes
 * count the texts beforehand. The last two tests form a suite of their own that also runs on
 * MariaDB.
 */
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Engine/ReportDataset.h"
#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "RunnerFixture.h"
#include "support/Data/HostileReports.h"

namespace {

// The number sets the band's name, its memo's name and its position: number 2 gives MasterData2
// with memo Value2 at top 80. The memo's expression puts the field name in quotes, written as
// character references because it sits inside an attribute.
QByteArray MasterBand(int number, const char *dataset, const char *field)
{
    const QByteArray n = QByteArray::number(number);
    return "<TfrxMasterData Name=\"MasterData" + n + "\" Top=\"" + QByteArray::number(number * 40) + "\" Height=\"20\" DataSetName=\""
           + dataset + "\">" + Memo(("Value" + n).constData(), "[" + QByteArray(dataset) + ".&#34;" + field + "&#34;]") + "</TfrxMasterData>";
}

class UserDatasets : public RunnerFixture {
protected:
    // Searches by object name, which is frxDB plus the file's base name, not by the user name the
    // layouts refer to. Gives null when no dataset matches.
    Report::ReportDataset *dataset(const QString &name) const
    {
        for (Report::ReportDataset *dataset : runner->UserDatasets)
            if (dataset->objectName() == name)
                return dataset;
        return nullptr;
    }
    // With no texts yet the index is -1, for which value returns an empty string instead of
    // failing.
    QString lastText() const { return answerer->texts().value(answerer->texts().size() - 1); }
};

TEST_P(UserDatasets, OneFileWithoutNamesFileMakesOneDatasetUnderItsOwnName)
{
    // SetUp wrote a names file, so it has to go before the runner is built.
    QFile::remove(reports.filePath("FastReport.ini"));
    makeRunner();
    // Counted rather than searched for, so that telling the user twice also fails.
    EXPECT_EQ(answerer->texts().count(QStringLiteral("The file \"%1\" does not exist.").arg(reports.filePath("FastReport.ini"))), 1) << answerer->texts().join('\n').toStdString();
    ASSERT_EQ(runner->UserDatasets.size(), 1u);
    Report::ReportDataset *loads = runner->UserDatasets.front();
    EXPECT_EQ(loads->objectName(), "frxDBLoads");
    EXPECT_EQ(loads->userName(), "frxDBLoads");
    ASSERT_NE(loads->dataSet(), nullptr);
    EXPECT_EQ(loads->dataSet()->objectName(), "Loads");
    EXPECT_EQ(loads->property("dataSource").value<QObject *>()->objectName(), "DataSource_frxDBLoads");
    EXPECT_FALSE(loads->dataSet()->isActive()) << "opened only for a layout's band";
}

// A names file without the expected section must act like no entry at all: the dataset keeps its
// object name as user name, and the message says which section is absent.
TEST_P(UserDatasets, TheNamesFileNamesTheDatasetsForTheLayouts)
{
    struct Case {
        const char *ini;
        const char *userName;
        const char *message;
    } cases[] = {
        {"[UserName]\nLoads=Daily Loads\n", "Daily Loads", nullptr},
        {"[Other]\nLoads=Daily Loads\n", "frxDBLoads", "The file \"%1\" does not contain a UserName section."},
    };
    for (const Case &c : cases) {
        writeFile(reports.filePath("FastReport.ini"), c.ini);
        // Taken before the runner is built, so the case without a message can prove that no box
        // was added.
        const qsizetype before = answerer->texts().size();
        makeRunner();
        ASSERT_EQ(runner->UserDatasets.size(), 1u);
        EXPECT_EQ(runner->UserDatasets.front()->userName(), c.userName) << c.ini;
        if (c.message)
            EXPECT_EQ(lastText(), QString::fromLatin1(c.message).arg(reports.filePath("FastReport.ini")));
        else
            EXPECT_EQ(answerer->texts().size(), before);
        // Each case starts without the previous runner, since the names are settled while the
        // runner is built.
        runner.reset();
    }
}

TEST_P(UserDatasets, AFileNameNoLayoutCanUseIsToldAndTheOthersAreStillMade)
{
    writeSql("my loads", "SELECT 1 AS n");
    writeSql("1loads", "SELECT 1 AS n");
    writeSql("Zones", "SELECT 1 AS n");
    makeRunner();
    const QString texts = answerer->texts().join('\n');
    for (const char *name : {"my loads.sql", "1loads.sql"})
        EXPECT_TRUE(texts.contains(QStringLiteral("[B]%1[/B] must be renamed so that it meets the following requirements:").arg(name)))
            << texts.toStdString();
    EXPECT_TRUE(texts.contains("Spaces and special characters are [B]not[/B] allowed"));
    // Loads from SetUp and Zones remain; the name with a space and the one starting with a digit
    // make no dataset.
    EXPECT_EQ(runner->UserDatasets.size(), 2u);
    EXPECT_NE(dataset("frxDBZones"), nullptr);
    EXPECT_NE(dataset("frxDBLoads"), nullptr);
}

TEST_P(UserDatasets, TheTicketTableNamesTheCompanionTablesAndTheFilterNarrowsTheRows)
{
    addTicket(1, "C1");
    addTicket(2, "C2");
    // Two tickets but no items are stored, so a count of 0 can only come from the item table; the
    // ticket table would give 2.
    writeSql("Items", "SELECT COUNT(*) AS n FROM \"&table_name_item\"");
    const QString layout = writeLayout("loads.fr3", MasterBand(1, "Loads", "ticket_number") + MasterBand(2, "Items", "n"));
    makeRunner();
    runner->LoadReport(layout);
    runner->OpenBandDatasets();
    ASSERT_NE(runner->GetMasterDataSet(1), nullptr);
    ASSERT_TRUE(runner->GetMasterDataSet(1)->isActive()) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(runner->GetMasterDataSet(1)->fieldByName("n")->asInteger(), 0) << "tickets_a_item, not tickets_a";
    EXPECT_EQ(runner->GetMasterDataSet(0)->recordCount(), 0) << "WHERE 1 = 2 until the page gives a filter";

    // A changed filter takes effect when the datasets are opened again: one of the two tickets
    // belongs to C2.
    runner->WhereClause = "WHERE customer_id = 'C2'";
    runner->OpenBandDatasets();
    EXPECT_EQ(runner->GetMasterDataSet(0)->recordCount(), 1);

    // The layout's own settings override the page's filter.
    writeFile(reports.filePath("loads.ini"), "[QueryMacros]\nwhere_clause=WHERE 1 = 1\nno_such_macro=x\n");
    // The settings file shares the layout's base name and was written after the first load, so the
    // layout is loaded again. WhereClause still asks for C2, yet both tickets must appear. The
    // macro that the statement does not use must do no harm.
    runner->LoadReport(layout);
    runner->OpenBandDatasets();
    EXPECT_EQ(runner->GetMasterDataSet(0)->recordCount(), 2);
}

TEST_P(UserDatasets, OnlyATicketTableOfTheRegisterReachesTheStatement)
{
    addTicket(1, "C1");
    const QString layout = writeLayout("loads.fr3", MasterBand(1, "Loads", "ticket_number"));
    // Counted before anything opens, to show afterwards that the register lost no row.
    const int registered = count("SELECT COUNT(*) FROM vndrel30_ticket_number");
    makeRunner();
    runner->LoadReport(layout);
    runner->WhereClause = QString();
    // The first name carries a second statement; the second is a real table that holds no tickets.
    // Both must be turned down before the dataset opens, with the name repeated in the message.
    for (const char *table : {"shipment_ticket; DELETE FROM vndrel30_ticket_number", "vndrel30_ticket_number"}) {
        runner->TableName = table;
        runner->OpenBandDatasets();
        EXPECT_TRUE(lastText().startsWith(QStringLiteral("Loads: \"%1\" is not a ticket table.").arg(table))) << lastText().toStdString();
        EXPECT_FALSE(runner->GetMasterDataSet(0)->isActive());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number"), registered);
    // The same runner must work again once the name is valid, so a refusal leaves nothing behind
    // that blocks later opens.
    runner->TableName = "tickets_a";
    runner->OpenBandDatasets();
    EXPECT_EQ(runner->GetMasterDataSet(0)->recordCount(), 1);
}

TEST_P(UserDatasets, TheNumberedBandsFillTheirSlots)
{
    writeSql("Zones", "SELECT 1 AS n");
    // A band's slot is its number less one: MasterData1 fills slot 0 and MasterData3 fills slot 2.
    // Slot 1 has no band and stays null, and the indexes 6 and -1 must give null as well.
    const QString layout = writeLayout("bands.fr3", MasterBand(1, "Loads", "ticket_number") + MasterBand(3, "Zones", "n"));
    makeRunner();
    runner->LoadReport(layout);
    runner->OpenBandDatasets();
    ASSERT_NE(dataset("frxDBZones"), nullptr);
    EXPECT_EQ(runner->GetMasterDataSet(0), dataset("frxDBLoads")->dataSet());
    EXPECT_EQ(runner->GetMasterDataSet(1), nullptr);
    EXPECT_EQ(runner->GetMasterDataSet(2), dataset("frxDBZones")->dataSet());
    EXPECT_EQ(runner->GetMasterDataSet(6), nullptr);
    EXPECT_EQ(runner->GetMasterDataSet(-1), nullptr);
}

TEST_P(UserDatasets, FailingDatasetsAreToldInOneBoxAndChangeNothing)
{
    addTicket(1, "C1");
    writeSql("Purge", "DELETE FROM tickets_a");
    writeSql("Broken", "SELECT no_such_column FROM tickets_a");
    // The failing bands come first, so the third opens only if the runner carries on after an
    // error.
    const QString layout = writeLayout("bad.fr3", MasterBand(1, "Purge", "n") + MasterBand(2, "Broken", "n") + MasterBand(3, "Loads", "net"));
    makeRunner();
    runner->LoadReport(layout);
    runner->WhereClause = QString();
    const qsizetype before = answerer->texts().size();
    runner->OpenBandDatasets();
    ASSERT_EQ(answerer->texts().size(), before + 1) << "one box";
    const QString text = lastText();
    EXPECT_TRUE(text.startsWith("Purge: ")) << text.toStdString();
    // Both failures share one text in band order, parted by a blank line with CRLF line ends.
    EXPECT_TRUE(text.contains("\r\n\r\nBroken: ")) << text.toStdString();
    // The ticket is still there, so the DELETE in Purge did not take effect.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 1);
    ASSERT_NE(runner->GetMasterDataSet(2), nullptr);
    EXPECT_TRUE(runner->GetMasterDataSet(2)->isActive()) << "the others still open";
}

TEST_P(UserDatasets, TheLayoutShowsTheFilterTheUserAndTheComputer)
{
    addTicket(1, "C1", "T1", 30);
    // The memos are left empty on purpose: the runner fills them by their names, so renaming one
    // here would leave it blank.
    const QString layout = writeLayout("facts.fr3", MasterBand(1, "Loads", "net")
                                                        + "<TfrxReportTitle Name=\"Title\" Top=\"0\" Height=\"60\">"
                                                        + Memo("Filter", "", 0, 0, 400) + Memo("UserName", "", 0, 20) + Memo("ComputerName", "", 200, 20)
                                                        + Memo("FileNameWithoutExtension", "", 0, 40) + "</TfrxReportTitle>");
    makeRunner();
    runner->LoadReport(layout);
    runner->WhereClause = QString();
    runner->OpenBandDatasets();
    // Set on the dataset that is already open. The single row has net 30 and passes, and the title
    // is expected to show the expression without its square brackets.
    runner->GetMasterDataSet(0)->setFilter("[net] > 5 and [customer_id] = 'C1'");
    runner->frxReport1->prepareReport(true);
    // Without a prepared page this is an empty list, so the checks below fail instead of reading
    // past the end.
    const QStringList texts = pageTexts().value(0);
    EXPECT_TRUE(texts.contains("Filter: net > 5 and customer_id = 'C1'")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(Sys::CurrentUserName()));
    EXPECT_TRUE(texts.contains(Sys::ComputerName()));
    EXPECT_TRUE(texts.contains("facts"));
}

INSTANTIATE_TEST_SUITE_P(Engines, UserDatasets, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// A user dataset may only read: each hostile file is refused by its name, the other bands still
// open, and neither the data nor the shared session change.
using UserDatasetGuard = UserDatasets;

TEST_P(UserDatasetGuard, AUserDatasetThatDoesMoreThanReadIsRefusedByNameAndChangesNothing)
{
    MakeCanary(*db());
    QTemporaryDir scratch;
    addTicket(1, "C1");
    // The names file of the fixture names "Purge" for the layouts.
    const QString layout = writeLayout("hostile.fr3", MasterBand(1, "Purge", "n") + MasterBand(2, "Loads", "net"));
    // Taken after the canary and the ticket are in place, so that any later difference comes from
    // a report file.
    const QStringList before = SessionState(*db());
    for (const HostileReport &text : HostileReports(db()->rdbmsKind(), scratch.path())) {
        writeSql("Purge", text.sql.toUtf8());
        // Purge.sql has just been overwritten, so every text gets a runner built from the new
        // file.
        makeRunner();
        runner->LoadReport(layout);
        runner->WhereClause = QString();
        const qsizetype seen = answerer->texts().size();
        runner->OpenBandDatasets();
        ASSERT_EQ(answerer->texts().size(), seen + 1) << text.sql.toStdString();
        // The whole message is compared, so a file refused for another reason than its own also
        // fails.
        EXPECT_EQ(lastText().toStdString(), QStringLiteral("Purge: The report file Purge.sql may only read data: %1.").arg(text.reason).toStdString());
        ASSERT_NE(runner->GetMasterDataSet(1), nullptr);
        EXPECT_TRUE(runner->GetMasterDataSet(1)->isActive()) << "the other band's dataset still opens";
        EXPECT_EQ(CanaryRows(*db()), "1,2,3") << text.sql.toStdString();
        EXPECT_EQ(SessionState(*db()).join('|').toStdString(), before.join('|').toStdString()) << text.sql.toStdString();
        runner.reset();
    }
    // The texts were given this folder's path, so an entry in it would mean that a statement wrote
    // a file.
    EXPECT_TRUE(QDir(scratch.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// The shipped dataset still opens behind the guard, on every engine.
TEST_P(UserDatasetGuard, TheShippedDatasetStillOpens)
{
    QFile shipped(TestEnvironment::sourceDataFolder() + QStringLiteral("/SQL/DMFastReport/Loads.sql"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Replaces the short statement from SetUp with the shipped one; the names file still maps it
    // to Loads.
    writeSql("Loads", shipped.readAll());
    addTicket(1, "C1");
    addTicket(2, "C2");
    makeRunner();
    run(writeLayout("loads.fr3", MasterBand(1, "Loads", "net")));
    ASSERT_NE(runner->GetMasterDataSet(0), nullptr);
    ASSERT_TRUE(runner->GetMasterDataSet(0)->isActive()) << answerer->texts().join('\n').toStdString();
    EXPECT_EQ(runner->GetMasterDataSet(0)->recordCount(), 2);
}

// The alias gives the same fixture class a second suite name, which lets these tests take an
// engine list of their own.
INSTANTIATE_TEST_SUITE_P(Engines, UserDatasetGuard, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
