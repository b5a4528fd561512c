#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class TDMPort;
class TDMPortSettings;
class TPortDataLog;

namespace Data {
class DataSource;
class Dataset;
class DatasetModel;
class Field;
} // namespace Data

namespace Ui {
class FieldLink;
class MarkupLabel;
} // namespace Ui

// The settings page of the port devices of this computer: the device list, each device's port,
// data packet, status conditions, status server and UDP client, a switch that opens the device
// by hand, the data log of what arrives and the text the reader cuts out of the latest packet.
class TFrameSettingsDevice : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsDevice(QWidget *owner = nullptr);
    ~TFrameSettingsDevice() override;

    TDMPort *GetModule() const { return Module; }
    TDMPortSettings *Settings() const;

    // The devices found, one card each.
    QTableView *cxGridDeviceDBCardView1;
    QLabel *cxDBNavigator1Info;
    QTabWidget *dxLayoutGroupPropertiesDevice;
    QPushButton *dxToggleSwitchPortOpenClose;
    Ui::MarkupLabel *dxFormattedLabelMyIPAddress;
    QToolButton *cxButtonCopyIPAddress;
    Ui::MarkupLabel *dxFormattedLabel1;
    // Copies the chosen device's address.
    QToolButton *cxButton2;
    Ui::MarkupLabel *dxFormattedLabelParsedStr;
    QLabel *LabelFramingError;
    QTableView *cxGridStatusConditions;
    TPortDataLog *PortDataLog;

    QComboBox *dxLayoutItemDeviceType;
    QComboBox *dxLayoutItemPortName;
    QLineEdit *dxLayoutItemIPAddress;
    QLineEdit *dxLayoutItemTCPPort;
    QComboBox *dxLayoutItemBaudRate;
    QComboBox *dxLayoutItemDataBits;
    QComboBox *dxLayoutItemParity;
    QComboBox *dxLayoutItemStopBits;
    QSpinBox *dxLayoutItemTimeOut;
    QSpinBox *dxLayoutItemDelayAfterPortClose;
    QComboBox *dxLayoutItemStartString;
    QComboBox *dxLayoutItemEndString;
    QSpinBox *dxLayoutItemDataPacketLength;
    QLineEdit *dxLayoutItemServerPort;
    QSpinBox *dxLayoutItemServerUpdateInterval;
    QGroupBox *dxLayoutGroupHTTPServer;
    QLineEdit *dxLayoutItemUDPHost;
    QLineEdit *dxLayoutItemUDPPort;

    QAction *PortConnect;
    QAction *PortDisconnect;
    QAction *ActionNew;
    QAction *ActionSave;
    QAction *ActionDelete;
    // The device list's Refresh: drops the changes not saved yet.
    QAction *ActionUndo;

    // Whether an editor's row is shown (its form row is not hidden).
    static bool IsFieldShown(const QWidget *editor);

public slots:
    void PortConnectExecute();
    void PortDisconnectExecute();
    void dxToggleSwitch1PropertiesChange();

protected:
    // The page over a reader of the family; `finishConstruction` lays it out and binds it.
    TFrameSettingsDevice(QWidget *owner, TDMPort *module);
    void finishConstruction();

    // What tells the card reader's page from this one.
    virtual QWidget *buildConditionsTab();
    virtual QString conditionsTabCaption() const { return QStringLiteral("Status Conditions"); }
    virtual QString serverTabCaption() const { return QStringLiteral("Server"); }
    virtual QString parsedTextCaption() const { return QString(); }
    virtual QString packetExample() const;
    // The page's share of the reader's messages: data and a change of device.
    virtual quint32 dataMessage() const;
    virtual quint32 selectedMessage() const;
    virtual void afterConstruction() {}

    Ui::FieldLink *link(QWidget *editor, Data::DataSource *source, const char *field);
    QComboBox *lookup(Data::DataSource *source, const char *field, Data::Dataset *list, bool byDescription = false);
    void ignoreInsertAndDelete(QWidget *view);

    TDMPort *Module = nullptr;
    Data::DataSource *DataSourceGeneral;
    Data::DataSource *DataSourcePort;
    Data::DataSource *DataSourceDataPacket;
    Data::DataSource *DataSourceCondition;
    Data::DataSource *DataSourceServer;
    Data::DataSource *DataSourceUDPClient;
    Data::DatasetModel *m_conditionsModel = nullptr;

private:
    void buildLayout();
    QWidget *buildDeviceList();
    QWidget *buildDeviceTab();
    QWidget *buildDataPacketTab();
    QWidget *buildServerTab();
    void showReceivedData();
    void showPortFields(Data::Field *field);
    void setLockedOut(bool open);
    void updatePropertyTabs();
    void updateNavigator();
    void WndProc(quint32 message);

    QFormLayout *m_deviceForm = nullptr;
    QFormLayout *m_packetForm = nullptr;
    QList<QWidget *> m_lockOut;
    QList<Ui::FieldLink *> m_links;
    QString m_ipAddress;
    QLabel *m_packetExample = nullptr;
};
