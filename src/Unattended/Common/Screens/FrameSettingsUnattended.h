#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;
class QSpinBox;
namespace Ui {
class LayoutControl;
class LayoutGroup;
}

// The settings window's page of the unattended terminals: the weights of the vehicle and zero
// tests, the time-outs, the wizard's look, the I/O module's address and the terminal's
// switches. It reads the weigh-out keys when it is made and writes them back when it goes;
// a terminal takes them the next time it is opened.
//
// Make it with Ui::Create so that AfterConstruction runs.
class TFrameSettingsUnattended : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsUnattended(QWidget *owner = nullptr);
    ~TFrameSettingsUnattended() override;
    void AfterConstruction();
    void BeforeDestruction();

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    Ui::LayoutGroup *dxLayoutGroupWeights;
    QLabel *cxLabelTitle;
    QSlider *cxTrackBarMinimumWeight;
    QLabel *cxLabelMinimumWeight;
    QSlider *cxTrackBarZeroRange;
    QLabel *cxLabelZeroRange;
    // The I/O device's address.
    QComboBox *cxComboBox1;
    QSpinBox *SpinEditOperationTimeout;
    QSpinBox *cxSpinEditOperationCompleteDuration;
    QComboBox *cxComboBoxPageTransitionEffect;
    QComboBox *cxComboBoxScrollBars;
    QCheckBox *cxCheckBoxCheckOnOffScaleDetectors;
    QCheckBox *cxCheckBoxAllowReprint;
    QCheckBox *cxCheckBoxCheckVehiclePosition;
    QCheckBox *cxCheckBoxUnattendedTestMode;
    QCheckBox *cxCheckBoxUnattendedNewWindow;
    QCheckBox *cxCheckBoxProcessNewCard;
    QSpinBox *cxSpinEditCarouselRecordCount;
    QSpinBox *cxSpinEditCarouselAlphaLevel;
    QSpinBox *cxSpinEditCarouselStartScale;
    QSpinBox *cxSpinEditCarouselEndScale;

public slots:
    void cxTrackBarMinimumWeightPropertiesChange();
    void cxTrackBarZeroRangePropertiesChange();

private:
    void createLayout();
    bool FSaved = false;
};
