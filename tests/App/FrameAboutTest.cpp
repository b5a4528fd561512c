/*
 * Checks the about page by building a TFrameAbout and comparing its labels, notices, badges and
 * icon with expected text. Each test makes its own page, and the database test makes one for each
 * engine, so no state carries over between pages. The database test also places its own object in
 * the global DMDatabase and sets the driver before the page is built, because the page's texts are
 * expected to follow that driver.
 */
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSysInfo>
#include <gtest/gtest.h>

#include "App/FrameAbout.h"
#include "Database/DMDatabase.h"
#include "Platform/Ui/Core/Component.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "AppFixture.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

class FrameAboutTest : public AppFixture {};

TEST_F(FrameAboutTest, ShowsTheVersionFactsOfTheProgramFile)
{
    // The page is never shown in this test, so visibility is asked with isVisibleTo, which tells
    // whether a child would appear with its page; isVisible would be false for any child here.
    TFrameAbout page;
    EXPECT_EQ(page.LabelProductName->text(), GetProductName() + " " + GetProductVersion());
    EXPECT_EQ(page.LabelFileVersion->text(), "Build " + GetFileVersion());
    EXPECT_TRUE(page.LabelProductName->font().bold());
    // A label reading just "SQLite" would mean that the version after the name is missing.
    EXPECT_FALSE(page.dxLayoutImageSQLite->text().trimmed() == "SQLite") << "the settings store's engine version is shown";
    EXPECT_TRUE(page.dxFormattedLabelURLOnlineDocs->markup().contains("README.md")) << "no outside addresses";
    // No page speaks of a file to read for updates or support: there is neither.
    for (const Ui::MarkupLabel *none : {page.dxFormattedLabelURLUpdate, page.dxFormattedLabelURLSupportForum})
        EXPECT_FALSE(none->isVisibleTo(&page));
    for (const QLabel *label : page.findChildren<QLabel *>())
        if (label != page.dxFormattedLabelURLOnlineDocs) {
            EXPECT_FALSE(label->text().contains("README")) << label->text().toStdString();
        }
}

// The page names the engine of this computer's data source and gives that engine's trademark
// notices and badge only: a site on the embedded SQLite reads no notice of engines it does not use.
TEST_F(FrameAboutTest, NamesTheDatabaseInUseWithItsNoticesOnly)
{
    // The order within noticesOf counts: it is compared index by index with the page's Notices, so
    // for MySQL the MariaDB notice must come before the Oracle one.
    const struct {
        const char *driver;
        const char *inUse;
        const char *badge; // beside Qt and SQLite; empty for none
        QStringList noticesOf;
    } cases[] = {
        {"SQLite", "Database in use: SQLite, a file on this computer", "", {}},
        {"PG", "Database in use: PostgreSQL", "PostgreSQL", {"PostgreSQL Community Association of Canada"}},
        {"MySQL", "Database in use: MariaDB or MySQL", "MariaDB / MySQL", {"MariaDB Corporation Ab", "Oracle Corporation"}},
        {"MSSQL", "Database in use: SQL Server", "SQL Server", {"Microsoft group of companies"}},
        {"ASA", "Database in use: SQL Anywhere", "SQL Anywhere", {"SAP SE"}},
        {"ODBC", "Database in use: an ODBC data source", "", {}},
    };
    std::unique_ptr<TDMDatabase> database(Ui::Create<TDMDatabase>(nullptr, QStringLiteral("DataSource")));
    DMDatabase = database.get();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.driver);
        database->GetConnectionSettings()->SetDriverID(QLatin1String(c.driver));
        TFrameAbout page;
        EXPECT_EQ(page.LabelDatabaseInUse->text().toStdString(), c.inUse);
        // Stops the test on a count mismatch, since the loop below uses one index for both lists.
        ASSERT_EQ(page.Notices.size(), c.noticesOf.size());
        for (qsizetype i = 0; i < c.noticesOf.size(); ++i)
            EXPECT_TRUE(page.Notices[i]->markup().contains(c.noticesOf[i])) << page.Notices[i]->markup().toStdString();
        // Badges are recognised by their StyledPanel frame, and only the first word of each is
        // kept, which drops whatever follows it. "MariaDB / MySQL" becomes "MariaDB", while "SQL
        // Server" and "SQL Anywhere" both become "SQL"; those two are told apart by the label and
        // notices checked above.
        QStringList badges;
        for (const QLabel *label : page.findChildren<QLabel *>())
            if (label->frameShape() == QFrame::StyledPanel)
                badges << label->text().section(QLatin1Char(' '), 0, 0);
        QStringList expected{"Qt", "SQLite"};
        if (*c.badge)
            expected << QString::fromLatin1(c.badge).section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(badges, expected);
    }
    DMDatabase = nullptr;
}

TEST_F(FrameAboutTest, ProductLabelIsOneAndAHalfTimesThePageFont)
{
    TFrameAbout page;
    // Half points are cut off, not rounded: 9 gives 13.5 and so 13, while 10 gives exactly 15. The
    // font is set on a finished page, so the label has to follow later font changes too.
    for (const auto &[size, expected] : {std::pair{9, 13}, std::pair{10, 15}}) {
        QFont font = page.font();
        font.setPointSize(size);
        page.setFont(font);
        EXPECT_EQ(page.LabelProductName->font().pointSize(), expected);
    }
}

// The program's icon on the page is the way to the operating system's About, as on Windows.
TEST_F(FrameAboutTest, TheIconOpensTheOperatingSystemsAbout)
{
    TFrameAbout page;
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page.ImageAppIcon->toolTip(), "About the system...");
    page.ImageAppIcon->click();
    QCoreApplication::processEvents();
    // The click has already returned while the box is still open, so the box is looked up among
    // the application's top-level windows by its object name.
    QMessageBox *box = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("OperatingSystemAbout") && window->isVisible())
            box = qobject_cast<QMessageBox *>(window);
    ASSERT_NE(box, nullptr) << "the icon opened nothing";
    EXPECT_EQ(box->windowTitle(), "About the Operating System");
    EXPECT_TRUE(box->text().contains(QStringLiteral("Architecture: ") + QSysInfo::currentCpuArchitecture())) << box->text().toStdString();
    box->close();
}

} // namespace
