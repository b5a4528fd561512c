#pragma once

#include <QFrame>
#include <QPair>
#include <QString>

#include "Tickets/Pricing/VdCashSaleItem.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDBCheckComboBox;
class TDMPaymentInfo;
namespace Data {
class DataSource;
class Dataset;
class Field;
class Query;
}
namespace Ui {
class MarkupLabel;
}

// The money side of one weighed ticket paid at the scale: a material line and a delivery line,
// each priced from its rate, minimum, fee, discounts, surcharge and taxes, then the total due, the
// amount tendered and the change due. Every amount is computed again at each keystroke; the
// computed columns are stored when the frame goes (the window's OK and close box alike), in one
// transaction with a changed ticket quantity.
class TFrameCashSale : public QFrame {
    Q_OBJECT
public:
    explicit TFrameCashSale(QWidget *owner = nullptr);
    // Reads the ticket and its cash sale while it is made (AfterConstruction).
    TFrameCashSale(QWidget *owner, int serialNumber, const QString &tableName);
    ~TFrameCashSale() override;

    void AfterConstruction();
    // Stores what the operator entered; false (with the error shown) when the database refused
    // it, and then both rows keep the operator's values for another try or Undo; false too when
    // the save was cancelled or another computer held the ticket, the rows then as stored.
    bool BeforeDestruction();

    // The cash-sale window of a ticket: true when it was shown (however it was closed), false
    // when the ticket has no cash-sale row and appendIfEmpty did not add one.
    static bool ShowCashSaleDialog(const QString &tableName, int serialNumber, bool appendIfEmpty);
    // The window's percentages of the work area (height, width) for a scale factor and a
    // monitor width.
    static QPair<unsigned, unsigned> WindowPercent(int scaleFactor, int monitorWidth);

    // Adds a cash-sale row when the ticket has none; false when there is no ticket.
    bool AppendIfEmpty();
    bool HasCashSaleRow() const;

    Data::Query *QueryTicket;
    Data::Query *QueryCashSale;
    Data::DataSource *DataSourceTicket;
    Data::DataSource *DataSourceCashSale;

    // The note above the lines on how a line's minimum applies.
    Ui::MarkupLabel *dxFormattedLabel1;
    QLabel *ItemWeight;
    QLabel *ItemWeightUnit;
    QCheckBox *cxDBCheckBoxPrintDetails;
    QPushButton *ButtonUndo;
    QGroupBox *dxLayoutGroupMaterial;
    QGroupBox *dxLayoutGroupDelivery;
    QLabel *dxLayoutItemItemQtyCaption;
    QLineEdit *cxDBCalcEditItemQty;
    QLabel *cxDBLabelItemUOM;
    QLineEdit *MaterialRate;
    QLabel *cxDBLabel1; // "/ " and the unit the material's rate is per; empty without a unit
    QLineEdit *MaterialUnitPriceDiscount;
    QLabel *cxDBLabel2; // the same after the material's unit-price discount
    QLineEdit *MaterialPctDiscount;
    TDBCheckComboBox *cxDBCheckComboBoxMaterialTaxes;
    QLineEdit *MaterialAdditionalFee;
    QLabel *dxLayoutItemMaterialMinimum;
    QLineEdit *MaterialMinimum;
    Ui::MarkupLabel *dxFormattedLabelMaterialPaymentDetails;
    QLabel *LabelMaterialAmountDue;
    QLabel *LabelMaterialTax;
    QLabel *dxLayoutItemMaterialDiscount;
    QLabel *LabelMaterialDiscount;
    QLineEdit *DeliveryRate;
    QLabel *cxDBLabel3; // the same for the delivery's rate
    QLineEdit *DeliveryUnitPriceDiscount;
    QLabel *cxDBLabel4; // and for its unit-price discount
    QLineEdit *DeliveryPctDiscount;
    TDBCheckComboBox *cxDBCheckComboBoxDeliveryTaxes;
    QLineEdit *DeliveryAdditionalFee;
    QLabel *dxLayoutItemDeliveryMinimum;
    QLineEdit *DeliveryMinimum;
    Ui::MarkupLabel *dxFormattedLabelDeliveryPaymentDetails;
    QLabel *LabelDeliveryAmountDue;
    QLabel *LabelDeliveryTax;
    QLabel *dxLayoutItemDeliveryDiscount;
    QLabel *LabelDeliveryDiscount;
    QWidget *dxLayoutItemSubTotal;
    QLabel *LabelSubTotal;
    QLabel *LabelTotal;
    QLineEdit *AmountTendered;
    QLabel *ChangeDue;
    QComboBox *PaymentMethod;
    QLineEdit *PaymentReference;
    QPushButton *ButtonOK;
    QPushButton *ButtonCancel;
    QPushButton *ButtonHelp;

    const TVdCashSaleItem &Material() const { return FMaterial; }
    const TVdCashSaleItem &Delivery() const { return FDelivery; }
    const TVdCashSaleItem &Total() const { return FTotal; }
    bool MaterialMinimumApplied() const { return FMaterialMinimumApplied; }

public slots:
    void ButtonOKClick();
    void ButtonCancelClick();
    void ButtonUndoClick();

private:
    // The columns one line reads and writes, by their line's prefix.
    struct LineFields {
        Data::Field *UnitPrice = nullptr;
        Data::Field *AdditionalFee = nullptr;
        Data::Field *MinimumCharge = nullptr;
        Data::Field *PctDiscount = nullptr;
        Data::Field *UnitPriceDiscount = nullptr;
        Data::Field *DiscountedUnitPrice = nullptr;
        Data::Field *PctSurcharge = nullptr;
        Data::Field *SubTotal = nullptr;
        Data::Field *Tax = nullptr;
        Data::Field *TaxDetails = nullptr;
        Data::Field *PaymentDetails = nullptr;
    };
    // What differs between the two lines: their record, fields, tax list, flag and labels.
    struct Line {
        TVdCashSaleItem *Item;
        LineFields *Fields;
        TDBCheckComboBox *Taxes;
        QString TaxesField;
        bool *MinimumApplied;
        QLabel *MinimumCaption;
        QLabel *DiscountCaption;
        QLabel *Discount;
        QLabel *AmountDue;
        QLabel *TaxLabel;
        Ui::MarkupLabel *PaymentDetails;
    };

    void createComponents();
    QWidget *createHeader();
    QGroupBox *createLineGroup(const QString &title, const QString &prefix, bool material);
    QWidget *createPayment();
    QWidget *createButtons();
    void bindEdits();

    void QueryTicketAfterOpen();
    void QueryCashSaleAfterInsert();
    void QueryCashSaleAfterOpen();
    void QueryCashSaleBeforePost();
    void DataSourceTicketDataChange(Data::Field *field);
    void DataSourceCashSaleDataChange(Data::Field *field);
    void DataSourceCashSaleStateChange();
    void BindCashSaleFields(Data::Dataset *dataSet);
    void ForgetCashSaleFields();

    Line material();
    Line delivery();
    void UpdateMaterial();
    void UpdateDelivery();
    void UpdateLine(const Line &line);
    void CalcSurcharge(TVdCashSaleItem &item, const QString &taxes) const;
    bool CalcCharges(TVdCashSaleItem &item) const;
    void DescribeCharges(TVdCashSaleItem &item, bool minimumApplied) const;
    void CalcTaxes(TVdCashSaleItem &item, const QString &taxes) const;
    void ShowLineTax(const QString &taxes, TVdCashSaleItem &item, QLabel *taxLabel);
    void ShowTotalDue();
    void ShowChangeDue();
    void ShowRateUnits();
    void ReadLineValues(const LineFields &fields, TVdCashSaleItem &item);
    void WriteLine(const LineFields &fields, const TVdCashSaleItem &item, bool minimumApplied);
    QString taxesOf(const QString &fieldName) const;
    double ticketNet() const;

    // Stores the rows beside the window: true once stored (or with nothing to store), false when
    // the save was cancelled or another computer held the ticket (nothing stored, the window
    // shows the rows as stored); any other refusal raises in the operator's words.
    bool store();
    void showStored();
    QString ticketNumberText() const;
    QString savingText() const;
    QString inUseText() const;
    void writePendingEdits();
    bool BeforeDestructionRun = false;

    QString FTableName;
    qint32 FSerialNumber = -1;
    TDMPaymentInfo *FPaymentInfo = nullptr;
    bool FMaterialMinimumApplied = false;
    bool FDeliveryMinimumApplied = false;
    TVdCashSaleItem FMaterial;
    TVdCashSaleItem FDelivery;
    TVdCashSaleItem FTotal;
    LineFields FMaterialFields;
    LineFields FDeliveryFields;
    Data::Field *FPaymentTotal = nullptr;
    Data::Field *FAmountTendered = nullptr;
    // The ticket's net in the second measure of its unit (net_3): the quantity the lines are priced on.
    Data::Field *FLoadQuantity = nullptr;
    bool FSaving = false;
    bool FTicketChangeSuspended = false;
    bool FCashSaleChangeSuspended = false;
};
