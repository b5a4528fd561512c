// The office computer killed while it posts the day's tickets into a QuickBooks import file, on
// the built program: while the posting's transaction is open, while the import file is being
// written, the moment it is renamed into place, and at the message that says the file is made.
// After each kill the program starts again, and what the site sees must agree with what was
// done: the tickets of the run all posted or none, each posted run's file on disk whole (byte for
// byte the books' file) or, when it is not, the run told at the start and listed in the Invoices
// tile as owed; a run whose file is on disk is never listed. The clerk then makes the owed file
// with Create Import Files in the Invoices tile, and at the end every posted range has its file
// exactly once.
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "EndToEnd/Books/OfficeBooks.h"
#include "EndToEnd/Harness/FirstStart.h"
#include "EndToEnd/Harness/OfficeComputer.h"
#include "EndToEnd/Harness/PostingWizard.h"
#include "EndToEnd/Harness/RoadHome.h"
#include "EndToEnd/Site/SiteDatabase.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "support/Data/ScratchDatabase.h"
#include "support/TestEnvironment.h"

namespace {

enum class KillEngine { SQLite, PostgreSQL };

enum class KilledAt { PostingOpen, FileBeingWritten, FileInPlace, CompletionMessage };

struct KillCase {
    const char *name;
    KilledAt at;
};

const KillCase KillCases[] = {
    {"while the posting's transaction is open", KilledAt::PostingOpen},
    {"while the import file is being written", KilledAt::FileBeingWritten},
    {"the moment the import file is in place", KilledAt::FileInPlace},
    {"at the message that the file is made", KilledAt::CompletionMessage},
};
// Five kills of each kind on each engine.
constexpr int RoundsPerCase = 5;

const QString ticketTable = QStringLiteral("shipment_ticket");

QString main() { return MainWindowTitle(); }

// The folder's notifier, open before "Post" is pressed: the first file the run makes there.
class FolderWatch {
public:
    explicit FolderWatch(const QString &folder)
    {
        m_fd = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Waits for a file whose name begins so (or, exact, is so: renamed into place); its name, or
    // nothing when none came in time.
    QString waitForFile(const QString &start, int timeoutMs, bool exact = false)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            pollfd watched{m_fd, POLLIN, 0};
            if (::poll(&watched, 1, int(std::min<qint64>(deadline.remainingTime(), 1000))) <= 0)
                continue;
            alignas(inotify_event) char buffer[4096];
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            for (ssize_t at = 0; at < got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                const QString name = event->len ? QFile::decodeName(event->name) : QString();
                if (exact ? name == start && (event->mask & IN_MOVED_TO) : name.startsWith(start))
                    return name;
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
        return {};
    }

private:
    int m_fd = -1;
};

class PostingKilled : public testing::TestWithParam<KillEngine> {
protected:
    void SetUp() override
    {
        home.setAutoRemove(qEnvironmentVariableIsEmpty("VENDREL_ROAD_KEEP"));
        ASSERT_NO_FATAL_FAILURE(PrepareRoadHome(home, &shots, &dataFolder));
        if (postgres()) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            scratch = std::make_unique<ScratchDatabase>(ScratchDatabase::Engine::PostgreSQL, *TestEnvironment::postgres());
            UseTheServerDatabase(*scratch);
        }
        importFolder = home.filePath(QStringLiteral("Documents/Accounting"));
        QDir().mkpath(importFolder);
        computer = std::make_unique<OfficeComputer>(QStringLiteral("office"), home.path());
        ASSERT_TRUE(computer->error().isEmpty()) << computer->error().toStdString();
    }

    void TearDown() override
    {
        computer.reset();
        site.reset();
        for (const QString &name : {QStringLiteral("killed-books"), QStringLiteral("killed-locks"), QStringLiteral("killed-hold")})
            if (QSqlDatabase::contains(name)) {
                QSqlDatabase::database(name).close();
                QSqlDatabase::removeDatabase(name);
            }
    }

    bool postgres() const { return GetParam() == KillEngine::PostgreSQL; }
    ProbedScreen &screen() { return computer->screen(); }
    std::string fails() { return screen().why().toStdString(); }

    SiteDatabase &database()
    {
        if (!site)
            site = std::make_unique<SiteDatabase>(scratch.get());
        return *site;
    }
    void siteExec(const QString &sql)
    {
        const QString refused = database().exec(sql);
        ASSERT_TRUE(refused.isEmpty()) << sql.toStdString() << ": " << refused.toStdString();
    }
    int siteCount(const QString &fromWhere) { return database().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + fromWhere).toInt(); }

    // The site's database on a connection of plain SELECTs, as the books read it.
    QSqlDatabase books(const QString &name = QStringLiteral("killed-books")) { return SiteDatabase::Reader(name, scratch.get(), dataFolder); }

    // Two customers on an order whose item prices their sand.
    void enterTheMasterData()
    {
        for (const char *customer : {"ACME", "BOLT"}) {
            const QString id = QLatin1String(customer);
            ASSERT_NO_FATAL_FAILURE(siteExec(QStringLiteral("INSERT INTO vndrel30_customer (customer_id, name) VALUES ('%1', '%1 Paving')").arg(id)));
            ASSERT_NO_FATAL_FAILURE(siteExec(QStringLiteral("INSERT INTO vndrel30_contract (contract_id, customer_id, customer_row_id, description) "
                                                            "SELECT 'O-%1', '%1', row_id, 'Main Street' FROM vndrel30_customer WHERE customer_id = '%1'")
                                                 .arg(id)));
            ASSERT_NO_FATAL_FAILURE(siteExec(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, "
                                                            "unit_price, additional_fee, minimum_charge, taxes_payable) "
                                                            "VALUES ('O-%1', 'SAND', 'SAND', 'Washed sand', 12.5, 0, 0, '')")
                                                 .arg(id)));
        }
    }

    // A load of each customer weighed today: 40,000 lb in, 14,000 lb out, 13 t of sand.
    void weighTwoLoads()
    {
        for (const char *customer : {"ACME", "BOLT"}) {
            const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            ASSERT_NO_FATAL_FAILURE(siteExec(
                QStringLiteral("INSERT INTO %1 (ml_uuid, ticket_number, parent_serial_number, ticket_date, ticket_date_date, customer_id, "
                               "contract_id, material_code, item, truck_id, gross, tare, conversion_factor_1, conversion_factor_2) "
                               "VALUES ('%2', %3, -2, '%4 09:00:00', '%4', '%5', 'O-%5', 'SAND', 'SAND', 'T1', 40000, 14000, 1, 0.0005)")
                    .arg(ticketTable, uuid)
                    .arg(nextTicket++)
                    .arg(QDate::currentDate().toString(Qt::ISODate), QLatin1String(customer))));
        }
    }

    // Kills the program at the case's moment of the posting; false when the moment never came.
    bool killAt(KilledAt at, FolderWatch &watch, FolderWatch &data, const QString &placed)
    {
        bool came = false;
        switch (at) {
        case KilledAt::PostingOpen: {
            // The data file's journal is made as the run's transaction writes: told by the
            // folder's notifier, it is not missed when this process waits for a processor
            // through all of the moments the transaction lasts. The kill may then come after the
            // commit; every outcome is checked below.
            if (!postgres()) {
                came = !data.waitForFile(QStringLiteral("Vendrel.sqlite-journal"), 60000).isEmpty();
                break;
            }
            // The run waits for the ticket the road holds (holdATicket), its transaction open.
            came = QTest::qWaitFor([&] { return postingOpen(); }, 60000);
            break;
        }
        case KilledAt::FileBeingWritten: came = !watch.waitForFile(QStringLiteral("Shipment Tickets Invoice"), 60000).isEmpty(); break;
        case KilledAt::FileInPlace: came = !watch.waitForFile(QFileInfo(placed).fileName(), 60000, true).isEmpty(); break;
        case KilledAt::CompletionMessage: came = screen().waitForWindow(QStringLiteral("^Information$"), 60000).has_value(); break;
        }
        computer->kill();
        return came;
    }

    // Whether a transaction of the program has written on the server and waits, not yet
    // committed, for a lock: the posting's, at the ticket the road holds.
    bool postingOpen()
    {
        QSqlQuery query(books(QStringLiteral("killed-locks")));
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                         "AND pid <> pg_backend_pid() AND backend_xid IS NOT NULL AND wait_event_type = 'Lock'"))
            && query.next() && query.value(0).toInt() > 0;
    }

    // On the server the run's transaction lasts moments, too short to be seen from here on a
    // loaded machine: the road holds BOLT's unposted ticket in a transaction of its own, so the
    // run writes its lock row and waits at that ticket, open, until the kill. Let go after the
    // kill: the killed session then ends with nothing committed.
    void holdATicket(QSqlDatabase &holder)
    {
        holder = books(QStringLiteral("killed-hold"));
        ASSERT_TRUE(holder.transaction()) << holder.lastError().text().toStdString();
        QSqlQuery query(holder);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT serial_number FROM %1 WHERE customer_id = 'BOLT' AND invoice_number IS NULL FOR UPDATE").arg(ticketTable))
                    && query.next())
            << query.lastError().text().toStdString();
    }

    // The connects the program has logged in its day files: it logs one once its handling of
    // the connect is over, the start's check of the owed import files with it (and the check's
    // warning answered).
    int connectsLogged() const
    {
        int connects = 0;
        const QDir log(QDir(dataFolder).filePath(QStringLiteral("Log")));
        for (const QString &day : log.entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            QFile file(log.filePath(day));
            if (file.open(QIODevice::ReadOnly))
                connects += int(file.readAll().count("\"WMOnConnect()\""));
        }
        return connects;
    }

    // The start after a kill: the warning it gives (empty when none), up to the home screen.
    QString startAgain(bool warningExpected)
    {
        const int connectsBefore = connectsLogged();
        EXPECT_TRUE(computer->start()) << computer->error().toStdString();
        QString told;
        const QString warning = QStringLiteral("^Warning$");
        const bool up = QTest::qWaitFor(
            [&] { return screen().isShown(warning) || !screen().probe().find(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), main())).isEmpty(); },
            90000);
        EXPECT_TRUE(up) << "the program does not come up again; " << screen().shownWindows().toStdString();
        // The warning comes once the database is connected, which may be after the home screen;
        // where none is owed, the connect logged without one says that none comes.
        if (warningExpected) {
            if (screen().waitForWindow(warning, 30000))
                told = screen().answerBox(warning, QStringLiteral("OK")).value_or(QString());
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return screen().isShown(warning) || connectsLogged() > connectsBefore; }, 30000))
                << "the start neither warned nor logged its connect; " << screen().shownWindows().toStdString();
            if (screen().isShown(warning))
                told = screen().answerBox(warning, QStringLiteral("OK")).value_or(QString());
        }
        EXPECT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), main()), 30000)) << fails();
        return told;
    }

    // The runs the Invoices tile lists as owed, one line each; empty when it lists none.
    QString owedInTheInvoicesTile()
    {
        EXPECT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemInvoices"), main()), 30000)) << fails();
        EXPECT_TRUE(screen().waitFor(Look::named(QStringLiteral("BackButton"), main()), 30000)) << fails();
        QTest::qWait(500);
        const QList<ShownThing> listed = screen().probe().find(Look::named(QStringLiteral("cxLabelOwedImportFiles"), main()));
        const QString owed = listed.isEmpty() ? QString() : listed.first().text;
        EXPECT_TRUE(screen().click(Look::named(QStringLiteral("BackButton"), main()))) << fails();
        EXPECT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), main()), 30000)) << fails();
        return owed;
    }

    // Create Import Files in the Invoices tile, into the folder the runs named, as the clerk
    // makes the owed files: what the program then tells, its boxes parted by " | " (each box's
    // lines run together). The tile lists nothing afterwards.
    QString createTheOwedFiles()
    {
        EXPECT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemInvoices"), main()), 30000)) << fails();
        EXPECT_TRUE(screen().waitFor(Look::named(QStringLiteral("BackButton"), main()), 30000)) << fails();
        EXPECT_TRUE(screen().click(Look::named(QStringLiteral("cxButtonCreateOwedImportFiles"), main()), 30000)) << fails();
        EXPECT_TRUE(screen().typeInto(Look::named(QStringLiteral("fileNameEdit"), QStringLiteral("^Folder of the Import Files$")),
                                      QDir::toNativeSeparators(importFolder), QStringLiteral("Return")))
            << fails();
        // Each box as it comes, up to the one that says which files were written and which not.
        QStringList told;
        const auto summed = [&] {
            return !told.isEmpty() && (told.last().startsWith(QStringLiteral("Written:")) || told.last().startsWith(QStringLiteral("Not written")));
        };
        while (!summed())
            if (const std::optional<QString> box = screen().answerBox(QStringLiteral("^(Information|Warning|Error)$"), QStringLiteral("OK"), 60000))
                told << *box;
            else
                break;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return screen().probe().find(Look::named(QStringLiteral("cxLabelOwedImportFiles"), main())).isEmpty(); }, 10000))
            << "the tile still lists owed files";
        EXPECT_TRUE(screen().click(Look::named(QStringLiteral("BackButton"), main()))) << fails();
        EXPECT_TRUE(screen().waitFor(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), main()), 30000)) << fails();
        return told.join(QStringLiteral(" | "));
    }

    // The run's file on disk against the books' file of its range, at the invoice date it stored.
    void expectTheBooksFile(int first, int last)
    {
        QFile file(fileOf(first, last));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString() << " is not there";
        EXPECT_EQ(file.readAll().toStdString(),
                  OfficeBooks::ExpectedQuickBooksFile(books(), first, last, OfficeBooks::StoredInvoiceDate(books(), first)).toStdString())
            << "the file on disk is not whole";
    }

    static QString description(int first, int last)
    {
        const QString range = first == last ? QStringLiteral("Invoice %1").arg(first) : QStringLiteral("Invoices %1 to %2").arg(first).arg(last);
        return range + QStringLiteral(" of Shipment Tickets: the QuickBooks import file");
    }
    // The start's warning as the box shows it, its lines run together.
    static QString notice(const QStringList &owed)
    {
        if (owed.isEmpty())
            return {};
        const QString head = owed.size() == 1 ? QStringLiteral("Posted invoices are still without their accounting import file:")
                                              : QStringLiteral("Posted invoices of %1 runs are still without their accounting import files:").arg(owed.size());
        return (head + QStringLiteral(" - ") + owed.join(QStringLiteral(" - ")) + QStringLiteral(" Open the Invoices tile and click Create Import Files to write them."));
    }
    QString fileOf(int first, int last) const
    {
        return QDir(importFolder).filePath(QStringLiteral("Shipment Tickets Invoice %1 to %2.csv").arg(first).arg(last));
    }
    QList<int> invoicesAfter(int number)
    {
        QList<int> found;
        QSqlQuery query(books());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT invoice_number FROM vndrel30_invoice WHERE table_name = '%1' AND invoice_number > %2 "
                                              "ORDER BY invoice_number")
                                   .arg(ticketTable)
                                   .arg(number)))
            << query.lastError().text().toStdString();
        while (query.next())
            found << query.value(0).toInt();
        return found;
    }

    QTemporaryDir home{QDir::tempPath() + QStringLiteral("/vendrel-killed-XXXXXX")};
    QString shots, dataFolder, importFolder;
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<OfficeComputer> computer;
    std::unique_ptr<SiteDatabase> site;
    int nextTicket = 5001;
};

TEST_P(PostingKilled, EveryPostedRunHasItsFileOrIsToldAsOwedAfterTheKill)
{
    ASSERT_NO_FATAL_FAILURE(StartForTheFirstTime(*computer));
    // Closed once as its user closes it: the first start is behind the computer.
    computer->stop();
    ASSERT_TRUE(startAgain(false).isEmpty());
    ASSERT_NO_FATAL_FAILURE(enterTheMasterData());
    QStringList owed, landed;
    QList<std::pair<int, int>> postedRanges;
    int lastPosted = 999;
    for (const KillCase &kill : KillCases) {
        for (int round = 1; round <= RoundsPerCase; ++round) {
            const std::string where = std::string(kill.name) + ", round " + std::to_string(round);
            SCOPED_TRACE(where);
            ASSERT_NO_FATAL_FAILURE(weighTwoLoads());
            const int unposted = siteCount(ticketTable + QStringLiteral(" WHERE invoice_number IS NULL"));
            // The run posts every unposted ticket from the next number, one invoice a customer.
            const int first = lastPosted + 1, last = first + 1;
            ASSERT_TRUE(screen().click(Look::named(QStringLiteral("dxTileControl1ItemPostTickets"), main()), 30000)) << fails();
            PostingWizard wizard(*computer, importFolder);
            const PostingRun run{QStringLiteral("all"), false, QString(), QStringLiteral("cxRadioButtonQuickBooks"), QString::number(first), QString()};
            ASSERT_NO_FATAL_FAILURE(wizard.prepare(run));
            FolderWatch watch(importFolder);
            FolderWatch data(dataFolder);
            const bool held = kill.at == KilledAt::PostingOpen && postgres();
            QSqlDatabase holder;
            if (held) {
                ASSERT_NO_FATAL_FAILURE(holdATicket(holder));
            }
            wizard.pressPost();
            const bool came = killAt(kill.at, watch, data, fileOf(first, last));
            if (held) {
                EXPECT_TRUE(holder.rollback()) << holder.lastError().text().toStdString();
            }
            ASSERT_TRUE(came) << "the moment never came; " << screen().shownWindows().toStdString();

            const QList<int> made = invoicesAfter(lastPosted);
            const bool posted = !made.isEmpty();
            const bool written = QFileInfo::exists(fileOf(first, last));
            if (posted) {
                ASSERT_EQ(made, (QList<int>{first, last})) << "one invoice a customer, from the number typed";
                EXPECT_EQ(siteCount(ticketTable + QStringLiteral(" WHERE invoice_number IS NULL")), 0) << "a ticket of the run was left out";
                for (int invoice : made)
                    EXPECT_EQ(database().scalar(QStringLiteral("SELECT COUNT(DISTINCT customer_id) FROM %1 WHERE invoice_number = %2").arg(ticketTable).arg(invoice)).toInt(), 1)
                        << "invoice " << invoice << " holds no ticket or mixes customers";
                if (written) {
                    const QDate dated = OfficeBooks::StoredInvoiceDate(books(), first);
                    // Dated as the screen showed it (the day it opened), not as the test's clock
                    // reads later: a round may meet midnight.
                    EXPECT_EQ(PostingWizard::AsTheDateFieldShows(dated), wizard.invoiceDateShown()) << dated.toString(Qt::ISODate).toStdString();
                    ASSERT_NO_FATAL_FAILURE(expectTheBooksFile(first, last));
                } else {
                    owed << description(first, last);
                }
                postedRanges << std::pair{first, last};
                lastPosted = last;
            } else {
                EXPECT_EQ(siteCount(ticketTable + QStringLiteral(" WHERE invoice_number IS NULL")), unposted) << "part of the run was kept";
                EXPECT_FALSE(written) << "a file of a run that posted nothing";
            }
            landed << QStringLiteral("%1: %2").arg(QString::fromStdString(where), !posted ? QStringLiteral("nothing posted")
                                                                                   : written ? QStringLiteral("posted, file written")
                                                                                             : QStringLiteral("posted, file not written"));
            switch (kill.at) {
            // Killed at the held ticket, the PostgreSQL run never commits.
            case KilledAt::PostingOpen: EXPECT_TRUE(!postgres() || !posted) << "the run committed past the held ticket"; break;
            case KilledAt::FileBeingWritten: EXPECT_TRUE(posted) << "the file is written after the commit"; break;
            case KilledAt::FileInPlace: EXPECT_TRUE(posted && written); break;
            case KilledAt::CompletionMessage: EXPECT_TRUE(posted && written) << "the message comes once the file is written"; break;
            }

            // What the next start tells and the Invoices tile lists: the runs without their file,
            // every one of them and only those.
            const QString told = startAgain(!owed.isEmpty());
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_EQ(told.simplified().toStdString(), notice(owed).toStdString());
            EXPECT_EQ(owedInTheInvoicesTile().simplified().toStdString(), owed.join(QLatin1Char(' ')).toStdString());

            // The clerk makes the owed file: written where the run would have written it, the
            // books' file, and nothing owed any more.
            if (!owed.isEmpty()) {
                ASSERT_FALSE(QFileInfo::exists(fileOf(first, last))) << "an owed run's file is on disk";
                const QString made = createTheOwedFiles();
                ASSERT_FALSE(HasFatalFailure());
                EXPECT_EQ(made.simplified().toStdString(),
                          ("The QuickBooks Export file has been created. | Written: " + QDir::toNativeSeparators(fileOf(first, last))).toStdString());
                ASSERT_NO_FATAL_FAILURE(expectTheBooksFile(first, last));
                EXPECT_EQ(owedInTheInvoicesTile().toStdString(), "");
                owed.clear();
            }
        }
    }

    // Every posted range has its one file, the books' file; the only other names in the folder
    // are the temporary files beside a run's file of the writes the kills cut short.
    QStringList expected;
    for (const auto &[first, last] : std::as_const(postedRanges)) {
        SCOPED_TRACE(first);
        expected << QFileInfo(fileOf(first, last)).fileName();
        expectTheBooksFile(first, last);
    }
    QStringList files = QDir(importFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QStringList cutShort;
    for (const QString &name : std::as_const(files))
        if (!expected.contains(name))
            cutShort << name;
    for (const QString &name : std::as_const(cutShort))
        EXPECT_TRUE(expected.contains(name.section(QLatin1Char('.'), 0, -2)) && name.section(QLatin1Char('.'), -1).size() == 6)
            << name.toStdString() << " is no temporary file beside a posted run's file";
    files.removeIf([&](const QString &name) { return cutShort.contains(name); });
    expected.sort();
    EXPECT_EQ(files, expected);
    // The last start of all tells nothing and lists nothing.
    computer->stop();
    EXPECT_EQ(startAgain(false).toStdString(), "");
    EXPECT_EQ(owedInTheInvoicesTile().toStdString(), "");
    std::cout << "Where the kills landed (" << (postgres() ? "PostgreSQL" : "SQLite") << "):\n" << landed.join(QLatin1Char('\n')).toStdString() << std::endl;
    // A picture of the last start, to be looked at.
    computer->display().screenshot(QDir(shots).filePath(QStringLiteral("posting-killed-%1.png").arg(postgres() ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"))));
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingKilled, testing::Values(KillEngine::SQLite, KillEngine::PostgreSQL),
                         [](const testing::TestParamInfo<KillEngine> &info) { return info.param == KillEngine::SQLite ? "SQLite" : "PostgreSQL"; });

} // namespace
