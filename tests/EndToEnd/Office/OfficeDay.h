#pragma once

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "CupsScheduler.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Books/OfficeBooks.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "OfficeMasterData.h"
#include "EndToEnd/Harness/PostingWizard.h"
#include "support/Data/ScratchDatabase.h"

enum class SiteEngine { SQLite, PostgreSQL };
std::string EngineName(SiteEngine engine);

// The office road's site: the scale house computer (the test's private home, with its indicator
// on a pseudo-terminal and a ticket printer queue of a CUPS scheduler that prints into a file),
// the site's database (the embedded SQLite file or a new database on the PostgreSQL test
// server) and, on PostgreSQL, a second office computer on the same database. Each step of the
// road is a member; the test walks them in order.
class OfficeDay : public testing::TestWithParam<SiteEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The steps of the road.
    void startTheOfficeComputer();
    void importTheMasterData();
    void weighTheDaysLoads();
    void correctTheWrongTicket();
    void postTheDay();
    void printAndWriteTheInvoices();
    void renumberAndTakeBackInvoices();
    void postTheTakenBackTickets();
    void readTheLoadSummaries();
    void previewAndExportAReport();
    void exportTheTicketListToExcel();

    // Holds the road for a look at its screens when VENDREL_ROAD_PAUSE names the step (for the
    // developer who runs the road by hand; never in the suite).
    void pauseForALook(const QString &step);

    static QString mainWindow() { return MainWindowTitle(); }
    void startComputer(OfficeComputer &computer);
    // Opens a start-screen tile (the main window shows its home screen first).
    void openTile(OfficeComputer &computer, const QString &tileName);
    void backHome(OfficeComputer &computer);
    bool switchEventAlerts(OfficeComputer &computer, bool on);
    // Imports one file through the open editor's "Import Table..."; the result box's text.
    QString importThroughTheEditor(OfficeComputer &computer, const QString &file);

    // Weighing.
    bool scaleShows(int pounds);
    void chooseTheTruck(const QString &truck);
    void clickTheZoneField();
    void weighInAndOut(const OfficeMasterData::Load &load);
    void weighInOnePass(const OfficeMasterData::Load &load);
    int completedTickets();
    // Today's totals by material as the weighing screen shows them: loads and quantity.
    QMap<QString, QPair<int, double>> todaysTotalsOnTheScreen();
    void expectTheTotalsOfTheTickets(const QMap<QString, QPair<int, double>> &shown, const QString &when);

    // Posting.
    void prepareThePosting(OfficeComputer &computer, const PostingRun &run);
    // Each run's invoice date as its page showed it, by the run's name.
    QHash<QString, QString> invoiceDatesShown;
    int startingNumber(OfficeComputer &computer);
    int pressPost(OfficeComputer &computer);
    PostingOutcome awaitThePosting(OfficeComputer &computer, const PostingRun &run, int pressedAt);
    void expectEveryTicketOnOneInvoice();
    void expectTheImportFile(const PostingOutcome &outcome, const PostingRun &run, const QString &when);
    void expectTheInvoicePdf(const QString &pdf, const OfficeBooks::Invoice &invoice);

    // A value read from the site's database, a row count, and a column of texts.
    QVariant siteValue(const QString &sql);
    int siteCount(const QString &fromWhere) { return siteValue(QStringLiteral("SELECT COUNT(*) FROM ") + fromWhere).toInt(); }
    QStringList siteTexts(const QString &sql);
    QSqlDatabase siteDatabase();
    // The invoice numbers of the ticket table, ascending.
    QList<int> invoiceNumbers();
    // The text of a PDF file (pdftotext, in reading order).
    static QString pdfText(const QString &path);

    QString shot(OfficeComputer &computer, const QString &name);
    // A file the road wrote, kept beside the screenshots to be looked at.
    void keepBesideTheScreenshots(const QString &file);
    std::string fails(OfficeComputer &computer) { return computer.screen().why().toStdString(); }

    bool postgres() const { return GetParam() == SiteEngine::PostgreSQL; }
    QString folder(const QString &name) const;

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-office-XXXXXX")};
    QString dataFolder;
    QString shots;
    OfficeMasterData::Files files;
    std::unique_ptr<ScratchDatabase> scratch;
    CupsScheduler cups;
    IndicatorProcess indicator;
    std::unique_ptr<OfficeComputer> office;
    std::unique_ptr<OfficeComputer> secondOffice;
    // The ticket number of each load of the day, in the order of the loads.
    QStringList weighedTickets;
    // The day's posting: its two runs and what each left, and the invoice PDF files.
    PostingOutcome net30Outcome, cashOutcome, againOutcome;
    QStringList invoicePdfs;
    int renumberedFrom = 0, renumberedTo = 0, takenBack = 0;
    bool wizardPagesShot = false;

private:
    void usePostgres();
    void makeTheSecondComputer();
};
