#pragma once

#include <QHash>
#include <QString>
#include <memory>

class TDMAppSettings;

// The weighing options of this computer, group "WeighOut" of the settings store: which
// operations and trailers the screens offer, how weights and tares are taken, the defaults of
// new rows and tickets, printing, the industry that picks the weighing screen, retail and
// terminal options. Construct one where an option is needed: construction reads every stored
// key over the defaults (and stores the default of a missing key).
//
// Only Save writes, and only the keys whose value changed since the instance last read or wrote
// them: an instance made to read an option never writes, so neither a value moved out of a
// temporary one ("TWeighOutSettings().DefaultInvoiceUnit" hands its text over) nor a long-lived
// instance (the main window's) overwrites what another instance or computer stored meanwhile.
// Nothing is validated or clamped.
class TWeighOutSettings {
public:
    TWeighOutSettings();
    ~TWeighOutSettings();
    TWeighOutSettings(const TWeighOutSettings &) = delete;
    TWeighOutSettings &operator=(const TWeighOutSettings &) = delete;

    // Reads the stored values over the fields (values other instances saved become visible);
    // a key the store lacks gets the field's current value.
    void Load();
    // Writes the keys whose fields changed since this instance last read or wrote them. Whoever
    // changes an option calls it: going away writes nothing.
    void Save();

    // The text flags: set when the text is "True" in any letter case; stored as "True"/"False".
    bool GetAllowInOut() const;
    void SetAllowInOut(bool value);
    bool GetAllowTrailer1() const;
    void SetAllowTrailer1(bool value);
    bool GetAllowTrailer2() const;
    void SetAllowTrailer2(bool value);
    bool GetAllowSplitWeigh() const;
    void SetAllowSplitWeigh(bool value);
    bool GetSignatureCaptureEnabled() const { return SignatureCaptureEnabled; }
    void SetSignatureCaptureEnabled(bool value) { SignatureCaptureEnabled = value; }

    // Whether a text flag's text counts as set.
    static bool IsTextFlagSet(const QString &text);
    static QString TextFlag(bool value);

    // The number of keys of the group.
    static int KeyCount();

    // This computer's ticket unit, read once and kept until the settings change (a write
    // through any store of the program, or the file changed by another): the lists name their
    // weights' unit at every open, and a whole read of the settings cost most of an open.
    static QString KeptDefaultTicketUnit();

    // One key of the group and the field it is kept in.
    struct Key;

    std::unique_ptr<TDMAppSettings> Store;
    const QString Group = QStringLiteral("WeighOut");

    QString TareEditingEnabled = QStringLiteral("False");
    QString AllowConversion = QStringLiteral("True");
    QString PreviewTickets = QStringLiteral("False");
    QString DefaultTicketUnit;
    QString MinimumChargeMaterial = QStringLiteral("0.00");
    QString MinimumChargeDelivery = QStringLiteral("0.00");
    QString AssignToCustomer = QStringLiteral("True");
    QString AssignToOrder = QStringLiteral("True");
    QString AssignToItem = QStringLiteral("True");
    QString AssignToZone = QStringLiteral("True");
    QString UpdateTareWeight = QStringLiteral("True");
    QString AllowInOut = QStringLiteral("False");
    QString AllowTrailer1 = QStringLiteral("False");
    QString AllowTrailer2 = QStringLiteral("False");
    QString AllowSplitWeigh = QStringLiteral("False");
    qint32 DisplayManualWeight = 1;
    QString DefaultTicketTable = QStringLiteral("shipment_ticket");
    bool ShowPrintDialog = false;
    QString DefaultCompanyID = QStringLiteral("1");
    qint32 MinimumWeight = 0;
    qint32 ZeroRange = 100;
    qint32 DetectOnOffScale = 1;
    qint32 DetectVehiclePosition = 0;
    qint32 OperationTimeout = 2;
    qint32 OperationCompleteMessageDuration = 5;
    qint32 PageTransitionEffect = 2;
    qint32 ScrollBars = 0;
    QString IODeviceIPAddress;
    // Further addresses of I/O modules that a device search probes, comma-separated.
    QString IODeviceSearchAddresses;
    qint32 UnattendedTestMode = 0;
    qint32 AllowReprint = 1;
    qint32 GridViewMode = 5;
    qint32 CarouselAlphaLevel = 0;
    qint32 CarouselEndScale = 20;
    qint32 CarouselStartScale = 60;
    qint32 CarouselInterpolationMode = 0;
    qint32 CarouselRecordCount = 15;
    qint32 SearchByCustomerID = 1;
    qint32 SearchByOrderID = 1;
    qint32 SearchByItemID = 1;
    qint32 SearchByMaterialCode = 1;
    qint32 WeighOutViewType = 1;
    qint32 WeighInDeductTare = 0;
    qint32 WeighInDeductTrailer1Tare = 0;
    qint32 WeighInDeductTrailer2Tare = 0;
    bool GoogleSheetSyncEnabled = false;
    qint32 GoogleSheetSyncInterval = 1;
    qint32 GoogleSheetTablesToSync = 0;
    QString RZVFServerFolder;
    QString DefaultInvoiceUnit;
    QString RetailDefaultCustomerID;
    QString RetailDefaultMaterialID;
    bool RestrictToOrderZones = false;
    bool SignatureCaptureEnabled = false;
    bool IPCameraCaptureEnabled = false;
    bool WebCameraCaptureEnabled = false;
    bool PromptForScaleWeight = true;
    bool RecordWeightWhenUnitTypeQuantity = true;
    qint32 TareUpdateInterval = 0;
    bool SizeToField = false;
    bool CaptureRawWtStr = false;
    bool UnattendedNewWindow = false;
    qint32 RetailTotalRoundToRange = -2;
    bool ProcessNewCard = false;

    // Retail line totals are rounded to cents or finer, never coarser: the invoices and the
    // accounting files are kept to the cent and built from the lines' amounts and taxes, so a
    // total rounded to tenths or whole units would take more cash than the invoice asks for.
    static constexpr qint32 CoarsestRetailTotalRoundToRange = -2;
    // The digit count the counter rounds with: the stored one, or cents where it is coarser.
    qint32 RetailTotalRoundToRangeUsed() const;

private:
    // The field's value as the store holds it.
    QString storedText(const Key &key) const;
    void readKey(const Key &key);
    void writeKey(const Key &key);

    // What this instance last read from or wrote to the store, per key.
    QHash<QString, QString> m_baseline;
};
