// New on a record editor: live exactly where the editor's rows take a new row (greyed, with the
// reason on its tool tip, where they take none: no road to New ends in the rows' refusal), and
// the row New starts takes the keys typed next in its first field, whichever road started it.
#include <QApplication>
#include <QTableView>
#include <QToolButton>

#include "MasterData/Editors/Base/FrameEditor.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnANewSite.h"

namespace {

class NewRowOnTheSideBar : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    TFrameEditor *open(Ui::TileItem *tile)
    {
        tile->click();
        settle();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form, 5000));
        return qobject_cast<TFrameEditor *>(tile->detail());
    }
    static Data::Dataset *rowsOf(TFrameEditor *editor) { return editor->GetDataSource() ? editor->GetDataSource()->dataSet() : nullptr; }
    static QToolButton *navigatorInsert(TFrameEditor *editor)
    {
        return editor->cxDBNavigatorFrameEditor->findChild<QToolButton *>(QStringLiteral("ButtonInsert"));
    }
    void goHome()
    {
        form->ActionHome->trigger();
        settle();
        ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr);
    }
    bool refusalTold() const
    {
        for (const QString &text : answers->texts())
            if (text.contains(QStringLiteral("cannot be inserted")) || text.contains(QStringLiteral("Unhandled")))
                return true;
        return false;
    }
};

// The invoices are made from tickets, not typed: their editor takes no new row. Every other
// editor takes them.
TEST_F(NewRowOnTheSideBar, NewIsLiveExactlyWhereTheRowsTakeANewRow)
{
    const struct {
        Ui::TileItem *TFormMain::*tile;
        bool takesRows;
    } editors[] = {
        {&TFormMain::dxTileControl1ItemEditorCustomer, true},        {&TFormMain::dxTileControl1ItemEditorTruck, true},
        {&TFormMain::dxTileControl1ItemEditorMaterial, true},        {&TFormMain::dxTileControl1ItemEditorZone, true},
        {&TFormMain::dxTileControl1ItemEditorDestination, true},     {&TFormMain::dxTileControl1ItemEditorSources, true},
        {&TFormMain::dxTileControl1ItemEditorCarrier, true},         {&TFormMain::dxTileControl1ItemEditorVehicleType, true},
        {&TFormMain::dxTileControl1ItemEditorPriceRule, true},       {&TFormMain::dxTileControl1ItemEditorTaxRate, true},
        {&TFormMain::dxTileControl1ItemEditorMeasurementUnit, true}, {&TFormMain::dxTileControl1ItemEditorCompany, true},
        {&TFormMain::dxTileControl1ItemEditorTickets, true},         {&TFormMain::dxTileControl1ItemEditorTicketNumber, true},
        {&TFormMain::dxTileControl1ItemEditorTicketPrinter, true},   {&TFormMain::dxTileControl1ItemInvoices, false},
    };
    for (const auto &entry : editors) {
        Ui::TileItem *tile = form->*entry.tile;
        SCOPED_TRACE(tile->text().toStdString());
        TFrameEditor *editor = open(tile);
        ASSERT_NE(editor, nullptr);
        Data::Dataset *rows = rowsOf(editor);
        ASSERT_NE(rows, nullptr);
        QToolButton *sideNew = navItemButton(form->dxNavBar1ItemFileNew);
        ASSERT_NE(sideNew, nullptr);
        settle();
        EXPECT_EQ(sideNew->isEnabled(), entry.takesRows) << "the side bar's New";
        EXPECT_EQ(editor->ActionFileNew->isEnabled(), entry.takesRows) << "New and its key";
        if (QToolButton *insert = navigatorInsert(editor); insert && !insert->isHidden())
            EXPECT_EQ(insert->isEnabled(), entry.takesRows) << "the navigator's +";
        // Every road to New: the side bar, the navigator's +, Ctrl+N.
        QTest::mouseClick(sideNew, Qt::LeftButton);
        settle();
        if (QToolButton *insert = navigatorInsert(editor); insert && !insert->isHidden()) {
            if (rows->isEditing())
                rows->cancel();
            QTest::mouseClick(insert, Qt::LeftButton);
            settle();
        }
        if (rows->isEditing())
            rows->cancel();
        editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->table()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
        settle();
        EXPECT_EQ(rows->state(), entry.takesRows ? Data::DatasetState::Insert : Data::DatasetState::Browse);
        EXPECT_FALSE(refusalTold()) << answers->texts().join(QStringLiteral(" | ")).toStdString();
        // A greyed New says what adds the rows instead.
        if (!entry.takesRows)
            EXPECT_EQ(editor->ActionFileNew->toolTip(), QStringLiteral("Invoices are made from tickets by Post Tickets: none is added here"));
        if (rows->isEditing())
            rows->cancel();
        ASSERT_NO_FATAL_FAILURE(goHome());
    }
}

// New from each road, then keys typed at once: they land in the new row's first field, and Save
// from the side bar stores them.
TEST_F(NewRowOnTheSideBar, KeysTypedRightAfterNewGoIntoTheNewRowsFirstField)
{
    enum class Road { SideBar, NavigatorPlus, CtrlN };
    const struct {
        const char *name;
        Road road;
    } roads[] = {{"the side bar", Road::SideBar}, {"the navigator's +", Road::NavigatorPlus}, {"Ctrl+N", Road::CtrlN}};
    const struct {
        Ui::TileItem *TFormMain::*tile;
        const char *firstField;
    } editors[] = {{&TFormMain::dxTileControl1ItemEditorCustomer, "customer_id"},
                   {&TFormMain::dxTileControl1ItemEditorMaterial, "material_code"},
                   {&TFormMain::dxTileControl1ItemEditorCarrier, "carrier_id"}};
    int made = 0;
    for (const auto &entry : editors) {
        for (const auto &road : roads) {
            Ui::TileItem *tile = form->*entry.tile;
            SCOPED_TRACE(tile->text().toStdString() + " from " + road.name);
            TFrameEditor *editor = open(tile);
            ASSERT_NE(editor, nullptr);
            Data::Dataset *rows = rowsOf(editor);
            ASSERT_NE(rows, nullptr);
            const QString field = QLatin1String(entry.firstField);
            switch (road.road) {
            case Road::SideBar: clickNavItem(form->dxNavBar1ItemFileNew); break;
            case Road::NavigatorPlus: QTest::mouseClick(navigatorInsert(editor), Qt::LeftButton); break;
            case Road::CtrlN:
                // The key of a screen is heard once the screen holds the focus: a click into its list first.
                QTest::mouseClick(editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1->table()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
                settle();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::ControlModifier);
                break;
            }
            settle();
            ASSERT_EQ(rows->state(), Data::DatasetState::Insert);
            QWidget *focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr) << "nothing takes the keys";
            ASSERT_TRUE(editor->isAncestorOf(focused)) << "the keys go to " << focused->metaObject()->className() << " "
                                                       << focused->objectName().toStdString();
            const QString typed = QStringLiteral("K%1").arg(++made);
            // Key by key to whatever holds the focus, as a keyboard sends them: the first key
            // may open the cell's editor, which takes the rest.
            for (const QChar key : typed) {
                QTest::keyClicks(QApplication::focusWidget(), QString(key));
                QCoreApplication::processEvents();
            }
            settle();
            clickNavItem(form->dxNavBar1ItemFileSave);
            settle();
            EXPECT_EQ(rows->state(), Data::DatasetState::Browse) << answers->texts().join(QStringLiteral(" | ")).toStdString();
            // The stored row holds the keys in its first field, and in no other.
            QStringList holding;
            for (const Data::Field *candidate : rows->fields())
                if (candidate->asString() == typed)
                    holding << candidate->fieldName();
            EXPECT_EQ(holding.join(QLatin1Char(',')).toStdString(), field.toStdString()) << "the fields holding the keys";
            rows->refresh();
            EXPECT_TRUE(rows->locate(field, typed)) << "stored in " << field.toStdString();
            ASSERT_NO_FATAL_FAILURE(goHome());
        }
    }
}

} // namespace
