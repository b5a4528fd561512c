/*
 * Drives the card reader page and the generic device page the way a user does, with clicks, typed
 * keys, window messages and a simulated card reader, then checks the widgets, the message boxes
 * and the rows in the settings file. CardReaderPage makes its page in SetUp, while the generic
 * device page is made inside the tests, where the moment of making it can matter. Refused and
 * locked-out changes on both pages go through RefusedChangesRoad, which hands a table of cases to
 * DriveRefusedSettingsChange. Where a message box is expected, a DialogAnswerer has to exist
 * before the action that raises it. What was stored is read from the file itself, so a value that
 * merely shows on the page does not pass for a saved one.
 */
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Devices/Screens/FrameSettingsCardReader2.h"
#include "Devices/Screens/FrameSettingsDevice.h"
#include "Devices/Screens/PortDataLog.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "PortDeviceFixture.h"
#include "SimulatorLink.h"
#include "ToolProcess.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Operator/GridCell.h"
#include "SlowDisk.h"
#include "support/WaitFor.h"
#include "RefusedSettingsChange.h"

namespace {

// Holds no page, so the test can first have the file made, then lock it, and only then try to
// build a page over it.
class DevicePageOnAHeldFile : public PortDeviceFixture {};

// Keeps one shown page per test. A test may drop the page and make it anew, so reader() and port()
// look everything up through the current page at each call.
class CardReaderPage : public PortDeviceFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first because making a page already opens its settings.
        PortDeviceFixture::SetUp();
        page = std::make_unique<TFrameSettingsCardReader2>();
        page->resize(1366, 740);
        page->show();
    }
    void TearDown() override
    {
        // The page goes while the base fixture is still up. A test that has already dropped its
        // page loses nothing here: resetting an empty pointer does nothing.
        page.reset();
        PortDeviceFixture::TearDown();
    }
    TDMCardReader2 *reader() const { return page->GetCardReader(); }
    Data::Dataset *port() const { return reader()->GetSettings()->QueryPort; }
    // Chooses an entry of a combo box as a user does.
    static void choose(QComboBox *combo, const QString &text)
    {
        // findText gives -1 for an entry that is not in the list. The assertion then ends this
        // helper, not the test that called it.
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand for the slots that listen to it.
        emit combo->activated(index);
    }
    // A card reader's simulator, declared before the page: its pseudo-terminal stays until the
    // page has let go of it.
    SimulatorLink link;
    // Empty unless a test starts one.
    std::unique_ptr<Tool> simulator;
    std::unique_ptr<TFrameSettingsCardReader2> page;
};

TEST_F(CardReaderPage, ANewStoreShowsCardReader1WithThePinsAndTheirPictures)
{
    EXPECT_EQ(reader()->GetSettings()->GetDeviceName(), QStringLiteral("CardReader1"));
    // Asks the file, not the page's dataset, so the first device must really have been written
    // when the page was made.
    EXPECT_EQ(scalar(cardReaderSettingsFile(), QStringLiteral("SELECT count(*) FROM port WHERE name = 'CardReader1'")), 1);
    EXPECT_TRUE(page->dxLayoutGroupPropertiesDevice->isEnabled());
    QStringList tabs;
    for (int i = 0; i < page->dxLayoutGroupPropertiesDevice->count(); ++i)
        tabs << page->dxLayoutGroupPropertiesDevice->tabText(i);
    EXPECT_EQ(tabs, (QStringList{"Device", "Data Packet", "Traffic Signal", "Signal Controller"}));
    // isHidden tells whether the widget itself was hidden. isVisible would also be false for a
    // widget that merely sits on a tab not in front.
    EXPECT_TRUE(page->dxLayoutGroupHTTPServer->isHidden());
    QStringList columns;
    for (int c = 0; c < page->cxGridStatusConditions->model()->columnCount(); ++c)
        columns << page->cxGridStatusConditions->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, (QStringList{"Description", "Pin", "Active State", "Image"}));
    const int activeState = 2;
    // The width the header needs for this caption. With a hint of 90 pixels the column may be at
    // most 98 wide.
    const int header = page->cxGridStatusConditions->horizontalHeader()->sectionSizeHint(activeState);
    EXPECT_LE(page->cxGridStatusConditions->columnWidth(activeState), header + 8) << "no wider than its caption and values";
}

TEST_F(CardReaderPage, ACardReadFillsTheLogAndTheDeviceIdAndOtherMessagesDoNot)
{
    simulator = std::make_unique<Tool>(VENDREL_INDICATOR_SIM, QStringList{QStringLiteral("--pty"), QStringLiteral("--control"), QStringLiteral("--once")} + link.arguments());
    // The simulator prints a line starting with "PTY " once its terminal exists. The path must not
    // be used before that, hence the wait of up to 30 seconds.
    ASSERT_FALSE(simulator->lineStarting(QStringLiteral("PTY "), 30000).isEmpty());
    const QString pty = link.path();
    page->dxLayoutItemPortName->setEditText(pty);
    // setEditText changes the text without ending an edit, so editingFinished is emitted by hand;
    // that is what makes the page store the name.
    emit page->dxLayoutItemPortName->lineEdit()->editingFinished();
    ASSERT_EQ(reader()->GetSettings()->GetPortName(), pty);
    QTest::mouseClick(page->dxToggleSwitchPortOpenClose, Qt::LeftButton);
    ASSERT_TRUE(reader()->IsPortOpen());
    EXPECT_EQ(page->dxToggleSwitchPortOpenClose->text(), QStringLiteral("Opened"));
    EXPECT_FALSE(page->dxLayoutItemPortName->isEnabled()) << "the transport is locked while open";

    // The doubled backslashes send the escapes as plain text, \x02 and \r\n, for the simulator to
    // turn into bytes. The page then logs byte 2 as ^B, the carriage return as ^M and the line
    // feed as ^J, with the printable part in quotes.
    simulator->writeLine("\\x02000004D5F1B680\\r\\n");
    // The bytes arrive through the event loop, so the log fills some time after the write.
    ASSERT_TRUE(WaitFor([&] { return !page->PortDataLog->text().isEmpty(); }, 3000));
    EXPECT_EQ(page->PortDataLog->text(), QStringLiteral("^B'000004D5F1B680'^M^J\n"));
    // The parsed value is the card number without its start and end markers.
    EXPECT_EQ(page->dxFormattedLabelParsedStr->markup(), QStringLiteral("[b]000004D5F1B680[/b]"));

    // The generic device page's message. This page must ignore it, so the parsed value and the log
    // stay exactly as they were.
    Sys::SendMessage(page.get(), WM_DEVICE_DATA);
    EXPECT_EQ(page->dxFormattedLabelParsedStr->markup(), QStringLiteral("[b]000004D5F1B680[/b]"));
    EXPECT_EQ(page->PortDataLog->text(), QStringLiteral("^B'000004D5F1B680'^M^J\n"));
    // Selecting a card reader clears the parsed value. An empty string compares equal to
    // QString(), so either form passes.
    Sys::SendMessage(page.get(), WM_CARDREADER_SELECTED);
    EXPECT_EQ(page->dxFormattedLabelParsedStr->markup(), QString());

    QTest::mouseClick(page->dxToggleSwitchPortOpenClose, Qt::LeftButton);
    EXPECT_FALSE(reader()->IsPortOpen());
    EXPECT_TRUE(page->dxLayoutItemPortName->isEnabled());
}

// A port name typed key by key is kept however the typing ends: Enter, leaving the field, or
// leaving the page.
TEST_F(CardReaderPage, ATypedPortNameIsKeptOnEnterOnLeavingTheFieldAndOnLeavingThePage)
{
    enum class End { Enter, Tab, LeavePage };
    // Each case types a different name because the file is carried from one case to the next: a
    // leftover /dev/ttyGateA cannot pass for /dev/ttyGateB.
    const struct {
        const char *name;
        End end;
        const char *typed;
    } cases[] = {{"Enter", End::Enter, "/dev/ttyGateA"}, {"Tab", End::Tab, "/dev/ttyGateB"}, {"leaving the page", End::LeavePage, "/dev/ttyGateC"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A widget gets keyboard focus only in the active window. Without this, leaving the field
        // would give no focus change to end the edit.
        QApplication::setActiveWindow(page.get());
        QLineEdit *line = page->dxLayoutItemPortName->lineEdit();
        line->setFocus();
        // With the old text selected, the first key replaces it instead of adding to it.
        line->selectAll();
        QTest::keyClicks(line, QLatin1String(c.typed));
        switch (c.end) {
        case End::Enter:
            QTest::keyClick(line, Qt::Key_Return);
            EXPECT_EQ(reader()->GetSettings()->GetPortName(), QLatin1String(c.typed));
            EXPECT_EQ(page->dxLayoutItemPortName->currentText(), QLatin1String(c.typed)) << "the field shows what is kept";
            break;
        case End::Tab:
            // Moves the focus as the Tab key would. Losing the focus is what ends the edit here,
            // with no Enter pressed.
            page->dxLayoutItemBaudRate->setFocus();
            EXPECT_EQ(reader()->GetSettings()->GetPortName(), QLatin1String(c.typed));
            break;
        case End::LeavePage:
            // No Enter and no focus change comes first, so the page has to store the half-finished
            // edit while it is being destroyed.
            page.reset();
            break;
        }
        // Read back from the settings file by the page made anew.
        page.reset();
        // The old page is dropped first because a plain assignment would build the new page while
        // the old one still lived, before its destructor had stored anything. After the leaving
        // case that reset finds the pointer already empty.
        page = std::make_unique<TFrameSettingsCardReader2>();
        page->resize(1366, 740);
        page->show();
        EXPECT_EQ(reader()->GetSettings()->GetPortName(), QLatin1String(c.typed));
        EXPECT_EQ(page->dxLayoutItemPortName->currentText(), QLatin1String(c.typed));
    }
}

TEST_F(CardReaderPage, TheTransportShowsItsOwnItems)
{
    // What a transport is expected to show. TCP, for example, is {false, true, true}: the six
    // serial fields are hidden while the address and the port number show.
    struct Case {
        const char *type;
        bool serial;
        bool address;
        bool portNumber;
    };
    for (const Case &c : {Case{"UDP", false, false, true}, Case{"TCP", false, true, true}, Case{"Serial", true, false, false}}) {
        SCOPED_TRACE(c.type);
        choose(page->dxLayoutItemDeviceType, QLatin1String(c.type));
        // The fields are of different widget classes, and a braced list in a range-for needs one
        // common type, hence the casts to QWidget.
        for (QWidget *serial : {static_cast<QWidget *>(page->dxLayoutItemPortName), static_cast<QWidget *>(page->dxLayoutItemBaudRate),
                                static_cast<QWidget *>(page->dxLayoutItemDataBits), static_cast<QWidget *>(page->dxLayoutItemParity),
                                static_cast<QWidget *>(page->dxLayoutItemStopBits),
                                static_cast<QWidget *>(page->dxLayoutItemDelayAfterPortClose)})
            EXPECT_EQ(TFrameSettingsDevice::IsFieldShown(serial), c.serial) << serial->objectName().toStdString();
        EXPECT_EQ(TFrameSettingsDevice::IsFieldShown(page->dxLayoutItemIPAddress), c.address);
        EXPECT_EQ(TFrameSettingsDevice::IsFieldShown(page->dxLayoutItemTCPPort), c.portNumber);
        // The packet length is checked by its enabled state, not by whether it shows: it can be
        // edited for a serial port and is greyed for UDP and TCP.
        EXPECT_EQ(page->dxLayoutItemDataPacketLength->isEnabled(), c.serial);
    }
}

TEST_F(CardReaderPage, AFailedOpenTurnsTheSwitchBackAndLeavesTheTransportOpenToChange)
{
    // Made before the click, since the failed open raises a message box that has to be answered
    // for the test to go on.
    DialogAnswerer answerer;
    // Points the device at a serial port that does not exist, so the open must fail.
    WriteRow(port(), {{QStringLiteral("port_name"), MissingSerialDevice()}});
    QTest::mouseClick(page->dxToggleSwitchPortOpenClose, Qt::LeftButton);
    // At once, or when an open that waited on a busy disk ends.
    EXPECT_TRUE(WaitFor([&] { return !page->dxToggleSwitchPortOpenClose->isChecked(); }, 20000));
    EXPECT_EQ(page->dxToggleSwitchPortOpenClose->text(), QStringLiteral("Closed"));
    EXPECT_TRUE(page->dxLayoutItemPortName->isEnabled());
    EXPECT_TRUE(page->dxLayoutItemDeviceType->isEnabled());
    // Exactly one box: a failed open is told once, not again when the switch turns back.
    ASSERT_EQ(answerer.texts().size(), 1);
    EXPECT_TRUE(answerer.texts().first().contains(QStringLiteral("That port is no longer available.")));
}

TEST_F(CardReaderPage, InsertAndDeleteKeysChangeNoList)
{
    Data::Dataset *pins = reader()->GetSettings()->QueryCondition;
    // A stored pin gives the Delete key something it could remove.
    pins->append();
    pins->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Red"));
    pins->post();
    for (QTableView *list : {page->cxGridDeviceDBCardView1, page->cxGridStatusConditions}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Insert);
        QTest::keyClick(list, Qt::Key_Delete);
    }
    // Both tables must still hold their one row.
    EXPECT_EQ(scalar(cardReaderSettingsFile(), QStringLiteral("SELECT count(*) FROM general")), 1);
    EXPECT_EQ(scalar(cardReaderSettingsFile(), QStringLiteral("SELECT count(*) FROM condition")), 1);
    // Browse means no insert or edit was left pending, which the counts in the file would not
    // show.
    EXPECT_EQ(reader()->GetSettings()->QueryGeneral->state(), Data::DatasetState::Browse);
}

TEST_F(CardReaderPage, SaveAsWithAnEmptyLogAsksForNoFileAndSaysWhy)
{
    // Lives for the whole test and records the file dialogs asked for, both for the empty log and
    // for the filled one.
    FileDialogAnswer answer;
    {
        // Kept to this block, as a message box is expected only while the log is empty.
        DialogAnswerer told;
        page->PortDataLog->ActionPortDataSaveAs->trigger();
        // Gives a dialog that opens late the time to appear before its absence is checked.
        Pump(300);
        EXPECT_TRUE(answer.shown.isEmpty());
        ASSERT_EQ(told.texts().size(), 1);
        EXPECT_TRUE(told.texts().first().startsWith(QStringLiteral("No data have been received yet"))) << told.texts().first().toStdString();
    }
    // With a line in the log the dialog opens, proposing "Port data.txt".
    page->PortDataLog->AppendPortData(QStringLiteral("\x02" "1\r\n"), true);
    // No file has been chosen yet, so this first trigger checks just that the dialog opens and
    // which name it proposes.
    page->PortDataLog->ActionPortDataSaveAs->trigger();
    ASSERT_EQ(answer.shown.size(), 1);
    EXPECT_EQ(answer.shown.first().name, QStringLiteral("Port data.txt"));
    // Chosen, the file holds the log's lines.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Port data.txt"));
    answer.choose(file);
    page->PortDataLog->ActionPortDataSaveAs->trigger();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file holds the log's notation, not the raw bytes: byte 2 followed by "1" and the line
    // end is saved as ^B'1'^M^J and a newline.
    EXPECT_EQ(saved.readAll(), QByteArray("^B'1'^M^J\n"));
}

TEST_F(CardReaderPage, AFullLogIsClearedBeforeTheNextText)
{
    TPortDataLog *log = page->PortDataLog;
    // Whole lines that fit in the visible part of the log. The division rounds down: a height of
    // 200 with a spacing of 17 gives 11.
    const int fit = log->cxMemoPortDataLog->viewport()->height() / log->cxMemoPortDataLog->fontMetrics().lineSpacing();
    // With more than two lines the loop below adds at least two, so the log is filled step by step
    // before it overflows.
    ASSERT_GT(fit, 2);
    // Stops one line short of full. With 11 lines fitting it adds the numbers 0 to 9, and the
    // first must still be on top.
    for (int i = 0; i < fit - 1; ++i)
        log->AppendPortData(QStringLiteral("\x02%1\r\n").arg(i), true);
    EXPECT_TRUE(log->text().startsWith(QStringLiteral("^B'0'^M^J\n")));
    // This line fills the log to its last visible row; the one after it finds no room, and by then
    // the old lines must be gone.
    log->AppendPortData(QStringLiteral("\x02last\r\n"), true);
    log->AppendPortData(QStringLiteral("\x02next\r\n"), true);
    EXPECT_FALSE(log->text().startsWith(QStringLiteral("^B'0'"))) << "the full log was cleared";
    EXPECT_TRUE(log->text().endsWith(QStringLiteral("^B'next'^M^J\n")));
}

TEST_F(CardReaderPage, ABadMarkerShowsTheNotationErrorAndKeepsTheFraming)
{
    // The opening quote has no closing one, so the text cannot be read as a marker.
    page->dxLayoutItemEndString->setEditText(QStringLiteral("'abc"));
    emit page->dxLayoutItemEndString->lineEdit()->editingFinished();
    EXPECT_EQ(page->LabelFramingError->text(), QStringLiteral("Mismatched ' in string"));
    EXPECT_FALSE(page->LabelFramingError->isHidden());
    // The reader keeps the end marker it had, a line feed, so a typing mistake does not change how
    // received data are split.
    EXPECT_EQ(reader()->EndMarker, QStringLiteral("\n"));
}

// A change the settings file refuses, made with a port device page's own buttons: told once, the
// file keeps what it had, the page shows the devices as the file has them (a typed value stays
// typed, to be saved again), and once the file takes changes again the same button stores it.
// The devices are named stem1, stem2; `subject` names their settings in the boxes.
void RefusedChangesRoad(TFrameSettingsDevice *page, const QString &stem, const QString &subject, const std::function<QSqlDatabase()> &file,
                        FileRefusal refusal = FileRefusal::Rule)
{
    // The texts expected for this subject and this kind of refusal, worked out once for all the
    // cases.
    const RefusalTold told = RefusalToldFor(subject, refusal);
    DialogAnswerer answerer;
    // What the counter under the list says while the box is up, as the list then is.
    QString counterWhileTold;
    // Runs while the box is still up. Read after the answer, the counter could already have been
    // put right and a wrong one behind the box would go unnoticed.
    answerer.setBeforeAnswer([&] { counterWhileTold = page->cxDBNavigator1Info->text(); });
    TDMPortSettings *settings = page->GetModule()->GetSettings();
    const QString first = stem + QLatin1Char('1'), second = stem + QLatin1Char('2');
    // Reads the first column of the first row. A failed query or a missing row gives "(nothing)",
    // so it cannot be taken for an empty value.
    const auto stored = [&](const QString &sql) {
        QSqlQuery query(file());
        return query.exec(sql) && query.next() ? query.value(0).toString() : QStringLiteral("(nothing)");
    };
    const auto exec = [&](const QString &sql) { EXPECT_TRUE(QSqlQuery(file()).exec(sql)) << sql.toStdString(); };
    const auto click = [&](const char *button) {
        auto *b = page->findChild<QToolButton *>(QLatin1String(button));
        EXPECT_NE(b, nullptr) << button;
        if (b) {
            // A click on a hidden or greyed button would do nothing, and the failure would then
            // show up far from its cause.
            EXPECT_TRUE(b->isVisible() && b->isEnabled()) << button;
            QTest::mouseClick(b, Qt::LeftButton);
        }
        // Lets work the click has queued run before anything is checked.
        QCoreApplication::processEvents();
    };
    const auto typePortName = [&](const QString &typed) {
        QApplication::setActiveWindow(page);
        QLineEdit *line = page->dxLayoutItemPortName->lineEdit();
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, typed);
        // Tab ends the edit, and that alone makes the page try to store the name. The refusal
        // comes here, so in the first case Save is the second attempt.
        QTest::keyClick(line, Qt::Key_Tab);
    };
    // group_concat promises no order of its own, so the rows are sorted in the inner query. Two
    // devices give "CardReader1,CardReader2".
    const QString names = QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM general ORDER BY name)");
    const QString portName = QStringLiteral("SELECT port_name FROM port WHERE name = '%1'").arg(first);
    // The order matters because the cases share one file: New leaves a second device behind, and
    // Delete then needs it. Each entry gives the table and statement to refuse, the change, the
    // button that repeats it, a query with the result expected once stored, and the checks for the
    // refused state.
    const RefusedSettingsChange cases[] = {
        {"a typed port name, then Save", "port", "UPDATE", [&] { typePortName(QStringLiteral("/dev/ttyGate")); },
         [&] { click("cxDBNavigator1Post"); }, portName, QStringLiteral("/dev/ttyGate"),
         [&] { EXPECT_EQ(page->dxLayoutItemPortName->currentText(), QStringLiteral("/dev/ttyGate")) << "what was typed stays, to be saved"; }},
        {"New", "general", "INSERT", [&] { click("cxDBNavigator1Insert"); }, [&] { click("cxDBNavigator1Insert"); }, names,
         first + QLatin1Char(',') + second,
         [&] {
             // The refused row must be gone from the list as well, or the page would show a device
             // that the file lacks.
             EXPECT_EQ(settings->QueryGeneral->recordCount(), 1) << "no device the file does not have";
             EXPECT_EQ(settings->GetDeviceName(), first);
             // The list is put right before the box opens, so the user does not read "Record 2 of
             // 2" behind a message saying nothing was saved.
             EXPECT_EQ(counterWhileTold, QStringLiteral("Record 1 of 1")) << "the counter behind the box";
             EXPECT_EQ(page->cxDBNavigator1Info->text(), QStringLiteral("Record 1 of 1"));
             KeepWindowPictures(page, QStringLiteral("%1-page-refused-new").arg(stem.toLower()));
         }},
        {"Delete", "general", "DELETE", [&] { click("cxDBNavigator1Delete"); }, [&] { click("cxDBNavigator1Delete"); }, names, first,
         [&] {
             // The row taken out of the list must come back, and the choice must return to it
             // instead of staying on the neighbour.
             EXPECT_EQ(settings->QueryGeneral->recordCount(), 2) << "the device is back in the list";
             EXPECT_EQ(settings->GetDeviceName(), second) << "and is the one chosen";
             EXPECT_EQ(page->cxDBNavigator1Info->text(), QStringLiteral("Record 2 of 2"));
             // The device's port row counts too: a refused delete must not leave a device without
             // its settings.
             EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM port WHERE name = '%1'").arg(second)), QStringLiteral("1")) << "with its rows";
         }},
    };
    // The expected names and counts in the cases hold only when starting from a single device.
    ASSERT_EQ(stored(names).toStdString(), first.toStdString()) << "one device to begin with";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal failure inside the helper would otherwise end just that helper. The road stops
        // here because later cases build on the devices earlier ones left.
        ASSERT_NO_FATAL_FAILURE(DriveRefusedSettingsChange(c, answerer, told, stored, exec, refusal));
    }
}

TEST_F(CardReaderPage, AChangeTheFileRefusesIsToldOnceAndTheSameButtonStoresItOnceTheFileTakesIt)
{
    RefusedChangesRoad(page.get(), QStringLiteral("CardReader"), QStringLiteral("card reader settings"),
                       [this] { return probe(cardReaderSettingsFile()); });
}

// Another program holding the file (another copy of this one saving its devices): the same
// changes through the same buttons, told once in the site's words without the window waiting.
TEST_F(CardReaderPage, AFileAnotherProgramHoldsIsToldOnceAtOnceAndTheSameButtonStoresOnceItIsFree)
{
    RefusedChangesRoad(page.get(), QStringLiteral("CardReader"), QStringLiteral("card reader settings"),
                       [this] { return probe(cardReaderSettingsFile()); }, FileRefusal::HeldByAnotherProgram);
}

// A port name the held file refused, then New and Delete while it is still held: each told once
// in its own words, and the typed name stays through both, to be saved once the file is free.
TEST_F(CardReaderPage, APortNameTheHeldFileRefusedStaysTypedThroughARefusedNewAndDelete)
{
    DialogAnswerer answerer;
    QSqlQuery hold(probe(cardReaderSettingsFile()));
    // SQLite takes the exclusive lock at once, without waiting for a first write, and holds it
    // until the COMMIT below. Writes from the page's own connection are refused until then.
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    const auto click = [&](const char *button) {
        auto *b = page->findChild<QToolButton *>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    QApplication::setActiveWindow(page.get());
    QLineEdit *line = page->dxLayoutItemPortName->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("/dev/ttyGate"));
    // The first refusal: leaving the field tries to store the name.
    QTest::keyClick(line, Qt::Key_Tab);
    click("cxDBNavigator1Insert");
    click("cxDBNavigator1Delete");
    const QString held = QStringLiteral("The card reader settings file is in use by another program; ");
    // The boxes come in the order of the actions: the typed name, New, Delete. The first two say
    // nothing was saved, the last that nothing was deleted.
    EXPECT_EQ(answerer.texts(), (QStringList{held + QStringLiteral("nothing was saved. Try again."), held + QStringLiteral("nothing was saved. Try again."),
                                             held + QStringLiteral("nothing was deleted. Try again.")}));
    // The refused New added no device and the refused Delete removed none.
    EXPECT_EQ(reader()->GetSettings()->QueryGeneral->recordCount(), 1);
    EXPECT_EQ(page->dxLayoutItemPortName->currentText(), QStringLiteral("/dev/ttyGate")) << "the typed name stays";
    // The dataset keeps the typed name although the file does not have it, which is how Save can
    // still store it later.
    EXPECT_EQ(reader()->GetSettings()->GetPortName(), QStringLiteral("/dev/ttyGate"));
    ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
    click("cxDBNavigator1Post");
    // Still three: the successful save raises no further box.
    EXPECT_EQ(answerer.texts().size(), 3) << answerer.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(scalar(cardReaderSettingsFile(), QStringLiteral("SELECT count(*) FROM port WHERE name = 'CardReader1' AND port_name = '/dev/ttyGate'")), 1);
    // Save stores the pending name alone. The refused New and Delete are not caught up on.
    EXPECT_EQ(scalar(cardReaderSettingsFile(), QStringLiteral("SELECT count(*) FROM general")), 1);
}

// The generic device page made while another program holds its file: no page, and the reason in
// the site's words.
TEST_F(DevicePageOnAHeldFile, IsNotMadeAndSaysTheSettingsWereNotRead)
{
    {
        // The inner block ends this page's life before the lock is taken, so the file exists with
        // its first device and the page no longer uses it.
        TFrameSettingsDevice first; // makes the file with Device1
    }
    QSqlQuery hold(probe(portSettingsFile()));
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    try {
        TFrameSettingsDevice page;
        // Reached only if the constructor did not throw.
        ADD_FAILURE() << "a page was made over a file it could not read";
    } catch (const VdError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("The device settings file is in use by another program; the settings were not read. Try again."));
    }
    // The lock is given up before the file is read again.
    ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(scalar(portSettingsFile(), QStringLiteral("SELECT count(*) FROM general WHERE name = 'Device1'")), 1) << "the file as it was";
    EXPECT_EQ(scalar(portSettingsFile(), QStringLiteral("SELECT count(*) FROM port WHERE name = 'Device1'")), 1);
}

// The Save and Cancel beside a page's conditions, as the user sees them.
std::string editButtons(const QWidget *conditions)
{
    // Searches the parent of the conditions list only, so a Save elsewhere on the page, such as
    // the navigator's, is not counted.
    const QWidget *page = conditions->parentWidget();
    QStringList states;
    // The outer loop fixes the order of the result whatever the order of the child widgets, for
    // instance "Save live, Cancel greyed". Hidden buttons are left out.
    for (const char *caption : {"Save", "Cancel"})
        for (const QToolButton *button : page->findChildren<QToolButton *>())
            if (button->text() == QLatin1String(caption) && button->isVisible())
                states << QStringLiteral("%1 %2").arg(QLatin1String(caption), button->isEnabled() ? QStringLiteral("live") : QStringLiteral("greyed"));
    return states.join(QStringLiteral(", ")).toStdString();
}

// The conditions' Save and Cancel on the card reader's and a device's page: greyed with nothing
// edited, live from the first key typed into a condition's cell, greyed again once it is dropped.
TEST_F(CardReaderPage, TheConditionsSaveAndCancelAreLiveOnlyWhileAConditionIsEdited)
{
    // Run for both pages: once by typing in a cell and pressing Escape, once by editing the
    // dataset and pressing Cancel. The tab is found by walking up from the list; QTabWidget keeps
    // its pages in an inner stacked widget, so the tab widget is two parents above the page it
    // shows.
    const auto road = [](QTableView *list, Data::Dataset *rows, int column, const QString &typed) {
        // The conditions' tab chosen, as the user opens it.
        for (QWidget *up = list; up; up = up->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(up->parentWidget() ? up->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(up);
        list->window()->activateWindow();
        QCoreApplication::processEvents();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(editButtons(list), "Save greyed, Cancel greyed") << "nothing edited";
        QLineEdit *line = OpenCellForTyping(list, list->model()->index(0, column));
        ASSERT_NE(line, nullptr) << "the condition's cell opens for typing";
        QTest::keyClicks(line, typed);
        // The typed text is still in the cell's editor and the dataset knows nothing of it, so the
        // buttons cannot take their state from the dataset alone.
        EXPECT_EQ(rows->state(), Data::DatasetState::Browse) << "the cell has not handed its text over";
        EXPECT_EQ(editButtons(list), "Save live, Cancel live") << "a key typed into a condition";
        // Escape closes the editor without handing its text over.
        QTest::keyClick(line, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_EQ(editButtons(list), "Save greyed, Cancel greyed") << "the typing dropped";
        // The second way in: the dataset goes into its edit state with no cell open, and the
        // buttons must follow that as well.
        rows->edit();
        EXPECT_EQ(editButtons(list), "Save live, Cancel live") << "a condition edited";
        for (QToolButton *button : list->parentWidget()->findChildren<QToolButton *>())
            if (button->text() == QLatin1String("Cancel") && button->isVisible())
                button->click();
        EXPECT_EQ(rows->state(), Data::DatasetState::Browse);
        EXPECT_EQ(editButtons(list), "Save greyed, Cancel greyed") << "the edit dropped";
    };
    {
        SCOPED_TRACE("the card reader's pins");
        Data::Dataset *pins = reader()->GetSettings()->QueryCondition;
        // The cell opened later is in row 0, so the list needs a stored pin.
        pins->append();
        pins->fieldByName(QStringLiteral("description"))->setValue(QStringLiteral("Red"));
        pins->post();
        // Column 1 is Pin on this page, hence a digit; on the device page below it is Message.
        road(page->cxGridStatusConditions, pins, 1, QStringLiteral("3"));
    }
    // The card reader's page goes before the device page is made, so the two are not alive
    // together.
    page.reset();
    {
        SCOPED_TRACE("a device's status conditions");
        TFrameSettingsDevice device;
        device.resize(1366, 740);
        device.show();
        addCondition(device.GetModule(), QStringLiteral("Stable"), QStringLiteral("ST"));
        road(device.cxGridStatusConditions, device.GetModule()->GetSettings()->QueryCondition, 1, QStringLiteral("x"));
    }
}

} // namespace

namespace {

// The generic device page: its own messages, its navigator text and its condition columns.
class DevicePage : public PortDeviceFixture {};

TEST_F(DevicePage, AChangeTheFileRefusesIsToldOnceAndTheSameButtonStoresItOnceTheFileTakesIt)
{
    // A local page is destroyed at the end of the test body, before the fixture is torn down.
    TFrameSettingsDevice page;
    page.resize(1366, 740);
    page.show();
    RefusedChangesRoad(&page, QStringLiteral("Device"), QStringLiteral("device settings"),
                       [this] { return probe(portSettingsFile()); });
}

TEST_F(DevicePage, AFileAnotherProgramHoldsIsToldOnceAtOnceAndTheSameButtonStoresOnceItIsFree)
{
    TFrameSettingsDevice page;
    page.resize(1366, 740);
    page.show();
    RefusedChangesRoad(&page, QStringLiteral("Device"), QStringLiteral("device settings"),
                       [this] { return probe(portSettingsFile()); }, FileRefusal::HeldByAnotherProgram);
}

// The page left (the window frees it) while another program holds the file: the typed port name
// is refused and told once, and the page made next over the file shows it, on the device it was
// typed for, with Save live; Save stores it once the file is free.
TEST_F(DevicePage, LeftWhileItsFileIsHeldTheNextPageShowsTheTypedPortNameAndSavesIt)
{
    // Declared before the page so that it outlives it: destroying the page can itself raise a box.
    DialogAnswerer answerer;
    auto page = std::make_unique<TFrameSettingsDevice>();
    // A second device is made so that a name restored on the wrong one shows: a page that simply
    // opened on Device1 would fail below.
    page->GetModule()->DeviceNew->trigger();
    ASSERT_EQ(scalar(portSettingsFile(), QStringLiteral("SELECT count(*) FROM general")), 2);
    ASSERT_EQ(page->Settings()->GetDeviceName(), QStringLiteral("Device2"));
    page->resize(1366, 740);
    page->show();
    QSqlQuery hold(probe(portSettingsFile()));
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    QApplication::setActiveWindow(page.get());
    QLineEdit *line = page->dxLayoutItemPortName->lineEdit();
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, QStringLiteral("/dev/ttyYard"));
    // The field still has the focus and the edit has not ended, so the attempt to store comes from
    // the page's destruction, and so does the box.
    page.reset();
    EXPECT_EQ(answerer.texts(), QStringList{QStringLiteral("The device settings file is in use by another program; nothing was saved. Try again.")});

    // Back, and away again while the file is still held: told again, and kept again.
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE(visit);
        // This page is made while the lock is still held and the file has not received the name,
        // so what it shows must have been kept in memory since the last page.
        page = std::make_unique<TFrameSettingsDevice>();
        page->resize(1366, 740);
        page->show();
        EXPECT_EQ(page->Settings()->GetDeviceName(), QStringLiteral("Device2")) << "on the device it was typed for";
        EXPECT_EQ(page->dxLayoutItemPortName->currentText(), QStringLiteral("/dev/ttyYard"));
        // The second page is kept open, as it is the one whose Save is pressed below.
        if (visit == 2)
            break;
        page.reset();
        EXPECT_EQ(answerer.texts().size(), 2) << answerer.texts().join(QStringLiteral(" | ")).toStdString();
    }
    auto *save = page->findChild<QToolButton *>(QStringLiteral("cxDBNavigator1Post"));
    ASSERT_NE(save, nullptr);
    // Nothing has been typed on this page, yet the name it took over counts as unsaved.
    EXPECT_TRUE(save->isEnabled()) << "Save is live for it";
    ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(answerer.texts().size(), 2) << answerer.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(scalar(portSettingsFile(), QStringLiteral("SELECT count(*) FROM port WHERE name = 'Device2' AND port_name = '/dev/ttyYard'")), 1);
    // Counts without naming a device, so a copy of the name stored on Device1 would make it two.
    EXPECT_EQ(scalar(portSettingsFile(), QStringLiteral("SELECT count(*) FROM port WHERE port_name = '/dev/ttyYard'")), 1) << "on that device alone";
    EXPECT_FALSE(save->isEnabled());

    // Saved, nothing is kept: the page made next reads the file.
    page.reset();
    // Changes the file behind the program's back. If the saved name were still kept in memory, the
    // next page would show /dev/ttyYard instead.
    exec(portSettingsFile(), QStringLiteral("UPDATE port SET port_name = '/dev/ttyOther' WHERE name = 'Device2'"));
    page = std::make_unique<TFrameSettingsDevice>();
    // With nothing kept, the new page need not open on Device2, so the test moves there itself.
    page->Settings()->QueryGeneral->locate(QStringLiteral("name"), QStringLiteral("Device2"));
    EXPECT_EQ(page->Settings()->GetPortName(), QStringLiteral("/dev/ttyOther"));
}

TEST_F(DevicePage, ShowsItsOwnMessagesAndTheStatusConditions)
{
    TFrameSettingsDevice page;
    page.resize(1366, 740);
    page.show();
    TDMPort *reader = page.GetModule();
    EXPECT_EQ(reader->GetSettings()->GetDeviceName(), QStringLiteral("Device1"));
    EXPECT_EQ(page.cxDBNavigator1Info->text(), QStringLiteral("Record 1 of 1"));
    EXPECT_EQ(page.dxLayoutGroupPropertiesDevice->tabText(2), QStringLiteral("Status Conditions"));
    // The card reader's page hides this group; here it belongs to the page.
    EXPECT_FALSE(page.dxLayoutGroupHTTPServer->isHidden());
    QStringList columns;
    for (int c = 0; c < page.cxGridStatusConditions->model()->columnCount(); ++c)
        columns << page.cxGridStatusConditions->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(columns, (QStringList{"Description", "Message", "String", "Enabled", "Type"}));
    addCondition(reader, QStringLiteral("CmdRead"), QStringLiteral("#13"));
    // The type is stored as a number; 3 is the value that must show as Command.
    WriteRow(reader->GetSettings()->QueryCondition, {{QStringLiteral("severity"), 3}});
    const QModelIndex type = page.cxGridStatusConditions->model()->index(0, 4);
    // The model's edit value is the bare number, and the column's delegate turns it into the name.
    // Asking the delegate directly checks the text without painting the cell.
    EXPECT_EQ(static_cast<QStyledItemDelegate *>(page.cxGridStatusConditions->itemDelegateForColumn(4))->displayText(type.data(Qt::EditRole), QLocale()), QStringLiteral("Command"))
        << "the type shows by its name";

    // The space after \x02 ends the hex escape and is part of the data as well: the log keeps it
    // inside the quotes, while the parsed value drops it.
    reader->ReceiveList << QStringLiteral("\x02 12320KG\r\n");
    // The card reader's message must leave the waiting text alone. The same text is then logged
    // when this page's own message arrives.
    Sys::SendMessage(&page, WM_CARDREADER_DATA);
    EXPECT_TRUE(page.PortDataLog->text().isEmpty()) << "the card reader's numbers are not this page's";
    Sys::SendMessage(&page, WM_DEVICE_DATA);
    EXPECT_EQ(page.PortDataLog->text(), QStringLiteral("^B' 12320KG'^M^J\n"));
    EXPECT_EQ(page.dxFormattedLabelParsedStr->markup(), QStringLiteral("[b]12320KG[/b]"));
    // Selecting a device clears the parsed value, so a reading from the device before is not shown
    // for the new one.
    Sys::SendMessage(&page, WM_DEVICE_SELECTED);
    EXPECT_EQ(page.dxFormattedLabelParsedStr->markup(), QString());
}

} // namespace
