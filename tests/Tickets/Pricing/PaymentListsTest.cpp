/*
 * Checks how the lists of payment methods and payment terms are filled: with built-in entries when
 * their ini file is absent, otherwise with the entries of the matching section of that file. The
 * tests that need a file write it before they construct the list, because the list already holds
 * its items once constructed. The two WithoutFile tests rely on a data folder without those files,
 * so nothing written by another test may still be there.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Pricing/PaymentMethodList.h"
#include "Tickets/Pricing/PaymentTermList.h"

namespace {

// ASSERT_TRUE leaves this helper alone, so after a failed open the calling test still runs on. The
// file is closed when the QFile goes out of scope, which puts the text on disk before a list reads
// it.
void writeDataFile(const QString &name, const QByteArray &text)
{
    QFile file(QDir(TDMFolderUtils().GetDataFolder()).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

QStringList termTexts(const TPaymentTermList &list)
{
    QStringList texts;
    for (const TPaymentTerm &term : list.GetItems())
        texts << term.Text;
    return texts;
}

QList<int> termCodes(const TPaymentTermList &list)
{
    QList<int> codes;
    for (const TPaymentTerm &term : list.GetItems())
        codes << term.Code;
    return codes;
}

TEST(PaymentMethodList, WithoutFileHoldsTheBuiltInMethods)
{
    const TPaymentMethodList list;
    EXPECT_EQ(list.GetItems(), (QStringList{"Cash=Cash", "Cheque=Cheque", "Debit=Debit", "Other=Other", "VISA=VISA",
                                            "MasterCard=MasterCard"}));
    EXPECT_EQ(list.GetName(5), "MasterCard");
    EXPECT_EQ(list.GetValue(5), "MasterCard");
}

TEST(PaymentMethodList, FileReplacesTheBuiltInMethodsInFileOrder)
{
    // The section is found whatever its case, and the entry under [Other] is left out. A line is
    // split at its first equals sign, so "Voucher=V=1" gives the name Voucher and the value V=1.
    writeDataFile("Payment Methods.ini", "[Other]\nCard=CARD\n[payment methods]\nAccount=ACC\nCash=CASH\nVoucher=V=1\n");
    const TPaymentMethodList list;
    ASSERT_EQ(list.GetItems(), (QStringList{"Account=ACC", "Cash=CASH", "Voucher=V=1"}));
    EXPECT_EQ(list.GetName(0), "Account");
    EXPECT_EQ(list.GetValue(0), "ACC");
    EXPECT_EQ(list.GetName(2), "Voucher");
    EXPECT_EQ(list.GetValue(2), "V=1");
}

TEST(PaymentTermList, WithoutFileHoldsTheBuiltInTerms)
{
    const TPaymentTermList list;
    EXPECT_EQ(termTexts(list), (QStringList{"Invoice", "Internal", "C.O.D./Cash Sale", "Due upon receipt", "Net 15 days",
                                            "Net 30 days", "Net 45 days", "Net 60 days", "Net 90 days", "Net 120 days",
                                            "Other", "Quote"}));
    // A code is not a position: "Net 15 days" stands at index 4 and has code 15.
    EXPECT_EQ(termCodes(list), (QList<int>{0, 1, 2, 3, 15, 30, 45, 60, 90, 120, 10, 11}));
}

TEST(PaymentTermList, FileTermsKeepFileOrderAndUnreadableCodesAreMinusOne)
{
    // Blanks around the equals sign belong to neither side, so "Net 7 days = 7" gives "Net 7 days"
    // and 7. A code that is no whole number, such as 1.5 or nothing, keeps its term in the list
    // with -1.
    writeDataFile("Payment Terms.ini", "[Payment Terms]\nPrepaid=5\nNet 7 days = 7\nLater=abc\nSoon=\nHalf=1.5\n");
    const TPaymentTermList list;
    EXPECT_EQ(termTexts(list), (QStringList{"Prepaid", "Net 7 days", "Later", "Soon", "Half"}));
    EXPECT_EQ(termCodes(list), (QList<int>{5, 7, -1, -1, -1}));
}

// A file that is there but defines nothing gives empty lists: the site chose its own lists.
struct EmptyCase {
    const char *title;
    QByteArray methods;
    QByteArray terms;
};

void PrintTo(const EmptyCase &c, std::ostream *os)
{
    *os << c.title;
}

class PaymentListsWithoutEntries : public testing::TestWithParam<EmptyCase> {};

TEST_P(PaymentListsWithoutEntries, AreEmpty)
{
    writeDataFile("Payment Methods.ini", GetParam().methods);
    writeDataFile("Payment Terms.ini", GetParam().terms);
    EXPECT_TRUE(TPaymentMethodList().GetItems().isEmpty());
    EXPECT_TRUE(TPaymentTermList().GetItems().isEmpty());
}

// The title becomes part of the test's name, so it must be unique here and hold letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, PaymentListsWithoutEntries,
                         testing::Values(EmptyCase{"EmptySection", "[Payment Methods]\n", "[Payment Terms]\n"},
                                         EmptyCase{"OtherSectionOnly", "[Methods]\nCash=Cash\n", "[Terms]\nNet 30 days=30\n"},
                                         EmptyCase{"EmptyFile", "", ""}),
                         [](const testing::TestParamInfo<EmptyCase> &info) { return std::string(info.param.title); });

} // namespace
