// The live weight of the weighing screen: the scale module's readings, the tare, net, allowed
// weight and over/under beside them, and the choice of the scale.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include "Database/Lookups/ShownWeightUnit.h"
#include "Devices/Scale/DMScale.h"
#include "Cameras/Screens/FormIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// A text read as a whole number; 0 when it is none.
int integerOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool FindScaleNameSwitch(const QStringList &arguments, QString &value)
{
    const std::optional<QString> found = Sys::FindSwitchValue(arguments, QStringLiteral("scale-name"));
    if (found)
        value = *found;
    return found.has_value();
}

bool TFrameTicket::ScaleNameSwitch(QString &value)
{
    return FindScaleNameSwitch(Sys::CommandLineArguments(), value);
}

void TFrameTicket::ActivateScale()
{
    if (!FDMScale)
        return;
    FDMScale->NotifyWindow = this;
    FDMScale->EnableDataSources();
    disconnect(cxButtonScaleLockWeight, &QPushButton::clicked, nullptr, nullptr);
    connect(cxButtonScaleLockWeight, &QPushButton::clicked, FDMScale->ScaleLockWeight, &QAction::trigger);
    connect(FDMScale->ScaleLockWeight, &QAction::toggled, cxButtonScaleLockWeight, &QPushButton::setChecked, Qt::UniqueConnection);

    // The selector becomes an editor of the module's scale list: choosing an entry connects.
    cxLookupComboBoxScaleName = InstallScaleSelector(*FDMScale, cxLookupComboBoxScaleName);

    Data::Dataset *scales = FDMScale->DataSourceScaleGeneral->dataSet();
    QString text;
    if (scales && scales->isActive() && !scales->isEmpty())
        text = scales->fieldByName(QStringLiteral("description"))->asString();
    QString wanted;
    if (ScaleNameSwitch(wanted)) {
        text = wanted;
        if (scales && scales->isActive()) {
            const Data::Field *name = scales->fieldByName(QStringLiteral("name"));
            const Data::Field *description = scales->fieldByName(QStringLiteral("description"));
            for (int row = 0; row < scales->recordCount(); ++row)
                if (scales->valueAt(row, name).toString().compare(wanted, Qt::CaseInsensitive) == 0) {
                    text = scales->valueAt(row, description).toString();
                    break;
                }
        }
    }
    ChooseScale(*FDMScale, cxLookupComboBoxScaleName, text);
    // A new site has no scale until the Scale settings page sets one up: the screen says so
    // where it tells that the scale sends nothing.
    if (!HasScale(*FDMScale))
        ShowScaleNote(cxLabelNoData, dxLayoutItemNoData, ScaleNote::NoScale);
}

ScaleNote TFrameTicket::ScaleNoteNow() const
{
    if (!FDMScale || !HasScale(*FDMScale))
        return ScaleNote::NoScale;
    return FDMScale->NoData && !FDMScale->ManualWeight ? ScaleNote::NoData : ScaleNote::None;
}

void TFrameTicket::DeactivateScale()
{
    if (cxLookupComboBoxScaleName->isEditable())
        cxLookupComboBoxScaleName->setEditText(QString());
    else
        cxLookupComboBoxScaleName->setCurrentIndex(-1);
    if (FDMScale)
        FDMScale->PortDisconnect->trigger();
}

int TFrameTicket::EffectiveGrossWeight() const
{
    const int split = SplitWeighTotal();
    return split >= 1 ? split : GrossWeight;
}

int TFrameTicket::GetWeighingWeight() const
{
    if (SplitWeighWindow) {
        const auto *lines = SplitWeighWindow->findChild<QListWidget *>(QStringLiteral("cxListBox1"));
        const auto *total = SplitWeighWindow->findChild<QLabel *>(QStringLiteral("cxLabelTotal"));
        if (lines && lines->count() > 0)
            return total ? integerOf(total->text()) : 0;
    }
    return GrossWeight;
}

void TFrameTicket::SetScaleWeight(int weight)
{
    if (!isEnabled())
        return;
    GrossWeight = weight;
    const int gross = EffectiveGrossWeight();
    const std::optional<int> net = NetOfWeighing(gross, TotalTare, WeighingNetSides());
    NetWeight = net.value_or(0);
    SetOverUnder(gross - AllowedWeight);
    // In the unit beside the gauge, as the ticket will print it: its gross less its tares, each
    // in the ticket unit.
    LabelNetWtValue->setText(net ? NetText(NetOfWeighing(ShownUnit().Shown(gross), ShownTotalTare(), WeighingNetSides())) : QString());
}

NetSides TFrameTicket::WeighingNetSides() const
{
    return ActionEnableGrossTareDetection->isChecked() ? NetSides::EitherWay : NetSides::FirstLessSecond;
}

ShownWeightUnit TFrameTicket::ShownUnit() const
{
    return ShownWeightUnit(WeighOutSettings ? WeighOutSettings->DefaultTicketUnit : QString());
}

int TFrameTicket::ShownTotalTare() const
{
    const ShownWeightUnit unit = ShownUnit();
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    if (!unit.Converts() || GetTotalTare(pad) != TotalTare || !pad || !pad->isActive())
        return unit.Shown(TotalTare);
    int shown = unit.Shown(ContainerTare);
    for (const char *tare : {"tare", "trailer_1_tare", "trailer_2_tare"})
        shown += unit.Shown(WholeNumberOf(pad->findField(QLatin1String(tare))));
    return shown;
}

void TFrameTicket::ShowTotalTare()
{
    LabelTareValue->setText(QString::number(ShownTotalTare()));
}

void TFrameTicket::RefreshScaleWeight()
{
    if (!FDMScale)
        return;
    SetScaleWeight(FDMScale->GetWeight());
    showUnitOfDisplay();
    if (dxLayoutLabeledItemGross3->isVisible()) {
        const double factor = FieldConversionFactor2 ? FieldConversionFactor2->asFloat() : 1.0;
        dxLayoutLabeledItemGross3->setCaption(TicketUnitCaption(GrossWeight, factor));
    }
}

void TFrameTicket::UpdateScaleUnits()
{
    if (!FDMScale) {
        cxLabelUnits->clear();
        return;
    }
    showUnitOfDisplay();
    ShowWeightUnitsInCaptions();
    if (IPCameraForm) {
        repaint();
        IPCameraForm->SetScaleName(FDMScale->ScaleName);
    }
}

// The gauge's unit is that of the number it shows: a reading refused in pounds on a kilogram
// scale is the pounds it shows, not kilograms.
void TFrameTicket::showUnitOfDisplay()
{
    const QString unit = FDMScale ? FDMScale->UnitOfDisplay() : QString();
    if (cxLabelUnits->text() != unit)
        cxLabelUnits->setText(unit);
}

void TFrameTicket::ShowWeightsInTheListsUnits()
{
    ShowWeightUnitsInCaptions();
    ShowTotalTare();
    SetAllowedWeight(AllowedWeight);
    RefreshScaleWeight();
}

// The weights beside the gauge are bare figures: each caption names its unit. The tare edits
// show and take the vehicles' tares as the database keeps them, and name the database's unit, so
// that a tare read off a kilogram gauge is not typed where pounds are kept; the weight panel's
// figures are in this computer's unit, and name it.
void TFrameTicket::ShowWeightUnitsInCaptions()
{
    const ShownWeightUnit unit = ShownUnit();
    const QString caption = unit.StoredUnitCaption(QStringLiteral("Tare"));
    for (Ui::LayoutItem *tare : {dxLayoutItemTextEditTare, dxLayoutItemTrailer1Tare, dxLayoutItemTrailer2Tare})
        tare->setCaption(caption);
    const std::pair<Ui::LayoutItem *, const char *> figures[] = {
        {dxLayoutItemNet, "Net"}, {dxLayoutItemAllowed, "Allowed"}, {dxLayoutItemOverUnder, "Over/Under"}};
    for (const auto &[item, figure] : figures)
        item->setCaption(unit.ShownUnitCaption(QLatin1String(figure)));
    dxLayoutItemTotalTare->setCaption(TotalTareCaption(dxLayoutItemTotalTare->caption().startsWith(QLatin1String("Inbound"))));
}

QString TFrameTicket::TotalTareCaption(bool inbound) const
{
    return ShownUnit().ShownUnitCaption(inbound ? QStringLiteral("Inbound") : QStringLiteral("Tare"));
}

void TFrameTicket::SetOverUnder(int value)
{
    OverUnder = value;
    Overloaded = AllowedWeight > 0 && value >= 1;
    // The amount is the gross less the allowed weight: beside the gauge, each in its unit.
    const int shown = ShownUnit().ShownDifference(value + AllowedWeight, AllowedWeight);
    const int image = ShowOverUnderAmount(LabelOverUnderValue, dxLayoutItemOverUnder, value, shown, AllowedWeight, TruckAllowsOverloads());
    FItemImages.insert(dxLayoutItemOverUnder, image);
}

void TFrameTicket::SetAllowedWeight(int weight)
{
    AllowedWeight = weight;
    if (weight <= 0) {
        LabelAllowed->clear();
        SetOverUnder(0);
        // Both labels go back to the text colour of their own style.
        LabelAllowed->setPalette(QPalette());
        LabelOverUnderValue->setPalette(QPalette());
        return;
    }
    LabelAllowed->setText(ShownUnit().ShownText(weight));
    SetOverUnder(GrossWeight - weight);
    for (QLabel *label : {LabelAllowed, LabelOverUnderValue}) {
        if (label == LabelOverUnderValue && UsesNativeLook())
            continue;
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        label->setPalette(own);
    }
}

void TFrameTicket::SetManualWeightFlag(bool flag)
{
    ManualWeightActive = flag;
    cxCheckBoxManualScaleWeight->setChecked(flag);
    const bool withRecord = flag && FDMScale && FDMScale->ManualWeight;
    cxCheckBoxManualScaleWeight->setToolTip(withRecord ? QStringLiteral("Manual weight: ") + FDMScale->ManualWeight->Weight : QString());
    dxLayoutItemImageManualWeightWarning->setVisible(flag);
}
