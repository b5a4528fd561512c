/*
 * Runs the weighing screen against a temporary folder that stands for the terminal's, and follows
 * transactions from the text file through the folder monitor's database into the screen's grid.
 * The folder setting decides whether the screen has a monitor and a list, so each test saves it
 * before makeScreen. Other cases cover an unusable folder setting and a database that cannot open,
 * where the screen must come up without the list.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Database/Log/DMLog.h"
#include "Grids/Screens/FrameQGrid.h"
#include "FolderImport/Data/DMRZVFolderMonitor.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "ScreenFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/WaitFor.h"

namespace {

// The weighing screen of a site whose RZV6000 terminal writes into a folder.
class TransOutListTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Saved grid layouts and the transaction database live outside the temporary folder, so
        // what an earlier run left is removed. Otherwise old rows would add to the counts expected
        // below.
        QDir(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FFrameQGridTransOut"))).removeRecursively();
        QFile::remove(TDMRZVFolderMonitor::ChooseDatabaseFileName());
        terminalFolder = folder.filePath(QStringLiteral("RZV"));
        ASSERT_TRUE(QDir().mkpath(terminalFolder));
        DMLog = new TDMLog;
    }
    void TearDown() override
    {
        // The screen is destroyed while DMLog still points at a live object; only then is the log
        // deleted and the pointer cleared.
        screen.reset();
        delete DMLog;
        DMLog = nullptr;
        // The setting is stored and outlives the test. Left in place, it would point the next
        // screen at a temporary folder that no longer exists.
        useFolder(QString());
        ScreenFixture::TearDown();
    }
    static void useFolder(const QString &path)
    {
        TWeighOutSettings settings;
        settings.RZVFServerFolder = path;
        settings.Save();
    }
    void putTransactions()
    {
        // QFile::copy does not overwrite, so this works once per test.
        ASSERT_TRUE(QFile::copy(QStringLiteral(VENDREL_TEST_SOURCE_DIR "/FolderImport/fixtures/rzv/Trans-Out-semicolon.txt"),
                                terminalFolder + QStringLiteral("/Trans-Out.txt")));
    }
    Ui::GridTableView *listView() const { return screen->TransOutGrid->cxGridFrameQGridDBTableView1; }

    QTemporaryDir folder;
    QString terminalFolder;
};

TEST_F(TransOutListTest, TheTerminalsTransactionsShowInTheScreensList)
{
    putTransactions();
    useFolder(terminalFolder);
    makeScreen();
    ASSERT_NE(screen->FolderMonitor, nullptr);
    ASSERT_NE(screen->TransOutGrid, nullptr);
    EXPECT_TRUE(screen->dxLayoutGroupTransOut->isVisible());
    EXPECT_EQ(screen->dxLayoutItemTransOutGrid->control(), screen->TransOutGrid);
    EXPECT_TRUE(screen->TransOutGrid->LayoutFileName().endsWith("/FFrameQGridTransOut/FFrameQGridTransOut_grid.ini"))
        << screen->TransOutGrid->LayoutFileName().toStdString();
    Data::Dataset *rows = screen->FolderMonitor->DataSourceTransOut->dataSet();
    // The import goes on after makeScreen returns. Waiting for the row count alone could let the
    // test continue while the monitor is still importing.
    ASSERT_TRUE(WaitFor([&] { return rows->recordCount() == 3 && !screen->FolderMonitor->IsImporting(); }, 8000)) << rows->recordCount();
    EXPECT_EQ(listView()->visibleRowCount(), 3);
    EXPECT_TRUE(listView()->options.deleting);
    EXPECT_TRUE(listView()->options.multiSelect);

    // A second batch from the terminal reaches the open list.
    QFile more(terminalFolder + QStringLiteral("/Trans-Out.txt"));
    ASSERT_TRUE(more.open(QIODevice::Append));
    // The batch brings its own header line, which must not count as a transaction: 3 rows and 1
    // new one make 4.
    more.write("E_TransactionNumber;E_TruckID;E_RunNetWt_MTN\n2001;T-9;18000\n");
    more.close();
    ASSERT_TRUE(WaitFor([&] { return listView()->visibleRowCount() == 4 && !screen->FolderMonitor->IsImporting(); }, 8000))
        << listView()->visibleRowCount();

    // The operator deletes a transaction from the list (the question answered yes).
    rows->locate(QStringLiteral("E_TransactionNumber"), 2001);
    // Delete acts on the current row, which the locate above has set. The result is checked in the
    // grid, in the table and in the dataset, so a row that is merely hidden would not pass.
    listView()->navigator()->clickButton(Ui::DBNavigator::Button::Delete);
    EXPECT_EQ(listView()->visibleRowCount(), 3);
    EXPECT_EQ(screen->FolderMonitor->FDConnection1->execSQLScalar(QStringLiteral("SELECT COUNT(*) FROM trans_out")).toInt(), 3);
    EXPECT_FALSE(rows->locate(QStringLiteral("E_TransactionNumber"), 2001));
}

class TransOutListWithout : public TransOutListTest, public testing::WithParamInterface<const char *> {};

TEST_P(TransOutListWithout, AUsableFolderTheScreenHasNoList)
{
    const QString setting = QString::fromLatin1(GetParam());
    // The path for "missing" lies in the temporary folder, which is not known yet when the
    // parameter values are listed, so the word is replaced here. The empty and blank values are
    // saved as they are.
    useFolder(setting == QLatin1String("missing") ? folder.filePath(QStringLiteral("not-there")) : setting);
    makeScreen();
    EXPECT_EQ(screen->FolderMonitor, nullptr);
    EXPECT_EQ(screen->TransOutGrid, nullptr);
    EXPECT_FALSE(screen->dxLayoutGroupTransOut->isVisible());
    // SetUp removed the database file, so one found here would have been made by this screen.
    EXPECT_FALSE(QFile::exists(TDMRZVFolderMonitor::ChooseDatabaseFileName())) << "no transaction database is made";
}

// Test names must be non-empty and made of letters and digits, so the empty and blank values need
// names of their own.
INSTANTIATE_TEST_SUITE_P(Settings, TransOutListWithout, testing::Values("", "  ", "missing"), [](const auto &info) {
    const std::string value(info.param);
    return value.empty() ? std::string("Empty") : value == "  " ? std::string("Blank") : std::string("MissingFolder");
});

TEST_F(TransOutListTest, ADatabaseThatCannotOpenLeavesTheScreenWorkingAndSaysWhy)
{
    useFolder(terminalFolder);
    // A folder where the database file should be.
    ASSERT_TRUE(QDir().mkpath(TDMRZVFolderMonitor::ChooseDatabaseFileName()));
    // Messages are counted from here, so that those shown earlier do not enter the check.
    const qsizetype before = answerer->texts().size();
    makeScreen();
    // The blocking folder is removed before the first check, because the QFile::remove in SetUp
    // does not delete folders and a failure here could leave it to later tests.
    QDir(TDMRZVFolderMonitor::ChooseDatabaseFileName()).removeRecursively();
    EXPECT_EQ(screen->FolderMonitor, nullptr);
    EXPECT_FALSE(screen->dxLayoutGroupTransOut->isVisible());
    // The first connect to the new database also tells its measurement system.
    const QStringList shown = answerer->texts().mid(before).filter(QStringLiteral("RZV6000"));
    ASSERT_EQ(shown.size(), 1) << answerer->texts().join("\n---\n").toStdString();
    EXPECT_TRUE(shown[0].contains("rzv6000.sqlite")) << shown[0].toStdString();
}

} // namespace
