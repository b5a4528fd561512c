// The port and data packet settings that suit each indicator type.

#include "Devices/DMScaleSettings.h"
#include "Devices/Packethelpers.h"
#include "Platform/Ui/MessageDialog.h"

namespace {

// Overwrites a scale's port and data packet settings with a fixed set chosen by the indicator's
// type ID, once the user has been asked. The ID and description come from the current row of
// FDMemTableScaleType, and the ID picks a row of a constant table. That row's values go first into
// QueryScalePort, then into QueryScaleDataPacket, each put into edit state beforehand. This code
// posts neither dataset itself.
struct IndicatorPreset {
    int baudRate;
    int parity;
    int dataBits;
    int stopBits;
    const char *startString;
    const char *endString;
};

// By indicator type ID, 0 to 15; any other type takes the last row.
const IndicatorPreset IndicatorPresets[] = {
    {2400, 1, 7, 1, "^B", "^J"}, // AD-432x
    {9600, 2, 7, 2, "^B", "^J"}, // Analogic
    {9600, 0, 8, 1, "^B", "^J"}, // Astec
    {1200, 4, 7, 2, "^M", "^C"}, // Cardinal
    {9600, 2, 7, 1, "^B", "^J"}, // Condec
    {2400, 0, 7, 2, "^B", "^J"}, // NTX-20x
    {9600, 0, 8, 1, "^B", "^J"}, // Custom
    {9600, 0, 8, 1, "^B", "^J"}, // GSE
    {9600, 0, 8, 1, "^B", "^J"}, // IQplus
    {9600, 1, 7, 1, "^B", "^M"}, // Mettler-Toledo
    {9600, 0, 8, 1, "G", "^J"},  // Weigh-tronix
    {9600, 0, 8, 1, "^B", "^J"}, // Western (DF1000)
    {9600, 0, 8, 1, "^B", "^J"}, // Western (DF2000)
    {9600, 0, 8, 1, "^B", "^J"}, // Western (DF2500 Mode 6)
    {9600, 0, 8, 1, "^B", "^J"}, // IQplus (Command)
    {9600, 0, 8, 1, "^B", "^J"}, // User Defined
};

// The index of that type's row in IndicatorPresets, counted from 0, so it has to change if the
// rows are reordered.
constexpr int MettlerToledo = 9;

// Only a browsing dataset is switched to edit; one already being edited or inserted keeps its
// state and the values entered so far.
void editRow(Data::Dataset *dataset)
{
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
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
    // The range check keeps the index inside the table: ID 3 reads 1200 baud with 7 data bits and
    // 2 stop bits, while -1 or 42 reads row 15, 9600 baud with 8 and 1.
    const IndicatorPreset &preset = IndicatorPresets[id >= 0 && id <= 15 ? id : 15];

    editRow(QueryScalePort);
    QueryScalePort->fieldByName(QStringLiteral("baud_rate"))->setValue(preset.baudRate);
    SetParity(preset.parity);
    QueryScalePort->fieldByName(QStringLiteral("data_bits"))->setValue(preset.dataBits);
    QueryScalePort->fieldByName(QStringLiteral("stop_bits"))->setValue(preset.stopBits);

    editRow(QueryScaleDataPacket);
    SetPacketLength(0);
    QueryScaleDataPacket->fieldByName(QStringLiteral("start_condition"))->setValue(1);
    QueryScaleDataPacket->fieldByName(QStringLiteral("end_condition"))->setValue(1);
    // The table writes control characters in caret notation (^B is code 2, ^J is code 10), so both
    // strings are converted before they are stored.
    SetStartString(CtrlStrToStr(QString::fromLatin1(preset.startString)));
    SetEndString(CtrlStrToStr(QString::fromLatin1(preset.endString)));
    // Has to follow the general assignments above, which set both conditions to 1 for every type
    // and would otherwise undo these two.
    if (id == MettlerToledo) {
        QueryScaleDataPacket->fieldByName(QStringLiteral("start_condition"))->setValue(5);
        QueryScaleDataPacket->fieldByName(QStringLiteral("end_condition"))->setValue(10);
    }
}
