#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "Devices/Screens/FrameSettingsScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "ScaleFixture.h"
#include "SlowDisk.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/WaitFor.h"
#include "RefusedSettingsChange.h"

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
    // A typed port name, New and Delete, each refused by the file as `refusal` says, then stored
    // by the same step once the file takes changes again.
    void refusedChangesRoad(FileRefusal refusal);
    std::unique_ptr<TFrameSettingsScale> page;
};

// A port name typed key by key is kept however the typing ends: Enter, leaving the field, or
// leaving the page.
TEST_F(SettingsPage, ATypedPortNameIsKeptOnEnterOnLeavingTheFieldAndOnLeavingThePage)
{
    DialogAnswerer answerer;
    enum class End { Enter, Tab, LeavePage };
    const struct {
        const char *name;
        End end;
        const char *typed;
    } cases[] = {{"Enter", End::Enter, "/dev/ttyScaleA"}, {"Tab", End::Tab, "/dev/ttyScaleB"}, {"leaving the page", End::LeavePage, "/dev/ttyScaleC"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        page = std::make_unique<TFrameSettingsScale>();
        page->resize(1366, 740);
        page->show();
        QApplication::setActiveWindow(page.get());
        QLineEdit *line = page->devicePortName->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, QLatin1String(c.typed));
        switch (c.end) {
        case End::Enter:
            QTest::keyClick(line, Qt::Key_Return);
            EXPECT_EQ(page->GetScaleModule()->GetSettings()->GetPortName(), QLatin1String(c.typed));
            EXPECT_EQ(page->devicePortName->currentText(), QLatin1String(c.typed)) << "the field shows what is kept";
            break;
        case End::Tab:
            page->cardName->setFocus();
            EXPECT_EQ(page->GetScaleModule()->GetSettings()->GetPortName(), QLatin1String(c.typed));
            break;
        case End::LeavePage:
            break;
        }
        // Read back from the settings file by the page made anew.
        page.reset();
        page = std::make_unique<TFrameSettingsScale>();
        EXPECT_EQ(page->GetScaleModule()->GetSettings()->GetPortName(), QLatin1String(c.typed));
        page.reset();
    }
}

// A change the scale settings file refuses, made on the page as the user makes it: told once, the
// file keeps what it had, the page shows the scales as the file has them (a typed value stays
// typed), and once the file takes changes again the same step stores it: for a typed value,
// leaving the page.
void SettingsPage::refusedChangesRoad(FileRefusal refusal)
{
    const RefusalTold told = RefusalToldFor(QStringLiteral("scale settings"), refusal);
    DialogAnswerer answerer;
    // What the counter under the list says while the box is up, as the list then is.
    QString counterWhileTold;
    answerer.setBeforeAnswer([&] { counterWhileTold = page ? page->cxDBNavigatorInfo->text() : QString(); });
    const auto stored = [&](const QString &sql) {
        QSqlQuery query(probe());
        return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("(nothing)");
    };
    const auto openPage = [&] {
        if (page)
            return;
        page = std::make_unique<TFrameSettingsScale>();
        page->resize(1366, 740);
        page->show();
        QApplication::setActiveWindow(page.get());
    };
    const auto click = [&](const char *caption) {
        QToolButton *found = nullptr;
        for (QToolButton *button : page->findChildren<QToolButton *>())
            if (button->text() == QLatin1String(caption) && button->isVisible())
                found = button;
        ASSERT_NE(found, nullptr) << caption;
        ASSERT_TRUE(found->isEnabled()) << caption;
        QTest::mouseClick(found, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    const auto typePortName = [&] {
        QLineEdit *line = page->devicePortName->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, QStringLiteral("/dev/ttyPit"));
        QTest::keyClick(line, Qt::Key_Return);
    };
    const QString names = QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM scale_general ORDER BY name)");
    const QString portName = QStringLiteral("SELECT port_name FROM scale_port WHERE name = 'Scale1'");
    const RefusedSettingsChange cases[] = {
        {"a typed port name, then leaving the page", "scale_port", "UPDATE", typePortName, [&] { page.reset(); }, portName,
         QStringLiteral("/dev/ttyPit"),
         [&] {
             EXPECT_EQ(page->devicePortName->currentText(), QStringLiteral("/dev/ttyPit")) << "what was typed stays, to be saved";
         }},
        {"New", "scale_general", "INSERT", [&] { click("New"); }, [&] { click("New"); }, names, QStringLiteral("Scale1,Scale2"),
         [&] {
             EXPECT_EQ(page->GetScaleModule()->GetSettings()->QueryScaleGeneral->recordCount(), 1) << "no scale the file does not have";
             EXPECT_EQ(page->cardName->text(), QStringLiteral("Scale1"));
             EXPECT_EQ(counterWhileTold, QStringLiteral("Record 1 of 1")) << "the counter behind the box";
             EXPECT_EQ(page->cxDBNavigatorInfo->text(), QStringLiteral("Record 1 of 1"));
             KeepWindowPictures(page.get(), QStringLiteral("scale-page-refused-new"));
         }},
        {"Delete", "scale_general", "DELETE", [&] { click("Delete"); }, [&] { click("Delete"); }, names, QStringLiteral("Scale1"),
         [&] {
             EXPECT_EQ(page->GetScaleModule()->GetSettings()->QueryScaleGeneral->recordCount(), 2) << "the scale is back in the list";
             EXPECT_EQ(page->cardName->text(), QStringLiteral("Scale2")) << "and is the one chosen";
             EXPECT_EQ(page->cxDBNavigatorInfo->text(), QStringLiteral("Record 2 of 2"));
             EXPECT_EQ(scalar("SELECT count(*) FROM scale_port WHERE name = 'Scale2'"), 1) << "with its rows";
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        openPage();
        ASSERT_NO_FATAL_FAILURE(DriveRefusedSettingsChange(c, answerer, told, stored, [&](const QString &sql) { exec(sql); }, refusal));
    }
    page.reset();
    openPage();
    EXPECT_EQ(page->devicePortName->currentText(), QStringLiteral("/dev/ttyPit")) << "the page made anew shows what was stored";
}

TEST_F(SettingsPage, AChangeTheFileRefusesIsToldOnceAndTheSameStepStoresItOnceTheFileTakesIt)
{
    refusedChangesRoad(FileRefusal::Rule);
}

// Another program holding the file (another copy of this one saving its scales): the same
// changes the same way, told once in the site's words without the window waiting.
TEST_F(SettingsPage, AFileAnotherProgramHoldsIsToldOnceAtOnceAndTheSameStepStoresOnceItIsFree)
{
    refusedChangesRoad(FileRefusal::HeldByAnotherProgram);
}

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
    writePort({{QStringLiteral("port_name"), MissingSerialDevice()}});
    DialogAnswerer answerer;
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    // At once, or when an open that waited on a busy disk ends.
    EXPECT_TRUE(WaitFor([&] { return !page->dxToggleSwitchPortOpenClose->isChecked(); }, 20000));
    EXPECT_EQ(page->dxToggleSwitchPortOpenClose->text(), QStringLiteral("Closed"));
    EXPECT_EQ(answerer.texts().size(), 1) << "the port error is reported once";
    EXPECT_TRUE(page->devicePortName->isEnabled()) << "the fields stay editable";
    EXPECT_TRUE(page->displayTab->isEnabled());
}

// The same failed opens, on the scale's page and a card reader's, on a computer whose disk is
// busy as each serial lock file is synced, so that they fail beside the window.
TEST(SettingsPagesOnABusyDisk, AFailedOpenPutsTheSwitchBackToClosed)
{
    ExpectPassOnSlowDisk(QStringLiteral("SettingsPage.AFailedOpenPutsTheSwitchBackToClosed:CardReaderPage.AFailedOpenTurnsTheSwitchBackAndLeavesTheTransportOpenToChange"));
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

// The site tests its scale on the page, sees a frame read wrong and picks the indicator's type
// while the port is open: answered Yes and saved, the page goes on reading the indicator with
// the new settings (a saved port row closed the port under a switch that still said Opened).
// The Mettler-Toledo preset reads the unit from its status byte: a kilogram frame to a pound
// scale (or the other way round) is another unit, which this page's scale has no table to
// convert, never its number in the scale's unit.
TEST_F(SettingsPage, ATypePickedWhileThePortIsOpenKeepsItReadingWithTheNewSettings)
{
    page = std::make_unique<TFrameSettingsScale>();
    TDMScale *module = page->GetScaleModule();
    PseudoTerminal serial;
    writePort({{QStringLiteral("port_name"), serial.slavePath()}, {QStringLiteral("time_out"), 60000}});
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    ASSERT_TRUE(module->IsPortOpen());
    auto read = [&](const QByteArray &frame) {
        module->RawString.clear();
        serial.write(frame);
        return WaitFor([&] { return module->RawString == QString::fromLatin1(frame); }, 3000);
    };
    const bool pounds = module->GetSettings()->GetMeasurementSystem() == 1;
    const QByteArray unit = pounds ? "lb" : "kg";
    ASSERT_TRUE(read("\x02 41050 " + unit + "\n"));
    EXPECT_EQ(module->GetWeight(), 41050);
    {
        DialogAnswerer yes(Ui::mbYes);
        page->cardType->setCurrentIndex(page->cardType->findText(QStringLiteral("Mettler-Toledo")));
        emit page->cardType->activated(page->cardType->currentIndex());
        page->ScaleSave->trigger();
        ASSERT_EQ(yes.texts(), QStringList{"Do you want to use the default Port and Data Packet settings for the Mettler-Toledo indicator?"});
    }
    EXPECT_EQ(scalar("SELECT baud_rate FROM scale_port WHERE name = 'Scale1'"), 9600);
    EXPECT_TRUE(WaitFor([&] { return module->IsPortOpen(); }, 3000)) << "the saved settings closed the port";
    EXPECT_TRUE(page->dxToggleSwitchPortOpenClose->isChecked());
    EXPECT_EQ(page->dxToggleSwitchPortOpenClose->text(), QStringLiteral("Opened"));
    auto toledo = [](char statusB, const char *digits) { return QByteArray("\x02*") + statusB + " " + digits + "\r"; };
    const char ownUnit = pounds ? 0x20 : 0x30, otherUnit = pounds ? 0x30 : 0x20;
    ASSERT_TRUE(read(toledo(ownUnit, "018620000000")));
    EXPECT_EQ(module->GetWeight(), 18620) << "the scale's own unit";
    EXPECT_FALSE(module->UnitRefused);
    // Below zero, the display keeps the sign in its six cells: the field's zeros are no digits.
    ASSERT_TRUE(read(toledo(char(ownUnit | 0x02), "000120000000")));
    EXPECT_EQ(module->GetWeight(), -120);
    EXPECT_EQ(page->dxGaugeControl1->scales().first()->text(), QStringLiteral("-120"));
    ASSERT_TRUE(read(toledo(otherUnit, "018620000000")));
    EXPECT_TRUE(module->UnitRefused) << "the other unit's bit";
    EXPECT_FALSE(module->HasWeight()) << "18,620 in the other unit is no weight of this scale";
    EXPECT_EQ(module->RefusedUnit, pounds ? QStringLiteral("kg") : QStringLiteral("lb"));
    page->dxToggleSwitchPortOpenClose->setChecked(false);
}

// An indicator whose frames begin with the sign: the Start box offers the start of the packet,
// which the page stores as an empty start string; the module then keeps the sign.
TEST_F(SettingsPage, StartOfPacketIsOfferedAndKeepsTheSign)
{
    page = std::make_unique<TFrameSettingsScale>();
    auto *start = page->findChild<QComboBox *>(QStringLiteral("start_string"));
    ASSERT_TRUE(start);
    const int offered = start->findText(QStringLiteral("Start of packet"));
    ASSERT_EQ(offered, 0);
    start->setCurrentIndex(offered);
    emit start->activated(offered);
    TDMScale *module = page->GetScaleModule();
    module->GetSettings()->SaveChanges();
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_data_packet WHERE name = 'Scale1' AND coalesce(start_string, '') = ''"), 1);
    EXPECT_EQ(module->StartString, QString());
    EXPECT_EQ(start->currentText(), QStringLiteral("Start of packet")) << "the stored empty text shows as the offer";

    // The row read back on a new page shows the offer again; a typed marker stands as typed.
    page = std::make_unique<TFrameSettingsScale>();
    start = page->findChild<QComboBox *>(QStringLiteral("start_string"));
    EXPECT_EQ(start->currentText(), QStringLiteral("Start of packet"));
    start->setEditText(QStringLiteral("^B"));
    emit start->lineEdit()->editingFinished();
    page->GetScaleModule()->GetSettings()->SaveChanges();
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_data_packet WHERE name = 'Scale1' AND start_string = '^B'"), 1);
}

// The conditions grid says what its numbers mean: the new scale's "Negative" condition is an
// enabled "Information" one; the position, which plays no part in reading, is not shown.
TEST_F(SettingsPage, ConditionsShowTheirTypeAndStateByName)
{
    page = std::make_unique<TFrameSettingsScale>();
    auto *grid = page->findChild<QTableView *>(QStringLiteral("cxGridStatusConditions"));
    ASSERT_TRUE(grid);
    QStringList shown, texts;
    for (int column = 0; column < grid->model()->columnCount(); ++column) {
        if (grid->isColumnHidden(column))
            continue;
        shown << grid->model()->headerData(column, Qt::Horizontal).toString();
        const QModelIndex cell = grid->model()->index(0, column);
        const auto *delegate = qobject_cast<QStyledItemDelegate *>(grid->itemDelegateForIndex(cell));
        ASSERT_NE(delegate, nullptr);
        texts << delegate->displayText(cell.data(), QLocale());
    }
    EXPECT_EQ(shown, (QStringList{"Description", "Message", "String", "Enabled", "Type"}));
    EXPECT_EQ(texts, (QStringList{"Negative", "Negative", "-", "Yes", "Information"}));
}

TEST_F(SettingsPage, SaveAsProposesScaleDataTxt)
{
    page = std::make_unique<TFrameSettingsScale>();
    page->cxMemo1->appendPlainText(QStringLiteral("   12340 kg G"));
    FileDialogAnswer answer;
    page->ActionSaveAs->trigger();
    ASSERT_EQ(answer.shown.size(), 1) << "a log with data asks where to save it";
    EXPECT_EQ(page->saveScaleDataDialog->fileName(), QStringLiteral("Scale data.txt"));
}

// Shows the page on a real X server and saves a picture of it, when a folder for it is given.
// The preview follows the stored display: its scale takes the stored type, a dial offers its
// caption and animation pages, and the scale sits where the layout row places its centre. With
// VENDREL_SCREENSHOT_DIR set each state is also saved as a picture for a look.
TEST_F(SettingsPage, ThePreviewFollowsTheStoredTypeAndLayout)
{
    page = std::make_unique<TFrameSettingsScale>();
    page->resize(1300, 720);
    page->show();
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    const auto keep = [&](const char *file) {
        if (!folder.isEmpty())
            page->grab().save(QDir(folder).filePath(QLatin1String(file)));
    };
    Pump(300);
    keep("scale-settings-device.png");
    page->cxPageControlProperties->setCurrentIndex(1);
    TDMScaleSettings *settings = page->GetScaleModule()->GetSettings();
    Data::Dataset *display = settings->QueryScaleDisplay;
    struct Case {
        int type;
        Ui::GaugeScaleKind kind;
        const char *file;
    };
    for (const Case &c : {Case{0, Ui::GaugeScaleKind::Circular, "scale-settings-circular.png"},
                          Case{2, Ui::GaugeScaleKind::Linear, "scale-settings-linear.png"},
                          Case{1, Ui::GaugeScaleKind::Digital, "scale-settings-display.png"}}) {
        SCOPED_TRACE(c.file);
        display->edit();
        display->fieldByName(QStringLiteral("scale_type"))->setValue(c.type);
        display->post();
        Pump(100);
        ASSERT_FALSE(page->dxGaugeControl1->scales().isEmpty());
        EXPECT_EQ(page->dxGaugeControl1->scales().first()->kind(), c.kind);
        const bool dial = c.kind != Ui::GaugeScaleKind::Digital;
        EXPECT_EQ(page->cxPageControlDisplay->isTabVisible(1), dial) << "Caption";
        EXPECT_EQ(page->cxPageControlDisplay->isTabVisible(2), dial) << "Animation";
        keep(c.file);
    }

    display->edit();
    display->fieldByName(QStringLiteral("scale_type"))->setValue(0);
    display->post();
    Data::Dataset *layout = settings->QueryScaleDisplayLayout;
    ASSERT_TRUE(layout->isActive());
    if (layout->isEmpty())
        layout->append();
    else
        layout->edit();
    layout->fieldByName(QStringLiteral("pos_factor_x"))->setValue(0.3);
    layout->fieldByName(QStringLiteral("pos_factor_y"))->setValue(0.6);
    layout->post();
    const Ui::GaugeRectangularLayout &placed = page->dxGaugeControl1->scales().first()->optionsLayout();
    EXPECT_DOUBLE_EQ(placed.centerPositionFactor.x(), 0.3);
    EXPECT_DOUBLE_EQ(placed.centerPositionFactor.y(), 0.6);
    const int seconds = qEnvironmentVariableIntValue("VENDREL_SCREENSHOT_WAIT");
    Pump(qBound(0, seconds, 30) * 1000);
}

// Each display type chosen on the page draws its own gauge with the styles of its kind, a style
// chosen there restyles it, and a weight from the indicator moves a dial and writes its caption.
// With VENDREL_SCREENSHOT_DIR set each type is saved as a picture.
TEST_F(SettingsPage, EachDisplayTypeDrawsItsGaugeAndAWeightMovesTheDial)
{
    PseudoTerminal indicator;
    page = std::make_unique<TFrameSettingsScale>();
    page->resize(1366, 720);
    page->show();
    page->cxPageControlProperties->setCurrentIndex(1);
    Pump(100);
    const auto choose = [](QComboBox *box, const QString &text) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setCurrentIndex(index);
        emit box->activated(index);
        Pump(50);
    };
    struct Case {
        const char *type;
        Ui::GaugeScaleKind kind;
    };
    const QString folder = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR");
    for (const Case &c : {Case{"Circular", Ui::GaugeScaleKind::Circular}, Case{"Digital", Ui::GaugeScaleKind::Digital},
                          Case{"Linear", Ui::GaugeScaleKind::Linear}, Case{"Circular 1/2", Ui::GaugeScaleKind::CircularHalf},
                          Case{"Circular 1/4 Left", Ui::GaugeScaleKind::CircularQuarterLeft},
                          Case{"Circular 1/4 Right", Ui::GaugeScaleKind::CircularQuarterRight},
                          Case{"Circular 3/4", Ui::GaugeScaleKind::CircularThreeFourth}, Case{"Circular Wide", Ui::GaugeScaleKind::CircularWide}}) {
        SCOPED_TRACE(c.type);
        choose(page->displayType, QString::fromLatin1(c.type));
        ASSERT_EQ(page->dxGaugeControl1->scales().size(), 1) << "the preview is rebuilt, not added to";
        Ui::GaugeScale *scale = page->dxGaugeControl1->scales().first();
        EXPECT_EQ(scale->kind(), c.kind);
        EXPECT_EQ(scale->captions().size(), c.kind == Ui::GaugeScaleKind::Digital ? 0 : 1);
        const QStringList styles = Ui::GaugeStyleNames(c.kind);
        ASSERT_EQ(page->displayStyle->count(), styles.size());
        for (int i = 0; i < styles.size(); ++i)
            EXPECT_EQ(page->displayStyle->itemText(i), styles.at(i));
        choose(page->displayStyle, styles.last());
        EXPECT_EQ(page->dxGaugeControl1->scales().first()->styleName(), styles.last()) << "the chosen style restyles the gauge";
        if (!folder.isEmpty())
            page->grab().save(QDir(folder).filePath(QStringLiteral("scale-settings-gauge-%1.png").arg(int(c.kind))));
    }

    choose(page->displayType, QStringLiteral("Circular"));
    writePort({{QStringLiteral("port_name"), indicator.slavePath()}});
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    ASSERT_TRUE(page->dxToggleSwitchPortOpenClose->isChecked());
    Ui::GaugeScale *dial = page->dxGaugeControl1->scales().first();
    indicator.write("\x02 12340 kg\n");
    for (int i = 0; i < 150 && dial->captions().first().text != QStringLiteral("12340"); ++i)
        Pump(20);
    EXPECT_FLOAT_EQ(float(dial->value()), 12.34f) << "the dial reads tonnes";
    EXPECT_EQ(dial->captions().first().text, QStringLiteral("12340"));
    if (!folder.isEmpty())
        page->grab().save(QDir(folder).filePath(QStringLiteral("scale-settings-gauge-weighing.png")));
    page->dxToggleSwitchPortOpenClose->setChecked(false);
}

// A type picked on the card and taken with Yes reads its indicator's continuous output as the
// page's scale receives it: a Mettler-Toledo on a serial line, whose status byte beside the
// weight carries net, below zero and motion, and a Cardinal on TCP, whose sign, motion and
// gross stand around the weight.
TEST_F(SettingsPage, APickedTypeReadsItsIndicatorsOutput)
{
    page = std::make_unique<TFrameSettingsScale>();
    TDMScale *module = page->GetScaleModule();
    auto choose = [&](const char *type) {
        DialogAnswerer yes(Ui::mbYes);
        page->cardType->setCurrentIndex(page->cardType->findText(QString::fromLatin1(type)));
        emit page->cardType->activated(page->cardType->currentIndex());
        module->GetSettings()->SaveChanges();
    };
    // What the scale read from one frame: its weight text and status bits.
    auto reading = [&](const std::function<void(const QByteArray &)> &send, const QByteArray &frame) {
        module->RawString.clear();
        send(frame);
        for (int i = 0; i < 150 && module->RawString != QString::fromLatin1(frame); ++i)
            Pump(20);
        EXPECT_EQ(module->RawString, QString::fromLatin1(frame)) << frame.toHex().constData();
        return std::pair{module->WeightText, module->Status};
    };
    using Reading = std::pair<QString, qint32>;

    choose("Mettler-Toledo");
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_condition WHERE name = 'Scale1' AND description = 'Motion' AND condition_str = '@3&08' AND enabled = 1"), 1);
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_condition WHERE name = 'Scale1' AND description = 'Negative' AND condition_str = '@3&02'"), 1)
        << "the new scale's own negative row takes the status bit";
    PseudoTerminal serial;
    writePort({{QStringLiteral("port_name"), serial.slavePath()}});
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    ASSERT_TRUE(page->dxToggleSwitchPortOpenClose->isChecked());
    const auto overSerial = [&](const QByteArray &frame) { serial.write(frame); };
    const char stable = 0x20, net = 0x21, belowZero = 0x22, moving = 0x28;
    auto toledo = [](char statusB, const char *digits) { return QByteArray("\x02*") + statusB + " " + digits + "\r"; };
    const bool pounds = module->GetSettings()->GetMeasurementSystem() == 1;
    EXPECT_EQ(reading(overSerial, toledo(char(stable | (pounds ? 0 : 0x10)), "012340000000")), Reading("012340", 0x20 | 0x40));
    EXPECT_EQ(reading(overSerial, toledo(char(net | (pounds ? 0 : 0x10)), "008000004340")), Reading("008000", 0x40));
    EXPECT_EQ(reading(overSerial, toledo(char(belowZero | moving | (pounds ? 0 : 0x10)), "000120000000")), Reading("-000120", 0x71));
    EXPECT_EQ(reading(overSerial, toledo(char(stable | (pounds ? 0x10 : 0)), "012340000000")), Reading("012340", 0x20))
        << "the other unit is no units mark";
    EXPECT_EQ(page->dxGaugeControl1->scales().first()->text(), QStringLiteral("12340")) << "the field's zeros are no digits of the weight";
    page->dxToggleSwitchPortOpenClose->setChecked(false);

    choose("Cardinal");
    QTcpServer indicator;
    ASSERT_TRUE(indicator.listen(QHostAddress::LocalHost, 0));
    writePort({{QStringLiteral("device_layer"), 1}, {QStringLiteral("ip_address"), QStringLiteral("127.0.0.1")},
               {QStringLiteral("tcp_port"), QString::number(indicator.serverPort())}});
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    ASSERT_TRUE(indicator.waitForNewConnection(3000));
    QTcpSocket *socket = indicator.nextPendingConnection();
    const auto overTcp = [&](const QByteArray &frame) {
        socket->write(frame);
        socket->flush();
    };
    const QByteArray unit = pounds ? "lb" : "kg";
    EXPECT_EQ(reading(overTcp, "\r+012340  " + unit + " g  \x03"), Reading("012340", 0x60));
    EXPECT_EQ(reading(overTcp, "\r-000120m " + unit + " g  \x03"), Reading("-000120", 0x71));
    EXPECT_EQ(reading(overTcp, "\r+008000  " + unit + " n  \x03"), Reading("008000", 0x40));
    page->dxToggleSwitchPortOpenClose->setChecked(false);
}

// The page's scale reads every frame with what its settings mean, worked out when they change: a
// condition edited in the grid and saved, a start marker picked in the Start box, a position
// range typed in, each while the port stays open, reads the very next frame the new way.
TEST_F(SettingsPage, AChangedSettingReadsTheNextFrame)
{
    page = std::make_unique<TFrameSettingsScale>();
    TDMScale *module = page->GetScaleModule();
    PseudoTerminal serial;
    writePort({{QStringLiteral("port_name"), serial.slavePath()}});
    page->dxToggleSwitchPortOpenClose->setChecked(true);
    ASSERT_TRUE(page->dxToggleSwitchPortOpenClose->isChecked());
    auto reading = [&](const QByteArray &frame) {
        module->RawString.clear();
        serial.write(frame);
        for (int i = 0; i < 150 && module->RawString != QString::fromLatin1(frame); ++i)
            Pump(20);
        EXPECT_EQ(module->RawString, QString::fromLatin1(frame)) << frame.toHex().constData();
        return std::pair{module->WeightText, module->Status};
    };
    using Reading = std::pair<QString, qint32>;
    const QByteArray unit = module->GetSettings()->GetMeasurementSystem() == 1 ? "lb" : "kg";
    const QByteArray signedFrame = "\x02-   120 " + unit + "\n";
    // The new scale's rows: STX ... LF, the "Negative" condition "-", the site's units.
    EXPECT_EQ(reading(signedFrame), Reading("-120", 0x70));

    auto *grid = page->findChild<QTableView *>(QStringLiteral("cxGridStatusConditions"));
    ASSERT_TRUE(grid);
    int stringColumn = -1;
    for (int column = 0; column < grid->model()->columnCount(); ++column)
        if (grid->model()->headerData(column, Qt::Horizontal).toString() == QLatin1String("String"))
            stringColumn = column;
    ASSERT_GE(stringColumn, 0);
    ASSERT_TRUE(grid->model()->setData(grid->model()->index(0, stringColumn), QStringLiteral("N")));
    QToolButton *save = nullptr;
    for (QToolButton *button : grid->parentWidget()->findChildren<QToolButton *>())
        if (button->text() == QLatin1String("Save"))
            save = button;
    ASSERT_TRUE(save);
    save->click();
    EXPECT_EQ(scalar("SELECT count(*) FROM scale_condition WHERE name = 'Scale1' AND description = 'Negative' AND condition_str = 'N'"), 1);
    EXPECT_EQ(reading(signedFrame), Reading("120", 0x60)) << "the dash is no sign any more";
    EXPECT_EQ(reading("\x02N   120 " + unit + "\n"), Reading("-120", 0x70));

    auto *start = page->findChild<QComboBox *>(QStringLiteral("start_string"));
    ASSERT_TRUE(start);
    const QByteArray bare = "N   340 " + unit + "\n";
    EXPECT_EQ(reading(bare), Reading("-120", 0x70)) << "no start character: no reading, the weight stays";
    start->setCurrentIndex(start->findText(QStringLiteral("Start of packet")));
    emit start->activated(start->currentIndex());
    EXPECT_EQ(reading(bare), Reading("-340", 0x70));

    // Start position 2 and end position 4: the weight is the digits there alone.
    QList<QSpinBox *> positions;
    for (QSpinBox *spin : start->parentWidget()->findChildren<QSpinBox *>())
        if (spin->maximum() == 256)
            positions << spin;
    ASSERT_EQ(positions.size(), 2);
    for (const auto &[spin, typed] : {std::pair{positions[1], "4"}, std::pair{positions[0], "2"}}) {
        spin->setFocus();
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, QLatin1String(typed));
        QTest::keyClick(spin, Qt::Key_Return);
    }
    EXPECT_EQ(reading("N12345 " + unit + "\n"), Reading("-123", 0x70));
    page->dxToggleSwitchPortOpenClose->setChecked(false);
}

} // namespace
