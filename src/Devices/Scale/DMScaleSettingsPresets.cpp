// The port, data packet and status settings that suit each indicator type.

#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Scale/IndicatorPresets.h"
#include "Devices/Packethelpers.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

constexpr int MettlerToledo = 9;

void editRow(Data::Dataset *dataset)
{
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
}

// The scale's rows of one status keyword take the marker, or one row is added for it. Rows of
// other keywords, commands among them, stay as they are.
void writeMarker(Data::Dataset *conditions, const QString &caption, const char *marker)
{
    if (!marker)
        return;
    conditions->checkBrowseMode();
    Data::Field *description = conditions->fieldByName(QStringLiteral("description"));
    bool written = false;
    for (int row = 0; row < conditions->recordCount(); ++row) {
        if (conditions->valueAt(row, description).toString().compare(caption, Qt::CaseInsensitive) != 0)
            continue;
        conditions->setRecNo(row + 1);
        conditions->edit();
        conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QString::fromLatin1(marker));
        conditions->fieldByName(QStringLiteral("enabled"))->setValue(1);
        conditions->post();
        written = true;
    }
    if (written)
        return;
    conditions->append();
    description->setValue(caption);
    conditions->fieldByName(QStringLiteral("msg"))->setValue(caption);
    conditions->fieldByName(QStringLiteral("condition_str"))->setValue(QString::fromLatin1(marker));
    conditions->post();
}

} // namespace

void TDMScaleSettings::ApplyIndicatorPreset()
{
    const QString description = FDMemTableScaleType->fieldByName(QStringLiteral("Description"))->asString();
    const int answer = Ui::MessageDlg(
        QStringLiteral("Do you want to use the default Port and Data Packet settings for the %1 indicator?").arg(description),
        Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
    if (answer == Ui::mrNo)
        return;
    const int id = FDMemTableScaleType->fieldByName(QStringLiteral("ID"))->asInteger();
    const IndicatorPreset &preset = IndicatorPresetOf(id);

    editRow(QueryScalePort);
    QueryScalePort->fieldByName(QStringLiteral("baud_rate"))->setValue(preset.baudRate);
    SetParity(preset.parity);
    QueryScalePort->fieldByName(QStringLiteral("data_bits"))->setValue(preset.dataBits);
    QueryScalePort->fieldByName(QStringLiteral("stop_bits"))->setValue(preset.stopBits);

    editRow(QueryScaleDataPacket);
    SetPacketLength(0);
    QueryScaleDataPacket->fieldByName(QStringLiteral("start_condition"))->setValue(1);
    QueryScaleDataPacket->fieldByName(QStringLiteral("end_condition"))->setValue(1);
    SetStartString(CtrlStrToStr(QString::fromLatin1(preset.startString)));
    SetEndString(CtrlStrToStr(QString::fromLatin1(preset.endString)));
    if (id == MettlerToledo) {
        QueryScaleDataPacket->fieldByName(QStringLiteral("start_condition"))->setValue(preset.startCondition);
        QueryScaleDataPacket->fieldByName(QStringLiteral("end_condition"))->setValue(preset.endCondition);
    }

    // The markers of the type's output, so that its sign, motion and gross are read as it
    // sends them (a status byte's bits for Mettler-Toledo); the units as this scale weighs.
    if (!QueryScaleCondition->isActive() || GetScaleName().isEmpty())
        return;
    writeMarker(QueryScaleCondition, QStringLiteral("Gross"), preset.gross);
    writeMarker(QueryScaleCondition, QStringLiteral("Motion"), preset.motion);
    writeMarker(QueryScaleCondition, QStringLiteral("Negative"), preset.negative);
    writeMarker(QueryScaleCondition, QStringLiteral("Units"), GetMeasurementSystem() == 1 ? preset.unitsPounds : preset.unitsKilograms);
}
