// The settings pages of the devices on serial lines as the site sees them while it tests a
// device: the Scale page and the Card Reader page, each port opened with its switch on a line the
// indicator or reader writes to, the switch reading "Opened", the frames come in. Each page and
// its tabs whole at both screen sizes.
#include <QPushButton>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "EveryWindowFits.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Settings/Window/FrameSettings.h"

namespace {

// A serial line whose far end the test writes as the device would.
class DeviceLine {
public:
    DeviceLine()
    {
        char name[256] = {};
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&m_device, &m_program, name, &raw, nullptr) == 0)
            m_path = QString::fromLocal8Bit(name);
    }
    ~DeviceLine()
    {
        for (int end : {m_device, m_program})
            if (end >= 0)
                ::close(end);
    }
    QString path() const { return m_path; }
    void write(const QByteArray &bytes) const
    {
        if (m_device >= 0 && ::write(m_device, bytes.constData(), size_t(bytes.size())) < 0)
            return;
    }

private:
    int m_device = -1;
    int m_program = -1;
    QString m_path;
};

void writeRow(Data::Dataset *row, const QString &field, const QVariant &value)
{
    row->edit();
    row->fieldByName(field)->setValue(value);
    row->post();
}

// The page's switch, on the tab that holds it chosen as the user chooses it.
QPushButton *ShownPortSwitch(QWidget *settings)
{
    for (QPushButton *button : settings->findChildren<QPushButton *>(QStringLiteral("dxToggleSwitchPortOpenClose"))) {
        if (!button->window()->isVisible())
            continue;
        for (QWidget *up = button->parentWidget(); up; up = up->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(up->parentWidget() ? up->parentWidget()->parentWidget() : nullptr);
                tabs && tabs->indexOf(up) >= 0)
                tabs->setCurrentWidget(up);
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

// The scale's and the card reader's ports on the lines, and the settings window opened from its
// tile.
class DevicePagesInUseFit : public EveryWindowFits {
protected:
    void openTheSettingsOnTheLines(const DeviceLine &scaleLine, const DeviceLine &readerLine, TFrameSettings *&settings)
    {
        ASSERT_FALSE(scaleLine.path().isEmpty());
        ASSERT_FALSE(readerLine.path().isEmpty());
        {
            TDMScaleSettings scale;
            scale.EnsureScale(QStringLiteral("Scale1"));
            writeRow(scale.QueryScalePort, QStringLiteral("port_name"), scaleLine.path());
            TDMCardReader2Settings reader;
            reader.Open();
            reader.EnsureDevice(QStringLiteral("CardReader1"));
            writeRow(reader.QueryPort, QStringLiteral("port_name"), readerLine.path());
        }
        form->dxTileControl1ItemSettings->click();
        settle();
        settings = form->findChild<TFrameSettings *>();
        ASSERT_NE(settings, nullptr);
    }
};

TEST_P(DevicePagesInUseFit, TheScaleAndCardReaderPagesWithTheirPortsOpen)
{
    if (ranOnAScreenOfItsSize())
        return;
    const DeviceLine scaleLine;
    const DeviceLine readerLine;
    TFrameSettings *settings = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTheSettingsOnTheLines(scaleLine, readerLine, settings));
    // Each page with what its device writes: a weight frame, a card's number.
    const std::pair<QString, std::pair<const DeviceLine *, QByteArray>> pages[] = {
        {QStringLiteral("Scale"), {&scaleLine, QByteArray("\x02 41050 kg\r\n")}},
        {QStringLiteral("Card Reader"), {&readerLine, QByteArray("\x02" "0012345678\r\n")}}};
    QStringList faults;
    for (const auto &[page, device] : pages) {
        Ui::NavBarItem *chosen = settingsPageItem(settings, page);
        ASSERT_NE(chosen, nullptr) << "the side bar offers no page " << page.toStdString();
        chosen->click();
        settle();
        QPushButton *portSwitch = ShownPortSwitch(settings);
        ASSERT_NE(portSwitch, nullptr) << page.toStdString() << " shows no port switch";
        QTest::mouseClick(portSwitch, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([portSwitch] { return portSwitch->text() == QLatin1String("Opened"); }, 5000))
            << page.toStdString() << ": the switch reads " << portSwitch->text().toStdString();
        for (int frame = 0; frame < 5; ++frame) {
            device.first->write(device.second);
            QTest::qWait(100);
        }
        settle();
        faults << lookAtEachTab(QStringLiteral("Settings / ") + page + QStringLiteral(", its port opened"), settings);
        QPushButton *closing = ShownPortSwitch(settings);
        ASSERT_NE(closing, nullptr);
        QTest::mouseClick(closing, Qt::LeftButton);
        settle();
    }
    form->ActionHome->trigger();
    settle();
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

// The tab shown after a click on its caption, the focus left on the port switch of another tab
// (or on a field of the tab left): the keys go to a field of the tab shown, never to the data
// log at the page's foot (nor does the page scroll there); a tab without a field keeps them on
// its row of tabs.
TEST_P(DevicePagesInUseFit, ATabChosenWithTheMouseTakesTheKeysToAFieldOfItsPage)
{
    if (ranOnAScreenOfItsSize())
        return;
    const DeviceLine scaleLine;
    const DeviceLine readerLine;
    TFrameSettings *settings = nullptr;
    ASSERT_NO_FATAL_FAILURE(openTheSettingsOnTheLines(scaleLine, readerLine, settings));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    const auto named = [](const QWidget *widget) {
        return widget ? QStringLiteral("%1 %2").arg(QLatin1String(widget->metaObject()->className()), widget->objectName()) : QStringLiteral("nothing");
    };
    const auto hasAField = [](const QWidget *page) {
        for (const QWidget *field : page->findChildren<QWidget *>())
            if (field->isVisibleTo(page) && field->isEnabled() && (field->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !field->focusProxy())
                return true;
        return false;
    };
    for (const QString &page : {QStringLiteral("Scale"), QStringLiteral("Card Reader")}) {
        SCOPED_TRACE(page.toStdString());
        Ui::NavBarItem *chosen = settingsPageItem(settings, page);
        ASSERT_NE(chosen, nullptr);
        chosen->click();
        settle();
        QPushButton *portSwitch = ShownPortSwitch(settings);
        ASSERT_NE(portSwitch, nullptr);
        QTest::mouseClick(portSwitch, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([portSwitch] { return portSwitch->text() == QLatin1String("Opened"); }, 5000));
        settle();
        ASSERT_EQ(QApplication::focusWidget(), portSwitch);
        QTabWidget *tabs = nullptr;
        for (QWidget *up = portSwitch->parentWidget(); up && !tabs; up = up->parentWidget())
            tabs = qobject_cast<QTabWidget *>(up);
        ASSERT_NE(tabs, nullptr);
        // The page's data log: the scale's, or a device's.
        const QWidget *log = nullptr;
        for (const char *name : {"cxMemo1", "cxMemoPortDataLog"})
            for (const QWidget *memo : settings->findChildren<QWidget *>(QLatin1String(name)))
                if (memo->isVisible())
                    log = memo;
        ASSERT_NE(log, nullptr) << "the page shows no data log";
        QTabBar *bar = tabs->tabBar();
        for (int tab = 0; tab < tabs->count(); ++tab) {
            if (tab == tabs->currentIndex() || !tabs->isTabVisible(tab) || !tabs->isTabEnabled(tab))
                continue;
            SCOPED_TRACE(tabs->tabText(tab).toStdString());
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
            settle();
            ASSERT_EQ(tabs->currentIndex(), tab);
            QWidget *focused = QApplication::focusWidget();
            EXPECT_FALSE(focused && (focused == log || log->isAncestorOf(focused))) << "the keys went to the data log";
            if (hasAField(tabs->currentWidget()))
                EXPECT_TRUE(focused && tabs->currentWidget()->isAncestorOf(focused)) << "the keys are on " << named(focused).toStdString();
            else
                EXPECT_EQ(focused, bar) << "the keys are on " << named(focused).toStdString();
        }
        QPushButton *closing = ShownPortSwitch(settings);
        ASSERT_NE(closing, nullptr);
        QTest::mouseClick(closing, Qt::LeftButton);
        settle();
    }
    form->ActionHome->trigger();
    settle();
}

INSTANTIATE_TEST_SUITE_P(Screens, DevicePagesInUseFit, testing::Values(SmallScreen, OfficeScreen),
                         [](const testing::TestParamInfo<QSize> &info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });

} // namespace
