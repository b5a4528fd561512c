/*
 * Builds two parts that settings pages share: a tab of server and UDP editors, and a row of
 * buttons for editing a dataset. The tab's editors are tied to their columns through the linker
 * the caller passes in, and the widgets come back in a struct so that the page can reach them
 * later. The button row works on the dataset directly and ties Save and Cancel to its pending
 * edits.
 */
#include "Devices/Screens/DeviceServerTab.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

template <typename Editor>
Editor *named(Editor *editor, const char *name)
{
    // Returns the same pointer, so a widget can be created, named and stored in one expression.
    editor->setObjectName(QString::fromLatin1(name));
    return editor;
}

} // namespace

TDeviceServerTab BuildDeviceServerTab(QWidget *owner, const TFieldLinker &link, Data::DataSource *server, Data::DataSource *udpClient,
                                      const std::function<QString()> &address)
{
    TDeviceServerTab parts;
    // Created without a parent, so the caller has to place it. The widgets below get their parents
    // from the layouts they are added to.
    parts.Tab = new QWidget;
    auto *layout = new QVBoxLayout(parts.Tab);
    parts.HttpServer = named(new QGroupBox(QStringLiteral("HTTP Server")), "dxLayoutGroupHTTPServer");
    auto *httpForm = new QFormLayout(parts.HttpServer);
    parts.ServerPort = named(new QLineEdit, "dxLayoutItemServerPort");
    link(parts.ServerPort, server, "port");
    httpForm->addRow(QStringLiteral("Port:"), parts.ServerPort);
    parts.ServerUpdateInterval = named(new QSpinBox, "dxLayoutItemServerUpdateInterval");
    // The box clamps to this range; one arrow step takes 1000 to 2000.
    parts.ServerUpdateInterval->setRange(0, 60000);
    parts.ServerUpdateInterval->setSingleStep(1000);
    link(parts.ServerUpdateInterval, server, "update_interval");
    httpForm->addRow(QStringLiteral("Update interval:"), parts.ServerUpdateInterval);
    auto *linkRow = new QHBoxLayout;
    parts.ServerLink = named(new Ui::MarkupLabel, "dxFormattedLabel1");
    parts.CopyAddress = named(new QToolButton, "cxButton2");
    parts.CopyAddress->setText(QStringLiteral("Copy"));
    parts.CopyAddress->setToolTip(QStringLiteral("Copy IP address"));
    // The address is asked for at each click, so the copied text follows later changes. With owner
    // as context, the connection ends when the page is destroyed.
    QObject::connect(parts.CopyAddress, &QToolButton::clicked, owner, [address] { QApplication::clipboard()->setText(address()); });
    linkRow->addWidget(parts.ServerLink);
    linkRow->addWidget(parts.CopyAddress);
    linkRow->addStretch();
    httpForm->addRow(QStringLiteral("Link:"), linkRow);
    layout->addWidget(parts.HttpServer);

    auto *udp = named(new QGroupBox(QStringLiteral("UDP Client")), "dxLayoutGroupUDPClient");
    auto *udpForm = new QFormLayout(udp);
    parts.UdpHost = named(new QLineEdit, "dxLayoutItemUDPHost");
    link(parts.UdpHost, udpClient, "ip_address");
    udpForm->addRow(QStringLiteral("Host:"), parts.UdpHost);
    parts.UdpPort = named(new QLineEdit, "dxLayoutItemUDPPort");
    link(parts.UdpPort, udpClient, "port");
    udpForm->addRow(QStringLiteral("Port:"), parts.UdpPort);
    parts.UdpEnabled = named(new QCheckBox(QStringLiteral("UDP Client enabled")), "dxLayoutItemUDPClientEnabled");
    // The returned link is used at once, so the linker must not return null here. The column holds
    // the texts "1" and "0".
    link(parts.UdpEnabled, udpClient, "enabled")->setCheckValues(QStringLiteral("1"), QStringLiteral("0"));
    udpForm->addRow(QString(), parts.UdpEnabled);
    layout->addWidget(udp);
    layout->addStretch();
    return parts;
}

// The layout is returned without a parent and has to be added to one by the caller. The handlers
// keep the plain dataset pointer, so rows must stay valid as long as owner can trigger them.
QHBoxLayout *DatasetEditButtons(QWidget *owner, Data::Dataset *rows, const QString &newCaption)
{
    auto *buttons = new QHBoxLayout;
    // The button mirrors its action, so enabling or disabling the returned action does the same to
    // the button.
    auto button = [&](const QString &caption, const std::function<void()> &handler) {
        auto *action = new QAction(caption, owner);
        QObject::connect(action, &QAction::triggered, owner, handler);
        auto *b = new QToolButton;
        b->setDefaultAction(action);
        buttons->addWidget(b);
        return action;
    };
    button(newCaption, [rows] { rows->append(); });
    button(QStringLiteral("Delete"), [rows] {
        if (!rows->isEmpty())
            rows->deleteRecord();
    });
    // What a condition's cell still holds (typed, or picked from its list) is stored with it.
    QAction *save = button(QStringLiteral("Save"), [owner, rows] {
        // The open cell goes first: its text has to reach the row before checkBrowseMode settles
        // the row's edit.
        Ui::CommitOpenCellsWithin(owner);
        rows->checkBrowseMode();
    });
    // Cancel drops what an open cell holds as well as the row's edit.
    QAction *cancel = button(QStringLiteral("Cancel"), [owner, rows] {
        // Cells are dropped before the row is cancelled, so that no leftover text can be written
        // into the row afterwards.
        Ui::DropOpenCellsWithin(owner);
        rows->cancel();
    });
    // Save and Cancel have something to do only while a row is edited or typed into.
    auto *source = new Data::DataSource(rows, owner);
    new Ui::PendingEditActions(owner, {save, cancel}, [source] { return QList<Data::DataSource *>{source}; });
    buttons->addStretch();
    return buttons;
}
