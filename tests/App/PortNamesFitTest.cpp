// The settings pages of the devices on serial lines, each port named by a long path (a device
// kept by its id, one that is gone; up to the 60 characters a field grows to): the Scale page
// with its remote display, and the Card Reader page. Each path shows whole in its field, at
// both screen sizes.
#include <QComboBox>
#include <QTest>

#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "EveryWindowFits.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Settings/Window/FrameSettings.h"

namespace {

using PortNamesFit = EveryWindowFits;

const QString ScaleLine = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R-port0");
const QString RemoteDisplayLine = QStringLiteral("/dev/ttyVendrelMissing");
const QString ReaderLine = QStringLiteral("/dev/serial/by-path/pci-0:14.0-usb-0:2");

void writeRow(Data::Dataset *row, const QString &field, const QVariant &value)
{
    row->edit();
    row->fieldByName(field)->setValue(value);
    row->post();
}

TEST_P(PortNamesFit, EachDevicesPortIsShownWholeOnItsPage)
{
    if (ranOnAScreenOfItsSize())
        return;
    {
        TDMScaleSettings scale;
        scale.EnsureScale(QStringLiteral("Gate"));
        writeRow(scale.QueryScalePort, QStringLiteral("port_name"), ScaleLine);
        writeRow(scale.QueryScaleRemoteDisplayPort, QStringLiteral("port_name"), RemoteDisplayLine);
        TDMCardReader2Settings reader;
        reader.Open();
        reader.EnsureDevice(QStringLiteral("Gate"));
        writeRow(reader.QueryPort, QStringLiteral("port_name"), ReaderLine);
    }
    form->dxTileControl1ItemSettings->click();
    settle();
    auto *settings = form->findChild<TFrameSettings *>();
    ASSERT_NE(settings, nullptr);
    // Each page as the user chooses it in the side bar, with the path it is to show.
    const std::pair<QString, QStringList> pages[] = {{QStringLiteral("Scale"), {ScaleLine, RemoteDisplayLine}},
                                                     {QStringLiteral("Card Reader"), {ReaderLine}}};
    QStringList faults;
    for (const auto &[page, lines] : pages) {
        Ui::NavBarItem *chosen = settingsPageItem(settings, page);
        ASSERT_NE(chosen, nullptr) << "the side bar offers no page " << page.toStdString();
        chosen->click();
        settle();
        QStringList shown;
        for (const QComboBox *combo : settings->findChildren<QComboBox *>())
            if (combo->isEditable())
                shown << combo->currentText();
        for (const QString &line : lines)
            EXPECT_TRUE(shown.contains(line)) << page.toStdString() << " shows no field with " << line.toStdString();
        faults << lookAtEachTab(QStringLiteral("Settings / ") + page, settings);
    }
    form->ActionHome->trigger();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, PortNamesFit, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
