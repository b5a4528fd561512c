#include <QDesktopServices>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>
#include <QTabBar>
#include <QToolButton>

#include "EditorFixture.h"
#include "MasterData/Editors/FrameEditorOrder.h"
#include "MasterData/Modules/ChooserAnswerer.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Ui/Grid.h"
#include "Platform/Ui/GridColumn.h"
#include "Platform/Ui/GridTableView.h"
#include "Platform/Report/PreviewControl.h"
#include "Platform/Report/ReportEngine.h"
#include "Platform/Report/ReportPreview.h"
#include "Platform/Sys/Privileges.h"
#include "Platform/Ui/MarkupLabel.h"
#include "support/FileDialogAnswer.h"

namespace {

// A customer with an order of two materials, each with a Location 2, and a customer without
// orders, on the Orders tile.
class OrderEditorTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (!ready)
            return;
        TDMOrder::UpdateSchema();
        run("INSERT INTO vndrel30_customer (customer_id, name, company_id) VALUES ('ACME', 'Acme Gravel', 'C1'), ('BARE', 'Bare Ltd', 'C1')");
        run("INSERT INTO vndrel30_contract (contract_id, customer_id, company_id, customer_row_id, description) VALUES "
            "('O-1', 'ACME', 'C1', (SELECT row_id FROM vndrel30_customer WHERE customer_id = 'ACME'), 'First')");
        for (const char *item : {"SAND", "FILL"}) {
            run(QStringLiteral("INSERT INTO vndrel30_contract_item (contract_id, contract_row_id, item, material_code) VALUES "
                               "('O-1', (SELECT row_id FROM vndrel30_contract), '%1', '%1')")
                    .arg(QLatin1String(item)));
            run(QStringLiteral("INSERT INTO vndrel30_station (contract_id, contract_row_id, item, description) VALUES "
                               "('O-1', (SELECT row_id FROM vndrel30_contract), '%1', 'Dock %1')")
                    .arg(QLatin1String(item)));
        }
    }

    void run(const QString &sql) const { module->GetConnection()->execSQL(sql); }

    TFrameEditorOrder *open(OpenTile &tile)
    {
        tile = openTile(QStringLiteral("TFrameEditorOrder"));
        return qobject_cast<TFrameEditorOrder *>(tile.page);
    }
    static void chooseCustomer(TFrameEditorOrder *editor, const char *id)
    {
        ASSERT_TRUE(editor->OrderModule->CustomerModule->QueryCustomer->locate(QStringLiteral("customer_id"), QLatin1String(id)));
    }

    ChooserAnswerer chooser;
};

TEST_P(OrderEditorTest, ACustomerWithoutOrdersLeavesTheDetailsEmptyAndDisabled)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    ASSERT_NE(editor, nullptr);
    chooseCustomer(editor, "BARE");
    EXPECT_TRUE(editor->dxFormattedLabelOrderDetails->markup().endsWith("Details for Order:[/URL] [/B]"))
        << editor->dxFormattedLabelOrderDetails->markup().toStdString();
    EXPECT_TRUE(editor->dxFormattedLabelOrders->markup().endsWith("Orders for Customer:[/URL] BARE[/B]"));
    EXPECT_FALSE(editor->cxGridOrderDetail->isEnabled());
    chooseCustomer(editor, "ACME");
    EXPECT_TRUE(editor->dxFormattedLabelOrderDetails->markup().endsWith("Details for Order:[/URL] O-1[/B]"));
    EXPECT_TRUE(editor->cxGridOrderDetail->isEnabled());
    leaveTile(tile);
}

TEST_P(OrderEditorTest, TheLocation2ItemColumnLimitsTheListToTheCurrentMaterial)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    ASSERT_TRUE(editor->OrderModule->QueryItems->locate(QStringLiteral("item"), QStringLiteral("FILL")));
    Ui::GridTableView *view = editor->cxGridOrderDetailDBTableViewStation;
    Ui::GridColumn *item = nullptr;
    for (int index = 0; index < view->columnCount(); ++index)
        if (view->column(index)->fieldName == "item")
            item = view->column(index);
    ASSERT_NE(item, nullptr);
    Data::Dataset *stations = editor->OrderModule->QueryStation;
    // As the header's quick customisation shows the column.
    item->visible = true;
    view->columnsChanged();
    emit view->headerMenuItemClicked(QStringLiteral("item"));
    EXPECT_EQ(stations->recordCount(), 1);
    EXPECT_EQ(stations->fieldByName("description")->asString(), "Dock FILL");
    item->visible = false;
    view->columnsChanged();
    emit view->headerMenuItemClicked(QStringLiteral("item"));
    EXPECT_EQ(stations->recordCount(), 2) << "with the column hidden every Location 2 of the order shows";
    leaveTile(tile);
}

TEST_P(OrderEditorTest, TheInspectorButtonsWaitWhileARecordIsEditedAndLeavingAsksToSave)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    chooseCustomer(editor, "ACME");
    editor->cxGridOrderEnter();
    EXPECT_EQ(editor->cxLabelTableName->text(), "Order");
    EXPECT_TRUE(editor->InspectorButtonAddMaterials->isVisible() || !editor->isVisible());
    EXPECT_TRUE(editor->InspectorButtonAddMaterials->isEnabled());
    Data::Dataset *orders = editor->OrderModule->QueryOrder;
    orders->edit();
    EXPECT_FALSE(editor->InspectorButtonAddMaterials->isEnabled());
    EXPECT_FALSE(editor->InspectorButtonResetTotals->isEnabled());
    orders->cancel();
    EXPECT_TRUE(editor->InspectorButtonAddZones->isEnabled());

    // A pending change of the inspector shown is not lost without a word on leaving.
    orders->edit();
    orders->fieldByName("description")->setAsString("Changed");
    answerer->setButton(Ui::mbYes);
    const qsizetype shown = dialogs().size();
    leaveTile(tile);
    ASSERT_EQ(dialogs().size(), shown + 1);
    EXPECT_EQ(dialogs().last(), "Save changes?");
    EXPECT_EQ(scalar(module->GetConnection(), "SELECT description FROM vndrel30_contract").toString(), "Changed") << "Yes posts";
}

TEST_P(OrderEditorTest, TheFormatFilesDefaultAtTheFirstStartAndResetRemovesTheLayoutFile)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    EXPECT_EQ(editor->OrderFormatFileName, QDir(reports).filePath("Order.fr3"));
    EXPECT_EQ(editor->QuoteFormatFileName, QDir(reports).filePath("Quote.fr3"));
    const QString layoutFile = editor->LayoutFileName;
    EXPECT_EQ(layoutFile, QDir(QDir(TDMFolderUtils().GetLayoutFolder()).filePath("FrameEditorOrder")).filePath("FrameEditorOrder_layout.ini"));
    const QString gridFile = editor->GridLayoutFileName(editor->cxGridOrderDBTableView1);
    leaveTile(tile);
    EXPECT_TRUE(QFileInfo::exists(layoutFile));
    EXPECT_TRUE(QFileInfo::exists(gridFile)) << "one file per grid view";

    editor = open(tile);
    editor->ActionLayoutReset->trigger();
    EXPECT_FALSE(QFileInfo::exists(layoutFile));
    EXPECT_TRUE(QFileInfo::exists(gridFile)) << "Reset leaves the grid files";
    leaveTile(tile);
}

// Notes the texts of each report preview that opens, then closes it.
class PreviewCloser {
public:
    PreviewCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *preview = qobject_cast<Report::ReportPreview *>(QApplication::activeModalWidget());
            if (!preview || !preview->isVisible())
                return;
            QStringList texts;
            for (const Report::PreparedPage &page : preview->control()->engine()->preparedPages())
                for (const Report::PreparedItem &item : page.items)
                    texts << item.text;
            shown << texts.join(QLatin1Char('\n'));
            preview->close();
        });
        m_timer.start(20);
    }
    QStringList shown;

private:
    QTimer m_timer;
};

// Stands in for the desktop's layout editor.
class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl &url) { files << url.toLocalFile(); }

public:
    QStringList files;
};

TEST_P(OrderEditorTest, CtrlPPreviewsTheQuoteThroughTheFormatChosenAndTheEditorKeepsIt)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorOrder *editor = open(tile);
    const QString reports = QDir(TDMFolderUtils().GetDataFolder()).filePath("Report");
    const QString shipped = QDir(reports).filePath("Quote-2026.fr3");
    const QString orderFormat = editor->OrderFormatFileName;
    ASSERT_FALSE(QFileInfo::exists(editor->QuoteFormatFileName)) << "a first start names a Quote.fr3 the site has not made";
    host->show();
    QApplication::setActiveWindow(host.get());
    editor->cxGridOrderDBTableView1->setFocus();
    QApplication::processEvents();
    {
        FileDialogAnswer answer(shipped);
        PreviewCloser previews;
        QTest::keyClick(editor->cxGridOrderDBTableView1, Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown[0].title, "Select a Quote Format");
        EXPECT_EQ(answer.shown[0].folder, QDir(reports).absolutePath());
        ASSERT_EQ(previews.shown.size(), 1);
        EXPECT_TRUE(previews.shown[0].contains("Quote # O-1")) << previews.shown[0].toStdString();
        EXPECT_TRUE(previews.shown[0].contains("\nSAND\n"));
    }
    EXPECT_EQ(editor->QuoteFormatFileName, shipped);
    EXPECT_EQ(editor->OrderFormatFileName, orderFormat) << "printing the quote leaves the order's format";
    leaveTile(tile);

    // The next start prints with the file chosen, without a question.
    editor = open(tile);
    EXPECT_EQ(editor->QuoteFormatFileName, shipped);
    {
        FileDialogAnswer answer;
        PreviewCloser previews;
        editor->ActionPrintQuote->trigger();
        EXPECT_TRUE(answer.shown.isEmpty());
        EXPECT_EQ(previews.shown.size(), 1);
    }
    // The order's format the same way: a cancelled dialog prints nothing and keeps the path.
    {
        FileDialogAnswer answer;
        PreviewCloser previews;
        editor->ActionPrintOrder->trigger();
        EXPECT_EQ(answer.shown.size(), 1);
        ASSERT_EQ(previews.shown.size(), 1);
        EXPECT_TRUE(previews.shown[0].isEmpty());
    }
    EXPECT_EQ(editor->OrderFormatFileName, orderFormat);

    // The designer opens the quote's format for the order.
    EXPECT_TRUE(editor->ActionReportDesigner->isVisible());
    EXPECT_EQ(editor->ActionReportDesigner->isEnabled(), Sys::IsUserInAdministratorsGroup() || Sys::IsProcessElevated());
    UrlCatcher opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    editor->ActionReportDesignerExecute();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(opened.files, QStringList{shipped});
    leaveTile(tile);
}

INSTANTIATE_TEST_SUITE_P(Engines, OrderEditorTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

TEST(OrderEditorSizes, TheGroupsTakeTheirShareOfTheMainWindow)
{
    EXPECT_EQ(TFrameEditorOrder::RightGroupWidth(1000), 449);
    EXPECT_EQ(TFrameEditorOrder::OrdersGroupHeight(1000), 600);
    EXPECT_EQ(TFrameEditorOrder::DetailsGroupHeight(1000), 300);
}

} // namespace

#include "OrderEditorTest.moc"
