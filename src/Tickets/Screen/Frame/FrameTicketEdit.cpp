// The edit actions of the weighing screen, its containers, the source description, the map
// window and the pause of weight reading while its layout is customised.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <memory>

#include "Devices/Scale/DMScale.h"
#include "Media/Screens/Map/FormMap.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

namespace {

// The record inspector beside the header, when it shows a record of a data source.
Ui::VerticalGrid *boundRecordGrid(const TFrameTicket &screen)
{
    // qobject_cast gives null for an empty layout item and for any other kind of control. A grid
    // is returned only with both its source and its dataset present, so callers use them without
    // further tests.
    auto *grid = qobject_cast<Ui::VerticalGrid *>(screen.dxLayoutItemVerticalGrid->control());
    return grid && grid->dataSource() && grid->dataSource()->dataSet() ? grid : nullptr;
}

// What a click on the navigator's button does, on the data source's dataset.
void pressNavigatorButton(Data::DataSource *source, Ui::DBNavigator::Button button)
{
    // A short-lived navigator that is never shown. Going through its click keeps the menu commands
    // in step with the button, whatever the button does beyond the plain dataset call.
    Ui::DBNavigator navigator;
    navigator.setDataSource(source);
    navigator.click(button);
}

// Does nothing when no record inspector is bound, so the actions below can call it without asking
// first.
void pressRecordGridButton(const TFrameTicket &screen, Ui::DBNavigator::Button button)
{
    if (Ui::VerticalGrid *grid = boundRecordGrid(screen))
        pressNavigatorButton(grid->dataSource(), button);
}

} // namespace

void TFrameTicket::CreateContainerGrid()
{
    cxGridContainer = new TContainerGrid(this);
    connect(cxGridContainer, &TContainerGrid::FooterSummaryGetText, this,
            &TFrameTicket::cxGrid1TableView1TcxGridDataControllerTcxDataSummaryFooterSummaryItems0GetText);
    // Outside the arrangement until the operator places it.
    dxLayoutGroupContainers = dxLayoutControlFrameLayoutGroup_Root->addGroup(QStringLiteral("dxLayoutGroupContainers"),
                                                                             QStringLiteral("Containers"));
    dxLayoutGroupContainers->addItem(QStringLiteral("dxLayoutItemContainerGrid"), QStringLiteral("Containers List"), cxGridContainer)->setCaptionVisible(false);
    dxLayoutGroupContainers->setVisible(false);
    ActionContainerEdit->setEnabled(false);
}

void TFrameTicket::FollowPendingEdits()
{
    // The sources are given as a function, not as a fixed list, because the inspector may be
    // bound, changed or removed later. Each call looks it up afresh.
    new Ui::PendingEditActions(this, {ActionFileSave, ActionFileCancel, ActionUndo}, [this] {
        QList<Data::DataSource *> sources{IncompleteGridSource()};
        if (Ui::VerticalGrid *grid = boundRecordGrid(*this))
            sources.append(grid->dataSource());
        return sources;
    });
}

void TFrameTicket::ActionFileNewExecute()
{
    Ui::VerticalGrid *grid = boundRecordGrid(*this);
    // The focus decides what "new" means. With the cursor in the inspector or one of its inner
    // editors a record is inserted there; anywhere else a new ticket is started.
    if (grid && (grid->hasFocus() || grid->isAncestorOf(focusWidget()))) {
        pressNavigatorButton(grid->dataSource(), Ui::DBNavigator::Button::Insert);
        return;
    }
    ActionTicketNew->trigger();
}

void TFrameTicket::ActionFileSaveExecute()
{
    // The inspector's record is posted first, then that of the incomplete tickets. Either may be
    // missing, and the other is still saved.
    pressRecordGridButton(*this, Ui::DBNavigator::Button::Post);
    if (Data::DataSource *inbound = IncompleteGridSource())
        pressNavigatorButton(inbound, Ui::DBNavigator::Button::Post);
}

void TFrameTicket::ActionFileCancelExecute()
{
    pressRecordGridButton(*this, Ui::DBNavigator::Button::Cancel);
    if (Data::DataSource *inbound = IncompleteGridSource())
        pressNavigatorButton(inbound, Ui::DBNavigator::Button::Cancel);
}

void TFrameTicket::ActionFileDeleteExecute()
{
    // Unlike save and cancel, delete acts on the inspector's record alone and leaves the
    // incomplete tickets untouched.
    pressRecordGridButton(*this, Ui::DBNavigator::Button::Delete);
}

// Takes back one field, the one on the inspector's current row, and leaves the other pending
// changes of the record alone.
void TFrameTicket::ActionUndoExecute()
{
    Ui::VerticalGrid *grid = boundRecordGrid(*this);
    if (!grid)
        return;
    // With no current row the index is invalid and its internal pointer is null, which the test
    // below catches.
    const auto *row = static_cast<const Ui::VerticalGridRow *>(grid->currentIndex().internalPointer());
    Data::Dataset *record = grid->dataSet();
    // Only an editor row with a field name has a value to restore, and only a record being edited
    // or inserted has pending changes.
    if (!row || row->kind() != Ui::VerticalGridRow::Kind::Editor || row->fieldName.isEmpty()
        || record->state() == Data::DatasetState::Browse || record->state() == Data::DatasetState::Inactive)
        return;
    if (Data::Field *field = record->findField(row->fieldName))
        field->setValue(field->oldValue());
}

void TFrameTicket::cxGrid1TableView1TcxGridDataControllerTcxDataSummaryFooterSummaryItems0GetText(const QVariant &summary)
{
    bool ok = false;
    const float sum = summary.isNull() ? 0.0f : float(summary.toDouble(&ok));
    ContainerTare = ok ? int(sum) : 0;
    // The total follows each change of the container sum, but only once the tare fields exist.
    // ContainerTare is stored before GetTotalTare is called.
    if (FieldTare && FieldTrailer1Tare) {
        TotalTare = GetTotalTare(FieldTare->dataSet());
        ShowTotalTare();
    }
}

void TFrameTicket::ActionContainerEditExecute() {}

// The option decides which way the weight and the tare make the net: the panel follows at once.
void TFrameTicket::ActionEnableGrossTareDetectionExecute()
{
    // Passes the weight already held back in, so the panel is worked out again without waiting for
    // a new reading.
    SetScaleWeight(GrossWeight);
}

void TFrameTicket::dxLayoutControlFrameLayoutCustomization(QObject *sender)
{
    // The base class handles the change first, then the layout is asked for its state. Receiving
    // is false while the layout is customised and true again afterwards.
    TFrameLayout::dxLayoutControlFrameLayoutCustomization(sender);
    if (FDMScale)
        FDMScale->Receiving = !dxLayoutControlFrameLayout->isCustomization();
}

void TFrameTicket::ActionUpdateUI_SourceExecute()
{
    Ui::EditRepositoryItem *item = FDMTicketsPrint ? FDMTicketsPrint->cxEditRepositoryTicketLookupComboBoxSource : nullptr;
    Data::Dataset *sources = item && item->listSource ? item->listSource->dataSet() : nullptr;
    // Without an open source list the label keeps its text. A source that is empty, or a list with
    // no description column, clears it instead.
    if (!sources || !sources->isActive() || !FieldSource)
        return;
    // Looked up without moving the list, which the source lookup shows.
    const QVariant description = FieldSource->isNull() || !sources->findField(QStringLiteral("description"))
                                     ? QVariant()
                                     : sources->lookup(FieldSource->fieldName(), FieldSource->asString(), QStringLiteral("description"));
    cxDBLabelSourceDescription->setText(description.isNull() ? QString() : description.toString());
}

void TFrameTicket::ActionViewMapExecute()
{
    // The window has no parent, so the unique pointer frees it once ShowModal returns or an
    // exception leaves the function.
    std::unique_ptr<TFormMap> map(Ui::Create<TFormMap>(nullptr));
    // The hourglass while the window is prepared; the operator's cursor while it is shown, and
    // also after a failure.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so the one set above needs exactly one restore on
    // either path. The exception is passed on after that.
    try {
        if (Ui::VerticalGrid *grid = boundRecordGrid(*this))
            map->SetDataSource(grid->dataSource());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    // Restored before ShowModal, which returns only when the window closes; a later restore would
    // leave the hourglass over the open map.
    QApplication::restoreOverrideCursor();
    map->ShowModal();
}
