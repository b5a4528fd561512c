#pragma once

#include <QAction>
#include <QList>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class TDMScale;
class TDMScaleSettings;

namespace Data {
class DataSource;
class Dataset;
class DatasetModel;
class Field;
} // namespace Data

namespace Ui {
class FieldLink;
class FileDialog;
class GaugeControl;
class MarkupLabel;
} // namespace Ui

// The scale page of the settings window: the scales of this computer with their connection,
// display, data packet, status conditions, sharing and remote display, and a test bench with a
// switch that opens the scale by hand, a data log and a display preview.
class TFrameSettingsScale : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsScale(QWidget *owner = nullptr);
    ~TFrameSettingsScale() override;

    // The settings window's Print command; the data log has its own.
    void Print() {}

    TDMScale *GetScaleModule() const { return DMScale; }
    TDMScaleSettings *Settings() const;
    // Shows or hides one of the display's own tabs (Layout, Caption, Animation); with none left
    // the tab area goes too, rather than standing empty.
    void SetDisplayTabVisible(QWidget *tab, bool visible);

    // Controls the tests and the settings window reach.
    QTableView *cxGridScales;
    QLabel *cxDBNavigatorInfo;
    QTabWidget *cxPageControlProperties;
    QTabWidget *cxPageControlDisplay;
    // The scale's weight in seven-segment digits.
    Ui::GaugeControl *dxGaugeControl1;
    QLabel *LabelDisplayPreview;
    QPushButton *dxToggleSwitchPortOpenClose;
    QLabel *cxLabelMyIpAddress;
    Ui::MarkupLabel *cxLabelServerLink;
    // The raw text received from the device.
    QPlainTextEdit *cxMemo1;
    // Show the control characters in the raw scale data.
    QCheckBox *cxCheckBox1;
    // The font of the scale-weight display.
    QFontComboBox *cxFontNameComboBox1;
    // The font size of the scale-weight display.
    QSpinBox *cxSpinEdit1;
    QLineEdit *cxMaskEditTestValue;
    Ui::FileDialog *saveScaleDataDialog;

    // Card fields.
    QLineEdit *cardName;
    QComboBox *cardType;
    QLineEdit *cardDescription;
    QComboBox *cardMeasurementSystem;
    QDoubleSpinBox *cardIncrementSize;

    // Device tab.
    QComboBox *deviceType;
    QComboBox *devicePortName;
    QLineEdit *deviceIpAddress;
    QLineEdit *devicePortNumber;
    QComboBox *deviceBaudRate;
    QComboBox *deviceDataBits;
    QComboBox *deviceParity;
    QComboBox *deviceStopBits;
    QSpinBox *deviceTimeOut;
    QSpinBox *deviceDelay;

    // Display tab.
    QWidget *displayTab;
    QComboBox *displayType;
    QComboBox *displayMode;
    QComboBox *displayRotation;
    QComboBox *displayStyle;
    QCheckBox *displayUseStyle;
    QLineEdit *cxDBMaskEditCaptionFormat;
    // "Default Settings": resets the weight display.
    QPushButton *cxButton1;
    QGroupBox *displayColours;
    // The display type's item and the display's Layout page, which the settings window turns
    // off when it opens this page from its Scale item.
    QWidget *dxLayoutItemGaugeScaleType = nullptr;
    QWidget *dxLayoutGroupScaleLayout = nullptr;

    // Server tab.
    QLineEdit *serverPort;
    QSpinBox *serverUpdateInterval;

    // Remote Display tab.
    QComboBox *remoteType;
    QComboBox *remoteName;
    QLineEdit *remoteIpAddress;
    QLineEdit *remotePort;
    QComboBox *remoteBaudRate;
    QComboBox *remoteDataBits;
    QComboBox *remoteParity;
    QComboBox *remoteStopBits;
    QSpinBox *remoteTimeOut;
    QSpinBox *remoteDelay;
    QCheckBox *remoteSendRaw;

    QAction *PortConnect;
    QAction *PortDisconnect;
    QAction *ScaleNew;
    QAction *ScaleSave;
    QAction *ScaleDelete;
    // The scale list's Refresh: drops the changes not saved yet.
    QAction *ScaleUndo;
    QAction *ActionSaveAs;
    QAction *ActionPrint;

    // Whether a field's row is shown (its row of the form is not hidden).
    static bool IsFieldShown(const QWidget *editor) { return editor && !editor->isHidden(); }

public slots:
    void PortConnectExecute();
    void PortDisconnectExecute();
    void ActionSaveAsExecute();
    void ActionPrintExecute();
    void dxToggleSwitch1PropertiesChange();
    void cxMaskEditTestValuePropertiesChange();

private:
    void buildLayout();
    QWidget *buildScaleList();
    QWidget *buildDeviceTab();
    QWidget *buildDisplayTab();
    QWidget *buildDataPacketTab();
    QWidget *buildConditionsTab();
    QWidget *buildServerTab();
    QWidget *buildRemoteDisplayTab();
    QWidget *buildDataLog();
    Ui::FieldLink *link(QWidget *editor, Data::DataSource *source, const char *field);
    QComboBox *lookup(Data::DataSource *source, const char *field, Data::Dataset *list, bool byDescription = false);
    QPushButton *colourButton(const char *field);
    void setRowShown(QFormLayout *form, QWidget *field, bool shown);
    void addLineFields(QFormLayout *form, Data::DataSource *source, QComboBox *&baudRate, QComboBox *&dataBits, QComboBox *&parity,
                       QComboBox *&stopBits);
    void setLockedOut(bool open);
    void updateNavigator();
    void updatePropertyTabs();
    void showPortFields(Data::Field *field);
    void keepTheTestReading();
    void showRemoteFields(Data::Field *field);
    void rebuildPreview(bool typeChanged);
    void showTestValue();
    void DataSourceScaleDisplayDataChange(Data::Field *field);
    void DataSourceScaleDisplayCaptionDataChange(Data::Field *field);
    void DataSourceScaleDisplayLayoutDataChange(Data::Field *field);
    bool guard(Data::DataSource *source, Data::Field *field) const;

    TDMScale *DMScale = nullptr;
    QList<Data::DataSource *> m_sources;
    Data::DataSource *DataSourceScaleGeneral;
    Data::DataSource *DataSourceScalePort;
    Data::DataSource *DataSourceScaleDisplay;
    Data::DataSource *DataSourceScaleDisplayCaption;
    Data::DataSource *DataSourceScaleDisplayLayout;
    Data::DataSource *DataSourceScaleDisplayAnimation;
    Data::DataSource *DataSourceScaleRemoteDisplayPort;
    Data::DataSource *DataSourceScaleDataPacket;
    Data::DataSource *DataSourceScaleCondition;
    Data::DataSource *DataSourceScaleServer;
    Data::DatasetModel *m_scalesModel = nullptr;
    Data::DatasetModel *m_conditionsModel = nullptr;
    QFormLayout *m_deviceForm = nullptr;
    QFormLayout *m_remoteForm = nullptr;
    QFormLayout *m_displayForm = nullptr;
    QFormLayout *m_layoutForm = nullptr;
    QList<QWidget *> m_lockOut;
    QList<Ui::FieldLink *> m_links;
    QString m_ipAddress;
};
