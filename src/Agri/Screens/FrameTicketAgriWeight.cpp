// The live weight of the agricultural weighing screen: the scale connected once the screen is
// shown, its messages, the net and the weight in the ticket unit, the allowed weight with the
// over/under amount, and the manual-weight flag.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "Database/Log/DMLog.h"
#include "Database/Lookups/ShownWeightUnit.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleMessages.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Screens/TicketPadSteps.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Platform/Ui/Core/ToolWindowShortcuts.h"

void TFrameTicketAgri::TimerOpenScaleTimer()
{
    // Once per screen: a scale that cannot be had is not asked for again.
    TimerOpenScale->stop();
    if (FDMScale)
        return;
    try {
        FDMScale = std::make_unique<TDMScale>(nullptr, dxGaugeControl1DigitalScale1, nullptr);
        FDMScale->NotifyWindow = this;
        FDMScale->EnableDataSources();
    } catch (const std::exception &error) {
        FDMScale.reset();
        if (DMLog)
            DMLog->Add(QStringLiteral("Scale"), QStringLiteral("Error"), QString::fromUtf8(error.what()), QString(), QString());
        return;
    }
    connect(cxButtonScaleLockWeight, &QPushButton::clicked, FDMScale->ScaleLockWeight, &QAction::trigger);
    connect(FDMScale->ScaleLockWeight, &QAction::toggled, cxButtonScaleLockWeight, &QPushButton::setChecked);
    Data::Dataset *scales = FDMScale->DataSourceScaleGeneral->dataSet();
    QString description;
    if (scales && scales->isActive() && !scales->isEmpty()) {
        scales->first();
        description = scales->fieldByName(QStringLiteral("description"))->asString();
    }
    // The selector is the module's list of scales: showing the first connects to it.
    cxLookupComboBoxScaleName = InstallScaleSelector(*FDMScale, cxLookupComboBoxScaleName);
    // The chooser stands in the row as its layout item's own control, in no holder whose layout
    // would take the new one in its place: the item is given it, else it would show none.
    if (dxLayoutItemScaleName->control() != cxLookupComboBoxScaleName)
        dxLayoutItemScaleName->replaceControl(cxLookupComboBoxScaleName);
    ChooseScale(*FDMScale, cxLookupComboBoxScaleName, description);
    dxLayoutItemScaleName->setVisible(OffersScaleChoice(*FDMScale));
    ShowScaleNote(cxLabelNoData, dxLayoutItemNoData, HasScale(*FDMScale) ? ScaleNote::None : ScaleNote::NoScale);
    ShowWeightUnitsInCaptions();

    if (FWeighOutSettings->GetAllowSplitWeigh()) {
        if (!SplitWeighWindow) {
            auto *window = new TFormSplitWeigh(nullptr);
            QPointer<TDMScale> scale(FDMScale.get());
            // The window lists the weights the ticket stores: where this computer shows another
            // unit than the database's, it names the database's.
            const ShownWeightUnit unit = ShownUnit();
            const QString stored = unit.Converts() ? unit.StoredUnit() : QString();
            window->SetWeightUnitFunction([scale, stored]() -> QString {
                if (!stored.isEmpty())
                    return stored;
                return scale && !scale->StatusUnits.trimmed().isEmpty() ? scale->StatusUnits.trimmed() : QStringLiteral("kg");
            });
            SplitWeighWindow = window;
        }
        if (auto *window = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data()))
            window->SetGetWeightAction(ActionSplitWeighAdd);
        Ui::CarryShortcuts(this, SplitWeighWindow);
        SplitWeighWindow->show();
    }
}

void TFrameTicketAgri::MessageHandler(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_SCALE_WEIGHT:
        ShowScaleWeight();
        break;
    case WM_SCALE_NO_DATA:
        ClearSplitWeighing();
        SetCurrentWeight(0);
        break;
    default:
        break;
    }
}

void TFrameTicketAgri::ShowScaleWeight()
{
    if (!FDMScale)
        return;
    SetCurrentWeight(FDMScale->GetWeight());
    if (dxLayoutLabeledItemGross3->isVisible() && isEnabled()) {
        const QString caption = TicketUnitCaption(CurrentWeight, FieldConversionFactor2 ? FieldConversionFactor2->asFloat() : 0.0);
        dxLayoutLabeledItemGross3->setCaption(caption);
        grossInTicketUnitLabel->setMarkup(caption);
    }
}

void TFrameTicketAgri::SetCurrentWeight(int weight)
{
    if (!isEnabled())
        return;
    CurrentWeight = weight;
    const int split = SplitWeighTotal();
    const int shown = split != 0 ? split : weight;
    // A load brought back to be weighed out shows the net its weigh-out stores, whatever the
    // ticket's tare fields pass through as they are filled from it; any other ticket shows the
    // weight less its tares.
    const Data::Dataset *load = LoadBeingWeighedOut();
    const std::optional<int> net = load ? WeighOutNet(load, shown) : NetOfWeighing(shown, TotalTare, NetSides::FirstLessSecond);
    NetWeight = net.value_or(0);
    ShowOverUnder(shown - AllowedWeight);
    // In the unit beside the gauge, as the ticket will print it: each weight in the ticket unit.
    const ShownWeightUnit unit = ShownUnit();
    const std::optional<int> shownNet = !net || !unit.Converts() ? net
                                        : load ? WeighOutNetBetween(unit.Shown(shown), unit.Shown(InWeightOf(load)))
                                               : NetOfWeighing(unit.Shown(shown), ShownTotalTare, NetSides::FirstLessSecond);
    LabelNetWtValue->setText(NetText(shownNet));
    ShowPanelTare(shown);
    if (dxLayoutLabeledItemNet3->isVisible()) {
        const QString caption = net ? TicketUnitCaption(*net, FieldConversionFactor2 ? FieldConversionFactor2->asFloat() : 0.0) : QString();
        dxLayoutLabeledItemNet3->setCaption(caption);
        netInTicketUnitLabel->setMarkup(caption);
    }
}

// The option decides which way a weighed-in load's weights make its net: the panel follows.
void TFrameTicketAgri::ActionEnableGrossTareDetectionExecute()
{
    SetCurrentWeight(CurrentWeight);
}

ShownWeightUnit TFrameTicketAgri::ShownUnit() const
{
    return ShownWeightUnit(FWeighOutSettings ? FWeighOutSettings->DefaultTicketUnit : QString());
}

void TFrameTicketAgri::ShowTotalTare(const Data::Dataset *tares)
{
    const ShownWeightUnit unit = ShownUnit();
    ShownTotalTare = TotalTare;
    if (unit.Converts() && tares) {
        ShownTotalTare = 0;
        for (const char *tare : {"tare", "trailer_1_tare", "trailer_2_tare"})
            ShownTotalTare += unit.Shown(PadSteps::IntegerOf(tares->findField(QLatin1String(tare))));
    }
    ShowPanelTare(SplitWeighTotal() != 0 ? SplitWeighTotal() : CurrentWeight);
}

// A ticket is weighed against its tares, and the panel shows their total. A load brought back
// to be weighed out is weighed against its first weighing instead: the weigh-out stores the
// lighter weighing as the tare and the difference as the net, whatever tares the truck came in
// with (an empty truck rarely weighs its tares to the pound), so the panel shows that tare while
// the scale holds a weighing the weigh-out would take, and the tares' total until then.
void TFrameTicketAgri::ShowPanelTare(int shownWeight)
{
    const Data::Dataset *load = LoadBeingWeighedOut();
    const ShownWeightUnit unit = ShownUnit();
    const std::optional<int> tare =
        load ? WeighOutTareBetween(unit.Shown(shownWeight), unit.Shown(InWeightOf(load))) : std::nullopt;
    LabelTareValue->setText(QString::number(tare.value_or(ShownTotalTare)));
}

void TFrameTicketAgri::ShowWeightsInTheListsUnits()
{
    ShowWeightUnitsInCaptions();
    const Data::Dataset *load = LoadBeingWeighedOut();
    ShowTotalTare(load ? load : FieldTare ? FieldTare->dataSet() : nullptr);
    SetAllowedWeight(AllowedWeight);
    ShowScaleWeight();
}

// The weights beside the gauge are bare figures: each caption names its unit. The tare edits
// show and take the vehicles' tares as the database keeps them, and name the database's unit, so
// that a tare read off a kilogram gauge is not typed where pounds are kept; the weight panel's
// figures are in this computer's unit, and name it.
void TFrameTicketAgri::ShowWeightUnitsInCaptions()
{
    const ShownWeightUnit unit = ShownUnit();
    const QString caption = unit.StoredUnitCaption(QStringLiteral("Tare"));
    for (Ui::LayoutItem *tare : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare})
        tare->setCaption(caption);
    const std::pair<const char *, const char *> figures[] = {
        {"dxLayoutItemNet", "Net"}, {"dxLayoutItemTotalTare", "Tare"}, {"dxLayoutItemOverUnder", "Over/Under"}, {"dxLayoutItemAllowed", "Allowed"}};
    for (const auto &[name, figure] : figures)
        if (Ui::LayoutItemBase *item = dxLayoutControlFrameLayout->findItem(QLatin1String(name)))
            item->setCaption(unit.ShownUnitCaption(QLatin1String(figure)));
}

int TFrameTicketAgri::WeightOnScale()
{
    // A weight just typed reaches the scale's display only with its next message, which a
    // silent scale never sends: an entered weight is read from the scale's own record.
    if (!FDMScale || !FDMScale->ManualWeight)
        return CurrentWeight;
    const int weight = FDMScale->GetManualWeight();
    SetCurrentWeight(weight);
    return weight;
}

void TFrameTicketAgri::ShowOverUnder(int amount)
{
    OverUnder = amount;
    const QVariant shownImage = dxLayoutItemOverUnder->property("captionImageIndex");
    // The amount is the weight less the allowed weight: beside the gauge, each in its unit.
    const int shown = ShownUnit().ShownDifference(amount + AllowedWeight, AllowedWeight);
    const int image = ShowOverUnderAmount(LabelOverUnderValue, dxLayoutItemOverUnder, amount, shown, AllowedWeight, AllowOverloads);
    // The picture before "Over/Under:" is drawn again only when it changes, not at every reading.
    if (shownImage != QVariant(image) && MenuImages && MenuImages->MainMenu)
        dxLayoutItemOverUnder->setImage(image < 0 ? QIcon() : MenuImages->MainMenu->icon(image));
}

void TFrameTicketAgri::SetAllowedWeight(int allowedWeight)
{
    AllowedWeight = allowedWeight;
    if (allowedWeight == 0) {
        LabelAllowed->clear();
        ShowOverUnder(0);
        return;
    }
    LabelAllowed->setText(ShownUnit().ShownText(allowedWeight));
    ShowOverUnder(CurrentWeight - allowedWeight);
    // Both take the screen's text colour; the next weight brings the green or red back.
    for (QLabel *label : {LabelOverUnderValue, LabelAllowed}) {
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        label->setPalette(own);
    }
}

void TFrameTicketAgri::SetManualWeight(bool flag)
{
    ManualWeight = flag;
    cxCheckBoxManualScaleWeight->setChecked(flag);
    const bool withWeight = flag && FDMScale && FDMScale->ManualWeight;
    cxCheckBoxManualScaleWeight->setToolTip(withWeight ? QStringLiteral("Manual weight: ") + FDMScale->ManualWeight->Weight : QString());
    dxLayoutItemImageManualWeightWarning->setVisible(flag);
}

void TFrameTicketAgri::ActionManualWeightEnterExecute()
{
    if (!FDMScale)
        return;
    FDMScale->ScaleManualWeightEnter->trigger();
    if (FDMScale->ManualWeight)
        WeightOnScale();
    else
        SetCurrentWeight(FDMScale->GetWeight());
    SetManualWeight(FDMScale->ManualWeight && FDMScale->IsManualWeight());
    ActionManualWeightClear->setEnabled(ManualWeight);
}

void TFrameTicketAgri::ActionManualWeightClearExecute()
{
    if (!FDMScale)
        return;
    FDMScale->ScaleManualWeightClear->trigger();
    SetCurrentWeight(FDMScale->GetWeight());
    SetManualWeight(FDMScale->ManualWeight && FDMScale->IsManualWeight());
    LabelNetWtValue->clear();
    ActionManualWeightClear->setEnabled(ManualWeight);
}
