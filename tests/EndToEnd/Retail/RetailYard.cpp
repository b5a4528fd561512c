/*
 * Drives the retail counter of a complete program through its windows and checks the outcome in
 * the site's database, the print queue and the written PDFs. SetUp prepares a home folder, a
 * database engine, a print queue, a simulated scale and a camera, and then the office computer
 * that the steps start and operate. Each step acts through the screen probe and waits until the
 * window or the database shows the effect, so the steps have to run in the order of a real sale:
 * open the yard, weigh in, fill, load, print. The database is read through a separate connection
 * that site() opens on first use.
 */
#include "RetailYard.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPdfDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <sqlite3.h>

#include "Database/DMDatabase.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/TestEnvironment.h"

namespace {

// Shared by site(), which reuses a connection registered under this name, and TearDown, which
// closes and unregisters it.
const QString siteConnection = QStringLiteral("retail-yard-site");
const QString lineGrid = QStringLiteral("FFrameQGridTicketItem");

} // namespace

// SQLite leaves the switch by break and takes the final return, so a value outside the listed
// cases is also named "SQLite". The result ends up in screenshot file names through engineName().
std::string RetailEngineName(const testing::TestParamInfo<RetailEngine> &info)
{
    switch (info.param) {
    case RetailEngine::PostgreSQL:
        return "PostgreSQL";
    case RetailEngine::MariaDB:
        return "MariaDB";
    case RetailEngine::SQLite:
        break;
    }
    return "SQLite";
}

QString RetailYard::engineName() const
{
    // RetailEngineName reads just the parameter, so the index 0 is a filler.
    return QString::fromStdString(RetailEngineName(testing::TestParamInfo<RetailEngine>(GetParam(), 0)));
}

QString RetailYard::mainWindow()
{
    return MainWindowTitle();
}

void RetailYard::SetUp()
{
    // The home folder is removed after the run when the variable is unset or empty; any non-empty
    // value keeps it for inspection.
    home.setAutoRemove(qEnvironmentVariableIsEmpty("VENDREL_ROAD_KEEP"));
    ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots, &dataFolder));
    // SQLite takes neither branch and leaves scratch null. site() relies on that null to choose
    // the database file in the data folder instead of a server.
    if (postgres()) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
        UseTheServerDatabase(*scratch);
    } else if (GetParam() == RetailEngine::MariaDB) {
        VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
        scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::MariaDB, *TestEnvironment::mariadb());
        UseTheServerDatabase(*scratch);
    }
    ASSERT_TRUE(cups.isRunning()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(queue, true)) << cups.error().toStdString();
    // The customer's empty truck stands on the scale when the road begins.
    ASSERT_TRUE(indicator.start(14000, home.filePath(QStringLiteral("ttyScale")))) << indicator.error().toStdString();
    PointTheScaleAt(indicator.device());
    ASSERT_NO_FATAL_FAILURE(addTheCamera());
    // These settings are saved before any step starts the program, so they are in place at its
    // first start.
    TWeighOutSettings settings;
    settings.SetAllowInOut(true);
    if (retailBeforeTheFirstStart())
        settings.WeighOutViewType = 5;
    settings.IPCameraCaptureEnabled = true;
    settings.Save();
    // This prepares the computer and checks it for errors; the program itself starts later, in
    // openTheYard().
    computer = std::make_unique<OfficeComputer>(QStringLiteral("retail"), home.path(), QSize(1366, 768));
    ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
}

// One camera over the scale, taking pictures on the way in and the way out.
void RetailYard::addTheCamera()
{
    // The stored camera settings are deleted before TDMRVMedia is created below, so that the row
    // added here does not join rows from an earlier file.
    QFile::remove(TDMFolderUtils().GetDataFolder() + QStringLiteral("/ip-camera-settings.sqlite"));
    camera = std::make_unique<CameraSimulator>(QStringList{QStringLiteral("--http-listen"), QStringLiteral("0"), QStringLiteral("--label"),
                                                           QStringLiteral("Scale 1"), QStringLiteral("--colour"), QStringLiteral("#2060a0")});
    // The simulator has to be running before the row is written, because its address is asked from
    // it further down rather than fixed in advance.
    ASSERT_TRUE(camera->running()) << camera->errors().toStdString();
    TDMRVMedia rows;
    rows.QueryIPCameraGeneral->append();
    rows.QueryIPCameraGeneral->edit();
    rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("device_type"))->setAsInteger(5);
    rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("url"))->setAsString(camera->httpUrl());
    rows.QueryIPCameraGeneral->fieldByName(QStringLiteral("enabled"))->setAsInteger(1);
    rows.QueryIPCameraGeneral->post();
}

void RetailYard::TearDown()
{
    // The computer goes before the camera it takes pictures from.
    computer.reset();
    camera.reset();
    if (QSqlDatabase::contains(siteConnection)) {
        // The handle returned by database() is a temporary that ends with this statement. Qt
        // requires that no handle is left when removeDatabase() runs, so don't keep it in a local
        // variable here. Closing now also ends the connection before the fixture's members,
        // scratch among them, are destroyed.
        QSqlDatabase::database(siteConnection).close();
        QSqlDatabase::removeDatabase(siteConnection);
    }
}

void RetailYard::openTheYard(bool printersLookedAt)
{
    // An ASSERT inside a helper returns from that helper alone. The wrapper around each call is
    // what stops this method too, so that later steps do not run on a screen that did not open.
    ASSERT_NO_FATAL_FAILURE(startTheProgram());
    if (printersLookedAt) {
        ASSERT_NO_FATAL_FAILURE(openTheTicketPrinters());
    }
    ASSERT_NO_FATAL_FAILURE(openTheRetailScreen());
    // The master data is written directly to the database while the program is stopped, and the
    // program is then started again on the finished data. The first start has to come before this,
    // and the screen is opened once on each side of it.
    computer->stop();
    enterTheYardsMasterData();
    ASSERT_NO_FATAL_FAILURE(restartTheProgram());
    ASSERT_NO_FATAL_FAILURE(openTheRetailScreen());
    ASSERT_TRUE(scaleShows(14000)) << "the scale connects two seconds after the screen shows; " << screen().shownWindows().toStdString();
}

void RetailYard::weighInTheEmptyTruck(int &sale)
{
    press(QStringLiteral("dxToggleSwitchOperation"));
    ASSERT_TRUE(screen().waitFor(Look::showing(QStringLiteral("Loading"), mainWindow()).ofClass(QStringLiteral("QLabel")))) << fails();
    // Counted before New is pressed, so that the check below can tell one added ticket from
    // tickets that were there already.
    const int before = siteCount(QStringLiteral("shipment_ticket"));
    press(QStringLiteral("cxButton4")); // New
    // A parent_serial_number of -1 marks an open sale; printTheSale() waits for it to become -2.
    // The count must be exactly 1, so no other sale may be open when this step begins. The
    // reference parameter is set after this wait and stays unchanged if it fails.
    ASSERT_TRUE(QTest::qWaitFor([&] { return siteCount(QStringLiteral("shipment_ticket WHERE parent_serial_number = -1")) == 1; }, 20000))
        << "no open sale after New; " << screen().shownWindows().toStdString();
    EXPECT_EQ(siteCount(QStringLiteral("shipment_ticket")), before + 1);
    sale = siteValue(QStringLiteral("SELECT serial_number FROM shipment_ticket WHERE parent_serial_number = -1")).toInt();
    // The tare is the 14000 at which SetUp started the indicator, so the truck's weight is
    // expected on the new sale without a weigh() call.
    EXPECT_EQ(saleValue(sale, QStringLiteral("tare")).toInt(), 14000);
}

void RetailYard::fillTheSale(const QString &truck, const QString &customer, const QString &order, const QString &name)
{
    // Each field is left with Tab before the next is filled. The name appearing in a label then
    // shows that the entered IDs led to the expected record.
    fill(QStringLiteral("cxDBLookupComboBoxTruckID"), truck);
    fill(QStringLiteral("cxDBLookupComboBoxCustomerID"), customer);
    fill(QStringLiteral("cxDBLookupComboBoxContractID"), order);
    ASSERT_TRUE(screen().waitFor(Look::showing(name, mainWindow()).ofClass(QStringLiteral("QLabel")))) << fails();
}

void RetailYard::loadTheFirstLine(int sale, const QString &material, int pounds)
{
    ASSERT_NO_FATAL_FAILURE(typeIntoLineCell(0, QStringLiteral("Material ID"), material));
    ASSERT_NO_FATAL_FAILURE(weigh(pounds));
    press(QStringLiteral("cxButtonUpdateItemGross2"));
    // The wait is for one stored line holding both the material and the weight, so a line saved
    // with just one of them does not pass. The result is kept in a variable so that the screenshot
    // is taken before a failure ends the method.
    const bool stored = QTest::qWaitFor(
        [&] { return siteCount(saleLines(sale) + QStringLiteral(" AND material_code = '%1' AND gross = %2").arg(material).arg(pounds)) == 1; }, 20000);
    shot(QStringLiteral("first-line"));
    ASSERT_TRUE(stored) << "the first line is not stored with its weight; " << screen().shownWindows().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return saleValue(sale, QStringLiteral("gross")).toInt() == pounds; }, 20000))
        << "the sale's only line gives the sale its gross";
}

void RetailYard::loadAnotherLine(int sale, int row, const QString &material, int pounds)
{
    // Read before anything is loaded, because the sale's gross is overwritten at the end of this
    // method. The truck's weight after the previous line is the starting weight of the new one:
    // with 20000 on the sale and 26000 passed in, the new line must be stored with gross 26000 and
    // tare 20000, which makes 6000 of material.
    const int tare = saleValue(sale, QStringLiteral("gross")).toInt();
    pressOnNavigator(QStringLiteral("cxDBNavigatorTicketItem"), QStringLiteral("ButtonAppend"));
    const QString copyValues = QStringLiteral("^Copy Values$");
    ASSERT_TRUE(screen().waitForWindow(copyValues, 20000)) << fails();
    ASSERT_TRUE(screen().click(Look::showing(QStringLiteral("Gross/Quantity -> Tare"), copyValues))) << fails();
    // The choice has to be seen as checked before OK, since it is what carries the previous gross
    // into the new line's tare. The probe is asked again on each pass because the state in an
    // earlier answer does not change.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QList<ShownThing> choice = screen().probe().find(Look::showing(QStringLiteral("Gross/Quantity -> Tare"), copyValues));
            return !choice.isEmpty() && choice.first().checked;
        },
        5000));
    shot(QStringLiteral("copy-values"));
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("cxButton1"), copyValues))) << fails(); // OK
    ASSERT_TRUE(screen().waitUntilGone(copyValues)) << fails();
    ASSERT_NO_FATAL_FAILURE(typeIntoLineCell(row, QStringLiteral("Material ID"), material));
    ASSERT_NO_FATAL_FAILURE(weigh(pounds));
    press(QStringLiteral("cxButtonUpdateItemGross2"));
    // With several lines the operator is asked whether the sale's gross follows.
    const std::optional<QString> question = screen().answerBox(QStringLiteral("^Confirm"), QStringLiteral("Yes"), 20000);
    ASSERT_TRUE(question) << fails();
    EXPECT_TRUE(question->contains(QStringLiteral("update the Gross weight for the current Sale too"))) << question->toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return siteCount(saleLines(sale) + QStringLiteral(" AND material_code = '%1' AND gross = %2 AND tare = %3").arg(material).arg(pounds).arg(tare)) == 1;
        },
        20000))
        << "the line is not stored with its weights; " << screen().shownWindows().toStdString();
    // The sale's gross follows after the question is answered with Yes. Waiting for it here
    // matters to the next call, which takes its tare from this value.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saleValue(sale, QStringLiteral("gross")).toInt() == pounds; }, 20000));
}

void RetailYard::printTheSale(int sale)
{
    press(QStringLiteral("cxButtonPrint"));
    // Completion of the sale is read from the database as -2. This says nothing about the paper or
    // the PDF, which printTheSaleOnTheProgramsRow() waits for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saleValue(sale, QStringLiteral("parent_serial_number")).toInt() == -2; }, 30000))
        << "the sale is not completed; " << screen().shownWindows().toStdString();
}

void RetailYard::startTheProgram()
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
}

void RetailYard::restartTheProgram()
{
    ASSERT_TRUE(computer->start()) << computer->error().toStdString();
    // The ticket tile on the home page is the sign that the program is ready;
    // openTheRetailScreen() clicks the same tile.
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), mainWindow()), 90000)) << fails();
}

void RetailYard::openTheRetailScreen()
{
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemTicket"), mainWindow()), 30000)) << fails();
    // The New button stands for the screen being up. The fit is checked next, and the camera
    // window is moved last so that it does not cover controls the following steps click.
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxButton4"), mainWindow()), 60000)) << fails();
    ASSERT_NO_FATAL_FAILURE(theScreenFitsTheWindow());
    ASSERT_NO_FATAL_FAILURE(putTheCameraWindowAside());
}

// The whole screen within the main window beside its side bar: the controls at its right and
// bottom edges are shown whole, none of them cut off by the screen's place or reached by
// scrolling.
void RetailYard::theScreenFitsTheWindow()
{
    for (const char *name : {"cxButtonScaleLockWeight", "dxGaugeControl1", "cxDateEdit1Ellipsis", "cxButtonUpdateTare2", "cxButtonViewImage",
                             "FFrameQGridTicketInbound", "FFrameQGridTicketItem", "cxDBLabelItemUom"}) {
        std::optional<ShownThing> control;
        // The screen takes its place as it shows: a while is given for that.
        const bool whole = QTest::qWaitFor([&] {
            control = screen().waitFor(Look::named(QLatin1String(name), mainWindow()));
            // An empty rectangle is rejected as well, so a control that has no size yet is not
            // taken for one that is shown whole. The last answer stays in control, outside the
            // lambda, for the size in the failure message.
            return control && control->whole && !control->rect.isEmpty();
        }, 20000);
        ASSERT_TRUE(control) << name << ": " << fails();
        EXPECT_TRUE(whole) << name << " is cut off: " << control->rect.width() << "x" << control->rect.height() << " of it shows";
    }
}

// Checks where the camera window opened and that it lies above the main window, then drags it
// until its top left corner is near the given point. The overlap check applies when
// opensBesideTheFields is true; a caller passes false when the window may cover the customer and
// truck fields.
void RetailYard::putTheCameraWindowAside(QPoint aside, bool opensBesideTheFields)
{
    const auto cameras = [&]() -> std::optional<XDisplay::Window> {
        const QList<XDisplay::Window> shown = computer->display().windows(QStringLiteral("^Cameras"));
        return shown.isEmpty() ? std::nullopt : std::optional<XDisplay::Window>(shown.first());
    };
    const auto where = [&]() -> std::optional<QRect> {
        const std::optional<XDisplay::Window> window = cameras();
        return window ? std::optional<QRect>(window->geometry) : std::nullopt;
    };
    const auto isAside = [&] {
        const std::optional<QRect> now = where();
        // The horizontal and vertical distances are added and must stay below 40 pixels, since a
        // dragged window need not land exactly. For a target of 640,500 a window at 655,520 is 35
        // away and counts as aside, while one at 660,520 is 40 away and does not.
        return now && (now->topLeft() - aside).manhattanLength() < 40;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return where().has_value(); }, 30000)) << screen().shownWindows().toStdString();
    // It opens where it stays (its remembered place, or the corner of the desktop the first
    // time), not over the screen's customer and truck fields.
    const std::optional<ShownThing> fields = screen().waitFor(Look::named(QStringLiteral("dxLayoutGroupTopRow"), mainWindow()));
    ASSERT_TRUE(fields) << fails();
    const std::optional<XDisplay::Window> opened = cameras();
    ASSERT_TRUE(opened) << "the camera window went; " << screen().shownWindows().toStdString();
    EXPECT_FALSE(opensBesideTheFields && opened->geometry.intersects(fields->rect)) << "the camera window opens at " << opened->geometry.x() << "," << opened->geometry.y();
    // Above the screen's window, whatever was opened and closed over the two before: a window
    // below it could be neither seen nor dragged.
    const QList<XDisplay::Window> owner = computer->display().windows(mainWindow());
    ASSERT_FALSE(owner.isEmpty()) << screen().shownWindows().toStdString();
    ASSERT_TRUE(computer->display().isAbove(opened->id, owner.first().id)) << "the camera window is below the main window";
    // The operator drags it by its title bar once it stands still.
    std::optional<QRect> settled;
    // Still means that two readings at least 300 ms apart are equal. The first pass has nothing to
    // compare with and cannot succeed. Once it does, settled holds the resting place from which
    // the drag is worked out.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const std::optional<QRect> now = where();
        const bool still = now && settled && *now == *settled;
        settled = now;
        QTest::qWait(300);
        return still;
    }, 30000)) << "the camera window does not stand still";
    if (!isAside()) {
        // The grip lies 9 pixels above the reported top edge, in the title bar. The pointer moves
        // by the same offset as the window should: from a top left corner of 900,100 to 640,500
        // that is 260 left and 400 down, so a grip at height 91 is released at 491.
        const QPoint title(settled->center().x(), settled->top() - 9);
        computer->display().drag(title, title + (aside - settled->topLeft()));
    }
    const bool wentAside = QTest::qWaitFor(isAside, 30000);
    const std::optional<QRect> last = where();
    ASSERT_TRUE(wentAside) << "the camera window stays where it was: "
                        << (last ? QStringLiteral("%1,%2 %3x%4").arg(last->x()).arg(last->y()).arg(last->width()).arg(last->height()).toStdString()
                                 : std::string("not found"));
}

QString RetailYard::writeTheInvoicePdf(int number)
{
    openTile(QStringLiteral("dxTileControl1ItemInvoices"));
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value. A fatal
    // failure in openTile() is therefore asked for here, and the checks below are EXPECTs.
    if (testing::Test::HasFatalFailure())
        return QString();
    const QString grid = QStringLiteral("cxGridFrameQGrid");
    EXPECT_TRUE(QTest::qWaitFor([&] { return screen().clickCell(grid, mainWindow(), QStringLiteral("Invoice"), QString::number(number)); }, 30000))
        << "invoice " << number << " is not listed; " << fails();
    shot(QStringLiteral("invoice-editor"));
    EXPECT_TRUE(screen().clickNavLink(QStringLiteral("dxNavBar1GroupFile_dxNavBar1ItemPDFExport"), mainWindow())) << fails();
    // One invoice is one file; a retail site's go into the user's documents, which the box names.
    const QString documents = TDMFolderUtils().GetDocumentsFolder();
    const std::optional<QString> written = screen().answerBox(QStringLiteral("^Information$"), QStringLiteral("OK"), 60000);
    EXPECT_TRUE(written && written->contains(QStringLiteral("PDF files were created in the following folder"))) << fails();
    // The box shows the folder in the platform's own notation, so the path is converted before the
    // comparison.
    EXPECT_TRUE(written && written->contains(QDir::toNativeSeparators(documents))) << (written ? written->toStdString() : std::string());
    backHome();
    // The path is put together from the folder and the number; the file is not looked up here.
    // Invoice 12, for example, gives "Invoice 12.pdf".
    return QDir(documents).filePath(QStringLiteral("Invoice %1.pdf").arg(number));
}

void RetailYard::openTile(const QString &tileName)
{
    ASSERT_TRUE(screen().click(Look::named(tileName, mainWindow()), 30000)) << fails();
    // The Back button shows that the page has opened, and backHome() needs it to return.
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("BackButton"), mainWindow()), 30000)) << fails();
}

void RetailYard::backHome()
{
    ASSERT_TRUE(screen().click(Look::named(QStringLiteral("BackButton"), mainWindow()))) << fails();
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemTicket"), mainWindow()), 30000)) << fails();
}

bool RetailYard::scaleShows(int pounds)
{
    return QTest::qWaitFor(
        [&] {
            const QList<ShownThing> gauge = screen().probe().find(Look::named(QStringLiteral("dxGaugeControl1"), mainWindow()));
            // The gauge may group its digits, so "14,000" is reduced to "14000" before it is
            // compared. A gauge that is not found yet counts as not showing the weight, and the
            // wait goes on.
            return !gauge.isEmpty() && QString(gauge.first().text).remove(QLatin1Char(',')).trimmed() == QString::number(pounds);
        },
        30000);
}

void RetailYard::weigh(int pounds)
{
    ASSERT_TRUE(indicator.playWeight(pounds)) << indicator.error().toStdString();
    // The gauge must show the new weight before the caller presses the button that takes it over;
    // otherwise the previous weight could be stored.
    ASSERT_TRUE(scaleShows(pounds)) << "the scale does not show " << pounds << "; " << screen().shownWindows().toStdString();
}

void RetailYard::press(const QString &button)
{
    ASSERT_TRUE(screen().click(Look::named(button, mainWindow()), 30000)) << fails();
}

void RetailYard::pressOnNavigator(const QString &navigator, const QString &button)
{
    // The bars name their buttons alike: the button is the one inside this bar, where the screen
    // has laid both out.
    const std::optional<ShownThing> bar = screen().waitForStill(Look::named(navigator, mainWindow()));
    ASSERT_TRUE(bar) << fails();
    ASSERT_TRUE(screen().clickIn(Look::named(button, mainWindow()), bar->rect)) << fails();
}

void RetailYard::fill(const QString &field, const QString &text)
{
    ASSERT_TRUE(screen().typeInto(Look::named(field, mainWindow()), text, QStringLiteral("Tab"))) << fails();
}

void RetailYard::typeIntoLineCell(int row, const QString &header, const QString &text)
{
    std::optional<UiProbeClient::Rows> rows;
    // The grid is read again on each pass, since a newly appended line may take a moment to
    // appear. The order of the conditions matters: the answer has to exist before its rows and
    // columns are looked at. Rows count from 0, so row 1 needs at least two lines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (rows = gridRows(lineGrid)) && rows->rows.size() > row && rows->column(header) >= 0; }, 15000))
        << "no line " << row << " with a column \"" << header.toStdString() << "\"";
    const std::optional<ShownThing> cell = screen().probe().cellAt(lineGrid, mainWindow(), row, rows->column(header));
    ASSERT_TRUE(cell) << screen().probe().lastError().toStdString();
    screen().doubleClick(*cell);
    // The text goes to whatever the double click has opened for editing, and Return finishes the
    // entry.
    ASSERT_TRUE(screen().typeHere(mainWindow(), text, QStringLiteral("Return"))) << fails();
}

std::optional<UiProbeClient::Rows> RetailYard::gridRows(const QString &grid)
{
    return screen().probe().rows(grid, mainWindow());
}

void RetailYard::expectTheProgramsRetailPrinterRow()
{
    const QString receipt = QDir(TDMFolderUtils().GetDataFolder()).filePath(QStringLiteral("Report/Retail"));
    // Holds the table together with its condition, so that the same text serves both the counts
    // and the SELECTs below.
    const QString row = QStringLiteral("vndrel30_ticket_number_printer WHERE table_name = 'shipment_ticket' AND machine_id = '%1' AND "
                                       "report_file_name = 'default_ticket_retail-2021.fr3'")
                            .arg(TDMDatabase::GetMachineID());
    EXPECT_EQ(siteCount(row + QStringLiteral(" AND report_path = '%1'").arg(receipt)), 1)
        << "the rows' layouts: "
        << siteValue(QStringLiteral("SELECT MIN(report_path) || '/' || MIN(report_file_name) FROM vndrel30_ticket_number_printer")).toString().toStdString();
    // MIN returns one row even when nothing matches, with a null value. A missing printer row then
    // reads as an empty name or 0 and fails the comparison here, without an SQL error.
    EXPECT_EQ(siteValue(QStringLiteral("SELECT MIN(printer_name) FROM ") + row).toString(), queue) << "the computer's default printer";
    EXPECT_EQ(siteValue(QStringLiteral("SELECT MIN(pdf_write) FROM ") + row).toInt(), 1);
}

QString RetailYard::ticketPdfFolder()
{
    // COALESCE turns the null that MIN gives for no matching row into an empty string, which the
    // caller tests for.
    return siteValue(QStringLiteral("SELECT COALESCE(MIN(pdf_folder), '') FROM vndrel30_ticket_number_printer WHERE table_name = 'shipment_ticket' "
                                    "AND report_file_name = 'default_ticket_retail-2021.fr3'"))
        .toString();
}

QString RetailYard::printTheSaleOnTheProgramsRow(int sale)
{
    // The queue may hold finished jobs from earlier sales, so the number is taken before printing
    // and must grow afterwards.
    const int jobsBefore = cups.completedJobs(queue);
    printTheSale(sale);
    if (testing::Test::HasFatalFailure())
        return QString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cups.completedJobs(queue) > jobsBefore; }, 60000)) << "no job on the ticket queue";
    expectTheProgramsRetailPrinterRow();
    const QString folder = ticketPdfFolder();
    QStringList filed;
    // An empty folder name fails at once, without the 30 second wait. The assignment inside the
    // condition leaves the list from the last look in filed.
    EXPECT_TRUE(!folder.isEmpty() && QTest::qWaitFor([&] { return !(filed = pdfsUnder(folder)).isEmpty(); }, 30000)) << "no PDF of the sale";
    QTest::qWait(500); // the file is closed
    // pdfsUnder() sorts by time of change, so the last entry is the newest file.
    return filed.isEmpty() ? QString() : filed.last();
}

void RetailYard::openTheTicketPrinters()
{
    ASSERT_NO_FATAL_FAILURE(openTile(QStringLiteral("dxTileControl1ItemEditorTicketPrinter")));
    // The page is opened, pictured and left again without any entry being made.
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxGridFrameQGrid"), mainWindow()), 30000)) << fails();
    shot(QStringLiteral("ticket-printers"));
    ASSERT_NO_FATAL_FAILURE(backHome());
}

void RetailYard::addAPrinter(const QString &description, const QString &queueName, const QString &layout, const QString &folder)
{
    // All five values go into a single arg() call, which replaces the markers in one pass. A
    // percent sign followed by a digit inside a folder or description is therefore not taken for
    // another marker, as it could be with chained calls.
    siteExec(QStringLiteral("INSERT INTO vndrel30_ticket_number_printer (table_name, printer_name, description, enabled, report_path, "
                            "report_file_name, pdf_write, pdf_folder, pdf_folder_include, ticket_operation, num_of_pages, machine_id) "
                            "VALUES ('shipment_ticket', '%1', '%2', 1, '', '%3', 1, '%4', 0, 3, 1, '%5')")
                 .arg(queueName, description, layout, folder, TDMDatabase::GetMachineID()));
}

void RetailYard::customiseTheCounter()
{
    // The screen's menu: a right click on one of its captions.
    const std::optional<ShownThing> caption = screen().waitForStill(Look::showing(QStringLiteral("Sub-total:"), mainWindow()).ofClass(QStringLiteral("QLabel")));
    ASSERT_TRUE(caption) << fails();
    const QString menu = QStringLiteral("PopupMenuFrameLayout");
    // The menu is opened through a lambda because choosing "Allow Customization" uses up the first
    // one, and "Customize..." then has to be picked from a second.
    const auto openTheMenu = [&] {
        screen().rightClick(*caption);
        return screen().waitFor(Look::named(menu, QString()), 10000).has_value();
    };
    const auto entry = [&](const QString &text) { return screen().probe().find(Look::showing(text, QString()).in(QString())); };
    ASSERT_TRUE(openTheMenu()) << "no layout menu; " << fails();
    // Customising is allowed once, for this computer.
    if (const QList<ShownThing> customize = entry(QStringLiteral("Customize...")); customize.isEmpty() || !customize.first().enabled) {
        const QList<ShownThing> allow = entry(QStringLiteral("Allow Customization"));
        ASSERT_FALSE(allow.isEmpty()) << screen().shownWindows().toStdString();
        screen().click(allow.first());
        ASSERT_TRUE(openTheMenu()) << fails();
    }
    // Asked again, since the menu may have been reopened above and the earlier answer would
    // describe the old one.
    const QList<ShownThing> customize = entry(QStringLiteral("Customize..."));
    ASSERT_FALSE(customize.isEmpty());
    ASSERT_TRUE(customize.first().enabled) << "Customize... stays disabled";
    screen().click(customize.first());
    const QString form = QStringLiteral("^Customize Layout$");
    ASSERT_TRUE(screen().waitForWindow(form, 20000)) << fails();
    // The form lists every item of the layout, the offered ones unticked; the operator scrolls
    // to each (the offered ones come last), clicks it and ticks it with the space bar.
    const QString tree = QStringLiteral("LayoutCustomizationForm");
    std::optional<ShownThing> top;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (top = screen().probe().cellAt(tree, form, 0, 0)).has_value(); }, 10000)) << "the form lists nothing";
    for (const QString &item : {QStringLiteral("Payment reference:")}) {
        std::optional<ShownThing> node;
        // Each call refreshes node, so the conditions below see the present position and state of
        // the item. A node kept from before scrolling would have an outdated place to click.
        const auto found = [&] { return (node = screen().probe().cell(tree, form, QString(), item)).has_value(); };
        ASSERT_TRUE(QTest::qWaitFor(found, 10000)) << "the customisation offers no \"" << item.toStdString() << "\"";
        // The space bar toggles the tick, so an item that is ticked already is left alone.
        if (node->ticked != 1) {
            if (!node->inView) {
                // The click on the first row gives the tree the keyboard. End then jumps to the
                // bottom, and the loop goes up a page at a time until the item is in view.
                screen().click(*top);
                ASSERT_TRUE(screen().keyIn(form, QStringLiteral("End"))) << fails();
                for (int page = 0; page < 20 && !(found() && node->inView); ++page) {
                    // After each key the list gets up to 2 seconds to settle, and another page up
                    // is sent only if the item is still out of view. The limit of 20 pages ends
                    // the search when it does not turn up.
                    if (!QTest::qWaitFor([&] { return found() && node->inView; }, 2000)) {
                        ASSERT_TRUE(screen().keyIn(form, QStringLiteral("Prior"))) << fails();
                    }
                }
                ASSERT_TRUE(found() && node->inView) << "\"" << item.toStdString() << "\" does not scroll into the list";
            }
            screen().click(*node);
            // In this tree checked means that the row is selected and ticked that its box is set.
            // The selection has to arrive first, because the space bar acts on the selected row.
            ASSERT_TRUE(QTest::qWaitFor([&] { return found() && node->checked; }, 10000)) << "\"" << item.toStdString() << "\" is not chosen";
            ASSERT_TRUE(screen().keyIn(form, QStringLiteral("space"))) << fails();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return found() && node->ticked == 1; }, 10000)) << "\"" << item.toStdString() << "\" is not ticked";
    }
    shot(QStringLiteral("customize"));
    ASSERT_TRUE(screen().click(Look::showing(QStringLiteral("Close"), form).ofClass(QStringLiteral("QPushButton")))) << fails();
    ASSERT_TRUE(screen().waitUntilGone(form)) << fails();
    // Kept for the next sales.
    const std::optional<QString> keep = screen().answerBox(QStringLiteral("^Confirm"), QStringLiteral("Yes"), 20000);
    ASSERT_TRUE(keep) << fails();
    EXPECT_EQ(*keep, "Would you like to save the new layout?");
    // The field appearing on the screen shows that the changed layout is in use, beyond the form
    // having closed.
    ASSERT_TRUE(screen().waitFor(Look::named(QStringLiteral("cxDBTextEditPaymentReference"), mainWindow()), 15000)) << fails();
    // The camera window stands over the place the new field takes: the operator moves it left,
    // over the empty part of the line grid.
    ASSERT_NO_FATAL_FAILURE(putTheCameraWindowAside(QPoint(640, 500)));
}

// Runs the posting wizard for one run and returns what it reports. If the page does not open or
// the preparation fails fatally, the outcome comes back as it was constructed and the program
// stays on the page it had reached.
PostingOutcome RetailYard::postTheSales(const PostingRun &run, const QString &importFolder)
{
    PostingOutcome outcome;
    QDir().mkpath(importFolder);
    openTile(QStringLiteral("dxTileControl1ItemPostTickets"));
    if (testing::Test::HasFatalFailure())
        return outcome;
    PostingWizard wizard(*computer, importFolder, [this](const QString &page) { shot(QStringLiteral("wizard-") + page); });
    wizard.prepare(run);
    if (testing::Test::HasFatalFailure())
        return outcome;
    // The button is pressed first, as the argument, and its result is handed to await(), which
    // waits for the end of the posting.
    outcome = wizard.await(run, wizard.pressPost());
    shot(QStringLiteral("wizard-posted"));
    backHome();
    return outcome;
}

QSqlDatabase RetailYard::site()
{
    // The connection is opened once per test and then reused. A server engine goes through
    // scratch; otherwise the program's own SQLite file is opened. If that fails, the closed
    // connection is still returned and the first statement on it records the failure.
    if (QSqlDatabase::contains(siteConnection))
        return QSqlDatabase::database(siteConnection);
    if (scratch)
        return scratch->open(siteConnection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), siteConnection);
    db.setDatabaseName(dataFolder + QStringLiteral("/Vendrel.sqlite"));
    if (db.open()) {
        // The site's SQLite triggers tell the other computers of a change; this writer has no
        // one to tell.
        if (auto *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().data()))
            sqlite3_create_function_v2(handle, "pg_notify", 2, SQLITE_UTF8, nullptr,
                                       [](sqlite3_context *context, int, sqlite3_value **) { sqlite3_result_null(context); }, nullptr, nullptr,
                                       nullptr);
        // The program may hold a lock on the same file; statements then wait up to 10 seconds
        // instead of failing at once.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = 10000"));
    }
    return db;
}

void RetailYard::siteExec(const QString &sql)
{
    QSqlQuery query(site());
    // An error is recorded without stopping the test, so the caller goes on after a failed
    // statement.
    if (!query.exec(sql))
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

QVariant RetailYard::siteValue(const QString &sql)
{
    QSqlQuery query(site());
    // No row and an SQL error both give a null QVariant, but just the error is recorded as a
    // failure. This lets callers poll for a row that does not exist yet; toInt() on the result is
    // then 0.
    if (query.exec(sql) && query.next())
        return query.value(0);
    if (query.lastError().isValid())
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return QVariant();
}

QString RetailYard::shot(const QString &name)
{
    // A window that has just come up paints a moment after the probe sees it.
    QTest::qWait(400);
    // A parameterised suite is named "Instance/Suite", and the part after the last slash is kept
    // so that the name contains no folder. A suite called Sale on SQLite gives
    // "Sale-SQLite-first-line.png". There must be a running test, as its information is read here.
    const QString road = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()).section(QLatin1Char('/'), -1);
    const QString path = QDir(shots).filePath(QStringLiteral("%1-%2-%3.png").arg(road, engineName(), name));
    EXPECT_TRUE(computer->display().screenshot(path)) << computer->display().lastError().toStdString();
    return path;
}

void RetailYard::keepBesideTheScreenshots(const QString &file, const QString &name)
{
    const QString road = QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()).section(QLatin1Char('/'), -1);
    const QString copy = QDir(shots).filePath(QStringLiteral("%1-%2-%3").arg(road, engineName(), name));
    // QFile::copy() does not overwrite, so a copy left by an earlier run has to go first. Unlike
    // in shot(), the given name brings its own extension.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(file, copy)) << file.toStdString();
}

QStringList RetailYard::pdfsUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    // Oldest first, so that callers find the newest file at the end. A folder that does not exist
    // gives an empty list.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return QFileInfo(a).lastModified() < QFileInfo(b).lastModified(); });
    return found;
}

QString RetailYard::pdfText(const QString &path)
{
    QPdfDocument printed;
    // A file that cannot be loaded gives an empty text rather than a test failure, so a caller
    // sees it when the words it looks for are missing.
    if (printed.load(path) != QPdfDocument::Error::None)
        return QString();
    QString text;
    for (int page = 0; page < printed.pageCount(); ++page)
        text += printed.getAllText(page).text() + QLatin1Char('\n');
    return text;
}

QString RetailYard::layoutText(const QString &path)
{
    QProcess reader;
    // The final "-" sends the text to standard output. With -layout the words keep their places on
    // the page, so a caption and its value stay on one line, which pdfText() does not promise. If
    // the tool is missing or returns an error, the result is empty.
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0)
        return QString();
    QString text = QString::fromUtf8(reader.readAllStandardOutput());
    // The layout fills gaps with runs of spaces. Shrinking each run to one turns "Gross
    // 20,000" into "Gross 20,000", which can be searched for directly, while line breaks stay.
    text.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    return text;
}
