#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QVBoxLayout;
class TDMCustomer;
class TDMMaterial;
class TWeighOutSettings;
namespace Ui {
class MarkupLabel;
}

// The "Print Tickets" page of the settings window: the weigh-out options that the weighing
// screens, the ticket modules and the terminals read. It reads them when it is made and writes
// them when it goes (leaving the page saves; nothing is saved while the program is ending).
// Options of groups that stay hidden are still read and written, so a visit keeps them.
class TFrameSettingsTicket : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsTicket(QWidget *owner = nullptr);
    ~TFrameSettingsTicket() override;

    // The text of the round-to example for a power of ten: "Example: %0.4f -> %0.4f".
    static QString RoundToExampleText(int power);
    // The note below the range: the cents rule, or what became of a coarser stored range.
    static QString RoundToRangeNoteText(int storedPower);

    QComboBox *WeighOutDefaultTicketTable;
    QComboBox *WeighOutDefaultTicketUnit;
    QComboBox *WeighOutDefaultInvoiceUnit;
    QComboBox *WeighOutDefaultCompanyID;
    QComboBox *WeighOutViewType;

    QFrame *dxLayoutGroupRetail;
    QComboBox *cxLookupComboBoxRetailDefaultCustomerID;
    QComboBox *cxLookupComboBoxRetailDefaultMaterialID;
    QSlider *cxTrackBarMinimumWeight;
    QLabel *cxLabelMinimumWeight;
    QSpinBox *cxSpinEditRetailTotalRoundToRange;
    Ui::MarkupLabel *dxFormattedLabelRoundToRangeExample;
    // Why the range stops at cents, and what became of a coarser one found in the settings.
    Ui::MarkupLabel *RoundToRangeNote;

    QFrame *dxLayoutGroupBulk;
    QCheckBox *WeighOutPromptForScaleWeight;
    QCheckBox *WeighOutDisplayManualWeight;
    QCheckBox *WeighOutTareEditingEnabled;
    QCheckBox *WeighOutAllowInOut;
    QCheckBox *WeighOutAllowConversion;
    QCheckBox *WeighOutRestrictToOrderZones;
    QCheckBox *WeighOutRecordWeightWhenUnitTypeQuantity;
    QCheckBox *WeighOutSizeToField;
    QCheckBox *WeighOutCaptureRawWtStr;
    QCheckBox *WeighOutAllowSplitWeigh;
    QSpinBox *WeighOutTareUpdateInterval;

    QFrame *dxLayoutGroupUnsupported;
    QCheckBox *WeighOutIPCameraCaptureEnabled;
    QCheckBox *WeighOutWebCameraCaptureEnabled;
    QCheckBox *WeighOutAllowTrailer1;
    QCheckBox *WeighOutAllowTrailer2;

    QRadioButton *cxRadioButtonOrderID;
    QRadioButton *cxRadioButtonOrderDescription;
    QRadioButton *cxRadioButtonCustomerID;
    QRadioButton *cxRadioButtonCustomerName;
    QRadioButton *cxRadioButtonItemID;
    QRadioButton *cxRadioButtonItemDescription;
    QRadioButton *cxRadioButtonMaterialID;
    QRadioButton *cxRadioButtonMaterialDescription;

    QCheckBox *WeighOutAssignToCustomer;
    QCheckBox *WeighOutAssignToOrder;
    QCheckBox *WeighOutAssignToItem;
    QCheckBox *WeighOutAssignToZone;
    QCheckBox *WeighOutUpdateTareWeight;
    QCheckBox *cxCheckBoxWeighInDeductTare;
    QCheckBox *cxCheckBoxWeighInDeductTrailer1Tare;
    QCheckBox *cxCheckBoxWeighInDeductTrailer2Tare;

    QFrame *dxLayoutGroupCashSales;
    QLineEdit *WeighOutMinimumChargeMaterial;
    QLineEdit *WeighOutMinimumChargeDelivery;
    QLineEdit *cxButtonEditRZVFolderName;
    QCheckBox *WeighOutEnableTicketPreview;
    QCheckBox *WeighOutShowPrintDialog;

    QFrame *dxLayoutGroupGoogleSheets;
    QCheckBox *dxLayoutCheckBoxItemGoogleSheetsSyncEnabled;
    QSpinBox *cxSpinEditGoogleSheetsSyncInterval;
    QCheckBox *dxLayoutCheckBoxItemSyncTickets;
    QCheckBox *dxLayoutCheckBoxItemSyncCustomerTotals;
    QCheckBox *dxLayoutCheckBoxItemSyncOrderTotals;
    QCheckBox *dxLayoutCheckBoxItemSyncMaterialTotals;
    QCheckBox *dxLayoutCheckBoxItemSyncTruckTotals;

public slots:
    void WeighOutAssignToCustomerPropertiesChange();
    void WeighOutAssignToOrderPropertiesChange();
    void WeighOutViewTypePropertiesChange();
    void cxTrackBarMinimumWeightPropertiesChange();
    void cxSpinEditRetailTotalRoundToRangePropertiesChange();

private:
    QWidget *createDefaults();
    QWidget *createRetail();
    QWidget *createBulk();
    QWidget *createCameras();
    QWidget *createSearchBy();
    QWidget *createCompletion();
    QWidget *createCashSales();
    QWidget *createFolder();
    QWidget *createPrinting();
    QWidget *createGoogleSheets();
    QFrame *group(const char *name, const QString &caption, QVBoxLayout *&layout);
    QCheckBox *checkBox(const char *name, const QString &caption, const QString &hint = {});
    QList<QCheckBox *> syncTableBoxes() const;

    void load();
    void loadRetailLists();
    void save();
    void giveTicketTablesTheLayoutsOf(int industry);

    std::unique_ptr<TDMCustomer> FCustomers;
    std::unique_ptr<TDMMaterial> FMaterials;
    // What the lookups held when the page opened: kept when a list lacks the stored key.
    QString FTicketTable, FTicketUnit, FInvoiceUnit;
};
