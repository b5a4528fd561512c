#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Accounting/XlsxWorkbook.h"
#include "EndToEnd/Books/OfficeBooks.h"
#include "EndToEnd/Books/OfficeBooksSite.h"
#include "Platform/Sys/Program/VdError.h"

#include "PostedBooksFixture.h"

namespace {

using OfficeBooks::Exact;

QString priced(const QString &key, const Exact &quantity, const Exact &price, const Exact &amount)
{
    return QStringLiteral("%1 %2 x %3 = %4").arg(key, quantity.text(), price.text(), amount.fixed(2));
}

// The sell unit of a ticket and its item quantity.
struct Sale {
    const char *unit = "TON";
    double quantity = 0;
};

// A small day at an aggregate yard, posted by the Post Tickets wizard and written by the real
// export modules, against what the office's books say it must come to. Three customers: ACME
// buys on an order with item prices and haulage, Bolt without an order (priced from the
// materials, taxed by the customer's material taxes), Côte on an order that lists only one of
// the materials it takes until the office adds the other. Two taxes: GST on the amount and a levy per unit of quantity.
class OfficeBooksCheck : public PostedBooksFixture {
protected:
    void SetUp() override
    {
        PostedBooksFixture::SetUp();
        if (!ready())
            return;
        addMasterData();
        addDay();
    }

    void addMasterData()
    {
        db()->execSQL("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('GST', 'GST', 0.05, 0, 1)");
        db()->execSQL("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('LEVY', 'Aggregate levy', 0.25, 1, 0)");
        DMLookupTables->LoadTaxRates();
        db()->execSQL("UPDATE vndrel30_customer SET name = 'Acme Aggregates', addr1 = '1 Quarry Rd', city = 'Springfield' "
                      "WHERE customer_id = 'ACME'");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms, material_taxes_payable, contact_name) "
                      "VALUES ('BOLT', 'Bolt & Sons, Paving', 0, ';4:LEVY3:GST', 'Jo Bolt')");
        db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms, city) VALUES ('CPAV', :n, 0, 'Montréal')",
                      {QStringLiteral("Côte Paving")});
        for (const char *sql : {
                 "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                 "VALUES ('SAND', 'Washed sand', 10.01, 0, 0, ';3:GST')",
                 "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                 "VALUES ('GRAVEL', 'Gravel 3/4 in.', 17, 0, 0, ';3:GST')",
                 "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                 "VALUES ('TOPSOIL', 'Screened topsoil', 22.4, 7.5, 150, ';4:LEVY')",
             })
            db()->execSQL(QString::fromLatin1(sql));
        // The order of ACME (made by the fixture with its sand at 12.50) also lists gravel with a
        // fee and is hauled to zone Z1; Côte's order lists only sand.
        db()->execSQL("UPDATE vndrel30_contract_item SET taxes_payable = ';3:GST' WHERE contract_id = 'O1'");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                      "minimum_charge, taxes_payable) VALUES ('O1', 'GRAVEL-34', 'GRAVEL', 'Gravel on order', 18.75, 5, 0, ';3:GST4:LEVY')");
        db()->execSQL("INSERT INTO vndrel30_haul_rate (contract_id, zone, vehicle_type, description, charge_rate, charge_fee, "
                      "minimum_charge, taxes_payable) VALUES ('O1', 'Z1', 'TRI', 'Haul to zone 1', 2.1, 15, 0, ';3:GST')");
        db()->execSQL("INSERT INTO vndrel30_contract (contract_id, customer_id, description) VALUES ('O3', 'CPAV', 'Rue Principale')");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                      "minimum_charge, taxes_payable) VALUES ('O3', 'SAND', 'SAND', 'Sand on order', 9.8, 0, 0, ';3:GST')");
        // ACME's order lists its sand on two more items, a second price and a credit for sand
        // returned: each ticket stands on the line of its own item, never on both.
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                      "minimum_charge, taxes_payable) VALUES ('O1', 'SAND-B', 'SAND', 'Sand, second price', 13.1, 0, 0, ';3:GST')");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                      "minimum_charge, taxes_payable) VALUES ('O1', 'CREDIT', 'SAND', 'Sand returned', -12.5, 0, 0, ';3:GST')");
        // PST beside GST on the gravel of the order, whose levy both then tax; fill given away.
        db()->execSQL("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('PST', 'PST', 0.07, 0, 0)");
        DMLookupTables->LoadTaxRates();
        db()->execSQL("UPDATE vndrel30_contract_item SET taxes_payable = ';3:GST3:PST4:LEVY' WHERE item = 'GRAVEL-34'");
        db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                      "VALUES ('FILL', 'Clean fill', 0, 0, 0, ';3:GST')");
    }

    // A ticket of the day as the weighing screen leaves it: weighed in pounds in the ticket unit
    // TON, whose second factor makes its net in tons (net_3), and sold by the ton with the item
    // quantity 0, or sold by a quantity unit with the quantity the operator entered.
    // The ticket's item is the order item the operator chose, else its material code (as the
    // weighing screen copies it).
    void addTicket(int number, const char *customer, const char *material, int pounds, const char *contract = nullptr,
                   const char *zone = nullptr, int parent = -2, Sale sale = {}, const char *item = nullptr)
    {
        auto text = [](const char *v) { return v ? QVariant(QString::fromLatin1(v)) : QVariant(QMetaType(QMetaType::QString)); };
        db()->execSQL("INSERT INTO tickets_a (ml_uuid, ticket_number, parent_serial_number, ticket_date, customer_id, contract_id, "
                      "material_code, item, zone, vehicle_type, truck_id, gross, tare, net, ticket_unit, conversion_factor_1, "
                      "conversion_factor_2, item_uom, item_qty) "
                      "VALUES (:u, :n, :p, '2026-04-03 09:00:00', :c, :o, :m, :it, :z, 'TRI', 'T1', :g, 0, :net, 'TON', 0.0005, 0.0005, "
                      ":uom, :q)",
                      {QUuid::createUuid().toString(QUuid::WithoutBraces), number, parent, text(customer), text(contract), text(material),
                       text(item ? item : material), text(zone), pounds, pounds, QString::fromLatin1(sale.unit), sale.quantity});
    }

    void addUnit(const char *id, int type)
    {
        db()->execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id = :u", {QString::fromLatin1(id)});
        db()->execSQL("INSERT INTO vndrel30_measurement_unit (unit_id, description, unit_type, unit_label_1, conversion_factor_1, "
                      "unit_label_2, conversion_factor_2) VALUES (:u, :u, :t, 'ton', 0.0005, 'ton', 0.0005)",
                      {QString::fromLatin1(id), type});
    }

    void addDay()
    {
        addUnit("TON", 1);
        addUnit("YD3", 2);
        addTicket(101, "ACME", "SAND", 24000, "O1");
        addTicket(102, "ACME", "GRAVEL", 26740, "O1", "Z1", -2, {}, "GRAVEL-34");
        addTicket(103, "ACME", "SAND", 21000, "O1", "Z9");
        addTicket(104, "BOLT", "SAND", 25000);
        addTicket(105, "BOLT", "GRAVEL", 40000);
        addTicket(106, "BOLT", "GRAVEL", 1600);
        addTicket(107, "CPAV", "SAND", 16500, "O3");
        addTicket(108, "CPAV", "TOPSOIL", 10000, "O3");
        addTicket(109, "CPAV", "TOPSOIL", 19980, nullptr, nullptr, -2, {"YD3", 12}); // 12 cubic yards, 9.99 t
        addTicket(110, "CPAV", "SAND", 0, "O3", nullptr, -1);
        addTicket(111, "BOLT", "ROCK", 30000);
        addTicket(112, "ACME", "SAND", 20000, "O1", nullptr, -2, {}, "SAND-B");
        addTicket(113, "ACME", "SAND", 4000, "O1", nullptr, -2, {}, "CREDIT");
        addTicket(114, "BOLT", "FILL", 10000);
        // Three loads of 0.84 t at 12.50, 10.50 each: a GST of 0.525 on each, billed 0.53 on each
        // line alike.
        for (int number : {115, 116, 117})
            addTicket(number, "ACME", "SAND", 1680, "O1");
        // Imported as a raw row, without the item the weighing screen copies: its order's one
        // item for sand prices it.
        db()->execSQL("UPDATE tickets_a SET item = NULL WHERE ticket_number = 107");
    }

    // The wizard posts every customer's tickets from 1000 and writes the QuickBooks file. Ticket 111
    // of rock, which nothing prices, and ticket 108 of topsoil on an order that does not list it
    // are refused first with nothing posted; sold as gravel, and topsoil added to the order at
    // the material's terms, they post.
    QString postWithQuickBooks()
    {
        TFrameLayoutPostTickets *f = open();
        chooseExport(f->cxRadioButtonQuickBooks);
        finish(QStringLiteral("1000"), InvoiceDate);
        EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]0[/b]");
        EXPECT_TRUE(answerer->texts().join('\n').contains(
            "Ticket 108 has no price: it names no item of order O3, and the order has no item for its material TOPSOIL.\n"
            "Ticket 111 has no price: its material ROCK is not a material.\nNothing was posted."))
            << answerer->texts().join('\n').toStdString();
        EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM tickets_a WHERE invoice_number IS NOT NULL").toInt(), 0);
        EXPECT_EQ(db()->execSQLScalar("SELECT COUNT(*) FROM vndrel30_invoice").toInt(), 0);
        db()->execSQL("UPDATE tickets_a SET material_code = 'GRAVEL', item = 'GRAVEL' WHERE ticket_number = 111");
        db()->execSQL("INSERT INTO vndrel30_contract_item (contract_id, item, material_code, description, unit_price, additional_fee, "
                      "minimum_charge, taxes_payable) VALUES ('O3', 'TOPSOIL', 'TOPSOIL', 'Screened topsoil', 22.4, 7.5, 150, ';4:LEVY')");
        f = open();
        chooseExport(f->cxRadioButtonQuickBooks);
        finish(QStringLiteral("1000"), InvoiceDate);
        EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]3[/b]");
        return f->LastImportFileName;
    }

    // The tickets still unposted, posted from that number with the QuickBooks file, into so many
    // invoices: the file.
    QString postTheRestFrom(int number, int invoices)
    {
        TFrameLayoutPostTickets *f = open();
        chooseExport(f->cxRadioButtonQuickBooks);
        finish(QString::number(number), InvoiceDate);
        EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), QStringLiteral("Total invoices created: [b]%1[/b]").arg(invoices));
        return f->LastImportFileName;
    }

    // Every invoice's lines as the program's line builder gives them, and its total to the cent.
    void expectProgramLines(const QList<OfficeBooks::Invoice> &books)
    {
        for (const OfficeBooks::Invoice &invoice : books) {
            SCOPED_TRACE(invoice.number);
            EXPECT_EQ(invoice.date, InvoiceDate);
            QStringList expected;
            for (const OfficeBooks::Line &line : invoice.lines)
                expected << lineText(line.ticketNumber, line.category, line.shipMethod, line.item, line.quantity, line.price, line.amount);
            Exact programTotal;
            EXPECT_EQ(programLines(invoice.number, programTotal), expected) << OfficeBooks::Describe({invoice}).toStdString();
            EXPECT_EQ(programTotal.fixed(2), invoice.totalInCents().fixed(2));
        }
    }

};

TEST_P(OfficeBooksCheck, TheInvoicesOfTheDayAreTheBooksToTheCent)
{
    postWithQuickBooks();
    const QList<OfficeBooks::Invoice> books = OfficeBooks::ExpectedInvoices(sql(), 1000, 1002, QStringLiteral("tickets_a"));
    ASSERT_EQ(books.size(), 3) << OfficeBooks::Describe(books).toStdString();
    const QStringList customers{books[0].customerId, books[1].customerId, books[2].customerId};
    EXPECT_EQ(customers, QStringList({"ACME", "BOLT", "CPAV"}));
    EXPECT_EQ(books[0].ticketNumbers, QList<int>({101, 102, 103, 112, 113, 115, 116, 117}));
    EXPECT_EQ(books[1].ticketNumbers, QList<int>({104, 105, 106, 111, 114}));
    EXPECT_EQ(books[2].ticketNumbers, QList<int>({107, 108, 109})) << "the weighed-in ticket stays unposted";
    expectProgramLines(books);
    // ACME's lines that a reader can check by hand: each sand ticket on its own item (12.50, the
    // second price 13.10, the credit -12.50), one material line each; the gravel levied and the
    // levy taxed by GST and PST; each small load's GST of 0.525 is billed 0.53, alike.
    const QStringList acme = OfficeBooks::Describe({books[0]}).split('\n');
    EXPECT_EQ(acme.filter(QRegularExpression("^  11[2-7] \\[1\\]")),
              (QStringList{"  112 [1] Material SAND-B \"Sand, second price\": 10 x 13.1 = 131 taxes ;3:GST",
                           "  113 [1] Material CREDIT \"Sand returned\": 2 x -12.5 = -25 taxes ;3:GST",
                           "  115 [1] Material SAND \"Washed sand\": 0.84 x 12.5 = 10.5 taxes ;3:GST",
                           "  116 [1] Material SAND \"Washed sand\": 0.84 x 12.5 = 10.5 taxes ;3:GST",
                           "  117 [1] Material SAND \"Washed sand\": 0.84 x 12.5 = 10.5 taxes ;3:GST"}))
        << OfficeBooks::Describe({books[0]}).toStdString();
    EXPECT_EQ(acme.filter(QRegularExpression("^  11[3567] .*Tax: Amount")),
              (QStringList{"  113 [7] Tax: Amount GST \"GST\": -25 x 0.05 = -1.25", "  115 [7] Tax: Amount GST \"GST\": 10.5 x 0.05 = 0.53",
                           "  116 [7] Tax: Amount GST \"GST\": 10.5 x 0.05 = 0.53", "  117 [7] Tax: Amount GST \"GST\": 10.5 x 0.05 = 0.53"}))
        << OfficeBooks::Describe({books[0]}).toStdString();
    EXPECT_EQ(acme.filter(QRegularExpression("^  102 \\[[5-9]\\]")),
              (QStringList{"  102 [5] Tax: Weight LEVY \"Aggregate levy\": 13.37 x 0.25 = 3.34 taxes ;3:GST3:PST",
                           "  102 [7] Tax: Amount GST \"GST\": 250.69 x 0.05 = 12.53", "  102 [7] Tax: Amount GST \"GST\": 5 x 0.05 = 0.25",
                           "  102 [7] Tax: Amount GST \"GST\": 28.08 x 0.05 = 1.4", "  102 [7] Tax: Amount GST \"GST\": 15 x 0.05 = 0.75",
                           "  102 [7] Tax: Amount GST \"GST\": 3.34 x 0.05 = 0.17", "  102 [8] Tax: Amount PST \"PST\": 250.69 x 0.07 = 17.55",
                           "  102 [8] Tax: Amount PST \"PST\": 5 x 0.07 = 0.35", "  102 [8] Tax: Amount PST \"PST\": 3.34 x 0.07 = 0.23"}))
        << OfficeBooks::Describe({books[0]}).toStdString();
    // What a reader of the invoices can check by hand: Bolt's sand at the material's 10.01 for
    // 12.5 t is 125.125, billed 125.13 (the half cent away from zero); its gravel of 20 t, of
    // 1600 lb (0.8 t) and of 15 t (the mended rock) 340.00, 13.60 and 255.00. Levies of 0.25 a
    // ton: 3.125 billed 3.13, 5.00, 0.20, 3.75. GST of 5 % on each material line (6.2565, 17.00,
    // 0.68, 12.75: 6.26, 17.00, 0.68, 12.75) and, as the tax's setting says, on each levy (0.1565,
    // 0.25, 0.01, 0.1875: 0.16, 0.25, 0.01, 0.19). The fill given away bills 0, but its 5 t carry
    // Bolt's levy, 1.25, and its GST, 0.0625: 0.06. The lines' GST adds to 37.36; the invoice's
    // GST is 747.06 x 0.05 = 37.353, billed 37.35, and a line of the rounding, -0.01, says so.
    // 733.73 + 13.33 of levies + 37.35: 784.41. Every total is the sum of the cents printed above it.
    EXPECT_EQ(books[1].subTotal().text(), "733.73");
    EXPECT_EQ(books[1].total.text(), "784.41");
    EXPECT_EQ(books[1].totalInCents().text(), "784.41");
    EXPECT_EQ(OfficeBooks::Describe({books[1]}).split('\n').filter("Tax: Rounding"),
              (QStringList{"  114 [7] Tax: Rounding GST \"GST rounding\": 0 x 0.05 = -0.01"}))
        << OfficeBooks::Describe({books[1]}).toStdString();
    // Topsoil sold by the cubic yard bills its 12 yards; its levy by weight the 9.99 t it weighed.
    const QStringList yards = OfficeBooks::Describe({books[2]}).split('\n').filter(QRegularExpression("^  109 "));
    EXPECT_EQ(yards, (QStringList{"  109 [1] Material TOPSOIL \"Screened topsoil\": 12 x 22.4 = 268.8 taxes ;4:LEVY",
                                  "  109 [2] Material Fee TOPSOIL \"Screened topsoil\": 1 x 7.5 = 7.5 taxes ;4:LEVY",
                                  "  109 [5] Tax: Weight LEVY \"Aggregate levy\": 9.99 x 0.25 = 2.5"}))
        << OfficeBooks::Describe({books[2]}).toStdString();
}

TEST_P(OfficeBooksCheck, TheImportFilesAreTheBooksByteForByte)
{
    const QString quickBooks = postWithQuickBooks();
    ASSERT_FALSE(quickBooks.isEmpty());
    const QByteArray expected =
        OfficeBooks::ExpectedQuickBooksFile(sql(), 1000, 1002, InvoiceDate, QString(), OfficeBooks::QuickBooksTarget::DesktopOrOnline,
                                            QStringLiteral("tickets_a"));
    EXPECT_EQ(bytesOf(quickBooks).toStdString(), expected.toStdString());
    EXPECT_TRUE(expected.contains("\"2026-04-30\"")) << "the engine's date literal";
    EXPECT_TRUE(expected.contains("\"C\xF4te Paving\"")) << "Windows-1252";

    EXPECT_EQ(exportAgain(TPostTicketsExportTarget::QuickBooksOnline).toStdString(),
              OfficeBooks::ExpectedQuickBooksFile(sql(), 1000, 1002, InvoiceDate, QString(), OfficeBooks::QuickBooksTarget::Online,
                                                  QStringLiteral("tickets_a"))
                  .toStdString());
    EXPECT_EQ(exportAgain(TPostTicketsExportTarget::Sage50SalesInvoice).toStdString(),
              OfficeBooks::ExpectedSage50File(sql(), 1000, 1002, InvoiceDate, OfficeBooks::Sage50File::SalesInvoice,
                                              QStringLiteral("tickets_a"))
                  .toStdString());
    EXPECT_EQ(exportAgain(TPostTicketsExportTarget::Sage50SalesOrder).toStdString(),
              OfficeBooks::ExpectedSage50File(sql(), 1000, 1002, InvoiceDate, OfficeBooks::Sage50File::SalesOrder,
                                              QStringLiteral("tickets_a"))
                  .toStdString());
}

// The files that carry the books in other shapes, read back: Custom lists each ticket's rate and
// fee lines as QuickBooks does; maestro* and Sage Excel each ticket's material line, Sage Excel
// also each invoice's sum of them; Sage 300 the quantities it prices itself, a row per material,
// per levy by net weight on the ticket's net and per haul, and it refuses the invoices whose
// minimum charges or fees no quantity carries, naming each. Every figure is the books' to the
// cent, worked out from the ticket rows.
TEST_P(OfficeBooksCheck, EveryOtherImportFileCarriesTheBooksToTheCent)
{
    postWithQuickBooks();
    const OfficeBooks::Site site(sql(), 1000, 1002, QStringLiteral("tickets_a"));
    QStringList customBooks, maestroBooks, excelLines, excelInvoices, fixedCharges;
    std::map<int, QStringList> sageBooks;
    for (const auto &[invoice, tickets] : site.ticketsByInvoice) {
        Exact materialSum;
        for (const OfficeBooks::Ticket &t : tickets) {
            const OfficeBooks::TicketLines lines = OfficeBooks::linesOf(site, t);
            const QString charge = QStringLiteral("Invoice %1, ticket %2: ").arg(invoice).arg(t.number);
            for (const OfficeBooks::Line &l : lines.materialRates)
                if (!l.minimumCharge.isZero())
                    fixedCharges << charge + QStringLiteral("the minimum charge of %1 for %2").arg(l.minimumCharge.fixed(2), l.item);
            for (const OfficeBooks::Line &l : lines.materialFees)
                fixedCharges << charge + QStringLiteral("the fee of %1 for %2").arg(l.amount.fixed(2), l.item);
            for (const OfficeBooks::Line &l : lines.deliveryRates) {
                sageBooks[invoice] << QStringLiteral("%1 %2 %3").arg(invoice).arg(l.item, t.netQuantity.text());
                if (!l.minimumCharge.isZero())
                    fixedCharges << charge + QStringLiteral("the minimum haul charge of %1 to %2").arg(l.minimumCharge.fixed(2), l.item);
            }
            for (const OfficeBooks::Line &l : lines.deliveryFees)
                fixedCharges << charge + QStringLiteral("the haul fee of %1 to %2").arg(l.amount.fixed(2), l.item);
            for (const QList<OfficeBooks::Line> *kind : {&lines.materialRates, &lines.materialFees, &lines.deliveryRates, &lines.deliveryFees})
                for (const OfficeBooks::Line &l : *kind)
                    customBooks << priced(QStringLiteral("%1/%2/%3 %4").arg(invoice).arg(t.number).arg(l.category).arg(l.item), l.quantity,
                                          l.price, l.amount);
            for (const OfficeBooks::Line &l : lines.materialRates) {
                const QString key = QStringLiteral("%1/%2 %3").arg(invoice).arg(t.number).arg(t.material);
                maestroBooks << priced(key, l.quantity, l.price, l.amount);
                excelLines << priced(key, l.quantity, l.price, l.amount);
                materialSum += l.amount;
                // Sage 300 prices the item itself: a credit (a price below zero) is a quantity below zero.
                const Exact sageQuantity = l.price.isNegative() ? Exact() - l.quantity : l.quantity;
                sageBooks[invoice] << QStringLiteral("%1 %2 %3").arg(invoice).arg(t.material, sageQuantity.text());
                for (const OfficeBooks::TaxRate &tax : site.taxRates)
                    if (tax.type == 1 && !tax.key().isEmpty() && l.taxes.contains(tax.key()))
                        sageBooks[invoice] << QStringLiteral("%1 %2 %3").arg(invoice).arg(tax.id, t.netQuantity.text());
            }
        }
        excelInvoices << QStringLiteral("%1: %2 tickets, %3").arg(invoice).arg(tickets.size()).arg(materialSum.fixed(2));
    }

    // Custom: its header names the columns.
    const QStringList custom = fileLines(exportAgain(TPostTicketsExportTarget::Custom));
    ASSERT_FALSE(custom.isEmpty());
    const QStringList header = csvFields(custom.first());
    auto at = [&header](const QStringList &row, const char *name) { return row.value(header.indexOf(QLatin1String(name))); };
    QStringList customFile;
    for (const QString &line : custom.mid(1)) {
        const QStringList row = csvFields(line);
        customFile << priced(at(row, "Invoice") + "/" + at(row, "Other1") + "/" + at(row, "Other2") + " " + at(row, "Item"),
                             figure(at(row, "Quantity")), figure(at(row, "Price")), figure(at(row, "Item Total")));
    }
    customBooks.sort();
    customFile.sort();
    EXPECT_EQ(customFile, customBooks);

    // maestro*: tab-separated, its shipped columns customer, order, ticket, invoice, date, truck,
    // material, quantity, price and amount.
    QStringList maestroFile;
    for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Maestro))) {
        const QStringList row = line.split('\t');
        maestroFile << priced(row.value(3) + "/" + row.value(2) + " " + row.value(6), figure(row.value(7)), figure(row.value(8)),
                              figure(row.value(9)));
    }
    maestroBooks.sort();
    maestroFile.sort();
    EXPECT_EQ(maestroFile, maestroBooks);

    // Sage Excel: the sheets "Lines" and "Invoices", their first row the column names.
    const Xlsx::Workbook book = Xlsx::Workbook::load(exportAgainFile(TPostTicketsExportTarget::SageExcel));
    auto sheet = [&book](const char *name) -> const Xlsx::Sheet * {
        for (const Xlsx::Sheet &s : book.sheets)
            if (s.name == QLatin1String(name))
                return &s;
        return nullptr;
    };
    const Xlsx::Sheet *lines = sheet("Lines");
    const Xlsx::Sheet *invoices = sheet("Invoices");
    ASSERT_TRUE(lines && invoices);
    auto cellText = [](const Xlsx::Sheet *s, int row, const char *column) {
        for (int c = 0; c < s->columnCount(0); ++c)
            if (s->cell(0, c) && s->cell(0, c)->text == QLatin1String(column)) {
                const Xlsx::Cell *cell = s->cell(row, c);
                return !cell ? QString() : cell->kind == Xlsx::Cell::Kind::Text ? cell->text : QString::number(cell->number, 'g', 15);
            }
        return QStringLiteral("no column %1").arg(QLatin1String(column));
    };
    QStringList excelLinesFile, excelInvoicesFile;
    for (int r = 1; r < lines->rowCount(); ++r)
        excelLinesFile << priced(cellText(lines, r, "InvoiceNumber") + "/" + cellText(lines, r, "TicketNumber") + " " +
                                     cellText(lines, r, "MaterialID"),
                                 figure(cellText(lines, r, "Quantity")), figure(cellText(lines, r, "Rate")),
                                 figure(cellText(lines, r, "Amount")));
    for (int r = 1; r < invoices->rowCount(); ++r)
        excelInvoicesFile << QStringLiteral("%1: %2 tickets, %3")
                                 .arg(cellText(invoices, r, "InvoiceNumber"), cellText(invoices, r, "Tickets"),
                                      figure(cellText(invoices, r, "Amount")).fixed(2));
    excelLines.sort();
    excelLinesFile.sort();
    EXPECT_EQ(excelLinesFile, excelLines);
    EXPECT_EQ(excelInvoicesFile, excelInvoices);

    // Sage 300: the range is refused with the books' minimum charges and fees, and nothing
    // written; each invoice free of them goes alone, the detail rows (record type 2) of its order
    // with the item in column 4 and the quantity in column 5.
    ASSERT_FALSE(fixedCharges.isEmpty()) << "the books bill a minimum charge";
    QStringList refused;
    try {
        exportAgain(TPostTicketsExportTarget::Sage300);
        ADD_FAILURE() << "a Sage 300 file was written for invoices with minimum charges";
    } catch (const VdError &error) {
        refused = error.message().split(QLatin1Char('\n'));
        refused = refused.mid(1, refused.size() - 2);
    }
    fixedCharges.sort();
    refused.sort();
    EXPECT_EQ(refused, fixedCharges);
    QStringList sageFile, freeBooks;
    for (const auto &[invoice, books] : sageBooks) {
        if (!fixedCharges.filter(QStringLiteral("Invoice %1,").arg(invoice)).isEmpty())
            continue;
        freeBooks << books;
        for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Sage300, false, invoice, invoice))) {
            const QStringList row = csvFields(line);
            if (row.value(0) == "2")
                sageFile << QStringLiteral("%1 %2 %3").arg(row.value(1), row.value(3), figure(row.value(4)).text());
        }
    }
    freeBooks.sort();
    sageFile.sort();
    EXPECT_EQ(sageFile, freeBooks);
}

// The invoices as they print, read back from the PDF of the shipped layout: each invoice's date,
// every line's amount, the tax summary's figures and "Invoice Total", the sum of the printed cents.
TEST_P(OfficeBooksCheck, ThePrintedInvoicesAreTheBooksToTheCent)
{
    postWithQuickBooks();
    const QList<OfficeBooks::Invoice> books = OfficeBooks::ExpectedInvoices(sql(), 1000, 1002, QStringLiteral("tickets_a"));
    ASSERT_EQ(books.size(), 3);
    for (const OfficeBooks::Invoice &invoice : books) {
        SCOPED_TRACE(invoice.number);
        const QString text = printedText(invoice.number);
        // The figures in the order the text runs, each found after the one before it.
        QStringList missing;
        qsizetype from = 0;
        auto inOrder = [&](const QString &figure) {
            const qsizetype at = text.indexOf(figure, from);
            if (at < 0)
                missing << figure;
            else
                from = at + figure.size();
        };
        // A line prints its ticket, item, description, quantity, price to four places and amount.
        for (const OfficeBooks::Line &line : invoice.lines)
            inOrder(QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                        .arg(QString::number(line.ticketNumber), line.item, line.description, line.quantity.fixed(2), line.price.fixed(4),
                             line.amount.fixed(2)));
        EXPECT_TRUE(missing.isEmpty()) << "lines missing or out of order: " << missing.join(", ").toStdString() << "\n" << text.toStdString();
        missing.clear();
        from = 0;
        for (const OfficeBooks::TaxTotal &tax : invoice.taxTotals)
            inOrder(QStringLiteral("%1 %2 %3 %4\n").arg(tax.description, tax.quantity.fixed(2), tax.rate.fixed(4), tax.amount.fixed(2)));
        EXPECT_TRUE(missing.isEmpty()) << "tax totals missing: " << missing.join(", ").toStdString() << "\n" << text.toStdString();
        EXPECT_TRUE(text.contains("Invoice Date: " + invoice.date.toString(Qt::ISODate) + "\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("Invoice Total " + invoice.totalInCents().fixed(2) + "\n")) << text.toStdString();
    }
}

// An invoice of 458.57 under GST and PST, posted by the wizard in a run of its own. Its three
// lines tax in their own cents as GST 2.50 + 2.52 + 17.91 (17.905 away from zero) = 22.93 and
// PST 3.51 + 3.53 + 25.07 = 32.11; the invoice bills 458.57 x 0.05 = 22.9285, 22.93, and x 0.07
// = 32.0999, 32.10, so a PST rounding line of -0.01 follows the lines and the printed summary
// shows it beside the PST. The invoice, its printed summary and the Sage 50 file bill those
// cents; the QuickBooks
// and Sage 300 files carry no tax amount (each program taxes the invoice itself by its tax
// code), so they carry the base those taxes stand on: the three lines, 458.57, cent for cent.
TEST_P(OfficeBooksCheck, AnInvoiceUnderGstAndPstIsTheSameMoneyOnPaperAndInEveryFile)
{
    postWithQuickBooks();
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('DELTA', 'Delta Builders', 0)");
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                  "VALUES ('STONE', 'Crushed stone', 1, 0, 0, ';3:GST3:PST')");
    addTicket(201, "DELTA", "STONE", 100160); // 50.08 t at 1.00
    addTicket(202, "DELTA", "STONE", 100780); // 50.39 t
    addTicket(203, "DELTA", "STONE", 716200); // 358.10 t
    TFrameLayoutPostTickets *f = open();
    chooseExport(f->cxRadioButtonQuickBooks);
    finish(QStringLiteral("1003"), InvoiceDate);
    ASSERT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]1[/b]");
    const QString quickBooks = f->LastImportFileName;

    // The invoice's lines: each line's taxes in its own cents; the PST's add to 32.11, so a line
    // of the rounding, -0.01, brings them to the invoice's 32.10.
    Exact total;
    const QStringList taxLines = programLines(1003, total).filter(" Tax: ");
    EXPECT_EQ(taxLines, (QStringList{"201/7 Tax: Amount GST: 50.0800 x 0.0500 = 2.5000", "201/8 Tax: Amount PST: 50.0800 x 0.0700 = 3.5100",
                                     "202/7 Tax: Amount GST: 50.3900 x 0.0500 = 2.5200", "202/8 Tax: Amount PST: 50.3900 x 0.0700 = 3.5300",
                                     "203/7 Tax: Amount GST: 358.1000 x 0.0500 = 17.9100",
                                     "203/8 Tax: Amount PST: 358.1000 x 0.0700 = 25.0700",
                                     "203/8 Tax: Rounding PST: 0.0000 x 0.0700 = -0.0100"}));
    EXPECT_EQ(total.fixed(2), "513.60") << "458.57 + 22.93 + 32.10";

    const QString printed = printedText(1003);
    for (const char *line : {"GST 458.57 0.0500 22.93\n", "PST 458.57 0.0700 32.11\n", "PST rounding 0.00 0.0700 -0.01\n",
                             "Invoice Total 513.60\n"})
        EXPECT_TRUE(printed.contains(QLatin1String(line))) << line << "\n" << printed.toStdString();

    // Sage 50: each line's tax groups "GST","0","1","5.00","<tax>" and "PST",...: the taxes of the
    // lines sum to the invoice's.
    Exact sageGst, sagePst;
    QStringList sageAmounts;
    // Its lines end with LF alone.
    const QStringList sage50 = QString::fromLatin1(exportAgain(TPostTicketsExportTarget::Sage50SalesInvoice, false, 1003, 1003))
                                   .split(QRegularExpression("\\r?\\n"), Qt::SkipEmptyParts);
    for (const QString &line : sage50) {
        const QStringList fields = csvFields(line);
        for (qsizetype i = 0; i + 4 < fields.size(); ++i) {
            if (fields[i] == "GST" && fields[i + 3] == "5.00")
                sageGst += figure(fields[i + 4]);
            if (fields[i] == "PST" && fields[i + 3] == "7.00")
                sagePst += figure(fields[i + 4]);
        }
        if (fields.value(0) == "STONE")
            sageAmounts << figure(fields.value(3)).fixed(2);
    }
    EXPECT_EQ(sageGst.fixed(2), "22.93") << sage50.join('\n').toStdString();
    EXPECT_EQ(sagePst.fixed(2), "32.10") << sage50.join('\n').toStdString();
    EXPECT_EQ(sageAmounts, (QStringList{"50.08", "50.39", "358.10"})) << sage50.join('\n').toStdString();

    // QuickBooks, both files: the three lines at the invoice's cents, taxed by its tax code.
    for (const QByteArray &bytes : {bytesOf(quickBooks), exportAgain(TPostTicketsExportTarget::QuickBooksOnline, false, 1003, 1003)}) {
        const QStringList lines = fileLines(bytes);
        ASSERT_FALSE(lines.isEmpty());
        const QStringList header = csvFields(lines.first());
        const qsizetype amount = header.indexOf("Amount");
        ASSERT_GE(amount, 0) << lines.first().toStdString();
        QStringList amounts;
        Exact base;
        for (const QString &line : lines.mid(1)) {
            amounts << figure(csvFields(line).value(amount)).fixed(2);
            base += figure(csvFields(line).value(amount));
        }
        EXPECT_EQ(amounts, (QStringList{"50.08", "50.39", "358.10"})) << bytes.toStdString();
        EXPECT_EQ(base.fixed(2), "458.57");
    }

    // Sage 300: the order's item rows, quantities Sage prices at its own 1.00 a ton.
    QStringList sage300;
    for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Sage300, false, 1003, 1003))) {
        const QStringList row = csvFields(line);
        if (row.value(0) == "2")
            sage300 << QStringLiteral("%1 %2 %3").arg(row.value(1), row.value(3), figure(row.value(4)).fixed(2));
    }
    EXPECT_EQ(sage300, (QStringList{"1003 STONE 50.08", "1003 STONE 50.39", "1003 STONE 358.10"}));
}

// Amounts whose exact product ends in a half cent, where half to even and half away from zero
// part: 12.34 t at 14.25 is 175.845 and 10.02 t at 18.25 is 182.865, billed 175.85 and 182.87
// (358.72, where half to even gives 358.70); two loads of 10.10 t at 1.00 under 5 % GST carry
// 0.505 each, both billed 0.51, and the invoice's GST on 20.20 is 1.01, so a line of the
// rounding, -0.01, follows them and the invoice totals 21.21. The rows, the printed invoice and
// every file carry those cents.
TEST_P(OfficeBooksCheck, HalfCentsGoAwayFromZeroOnPaperAndInEveryFile)
{
    postWithQuickBooks();
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('EPSI', 'Epsilon Works', 0)");
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('ZETA', 'Zeta Homes', 0)");
    for (const char *sql : {"INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                            "VALUES ('RIP', 'Rip rap', 14.25, 0, 0, '')",
                            "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                            "VALUES ('BASE', 'Road base', 18.25, 0, 0, '')",
                            "INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                            "VALUES ('PEA', 'Pea gravel', 1, 0, 0, ';3:GST')"})
        db()->execSQL(QString::fromLatin1(sql));
    addTicket(301, "EPSI", "RIP", 24680);  // 12.34 t
    addTicket(302, "EPSI", "BASE", 20040); // 10.02 t
    addTicket(303, "ZETA", "PEA", 20200);  // 10.10 t
    addTicket(304, "ZETA", "PEA", 20200);
    const QString quickBooks = postTheRestFrom(1003, 2);
    ASSERT_FALSE(HasFailure());

    Exact epsilon, zeta;
    EXPECT_EQ(programLines(1003, epsilon), (QStringList{"301/1 Material RIP: 12.3400 x 14.2500 = 175.8500",
                                                       "302/1 Material BASE: 10.0200 x 18.2500 = 182.8700"}));
    EXPECT_EQ(epsilon.fixed(2), "358.72");
    EXPECT_EQ(programLines(1004, zeta).filter(" Tax: "),
              (QStringList{"303/7 Tax: Amount GST: 10.1000 x 0.0500 = 0.5100", "304/7 Tax: Amount GST: 10.1000 x 0.0500 = 0.5100",
                           "304/7 Tax: Rounding GST: 0.0000 x 0.0500 = -0.0100"}));
    EXPECT_EQ(zeta.fixed(2), "21.21") << "20.20 + 0.51 + 0.51 - 0.01";
    const QList<OfficeBooks::Invoice> books = OfficeBooks::ExpectedInvoices(sql(), 1003, 1004, QStringLiteral("tickets_a"));
    expectProgramLines(books);

    const QString first = printedText(1003);
    for (const char *line : {"301 RIP Rip rap 12.34 14.2500 175.85\n", "302 BASE Road base 10.02 18.2500 182.87\n", "Invoice Total 358.72\n"})
        EXPECT_TRUE(first.contains(QLatin1String(line))) << line << "\n" << first.toStdString();
    const QString second = printedText(1004);
    for (const char *line : {"303 GST GST 10.10 0.0500 0.51\n", "304 GST GST 10.10 0.0500 0.51\n",
                             "304 GST GST rounding 0.00 0.0500 -0.01\n", "GST 20.20 0.0500 1.02\n",
                             "GST rounding 0.00 0.0500 -0.01\n", "Invoice Total 21.21\n"})
        EXPECT_TRUE(second.contains(QLatin1String(line))) << line << "\n" << second.toStdString();

    // QuickBooks, both files: the lines at their cents (each program taxes by its tax code).
    for (const QByteArray &bytes : {bytesOf(quickBooks), exportAgain(TPostTicketsExportTarget::QuickBooksOnline, false, 1003, 1004)}) {
        const QStringList lines = fileLines(bytes);
        ASSERT_FALSE(lines.isEmpty());
        const qsizetype amount = csvFields(lines.first()).indexOf("Amount");
        ASSERT_GE(amount, 0) << lines.first().toStdString();
        QStringList amounts;
        for (const QString &line : lines.mid(1))
            amounts << figure(csvFields(line).value(amount)).fixed(2);
        EXPECT_EQ(amounts, (QStringList{"175.85", "182.87", "10.10", "10.10"})) << bytes.toStdString();
    }

    // Sage 50: the lines at their cents, each GST 0.51, the rounding on a line of its own; the
    // invoice's total 21.21 as printed.
    const QByteArray sage50 = exportAgain(TPostTicketsExportTarget::Sage50SalesInvoice, false, 1003, 1004);
    EXPECT_EQ(sage50.toStdString(), OfficeBooks::ExpectedSage50File(sql(), 1003, 1004, InvoiceDate, OfficeBooks::Sage50File::SalesInvoice,
                                                                    QStringLiteral("tickets_a"))
                                        .toStdString());
    const QString sageText = QString::fromLatin1(sage50);
    for (const char *text : {"\"RIP\",\"12.3400\",\"14.2500\",\"175.85\"", "\"BASE\",\"10.0200\",\"18.2500\",\"182.87\"",
                             "\"PEA\",\"10.1000\",\"1.0000\",\"10.10\",\"GST\",\"0\",\"1\",\"5.00\",\"0.51\"",
                             "\"GST\",\"0.0000\",\"0.0000\",\"0.00\",\"GST\",\"0\",\"1\",\"5.00\",\"-0.01\"", "\"21.21\"", "\"358.72\""})
        EXPECT_TRUE(sageText.contains(QLatin1String(text))) << text << "\n" << sageText.toStdString();
    EXPECT_EQ(sageText.count("\"5.00\",\"0.51\""), 2) << sageText.toStdString();

    // Sage 300 prices the items itself: the quantities it prices.
    QStringList sage300;
    for (const QString &line : fileLines(exportAgain(TPostTicketsExportTarget::Sage300, false, 1003, 1004))) {
        const QStringList row = csvFields(line);
        if (row.value(0) == "2")
            sage300 << QStringLiteral("%1 %2 %3").arg(row.value(1), row.value(3), figure(row.value(4)).fixed(2));
    }
    EXPECT_EQ(sage300, (QStringList{"1003 RIP 12.34", "1003 BASE 10.02", "1004 PEA 10.10", "1004 PEA 10.10"}));
}

// A load whose exact amount ends in a half cent, 16.05 t at 12.50 = 200.625, is billed 200.63;
// two loads of 2.50 t at 40.125 (100.3125 each) are billed 100.31 each, 200.62 together, though
// their exact sum is 200.625 too. The invoice's lines, the Invoices tile's summary as the grid
// draws it, the printed invoice as pdftotext reads it and the QuickBooks file carry the same cents.
TEST_P(OfficeBooksCheck, AHalfCentIsTheSameCentInTheInvoicesTileOnPaperAndInTheFile)
{
    postWithQuickBooks();
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('EPSI', 'Epsilon Works', 0)");
    db()->execSQL("INSERT INTO vndrel30_customer (customer_id, name, payment_terms) VALUES ('ZETA', 'Zeta Homes', 0)");
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                  "VALUES ('HALF', 'Half-cent sand', 12.5, 0, 0, '')");
    db()->execSQL("INSERT INTO vndrel30_material (material_code, description, unit_price, additional_fee, minimum_charge, taxes_payable) "
                  "VALUES ('QUART', 'Quarter-cent stone', 40.125, 0, 0, '')");
    addTicket(401, "EPSI", "HALF", 32100);  // 16.05 t
    addTicket(402, "ZETA", "QUART", 5000); // 2.50 t
    addTicket(403, "ZETA", "QUART", 5000);
    const QString quickBooks = postTheRestFrom(1003, 2);
    ASSERT_FALSE(HasFailure());

    struct Case {
        int invoice;
        QStringList lines;
        QStringList printed;
        QStringList fileAmounts;
        const char *total;
    };
    const Case cases[] = {
        {1003, {"401/1 Material HALF: 16.0500 x 12.5000 = 200.6300"}, {"401 HALF Half-cent sand 16.05 12.5000 200.63"}, {"200.63"}, "200.63"},
        {1004,
         {"402/1 Material QUART: 2.5000 x 40.1250 = 100.3100", "403/1 Material QUART: 2.5000 x 40.1250 = 100.3100"},
         {"402 QUART Quarter-cent stone 2.50 40.1250 100.31", "403 QUART Quarter-cent stone 2.50 40.1250 100.31"},
         {"100.31", "100.31"},
         "200.62"},
    };
    const std::vector<SummaryCell> cells = summaryCells();
    const QStringList fileLinesRead = fileLines(bytesOf(quickBooks));
    ASSERT_FALSE(fileLinesRead.isEmpty());
    const QStringList header = csvFields(fileLinesRead.first());
    const qsizetype number = header.indexOf("RefNumber"), amount = header.indexOf("Amount");
    ASSERT_GE(number, 0) << fileLinesRead.first().toStdString();
    ASSERT_GE(amount, 0) << fileLinesRead.first().toStdString();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.invoice);
        Exact rows;
        EXPECT_EQ(programLines(c.invoice, rows), c.lines);
        EXPECT_EQ(rows.fixed(2), c.total);

        QStringList drawn;
        for (const SummaryCell &cell : cells)
            if (cell.invoice == QString::number(c.invoice))
                drawn << QStringLiteral("[%1] %2").arg(cell.category.isEmpty() ? QStringLiteral("total") : cell.category, cell.text);
        EXPECT_EQ(drawn, (QStringList{QStringLiteral("[1] $%1").arg(QLatin1String(c.total)), QStringLiteral("[total] $%1").arg(QLatin1String(c.total))}));

        const QString paper = pdftotextOf(c.invoice);
        for (const QString &line : c.printed + QStringList{QStringLiteral("Invoice Total %1").arg(QLatin1String(c.total))})
            EXPECT_TRUE(paper.contains(line + QLatin1Char('\n'))) << line.toStdString() << "\n" << paper.toStdString();

        QStringList amounts;
        Exact billed;
        for (const QString &line : fileLinesRead.mid(1)) {
            const QStringList fields = csvFields(line);
            if (fields.value(number) != QString::number(c.invoice))
                continue;
            amounts << figure(fields.value(amount)).fixed(2);
            billed += figure(fields.value(amount));
        }
        EXPECT_EQ(amounts, c.fileAmounts) << bytesOf(quickBooks).toStdString();
        EXPECT_EQ(billed.fixed(2), c.total);
    }
}

// "Summarize Net Weight and Fee Taxes": the QuickBooks file gives each invoice one levy line per
// tax, its quantity the nets summed and its amount the sum of the tickets' levies in cents, so the
// file still bills what the invoice bills; every other line stays as it was.
TEST_P(OfficeBooksCheck, SummarizedLeviesBillTheSameCents)
{
    postWithQuickBooks();
    for (const auto target : {TPostTicketsExportTarget::QuickBooks, TPostTicketsExportTarget::QuickBooksOnline}) {
        SCOPED_TRACE(int(target));
        const QStringList each = fileLines(exportAgain(target));
        const QStringList summarized = fileLines(exportAgain(target, true));
        ASSERT_FALSE(each.isEmpty());
        const QStringList header = csvFields(each.first());
        const int invoice = 0, item = int(header.indexOf("Item")), quantity = int(header.indexOf("Quantity")),
                  amount = int(header.indexOf("Amount")), kind = int(header.size() - 1);
        ASSERT_GE(item, 0) << each.first().toStdString();
        QStringList otherLines, summedLevies, fileLevies;
        std::map<std::pair<QString, QString>, std::pair<Exact, Exact>> sums;
        for (const QString &line : each.mid(1)) {
            const QStringList row = csvFields(line);
            if (row.value(kind).toInt() >= 5) {
                auto &[q, a] = sums[{row.value(invoice), row.value(item)}];
                q += figure(row.value(quantity));
                a += figure(row.value(amount));
            } else {
                otherLines << line;
            }
        }
        ASSERT_FALSE(sums.empty()) << "the day has levies";
        for (const auto &[key, sum] : sums)
            summedLevies << QStringLiteral("%1 %2: %3 = %4").arg(key.first, key.second, sum.first.text(), sum.second.fixed(2));
        QStringList summarizedOthers;
        for (const QString &line : summarized.mid(1)) {
            const QStringList row = csvFields(line);
            if (row.value(kind).toInt() >= 5)
                fileLevies << QStringLiteral("%1 %2: %3 = %4")
                                  .arg(row.value(invoice), row.value(item), figure(row.value(quantity)).text(),
                                       figure(row.value(amount)).fixed(2));
            else
                summarizedOthers << line;
        }
        EXPECT_EQ(summarizedOthers, otherLines);
        fileLevies.sort();
        EXPECT_EQ(fileLevies, summedLevies);
    }
}

// The Invoices tile's "Invoice Summary" over the day's invoices, read as the grid draws it: per
// invoice, each line category's amounts summed over the invoice's rows, and the row totals, are
// the sums of the printed cents.
TEST_P(OfficeBooksCheck, TheInvoiceSummaryIsTheBooksToTheCent)
{
    postWithQuickBooks();
    const QList<OfficeBooks::Invoice> books = OfficeBooks::ExpectedInvoices(sql(), 1000, 1002, QStringLiteral("tickets_a"));
    ASSERT_EQ(books.size(), 3);
    std::map<std::pair<QString, QString>, Exact> shown; // invoice and category ("" the row total): the amounts drawn
    for (const SummaryCell &cell : summaryCells())
        shown[{cell.invoice, cell.category}] += amountOf(cell.text);
    std::map<std::pair<QString, QString>, Exact> expected;
    for (const OfficeBooks::Invoice &invoice : books) {
        for (const OfficeBooks::Line &line : invoice.lines)
            expected[{QString::number(invoice.number), QString::number(line.category)}] += line.amount;
        expected[{QString::number(invoice.number), QString()}] = invoice.totalInCents();
    }
    auto describe = [](const std::map<std::pair<QString, QString>, Exact> &cells) {
        QStringList text;
        for (const auto &[key, amount] : cells)
            text << QStringLiteral("%1 [%2] %3").arg(key.first, key.second.isEmpty() ? QStringLiteral("total") : key.second, amount.fixed(2));
        return text;
    };
    EXPECT_EQ(describe(shown), describe(expected));
}

// Surcharges on the same day: a fuel surcharge on gravel shown as lines of its own (taxable, so
// its lines keep the other taxes) and a haul surcharge folded into the haul rate. The import
// files bill no surcharge; the Sage 50 order headers list them with nothing charged.
TEST_P(OfficeBooksCheck, SurchargedLinesAreTheBooksToo)
{
    db()->execSQL("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('FUEL', 'Fuel', 0.08, 4, 6)");
    db()->execSQL("INSERT INTO vndrel30_tax_rate (tax_id, description, rate, type, tag) VALUES ('HSUR', 'Haul surcharge', 0.1, 3, 0)");
    DMLookupTables->LoadTaxRates();
    db()->execSQL("UPDATE vndrel30_contract_item SET taxes_payable = ';3:GST4:LEVY4:FUEL' WHERE item = 'GRAVEL-34'");
    db()->execSQL("UPDATE vndrel30_haul_rate SET taxes_payable = ';3:GST4:HSUR'");
    postWithQuickBooks();
    const QList<OfficeBooks::Invoice> books = OfficeBooks::ExpectedInvoices(sql(), 1000, 1002, QStringLiteral("tickets_a"));
    ASSERT_EQ(books.size(), 3);
    expectProgramLines(books);
    // 13.37 of gravel at 18.75: a fuel line of 13.37 x 1.50 = 20.055, billed 20.06; the haul rate
    // 2.10 becomes 2.31 (28.08 becomes 30.88); a fee is no rate and keeps its 15.
    const QStringList surcharges = OfficeBooks::Describe({books[0]}).split('\n').filter(QRegularExpression("Surcharge|Delivery"));
    EXPECT_EQ(surcharges, (QStringList{"  102 [3] Delivery Z1 \"Haul to zone 1\": 13.37 x 2.31 = 30.88 taxes ;3:GST4:HSUR",
                                       "  102 [4] Delivery Fee Z1 \"Haul to zone 1\": 1 x 15 = 15 taxes ;3:GST4:HSUR",
                                       "  102 [5] Surcharge FUEL \"Fuel (8%)\": 13.37 x 1.5 = 20.06 taxes ;3:GST4:LEVY"}))
        << OfficeBooks::Describe({books[0]}).toStdString();
    EXPECT_EQ(exportAgain(TPostTicketsExportTarget::Sage50SalesOrder).toStdString(),
              OfficeBooks::ExpectedSage50File(sql(), 1000, 1002, InvoiceDate, OfficeBooks::Sage50File::SalesOrder,
                                              QStringLiteral("tickets_a"))
                  .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Engines, OfficeBooksCheck, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
