/*
 * Checks how printers, bins and papers travel from the driver to the program's lists. The
 * fixture's tests set up fake printers, then either build a TDMPrinter and read its tables, or
 * call the PrintUtils functions directly with a printer's index. Both ways lean on shared state:
 * the module's current printer row decides which bins and papers are listed, and the PrintUtils
 * questions change the printer selected in SystemPrinter. The last test needs no printer and
 * checks unit conversion and device comparison.
 */
#include <gtest/gtest.h>

#include "FakePrinters.h"
#include "Helper/System/PrintUtils.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Sys/Program/VdError.h"
#include "Reports/Printers/DMPrinter.h"

namespace {

// Reads by row number through valueAt instead of moving through the table, because the current row
// matters to the lookups under test.
QStringList descriptions(Data::MemTable *table)
{
    QStringList names;
    for (int row = 0; row < table->recordCount(); ++row)
        names << table->valueAt(row, table->fieldByName(QStringLiteral("Description"))).toString();
    return names;
}

class PrinterLookupsTest : public testing::Test {
protected:
    // Not part of a SetUp, so that a test can add its printers first: the module's lists are read
    // right after it is built, with no further call to load them.
    void makeModule() { module = std::make_unique<TDMPrinter>(nullptr); }
    // Declared before the module and so destroyed after it: the fake back end is still installed
    // while the module goes away.
    FakePrinters printers;
    std::unique_ptr<TDMPrinter> module;
};

// The bin is looked for by exact name, then as "Default", then as the first row, and -1 is the
// answer where the printer has no bins. In Office "manual" differs from "Manual" in letter case
// only, so it falls to "Default" and gives 7, not 4.
TEST_F(PrinterLookupsTest, BinNumberByNameThenDefaultThenFirstRow)
{
    printers.add("Office", {{"Tray 1", 257}, {"Default", 7}, {"Manual", 4}});
    printers.add("Scale House", {{"Upper", 1}, {"Lower", 2}});
    printers.add("No Bins", {});
    printers.setDefault("Office");
    makeModule();

    const struct {
        const char *printer;
        const char *bin;
        int number;
    } cases[] = {
        {"Office", "Manual", 4},     {"Office", "Tray 1", 257}, {"Office", "Envelope", 7}, // unknown: "Default"
        {"Office", "manual", 7},     {"Scale House", "Lower", 2},
        {"Scale House", "Tray 9", 1}, // no "Default": the first bin
        {"No Bins", "Upper", -1},
    };
    for (const auto &c : cases) {
        module->SelectPrinter(c.printer);
        ASSERT_EQ(module->GetPrinterName(), c.printer);
        // Puts the list on "Lower" (2) first. The answer 1 for "Tray 9" can then only come from a
        // real move to the first row, not from the row that happened to be current.
        if (QLatin1String(c.printer) == QLatin1String("Scale House"))
            module->FDMemTableBin->last();
        EXPECT_EQ(module->GetBinNumber(QString(), c.bin), c.number) << c.printer << " / " << c.bin;
    }
    module->SelectPrinter("Scale House");
    module->FDMemTableBin->last();
    module->GetBinNumber(QString(), "Tray 9");
    EXPECT_EQ(module->FDMemTableBin->recNo(), 1) << "the fallback to the first bin leaves the list there";
}

// Selecting a printer refills the bin and paper lists with its own. The default printer is a
// separate matter: Yard is the default here, yet Office, added first, is current after the fill.
TEST_F(PrinterLookupsTest, ThePrinterRowCarriesItsBinsAndPapers)
{
    printers.add("Office", {{"Tray 1", 257}}, {{"Letter", 1}, {"A4", 9}});
    printers.add("Yard", {{"Upper", 1}, {"Lower", 2}}, {{"Legal", 5}});
    printers.setDefault("Yard");
    makeModule();

    EXPECT_EQ(descriptions(module->FDMemTablePrinter), (QStringList{"Office", "Yard"}));
    EXPECT_EQ(module->GetPrinterName(), "Office") << "the first printer is current after the fill";
    EXPECT_EQ(descriptions(module->FDMemTableBin), QStringList{"Tray 1"});
    EXPECT_EQ(descriptions(module->FDMemTablePaper), (QStringList{"Letter", "A4"}));
    EXPECT_EQ(module->GetDefaultPrinterName(), "Yard");

    module->SelectPrinter("Yard");
    EXPECT_EQ(descriptions(module->FDMemTableBin), (QStringList{"Upper", "Lower"}));
    EXPECT_EQ(module->GetBinCount(), 2);
    EXPECT_EQ(module->GetPaperCount(), 1);
    // Legal is Yard's only paper, and the refilled list already stands on it, so its number can be
    // read without a move.
    EXPECT_EQ(module->FDMemTablePaper->fieldByName("ID")->asInteger(), 5);

    for (const char *other : {"yard", "Nowhere"}) {
        // Office is selected anew in each round, so that a failed selection shows as no change at
        // all: the printer and its bins both stay.
        module->SelectPrinter("Office");
        module->SelectPrinter(other);
        EXPECT_EQ(module->GetPrinterName(), "Office") << other << ": the name must match in letter case too";
        EXPECT_EQ(descriptions(module->FDMemTableBin), QStringList{"Tray 1"});
    }
}

// A computer without printers must still get a working module: counts are 0, names are empty, a
// bin lookup gives -1, and selecting an unknown printer is ignored without an exception.
TEST_F(PrinterLookupsTest, WithoutPrintersEveryListIsEmpty)
{
    makeModule();
    EXPECT_EQ(module->FDMemTablePrinter->recordCount(), 0);
    EXPECT_EQ(module->GetBinCount(), 0);
    EXPECT_EQ(module->GetPaperCount(), 0);
    EXPECT_EQ(module->GetPrinterName(), QString());
    EXPECT_EQ(module->GetDefaultPrinterName(), QString());
    EXPECT_EQ(module->GetBinNumber("Office", "Default"), -1);
    module->SelectPrinter("Office");
    EXPECT_EQ(module->GetPrinterName(), QString());
    EXPECT_TRUE(module->cxEditRepositoryPrinterComboBoxPrinterName->items.isEmpty());
    // The fixed lists do not depend on printers.
    EXPECT_EQ(descriptions(module->FDMemTablePrintOnSheet), (QStringList{"Default", "Letter", "Ledger", "Legal"}));
    EXPECT_EQ(module->FDMemTablePrintOnSheet->lookup("Description", "Ledger", "ID").toInt(), 3);
    // The ID is a stored value and not the row's position, so code must look it up by description.
    EXPECT_EQ(module->FDMemTableOrientation->lookup("Description", "Default", "ID").toInt(), 255);
}

// The driver's names reach the lists cut to the width of their slot (bins 24, papers 64), and
// the lookups cut bins and papers to 20.
TEST_F(PrinterLookupsTest, NamesAreCutToTheirSlotsAndToTheListWidth)
{
    // Thirty characters long. The cut to 24 ends just after "Cassette " with its trailing space,
    // which must be kept; the cut to 20 ends in "Casse".
    const QString bin30 = QStringLiteral("Large Capacity Cassette Feeder");
    const QString paper70 = QString(70, QLatin1Char('p'));
    printers.add("Office", {{bin30, 11}, {QString(24, QLatin1Char('b')), 12}}, {{paper70, 256}});
    printers.setDefault("Office");

    TNamedNumberList bins;
    GetBinNames(&bins, 0);
    // The second name fills the 24 characters exactly and has to come back whole, which would fail
    // if one place were given up to a terminator.
    EXPECT_EQ(bins, (TNamedNumberList{{bin30.left(24), 11}, {QString(24, QLatin1Char('b')), 12}}));
    TNamedNumberList papers;
    GetPaperNames(&papers, 0);
    EXPECT_EQ(papers, (TNamedNumberList{{paper70.left(64), 256}}));
    TPaperInfos infos;
    GetPaperInfo(infos, 0);
    ASSERT_EQ(infos.size(), 1);
    // Read as null-terminated text, so 63 characters come before the terminator, one fewer than
    // GetPaperNames gives for the same paper.
    EXPECT_EQ(QString::fromUtf16(infos[0].papername.data()), paper70.left(63));
    EXPECT_EQ(infos[0].papersize, QPoint(2159, 2794));

    makeModule();
    EXPECT_EQ(descriptions(module->FDMemTableBin), (QStringList{bin30.left(20), QString(20, QLatin1Char('b'))}));
    EXPECT_EQ(descriptions(module->FDMemTablePaper), QStringList{paper70.left(20)});
    // The cut name is the one the list holds, so a lookup has to use it to find bin 11.
    EXPECT_EQ(module->GetBinNumber(QString(), bin30.left(20)), 11);
}

// The index counts the printers in the order added: Office 0, Yard 1, the faulty one 2. Each
// question leaves its printer selected in SystemPrinter, and later calls that name no printer work
// on that one.
TEST_F(PrinterLookupsTest, DriverQuestionsSelectThePrinterAndReportFaults)
{
    printers.add("Office", {{"Tray 1", 257}});
    printers.add("Yard", {{"Upper", 1}, {"Lower", 2}});
    Print::FakePrinterBackend::Printer faulty;
    faulty.entry.device = QStringLiteral("Faulty");
    faulty.bins = FakePrinters::capability({{"A", 1}, {"B", 2}});
    // Leaves two bin names with one number, the mismatch that GetBinNames must refuse.
    faulty.bins->numbers.removeLast();
    faulty.papers = std::nullopt; // a driver that cannot be asked
    printers.addPrinter(faulty);
    printers.setDefault("Yard");

    // A printer that is not installed reaches here as -1: the default printer answers.
    TNamedNumberList list{{"kept", 0}};
    GetBinNames(&list, -1);
    EXPECT_EQ(list, (TNamedNumberList{{"Upper", 1}, {"Lower", 2}}));
    EXPECT_EQ(Print::SystemPrinter::Instance().DeviceName(), "Yard");

    list = {{"kept", 0}};
    try {
        GetBinNames(&list, 2);
        ADD_FAILURE() << "a count that differs must raise";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), "DeviceCapabilities reports different number of bins and bin names!");
    }
    // The exception comes before the list is touched, so a caller that catches it still has its
    // former entries.
    EXPECT_EQ(list, (TNamedNumberList{{"kept", 0}}));
    GetPaperNames(&list, 2);
    EXPECT_EQ(list, (TNamedNumberList{{"kept", 0}})) << "no answer leaves the list as it was";

    // The bin choice goes to the printer the last question selected.
    GetBinNames(&list, 0);
    SelectPrinterBin(257);
    EXPECT_EQ(Print::SystemPrinter::Instance().DeviceName(), "Office");
    EXPECT_EQ(Print::SystemPrinter::Instance().Mode().defaultSource, 257);
    // The flag marks the source as chosen; the number alone would not tell a chosen bin from a
    // leftover value. ResetPrinter clears all the flags.
    EXPECT_TRUE(Print::SystemPrinter::Instance().Mode().fields & Print::DeviceMode::DefaultSource);
    ResetPrinter();
    EXPECT_EQ(Print::SystemPrinter::Instance().Mode().fields, 0u);

    printers.setDefault(QString());
    // With the default gone, -1 has no printer to stand for, and the question raises instead of
    // giving an empty list.
    EXPECT_THROW(GetBinNames(&list, -1), VdError) << "no default printer";
}

TEST(PrintUtilsTest, DotsInchesAndMillimetres)
{
    const TPageInfo page{5100, 6600, 50, 60, 600, 600};
    EXPECT_EQ(PointInchtoDots({1.0, 2.0}, page), QPoint(550, 1140));
    // Halves round to the even neighbour.
    const TPageInfo unit{0, 0, 0, 0, 1, 1};
    EXPECT_EQ(PointInchtoDots({2.5, 3.5}, unit), QPoint(2, 4));
    const TDoublePoint back = PointDotsToInch(QPoint(550, 1140), page);
    EXPECT_DOUBLE_EQ(back.X, 1.0);
    EXPECT_DOUBLE_EQ(back.Y, 2.0);
    EXPECT_EQ(PointMMtoDots({25.4, 50.8}, page), QPoint(550, 1140));
    EXPECT_DOUBLE_EQ(PointDotsToMM(QPoint(550, 1140), page).Y, 50.8);
    // The driver name, the first argument, does not count, and an empty port matches any other.
    // Two ports that are both given must agree, as the next line shows with the same driver and
    // name.
    EXPECT_TRUE(TPrinterDevice("d", "Office", "").IsEqual("other", "Office", "lpt1"));
    EXPECT_FALSE(TPrinterDevice("d", "Office", "usb").IsEqual("d", "Office", "lpt1"));
}

} // namespace
