// The retail screen's devices: the scale module made once the screen shows, its live weight and
// the net and over/under it gives, the split-weigh window, and the traffic-signal and camera
// windows the site's settings open. The windows are one per program; the screen's end closes them.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleMessages.h"
#include "Devices/Screens/FormTrafficSignal.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Retail/Screens/FrameTicketRetailPrivate.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Settings/WeighingNet.h"
#include "Platform/Ui/Core/ToolWindowShortcuts.h"

using namespace TicketRetailScreen;

namespace {

// The camera window's snapshots, on the program's road.
class CameraWindowSnapshots : public TRetailSnapshotSource {
public:
    void CaptureImages(int operation, int numerator, int denominator) override
    {
        if (CameraWindow)
            CameraWindow->CaptureImages(operation, numerator, denominator);
    }
    QList<QByteArray> Images() const override { return CameraWindow ? CameraWindow->Images : QList<QByteArray>(); }
};

} // namespace

void TFrameTicketRetail::openDeviceWindows()
{
    if (!FWeighOutSettings->IODeviceIPAddress.isEmpty()) {
        if (!TrafficSignalWindow)
            TrafficSignalWindow = new TFormTrafficSignal(nullptr);
        TrafficSignalWindow->OpenDevice(FWeighOutSettings->IODeviceIPAddress);
        Ui::CarryShortcuts(this, TrafficSignalWindow);
        TrafficSignalWindow->Placement->ShowInView();
    }
    if (FWeighOutSettings->IPCameraCaptureEnabled) {
        if (!CameraWindow) {
            CameraWindow = new TFormIPCamera(this); // above the screen's window, not above every window
            // The cameras of the scale the counter weighs on (those of every scale until its name
            // is known, and where no scale is set up): not only once the scale is chosen.
            CameraWindow->SetScaleName(FDMScale ? FDMScale->ScaleName : QString());
        }
        Ui::CarryShortcuts(this, CameraWindow);
        CameraWindow->Placement->ShowInView();
        ActionTicketItemCaptureImage->setEnabled(true);
        FCameraSnapshots = std::make_unique<CameraWindowSnapshots>();
        SnapshotSource = FCameraSnapshots.get();
    }
}

void TFrameTicketRetail::TimerOpenScaleTimer()
{
    TimerOpenScale->stop();
    if (FDMScale)
        return;
    try {
        FDMScale = new TDMScale(nullptr, dxGaugeControl1DigitalScale1, nullptr);
        FDMScale->EnableDataSources();
    } catch (const std::exception &error) {
        // The screen goes on without a scale; its weight stays 0.
        delete FDMScale;
        FDMScale = nullptr;
        Ui::ShowException(error);
        return;
    }
    FDMScale->NotifyWindow = this;
    ShowWeightUnitsInCaptions();
    if (DMLookupTables)
        connect(DMLookupTables, &TDMLookupTables::UnitsCopied, this, &TFrameTicketRetail::ShowWeightsInTheListsUnits, Qt::UniqueConnection);
    // The chooser becomes an editor of the module's scale list: choosing an entry connects.
    Ui::EditRepositoryItem *lookup = FDMScale->cxEditRepositoryScaleLookupComboBoxScaleName;
    if (auto *editor = qobject_cast<QComboBox *>(lookup->createEditor(this))) {
        editor->setObjectName(QStringLiteral("cxLookupComboBoxScaleName"));
        editor->setMinimumWidth(cxLookupComboBoxScaleName->minimumWidth());
        // As high as the chooser it stands in for: the column over the gauge, shown before the
        // scale connected, was laid out with it.
        editor->setMinimumHeight(cxLookupComboBoxScaleName->sizeHint().height());
        delete dxLayoutItemScaleName->replaceControl(editor);
        cxLookupComboBoxScaleName = editor;
    }
    Data::Dataset *scales = datasetOf(FDMScale->DataSourceScaleGeneral);
    QString first;
    if (scales && scales->isActive() && !scales->isEmpty()) {
        scales->first();
        first = scales->fieldByName(QStringLiteral("description"))->asString();
    }
    ChooseScale(*FDMScale, cxLookupComboBoxScaleName, first);
    dxLayoutItemScaleName->setVisible(OffersScaleChoice(*FDMScale));
    ShowScaleNote(cxLabelNoData, dxLayoutItemNoData, HasScale(*FDMScale) ? ScaleNote::None : ScaleNote::NoScale);
    connect(cxButtonScaleLockWeight, &QPushButton::clicked, FDMScale->ScaleLockWeight, &QAction::trigger);
    connect(FDMScale->ScaleLockWeight, &QAction::toggled, cxButtonScaleLockWeight, &QPushButton::setChecked);
    if (FWeighOutSettings->GetAllowSplitWeigh()) {
        if (!SplitWeighForm)
            SplitWeighForm = new TFormSplitWeigh(nullptr);
        SplitWeighForm->SetGetWeightAction(ActionSplitWeighAdd);
        Ui::CarryShortcuts(this, SplitWeighForm);
        SplitWeighForm->Placement->ShowInView();
    }
}

TFormSplitWeigh *TFrameTicketRetail::SplitWeighWindow() const
{
    return SplitWeighForm;
}

void TFrameTicketRetail::UpdateScaleWeight(int weight)
{
    CurrentScaleWeight = weight;
    int effective = CurrentScaleWeight;
    if (SplitWeighForm) {
        bool ok = false;
        const int total = SplitWeighForm->findChild<QLabel *>(QStringLiteral("cxLabelTotal"))
                              ? SplitWeighForm->findChild<QLabel *>(QStringLiteral("cxLabelTotal"))->text().trimmed().toInt(&ok)
                              : 0;
        if (ok && total >= 1)
            effective = total;
    }
    // A sale weighs loading or unloading, and stores the difference either way.
    const std::optional<int> net = NetOfWeighing(effective, TotalTare, NetSides::EitherWay);
    NetWeight = net.value_or(0);
    ShowOverUnder(effective - AllowedWeight);
    // In the unit beside the gauge, as the sale's ticket prints it: each weight in the ticket unit.
    const ShownWeightUnit unit = ShownUnit();
    LabelNetWtValue->setText(NetText(net && unit.Converts() ? NetOfWeighing(unit.Shown(effective), ShownTotalTare, NetSides::EitherWay) : net));
}

ShownWeightUnit TFrameTicketRetail::ShownUnit() const
{
    return ShownWeightUnit(FWeighOutSettings ? FWeighOutSettings->DefaultTicketUnit : QString());
}

// The sale's weights are bare figures: each caption names its unit. The tare edits show and take
// the vehicles' tares as the database keeps them, and name the database's unit, so that a tare
// read off a kilogram gauge is not typed where pounds are kept; the weight figures are in this
// computer's unit, and name it.
void TFrameTicketRetail::ShowWeightUnitsInCaptions()
{
    const ShownWeightUnit unit = ShownUnit();
    const std::pair<Ui::LayoutItem *, const char *> tares[] = {
        {dxLayoutItemTextEditTare, "Tare"}, {dxLayoutItemTrailer1Tare, "Trailer 1 tare"}, {dxLayoutItemTrailer2Tare, "Trailer 2 tare"}};
    for (const auto &[item, caption] : tares)
        item->setCaption(unit.StoredUnitCaption(QLatin1String(caption)));
    const std::pair<Ui::LayoutItem *, const char *> figures[] = {
        {dxLayoutItemTotalTare, "Tare"}, {dxLayoutItemNetWt, "Net"}, {dxLayoutItemOverUnder, "Over/Under"}};
    for (const auto &[item, figure] : figures)
        item->setCaption(unit.ShownUnitCaption(QLatin1String(figure)));
}

void TFrameTicketRetail::ShowWeightsInTheListsUnits()
{
    ShowWeightUnitsInCaptions();
    showTotalTare(QString::number(TotalTare));
    if (FDMScale)
        UpdateScaleWeight(FDMScale->GetWeight());
}

void TFrameTicketRetail::ActionSplitWeighAddExecute()
{
    if (SplitWeighForm)
        SplitWeighForm->AddWeight(QString::asprintf("%i", CurrentScaleWeight));
}

void TFrameTicketRetail::MessageHandler(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_SCALE_WEIGHT:
        if (FDMScale)
            UpdateScaleWeight(FDMScale->GetWeight());
        break;
    case WM_SCALE_SELECTED:
        if (FDMScale && CameraWindow) {
            repaint();
            CameraWindow->SetScaleName(FDMScale->ScaleName);
        }
        break;
    default:
        break;
    }
}
