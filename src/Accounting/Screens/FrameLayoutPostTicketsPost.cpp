// Finish: the wizard's choices go to one posting run, whose progress and count the last page
// shows.
#include "Accounting/Screens/FrameLayoutPostTickets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QRadioButton>

#include "Accounting/PostTickets/PendingImportFiles.h"
#include "Accounting/PostTickets/PostTicketsExport.h"
#include "Accounting/TicketPosting.h"
#include "Database/DMDatabase.h"
#include "Database/SideSessionWork.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/EngineFacts.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Dialogs/WorkBeside.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

QString countText(int count)
{
    return QStringLiteral("Total invoices created: [b]%1[/b]").arg(count);
}

QString isoOrEmpty(const QDate &date)
{
    return date == TFrameLayoutPostTickets::EmptyDate() ? QString() : date.toString(Qt::ISODate);
}

} // namespace

TTicketPostingChoices TFrameLayoutPostTickets::postingChoices() const
{
    TTicketPostingChoices c;
    c.TableName = TableName;
    c.GroupByTicket = cxCheckBoxGroupByTicket->isChecked();
    c.GroupByDate = cxCheckBoxGroupByDate->isChecked();
    c.GroupByOrder = cxCheckBoxGroupByOrder->isChecked();
    c.GroupByItem = cxCheckBoxGroupByItem->isChecked();
    c.GroupByPurchaseOrder = cxCheckBoxGroupByPurchaseOrder->isChecked();
    c.GroupByPlacedAt = cxCheckBoxGroupByPlacedAt->isChecked();
    if (cxRadioButtonPostByCustomer->isChecked()) {
        c.PostScope = TTicketPostingChoices::Scope::Customer;
        c.CustomerId = cxLookupComboBoxCustomerID1->currentText();
    } else if (cxRadioButtonPostByOrder->isChecked()) {
        c.PostScope = TTicketPostingChoices::Scope::Order;
        c.CustomerId = cxLookupComboBoxCustomerID2->currentText();
        c.ContractId = cxLookupComboBoxContractID->currentText();
    }
    c.IncludePaymentTerms = cxRadioButtonIncludePaymentTerms->isChecked();
    for (const QString &id : PaymentTermIds)
        c.PaymentTermIds << id.toInt();
    c.PostDateRange = cxRadioButtonPostDateRange->isChecked();
    c.StartDate = StartDate;
    c.EndDate = EndDate;
    c.InvoiceDate = cxDateEditInvoiceDate->date();
    c.FirstInvoiceNumberText = cxTextEditNextInvoiceNumber->text();
    c.PricedOnTheirLines = WeighOutSettings && TPostTicketsExport::IsRetailIndustry(WeighOutSettings->WeighOutViewType);
    return c;
}

void TFrameLayoutPostTickets::PostAndExport()
{
    TableName = DMLookupTables ? DMLookupTables->GetTicketTableName() : cxLookupComboBoxTableName->currentData().toString();
    StartDate = isoOrEmpty(cxDateEditStartDate->date());
    EndDate = isoOrEmpty(cxDateEditEndDate->date());
    // The program's short date form, which the export modules read back (ISO on the C locale).
    InvoiceDate = QLocale().toString(cxDateEditInvoiceDate->date(), ShortDateFormatOf(QLocale()));
    TaxCode = cxComboBoxQuickBooksTaxCode->currentText();
    PaymentTermIds.clear();
    // The items' tags are the payment-term codes, kept as integers.
    for (int i = 0; i < cxCheckListBoxPaymentTerms->count(); ++i)
        if (cxCheckListBoxPaymentTerms->item(i)->checkState() == Qt::Checked)
            PaymentTermIds << QString::number(cxCheckListBoxPaymentTerms->item(i)->data(Qt::UserRole).toInt());
    bool whole = false;
    FirstInvoiceNumber = cxTextEditNextInvoiceNumber->text().trimmed().toInt(&whole);
    if (!whole)
        FirstInvoiceNumber = 0;

    FRunFailed = false;
    if (!CheckExportChoices()) {
        FRunFailed = true;
        return;
    }
    int count = 0;
    if (cxCheckBoxGroupByTicket->isChecked())
        count = PostTicketsByTicket();
    else if (cxRadioButtonPostAll->isChecked())
        count = PostTicketsAll();
    else if (cxRadioButtonPostByCustomer->isChecked())
        count = PostTicketsByCustomer();
    else if (cxRadioButtonPostByOrder->isChecked())
        count = PostTicketsByOrder();
    cxFormattedLabelInvoiceCount->setMarkup(countText(count));
    cxFormattedLabelInvoiceCount->show();
    if (count < 1)
        return;
    ExportImportFiles();
}

int TFrameLayoutPostTickets::PostTicketsByTicket()
{
    return runPosting([](TTicketPosting &posting) { return posting.PostTicketsByTicket(); });
}

int TFrameLayoutPostTickets::PostTicketsAll()
{
    return runPosting([](TTicketPosting &posting) { return posting.PostTicketsAll(); });
}

int TFrameLayoutPostTickets::PostTicketsByCustomer()
{
    return runPosting([](TTicketPosting &posting) { return posting.PostTicketsByCustomer(); });
}

int TFrameLayoutPostTickets::PostTicketsByOrder()
{
    return runPosting([](TTicketPosting &posting) { return posting.PostTicketsByOrder(); });
}

// The run goes on beside the window, over a session of its own: a ticket another computer holds
// keeps the run waiting (up to the run's lock wait) while the window answers, the page's bar
// follows its invoices, and a progress window offers Cancel, which stops the run with nothing
// written. A refused or failed run has written nothing: its message is shown, and the count says
// so. A run that found its tickets in use on another computer has written nothing either; the
// clerk may run it again at once.
int TFrameLayoutPostTickets::runPosting(const std::function<int(TTicketPosting &)> &run)
{
    for (;;) {
        try {
            return runPostingOnce(run);
        } catch (const TTicketPostingError &busy) {
            if (Ui::MessageDlg(busy.message(), Ui::MsgDlgType::Warning, Ui::mbRetry | Ui::mbCancel) != Ui::mrRetry) {
                FRunFailed = true;
                return 0;
            }
        }
    }
}

int TFrameLayoutPostTickets::runPostingOnce(const std::function<int(TTicketPosting &)> &run)
{
    // The page follows the run; a step told after the run was over changes nothing.
    const auto over = std::make_shared<bool>(false);
    const auto showProgress = [this, over](int position, int maximum, int shown) {
        if (*over)
            return;
        cxProgressBar1->setMaximum(maximum);
        cxProgressBar1->setValue(position);
        cxTextEditNextInvoiceNumber->setText(QString::number(shown));
        cxFormattedLabelInvoiceCount->setMarkup(countText(position));
        cxFormattedLabelInvoiceCount->show();
    };
    // The file the run owes is known with its invoices, whatever happens before it is written.
    std::function<void(Data::Connection &, int, int)> recordOwed;
    if (const std::optional<TPendingImportFile> owed = OwedImportFile())
        recordOwed = [owed](Data::Connection &connection, int first, int last) {
            TPendingImportFile file = *owed;
            file.Inputs.FirstInvoiceNumber = first;
            file.Inputs.LastInvoiceNumber = last;
            PendingImportFiles::Record(connection, file);
        };
    const TTicketPostingChoices choices = postingChoices();
    struct Outcome {
        bool done = false;
        int count = 0, first = 0, last = 0, next = 0;
    } outcome;
    const auto post = [&](TTicketPosting &posting) {
        posting.BeforeCommit = recordOwed;
        outcome.count = run(posting);
        outcome.first = posting.FirstInvoiceNumber;
        outcome.last = posting.LastInvoiceNumber;
        outcome.next = posting.NextInvoiceNumber;
        outcome.done = true;
    };
    cxProgressBar1->setValue(0);
    const QString typed = cxTextEditNextInvoiceNumber->text();
    const auto putBack = [&] {
        *over = true;
        cxTextEditNextInvoiceNumber->setText(typed);
        cxProgressBar1->setValue(0);
    };
    Data::Connection &program = *DMDatabase->GetConnection();
    try {
        // Every failure of the run is told below, once, in its words: no alert beside it.
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        RunOnSideSession(
            program, QStringLiteral("Posting Tickets"), QStringLiteral("Posting the tickets of %1...").arg(cxLookupComboBoxTableName->currentText()),
            [&](TSideWork &work) {
                TTicketPosting posting(work.Connection, choices);
                posting.CancelFlag = &work.Cancelled;
                if (work.Beside) {
                    posting.OnProgress = [this, showProgress](int position, int maximum, int shown) {
                        QMetaObject::invokeMethod(this, [showProgress, position, maximum, shown] { showProgress(position, maximum, shown); },
                                                  Qt::QueuedConnection);
                    };
                } else {
                    posting.OnProgress = [&](int position, int maximum, int shown) {
                        showProgress(position, maximum, shown);
                        repaint();
                    };
                }
                post(posting);
            });
    } catch (const VdError &error) {
        putBack();
        if (const auto *posting = dynamic_cast<const TTicketPostingError *>(&error); posting && posting->Busy())
            throw;
        FRunFailed = true;
        Ui::ShowErrorMessage(error.message());
        return 0;
    }
    // Cancelled before its commit: nothing was written, and the clerk knows why.
    if (!outcome.done) {
        putBack();
        FRunFailed = true;
        return 0;
    }
    *over = true;
    if (outcome.count > 0) {
        FirstInvoiceNumber = outcome.first;
        LastInvoiceNumber = outcome.last;
        cxProgressBar1->setMaximum(outcome.count);
        cxProgressBar1->setValue(outcome.count);
        cxTextEditNextInvoiceNumber->setText(QString::number(outcome.next));
    }
    return outcome.count;
}
