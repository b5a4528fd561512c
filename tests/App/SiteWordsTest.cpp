// What a newcomer reads on the real main window of a new site: a code that stands for a record
// shows the record's name beside it, the navigation bar's items each say what they do (one Home,
// exports told apart by their words), and Settings opens again where it was left.
#include <QComboBox>
#include <QDir>
#include <QScreen>

#include "Database/DMDatabase.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Editors/Base/FrameEditor.h"
#include "MasterData/Editors/FrameEditorCustomer.h"
#include "MasterData/Editors/FrameEditorMeasurementUnit.h"
#include "MasterData/Modules/Support/WeighOutOptions.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"
#include "Settings/Window/FrameSettings.h"
#include "support/Operator/Alerts.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

class SiteWords : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    template <class Screen>
    Screen *open(Ui::TileItem *tile)
    {
        tile->click();
        settle();
        auto *screen = qobject_cast<Screen *>(tile->detail());
        EXPECT_NE(screen, nullptr) << tile->text().toStdString();
        return screen;
    }
    void home()
    {
        form->ActionHome->trigger();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    }
    // A picture of the screen for a person to look at, where VENDREL_SCREENSHOT_DIR names a
    // folder (as the end-to-end roads keep theirs).
    void shot(const QString &name) const
    {
        const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
        if (!folder.isEmpty() && form->screen())
            form->screen()->grabWindow(0).save(QDir(folder).filePath(QStringLiteral("site-words-%1.png").arg(name)));
    }
    // What a fixed list's box shows: the item chosen, or its placeholder where none is.
    static QString shownIn(const QComboBox *combo) { return combo->currentIndex() >= 0 ? combo->currentText() : combo->placeholderText(); }
    static Data::Dataset *rowsOf(TFrameEditor *editor) { return editor->GetDataSource()->dataSet(); }
    // The text the editor's grid shows in the field's column on the dataset's current row.
    static QString gridText(TFrameEditor *editor, const char *field)
    {
        Ui::GridTableView *view = editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1;
        const Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(field));
        EXPECT_NE(column, nullptr) << field;
        return column ? view->displayText(view->rowOfRecord(rowsOf(editor)->recNo() - 1), column) : QString();
    }
    // The captions of the navigation bar as they show: the visible groups' headers, then the
    // visible links of the open group.
    QStringList navigationWords() const
    {
        QStringList words;
        for (const Ui::NavBarGroup *group : form->dxNavBar1->groups())
            if (group->isVisible())
                words << group->caption();
        for (const Ui::NavBarItem *item : form->dxNavBar1->activeGroup()->links())
            if (item->isVisible())
                words << item->caption();
        return words;
    }
    QStringList exportWords() const
    {
        return navigationWords().filter(QRegularExpression(QStringLiteral("^(Export|Import)")));
    }
};

// The new site's customers name company "1", which has no name (no record even, until My
// Companies is first opened): the customers' grid and editor say so, and show the name beside the
// code once the company has one; the customer still stores the code. The Print Tickets settings
// page, which gives new customers that code, reads it the same way.
TEST_F(SiteWords, ACompanyCodeShowsTheCompanysNameBesideIt)
{
    struct Case {
        const char *name;
        const char *shown;
    };
    WeighOutOptions::SetDefaultCompanyID(QStringLiteral("1"));
    int customer = 0;
    for (const Case &c : {Case{"", "1 (no name)"}, Case{"North Yard Aggregates", "1 - North Yard Aggregates"}}) {
        SCOPED_TRACE(c.shown);
        if (*c.name) {
            auto *companies = open<TFrameEditor>(form->dxTileControl1ItemEditorCompany);
            ASSERT_NE(companies, nullptr);
            ASSERT_TRUE(rowsOf(companies)->locate(QStringLiteral("company_id"), QStringLiteral("1")));
            rowsOf(companies)->edit();
            rowsOf(companies)->fieldByName(QStringLiteral("name"))->setAsString(QLatin1String(c.name));
            rowsOf(companies)->post();
            // A new name keeps the code: no tickets are moved, and no table that is not there
            // is reported in the engine's words.
            for (const QString &alert : ShownAlertTexts())
                EXPECT_FALSE(alert.contains(QLatin1String("no such table"))) << alert.toStdString();
            ASSERT_NO_FATAL_FAILURE(home());
        }
        auto *customers = open<TFrameEditorCustomer>(form->dxTileControl1ItemEditorCustomer);
        ASSERT_NE(customers, nullptr);
        const QString id = QStringLiteral("C%1").arg(++customer);
        Data::Dataset *rows = rowsOf(customers);
        rows->append();
        rows->fieldByName(QStringLiteral("customer_id"))->setAsString(id);
        rows->fieldByName(QStringLiteral("name"))->setAsString(QStringLiteral("Gravel Works"));
        rows->fieldByName(QStringLiteral("company_id"))->setAsString(QStringLiteral("1"));
        rows->post();
        settle();
        EXPECT_EQ(gridText(customers, "company_id"), QLatin1String(c.shown)) << "the grid's Company ID";
        EXPECT_EQ(shownIn(customers->cxDBLookupComboBoxCompanyID), QLatin1String(c.shown)) << "the editor's Company ID";
        shot(QStringLiteral("customers-%1").arg(customer));
        EXPECT_EQ(DMDatabase->GetConnection()
                      ->execSQLScalar(QStringLiteral("SELECT company_id FROM vndrel30_customer WHERE customer_id = :id"), {id})
                      .toString(),
                  QStringLiteral("1"));
        ASSERT_NO_FATAL_FAILURE(home());

        // The Print Tickets settings page's default company reads the same, and keeps the code.
        auto *settings = open<TFrameSettings>(form->dxTileControl1ItemSettings);
        ASSERT_NE(settings, nullptr);
        settings->dxNavBar1ItemWeighIn->click();
        settle();
        auto *company = settings->findChild<QComboBox *>(QStringLiteral("WeighOutDefaultCompanyID"));
        ASSERT_NE(company, nullptr);
        EXPECT_EQ(company->currentText(), QLatin1String(c.shown)) << "the settings page's Company ID";
        shot(QStringLiteral("settings-print-tickets-%1").arg(customer));
        ASSERT_NO_FATAL_FAILURE(home());
        EXPECT_EQ(WeighOutOptions::DefaultCompanyID(), QStringLiteral("1")) << "the page stores the code, not the words";
    }
}

// Every industry's weighing screen shows the company box as the Customers do: the code with the
// company's name beside it, never the bare code, also on a new site whose company has no record.
TEST_F(SiteWords, EveryWeighingScreensCompanyBoxNamesTheCompany)
{
    struct Screen {
        int industry;
        const char *screen;
        bool newTicketHasCompany; // the retail counter has no sale, nor a company, until New
    };
    struct Site {
        const char *name;
        const char *shown;
    };
    for (const Site &site : {Site{"", "1 (no name)"}, Site{"North Yard Aggregates", "1 - North Yard Aggregates"}}) {
        SCOPED_TRACE(site.shown);
        // The company as the site left it: no record yet (a new site), or one without a name.
        auto *companies = open<TFrameEditor>(form->dxTileControl1ItemEditorCompany);
        ASSERT_NE(companies, nullptr);
        if (rowsOf(companies)->locate(QStringLiteral("company_id"), QStringLiteral("1"))) {
            rowsOf(companies)->edit();
            rowsOf(companies)->fieldByName(QStringLiteral("name"))->setAsString(QLatin1String(site.name));
            rowsOf(companies)->post();
        } else {
            ASSERT_FALSE(*site.name) << "My Companies has the site's company once opened";
        }
        ASSERT_NO_FATAL_FAILURE(home());
        for (const Screen &c :
             {Screen{1, "TFrameTicket", true}, Screen{6, "TFrameTicketCompact", true}, Screen{2, "TFrameTicketAgri", true},
              Screen{5, "TFrameTicketRetail", false}}) {
            SCOPED_TRACE(c.screen);
            QWidget *screen = openPrintTickets(c.industry);
            ASSERT_NE(screen, nullptr);
            EXPECT_STREQ(screen->metaObject()->className(), c.screen);
            auto *company = screen->findChild<QComboBox *>(QStringLiteral("cxDBLookupComboBoxCompanyID"));
            ASSERT_NE(company, nullptr);
            // The new ticket's company, as the box shows it.
            EXPECT_EQ(shownIn(company), c.newTicketHasCompany ? QLatin1String(site.shown) : QLatin1String());
            QStringList items;
            for (int i = 0; i < company->count(); ++i)
                items << company->itemText(i);
            EXPECT_LE(items.size(), 1);
            for (const QString &item : items)
                EXPECT_EQ(item, QLatin1String(site.shown));
            shot(QStringLiteral("company-%1-%2").arg(QLatin1String(c.screen), *site.name ? QStringLiteral("named") : QStringLiteral("new")));
            ASSERT_NO_FATAL_FAILURE(home());
        }
    }
}

// A unit's type reads as a word in its editor and its grid, not as the number the row stores.
TEST_F(SiteWords, AUnitsTypeReadsByName)
{
    auto *units = open<TFrameEditorMeasurementUnit>(form->dxTileControl1ItemEditorMeasurementUnit);
    ASSERT_NE(units, nullptr);
    Data::Dataset *rows = rowsOf(units);
    struct Case {
        const char *unit;
        const char *type;
    };
    // The site's units as a new site has them: kilograms weighed, "Each" counted.
    for (const Case &c : {Case{"kg", "Weight"}, Case{"EA", "Quantity"}}) {
        SCOPED_TRACE(c.unit);
        ASSERT_TRUE(rows->locate(QStringLiteral("unit_id"), QLatin1String(c.unit)));
        settle();
        EXPECT_EQ(units->cxDBLookupComboBoxUnitType->currentText(), QLatin1String(c.type));
        EXPECT_EQ(gridText(units, "unit_type"), QLatin1String(c.type));
        shot(QStringLiteral("unit-%1").arg(QLatin1String(c.unit)));
    }
}

// One item is called Home, on the start screen and on every screen; the exports and imports of
// a screen each name what they write or read.
TEST_F(SiteWords, TheNavigationBarNamesEachItemForWhatItDoes)
{
    shot(QStringLiteral("bar-start"));
    QStringList start = navigationWords();
    EXPECT_EQ(start.count(QStringLiteral("Home")), 1) << start.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(start.removeDuplicates(), 0) << start.join(QStringLiteral(" | ")).toStdString();
    struct Case {
        Ui::TileItem *tile;
        QStringList exports;
    };
    const Case cases[] = {
        {form->dxTileControl1ItemEditorCustomer, {"Export Grid to PDF...", "Export Grid to Excel...", "Import Table...", "Export Table..."}},
        {form->dxTileControl1ItemEditorOrder, {"Import Orders...", "Export Orders..."}},
        {form->dxTileControl1ItemFastReports,
         {"Export Report as PDF...", "Export Report as Word...", "Export Report as ODS...", "Export Report as ODT...",
          "Export Report as Excel..."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tile->text().toStdString());
        c.tile->click();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), c.tile);
        QStringList words = navigationWords();
        EXPECT_EQ(words.count(QStringLiteral("Home")), 1) << words.join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(words.removeDuplicates(), 0) << words.join(QStringLiteral(" | ")).toStdString();
        QStringList exports = exportWords();
        exports.sort();
        QStringList expected = c.exports;
        expected.sort();
        EXPECT_EQ(exports, expected);
        shot(QStringLiteral("bar-%1").arg(c.tile->objectName()));
        ASSERT_NO_FATAL_FAILURE(home());
    }
}

// Every export the program offers is named in one form, "Export <what> as/to <kind>...", never
// "Export As" beside "Export as": the navigation bar's items, and the actions and hints of each
// screen with exports and of the modules behind them, as each screen has them open.
TEST_F(SiteWords, EveryExportIsNamedInOneForm)
{
    const QRegularExpression export_(QStringLiteral("^Export\\b"));
    const QRegularExpression capitalWord(QStringLiteral("\\b(As|To)\\b"));
    QStringList names;
    const auto collect = [&](const QString &where) {
        for (const Ui::NavBarItem *item : form->dxNavBar1->items())
            for (const QString &text : {item->caption(), item->hint()})
                names << where + QStringLiteral(": ") + text;
        for (const QAction *action : form->findChildren<QAction *>())
            for (const QString &text : {action->text(), action->toolTip()})
                names << where + QStringLiteral(": ") + text;
    };
    collect(QStringLiteral("start"));
    for (Ui::TileItem *tile : {form->dxTileControl1ItemEditorCustomer, form->dxTileControl1ItemEditorOrder, form->dxTileControl1ItemFastReports}) {
        tile->click();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), tile);
        collect(tile->text());
        ASSERT_NO_FATAL_FAILURE(home());
    }
    int exports = 0;
    for (const QString &name : names) {
        const QString text = name.section(QStringLiteral(": "), 1);
        if (!export_.match(text).hasMatch())
            continue;
        ++exports;
        EXPECT_FALSE(capitalWord.match(text).hasMatch()) << name.toStdString();
    }
    EXPECT_GT(exports, 10) << "the exports were looked at";
}

// Settings opens on About with About's group open the first time, and again on the page last
// chosen in it, that page's group open.
TEST_F(SiteWords, SettingsOpensAgainOnThePageLastChosen)
{
    auto *settings = open<TFrameSettings>(form->dxTileControl1ItemSettings);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->ActivePage(), TFrameSettings::cxTabSheetAbout);
    EXPECT_EQ(settings->dxNavBar1->activeGroup(), settings->dxNavBar1GroupGeneral) << "the group of the page shown";
    settings->dxNavBar1->setActiveGroup(settings->dxNavBar1GroupDevices);
    settings->dxNavBar1ItemSignaturePad->click();
    settle();
    ASSERT_EQ(settings->ActivePage(), TFrameSettings::cxTabSheetSignaturePad);
    ASSERT_NO_FATAL_FAILURE(home());

    settings = open<TFrameSettings>(form->dxTileControl1ItemSettings);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->ActivePage(), TFrameSettings::cxTabSheetSignaturePad);
    EXPECT_EQ(settings->dxNavBar1->activeGroup(), settings->dxNavBar1GroupDevices);
    EXPECT_EQ(settings->dxNavBar1->currentItem(), settings->dxNavBar1ItemSignaturePad);
    shot(QStringLiteral("settings-reopened"));
    ASSERT_NO_FATAL_FAILURE(home());
}

} // namespace
