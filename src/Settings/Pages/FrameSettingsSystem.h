#pragma once

#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
#include <QStringList>
class QTimer;
class TDMSystem;

namespace Ui {
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// The "System Information" page of the settings window: the operating system, hardware (with
// the serial ports, detected once two seconds after the page opens), monitors, skin, memory and
// the computer's and user's identification, and buttons for the system's settings dialogs. It
// shows information only.
class TFrameSettingsSystem : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsSystem(QWidget *owner = nullptr);
    ~TFrameSettingsSystem() override;
    void AfterConstruction();

    void PrintPreview();
    void UpdateMonitorInfo();

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    QLabel *cxLabelTitle;
    Ui::LayoutGroup *dxLayoutGroupSystem;
    Ui::LayoutGroup *dxLayoutGroupHardware;
    Ui::LayoutGroup *dxLayoutGroupMainFormSize;
    Ui::LayoutGroup *dxLayoutGroupWindowInfo;
    Ui::LayoutGroup *dxLayoutGroupAdjustWindowSize;
    Ui::LayoutGroup *dxLayoutGroupDebug;
    Ui::MarkupLabel *dxFormattedLabelProductName;
    Ui::MarkupLabel *dxFormattedLabelOSVersion;
    QLabel *cxLabelMeasurementSystem;
    QLabel *cxLabelCPUName;
    QLabel *cxLabelWindowsBitness;
    QLabel *cxLabelIsTouchSupported;
    Ui::MarkupLabel *dxFormattedLabelComPortList;
    QLabel *cxLabelMonitorCount;
    Ui::MarkupLabel *dxFormattedLabelMonitorProperties;
    QLabel *cxLabelUseSkins;
    QLabel *cxLabelSkinName;
    QLabel *cxLabelSkinPaletteName;
    Ui::LayoutItem *dxLayoutItemSkinName;
    Ui::LayoutItem *dxLayoutItemSkinPaletteName;
    QLabel *cxLabelPrimaryWorkArea;
    QLabel *cxLabelWindowSize;
    Ui::MarkupLabel *dxFormattedLabelWindowPosition;
    QLabel *cxLabelTotalPhysicalMemory;
    QLabel *cxLabelFreePhysicalMemory;
    QProgressBar *cxProgressBarFreePhysicalMemory;
    QLabel *cxLabelNetBIOSName;
    Ui::MarkupLabel *dxFormattedLabelDnsHostname;
    QLabel *cxLabelLocalUserName;
    Ui::MarkupLabel *dxFormattedLabelIsUserInAdminGroup;
    Ui::MarkupLabel *dxFormattedLabelIsProcessElevated;
    QLabel *cxLabelRegisteredOwner;
    QLabel *cxLabelRegisteredCompany;
    QLabel *cxLabelLocalWorkgroup;
    QLabel *cxLabelIPAddress;
    // The debug text, as markup.
    Ui::MarkupLabel *dxLayoutLabeledItem1;
    QPlainTextEdit *cxMemoDebug;
    QPushButton *cxButtonDisplayProperties;
    // Refreshes the memory figures every 30 seconds.
    QTimer *Timer1;
    // Refreshes the hardware figures every 2 seconds while shown.
    QTimer *Timer2;
    QAction *ActionSkinForm;
    QAction *ActionViewResolutionButtons;
    QAction *ActionUpdateWindowPos;

public slots:
    void FrameResize();
    void Timer1Timer();
    void Timer2Timer();
    void ActionSkinFormExecute();
    void ActionViewResolutionButtonsExecute();
    void ActionUpdateWindowPosExecute();
    void cxButtonDisplayPropertiesClick();
    // Flag and section of a change of the system's settings.
    void ApplicationEvents1SettingChange(int flag, const QString &section);
    void dxFormattedLabelOSVersionPropertiesHyperlinkClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void createLayout();
    void createDialogButtons(Ui::LayoutGroup *group);
    void fillMemory();

    std::unique_ptr<TDMSystem> FDMSystem;
    QString FComPortText;
};

// The program's regional formats and command line, one "[b]Name[/b]: value" line each.
void ListFormatSettings(QStringList &list);

// The processor's name in the text of /proc/cpuinfo; without one, the architecture and the
// number of processors listed.
QString ProcessorNameOf(const QString &cpuinfo);
