/*
 * Follows a driver's signature from the pad to the database, on SQLite and on PostgreSQL. A fake
 * pad, installed through the global SignaturePadFactory, answers for the driver; the tests weigh a
 * truck, press print and read the stored rows back by SQL. Their common rule is that a signed
 * ticket and its signature are stored together or not at all. The last test proves this for a
 * sudden end: it runs this program again as a child that kills itself between the two writes, then
 * opens the database the child left.
 */
#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <csignal>
#include <gtest/gtest.h>

#include "Media/SignaturePad.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "TicketScreenFixture.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Data/Writing/TicketTransaction.h"
#include "Tickets/Screen/Data/OrderModuleLists.h"
#include "support/Operator/Alerts.h"
#include "support/TestEnvironment.h"

namespace {

// A pad on which the driver has signed (or cancelled): it keeps what it was asked to show.
class SignedPad : public TSignaturePad {
public:
    // The string belongs to the caller and must outlive the pad; with a null pointer nothing is
    // recorded.
    SignedPad(int result, QString *shown) : FResult(result), FShown(shown) {}
    int Capture(const QString &, const QString &why) override
    {
        if (FShown)
            *FShown = why;
        return FResult;
    }
    // Only a completed capture has a picture; a cancelled one gives a null image. The picture
    // takes the size the caller asks for, and QPainter clips the part of the line that falls
    // outside it.
    QImage Picture(const TSignatureRendering &rendering) const override
    {
        if (FResult != CaptureOk)
            return {};
        QImage picture(rendering.width, rendering.height, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        painter.setPen(QPen(Qt::blue, 3));
        painter.drawLine(20, 90, 300, 30);
        return picture;
    }

private:
    int FResult;
    QString *FShown;
};

// The weighing screen with signatures switched on and a pad the test signs on, over a truck
// whose stored tare is 12040 and that keeps no signature of its own.
class DriverSignature : public TicketScreenFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketScreenFixture::SetUp();
        VENDREL_REQUIRE_ENGINE_SERVER(GetParam());
        signWith(TSignaturePad::CaptureOk);
        InstallOrderModuleLists();
        makeScreen(GetParam());
        db()->execSQL("INSERT INTO vndrel30_truck (truck_id, vehicle_type, tare, use_image_driver_signature) VALUES ('T1', 'TRUCK', 12040, 0)");
        // The truck was inserted by plain SQL, so the query has to read again before the screen
        // can find T1.
        screen->DataModule()->DMTruck->QueryTruck->refresh();
        screen->WeighOutSettings->SetSignatureCaptureEnabled(true);
    }

    // Both the pad factory and the hook can hold this fixture, so they are put back before it
    // goes.
    void TearDown() override
    {
        SignaturePadFactory() = FDefaultPad;
        TTicketTransaction::SetCompanionRowsHook({});
        TicketScreenFixture::TearDown();
    }

    // Affects the pads made from now on, so a test may call it again after SetUp to change the
    // driver's answer.
    void signWith(int result)
    {
        SignaturePadFactory() = [this, result] { return std::make_unique<SignedPad>(result, &shownOnPad); };
    }

    int tickets() { return count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket WHERE parent_serial_number = -2")); }
    // The picture is kept in a companion table under the ticket's serial number, not in the ticket
    // row.
    QByteArray signatureOf(int serial)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT image_driver_signature FROM shipment_ticket_image_driver_signature WHERE serial_number = :s"),
                                   {serial})
            .toByteArray();
    }

    QString shownOnPad;
    // Initialised while the fixture is built, before SetUp installs the fake pad, so it holds the
    // factory to put back.
    TSignaturePadFactory FDefaultPad = SignaturePadFactory();
};

TEST_P(DriverSignature, ASignatureDrawnAtWeighOutIsStoredWithTheTicket)
{
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();

    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    // The net weight is the scale weight less the stored tare: 31250 - 12040 = 19210. Only the
    // beginning and the closing space are compared, as more text follows the weights.
    EXPECT_TRUE(shownOnPad.startsWith(QStringLiteral("Scale Weight: 31250  Tare: 12040  Net: 19210  "))) << shownOnPad.toStdString();
    EXPECT_TRUE(shownOnPad.endsWith(QLatin1Char(' ')));
    // Decoding the bytes proves that a whole JPEG was stored, not just that the column holds
    // something.
    const QImage stored = QImage::fromData(signatureOf(serial), "JPEG");
    ASSERT_FALSE(stored.isNull()) << "the ticket's signature table holds a JPEG picture";
    EXPECT_EQ(stored.size(), QSize(240, 90));
}

// Container lines, once the grid has them, are written with the ticket and its signature; the
// lines stay for the next load with their quantities cleared.
TEST_P(DriverSignature, ContainerLinesAreStoredWithTheSignedTicket)
{
    screen->cxGridContainer->AddLine(QStringLiteral("Tote"), 500, 3);
    // The tare with a fraction shows, in the check of the stored row below, that it is not rounded
    // on its way to the database.
    screen->cxGridContainer->AddLine(QStringLiteral("Drum"), 120.5, 2);
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();
    const int serial = screen->LastSerialNumber;
    ASSERT_GT(serial, 0) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(signatureOf(serial).isEmpty());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket_container WHERE serial_number = %1").arg(serial)), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM shipment_ticket_container WHERE description = 'Drum' AND qty = 2 AND tare = 120.5")), 1);
    ASSERT_EQ(screen->cxGridContainer->Lines().size(), 2);
    // Both lines are still in the grid, but with their quantity at 0 they add nothing to the
    // container tare of the next load.
    EXPECT_EQ(screen->cxGridContainer->Lines().at(0).quantity, 0);
    EXPECT_EQ(screen->ContainerTare, 0);
}

TEST_P(DriverSignature, ACancelledSignatureStoresNoTicket)
{
    // Replaces the signing pad from SetUp before the print button asks for one.
    signWith(TSignaturePad::CaptureCancel);
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    // Alerts shown so far are counted first, so that only those caused by the click are examined.
    const int alerts = int(ShownAlertTexts().size());
    screen->cxButtonPrint->click();
    EXPECT_EQ(tickets(), 0);
    const QStringList shown = ShownAlertTexts().mid(alerts);
    EXPECT_TRUE(!shown.isEmpty() && shown.constLast().endsWith(QStringLiteral("Signature capture cancelled"))) << shown.join(" | ").toStdString();
    EXPECT_EQ(screen->FieldTruckID->asString(), QStringLiteral("T1")) << "the ticket stays on the screen";
}

TEST_P(DriverSignature, ACompletedWeighInIsSignedForItsInboundWeight)
{
    // The first visit stores an incomplete ticket at 14000, without a tare and without asking for
    // a signature.
    weigh(14000);
    chooseTruck(QStringLiteral("T1"), 0);
    screen->ActionAddInboundTicket->trigger();
    const int inbound = screen->LastSerialNumber;
    ASSERT_GT(inbound, 0);
    EXPECT_TRUE(shownOnPad.isEmpty()) << "the weigh-in is not signed";

    weigh(36000);
    Data::Query *list = screen->DataModule()->QueryTicketInbound;
    // The list is pointed at the ticket table and opened again so that it includes the weigh-in
    // just stored. The locate then makes that row current before the grid is entered.
    list->macroByName(QStringLiteral("table_name")).setAsIdentifier(QStringLiteral("shipment_ticket"));
    list->close();
    list->open();
    ASSERT_TRUE(list->locate(QStringLiteral("serial_number"), inbound));
    screen->IncompleteGridEnter();
    screen->cxButtonPrint->click();

    // The same serial number shows that the weigh-in was completed in place and no second ticket
    // was added.
    EXPECT_EQ(screen->LastSerialNumber, inbound) << answerer->texts().join(QStringLiteral(" | ")).toStdString();
    // The inbound weight takes the place of the tare in the pad's text: 36000 - 14000 = 22000.
    EXPECT_TRUE(shownOnPad.startsWith(QStringLiteral("Scale Weight: 36000  Inbound: 14000  Net: 22000  "))) << shownOnPad.toStdString();
    EXPECT_FALSE(QImage::fromData(signatureOf(inbound), "JPEG").isNull());
}

TEST_P(DriverSignature, ASignatureTheDatabaseRefusesTakesTheTicketBack)
{
    if (GetParam() == TicketEngine::SQLite) {
        // ABORT undoes only the refused insert and leaves an open transaction as it was, so the
        // ticket row disappears only if the save itself rolls back.
        db()->execSQL("CREATE TRIGGER refuse_signature BEFORE INSERT ON shipment_ticket_image_driver_signature "
                      "BEGIN SELECT RAISE(ABORT, 'signature refused'); END");
    } else {
        // PostgreSQL triggers call a function, which must exist before the trigger is created.
        db()->execSQL("CREATE FUNCTION refuse_signature() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'signature refused'; END $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER refuse_signature BEFORE INSERT ON shipment_ticket_image_driver_signature "
                      "FOR EACH ROW EXECUTE FUNCTION refuse_signature()");
    }
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();
    EXPECT_EQ(tickets(), 0) << "no ticket is stored without the signature its driver gave";
    EXPECT_TRUE(answerer->texts().join(QLatin1Char('|')).contains(QStringLiteral("signature refused"))) << answerer->texts().join(" | ").toStdString();
    // A transaction left open here would take in the second attempt below.
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(screen->FieldTruckID->asString(), QStringLiteral("T1")) << "the ticket stays on the screen to be saved again";

    // PostgreSQL wants the table named when a trigger is dropped; SQLite does not accept it.
    db()->execSQL("DROP TRIGGER refuse_signature" + QString(GetParam() == TicketEngine::SQLite ? "" : " ON shipment_ticket_image_driver_signature"));
    // Nothing is weighed or chosen again: the second click saves from what the screen kept after
    // the refusal.
    screen->cxButtonPrint->click();
    ASSERT_EQ(tickets(), 1);
    EXPECT_FALSE(signatureOf(screen->LastSerialNumber).isEmpty());
}

// Run as its own process by the test below: it saves a signed ticket and is killed once the
// ticket row is written, before its signature.
TEST_P(DriverSignature, KilledAfterTheTicketRow)
{
    // In an ordinary run the variable is not set and the test is skipped, since it would otherwise
    // kill the whole test program.
    if (qEnvironmentVariableIsEmpty("VENDREL_KILL_AFTER_TICKET_ROW"))
        GTEST_SKIP() << "runs as the child of KillingTheProgramNeverLeavesATicketWithoutItsSignature";
    const QSqlDatabase database = db()->database();
    // The parent finds the home folder and the database by these labels, so their wording must
    // match what it searches for.
    printf("HOME %s\nDATABASE %s\n", qPrintable(QDir::homePath()), qPrintable(database.databaseName()));
    // Output to a pipe is buffered and SIGKILL gives no chance to write it out, so it is flushed
    // by hand, here and in the hook.
    fflush(stdout);
    TTicketTransaction::SetCompanionRowsHook([this] {
        // What this process started ends before it is killed.
        indicator.reset();
        printf("KILLED\n");
        fflush(stdout);
        // SIGKILL cannot be caught: no destructor, rollback or TearDown runs, and the database
        // stays just as the interrupted save left it.
        std::raise(SIGKILL);
    });
    weigh(31250);
    chooseTruck(QStringLiteral("T1"), 12040);
    screen->SetAllowedWeight(0);
    screen->cxButtonPrint->click();
    // Reached only if the save went through without calling the hook.
    ADD_FAILURE() << "the process should have been killed";
}

// The parent test builds its filter from the prefix "Engines" and the engine's name, so a change
// to either must be made there too.
INSTANTIATE_TEST_SUITE_P(Engines, DriverSignature, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

// What a site finds after the program was killed between writing the ticket and its signature.
class KilledSave : public testing::TestWithParam<TicketEngine> {
protected:
    // The name is a file for SQLite and a database on the test server for PostgreSQL. The
    // connection is always called "killed", so the test must remove it when done.
    QSqlDatabase open(const QString &name)
    {
        QSqlDatabase database;
        if (GetParam() == TicketEngine::SQLite) {
            database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("killed"));
        } else {
            // Reads the server's details without a check; the test makes sure of the server before
            // it gets here.
            const auto server = *TestEnvironment::postgres();
            database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("killed"));
            database.setHostName(server.host);
            database.setPort(server.port);
            database.setUserName(server.user);
            database.setPassword(server.password);
        }
        database.setDatabaseName(name);
        EXPECT_TRUE(database.open()) << database.lastError().text().toStdString();
        return database;
    }

    static int countOf(QSqlDatabase &database, const QString &sql)
    {
        QSqlQuery query(database);
        // A query starts before its first row, so next() has to succeed before the value can be
        // read.
        EXPECT_TRUE(query.exec(sql) && query.next()) << query.lastError().text().toStdString();
        return query.value(0).toInt();
    }

    // The scratch database the killed child left behind.
    void dropPostgres(const QString &name)
    {
        const auto server = *TestEnvironment::postgres();
        {
            QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("killed-admin"));
            admin.setHostName(server.host);
            admin.setPort(server.port);
            admin.setUserName(server.user);
            admin.setPassword(server.password);
            // PostgreSQL cannot drop the database a session is connected to, so this one connects
            // to "postgres". FORCE ends sessions still open on the scratch database, such as one
            // left by the killed child.
            admin.setDatabaseName(QStringLiteral("postgres"));
            if (admin.open())
                QSqlQuery(admin).exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        }
        // Comes after the block because Qt wants no QSqlDatabase object or query to be using a
        // connection when it is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("killed-admin"));
    }
};

TEST_P(KilledSave, KillingTheProgramNeverLeavesATicketWithoutItsSignature)
{
    if (GetParam() == TicketEngine::PostgreSQL)
        VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
    const QString engine = GetParam() == TicketEngine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VENDREL_KILL_AFTER_TICKET_ROW"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // Starts this same program with only the killed test for the same engine selected.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Engines/DriverSignature.KilledAfterTheTicketRow/") + engine});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // Without this mark the child may have been skipped or have failed early, and an empty ticket
    // table would then prove nothing.
    ASSERT_TRUE(output.contains(QStringLiteral("KILLED"))) << output.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    // Takes the text after the label up to the end of its line: "DATABASE abc" gives "abc".
    const QString name = output.section(QStringLiteral("DATABASE "), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    ASSERT_FALSE(name.isEmpty()) << output.toStdString();
    {
        QSqlDatabase database = open(name);
        const int tickets = countOf(database, QStringLiteral("SELECT COUNT(*) FROM shipment_ticket"));
        const int signatures = countOf(database, QStringLiteral("SELECT COUNT(*) FROM shipment_ticket_image_driver_signature"));
        EXPECT_EQ(tickets, signatures) << "a stored ticket has the signature its driver gave";
        // Equal counts would also hold for one ticket with one signature; the child died before
        // the signature was written, so both must be 0.
        EXPECT_EQ(tickets, 0) << "the killed save stored nothing";
        database.close();
    }
    // The database object and its queries are gone with the block above, so the connection can be
    // removed.
    QSqlDatabase::removeDatabase(QStringLiteral("killed"));
    if (GetParam() == TicketEngine::PostgreSQL)
        dropPostgres(name);
    // The killed program left its private home behind.
    const QString home = output.section(QStringLiteral("HOME "), 1).section(QLatin1Char('\n'), 0, 0).trimmed();
    // The path comes from the child's output, so it is deleted with its contents only if it lies
    // in the temporary folder and has the tests' prefix. An empty path fails this check as well.
    if (home.startsWith(QDir::tempPath() + QStringLiteral("/vendrel-test-")))
        QDir(home).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(Engines, KilledSave, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
