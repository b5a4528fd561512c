#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "RetailEditorFixture.h"
#include "support/Operator/Dialogs.h"
#include "TicketEditors/EditorInItsWindow.h"
#include "TicketEditors/ShownFieldRows.h"

namespace {

// The Tickets tile of a retail site with its inspector shown, on sale 201 (gross 30000, tare
// 12000, two lines of 1000 and 2000 kg) weighed in the ticket unit `unit`.
class RetailEditorInspector : public RetailEditorFixture {
protected:
    void addUnits() { StoreTicketUnitCorrectionUnits(db()); }

    // The editor shown with its inspector on the sale, weighed in the correction's unit.
    void openOnSale(const TicketUnitCorrection &c)
    {
        serial = serialOf(201);
        db()->execSQL("UPDATE tickets_a SET gross = 30000, tare = 12000, ticket_unit = :u, conversion_factor_1 = :f1, conversion_factor_2 = :f2 "
                      "WHERE serial_number = :s",
                      {c.unit, c.factor1, c.factor2, serial});
        openEditor();
        ASSERT_TRUE(ShowInTheMainWindow(mainWindow.get(), editor));
        if (!editor->ActionLayoutVisibleInspector->isChecked())
            editor->ActionLayoutVisibleInspector->trigger();
        chooseDay(QDate(2024, 3, 5));
        ASSERT_TRUE(sales()->locate("serial_number", serial));
        inspector = editor->cxDBVerticalGridFrameEditor;
        ASSERT_GT(inspector->rowCount(), 0) << "the inspector shows the sale";
    }

    QVariant stored(const char *column)
    {
        return db()->execSQLScalar(QStringLiteral("SELECT %1 FROM tickets_a WHERE serial_number = :s").arg(QLatin1String(column)), {serial});
    }

    int serial = 0;
    Ui::VerticalGrid *inspector = nullptr;
};

// The inspector shows the sale's fields as the other ticket editors' do: its number, its
// company, its weights beside those in the ticket unit.
TEST_P(RetailEditorInspector, ShowsTheSalesFieldsWithTheirCaptions)
{
    addUnits();
    ASSERT_NO_FATAL_FAILURE(openOnSale(TicketUnitCorrections().first()));
    // Beside the sales and their lines the inspector takes half the height once the editor is laid
    // out on the screen, less where a small screen leaves the grids and the command row no room;
    // the command row stays in the window.
    struct Screen {
        QSize size;
        int leastInspector;
    };
    for (const Screen &screen : {Screen{QSize(1366, 768), 768 / 3}, Screen{QSize(1024, 600), 60}}) {
        const QSize size = screen.size;
        mainWindow->resize(size);
        editor->resize(size);
        const auto commandRowShown = [&] {
            const QRect print(editor->cxButtonFilePrint->mapTo(mainWindow.get(), QPoint(0, 0)), editor->cxButtonFilePrint->size());
            return editor->cxButtonFilePrint->isVisible() && mainWindow->rect().contains(print);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return inspector->height() >= screen.leastInspector && commandRowShown(); }, 3000))
            << size.width() << " x " << size.height() << ": the inspector is " << inspector->height() << " pixels high, the Print button "
            << (commandRowShown() ? "shown" : "out of the window");
        EXPECT_LE(inspector->height(), size.height() / 2);
        GrabScreen(mainWindow.get(), QStringLiteral("retail-inspector-sale-%1x%2").arg(size.width()).arg(size.height()));
    }
    mainWindow->resize(1366, 768);
    editor->resize(1366, 768);
    EXPECT_EQ(InspectorRowOf(inspector, "ticket_number").text, "201");
    // The weights beside those in the ticket unit, under their captions: 30000 lb less 12000 lb in
    // short tons is the pounds again, and 18000 / 2000 = 9 tons.
    const InspectorRowText gross = InspectorRowOf(inspector, "gross");
    EXPECT_TRUE(gross.caption.startsWith("Gross") && gross.caption.endsWith(" / Ticket Gross")) << gross.caption.toStdString();
    EXPECT_EQ(gross.text, "30000  30000");
    EXPECT_EQ(InspectorRowOf(inspector, "net").text, "18000  18000");
    EXPECT_EQ(InspectorRowOf(inspector, "net_3").text, "9  ton");
    for (const char *field : {"truck_id", "customer_id", "company_id", "item_qty", "weighed_by"})
        EXPECT_FALSE(InspectorRowOf(inspector, field).caption.isEmpty()) << field;
}

// A gross and a tare typed key by key into the inspector, each with Enter; the clerk keeps the
// sale's two lines as they are. Before Post the inspector shows the figures Post stores.
TEST_P(RetailEditorInspector, ShowsTheFiguresPostStoresAsSoonAsAWeightIsEntered)
{
    addUnits();
    answerer->setButton(Ui::mbNo);
    for (const TicketUnitCorrection &c : TicketUnitCorrections()) {
        SCOPED_TRACE(c.unit);
        ASSERT_NO_FATAL_FAILURE(openOnSale(c));
        ExpectTheInspectorShowsWhatPostStores(c, inspector, mainWindow.get(), sales(), salesView()->navigator(), QStringLiteral("retail-inspector"),
                                              [this](const char *column) { return stored(column); });
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item WHERE parent_serial_number = :s AND gross IN (1000, 2000)", {serial}), 2)
            << "the lines kept as the clerk chose";
        closeEditor();
    }
}

// The gross typed while the sale's line keeps its own: the sale's net follows the sale's gross,
// 40000 less the tare of 12000, shown before Post as stored after it (not the 18000 of before).
TEST_P(RetailEditorInspector, DecliningTheLinesGrossShowsTheNetPostStores)
{
    addUnits();
    const TicketUnitCorrection &shortTons = TicketUnitCorrections().first();
    ASSERT_NO_FATAL_FAILURE(openOnSale(shortTons));
    answerer->setButton(Ui::mbNo);
    ASSERT_TRUE(TypeIntoInspector(inspector, QStringLiteral("gross"), QStringLiteral("40000")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales()->fieldByName("gross")->asInteger() == 40000; }, 5000));
    EXPECT_TRUE(answerer->texts().contains("Do you want to update the Gross/Quantity for the current Sale Item?"))
        << answerer->texts().join('|').toStdString();
    EXPECT_EQ(InspectorRowOf(inspector, "net").text, "28000  28000") << "before Post";
    EXPECT_EQ(InspectorRowOf(inspector, "net_3").text, "14  ton") << "28000 lb / 2000";
    salesView()->navigator()->clickButton(Ui::DBNavigator::Button::Post);
    ASSERT_EQ(sales()->state(), Data::DatasetState::Browse);
    EXPECT_EQ(stored("net").toLongLong(), 28000);
    EXPECT_EQ(stored("ticket_net").toLongLong(), 28000);
    EXPECT_DOUBLE_EQ(stored("net_3").toDouble(), 14.0);
    EXPECT_EQ(InspectorRowOf(inspector, "net").text, "28000  28000") << "after Post";
}

// While the sales grid's search hides the sale in focus, the inspector shows no figure of it and
// takes no typing, as the office record form; the sale found again is shown again.
TEST_P(RetailEditorInspector, ShowsNoSaleTheSearchHides)
{
    addUnits();
    ASSERT_NO_FATAL_FAILURE(openOnSale(TicketUnitCorrections().first()));
    ASSERT_EQ(InspectorRowOf(inspector, "ticket_number").text, "201");
    salesView()->showFindPanel();
    QLineEdit *search = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (search = salesView()->findChild<QWidget *>("FindPanel")->findChild<QLineEdit *>()) != nullptr; }, 3000));
    struct Search {
        const char *text;
        bool shown;
    };
    for (const Search &s : {Search{"zzz", false}, Search{"", true}}) {
        SCOPED_TRACE(s.text);
        search->setFocus();
        search->selectAll();
        if (*s.text)
            QTest::keyClicks(search, QLatin1String(s.text));
        else
            QTest::keyClick(search, Qt::Key_Backspace);
        ASSERT_TRUE(QTest::qWaitFor([&] { return inspector->isEnabled() == s.shown; }, 3000)) << "the inspector greyed while hidden";
        EXPECT_EQ(InspectorRowOf(inspector, "ticket_number").text, s.shown ? "201" : "");
        EXPECT_TRUE(InspectorRowOf(inspector, "gross").caption.startsWith("Gross")) << "the captions stay";
        EXPECT_EQ(InspectorRowOf(inspector, "gross").text, s.shown ? "30000  30000" : "  ");
        if (!s.shown) {
            TypeIntoInspector(inspector, QStringLiteral("gross"), QStringLiteral("5"));
            EXPECT_EQ(sales()->fieldByName("gross")->asInteger(), 30000) << "no typing reaches the hidden sale";
            EXPECT_EQ(sales()->state(), Data::DatasetState::Browse);
            GrabScreen(mainWindow.get(), QStringLiteral("retail-inspector-hidden-sale"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, RetailEditorInspector, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
