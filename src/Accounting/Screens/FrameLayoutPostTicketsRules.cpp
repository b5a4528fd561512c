// The page entries, the wizard's buttons and the rules that keep the controls of each page
// consistent with each other.
#include "Accounting/Screens/FrameLayoutPostTickets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include "Accounting/PostTickets/PostTicketsExport.h"
#include "Database/DMDatabase.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/SystemHelpers.h"
#include "MasterData/Modules/DMOrder.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Tickets/Settings/WeighOutSettings.h"

// An override, once set, decides the engine without touching the database. Without one, DMDatabase
// and its connection must exist, because neither is checked here.
Data::Engine TFrameLayoutPostTickets::EngineKind() const
{
    if (EngineKindOverride)
        return *EngineKindOverride;
    return DMDatabase->GetConnection()->rdbmsKind();
}

// Prepares a page as it is about to open; the index counts pages from 0, so 7 is the page with the
// starting number. Pages 2 and 5 have no case and need no preparation beyond hiding the two extra
// buttons.
void TFrameLayoutPostTickets::dxWizardControlPostTicketsPageChanging(int newIndex)
{
    // Page changes that come before the order module is set are ignored, since the later steps
    // read through it.
    if (!DMOrder)
        return;
    // Both extra buttons start hidden on each change; just the export page and the number page
    // bring one back below.
    ButtonSettings->hide();
    ButtonRestart->hide();
    Ui::WizardControl *w = dxWizardControlPostTickets;
    switch (newIndex) {
    case 0:
        // A finished run leaves Finish and Back disabled, and Restart leads here, so both must be
        // enabled again or the wizard could not be run a second time.
        w->button(Ui::WizardControl::Button::Finish)->setEnabled(true);
        w->button(Ui::WizardControl::Button::Back)->setEnabled(true);
        emptyDates();
        break;
    case 1:
        if (DMLookupTables) {
            // The combo follows the table name held by the lookup module, the same source
            // PostAndExport reads. A name that is not in the list gives -1, and the combo then
            // keeps its present choice.
            const int index = cxLookupComboBoxTableName->findData(DMLookupTables->GetTicketTableName());
            if (index >= 0)
                cxLookupComboBoxTableName->setCurrentIndex(index);
        }
        break;
    case 3: {
        Data::Dataset *customers = DMOrder->DataSourceCustomer->dataSet();
        const QString customer = customers && customers->isActive() && !customers->isEmpty()
                                     ? customers->fieldByName(QStringLiteral("customer_id"))->asString()
                                     : QString();
        // The flag keeps the combos' change handlers from acting on these settings: they would
        // otherwise empty the dates and move the customer row while it is being shown. A customer
        // that is not in the list gives index -1, so no choice.
        FFillingCombos = true;
        cxLookupComboBoxCustomerID1->setCurrentIndex(cxLookupComboBoxCustomerID1->findText(customer));
        cxLookupComboBoxCustomerID2->setCurrentIndex(cxLookupComboBoxCustomerID2->findText(customer));
        fillOrderCombo();
        // fillOrderCombo puts the flag back to what it found, which is true here, so it has to be
        // dropped explicitly.
        FFillingCombos = false;
        break;
    }
    case 4:
        // A proposal that cannot be read leaves the dates as they are; the page still opens.
        try {
            ProposeTicketDates();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
        break;
    case 6:
        // Engine and site rules are applied on each entry, so the controls match the present
        // choices before the clerk sees them.
        applyExportPageEntryRules();
        // Filled only when blank, so a folder already entered survives leaving the page and coming
        // back.
        if (cxButtonEditImportFileFolderName->text().isEmpty())
            cxButtonEditImportFileFolderName->setText(GetDMSystem()->GetDocumentsFolder());
        // Finish is disabled at the start of a run and stays so when the run fails. Going Back to
        // this page enables it for another try.
        w->button(Ui::WizardControl::Button::Finish)->setEnabled(true);
        ButtonSettings->setVisible(cxCheckBoxExport->isChecked());
        break;
    case 7:
        // As with the dates, a number that cannot be proposed is reported and the page still
        // opens, leaving the box as it was.
        try {
            ProposeNextInvoiceNumber();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
        cxFormattedLabelInvoiceCount->hide();
        cxProgressBar1->setValue(0);
        ButtonRestart->show();
        break;
    default: break;
    }
}

void TFrameLayoutPostTickets::dxWizardControlPostTicketsButtonClick(Ui::WizardControl::Button kind, bool &handled)
{
    Ui::WizardControl *w = dxWizardControlPostTickets;
    switch (kind) {
    case Ui::WizardControl::Button::Finish:
        // Disabled before the run starts because the window keeps answering while the tickets are
        // posted; a second click could otherwise start a second run.
        w->button(Ui::WizardControl::Button::Finish)->setEnabled(false);
        handled = true;
        try {
            PostAndExport();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
            return;
        }
        // Set by refused export choices, by a cancelled run and by a failed one. Leaving here
        // keeps Back available, so the clerk can change the choices.
        if (FRunFailed)
            return;
        // One run per visit of the last page: only Restart leads back.
        w->button(Ui::WizardControl::Button::Finish)->setEnabled(false);
        w->button(Ui::WizardControl::Button::Back)->setEnabled(false);
        break;
    case Ui::WizardControl::Button::Help:
        // The help file has no topic numbers on Linux: its start page opens.
        ShowHelpTopicOrTell(Ui::HelpFile(), QString::number(HelpContext));
        handled = true;
        break;
    case Ui::WizardControl::Button::Cancel: handled = true; break;
    default: break;
    }
}

// Clears the last run's results from the page before leaving it. The choices themselves are not
// reset here; entering page 0 empties the dates and enables the buttons again.
void TFrameLayoutPostTickets::ButtonRestartClick()
{
    cxProgressBar1->setValue(0);
    cxFormattedLabelInvoiceCount->hide();
    cxLabelViewContents->hide();
    dxFormattedLabelExportFileName->hide();
    cxButtonOpenFolder->hide();
    cxButtonEmailImportFile->hide();
    dxWizardControlPostTickets->setActivePageIndex(0);
}

void TFrameLayoutPostTickets::applyExportPageEntryRules()
{
    const bool exporting = cxCheckBoxExport->isChecked();
    const Data::Engine engine = EngineKind();
    const bool pg = engine == Data::Engine::PostgreSQL;
    // The general rule comes first and the narrower ones after it. In another order this loop
    // would enable targets that the engine or the site rules out.
    for (QRadioButton *radio : exportTargets())
        radio->setEnabled(exporting);
    // With exporting ticked, PostgreSQL gets both this target and the internal transfer below, ASA
    // and SQLite get this one alone, and MSSQL gets neither.
    cxRadioButtonQuickBooksOnline->setEnabled(exporting && (engine == Data::Engine::ASA || engine == Data::Engine::SQLite || pg));
    cxRadioButtonSage300InternalTransfer->setEnabled(exporting && pg);
    cxCheckBoxCreateARImportFile->setEnabled(cxRadioButtonSage300->isChecked() && pg);
    cxLabelQuickBooksTaxCode->setEnabled(cxRadioButtonQuickBooks->isChecked());
    cxComboBoxQuickBooksTaxCode->setEnabled(cxRadioButtonQuickBooks->isChecked());
    cxCheckBoxSummarizeTaxByWeight->setEnabled(cxRadioButtonQuickBooks->isChecked() || cxRadioButtonQuickBooksOnline->isChecked());
    // Must stay last: it only takes targets away, so a later setEnabled(true) would undo it.
    offerOnlyTheSitesFiles();
}

// Narrows what the caller has enabled and never enables a target itself. Targets missing from the
// table keep the state the caller gave them, and a radio that is already checked stays checked
// even when it is greyed.
void TFrameLayoutPostTickets::offerOnlyTheSitesFiles()
{
    using Target = TPostTicketsExportTarget;
    const int industry = WeighOutSettings ? WeighOutSettings->WeighOutViewType : 1;
    const std::pair<QRadioButton *, Target> targets[] = {
        {cxRadioButtonQuickBooksOnline, Target::QuickBooksOnline}, {cxRadioButtonSage300, Target::Sage300},
        {cxRadioButtonMaestro, Target::Maestro},                   {cxRadioButtonCustom, Target::Custom},
        {cxRadioButtonSageExcel, Target::SageExcel},
    };
    for (const auto &[radio, target] : targets) {
        const QString reason = TPostTicketsExport::NoFileReason(target, industry);
        // Only the first line of the reason fits the tip: "A\nB" shows "A". An empty reason clears
        // a tip left from an earlier pass.
        radio->setToolTip(reason.section(QLatin1Char('\n'), 0, 0));
        if (!reason.isEmpty())
            radio->setEnabled(false);
    }
}

// The engines for "QuickBooks Online" differ from those of the page entry; both are kept.
void TFrameLayoutPostTickets::cxCheckBoxQuickBooksExportPropertiesChange()
{
    const bool exporting = cxCheckBoxExport->isChecked();
    const Data::Engine engine = EngineKind();
    const bool pg = engine == Data::Engine::PostgreSQL;
    for (QRadioButton *radio : exportTargets())
        radio->setEnabled(exporting);
    // ASA is accepted on page entry but not here, MSSQL here but not on page entry; SQLite and
    // PostgreSQL are accepted in both. A change to one list does not reach the other.
    cxRadioButtonQuickBooksOnline->setEnabled(exporting && (engine == Data::Engine::SQLite || engine == Data::Engine::MSSQL || pg));
    cxRadioButtonSage300InternalTransfer->setEnabled(exporting && pg);
    cxCheckBoxCreateARImportFile->setEnabled(cxRadioButtonSage300->isChecked() && pg);
    cxLabelQuickBooksTaxCode->setEnabled(exporting);
    cxComboBoxQuickBooksTaxCode->setEnabled(exporting);
    cxCheckBoxSummarizeTaxByWeight->setEnabled(cxRadioButtonQuickBooks->isChecked());
    dxFormattedLabelRequiresTransactionPro->setVisible(exporting);
    ButtonSettings->setVisible(cxRadioButtonCustom->isChecked());
    offerOnlyTheSitesFiles();
}

// Reads the state of the radios instead of asking which was clicked, so the result is the same
// whichever click led here. It leaves the radios' own enabling alone.
void TFrameLayoutPostTickets::cxRadioButtonQuickBooksClick()
{
    const bool quickBooks = cxRadioButtonQuickBooks->isChecked();
    const bool custom = cxRadioButtonCustom->isChecked();
    cxCheckBoxCreateARImportFile->setEnabled(cxRadioButtonSage300->isChecked() && EngineKind() == Data::Engine::PostgreSQL);
    cxLabelQuickBooksTaxCode->setEnabled(quickBooks);
    cxComboBoxQuickBooksTaxCode->setEnabled(quickBooks);
    cxCheckBoxSummarizeTaxByWeight->setEnabled(quickBooks);
    dxFormattedLabelRequiresTransactionPro->setVisible(quickBooks);
    ButtonSettings->setVisible(custom);
    cxLabelFileName->setVisible(custom);
    cxTextEditFileName->setVisible(custom);
}

void TFrameLayoutPostTickets::ActionPaymentTermsCheckAllExecute()
{
    for (int i = 0; i < cxCheckListBoxPaymentTerms->count(); ++i)
        cxCheckListBoxPaymentTerms->item(i)->setCheckState(Qt::Checked);
}

void TFrameLayoutPostTickets::ActionPaymentTermsCheckNoneExecute()
{
    for (int i = 0; i < cxCheckListBoxPaymentTerms->count(); ++i)
        cxCheckListBoxPaymentTerms->item(i)->setCheckState(Qt::Unchecked);
}

void TFrameLayoutPostTickets::cxRadioButtonIncludePaymentTermsClick()
{
    cxCheckListBoxPaymentTerms->setEnabled(true);
    cxButtonPaymentTermsCheckAll->setEnabled(true);
    cxButtonPaymentTermsCheckNone->setEnabled(true);
}

// Unticks the terms as well as greying them: PostAndExport collects ticked items even from a
// disabled list. Going back to including terms does not restore the ticks.
void TFrameLayoutPostTickets::cxRadioButtonExcludePaymentTermsClick()
{
    cxCheckListBoxPaymentTerms->setEnabled(false);
    cxButtonPaymentTermsCheckAll->setEnabled(false);
    cxButtonPaymentTermsCheckNone->setEnabled(false);
    ActionPaymentTermsCheckNone->trigger();
}

// The dates are proposed for one choice of tickets, so a new choice empties them; entering the
// dates page proposes again.
void TFrameLayoutPostTickets::cxRadioButtonPostAllClick()
{
    cxCheckBoxGroupByOrder->setChecked(false);
    emptyDates();
}

void TFrameLayoutPostTickets::cxRadioButtonPostByOrderClick()
{
    cxCheckBoxGroupByOrder->setChecked(true);
    emptyDates();
}

void TFrameLayoutPostTickets::cxLookupComboBoxCustomerID1Enter()
{
    cxRadioButtonPostByCustomer->setChecked(true);
}

void TFrameLayoutPostTickets::cxLookupComboBoxCustomerID2Enter()
{
    cxRadioButtonPostByOrder->setChecked(true);
}

// Both customer combos move the one customer list; the order list follows its current row.
void TFrameLayoutPostTickets::cxLookupComboBoxCustomerIDPropertiesChange(QComboBox *combo)
{
    // Set while code fills or selects in the combos; only a change made outside such a fill may
    // empty the dates and move rows.
    if (FFillingCombos)
        return;
    emptyDates();
    // The row must move before fillOrderCombo, which reads the orders as they stand then. With an
    // empty text the row stays where it is and the orders are listed again.
    Data::Dataset *customers = DMOrder->DataSourceCustomer->dataSet();
    if (customers && customers->isActive() && !combo->currentText().isEmpty())
        customers->locate(QStringLiteral("customer_id"), combo->currentText());
    fillOrderCombo();
}

void TFrameLayoutPostTickets::cxLookupComboBoxContractIDPropertiesChange()
{
    if (FFillingCombos)
        return;
    emptyDates();
    // Moving the order row also keeps the choice, as fillOrderCombo selects the contract of the
    // current row when it rebuilds the list.
    if (DMOrder->QueryOrder->isActive() && !cxLookupComboBoxContractID->currentText().isEmpty())
        DMOrder->QueryOrder->locate(QStringLiteral("contract_id"), cxLookupComboBoxContractID->currentText());
}

// One invoice per ticket leaves no room for the other keys. Ticking it clears and greys date,
// order, purchase order and placed at; unticking enables them again but does not bring back their
// ticks.
void TFrameLayoutPostTickets::cxCheckBoxGroupByTicketPropertiesChange()
{
    const bool byTicket = cxCheckBoxGroupByTicket->isChecked();
    for (QCheckBox *box : {cxCheckBoxGroupByDate, cxCheckBoxGroupByOrder, cxCheckBoxGroupByPurchaseOrder, cxCheckBoxGroupByPlacedAt}) {
        // Restoring the remembered boxes must not undo each other: the keys are cleared only
        // when "Ticket #" is being ticked.
        if (byTicket)
            box->setChecked(false);
        box->setEnabled(!byTicket);
    }
    // The item key depends on the order key, so it becomes available again only if order is
    // ticked.
    if (byTicket)
        cxCheckBoxGroupByItem->setEnabled(false);
    else
        cxCheckBoxGroupByItem->setEnabled(cxCheckBoxGroupByOrder->isChecked());
}

// Keeps the rule that grouping by item needs grouping by order: once order is unticked or greyed,
// item loses its tick too and cannot reach the posting choices unseen.
void TFrameLayoutPostTickets::cxCheckBoxGroupByOrderPropertiesChange()
{
    const bool enabled = cxCheckBoxGroupByOrder->isChecked() && cxCheckBoxGroupByOrder->isEnabled();
    cxCheckBoxGroupByItem->setEnabled(enabled);
    if (!enabled)
        cxCheckBoxGroupByItem->setChecked(false);
}

void TFrameLayoutPostTickets::cxDateEditStartDateEnter()
{
    cxRadioButtonPostDateRange->setChecked(true);
}

// A date edit always holds some date, so EmptyDate stands for none; PostAndExport turns it into an
// empty string.
void TFrameLayoutPostTickets::emptyDates()
{
    cxDateEditStartDate->setDate(EmptyDate());
    cxDateEditEndDate->setDate(EmptyDate());
}

bool TFrameLayoutPostTickets::eventFilter(QObject *watched, QEvent *event)
{
    // The customer and order boxes take list values only; Delete clears them.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        for (QComboBox *combo : {cxLookupComboBoxCustomerID1, cxLookupComboBoxCustomerID2, cxLookupComboBoxContractID})
            if (watched == combo) {
                // Index -1 empties the box and sets off its change handler like any other choice.
                // Returning true ends the key press here, so the combo does not handle it as well.
                combo->setCurrentIndex(-1);
                return true;
            }
    }
    // Entering a box ticks the radio button it belongs to, so the clerk need not click both. The
    // event is passed on afterwards, because the box still needs it to take the focus.
    if (event->type() == QEvent::FocusIn) {
        if (watched == cxDateEditStartDate || watched == cxDateEditEndDate || watched == cxDateEditInvoiceDate)
            cxDateEditStartDateEnter();
        else if (watched == cxLookupComboBoxCustomerID1)
            cxLookupComboBoxCustomerID1Enter();
        else if (watched == cxLookupComboBoxCustomerID2 || watched == cxLookupComboBoxContractID)
            cxLookupComboBoxCustomerID2Enter();
    }
    return TFrameLayout::eventFilter(watched, event);
}

// Lists the same customers in both combos, one item per dataset row in row order. The tool tip
// relies on this, using the row number as the item index. Without a customer_id field the lists
// stay empty; without a name field only the tips are missing.
void TFrameLayoutPostTickets::fillCustomerCombos()
{
    Data::Dataset *customers = DMOrder->DataSourceCustomer->dataSet();
    FFillingCombos = true;
    for (QComboBox *combo : {cxLookupComboBoxCustomerID1, cxLookupComboBoxCustomerID2}) {
        combo->clear();
        if (customers && customers->isActive()) {
            const Data::Field *id = customers->findField(QStringLiteral("customer_id"));
            const Data::Field *name = customers->findField(QStringLiteral("name"));
            for (int row = 0; id && row < customers->recordCount(); ++row) {
                combo->addItem(customers->valueAt(row, id).toString());
                if (name)
                    combo->setItemData(row, customers->valueAt(row, name), Qt::ToolTipRole);
            }
        }
        // Adding the first item to an empty combo selects it, so the choice is taken back;
        // otherwise the first customer would seem chosen.
        combo->setCurrentIndex(-1);
    }
    FFillingCombos = false;
    // Runs after both lists are complete and sets the flag for itself.
    fillOrderCombo();
}

void TFrameLayoutPostTickets::fillOrderCombo()
{
    // Callers may already be filling. On entry of page 3 the flag is true, so it is true again
    // afterwards and the caller's guard holds; called from a clerk's change it goes back to false.
    const bool wasFilling = FFillingCombos;
    FFillingCombos = true;
    cxLookupComboBoxContractID->clear();
    Data::Query *orders = DMOrder->QueryOrder;
    QString current;
    if (orders->isActive()) {
        if (const Data::Field *id = orders->findField(QStringLiteral("contract_id"))) {
            for (int row = 0; row < orders->recordCount(); ++row)
                cxLookupComboBoxContractID->addItem(orders->valueAt(row, id).toString());
            if (!orders->isEmpty())
                current = orders->fieldByName(QStringLiteral("contract_id"))->asString();
        }
    }
    // Selects the contract of the current order row. With the query closed or without rows the
    // list is empty and the index becomes -1.
    cxLookupComboBoxContractID->setCurrentIndex(cxLookupComboBoxContractID->findText(current));
    FFillingCombos = wasFilling;
}
