/*
 * Writes a small ini file into the test data folder, builds the two payment modules and compares
 * their in-memory tables with it, row by row as text.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "MasterData/Modules/DMPaymentInfo.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "support/Data/DataFolder.h"

namespace {

class PaymentListsModuleTest : public testing::Test {
protected:
    void SetUp() override
    {
        PrepareTestDataFolder();
        folder = TDMFolderUtils().GetDataFolder();
        // A file left by an earlier run would otherwise still be there for a test that writes
        // none.
        QFile::remove(QDir(folder).filePath(QStringLiteral("Payment Terms.ini")));
    }
    void TearDown() override { QFile::remove(QDir(folder).filePath(QStringLiteral("Payment Terms.ini"))); }

    // Gives one column as text in row order, so an ID of 5 compares as "5" and a changed order
    // fails too.
    static QStringList column(Data::MemTable *table, const char *name)
    {
        QStringList values;
        for (int row = 0; row < table->recordCount(); ++row)
            values << table->valueAt(row, table->fieldByName(QLatin1String(name))).toString();
        return values;
    }

    QString folder;
};

// The configurable terms follow the ini file; the fixed twelve of the payment module do not.
TEST_F(PaymentListsModuleTest, TheConfigurableTermsFollowTheIniFileAndTheFixedOnesStay)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("Payment Terms.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Payment Terms]\nPrepaid=5\nLater=x\n");
    // Closing flushes the buffered text to disk; the module below is given no separate load call,
    // so the file must be complete before it is made.
    ini.close();

    TDMPaymentTerms terms;
    EXPECT_EQ(column(terms.FDMemTablePaymentTerms, "Description"), (QStringList{"Prepaid", "Later"}));
    EXPECT_EQ(column(terms.FDMemTablePaymentTerms, "ID"), (QStringList{"5", "-1"})) << "a value that is no number is -1";
    EXPECT_EQ(terms.cxEditRepositoryPaymentTermsCheckComboBoxPaymentTerms->checkItems.size(), 2);

    TDMPaymentInfo info;
    ASSERT_EQ(info.FDMemTablePaymentTerms->recordCount(), 12);
    // Index 4 is the fifth row; value() yields an empty string when out of range, so a short list
    // fails instead of crashing.
    EXPECT_EQ(column(info.FDMemTablePaymentTerms, "Description").value(4), QStringLiteral("Net 15 days"));
    EXPECT_EQ(column(info.FDMemTablePaymentTerms, "ID").value(4), QStringLiteral("4"));
    EXPECT_EQ(column(info.FDMemTablePaymentMethod, "Description"),
              (QStringList{"Cash", "Cheque", "Debit", "Other", "VISA", "MasterCard"}));
}

} // namespace
