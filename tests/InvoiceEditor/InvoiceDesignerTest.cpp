/*
 * Checks which invoice layout the Ticket Tables editor and the invoice editor hand to the report
 * designer, in which module, and what happens to the register row afterwards. The fixture replaces
 * the designer hook with one that records its arguments and returns a file path, so a click or a
 * triggered action can be checked by reading the recorded entries. One test empties the hook to
 * open the program's own designer. The rights check is replaced as well, and has to be restored
 * because it outlives the test.
 */
#include <QApplication>
#include <QDir>
#include <QPushButton>

#include "InvoicePrintFixture.h"
#include "MasterData/TicketEditors/FrameEditorTicketNumber.h"
#include "MasterData/TicketEditors/TicketNumberTileScreen.h"
#include "Retail/Print/DMReportCustomInvoiceRetail.h"
#include "Tickets/Data/DMTicketNumber.h"
#include "Platform/Report/Designer/DataTree.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "support/Operator/DesignerCloser.h"
#include "support/Operator/FileDialogAnswer.h"

namespace {

// The layout designer of both editors, with a stand-in designer that notes what it was given
// and "saves" under `saveAs` when that is set.
class InvoiceDesignerTest : public InvoicePrintFixture {
protected:
    struct Designed {
        QString table;
        // The Ticket Tables editor passes -1 here, and the invoice editor the number of the
        // focused invoice.
        int invoice = 0;
        QString layout;
        QString module;
    };

    void SetUp() override
    {
        InvoicePrintFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before anything is built on it.
        if (IsSkipped())
            return;
        savedCheck = TFrameEditor::DesignerRightsCheck();
        TFrameEditor::DesignerRightsCheck() = [] { return true; };
        for (int number : {12, 13})
            addInvoiceOf(number, "NY", "North Yard Inc.");
        InvoiceReport::InvoiceDesigner() = [this](QObject &module, const QString &file, const QString &table, int invoice) {
            designed << Designed{table, invoice, file, module.metaObject()->className()};
            // The restrictions are read during the call, as the designer would find them; with any
            // other module the field keeps its earlier value.
            if (auto *retail = qobject_cast<TDMReportCustomInvoiceRetail *>(&module))
                restrictions = retail->frxDesigner1.Restrictions;
            // Returning the path it was given means that the layout kept its name; another path
            // stands for a save under a new one.
            return saveAs.isEmpty() ? file : saveAs;
        };
        RegisterTicketNumberEditorScreen();
    }
    void TearDown() override
    {
        // The frame and its data module go first, while what the base fixture set up still stands.
        leaveTicketTables();
        TFrameEditor::DesignerRightsCheck() = savedCheck;
        InvoicePrintFixture::TearDown();
        FreeTicketNumberEventAlerter();
    }

    // The Ticket Tables tile, on the register row of shipment_ticket.
    TFrameEditorTicketNumber *openTicketTables()
    {
        const TTileScreen *tile = TileScreens::Find("TFrameEditorTicketNumber");
        tablesContext.mainWindow = host.get();
        // The data module is put into the context before the frame is created from that same
        // context.
        tablesContext.dataModule = tile->createDataModule(tablesContext);
        tables = static_cast<TFrameEditorTicketNumber *>(tile->create(tablesContext));
        EXPECT_TRUE(registerRows()->locate("table_name", "shipment_ticket"));
        return tables;
    }
    void leaveTicketTables()
    {
        // Drops a pending edit so that it can't reach the table. The pointers are nulled below, so
        // a test may call this itself and TearDown may call it again.
        if (registerRows() && registerRows()->state() != Data::DatasetState::Browse)
            registerRows()->cancel();
        delete tables;
        tables = nullptr;
        delete tablesContext.dataModule;
        tablesContext.dataModule = nullptr;
    }
    Data::Dataset *registerRows() const
    {
        // Null until the tile has been opened; registerText doesn't check for that, so it needs
        // openTicketTables first.
        return tablesContext.dataModule ? static_cast<TDMTicketNumber *>(tablesContext.dataModule)->QueryTicketNumber : nullptr;
    }
    QString registerText(const char *field) const { return registerRows()->fieldByName(field)->asString(); }

    QList<Designed> designed;
    QString saveAs;
    unsigned restrictions = 0;
    TTileScreenContext tablesContext;
    TFrameEditorTicketNumber *tables = nullptr;
    bool (*savedCheck)() = nullptr;
};

// ---- the Ticket Tables editor ----

TEST_P(InvoiceDesignerTest, TicketTablesDesignTheTablesHighestInvoiceAndTakeALayoutSavedUnderANewName)
{
    struct Case {
        QString saveAs;
        Data::DatasetState state;
        QString path, file;
    };
    // An unchanged name leaves the row in Browse. A new one puts it in Edit and is split at the
    // last slash: "/srv/f2/New.fr3" becomes the folder "/srv/f2" and the file "New.fr3".
    const Case cases[] = {
        {QString(), Data::DatasetState::Browse, formats.path(), "table.fr3"},
        {"/srv/f2/New.fr3", Data::DatasetState::Edit, "/srv/f2", "New.fr3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.saveAs.toStdString());
        designed.clear();
        saveAs = c.saveAs;
        openTicketTables();
        tables->cxButtonInvoiceDesigner->click();
        // ASSERT, because designed[0] below would be out of range if nothing was recorded.
        ASSERT_EQ(designed.size(), 1);
        EXPECT_EQ(designed[0].table, "shipment_ticket");
        EXPECT_EQ(designed[0].invoice, -1);
        EXPECT_EQ(designed[0].layout, tableLayout);
        EXPECT_EQ(registerRows()->state(), c.state);
        EXPECT_EQ(registerText("invoice_path"), c.path);
        EXPECT_EQ(registerText("invoice_file_name"), c.file);
        leaveTicketTables();
    }
    // The new name only ever stood in the edited row, which was never posted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM vndrel30_ticket_number WHERE invoice_file_name = 'New.fr3'"), 0) << "the user saves the row";
}

TEST_P(InvoiceDesignerTest, TicketTablesOpenTheProgramsDesignerOnTheTablesLayout)
{
    // With the hook empty, the editor opens the program's own designer.
    InvoiceReport::InvoiceDesigner() = {};
    // The designer works on the invoice module's report: its data tree holds the invoice's fields.
    QStringList invoiceFields;
    // Set up before the click, so that the callback can look into the designer while it is open.
    DesignerCloser closer([&](Report::LayoutDesigner &designer) {
        for (const auto &[name, fields] : designer.dataTree()->datasets())
            if (name == "Invoice")
                invoiceFields = fields;
        // A picture is saved only when the variable names a folder that exists or can be made;
        // otherwise the test just reads the fields.
        if (const QString shots = qEnvironmentVariable("VENDREL_SHOTS_DIR"); !shots.isEmpty() && QDir().mkpath(shots)) {
            designer.resize(1366, 768);
            designer.dataTree()->expandAll();
            QApplication::processEvents();
            designer.grab().save(QDir(shots).filePath("designer-invoice-editor.png"));
        }
    });
    openTicketTables();
    tables->cxButtonInvoiceDesigner->click();
    EXPECT_EQ(closer.opened(), QStringList{tableLayout});
    EXPECT_TRUE(invoiceFields.contains("invoice_number")) << invoiceFields.join(',').toStdString();
    EXPECT_EQ(registerRows()->state(), Data::DatasetState::Browse) << "the same file stays the format";
}

TEST_P(InvoiceDesignerTest, TicketTablesAskForAMissingFileFirstAndOpenTheChosenOne)
{
    setTableLayout(formats.path(), "gone.fr3");
    openTicketTables();
    {
        // Without a path the file dialog is answered with a cancel, which must leave the row as it
        // was and show no message.
        FileDialogAnswer cancel;
        tables->ActionReportDesigner->trigger();
        EXPECT_EQ(cancel.shown.size(), 1);
    }
    EXPECT_TRUE(designed.isEmpty());
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
    EXPECT_EQ(registerText("invoice_file_name"), "gone.fr3");

    // QFile::copy doesn't create folders, so this one has to exist first.
    QDir(formats.path()).mkdir("chosen");
    const QString chosen = formats.path() + "/chosen/picked.fr3";
    QFile::copy(tableLayout, chosen);
    {
        FileDialogAnswer choose(chosen);
        tables->ActionReportDesigner->trigger();
    }
    ASSERT_EQ(designed.size(), 1);
    EXPECT_EQ(designed[0].layout, chosen);
    // The designer returned the path it was given, yet the row is edited: the chosen file differs
    // from the "gone.fr3" that the row still names.
    EXPECT_EQ(registerRows()->state(), Data::DatasetState::Edit);
    EXPECT_EQ(registerText("invoice_path"), formats.path() + "/chosen");
    EXPECT_EQ(registerText("invoice_file_name"), "picked.fr3");
}

// A retail site designs its table's layout in the retail module; other kinds open nothing here.
TEST_P(InvoiceDesignerTest, TicketTablesDesignInTheModuleOfTheSitesKind)
{
    struct Case {
        int viewType;
        const char *module;
    };
    // A null module marks the kinds for which no designer opens, and the check after the loop
    // shows that this happens without a message.
    for (const Case &c : {Case{6, "TDMReportCustomInvoice"}, Case{5, "TDMReportCustomInvoiceRetail"}, Case{0, nullptr}, Case{8, nullptr}}) {
        SCOPED_TRACE(c.viewType);
        setViewType(c.viewType);
        designed.clear();
        openTicketTables();
        tables->ActionReportDesigner->trigger();
        if (c.module) {
            ASSERT_EQ(designed.size(), 1);
            EXPECT_EQ(designed[0].module, c.module);
            EXPECT_EQ(designed[0].invoice, -1);
            EXPECT_EQ(designed[0].layout, tableLayout);
        } else {
            EXPECT_TRUE(designed.isEmpty());
        }
        leaveTicketTables();
    }
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
}

TEST_P(InvoiceDesignerTest, WithoutAdministratorRightsBothEditorsKeepTheDesignerShut)
{
    TFrameEditor::DesignerRightsCheck() = [] { return false; };
    open();
    openTicketTables();
    EXPECT_FALSE(editor->ActionReportDesigner->isEnabled());
    EXPECT_FALSE(tables->ActionReportDesigner->isEnabled());
    EXPECT_FALSE(tables->cxButtonInvoiceDesigner->isEnabled());
    // A disabled action ignores trigger() too, so calling it directly must not get round the
    // greyed-out state.
    editor->ActionReportDesigner->trigger();
    tables->ActionReportDesigner->trigger();
    EXPECT_TRUE(designed.isEmpty());
}

// ---- the invoice editor ----

TEST_P(InvoiceDesignerTest, InvoicesDesignTheFocusedInvoiceInItsRowsOrTheTablesLayout)
{
    QDir(formats.path()).mkdir("f");
    const QString own = formats.path() + "/f/Own.fr3";
    QFile::copy(tableLayout, own);
    // Only the file-name part of the row's file name is joined with its folder.
    setOwnLayout(13, formats.path() + "/f", "/srv/x/Own.fr3");
    open();
    struct Case {
        int invoice;
        QString layout;
    };
    // Invoice 13 names its own file: the row's folder ends in "/f" and "/srv/x/Own.fr3" gives only
    // "Own.fr3", which together make the copy above. Invoice 12 names none and falls back to the
    // table's layout.
    for (const Case &c : {Case{13, own}, Case{12, tableLayout}}) {
        SCOPED_TRACE(c.invoice);
        designed.clear();
        focusInvoice(c.invoice);
        editor->ActionReportDesigner->trigger();
        ASSERT_EQ(designed.size(), 1);
        EXPECT_EQ(designed[0].table, "shipment_ticket");
        EXPECT_EQ(designed[0].invoice, c.invoice);
        EXPECT_EQ(designed[0].layout, c.layout);
    }
    EXPECT_TRUE(shownMessages().isEmpty()) << shownMessages().join('|').toStdString();
}

// Retail: the table's layout, whatever the row names, in a designer that may only edit it.
TEST_P(InvoiceDesignerTest, InvoicesOfARetailSiteDesignTheTablesLayoutWithRestrictions)
{
    setViewType(5);
    setOwnLayout(13, formats.path(), "own.fr3");
    // The row's own file really exists, so it is passed over because of the site's kind and not
    // because it is missing.
    copyLayout("own.fr3");
    open();
    focusInvoice(13);
    editor->ActionReportDesigner->trigger();
    ASSERT_EQ(designed.size(), 1);
    EXPECT_EQ(designed[0].module, "TDMReportCustomInvoiceRetail");
    EXPECT_EQ(designed[0].layout, tableLayout);
    EXPECT_EQ(designed[0].invoice, 13);
    EXPECT_EQ(restrictions, InvoiceReport::drDontCreateReport | InvoiceReport::drDontLoadReport | InvoiceReport::drDontShowRecentFiles);

    // Beyond the known kinds nothing opens.
    leave();
    setViewType(9);
    // The entry of the first half has to go, or the check for an empty list would fail on it.
    designed.clear();
    open();
    editor->ActionReportDesigner->trigger();
    EXPECT_TRUE(designed.isEmpty());
}

TEST_P(InvoiceDesignerTest, InvoicesOpenNoDesignerForSeveralTickedInvoices)
{
    open();
    tick({12, 13});
    editor->ActionReportDesigner->trigger();
    EXPECT_TRUE(designed.isEmpty());
    // The refusal arrives as an alert, which is kept apart from the message boxes checked next.
    EXPECT_EQ(alertTexts().filter("designer"), QStringList{": The designer will not open when multiple Invoices are selected"});
    EXPECT_TRUE(shownMessages().isEmpty()) << "no error";
}

TEST_P(InvoiceDesignerTest, InvoicesNameAMissingTableLayoutEvenWhenTheRowHasItsOwn)
{
    // The row's own layout can be found, since it is the table's former file, yet the missing
    // table layout alone stops the designer.
    setOwnLayout(13, formats.path(), "table.fr3");
    setTableLayout(formats.path(), "gone.fr3");
    open();
    focusInvoice(13);
    editor->ActionReportDesigner->trigger();
    EXPECT_TRUE(designed.isEmpty());
    EXPECT_EQ(shownMessages(), QStringList{"The Invoice format file could not be found.\n\n" + formats.path() +
                                           "/gone.fr3\n\nUse the Ticket Tables editor to specify an Invoice format file."});
}

// Runs the tests above once for each of the two database engines.
INSTANTIATE_TEST_SUITE_P(Engines, InvoiceDesignerTest, testing::Values("SQLite", "PG"));

} // namespace
