/*
 * Races three copies of the test program against one ticket table, to check that two posting runs
 * do not share an invoice number and that tickets can be saved beside them. The parent test fills
 * the table, hands each copy its job in an environment variable and starts it on the disabled
 * child test. The child connects, waits for a common start time, does its part and writes its
 * result to a file. The parent then reads the files and checks the tables. Either posting run may
 * come first, so the two results are sorted before they are compared.
 */
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "PostingFixture.h"

namespace {

// Carries the child's job as five fields joined by '|': engine, database, role, start time in
// milliseconds and output file. No field may hold a '|' itself, since the child skips unless it
// finds exactly five.
const char *const childVariable = "VENDREL_POSTING_CHILD";
// With one ticket a day for each customer, a run grouped by date makes 40 invoices for one
// customer and 80 for two.
constexpr int daysPerCustomer = 40;
constexpr int incompleteTickets = 20;

// Two computers post the same ticket table from the same starting number while a third saves
// incomplete tickets into it. Each is a process of its own with its own connection.
class TicketPostingConcurrency : public PostingFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    QString databaseName() const { return GetParam() == TicketEngine::SQLite ? sqliteFile : scratch->name(); }

    // Starts the three processes together and gives what each wrote.
    QStringList runChildren(const QStringList &roles)
    {
        QTemporaryDir folder;
        // Four seconds leave the children time to start and connect before the common moment; a
        // child that is late begins at once.
        const qint64 startAt = QDateTime::currentMSecsSinceEpoch() + 4000;
        std::vector<std::unique_ptr<QProcess>> children;
        QStringList outputs;
        for (int i = 0; i < roles.size(); ++i) {
            const QString out = folder.filePath(QStringLiteral("child%1.txt").arg(i));
            outputs << out;
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(childVariable, QStringList{ticketEngineName({GetParam(), 0}).c_str(), databaseName(), roles.at(i),
                                                  QString::number(startAt), out}
                                          .join('|'));
            child->setProcessEnvironment(env);
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            // Runs this same executable again. The child test is disabled, so an ordinary run
            // passes it by, and the filter keeps the child from running the tests that would start
            // further children.
            child->start(QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=TicketPostingConcurrencyChild.*", "--gtest_also_run_disabled_tests"});
            EXPECT_TRUE(child->waitForStarted());
            children.push_back(std::move(child));
        }
        QStringList results;
        // Waiting begins only after the loop above has started every child; waiting inside that
        // loop would run them one after another.
        for (int i = 0; i < int(children.size()); ++i) {
            EXPECT_TRUE(children.at(i)->waitForFinished(180000));
            EXPECT_EQ(children.at(i)->exitCode(), 0) << roles.at(i).toStdString();
            QFile file(outputs.at(i));
            results << (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
        }
        return results;
    }

    void addTicketsOf(const QString &customer, int firstNumber)
    {
        for (int day = 0; day < daysPerCustomer; ++day)
            addTicket({firstNumber + day, customer, QDate(2023, 1, 1).addDays(day).toString(Qt::ISODate)});
    }

    void checkInvariants(const QString &inserted)
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT table_name, invoice_number FROM vndrel30_invoice "
                        "GROUP BY table_name, invoice_number HAVING COUNT(*) > 1) twice"),
                  0);
        // A ticket number under one invoice only: the posted tickets of a number are one
        // group's, all of one customer and day.
        EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT invoice_number FROM tickets_a WHERE invoice_number IS NOT NULL "
                        "GROUP BY invoice_number HAVING COUNT(DISTINCT customer_id) > 1 OR COUNT(DISTINCT ticket_date_date) > 1) mixed"),
                  0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a t WHERE t.invoice_number IS NOT NULL AND NOT EXISTS "
                        "(SELECT 1 FROM vndrel30_invoice i WHERE i.table_name = 'tickets_a' AND i.invoice_number = t.invoice_number)"),
                  0);
        // The next number must follow the highest one posted: invoices 500 to 579 leave 580.
        EXPECT_EQ(nextNumber(), count("SELECT MAX(invoice_number) FROM vndrel30_invoice") + 1);
        EXPECT_FALSE(triggerStates().contains('D'));
        // A ticket read back without a number leaves an empty line, which is dropped here, so the
        // count then falls short of 20.
        const QStringList numbers = inserted.split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(numbers.size(), incompleteTickets);
        for (const QString &n : numbers)
            EXPECT_GT(n.toInt(), 0) << "an incomplete ticket without its number";
        EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), numbers.size());
    }
};

TEST_P(TicketPostingConcurrency, BothPostingEveryCustomerOnePostsAllAndTheOtherNothing)
{
    if (!makeTables(GetParam()))
        VENDREL_SERVER_NOT_AVAILABLE("");
    // Tickets numbered from 5000 stay clear of the numbers 1 to 40 and 101 to 140 given below.
    db()->execSQL("UPDATE vndrel30_ticket_number SET next_ticket_number = 5000 WHERE table_name = 'tickets_a'");
    addTicketsOf("A", 1);
    addTicketsOf("B", 101);
    const QStringList results = runChildren({"post:*", "post:*", "insert"});
    ASSERT_EQ(results.size(), 3);
    QStringList counts{results.at(0).trimmed(), results.at(1).trimmed()};
    counts.sort();
    EXPECT_EQ(counts, QStringList({"0", QString::number(2 * daysPerCustomer)})) << results.join(" / ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE parent_serial_number = -2 AND invoice_number IS NULL"), 0);
    EXPECT_EQ(invoiceRows(), 2 * daysPerCustomer);
    checkInvariants(results.at(2));
}

TEST_P(TicketPostingConcurrency, PostingTwoCustomersFromOneNumberTheSecondIsRefused)
{
    if (!makeTables(GetParam()))
        VENDREL_SERVER_NOT_AVAILABLE("");
    db()->execSQL("UPDATE vndrel30_ticket_number SET next_ticket_number = 5000 WHERE table_name = 'tickets_a'");
    addTicketsOf("A", 1);
    addTicketsOf("B", 101);
    // Both runs start at 500, each with its own customer. The later one still finds its 40
    // tickets, but 500 to 539 are taken by then, so it is refused instead of returning 0.
    const QStringList results = runChildren({"post:A", "post:B", "insert"});
    ASSERT_EQ(results.size(), 3);
    QStringList outcomes{results.at(0).trimmed(), results.at(1).trimmed()};
    outcomes.sort();
    EXPECT_EQ(outcomes, QStringList({QString::number(daysPerCustomer), "Invoice number 500 is already used for this ticket table."}))
        << results.join(" / ").toStdString();
    EXPECT_EQ(invoiceRows(), daysPerCustomer);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT customer_id) FROM tickets_a WHERE invoice_number IS NOT NULL"), 1);
    checkInvariants(results.at(2));
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPostingConcurrency,
                         testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB), ticketEngineName);

// One of the other computers of the tests above.
class TicketPostingConcurrencyChild : public PostingFixture {};

TEST_F(TicketPostingConcurrencyChild, DISABLED_PostsOrSavesTickets)
{
    // In an ordinary run the variable is unset, and splitting the empty string gives one field,
    // which leads to the skip.
    const QStringList job = qEnvironmentVariable(childVariable).split('|');
    if (job.size() != 5)
        GTEST_SKIP() << "runs as a child process only";
    const QString engine = job.at(0);
    if (engine == "SQLite") {
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID("SQLite");
            s.DatabaseFile = job.at(1);
            s.SchemaUpdateEnabled = false;
        });
    } else {
        const bool pg = engine == "PostgreSQL";
        const auto server = pg ? TestEnvironment::postgres() : TestEnvironment::mariadb();
        ASSERT_TRUE(server);
        editDataSource([&](TFDConnectionSettings &s) {
            s.SetDriverID(pg ? "PG" : "MySQL");
            s.Server = server->host;
            s.Database = job.at(1);
            s.User_Name = server->user;
            s.Password = server->password;
            s.ODBCAdvanced = pg ? QStringLiteral("port=%1").arg(server->port) : QStringLiteral("Port=%1").arg(server->port);
            s.SchemaUpdateEnabled = false;
        });
    }
    connect();
    ASSERT_TRUE(module->IsConnected());
    const qint64 wait = job.at(3).toLongLong() - QDateTime::currentMSecsSinceEpoch();
    if (wait > 0)
        QThread::msleep(wait);
    QFile file(job.at(4));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QString role = job.at(2);
    // Twenty inserts 50 ms apart last at least a second, so they are spread over the time in which
    // the other children post.
    if (role == "insert") {
        for (int i = 0; i < incompleteTickets; ++i) {
            const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
            // The insert names no ticket number. The database has to give one, and it is read back
            // by the row's own uuid.
            db()->execSQL("INSERT INTO tickets_a (ml_uuid, parent_serial_number, customer_id) VALUES (:u, -1, 'A')", {uuid});
            file.write(db()->execSQLScalar("SELECT ticket_number FROM tickets_a WHERE ml_uuid = :u", {uuid}).toString().toUtf8() + '\n');
            QThread::msleep(50);
        }
        return;
    }
    TTicketPostingChoices c = choices();
    c.GroupByDate = true;
    // Drops the leading "post:", which leaves "*" or a customer. For "*" the scope stays as
    // choices() gives it.
    const QString customer = role.mid(5);
    if (customer != "*") {
        c.PostScope = TTicketPostingChoices::Scope::Customer;
        c.CustomerId = customer;
    }
    TTicketPosting posting(*db(), c);
    // Each invoice takes a moment, so that the other computer's run comes while this one lasts.
    posting.OnProgress = [](int, int, int) { QThread::msleep(20); };
    // A refusal is an expected outcome and goes to the file in place of the count. Any other
    // exception is left to the test framework, which fails the child and so gives the parent a
    // nonzero exit code.
    try {
        file.write(QByteArray::number(posting.Run()));
    } catch (const TTicketPostingError &error) {
        file.write(error.message().toUtf8());
    }
}

} // namespace
