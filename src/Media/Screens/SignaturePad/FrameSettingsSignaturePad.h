#pragma once

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
namespace Ui {
class DBImage;
class LayoutControl;
class LayoutGroup;
}

// The "Signature Pad" page of the settings window: how signatures are drawn on this computer,
// a test capture shown in the chosen image format, and the switch that makes the weighing
// screens ask for the driver's signature at weigh-out (written at each click).
class TFrameSettingsSignaturePad : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsSignaturePad(QWidget *owner = nullptr);

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1 = nullptr;
    QLabel *cxLabelTitle = nullptr;
    Ui::LayoutGroup *dxLayoutGroupSignaturePad = nullptr;
    QPushButton *cxButtonWacomCapture = nullptr;
    QComboBox *cxComboBoxImageFormat = nullptr;
    Ui::DBImage *cxImageTest = nullptr;
    QAction *ActionSaveAs = nullptr;
    QPushButton *cxButtonSaveAs = nullptr;
    QCheckBox *dxLayoutCheckBoxSignatureCaptureEnabled = nullptr;

public slots:
    void cxButtonWacomCaptureClick();
    void cxComboBoxImageFormatPropertiesChange();
    void ActionSaveAsExecute();
    void ActionList1Update();
    void dxLayoutCheckBoxSignatureCaptureEnabledClick();
};
