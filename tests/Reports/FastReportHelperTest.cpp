/*
 * Tests the report helper functions on the report and scratch folder that ReportFixture supplies:
 * field aliases, changes to objects by name, the check of layout files, the collecting of group
 * headers and the default layout names. Most cases load a layout, call a helper and look at the
 * report's objects. Where the effect must reach the output, the case also prepares the report and
 * reads the items of its first page. Each test gets a fixture object of its own from GoogleTest,
 * so a layout changed in one test does not reach the next.
 */
#include <QFile>

#include "LayoutXml.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "ReportFixture.h"
#include "Retail/Print/EmbeddedRetailTicketLayout.h"
#include "Reports/Vdfastreporthelper.h"
#include "support/Operator/Dialogs.h"

using namespace Report;

namespace {

class FastReportHelperTest : public ReportFixture {
protected:
    // Returns the full path of the new file. The QFile goes out of scope on return, which flushes
    // and closes it, so the caller can open the path at once. EXPECT_TRUE is used because the
    // ASSERT macros cannot stand in a function that returns a value.
    QString writeFile(const char *name, const QByteArray &content)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
};

TEST_F(FastReportHelperTest, FieldAliasesAreTheLabelsOfTheLatestOpen)
{
    Data::MemTable table;
    table.addFieldDef(QStringLiteral("net"), Data::FieldType::Integer);
    table.addFieldDef(QStringLiteral("unit"), Data::FieldType::String, 8);
    table.open();
    table.appendRecord({25930, QStringLiteral("kg")});
    ReportDataset dataset(QStringLiteral("Ticket"), &table);
    SetReportFieldAliases(&table, &dataset);
    // The second call must replace the aliases and not add to them: the dataset still has two
    // pairs afterwards. Without a label of its own, a field has its name on both sides, as in net
    // and net.
    SetReportFieldAliases(&table, &dataset);
    EXPECT_EQ(dataset.fieldAliases(), (QList<QPair<QString, QString>>{{"net", "net"}, {"unit", "unit"}}));

    // A labelled field is addressed by its label.
    table.fieldByName(QStringLiteral("net"))->setDisplayLabel(QStringLiteral("Net Weight"));
    // After the label change the helper runs again, and the first pair becomes net and Net Weight.
    // The memo below then finds 25930 under the label, while unit is still addressed by its name.
    SetReportFieldAliases(&table, &dataset);
    EXPECT_EQ(dataset.fieldAliases().first(), (QPair<QString, QString>{"net", "Net Weight"}));
    report.addDataset(&dataset);
    loadLayoutText(LayoutXml("<TfrxReportTitle Name=\"T\" Top=\"0\" Height=\"20\"><TfrxMemoView Name=\"M\" Width=\"200\" "
                             "Height=\"18\" Text=\"[Ticket.&#34;Net Weight&#34;] [Ticket.&#34;unit&#34;]\"/></TfrxReportTitle>"));
    report.prepareReport();
    EXPECT_EQ(report.preparedPages().at(0).items.at(0).text, QStringLiteral("25930 kg"));

    // A table without fields must clear what the earlier calls left in the dataset.
    Data::MemTable empty;
    empty.open();
    SetReportFieldAliases(&empty, &dataset);
    EXPECT_TRUE(dataset.fieldAliases().isEmpty());
}

TEST_F(FastReportHelperTest, ObjectsAreFoundWithoutRegardToCase)
{
    LoadEmbeddedRetailTicketLayout(&report);
    // The helpers are given the name in another case, while findObject gets the spelling of the
    // layout, so the checks show that the intended object was changed.
    SetReportObjectText(&report, QStringLiteral("memo31"), QStringLiteral("No hazardous waste."));
    EXPECT_EQ(static_cast<MemoObject *>(report.findObject(QStringLiteral("Memo31")))->text, QStringLiteral("No hazardous waste."));
    SetReportObjectVisible(&report, QStringLiteral("TICKETNOTE"), false);
    EXPECT_FALSE(report.findObject(QStringLiteral("Ticketnote"))->visible);
    SetReportObjectVisible(&report, QStringLiteral("groupfooter1"), false);
    EXPECT_FALSE(report.findObject(QStringLiteral("GroupFooter1"))->visible);

    // Pictures, bands and names no object bears take no text, and nothing raises.
    SetReportObjectText(&report, QStringLiteral("Picture2"), QStringLiteral("x"));
    SetReportObjectText(&report, QStringLiteral("GroupHeader1"), QStringLiteral("x"));
    SetReportObjectText(&report, QStringLiteral("NoSuchObject"), QStringLiteral("x"));
    SetReportObjectVisible(&report, QStringLiteral("NoSuchObject"), false);
    EXPECT_EQ(report.findObject(QStringLiteral("NoSuchObject")), nullptr);
}

TEST_F(FastReportHelperTest, BarcodesTakeTheTextAsTheirData)
{
    ASSERT_TRUE(report.loadFromFile(ShippedLayout(DefaultTicketFormatFile)));
    bind(QStringLiteral("ticket.json"));
    // Both changes must come before prepareReport, because the prepared items, and not the layout
    // objects, are read below.
    SetReportObjectVisible(&report, QStringLiteral("ticketbarcode"), true);
    SetReportObjectText(&report, QStringLiteral("TicketBarcode"), QStringLiteral("SH-100231"));
    report.prepareReport();
    // Without this flag the test would pass on a page that holds no barcode, as the loop would
    // then check nothing.
    bool found = false;
    for (const PreparedItem &item : report.preparedPages().at(0).items)
        if (item.kind == PreparedItem::Barcode) {
            EXPECT_EQ(item.text, QStringLiteral("SH-100231"));
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(FastReportHelperTest, OnlyFilesWithAnXmlDeclarationAreLayouts)
{
    // What decides is the XML declaration, not the extension or the root element: the invoice in
    // other.xml counts as valid, and a UTF-8 byte order mark may precede the declaration. An empty
    // file is invalid.
    struct Case {
        const char *name;
        QByteArray content;
        bool valid;
    } cases[] = {
        {"layout.fr3", LayoutXml(""), true},
        {"bom.fr3", "\xEF\xBB\xBF<?xml version=\"1.0\"?><TfrxReport/>", true},
        {"other.xml", "<?xml version=\"1.0\"?><invoice><total>12</total></invoice>", true},
        {"notes.txt", "Gross 1200 kg\n<b>Tare</b>\n", false},
        {"empty.fr3", "", false},
    };
    for (const Case &c : cases) {
        // A new answerer for each case keeps the dialog texts of an earlier file out of this
        // check.
        DialogAnswerer answerer;
        EXPECT_EQ(IsValidReportFile(writeFile(c.name, c.content)), c.valid) << c.name;
        if (c.valid)
            EXPECT_TRUE(answerer.texts().isEmpty()) << c.name;
        else
            EXPECT_EQ(answerer.texts(), QStringList{"The file format is incorrect or the file has been corrupted."}) << c.name;
    }
    DialogAnswerer answerer;
    // A missing file is told by an exception and without a dialog, unlike a file with the wrong
    // content, which gives a dialog and false.
    EXPECT_THROW(IsValidReportFile(dir.filePath(QStringLiteral("missing.fr3"))), VdError);
    EXPECT_TRUE(answerer.texts().isEmpty());
}

TEST_F(FastReportHelperTest, GroupHeadersOfAPageInTheirOrder)
{
    LoadEmbeddedRetailTicketLayout(&report);
    std::vector<Band *> headers;
    GetReportGroupHeaders(&report, 1, headers);
    auto names = [&] {
        QStringList list;
        for (Band *band : headers)
            list << band->name;
        return list;
    };
    EXPECT_EQ(names(), (QStringList{"GroupHeader1", "GroupHeader2", "GroupHeader3"}));
    // The headers are appended to the vector, which is not cleared first: three from the first
    // call and three from this one make 6. A caller who wants one page's headers must pass an
    // empty vector.
    GetReportGroupHeaders(&report, 1, headers);
    EXPECT_EQ(headers.size(), 6u);
    // Page 0 adds no headers, and the indexes 7 and -1 are accepted without adding any, so the
    // size stays 6.
    GetReportGroupHeaders(&report, 0, headers);
    GetReportGroupHeaders(&report, 7, headers);
    GetReportGroupHeaders(&report, -1, headers);
    EXPECT_EQ(headers.size(), 6u);
}

TEST(FastReportHelperConstants, DefaultLayoutNames)
{
    EXPECT_EQ(DefaultTicketFormatFile, QStringLiteral("default_ticket-2025.fr3"));
    EXPECT_EQ(DefaultRetailTicketFormatFile, QStringLiteral("default_ticket_retail-2021.fr3"));
    EXPECT_EQ(DefaultInvoiceFormatFile, QStringLiteral("Invoice-2026-2.fr3"));
    // The constant must also name a layout that is really there, not just have the expected
    // spelling.
    EXPECT_TRUE(QFile::exists(ShippedLayout(DefaultTicketFormatFile)));
}

} // namespace
