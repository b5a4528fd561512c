#pragma once

#include <QPoint>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "CupsScheduler.h"
#include "EndToEnd/Site/IndicatorProcess.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/PostingWizard.h"
#include "support/Fakes/CameraSimulator.h"
#include "support/Data/ScratchDatabase.h"

enum class RetailEngine { SQLite, PostgreSQL, MariaDB };
std::string RetailEngineName(const testing::TestParamInfo<RetailEngine> &info);

// A retail yard's scale house (industry setting 5: the ticket tile opens the retail sale screen):
// the computer's private home with an indicator on a pseudo-terminal, an IP camera (the camera
// simulator on loopback) that takes the sale's pictures, a ticket printer queue of a CUPS
// scheduler that prints into a file, and the site's database (the embedded SQLite file or a new
// database on the PostgreSQL or MariaDB test server). The steps a road shares are members.
class RetailYard : public testing::TestWithParam<RetailEngine> {
protected:
    void SetUp() override;
    void TearDown() override;

    bool postgres() const { return GetParam() == RetailEngine::PostgreSQL; }
    // The engine's name, as the screenshots and kept files are named.
    QString engineName() const;
    // Whether the site is a retail one before the program's first start (else the road makes it
    // one on the Print Tickets page after the first start).
    virtual bool retailBeforeTheFirstStart() const { return true; }
    static QString mainWindow();

    // The yard's first day: the program's first start and the screen's first opening (which makes
    // the site's order tables), then the office's master data (enterTheYardsMasterData), which
    // the program reads as it starts, and the screen opened again with the scale's weight. The
    // office may look at the Ticket Printers tile on the first day, which makes this computer's
    // printer row before anything was printed.
    void openTheYard(bool printersLookedAt = false);
    virtual void enterTheYardsMasterData() = 0;

    // A sale: the empty truck weighed in with New (the yard loads it, so its weight is the
    // tare); the new sale's serial number.
    void weighInTheEmptyTruck(int &sale);
    // Who buys and for which order; the customer's name shows.
    void fillTheSale(const QString &truck, const QString &customer, const QString &order, const QString &name);
    // The first line's material, loaded and weighed with the line's Gross.
    void loadTheFirstLine(int sale, const QString &material, int pounds);
    // Another line on the item navigator: its tare is the line before's gross (Copy Values),
    // its material loaded and weighed, and the sale's gross follows.
    void loadAnotherLine(int sale, int row, const QString &material, int pounds);
    // Print completes the sale; true once it is stored complete.
    void printTheSale(int sale);
    QString saleLines(int sale) const { return QStringLiteral("shipment_ticket_item WHERE parent_serial_number = %1").arg(sale); }
    QVariant saleValue(int sale, const QString &column)
    {
        return siteValue(QStringLiteral("SELECT %1 FROM shipment_ticket WHERE serial_number = %2").arg(column).arg(sale));
    }

    // The program's first start up to the home screen.
    void startTheProgram();
    // The program started again (not for the first time) up to the home screen.
    void restartTheProgram();
    // The retail screen from the home screen's ticket tile, its camera window put aside.
    void openTheRetailScreen();
    void backHome();
    // A start-screen tile's screen, up once its back button shows.
    void openTile(const QString &tileName);
    // The camera window comes up above the screen's window, away from the customer's fields: the
    // operator drags it to the empty corner of the line grid (or to another place on the screen).
    // On a notebook's screen the customer's, the truck's and the scale's fields take its whole
    // width, and the window opens over them wherever it opens: opensBesideTheFields is false.
    void putTheCameraWindowAside(QPoint aside = QPoint(1076, 500), bool opensBesideTheFields = true);
    void theScreenFitsTheWindow();
    // Whether the scale's display shows the weight, within a generous time.
    bool scaleShows(int pounds);
    // The indicator plays the weight and the screen shows it.
    void weigh(int pounds);
    // Clicks a button of the screen (by object name) once it is enabled.
    void press(const QString &button);
    // Clicks a button of one of the screen's record navigators ("ButtonAppend").
    void pressOnNavigator(const QString &navigator, const QString &button);
    // Types into a field of the screen, Tab after it, as an operator fills a form.
    void fill(const QString &field, const QString &text);
    // Types into a cell of the sale's line grid (the row counted from 0, the column by header).
    void typeIntoLineCell(int row, const QString &header, const QString &text);
    // The shown rows of one of the screen's grids.
    std::optional<UiProbeClient::Rows> gridRows(const QString &grid);

    // This computer's ticket printer row of the sale table as the program made it (at the first
    // print, or when the Ticket Printers tile was first opened): the shipped retail receipt, the
    // default printer (the road's queue) and a PDF copy of each ticket.
    void expectTheProgramsRetailPrinterRow();
    // The folder below which that row writes its PDF copies (in folders of the table and the day).
    QString ticketPdfFolder();
    // Print completes the sale on that row: a job on the road's queue and the ticket's PDF
    // filed; the newest PDF, closed (empty when none came).
    QString printTheSaleOnTheProgramsRow(int sale);
    // The Ticket Printers tile opened and left, as the office looks at its printers.
    void openTheTicketPrinters();
    // A printer row of the sale table for this computer: its queue, its layout file and the
    // folder its PDF copies go to.
    void addAPrinter(const QString &description, const QString &queueName, const QString &layout, const QString &folder);

    // The counter customised as a site does it: right-click a caption, allow customising,
    // "Customize...", tick an offered field (the payment reference) and keep the new layout.
    void customiseTheCounter();
    // The sales posted through the Post Tickets wizard of the home screen, the import file
    // written into the folder; back home after it.
    PostingOutcome postTheSales(const PostingRun &run, const QString &importFolder);
    // The posted invoice written as a PDF file from the Invoices tile's editor, as the office
    // sends it; the file's path, back home after it.
    QString writeTheInvoicePdf(int number);

    // The site's database, on a connection of the test's own.
    QSqlDatabase site();
    void siteExec(const QString &sql);
    QVariant siteValue(const QString &sql);
    int siteCount(const QString &fromWhere) { return siteValue(QStringLiteral("SELECT COUNT(*) FROM ") + fromWhere).toInt(); }

    // A picture of the whole X screen, named for the road and the engine.
    QString shot(const QString &name);
    void keepBesideTheScreenshots(const QString &file, const QString &name);
    std::string fails() { return computer->screen().why().toStdString(); }
    ProbedScreen &screen() { return computer->screen(); }

    // The PDF files under the folder, newest last.
    static QStringList pdfsUnder(const QString &folder);
    static QString pdfText(const QString &path);
    // The text pdftotext reads from the file in its layout, runs of spaces made one.
    static QString layoutText(const QString &path);

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-retail-XXXXXX")};
    QString dataFolder;
    QString shots;
    std::unique_ptr<ScratchDatabase> scratch;
    CupsScheduler cups;
    IndicatorProcess indicator;
    std::unique_ptr<CameraSimulator> camera;
    std::unique_ptr<OfficeComputer> computer;
    const QString queue = QStringLiteral("Vendrel-Retail");

private:
    void addTheCamera();
};
