#pragma once

#include <functional>

#include <QString>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QSpinBox;
class QToolButton;
class QWidget;
namespace Data {
class DataSource;
class Dataset;
}
namespace Ui {
class FieldLink;
class MarkupLabel;
}

// The "Server" tab that the device and the scale settings share: the HTTP server that serves
// the readings, with the link operators open in a browser, and the UDP client the readings are
// sent to.
struct TDeviceServerTab {
    QWidget *Tab = nullptr;
    QGroupBox *HttpServer = nullptr;
    QLineEdit *ServerPort = nullptr;
    QSpinBox *ServerUpdateInterval = nullptr;
    Ui::MarkupLabel *ServerLink = nullptr;
    QToolButton *CopyAddress = nullptr;
    QLineEdit *UdpHost = nullptr;
    QLineEdit *UdpPort = nullptr;
    QCheckBox *UdpEnabled = nullptr;
};

// Binds an editor to a column; the page keeps the link.
using TFieldLinker = std::function<Ui::FieldLink *(QWidget *, Data::DataSource *, const char *)>;

// address gives the text "Copy" puts on the clipboard.
TDeviceServerTab BuildDeviceServerTab(QWidget *owner, const TFieldLinker &link, Data::DataSource *server, Data::DataSource *udpClient,
                                      const std::function<QString()> &address);

// The New, Delete, Save and Cancel row under a list of rows edited in place; newCaption names
// the first button.
QHBoxLayout *DatasetEditButtons(QWidget *owner, Data::Dataset *rows, const QString &newCaption);
