#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;
class TVdEIODevice;
namespace Ui {
class ImageList;
class LayoutControl;
class LayoutGroup;
class MarkupLabel;
}

// The settings window's "SeaMAX eI/O" page: a test bench for Modbus TCP digital I/O modules.
// It searches the candidate addresses, opens the module the user picks on a device of its own
// (never the shared device of the traffic signal), shows and switches its four outputs and
// polls its four inputs. It stores nothing.
class TFrameSettingsSeaMAX : public QWidget {
    Q_OBJECT
public:
    // The pictures of cxImageList1.
    enum Image { ImageClose = 0, ImageRefresh = 1, ImageGreen = 2, ImageYellow = 3, ImageRed = 4, ImageBlack = 5, ImageWaiting = 6 };

    explicit TFrameSettingsSeaMAX(QWidget *owner = nullptr);
    ~TFrameSettingsSeaMAX() override;
    void AfterConstruction();

    TVdEIODevice *Device() const { return FDevice.get(); }

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1 = nullptr;
    QLabel *cxLabelTitle = nullptr;
    Ui::MarkupLabel *dxLayoutLabeledItemVersionString = nullptr;
    // The text that describes the I/O device.
    Ui::MarkupLabel *dxLayoutLabeledItem1 = nullptr;
    Ui::LayoutGroup *dxLayoutControl1GroupDeviceList = nullptr;
    QComboBox *cxComboBoxDeviceAddress = nullptr;
    QToolButton *cxButtonDeviceClose = nullptr;
    QToolButton *cxButtonDeviceEnum = nullptr;
    QWidget *dxLayoutLabeledItemEnumDevices = nullptr;
    QLabel *dxLayoutLabeledItemEnumDevicesImage = nullptr;
    QLabel *dxLayoutLabeledItemEnumDevicesCaption = nullptr;
    QCheckBox *dxLayoutCheckBoxItemPollInputs = nullptr;
    Ui::LayoutGroup *dxLayoutGroupIOControl = nullptr;
    QPushButton *dxToggleSwitch[4] = {};
    QLabel *dxLayoutImageItemInput[4] = {};
    // Reads the device's inputs every second.
    QTimer *Timer1 = nullptr;
    QTimer *TimerEnumDevices = nullptr;
    QAction *ActionDeviceClose = nullptr;
    QAction *ActionDeviceEnum = nullptr;
    // The small icons of the frame's buttons.
    Ui::ImageList *cxImageList1 = nullptr;

public slots:
    void TimerEnumDevicesTimer();
    void ActionDeviceEnumExecute();
    void ActionDeviceCloseExecute();
    void cxComboBoxDeviceAddressPropertiesChange();
    void dxToggleSwitch1PropertiesChange();
    void dxLayoutCheckBoxItemPollInputsClick();
    void Timer1Timer();

private:
    void buildDeviceList(Ui::LayoutGroup *root);
    void buildIOControl(Ui::LayoutGroup *root);
    void setStatusImage(int image);
    void setInputImage(int input, int image);
    void setPollInputs(bool checked);
    void setDeviceControlsEnabled(bool enabled);
    void showSwitches(quint8 outputs);

    std::unique_ptr<TVdEIODevice> FDevice;
    bool FShowingOutputs = false;
};
