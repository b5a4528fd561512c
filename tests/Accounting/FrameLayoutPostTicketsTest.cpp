#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "Accounting/Screens/FrameLayoutPostTickets.h"
#include "Helper/Services/DMSystem.h"
#include "MasterData/Modules/Support/MasterDataSchema.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "PostingFixture.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Shell/TileScreens.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/Dialogs.h"

namespace {

using Button = Ui::WizardControl::Button;

// The Post Tickets tile's screen over a SQLite database with a few tickets, opened and freed as
// the main window does.
class FramePostTickets : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        ASSERT_TRUE(makeTables(TicketEngine::SQLite));
        addCustomer("ACME", 0);
        db()->execSQL("UPDATE vndrel30_ticket_number SET description = 'Yard A' WHERE table_name = 'tickets_a'");
        UpdateMasterDataSchemas();
        DMLookupTables->LoadTicketTables();
        DMLookupTables->LoadPaymentTerms();
        QDir(TDMFolderUtils().GetLayoutFolder()).removeRecursively();
        QFile::remove(QDir(TDMFolderUtils().GetDataFolder()).filePath("Payment Terms.ini"));
        {
            TWeighOutSettings settings;
            settings.DefaultTicketTable = QStringLiteral("tickets_a");
            settings.Save();
        }
        RegisterPostTicketsScreen();
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
    }

    void TearDown() override
    {
        frame.reset();
        host.reset();
        QFile::remove(QDir(TDMFolderUtils().GetDataFolder()).filePath("Payment Terms.ini"));
        TileScreens::Unregister("TFrameLayoutPostTickets");
        PostingFixture::TearDown();
    }

    TFrameLayoutPostTickets *open()
    {
        const TTileScreen *screen = TileScreens::Find("TFrameLayoutPostTickets");
        EXPECT_NE(screen, nullptr);
        TTileScreenContext context;
        context.mainWindow = host.get();
        frame.reset(qobject_cast<TFrameLayoutPostTickets *>(screen->create(context)));
        return frame.get();
    }

    Ui::WizardControl *wizard() { return frame->dxWizardControlPostTickets; }
    void click(Button kind) { wizard()->button(kind)->click(); }
    static void focusIn(QWidget *widget)
    {
        QFocusEvent event(QEvent::FocusIn);
        QApplication::sendEvent(widget, &event);
    }

    std::unique_ptr<QWidget> host;
    std::unique_ptr<TFrameLayoutPostTickets> frame;
};

TEST_F(FramePostTickets, FirstStartProposesTheDefaultsAndMakesTheInvoiceTables)
{
    db()->execSQL("DELETE FROM invoice_number");
    TFrameLayoutPostTickets *f = open();
    EXPECT_EQ(count("SELECT COUNT(*) FROM invoice_number"), 1);
    EXPECT_TRUE(module->TableExists("vndrel30_invoice"));
    EXPECT_EQ(wizard()->activePageIndex(), 0);
    EXPECT_EQ(wizard()->button(Button::Finish)->text(), "&Post");
    EXPECT_TRUE(f->cxRadioButtonPostAll->isChecked());
    EXPECT_TRUE(f->cxRadioButtonExcludePaymentTerms->isChecked());
    EXPECT_FALSE(f->cxCheckListBoxPaymentTerms->isEnabled());
    ASSERT_EQ(f->cxCheckListBoxPaymentTerms->count(), DMLookupTables->DataSourcePaymentTerms->dataSet()->recordCount());
    EXPECT_GT(f->cxCheckListBoxPaymentTerms->count(), 0);
    for (int i = 0; i < f->cxCheckListBoxPaymentTerms->count(); ++i)
        EXPECT_EQ(f->cxCheckListBoxPaymentTerms->item(i)->checkState(), Qt::Unchecked);
    for (QCheckBox *box : {f->cxCheckBoxGroupByTicket, f->cxCheckBoxGroupByDate, f->cxCheckBoxGroupByOrder, f->cxCheckBoxGroupByItem,
                           f->cxCheckBoxGroupByPurchaseOrder, f->cxCheckBoxGroupByPlacedAt})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(f->cxCheckBoxGroupByItem->isEnabled());
    EXPECT_TRUE(f->cxRadioButtonPostDateRange->isChecked());
    EXPECT_EQ(f->cxDateEditStartDate->date(), TFrameLayoutPostTickets::EmptyDate());
    EXPECT_EQ(f->cxDateEditEndDate->date(), TFrameLayoutPostTickets::EmptyDate());
    EXPECT_EQ(f->cxDateEditInvoiceDate->date(), QDate::currentDate());
    EXPECT_FALSE(f->cxCheckBoxExport->isChecked());
    EXPECT_TRUE(f->cxRadioButtonQuickBooks->isChecked());
    EXPECT_EQ(f->cxLookupComboBoxTableName->currentData().toString(), "tickets_a");
    EXPECT_EQ(f->cxLookupComboBoxTableName->currentText(), "Yard A");
    EXPECT_TRUE(f->ButtonRestart->isHidden());
    EXPECT_TRUE(f->ButtonSettings->isHidden());
    wizard()->setActivePageIndex(6);
    EXPECT_EQ(f->cxButtonEditImportFileFolderName->text(), GetDMSystem()->GetDocumentsFolder());
    EXPECT_FALSE(f->cxRadioButtonQuickBooks->isEnabled());
    EXPECT_FALSE(f->cxRadioButtonCustom->isEnabled());
}

TEST_F(FramePostTickets, ASecondStartRestoresTheChoicesButNotANewPaymentTerm)
{
    {
        TFrameLayoutPostTickets *f = open();
        f->cxRadioButtonIncludePaymentTerms->setChecked(true);
        f->cxCheckListBoxPaymentTerms->item(1)->setCheckState(Qt::Checked);
        f->cxCheckBoxGroupByDate->setChecked(true);
        f->cxCheckBoxGroupByPurchaseOrder->setChecked(true);
        f->cxCheckBoxExport->setChecked(true);
        f->cxRadioButtonCustom->setChecked(true);
        f->cxComboBoxQuickBooksTaxCode->setCurrentText("HON");
        f->cxButtonEditImportFileFolderName->setText("/tmp/exports");
        f->cxTextEditFileName->setText("invoices.csv");
        f->cxRadioButtonPostByCustomer->setChecked(true);
        frame.reset();
    }
    const int terms = DMLookupTables->DataSourcePaymentTerms->dataSet()->recordCount();
    QFile ini(QDir(TDMFolderUtils().GetDataFolder()).filePath("Payment Terms.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Payment Terms]\nNet 10=10\nNet 30=30\nCash on Delivery=77\n");
    ini.close();
    DMLookupTables->LoadPaymentTerms();

    TFrameLayoutPostTickets *f = open();
    EXPECT_TRUE(f->cxRadioButtonIncludePaymentTerms->isChecked());
    EXPECT_TRUE(f->cxCheckListBoxPaymentTerms->isEnabled());
    ASSERT_EQ(f->cxCheckListBoxPaymentTerms->count(), terms);
    EXPECT_EQ(f->cxCheckListBoxPaymentTerms->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(f->cxCheckListBoxPaymentTerms->item(0)->checkState(), Qt::Unchecked);
    for (int i = 0; i < f->cxCheckListBoxPaymentTerms->count(); ++i)
        EXPECT_NE(f->cxCheckListBoxPaymentTerms->item(i)->text(), "Cash on Delivery");
    EXPECT_TRUE(f->cxCheckBoxGroupByDate->isChecked());
    EXPECT_TRUE(f->cxCheckBoxGroupByPurchaseOrder->isChecked());
    EXPECT_TRUE(f->cxCheckBoxExport->isChecked());
    EXPECT_TRUE(f->cxRadioButtonCustom->isChecked());
    EXPECT_FALSE(f->cxRadioButtonQuickBooks->isChecked());
    EXPECT_FALSE(f->cxTextEditFileName->isHidden());
    EXPECT_EQ(f->cxComboBoxQuickBooksTaxCode->currentText(), "HON");
    EXPECT_EQ(f->cxButtonEditImportFileFolderName->text(), "/tmp/exports");
    EXPECT_EQ(f->cxTextEditFileName->text(), "invoices.csv");
    // Which tickets is chosen afresh every time.
    EXPECT_TRUE(f->cxRadioButtonPostAll->isChecked());
}

// The "QuickBooks Online" engines differ between entering the page and changing the export
// box; "Sage 300 (Transfer)" and "Create AR import file" need PostgreSQL.
TEST_F(FramePostTickets, ExportPageEnablingFollowsTheEngineKind)
{
    struct Case {
        Data::Engine engine;
        bool onlineOnEntry, onlineOnChange, transfer;
    } cases[] = {
        {Data::Engine::SQLite, true, true, false},    {Data::Engine::PostgreSQL, true, true, true},
        {Data::Engine::MSSQL, false, true, false},    {Data::Engine::ASA, true, false, false},
        {Data::Engine::MySQL, false, false, false},
    };
    TFrameLayoutPostTickets *f = open();
    f->cxCheckBoxExport->setChecked(true);
    for (const Case &c : cases) {
        f->EngineKindOverride = c.engine;
        f->cxRadioButtonQuickBooks->setChecked(true);
        wizard()->setActivePageIndex(5);
        wizard()->setActivePageIndex(6);
        const int engine = int(c.engine);
        EXPECT_EQ(f->cxRadioButtonQuickBooksOnline->isEnabled(), c.onlineOnEntry) << engine;
        EXPECT_EQ(f->cxRadioButtonSage300InternalTransfer->isEnabled(), c.transfer) << engine;
        EXPECT_TRUE(f->cxRadioButtonSage50SalesOrder->isEnabled()) << engine;
        EXPECT_TRUE(f->cxComboBoxQuickBooksTaxCode->isEnabled()) << engine;
        EXPECT_FALSE(f->ButtonSettings->isHidden()) << engine;
        f->cxCheckBoxExport->setChecked(false);
        EXPECT_FALSE(f->cxRadioButtonQuickBooksOnline->isEnabled()) << engine;
        EXPECT_FALSE(f->cxRadioButtonMaestro->isEnabled()) << engine;
        f->cxCheckBoxExport->setChecked(true);
        EXPECT_EQ(f->cxRadioButtonQuickBooksOnline->isEnabled(), c.onlineOnChange) << engine;
        f->cxRadioButtonSage300->setChecked(true);
        EXPECT_EQ(f->cxCheckBoxCreateARImportFile->isEnabled(), c.transfer) << engine;
        EXPECT_FALSE(f->cxComboBoxQuickBooksTaxCode->isEnabled()) << engine;
        f->cxRadioButtonSageExcel->setChecked(true);
        EXPECT_FALSE(f->cxRadioButtonSage300->isChecked()) << engine;
        EXPECT_FALSE(f->cxCheckBoxCreateARImportFile->isEnabled()) << engine;
    }
}

TEST_F(FramePostTickets, TicketNumberExcludesTheOtherKeysAndOneOrderTicksOrderID)
{
    TFrameLayoutPostTickets *f = open();
    f->cxCheckBoxGroupByOrder->setChecked(true);
    f->cxCheckBoxGroupByItem->setChecked(true);
    f->cxCheckBoxGroupByDate->setChecked(true);
    f->cxCheckBoxGroupByTicket->setChecked(true);
    for (QCheckBox *box : {f->cxCheckBoxGroupByDate, f->cxCheckBoxGroupByOrder, f->cxCheckBoxGroupByItem, f->cxCheckBoxGroupByPurchaseOrder,
                           f->cxCheckBoxGroupByPlacedAt}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    }
    f->cxCheckBoxGroupByTicket->setChecked(false);
    for (QCheckBox *box : {f->cxCheckBoxGroupByDate, f->cxCheckBoxGroupByOrder, f->cxCheckBoxGroupByPurchaseOrder, f->cxCheckBoxGroupByPlacedAt})
        EXPECT_TRUE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_FALSE(f->cxCheckBoxGroupByItem->isEnabled());
    focusIn(f->cxLookupComboBoxContractID);
    EXPECT_TRUE(f->cxRadioButtonPostByOrder->isChecked());
    EXPECT_TRUE(f->cxCheckBoxGroupByOrder->isChecked());
    EXPECT_TRUE(f->cxCheckBoxGroupByItem->isEnabled());
    f->cxCheckBoxGroupByItem->setChecked(true);
    f->cxRadioButtonPostAll->setChecked(true);
    ASSERT_GT(f->cxLookupComboBoxCustomerID1->count(), 0);
    f->cxLookupComboBoxCustomerID1->setCurrentIndex(0);
    QTest::keyClick(f->cxLookupComboBoxCustomerID1, Qt::Key_Delete);
    EXPECT_EQ(f->cxLookupComboBoxCustomerID1->currentText(), QString());
    EXPECT_FALSE(f->cxCheckBoxGroupByOrder->isChecked());
    EXPECT_FALSE(f->cxCheckBoxGroupByItem->isChecked());
}

TEST_F(FramePostTickets, AllPaymentTermsUnticksEveryTerm)
{
    TFrameLayoutPostTickets *f = open();
    f->cxRadioButtonIncludePaymentTerms->setChecked(true);
    f->cxButtonPaymentTermsCheckAll->click();
    for (int i = 0; i < f->cxCheckListBoxPaymentTerms->count(); ++i)
        EXPECT_EQ(f->cxCheckListBoxPaymentTerms->item(i)->checkState(), Qt::Checked);
    f->cxRadioButtonExcludePaymentTerms->setChecked(true);
    EXPECT_FALSE(f->cxCheckListBoxPaymentTerms->isEnabled());
    EXPECT_FALSE(f->cxButtonPaymentTermsCheckAll->isEnabled());
    for (int i = 0; i < f->cxCheckListBoxPaymentTerms->count(); ++i)
        EXPECT_EQ(f->cxCheckListBoxPaymentTerms->item(i)->checkState(), Qt::Unchecked);
}

TEST_F(FramePostTickets, FocusEnteringADateBoxChoosesTheDateRange)
{
    TFrameLayoutPostTickets *f = open();
    for (QDateEdit *edit : {f->cxDateEditStartDate, f->cxDateEditEndDate, f->cxDateEditInvoiceDate}) {
        f->cxRadioButtonPostAllDates->setChecked(true);
        focusIn(edit);
        EXPECT_TRUE(f->cxRadioButtonPostDateRange->isChecked()) << edit->objectName().toStdString();
    }
}

TEST_F(FramePostTickets, FinishPostsOnceAndRestartLeadsBackToTheFirstPage)
{
    const int a = addTicket({17, QStringLiteral("A"), "2023-01-10"});
    addTicket({18, QStringLiteral("B"), "2023-01-11"});
    TFrameLayoutPostTickets *f = open();
    for (int page = 1; page <= 7; ++page)
        click(Button::Next);
    ASSERT_EQ(wizard()->activePageIndex(), 7);
    EXPECT_FALSE(f->ButtonRestart->isHidden());
    f->cxRadioButtonPostAllDates->setChecked(true);
    f->cxDateEditInvoiceDate->setDate(QDate(2023, 2, 1));
    f->cxTextEditNextInvoiceNumber->setText("500");
    click(Button::Finish);
    EXPECT_EQ(invoiceOf(a), 500);
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]2[/b]");
    EXPECT_FALSE(f->cxFormattedLabelInvoiceCount->isHidden());
    EXPECT_EQ(f->cxTextEditNextInvoiceNumber->text(), "502");
    EXPECT_EQ(f->cxProgressBar1->value(), 2);
    EXPECT_EQ(f->FirstInvoiceNumber, 500);
    EXPECT_EQ(f->LastInvoiceNumber, 501);
    EXPECT_EQ(f->TableName, "tickets_a");
    EXPECT_FALSE(wizard()->button(Button::Finish)->isEnabled());
    EXPECT_FALSE(wizard()->button(Button::Back)->isEnabled());

    f->cxDateEditStartDate->setDate(QDate(2023, 1, 1));
    f->ButtonRestart->click();
    EXPECT_EQ(wizard()->activePageIndex(), 0);
    EXPECT_TRUE(wizard()->button(Button::Finish)->isEnabled());
    EXPECT_TRUE(wizard()->button(Button::Back)->isEnabled());
    EXPECT_EQ(f->cxDateEditStartDate->date(), TFrameLayoutPostTickets::EmptyDate());
    EXPECT_TRUE(f->cxFormattedLabelInvoiceCount->isHidden());
    EXPECT_TRUE(f->cxRadioButtonPostAllDates->isChecked());
}

TEST_F(FramePostTickets, ARefusedRunShowsWhyWritesNothingAndKeepsBackAvailable)
{
    const int a = addTicket({17});
    TFrameLayoutPostTickets *f = open();
    wizard()->setActivePageIndex(7);
    f->cxRadioButtonPostAllDates->setChecked(true);
    f->cxTextEditNextInvoiceNumber->setText("abc");
    click(Button::Finish);
    ASSERT_FALSE(answerer->texts().isEmpty());
    EXPECT_TRUE(answerer->texts().last().contains(TTicketPosting::BadStartMessage)) << answerer->texts().last().toStdString();
    EXPECT_EQ(invoiceOf(a), -1);
    EXPECT_EQ(f->cxTextEditNextInvoiceNumber->text(), "abc");
    EXPECT_EQ(f->cxFormattedLabelInvoiceCount->markup(), "Total invoices created: [b]0[/b]");
    EXPECT_TRUE(wizard()->button(Button::Back)->isEnabled());
}

} // namespace
