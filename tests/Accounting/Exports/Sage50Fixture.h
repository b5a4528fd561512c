/*
 * Builds a database and a set of SQL files in which a Sage 50 export finds exactly the rows a test
 * put there. A test posts an invoice, adds material or freight rows for it, runs an export module,
 * and compares the bytes of the written file with an expected one. SetUp must have finished first,
 * since the row helpers insert into tables it creates. The list of written query files is shared:
 * writing a query extends it, and both the mid-test removal and TearDown work through it.
 */
#pragma once

#include <QDir>
#include <QFile>

#include "../Invoicing/InvoicingFixture.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Platform/Sys/Program/CommandLine.h"

// A database with posted tickets, and line queries of the engine folder's "Custom" sub-folder that
// return the rows of small tables of the test's own, so that every column of the example rows
// comes out as the test sets it. The queries keep the inputs the modules give them: the ticket
// table (an invoice must be posted there), the invoice range and the date text.
class Sage50Fixture : public InvoicingFixture {
protected:
    void SetUp() override
    {
        InvoicingFixture::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be checked again
        // here before the database is used.
        if (IsSkipped())
            return;
        const QString text = QStringLiteral("VARCHAR(60)");
        const QString number = QStringLiteral("DOUBLE PRECISION");
        // addMaterial inserts by position, without column names, so a column added or moved here
        // must change there too. The trailing comma lets the line columns follow directly.
        const QString customer = QStringLiteral(
            "\"Customer\" %1, \"Invoice No\" INTEGER, \"OneTimeFlag\" INTEGER, \"Contact Name\" %1, \"Street 1\" %1, \"Street 2\" %1, "
            "\"City\" %1, \"Province\" %1, \"Postal Code\" %1, \"Country\" %1, \"Phone 1\" %1, \"Phone 2\" %1, \"Fax\" %1, \"Email\" %1, "
            "\"Paid by Type\" %1, \"Paid by Source\" %1, ticket_number INTEGER, \"Order No\" %1, ")
                                     .arg(text);
        const QString line = QStringLiteral("\"Item Number\" %1, \"Quantity\" %2, \"Price\" %2, \"Amount\" %2, taxes_payable %1").arg(text, number);
        db()->execSQL(QStringLiteral("CREATE TABLE sage50_material (%1%2)").arg(customer, line));
        db()->execSQL(QStringLiteral("CREATE TABLE sage50_freight (\"Invoice No\" INTEGER, ticket_number INTEGER, \"Order No\" %1, %2)").arg(text, line));
        // BETWEEN takes in both ends of the range, and a row whose invoice was not posted with
        // post() is left out. Rows come back by ticket, then item, whatever order the test added
        // them in.
        writeCustom("DMSage50", "QueryInvoiceMaterial.sql",
                    "SELECT f.*, {lit &invoice_date} AS \"Entry Date\" FROM sage50_material f\n"
                    "WHERE f.\"Invoice No\" BETWEEN :invoice_number_first AND :invoice_number_last\n"
                    "AND EXISTS (SELECT 1 FROM \"&table_name\" t1 WHERE t1.invoice_number = f.\"Invoice No\")\n"
                    "ORDER BY f.ticket_number, f.\"Item Number\"");
        writeCustom("DMSage50", "QueryInvoiceFreight.sql",
                    "SELECT f.*, {lit &invoice_date} AS \"Entry Date\" FROM sage50_freight f\n"
                    "WHERE f.\"Invoice No\" BETWEEN :invoice_number_first AND :invoice_number_last\n"
                    "AND EXISTS (SELECT 1 FROM \"&table_name\" t1 WHERE t1.invoice_number = f.\"Invoice No\")\n"
                    "ORDER BY f.ticket_number, f.\"Item Number\"");
        // The retail module looks in its own folder but reads the same material table, so
        // addMaterial serves both.
        writeCustom("DMSage50Retail", "QueryInvoiceMaterial.sql",
                    "SELECT f.*, {lit &invoice_date} AS \"Entry Date\" FROM sage50_material f\n"
                    "WHERE f.\"Invoice No\" BETWEEN :invoice_number_first AND :invoice_number_last\n"
                    "AND EXISTS (SELECT 1 FROM \"&table_name\" t1 WHERE t1.invoice_number = f.\"Invoice No\")\n"
                    "ORDER BY f.ticket_number, f.\"Item Number\"");
        folder = scratchFolder.filePath(QStringLiteral("exports"));
        QDir().mkpath(folder);
    }
    void TearDown() override
    {
        for (const QString &file : std::as_const(customFiles))
            QFile::remove(file);
        // Tests may set arguments such as a settings folder, which would otherwise carry over into
        // the next test of the process.
        Sys::ResetCommandLineArguments();
        InvoicingFixture::TearDown();
    }

    void writeCustom(const char *module, const char *name, const char *sql)
    {
        const QString dir = CurrentSQLFolder() + QLatin1Char('/') + QLatin1String(module) + QStringLiteral("/Custom");
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + QLatin1String(name);
        QFile file(path);
        // A failed assertion leaves only this function, but being fatal in SetUp it still keeps
        // the test body from running. The path is listed only after the open succeeds.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(sql);
        customFiles << path;
    }
    // Lets a test go on with the shipped script. The list is kept, so TearDown tries the same
    // paths again, which does nothing for files already gone.
    void dropCustom()
    {
        for (const QString &file : std::as_const(customFiles))
            QFile::remove(file);
    }

    // One row of the material query: the customer and header columns of the example invoice
    // unless a test changes them.
    struct Material {
        int invoice = 1001;
        int ticket = 5001;
        const char *item = "SAND";
        // The amount is stored, not computed: 12.5 x 10.00 = 125.00 holds for the defaults only,
        // so a test changing one value sets the others as well.
        double quantity = 12.5, price = 10.0, amount = 125.0;
        const char *taxes = "GST;NWT";
        const char *customer = "Acme Ltd";
        const char *street1 = "1 Main St";
        const char *paidByType = "Cash";
        const char *paidBySource = "";
        const char *orderNo = "O-1";
    };
    void addMaterial(const Material &m)
    {
        db()->execSQL("INSERT INTO sage50_material VALUES (:c, :i, 0, 'Jo Smith', :s1, '', 'Springfield', 'ON', 'K1A 0B1', 'Canada', "
                      "'555-1234', '', '', '', :pt, :ps, :t, :o, :it, :q, :p, :a, :tx)",
                      {m.customer, m.invoice, m.street1, m.paidByType, m.paidBySource, m.ticket, m.orderNo, m.item, m.quantity, m.price,
                       m.amount, m.taxes});
    }
    // The defaults share invoice 1001 and ticket 5001 with Material, so one of each forms a single
    // ticket's material and freight.
    struct Freight {
        int invoice = 1001;
        int ticket = 5001;
        const char *item = "HAUL";
        double quantity = 12.5, price = 4.0, amount = 50.0;
        const char *taxes = "GST";
    };
    void addFreight(const Freight &f)
    {
        db()->execSQL("INSERT INTO sage50_freight VALUES (:i, :t, 'O-1', :it, :q, :p, :a, :tx)",
                      {f.invoice, f.ticket, f.item, f.quantity, f.price, f.amount, f.taxes});
    }
    // The invoice posted in the ticket table, which the queries require.
    void post(int invoice) { addPostedTicket("shipment_ticket", invoice, "O-1", "SAND", 12500); }

    // On the default material row GST comes to 125.00 x 0.05 = 6.25, while NWT is charged per
    // unit: 12.5 x 0.2 = 2.50.
    void exampleTaxes() { setTaxes({{"GST", 0.05, 0, 1}, {"NWT", 0.2, 1, 0}}); }

    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // The marker text keeps a missing file distinct from an empty one. Without text mode the
        // CR LF ends arrive unchanged on every platform.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The lines (wholesale: items) of a file, without their CR LF ends.
    static QStringList fileLines(const QString &path)
    {
        QStringList list = QString::fromLatin1(read(path)).split(QStringLiteral("\r\n"));
        // The split leaves a piece after the last CR LF: "a CR LF b CR LF" gives a, b and an empty
        // string, which is dropped here.
        list.removeLast();
        return list;
    }
    // An expected file of tests/Accounting/fixtures.
    static QByteArray expected(const char *name)
    {
        return read(QStringLiteral(VENDREL_TEST_SOURCE_DIR "/Accounting/fixtures/") + QLatin1String(name));
    }

    QString folder;
    QStringList customFiles;
};
