// Completing a retail sale with Print: the zero-weight question, the driver's signature, the
// header marked complete and stored in one transaction with its signature and the outbound
// pictures, then printing, the PDF files and the mail. In the complete list Print reprints and
// Email mails the chosen sales. Also the pictures of an item line and the printers to choose from.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <memory>
#include <optional>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Devices/Scale/DMScale.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/Modules/DMCustomer.h"
#include "MasterData/Modules/DMOrder.h"
#include "MasterData/Modules/DMTruck.h"
#include "Mail/Data/DMSendMail.h"
#include "Media/SignaturePad.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Report/Engine/ReportPrinters.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Writing/TicketChangesBeside.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Tickets/Data/Writing/TicketCompanionRows.h"
#include "Tickets/Data/Writing/TicketTransaction.h"
#include "Database/RowsReadAlong.h"
#include "Database/SideSessionWork.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Data/SaleCashTaken.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Retail/Screens/FrameTicketRetailPrivate.h"
#include "Retail/Screens/RetailHeaderQuiet.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace TicketRetailScreen;

namespace {

QString textOf(Data::Dataset *rows, const char *name)
{
    const Data::Field *field = hasRow(rows) ? rows->findField(QLatin1String(name)) : nullptr;
    return field ? field->asString() : QString();
}

// The unit table's description of a unit ("Kilograms"); the unit's id where the table lacks it.
QString unitDescription(Data::Dataset *units, const QString &unitId)
{
    const Data::Field *id = units && units->isActive() ? units->findField(QStringLiteral("unit_id")) : nullptr;
    const Data::Field *description = id ? units->findField(QStringLiteral("description")) : nullptr;
    for (int row = 0; description && row < units->recordCount(); ++row)
        if (units->valueAt(row, id).toString().compare(unitId, Qt::CaseInsensitive) == 0)
            return units->valueAt(row, description).toString();
    return unitId;
}

// The busy cursor of a database write, back to what it was however the scope ends.
class SqlWaitCursor {
public:
    SqlWaitCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~SqlWaitCursor() { QApplication::restoreOverrideCursor(); }
    SqlWaitCursor(const SqlWaitCursor &) = delete;
    SqlWaitCursor &operator=(const SqlWaitCursor &) = delete;
};

// A step of the completion that failed, with what the operator is told of it.
class CompletionStepError : public VdError {
public:
    CompletionStepError(const QString &step, const QString &words) : VdError(words), Step(step) {}
    QString Step;
};

// The rows of a companion query posted so far go to the database now, or the step fails with
// the engine's words (or those for a lost server or a full disk).
void applyOrFail(Data::Dataset *rows, const QString &step)
{
    QString message, code;
    if (ApplyAndCommitUpdates(rows, 0, &message, &code) == 0)
        return;
    const Data::Connection *connection = DMDatabase ? DMDatabase->GetConnection() : nullptr;
    const QString words = TicketSaveFailure::NotSavedText(message, code, connection);
    rows->cancelUpdates();
    throw CompletionStepError(step, words);
}

} // namespace

QString ZeroWeightWarning(int gross, int tare)
{
    if (gross == 0 && tare == 0)
        return QStringLiteral("The Gross and Tare weight are 0");
    if (gross == 0)
        return QStringLiteral("The Gross weight is 0");
    if (tare == 0)
        return QStringLiteral("The Tare weight is 0");
    return {};
}

void TFrameTicketRetail::commitTypedValues()
{
    for (Ui::FieldLink *made : std::as_const(FFieldLinks))
        if (made->editor() && made->editor()->hasFocus())
            made->writeEditorValue();
}

void TFrameTicketRetail::ActionSaveAndPrintTicketExecute()
{
    if (ActionCompleteTickets->isChecked()) {
        saveTicket();
        CollectSelectedTickets(FTicketGrid ? FTicketGrid->cxGridFrameQGridDBTableView1 : nullptr);
        FDMTicketsRetail->PrintTickets(SelectedTickets.join(QLatin1Char(',')));
        return;
    }
    Data::Dataset *header = headers();
    if (!hasRow(header))
        return;
    commitTypedValues();
    const QString warning = ZeroWeightWarning(header->fieldByName(QStringLiteral("gross"))->asInteger(),
                                              header->fieldByName(QStringLiteral("tare"))->asInteger());
    if (!warning.isEmpty()
        && Ui::MessageDlg(QStringLiteral("%1.\n\nAre you sure you want to Print?").arg(warning), Ui::MsgDlgType::Warning, Ui::mbYes | Ui::mbNo, 0,
                          Ui::mbNo)
               != Ui::mrYes)
        return;
    if (!tenderCoversTheSale())
        return;
    // Only a signature drawn for this sale is stored with it.
    FDMTicketsRetail->SetSignatureStream(nullptr);
    CaptureDriverSignature();
    completeSale();
}

// Steps that a completion reports by name when they fail.
namespace {
const QString headerStep = QStringLiteral("saving the Sale");
const QString signatureStep = QStringLiteral("storing the driver's signature");
const QString picturesStep = QStringLiteral("storing the pictures");
const QString printStep = QStringLiteral("printing and mailing");
const QString cashStep = QStringLiteral("storing the cash taken");
}

void TFrameTicketRetail::completeSale()
{
    Data::Query *header = FDMTicketsRetail->QueryTicketInbound;
    RememberedTicketTableName = FDMTicketsRetail->TableName;
    RememberedSerialNumber = header->fieldByName(QStringLiteral("serial_number"))->asInteger();
    CollectEmailRecipients(EmailRecipients);
    FDMTicketsRetail->EmailRecipients = EmailRecipients;
    // The cash as the counter shows it now: the completed sale leaves the open list, and the
    // fields then follow the sale that becomes current.
    const std::optional<CashTaken> cash = cashTaken();
    std::optional<CompletionFailure> failure;
    ChangesBeside::Outcome outcome = ChangesBeside::Outcome::Refused;
    bool completing = false;
    try {
        // What the operator entered is kept as an open sale whatever happens to the completion.
        saveQuietly();
        if (header->updatesPending() || FDMTicketsRetail->QueryTicketItem->updatesPending())
            throw CompletionStepError(headerStep, pendingApplyText());
        // Never completed at prices of a customer or order it no longer has.
        if (FDMTicketsRetail->CurrentSaleOwesItsPricing())
            throw CompletionStepError(headerStep, QString::fromLatin1(TDMTicketsRetail::LinesPricingOwedMessage));
        completing = true;
        outcome = storeCompletion(cash, failure);
    } catch (const std::exception &error) {
        // Nothing of the completion is stored.
        if (completing)
            reopenAfterRollback();
        if (const auto *step = dynamic_cast<const CompletionStepError *>(&error))
            failure = CompletionFailure{step->Step, step->message()};
        else if (!failure)
            failure = CompletionFailure{headerStep, TicketSaveFailure::NotSavedText(error, DMDatabase ? DMDatabase->GetConnection() : nullptr)};
        tellCompletionFailure(failure->Step, failure->Words, false);
        releaseWeightLock();
        return;
    }
    if (outcome != ChangesBeside::Outcome::Stored) {
        // Cancelled, or another computer held the sale past the lock wait: the sale shows as
        // stored, open.
        reopenAfterRollback();
        if (outcome == ChangesBeside::Outcome::InUse)
            tellCompletionFailure(headerStep, QString::fromLatin1(TDMTicketsRetail::SaleInUseMessage), false);
        releaseWeightLock();
        return;
    }
    if (cash)
        FTenderSaleSerial = RememberedSerialNumber;
    // Pictures that failed on an unsigned sale: the sale is stored without them, and printed
    // again from the complete list once they are seen to.
    if (failure) {
        tellCompletionFailure(failure->Step, failure->Words, true);
        releaseWeightLock();
        return;
    }
    const SqlWaitCursor busy;
    try {
        FDMTicketsRetail->PrepareTicketReport(RememberedSerialNumber, RememberedTicketTableName);
    } catch (const std::exception &error) {
        tellCompletionFailure(printStep, QString::fromUtf8(error.what()), true);
    }
    releaseWeightLock();
}

// The header marked complete goes in beside the window with the cash taken, the driver's
// signature and the outbound pictures, in one transaction: another computer holding the sale (on
// SQLite, any computer saving) makes the completion wait there, with the progress window and
// Cancel. A step that fails is kept in `failure` with its words; a signed sale is stored with its
// signature and pictures or not at all, an unsigned one without the pictures that failed.
ChangesBeside::Outcome TFrameTicketRetail::storeCompletion(const std::optional<CashTaken> &cash, std::optional<CompletionFailure> &failure)
{
    TTicketCompanionRows signature;
    signature.Signature = FDMTicketsRetail->GetSignatureStream();
    TTicketCompanionRows pictures;
    if (SnapshotSource) {
        SnapshotSource->CaptureImages(2, 1, 2);
        pictures.Snapshots = SnapshotSource->Images();
    }
    const bool signed_ = !signature.Signature.isEmpty();
    const QString table = RememberedTicketTableName;
    const int serial = RememberedSerialNumber;
    const Data::Field *number = headers()->findField(QStringLiteral("ticket_number"));
    const QString text = QStringLiteral("Completing sale %1...").arg(number && !number->isNull() ? number->asString() : QString::number(serial));
    markHeaderComplete();
    return TicketChangesBeside::PostBeside(
        *FDMTicketsRetail->QueryTicketInbound, text,
        [&](TSideWork &work) {
            Data::Connection &session = work.Connection;
            const auto step = [&](const QString &name, const std::function<void()> &write) {
                try {
                    write();
                } catch (const std::exception &error) {
                    failure = CompletionFailure{name, TicketSaveFailure::NotSavedText(error, &session)};
                    throw;
                }
            };
            if (cash)
                step(cashStep, [&] { SaleCashTaken::Store(session, table, serial, *cash); });
            TTicketTransaction::BeforeCompanionRows();
            step(signatureStep, [&] { signature.Store(session, table, serial); });
            if (pictures.Snapshots.isEmpty())
                return;
            session.startTransaction();
            try {
                step(picturesStep, [&] { pictures.Store(session, table, serial); });
                session.commit();
            } catch (const std::exception &) {
                session.rollback();
                if (signed_ || work.Cancelled)
                    throw;
            }
        },
        [this] { saveQuietly(); });
}

// The module's save, with one message for a refused write: ours, naming the step.
void TFrameTicketRetail::saveQuietly()
{
    const Data::DetachedHandler quietHeader(static_cast<Data::Dataset *>(FDMTicketsRetail->QueryTicketInbound), &Data::Dataset::reconcileError,
                                            FDMTicketsRetail, &TDMTicketsRetail::FDReconcileError);
    const Data::DetachedHandler quietLines(static_cast<Data::Dataset *>(FDMTicketsRetail->QueryTicketItem), &Data::Dataset::reconcileError,
                                           FDMTicketsRetail, &TDMTicketsRetail::FDReconcileError);
    ActionSaveTicketExecute();
}

QString TFrameTicketRetail::pendingApplyText() const
{
    for (Data::Dataset *rows : {static_cast<Data::Dataset *>(FDMTicketsRetail->QueryTicketItem), static_cast<Data::Dataset *>(FDMTicketsRetail->QueryTicketInbound)}) {
        const QStringList errors = rows->applyErrors();
        const QStringList codes = rows->applyErrorCodes();
        if (!errors.isEmpty())
            return TicketSaveFailure::NotSavedText(errors.first(), codes.value(0), DMDatabase ? DMDatabase->GetConnection() : nullptr);
    }
    return TicketSaveFailure::NotSavedText(QStringLiteral("The database did not take the Sale."), QString(),
                                           DMDatabase ? DMDatabase->GetConnection() : nullptr);
}

void TFrameTicketRetail::markHeaderComplete()
{
    Data::Query *header = FDMTicketsRetail->QueryTicketInbound;
    const HeaderHandlersDetached quiet(this);
    const Data::ControlsDisabled frozen(header);
    if (header->state() == Data::DatasetState::Browse)
        header->edit();
    header->fieldByName(QStringLiteral("ticket_date"))->setAsDateTime(QDateTime::currentDateTime());
    header->fieldByName(QStringLiteral("parent_serial_number"))->setAsInteger(-2);
}

// The tender typed for the sale, beside its total, within the completion: a sale is completed
// with the cash it was paid with or not at all.
std::optional<CashTaken> TFrameTicketRetail::cashTaken()
{
    const std::optional<Data::Decimal> tender = typedTender();
    if (!tender)
        return std::nullopt;
    ActionUpdateUITicketItemTotals->trigger();
    Data::Dataset *header = headers();
    return CashTaken{*tender, KeptTicketTotal,
                     header->fieldByName(QStringLiteral("payment_method"))->asString(),
                     header->fieldByName(QStringLiteral("payment_reference"))->asString()};
}

// The pictures as "image/jpeg" rows of the table's attachment companion, on that serial number;
// with `applyAtOnce` they go to the database before this returns, or the step fails.
void TFrameTicketRetail::storePictures(const QString &table, const QVariant &serial, const QList<QByteArray> &images, bool applyAtOnce)
{
    Data::Query *attachments = FDMTicketsRetail->QueryTicketItemAttachment;
    const Data::DetachedHandler applyOurselves(static_cast<Data::Dataset *>(attachments), &Data::Dataset::afterPost, FDMTicketsRetail,
                                               &TDMTicketsRetail::QueryTicketItemAttachmentAfterPost);
    const QString itemTable = attachments->macroByName(QStringLiteral("table_name")).value();
    const QString itemAttachments = attachments->macroByName(QStringLiteral("table_name_attachment")).value();
    const bool wasOpen = attachments->isActive();
    // The line's own attachments are shown again afterwards.
    const auto restore = [&] {
        attachments->close();
        if (itemTable.isEmpty() || itemAttachments.isEmpty())
            return;
        attachments->macroByName(QStringLiteral("table_name")).setAsIdentifier(itemTable);
        attachments->macroByName(QStringLiteral("table_name_attachment")).setAsIdentifier(itemAttachments);
        if (wasOpen)
            attachments->open();
    };
    try {
        attachments->close();
        attachments->macroByName(QStringLiteral("table_name")).setAsIdentifier(table);
        attachments->macroByName(QStringLiteral("table_name_attachment")).setAsIdentifier(table + QStringLiteral("_attachment"));
        attachments->open();
        for (const QByteArray &image : images) {
            attachments->append();
            attachments->fieldByName(QStringLiteral("serial_number"))->setValue(serial);
            attachments->fieldByName(QStringLiteral("mime_type"))->setAsString(QStringLiteral("image/jpeg"));
            attachments->fieldByName(QStringLiteral("attachment_data"))->setValue(image);
            attachments->post();
        }
        if (applyAtOnce)
            applyOrFail(attachments, picturesStep);
    } catch (...) {
        if (attachments->isActive() && attachments->isEditing())
            attachments->cancel();
        if (attachments->isActive() && attachments->updatesPending())
            attachments->cancelUpdates();
        restore();
        throw;
    }
    restore();
}

// After a completion that stored nothing the sale shows as the database has it: open, with what
// the operator saved before Print.
void TFrameTicketRetail::reopenAfterRollback()
{
    Data::Query *header = FDMTicketsRetail->QueryTicketInbound;
    try {
        if (header->isEditing())
            header->cancel();
        if (header->updatesPending())
            header->cancelUpdates();
        // Read beside the window: the hold that kept the completion out (another computer
        // holding the sales' table) may still stand, and the window answers meanwhile.
        const TDMDatabase::ErrorsToldByCaller toldHere(DMDatabase);
        RefreshBesideTheWindow(*header, QStringLiteral("Reading the sales again..."));
        header->locate(QStringLiteral("serial_number"), RememberedSerialNumber);
    } catch (const std::exception &) {
        // The list is read again with the next change of the ticket table.
    }
}

void TFrameTicketRetail::tellCompletionFailure(const QString &step, const QString &words, bool saved)
{
    const QString text = saved ? QStringLiteral("The Sale was saved as complete, but %1 failed:\n\n%2\n\nPrint it again from the Complete Tickets list.")
                                     .arg(step, words)
                               : QStringLiteral("The Sale was not completed: %1 failed, and nothing was stored. The Sale stays open.\n\n%2").arg(step, words);
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
}

void TFrameTicketRetail::releaseWeightLock()
{
    if (FDMScale && FDMScale->ScaleLockWeight->isChecked())
        FDMScale->ScaleLockWeight->trigger();
}

int TFrameTicketRetail::CollectSelectedTickets(Ui::GridTableView *view)
{
    SelectedTickets.clear();
    SelectedTicketNumbers.clear();
    Data::Dataset *rows = view && view->dataSource() ? view->dataSource()->dataSet() : nullptr;
    if (!hasRow(rows))
        return 0;
    const Data::Field *serial = rows->findField(QStringLiteral("serial_number"));
    const Data::Field *number = rows->findField(QStringLiteral("ticket_number"));
    if (!serial)
        return 0;
    const QList<int> chosen = view->selectedRecordIndexes();
    const auto add = [this](const QString &serialText, int ticketNumber) {
        SelectedTickets.append(serialText);
        SelectedTicketNumbers.insert(serialText, ticketNumber);
    };
    if (chosen.isEmpty()) {
        add(serial->asString(), number ? number->asInteger() : 0);
        return int(SelectedTickets.size());
    }
    for (int record : chosen) {
        try {
            add(rows->valueAt(record, serial).toString(), number ? rows->valueAt(record, number).toInt() : 0);
        } catch (const std::exception &) {
            // A row that cannot be read is left out; the others go on.
        }
    }
    std::sort(SelectedTickets.begin(), SelectedTickets.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return int(SelectedTickets.size());
}

bool TFrameTicketRetail::IsSignatureRequired() const
{
    if (!FWeighOutSettings->GetSignatureCaptureEnabled())
        return false;
    Data::Dataset *header = headers();
    if (textOf(header, "truck_id").isEmpty())
        return true;
    Data::Dataset *trucks = datasetOf(TruckList);
    const Data::Field *stored = hasRow(trucks) ? trucks->findField(QStringLiteral("use_image_driver_signature")) : nullptr;
    return !stored || stored->asInteger() == 0;
}

bool TFrameTicketRetail::CaptureDriverSignature()
{
    if (!IsSigCtlInstalled() || !IsSignatureRequired())
        return false;
    return FDMTicketsRetail->CaptureSignature(SignatureWeightsText());
}

// The sale's weights the driver signs for. Where this computer weighs in another unit than the
// database keeps, they are given in the unit of the gauge and the printed ticket, each weight
// converted as the ticket converts it and the net their difference, and that unit is named: the
// stored pounds beside a kilogram gauge would read as kilograms.
QString TFrameTicketRetail::SignatureWeightsText() const
{
    Data::Dataset *header = headers();
    Data::Dataset *units = DMLookupTables ? datasetOf(DMLookupTables->DataSourceMeasurementUnit) : nullptr;
    QString gross = textOf(header, "gross");
    QString inbound = textOf(header, "tare");
    QString net = textOf(header, "net");
    QString unitName = textOf(units, "description");
    if (const ShownWeightUnit unit = ShownUnit(); unit.Converts()) {
        const auto shown = [&](const char *name) { return unit.Shown(textOf(header, name).toInt()); };
        gross = QString::number(shown("gross"));
        inbound = QString::number(shown("tare"));
        net = QString::number(shown("gross") - shown("tare") - shown("trailer_1_tare") - shown("trailer_2_tare"));
        unitName = unitDescription(units, unit.Unit());
    }
    return QStringLiteral("Scale Weight: ") + gross + QStringLiteral("  Inbound: ") + inbound + QStringLiteral("  Net: ") + net
           + QStringLiteral("  ") + unitName;
}

void TFrameTicketRetail::CollectEmailRecipients(QStringList &recipients)
{
    recipients.clear();
    TDMSendMail mail(this);
    if (!mail.CanSend())
        return;
    Data::Dataset *header = headers();
    if (Ui::FieldLink *shipTo = Ui::FieldLink::of(cxDBTextEditShipToEmail); shipTo && header && header->isEditing())
        shipTo->writeEditorValue();
    const auto add = [&mail](const QString &address) {
        if (!address.trimmed().isEmpty())
            mail.AddRecipients(address.trimmed());
    };
    add(cxDBTextEditShipToEmail->text());
    const QString company = textOf(header, "company_id");
    if (DMLookupTables) {
        DMLookupTables->LocateCompany(company);
        if (company == DMLookupTables->GetCompanyID())
            add(DMLookupTables->GetCompanyContactEmail());
    }
    TDMOrder *order = qobject_cast<TDMOrder *>(orderModule());
    Data::Dataset *customers = datasetOf(_DataSourceCustomer);
    if (hasRow(customers) && textOf(header, "customer_id") == textOf(customers, "customer_id")) {
        add(textOf(customers, "contact_email"));
        if (order && order->CustomerModule)
            if (Data::Dataset *contacts = datasetOf(order->CustomerModule->DataSourceCustomerContact); contacts && contacts->isActive())
                mail.AddRecipientsFromDataSet(contacts);
    }
    Data::Dataset *orders = datasetOf(_DataSourceContract);
    if (hasRow(orders) && textOf(header, "contract_id") == textOf(orders, "contract_id")) {
        add(textOf(orders, "contact_email"));
        if (order)
            if (Data::Dataset *contacts = datasetOf(order->DataSourceContact); contacts && contacts->isActive())
                mail.AddRecipientsFromDataSet(contacts);
    }
    Data::Dataset *trucks = datasetOf(TruckList);
    if (hasRow(trucks) && textOf(header, "truck_id") == textOf(trucks, "truck_id"))
        add(textOf(trucks, "contact_email"));
    recipients = mail.GetRecipients();
}

void TFrameTicketRetail::ActionEmailExecute()
{
    Data::Dataset *header = headers();
    if (header && header->state() != Data::DatasetState::Browse) {
        Ui::MessageDlg(QStringLiteral("The current Ticket must be saved before emailing."), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    if (CollectSelectedTickets(FTicketGrid ? FTicketGrid->cxGridFrameQGridDBTableView1 : nullptr) == 0) {
        Ui::MessageDlg(QStringLiteral("There is no stored Sale in the list to email."), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    CollectEmailRecipients(EmailRecipients);
    FDMTicketsRetail->EmailRecipients = EmailRecipients;
    QList<TRetailTicketEntry> tickets;
    for (const QString &serial : std::as_const(SelectedTickets))
        tickets.append({serial.toInt(), SelectedTicketNumbers.value(serial)});
    FDMTicketsRetail->EmailTickets(tickets, true);
}

void TFrameTicketRetail::ActionTicketItemCaptureImageExecute()
{
    if (!SnapshotSource)
        return;
    SnapshotSource->CaptureImages(3, 1, 2);
    Data::Query *items = FDMTicketsRetail->QueryTicketItem;
    if (!hasRow(items))
        return;
    const SqlWaitCursor busy;
    const QString table = items->macroByName(QStringLiteral("table_name")).value();
    try {
        storePictures(table, items->fieldByName(QStringLiteral("serial_number"))->value(), SnapshotSource->Images(), true);
    } catch (const CompletionStepError &error) {
        Ui::MessageDlg(QStringLiteral("The pictures of the Sale Item could not be stored.\n\n%1").arg(error.message()), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

void TFrameTicketRetail::ActionTicketItemViewImageExecute()
{
    FDMTicketsRetail->ActionTicketItemViewImage->trigger();
}

void TFrameTicketRetail::fillPrinters()
{
    cxComboBoxPrinters->clear();
    cxComboBoxPrinters->addItems(Report::ReportPrinters());
    cxComboBoxPrinters->setCurrentIndex(cxComboBoxPrinters->count() > 0 ? 0 : -1);
}
