#pragma once

#include "MasterData/Editors/Base/FrameEditor.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The editor of the measurement units: the unit's fields, a test panel that converts a test
// weight with the unit's two factors, and the choice of the site's measurement system, which
// rewrites the unit table and then the conversion factors stored in every ticket table.
class TFrameEditorMeasurementUnit : public TFrameEditor {
    Q_OBJECT
public:
    explicit TFrameEditorMeasurementUnit(QWidget *owner = nullptr);

    void UpdateTestConversion();
    // Rewrites the factors of every listed ticket table that exists, and counts every order
    // item again from them, in one transaction: all tables change or none (on SQL Anywhere,
    // whose trigger switch commits, the rewrite stops at the first table that fails). Raises
    // VdError naming the failed table and, without a transaction, the tables already rewritten.
    static void UpdateTicketTableConversionFactors();

    QRadioButton *dxLayoutRadioButtonMetric;
    QRadioButton *dxLayoutRadioButtonImperial;
    Ui::MarkupLabel *dxFormattedLabel1;
    Ui::MarkupLabel *dxFormattedLabel2;
    Ui::MarkupLabel *dxFormattedLabelMeasurementSystemString;
    QLineEdit *cxTextEditTestValue;
    QLabel *cxLabel3;
    QLabel *cxDBLabelUnitID;
    QLabel *cxLabel1;
    QLabel *cxDBLabelLabel1;
    QLabel *cxLabel2;
    QLabel *cxDBLabelLabel2;
    QLineEdit *cxDBTextEditUnitID;
    QLineEdit *cxDBTextEditDescription;
    QLineEdit *cxDBTextEditGradSize;
    QComboBox *cxDBLookupComboBoxUnitType;
    QLineEdit *cxDBTextEditLabel1;
    QLineEdit *cxDBTextEditFactor1;
    QLineEdit *cxDBTextEditRoundingPrecision1;
    QLineEdit *cxDBTextEditLabel2;
    QLineEdit *cxDBTextEditFactor2;
    QLineEdit *cxDBTextEditRoundingPrecision2;

public slots:
    void cxTextEditTestValuePropertiesChange();
    void dxLayoutRadioButtonMetricClick();
    void dxLayoutRadioButtonImperialClick();

protected:
    void DataSourceFrameEditorDataChange(Data::Field *field) override;

private:
    // The click step of a radio item; the rewrite runs only for a click of the user.
    void measurementSystemClick(int system, bool byUser);
    void showMeasurementSystem(int system);
};
