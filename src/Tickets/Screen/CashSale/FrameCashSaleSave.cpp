// The cash-sale window's life: opening it for a ticket, Undo, and storing the cash sale with a
// changed ticket quantity when it closes.
#include <QCloseEvent>
#include <QDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QScreen>
#include <QLineEdit>
#include <memory>

#include "Database/DMDatabase.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Tickets/Data/Writing/TicketSaveFailure.h"
#include "Database/ChangesBeside.h"
#include "Tickets/Pricing/AmountRules.h"
#include "Tickets/Screen/CashSale/FrameCashSale.h"

namespace {

// The window closes only once the frame has stored what the operator entered: its close box and
// Escape save as OK does, and a refused save keeps it open.
class CloseGuard : public QObject {
public:
    CloseGuard(QDialog *window, TFrameCashSale *frame) : QObject(window), m_window(window), m_frame(frame) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            m_window->close();
            return true;
        }
        if (event->type() == QEvent::Close && !m_frame->BeforeDestruction()) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    QDialog *m_window;
    TFrameCashSale *m_frame;
};

} // namespace

QPair<unsigned, unsigned> TFrameCashSale::WindowPercent(int scaleFactor, int monitorWidth)
{
    const bool wide = monitorWidth >= 1920;
    switch (scaleFactor) {
    case 100: return wide ? qMakePair(70u, 60u) : qMakePair(85u, 80u);
    case 125: return wide ? qMakePair(85u, 65u) : qMakePair(85u, 90u);
    case 150: return wide ? qMakePair(85u, 70u) : qMakePair(85u, 85u);
    default: return qMakePair(100u, 100u);
    }
}

bool TFrameCashSale::ShowCashSaleDialog(const QString &tableName, int serialNumber, bool appendIfEmpty)
{
    std::unique_ptr<TFrameCashSale> frame(Ui::Create<TFrameCashSale>(nullptr, serialNumber, tableName));
    if (appendIfEmpty)
        frame->AppendIfEmpty();
    if (!frame->HasCashSaleRow())
        return false;
    // Over the window the cash sale was asked from: the tickets list or the weighing screen.
    std::unique_ptr<QDialog> window(CreateHostForm(frame.get(), Ui::DialogOwner()));
    window->setObjectName(QStringLiteral("FormCashSale"));
    window->setWindowTitle(QStringLiteral("Cash Sale"));
    window->installEventFilter(new CloseGuard(window.get(), frame.get()));
    const QPair<unsigned, unsigned> percent = WindowPercent(GetScaleFactorForWindow(), GetMonitorWidth());
    SetSizeToWorkAreaPercent(window.get(), percent.first, percent.second);
    // The host form opens in the middle of the screen at this size.
    window->exec();
    frame->setParent(nullptr);
    window.reset();
    frame.reset();
    return true;
}

bool TFrameCashSale::HasCashSaleRow() const
{
    return QueryCashSale->isActive() && (!QueryCashSale->isEmpty() || QueryCashSale->state() == Data::DatasetState::Insert);
}

bool TFrameCashSale::AppendIfEmpty()
{
    if (!QueryTicket->isActive() || QueryTicket->isEmpty() || !QueryCashSale->isActive())
        return false;
    if (!HasCashSaleRow())
        QueryCashSale->append();
    return true;
}

void TFrameCashSale::ButtonUndoClick()
{
    for (Data::Query *query : {QueryCashSale, QueryTicket}) {
        if (!query->isActive())
            continue;
        if (query->isEditing())
            query->cancel();
        // A save that was refused left its change pending: Undo takes it back too.
        if (query->updatesPending())
            query->cancelUpdates();
    }
    // The cash sale is computed again on the quantity the ticket holds once more.
    DataSourceCashSaleDataChange(nullptr);
}

void TFrameCashSale::writePendingEdits()
{
    // What is typed into a text edit reaches its field when the edit is left; closing the window
    // does not leave it first.
    for (QWidget *editor : {static_cast<QWidget *>(PaymentReference), static_cast<QWidget *>(PaymentMethod)})
        if (Ui::FieldLink *link = Ui::FieldLink::of(editor))
            link->writeEditorValue();
}

bool TFrameCashSale::BeforeDestruction()
{
    if (BeforeDestructionRun)
        return true;
    if (!QueryTicket->isActive()) {
        BeforeDestructionRun = true;
        return true;
    }
    writePendingEdits();
    bool stored = false;
    try {
        stored = store();
    } catch (const std::exception &error) {
        FSaving = false;
        const Data::Connection *connection = QueryCashSale->connection();
        Ui::MessageDlg(TicketSaveFailure::NotSavedText(error, connection), Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    }
    if (!stored) {
        FSaving = false;
        return false;
    }
    BeforeDestructionRun = true;
    QueryTicket->close();
    FSaving = false;
    return true;
}

bool TFrameCashSale::store()
{
    // Nothing is computed again while the rows are written.
    FSaving = true;
    // A row dropped by Undo stays dropped: no amounts are stored without the rates they came from.
    if (HasCashSaleRow() && QueryCashSale->state() == Data::DatasetState::Browse && FPaymentTotal
        && !AmountRules::SameValue(FTotal.GrandTotal, FPaymentTotal->asFloat()))
        QueryCashSale->edit();
    if (QueryCashSale->isActive() && QueryCashSale->isEditing())
        QueryCashSale->post();
    if (QueryTicket->isEditing())
        QueryTicket->post();
    if (!QueryCashSale->updatesPending() && !QueryTicket->updatesPending())
        return true;
    // The payment and the quantity it was computed on are stored together or not at all, beside
    // the window: another computer holding the ticket makes the save wait there.
    const ChangesBeside::Result result = ChangesBeside::Apply({QueryTicket, QueryCashSale}, savingText());
    switch (result.outcome) {
    case ChangesBeside::Outcome::Stored: return true;
    case ChangesBeside::Outcome::Cancelled: showStored(); return false;
    case ChangesBeside::Outcome::InUse:
        showStored();
        Ui::MessageDlg(inUseText(), Ui::MsgDlgType::Error, Ui::mbOK);
        return false;
    case ChangesBeside::Outcome::Refused: break;
    }
    // The database holds neither change: both stay pending for another try, or Undo.
    throw TicketSaveFailure::NotSavedError(TicketSaveFailure::NotSavedText(result.message, result.code, QueryCashSale->connection()));
}

QString TFrameCashSale::ticketNumberText() const
{
    const Data::Field *number = QueryTicket->isActive() ? QueryTicket->findField(QStringLiteral("ticket_number")) : nullptr;
    return number && !number->isNull() ? number->asString() : QString::number(FSerialNumber);
}

QString TFrameCashSale::savingText() const
{
    return QStringLiteral("Saving the cash sale of ticket %1...").arg(ticketNumberText());
}

QString TFrameCashSale::inUseText() const
{
    return QStringLiteral("The cash sale of ticket %1 could not be saved: another computer is using the ticket (a ticket being changed, or a "
                          "report that is still running). Nothing was saved; the window shows the cash sale as it is stored. Enter it again "
                          "once the other computer is done.")
        .arg(ticketNumberText());
}

void TFrameCashSale::showStored()
{
    // The rows are as stored again (taken back while nothing was computed); the quantity and
    // the amounts follow them.
    FSaving = false;
    DataSourceTicketDataChange(nullptr);
    DataSourceCashSaleDataChange(nullptr);
}

void TFrameCashSale::QueryCashSaleBeforePost()
{
    WriteLine(FMaterialFields, FMaterial, FMaterialMinimumApplied);
    WriteLine(FDeliveryFields, FDelivery, FDeliveryMinimumApplied);
    if (FPaymentTotal)
        FPaymentTotal->setAsFloat(FTotal.GrandTotal);
}

void TFrameCashSale::WriteLine(const LineFields &fields, const TVdCashSaleItem &item, bool minimumApplied)
{
    const auto write = [](Data::Field *field, const QVariant &value) {
        if (field)
            field->setValue(value);
    };
    if (!minimumApplied && fields.MinimumCharge && !fields.MinimumCharge->readOnly())
        fields.MinimumCharge->setAsFloat(0.0);
    if (fields.PctDiscount && !fields.PctDiscount->readOnly())
        fields.PctDiscount->setAsFloat(item.PctDiscount);
    if (fields.UnitPriceDiscount && !fields.UnitPriceDiscount->readOnly())
        fields.UnitPriceDiscount->setAsFloat(item.UnitPriceDiscount);
    write(fields.DiscountedUnitPrice, item.DiscountedUnitPrice);
    write(fields.PctSurcharge, item.PctSurcharge);
    write(fields.SubTotal, (Data::Decimal::fromDouble(item.Total) + Data::Decimal::fromDouble(item.AdditionalFee)).toDouble());
    write(fields.Tax, item.Tax);
    write(fields.TaxDetails, item.TaxDetails);
    write(fields.PaymentDetails, item.PaymentDetails);
}
