// The attachments of the current ticket, the record inspectors of the ticket header and the
// weight editors that post at once.
#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <memory>

#include "Grids/InitVerticalGrid.h"
#include "MasterData/Modules/DMCarrier.h"
#include "MasterData/Modules/DMSource.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"

// Connects the ticket module's actions and weight editors to their work: showing a ticket's
// attachments or images, opening a record inspector, or passing an edited weight to its grid row.
// The four view handlers differ only in the query and the flag they hand to viewAttachments, which
// reads the query's current row. bindInspectorActions makes the connections and has to run before
// any of these actions responds.
void TDMTicketsPrint::viewAttachments(Data::Query *list, bool images)
{
    // A closed or empty query has no current row to take a serial number from, so the action ends
    // here without a message.
    if (!list->isActive() || list->isEmpty())
        return;
    // Created without a parent, so the unique_ptr alone deletes it: the module lives until this
    // method returns, after trigger() has come back.
    std::unique_ptr<TDMAttachment> attachments(Ui::Create<TDMAttachment>(nullptr));
    attachments->TableName = list->macroByName(QStringLiteral("table_name")).value();
    attachments->SetSerialNumber(list->fieldByName(QStringLiteral("serial_number"))->asInteger());
    // The ticket number is optional, unlike the serial number: where the query has no such column,
    // or it is null, TicketNumber stays as the new module set it.
    if (const Data::Field *number = list->findField(QStringLiteral("ticket_number")); number && !number->isNull())
        attachments->TicketNumber = number->asString();
    (images ? attachments->ActionViewAttachmentImage : attachments->ActionViewAttachment)->trigger();
}

void TDMTicketsPrint::ActionViewTicketImagesExecute()
{
    viewAttachments(QueryTicket, true);
}

void TDMTicketsPrint::ActionViewTicketInboundImagesExecute()
{
    viewAttachments(QueryTicketInbound, true);
}

void TDMTicketsPrint::ActionViewTicketAttachmentsExecute()
{
    viewAttachments(QueryTicket, false);
}

void TDMTicketsPrint::ActionViewTicketInboundAttachmentsExecute()
{
    viewAttachments(QueryTicketInbound, false);
}

namespace {

// A grid's editor hands its value to the grid's row as soon as it changes.
void commitEditorValue(QWidget *editor)
{
    // The search starts above the editor, so a null editor or one outside an item view does
    // nothing. An editor placed on a view's viewport finds the view at the second step: viewport
    // first, then view.
    for (QWidget *parent = editor ? editor->parentWidget() : nullptr; parent; parent = parent->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(parent)) {
            // The view answers this signal by having the delegate write the editor's value to the
            // model. closeEditor is not emitted, so the editor stays open for further typing.
            emit view->itemDelegate()->commitData(editor);
            return;
        }
    }
}

} // namespace

void TDMTicketsPrint::cxEditRepositoryTicketCalcGrossPropertiesEditValueChanged(QWidget *sender)
{
    commitEditorValue(sender);
}

void TDMTicketsPrint::cxEditRepositoryTicketCalcTarePropertiesEditValueChanged(QWidget *sender)
{
    commitEditorValue(sender);
}

// Run this once per module: a second run would connect the inspector lambdas again, and one
// trigger would then call ShowInspectorDialog twice.
void TDMTicketsPrint::bindInspectorActions()
{
    // The order side may be plugged in after construction: its modules are asked at each run.
    const auto module = [this](QPointer<QObject> TTicketOrderLists::*member) -> QObject * {
        // Null when DMOrder is not set, or when the QPointer is empty or its module has been
        // destroyed; ShowInspectorDialog then receives a null owner.
        return DMOrder ? (DMOrder.get()->*member).data() : nullptr;
    };
    const struct {
        QAction *action;
        TInitVerticalGridProc setUp;
        // A function rather than a pointer, so that the owner is looked up when the action is
        // triggered and not when the table is built.
        std::function<QObject *()> owner;
        QString dataSourceName;
    } inspectors[] = {
        {ActionVGridTruck, InitVerticalGridTruck, [this] { return DMTruck; }, {}},
        {ActionVGridTrailer1, InitVerticalGridTrailer1, [this] { return DMTruck; }, {}},
        {ActionVGridTrailer2, InitVerticalGridTrailer2, [this] { return DMTruck; }, {}},
        {ActionVGridCustomer, InitVerticalGridCustomer, [module] { return module(&TTicketOrderLists::CustomerModule); }, {}},
        {ActionVGridMaterial, InitVerticalGridMaterial, [module] { return module(&TTicketOrderLists::MaterialModule); }, {}},
        {ActionVGridSource, InitVerticalGridSource, [this] { return DMSource; }, {}},
        {ActionVGridContract, InitVerticalGridOrder, [module] { return module(&TTicketOrderLists::OrderModule); }, {}},
        {ActionVGridItem, InitVerticalGridOrderItem, [module] { return module(&TTicketOrderLists::OrderModule); }, {}},
        {ActionVGridPlacedAt, InitVerticalGridPlacedAt, [module] { return module(&TTicketOrderLists::OrderModule); }, {}},
        {ActionVGridStation, InitVerticalGridStation, [module] { return module(&TTicketOrderLists::OrderModule); }, {}},
        {ActionVGridZone, InitVerticalGridZone, [module] { return module(&TTicketOrderLists::ZoneModule); }, {}},
        {ActionVGridTicketInbound, InitVerticalGridTicketInbound, [this] { return this; }, QStringLiteral("DataSourceTicketInbound")},
        {ActionVGridCarrier, InitVerticalGridCarrier, [this] { return DMCarrier; }, {}},
        {ActionVGridDriver, InitVerticalGridDriver, [this] { return DMCarrier; }, {}},
    };
    for (const auto &inspector : inspectors) {
        // The table is gone once this method returns, so the lambda keeps its own copies of the
        // row's values; a reference to inspector would dangle. With this as context, the
        // connection ends with the module.
        connect(inspector.action, &QAction::triggered, this, [this, setUp = inspector.setUp, owner = inspector.owner, name = inspector.dataSourceName] {
            ShowInspectorDialog(setUp, owner(), name);
        });
    }
    // The company inspector and the generic one have nothing of their own to show.
    Ui::ConnectShowingErrors(ActionViewTicketImages, this, &TDMTicketsPrint::ActionViewTicketImagesExecute);
    Ui::ConnectShowingErrors(ActionViewTicketInboundImages, this, &TDMTicketsPrint::ActionViewTicketInboundImagesExecute);
    Ui::ConnectShowingErrors(ActionViewTicketAttachments, this, &TDMTicketsPrint::ActionViewTicketAttachmentsExecute);
    Ui::ConnectShowingErrors(ActionViewTicketInboundAttachments, this, &TDMTicketsPrint::ActionViewTicketInboundAttachmentsExecute);
    // The signal carries the editor widget, which the handler needs to find the grid around it.
    connect(cxEditRepositoryTicketCalcGross, &Ui::EditRepositoryItem::change, this,
            &TDMTicketsPrint::cxEditRepositoryTicketCalcGrossPropertiesEditValueChanged);
    connect(cxEditRepositoryTicketCalcTare, &Ui::EditRepositoryItem::change, this,
            &TDMTicketsPrint::cxEditRepositoryTicketCalcTarePropertiesEditValueChanged);
}
