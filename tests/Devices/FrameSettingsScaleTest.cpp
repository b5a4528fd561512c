#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include "Devices/FrameSettingsScale.h"
#include "Devices/DMScaleSettings.h"
#include "Platform/Ui/FileDialog.h"
#include "Platform/Ui/Gauge.h"
#include "ScaleFixture.h"
#include "support/Dialogs.h"

namespace {

class SettingsPage : public ScaleFixture {
protected:
    void writePort(const QVariantMap &values)
    {
        Data::Dataset *port = page->GetScaleModule()->GetSettings()->QueryScalePort;
        port->edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            port->fieldByName(it.key())->setValue(it.value());
        port->post();
    }
    std::unique_ptr<TFrameSettingsScale> page;
};

TEST_F(SettingsPage, AnEmptySettingsFileGetsScale1)
{
    DialogAnswerer answerer;
    try {
        page = std::make_unique<TFrameSettingsScale>();
    } catch (const VdError &e) {
        FAIL() << e.what() << " after " << answerer.texts().join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_TRUE(answerer.texts().isEmpty()) << answerer.texts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(page->GetScaleModule()->GetSettings()->GetScaleName(), QStringLiteral("Scale1"));
    EXPECT_EQ(page->cardName->text(), QStringLiteral("Scale1"));
    EXPECT_TRUE(page->cxPageControlProperties->isEnabled());
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_port WHERE name = 'Scale1'"), 1);
    ASSERT_FALSE(page->dxGaugeControl1->scales().isEmpty());
    EXPECT_EQ(page->dxGaugeControl1->scales().first()->text(), QStringLiteral("123456")) << "the test value shows while closed";
    EXPECT_TRUE(page->LabelDisplayPreview->isVisibleTo(page.get())) << "and says that it is one";
    const int dde = page->cxPageControlProperties->count() - 1;
    EXPECT_EQ(page->cxPageControlProperties->tabText(dde), QStringLiteral("DDE"));
    EXPECT_FALSE(page->cxPageControlProperties->isTabVisible(dde)) << "no DDE on this platform";
    auto *conditions = page->findChild<QTableView *>(QStringLiteral("cxGridStatusConditions"));
    ASSERT_NE(conditions, nullptr);
    QStringList shown;
    for (int column = 0; column < conditions->model()->columnCount(); ++column)
        if (!conditions->isColumnHidden(column))
            shown << conditions->model()->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(shown, QStringList({"Description", "Message", "String", "Enabled", "Type"}));
}

TEST_F(SettingsPage, DeviceFieldsFollowTheDeviceLayer)
{
    page = std::make_unique<TFrameSettingsScale>();
    struct Case {
        int layer;
        bool portName, ipAddress, portNumber, serial;
    };
    for (const Case &c : {Case{0, true, false, false, true}, Case{1, false, true, true, false}, Case{2, false, false, true, false}}) {
        writePort({{QStringLiteral("device_layer"), c.layer}});
        EXPECT_TRUE(TFrameSettingsScale::IsFieldShown(page->deviceType)) << c.layer;
        EXPECT_TRUE(TFrameSettingsScale::IsFieldShown(page->deviceTimeOut)) << c.layer;
        EXPECT_EQ(TFrameSettingsScale::IsFieldShown(page->devicePortName), c.portName) << c.layer;
        EXPECT_EQ(TFrameSettingsScale::IsFieldShown(page->deviceIpAddress), c.ipAddress) << c.layer;
        EXPECT_EQ(TFrameSettingsScale::IsFieldShown(page->devicePortNumber), c.portNumber) << c.layer;
        for (QWidget *serial : {static_cast<QWidget *>(page->deviceBaudRate), static_cast<QWidget *>(page->deviceParity),
                                static_cast<QWidget *>(page->deviceDelay)})
            EXPECT_EQ(TFrameSettingsScale::IsFieldShown(serial), c.serial) << c.layer;
    }
}

TEST_F(SettingsPage, AFailedOpenPutsTheSwitchBackToClosed)
{
    page = std::make_unique<TFrameSettingsScale>();
    writePort({{QStringLiteral("port_name"), QStringLiteral("/dev/ttyVendrelMissing")}});
    DialogAnswerer answerer;
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    EXPECT_FALSE(page->dxToggleSwitchPortOpenClose->isChecked());
    EXPECT_EQ(page->dxToggleSwitchPortOpenClose->text(), QStringLiteral("Closed"));
    EXPECT_EQ(answerer.texts().size(), 1) << "the port error is reported once";
    EXPECT_TRUE(page->devicePortName->isEnabled()) << "the fields stay editable";
    EXPECT_TRUE(page->displayTab->isEnabled());
}

TEST_F(SettingsPage, OpeningLocksTheConnectionFieldsUntilClosed)
{
    PseudoTerminal indicator;
    page = std::make_unique<TFrameSettingsScale>();
    writePort({{QStringLiteral("port_name"), indicator.slavePath()}});
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    ASSERT_TRUE(page->dxToggleSwitchPortOpenClose->isChecked());
    EXPECT_FALSE(page->devicePortName->isEnabled());
    EXPECT_FALSE(page->serverPort->isEnabled());
    EXPECT_FALSE(page->cxMaskEditTestValue->isEnabled());
    indicator.write("\x02  4321 kg\n");
    for (int i = 0; i < 100 && page->cxMemo1->toPlainText().isEmpty(); ++i)
        Pump(20);
    EXPECT_EQ(page->cxMemo1->toPlainText(), QStringLiteral("^B'  4321 kg'^J\n")) << "the log shows control characters";
    EXPECT_EQ(page->dxGaugeControl1->scales().first()->text(), QStringLiteral("4321"));
    EXPECT_FALSE(page->LabelDisplayPreview->isVisibleTo(page.get())) << "a real weight is no test value";
    page->dxToggleSwitchPortOpenClose->setChecked(false);
    EXPECT_TRUE(page->devicePortName->isEnabled());
    EXPECT_TRUE(page->LabelDisplayPreview->isVisibleTo(page.get()));
}

TEST_F(SettingsPage, ChoosingATypeOnTheCardOffersItsPreset)
{
    page = std::make_unique<TFrameSettingsScale>();
    TDMScaleSettings *settings = page->GetScaleModule()->GetSettings();
    auto choose = [&](const char *type, Ui::MsgDlgBtn answer) {
        DialogAnswerer answerer(answer);
        page->cardType->setCurrentIndex(page->cardType->findText(QString::fromLatin1(type)));
        emit page->cardType->activated(page->cardType->currentIndex());
        return answerer.texts();
    };
    EXPECT_EQ(choose("Cardinal", Ui::mbYes), QStringList{"Do you want to use the default Port and Data Packet settings for the Cardinal indicator?"});
    settings->SaveChanges();
    EXPECT_EQ(scalar("SELECT baud_rate FROM scale_port WHERE name = 'Scale1'"), 1200);
    EXPECT_EQ(scalar("SELECT parity FROM scale_port WHERE name = 'Scale1'"), 4);
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_data_packet WHERE start_string = '^M' AND end_string = '^C'"), 1);
    EXPECT_EQ(scalar("SELECT type FROM scale_general WHERE name = 'Scale1'"), 3);
    choose("Astec", Ui::mbNo);
    settings->SaveChanges();
    EXPECT_EQ(scalar("SELECT baud_rate FROM scale_port WHERE name = 'Scale1'"), 1200) << "No changes nothing";
    EXPECT_EQ(scalar("SELECT type FROM scale_general WHERE name = 'Scale1'"), 2) << "the type stays as picked";
}

TEST_F(SettingsPage, SaveAsProposesScaleDataTxt)
{
    page = std::make_unique<TFrameSettingsScale>();
    page->ActionSaveAs->trigger();
    EXPECT_EQ(page->SaveDialog1->fileName(), QStringLiteral("Scale data.txt"));
}

// Shows the page on a real X server and saves a picture of it, when a folder for it is given.
TEST_F(SettingsPage, ScreenshotOnX)
{
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    if (folder.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "set VENDREL_SCREENSHOT_DIR and run on X";
    page = std::make_unique<TFrameSettingsScale>();
    page->resize(1300, 720);
    page->show();
    Pump(500);
    page->grab().save(QDir(folder).filePath(QStringLiteral("scale-settings-device.png")));
    page->cxPageControlProperties->setCurrentIndex(1);
    Pump(300);
    page->grab().save(QDir(folder).filePath(QStringLiteral("scale-settings-display.png")));
    Data::Dataset *display = page->GetScaleModule()->GetSettings()->QueryScaleDisplay;
    for (const auto &[type, file] : {std::pair{0, "scale-settings-circular.png"}, std::pair{2, "scale-settings-linear.png"}}) {
        display->edit();
        display->fieldByName(QStringLiteral("scale_type"))->setValue(type);
        display->post();
        Pump(300);
        page->grab().save(QDir(folder).filePath(QLatin1String(file)));
    }
    const int seconds = qEnvironmentVariableIntValue("VENDREL_SCREENSHOT_WAIT");
    Pump(qBound(0, seconds, 30) * 1000);
}

} // namespace
