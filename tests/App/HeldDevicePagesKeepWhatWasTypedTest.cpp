// A device settings page left while another program holds its file: what the operator typed is
// refused by the file and told once, and it is not lost with the page. Coming back (from another
// page of the settings, or to the Settings tile from the start screen) shows it as typed with
// Save live, and Save stores it once the file is free.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>

#include "Cameras/Data/DMIPCameraSettings.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/FrameSettingsRVMedia.h"
#include "Devices/Readers/DMCardReader2.h"
#include "Devices/Readers/DMCardReader2Settings.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Screens/FrameSettingsCardReader2.h"
#include "Devices/Screens/FrameSettingsScale.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "ProgramOnANewSite.h"
#include "Settings/Window/FrameSettings.h"
#include "support/Operator/ScreenPicture.h"
#include "support/SqliteFileLock.h"

namespace {

// A device page of the Settings tile, and the one value the test types into it.
struct TypedPage {
    const char *name;
    Ui::NavBarItem *TFrameSettings::*link;
    const char *subject; // as the refusal names the file
    std::function<QString(QWidget *)> file;
    // What the site set up before: the device the value is typed for.
    std::function<void(QWidget *)> prepare;
    // Types the value key by key into the page's widget, and leaves the typing open.
    std::function<void(QWidget *, const QString &)> type;
    std::function<QString(QWidget *)> shown;
    // The page's Save, among the buttons the window shows below the page (not only in its frame).
    std::function<QToolButton *(QWidget *)> save;
    const char *stored; // the value as the file keeps it
    const char *typed;
};

// The ways the operator leaves the page and comes back to it.
enum class Leave { ToAnotherPage, TheTile };

QToolButton *buttonNamed(QWidget *within, const char *name)
{
    for (QToolButton *button : within->findChildren<QToolButton *>(QLatin1String(name)))
        if (button->isVisible())
            return button;
    return nullptr;
}

QToolButton *buttonReading(QWidget *within, const char *caption)
{
    for (QToolButton *button : within->findChildren<QToolButton *>())
        if (button->isVisible() && button->text() == QLatin1String(caption))
            return button;
    return nullptr;
}

void typeInto(QLineEdit *line, const QString &text)
{
    line->setFocus();
    line->selectAll();
    QTest::keyClicks(line, text);
}

Ui::GridTableView *cameraGrid(QWidget *frame)
{
    return frame->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1;
}

int cameraColumn(QWidget *frame, const char *field)
{
    Ui::GridTableView *grid = cameraGrid(frame);
    return int(grid->columns().indexOf(grid->findColumnByFieldName(QLatin1String(field))));
}

class HeldDevicePagesKeepWhatWasTyped : public testing::Test, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgram());
        settle();
    }
    void TearDown() override { stopProgram(); }

    static QString read(const QString &file, const char *sql)
    {
        const QString name = QStringLiteral("typed-value-read-back");
        QString value = QStringLiteral("(nothing)");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            QSqlQuery query(db);
            if (db.open() && query.exec(QLatin1String(sql)) && query.next())
                value = query.value(0).toString();
            query = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
        return value;
    }
};

const TypedPage pages[] = {
    {"scale", &TFrameSettings::dxNavBar1ItemScale, "scale settings",
     [](QWidget *frame) { return qobject_cast<TFrameSettingsScale *>(frame)->GetScaleModule()->GetSettings()->SettingsFileName(); },
     [](QWidget *) {},
     [](QWidget *frame, const QString &text) { typeInto(qobject_cast<TFrameSettingsScale *>(frame)->devicePortName->lineEdit(), text); },
     [](QWidget *frame) { return qobject_cast<TFrameSettingsScale *>(frame)->devicePortName->currentText(); },
     [](QWidget *frame) { return buttonReading(frame, "Save"); }, "SELECT port_name FROM scale_port WHERE name = 'Scale1'",
     "/dev/ttyPit7"},
    {"card reader", &TFrameSettings::dxNavBar1ItemCardReader, "card reader settings",
     [](QWidget *frame) { return qobject_cast<TFrameSettingsCardReader2 *>(frame)->GetCardReader()->GetSettings()->SettingsFilePath(); },
     [](QWidget *) {},
     [](QWidget *frame, const QString &text) { typeInto(qobject_cast<TFrameSettingsCardReader2 *>(frame)->dxLayoutItemPortName->lineEdit(), text); },
     [](QWidget *frame) { return qobject_cast<TFrameSettingsCardReader2 *>(frame)->dxLayoutItemPortName->currentText(); },
     [](QWidget *frame) { return buttonNamed(frame, "cxDBNavigator1Post"); }, "SELECT port_name FROM port WHERE name = 'CardReader1'",
     "/dev/ttyGate7"},
    {"camera", &TFrameSettings::dxNavBar1ItemRVMedia, "camera settings",
     [](QWidget *frame) { return qobject_cast<TFrameSettingsRVMedia *>(frame)->CameraFrame()->CameraModule->Settings()->SettingsFileName(); },
     // The site's first camera, made with the grid's own Insert.
     [](QWidget *frame) {
         if (cameraGrid(frame)->table()->model()->rowCount() == 0)
             QTest::mouseClick(buttonNamed(cameraGrid(frame), "ButtonInsert"), Qt::LeftButton);
     },
     [](QWidget *frame, const QString &text) {
         QTableView *table = cameraGrid(frame)->table();
         const QModelIndex cell = table->model()->index(0, cameraColumn(frame, "description"));
         table->setFocus();
         table->setCurrentIndex(cell);
         table->edit(cell);
         QCoreApplication::processEvents();
         auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
         ASSERT_NE(editor, nullptr) << "the cell opens for typing";
         editor->selectAll();
         QTest::keyClicks(editor, text);
     },
     [](QWidget *frame) { return cameraGrid(frame)->displayText(0, cameraGrid(frame)->findColumnByFieldName(QStringLiteral("description"))); },
     // The grid's own Post, not only the window's Save.
     [](QWidget *shown) { return buttonNamed(shown->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1, "ButtonPost"); },
     "SELECT description FROM ip_camera_general WHERE name = 'Camera1'", "Inbound lane"},
};

TEST_F(HeldDevicePagesKeepWhatWasTyped, LeavingAPageWhileItsFileIsHeldKeepsTheTypedValueForSaveOnceFree)
{
    TFrameSettings *settings = openSettings();
    ASSERT_NE(settings, nullptr);
    for (const TypedPage &page : pages) {
        for (const Leave leave : {Leave::ToAnotherPage, Leave::TheTile}) {
            SCOPED_TRACE(testing::Message() << page.name << (leave == Leave::ToAnotherPage ? ", to another page" : ", the tile"));
            const QString typed = QString::fromLatin1(page.typed) + (leave == Leave::ToAnotherPage ? QStringLiteral("A") : QStringLiteral("B"));
            chooseSettingsLink(settings, settings->*page.link);
            ASSERT_NE(settings->PageFrame(), nullptr);
            page.prepare(settings->PageFrame());
            settle();
            const QString file = page.file(settings->PageFrame());
            const QString was = read(file, page.stored);
            ASSERT_NE(was, QStringLiteral("(nothing)")) << file.toStdString();

            SqliteFileLock other(file);
            ASSERT_TRUE(other.held());
            form->activateWindow();
            QApplication::setActiveWindow(form);
            ASSERT_NO_FATAL_FAILURE(page.type(settings->PageFrame(), typed));
            const qsizetype before = answers->texts().size();
            if (leave == Leave::ToAnotherPage) {
                chooseSettingsLink(settings, settings->dxNavBar1ItemGeneralAbout);
            } else {
                clickNavItem(form->dxNavBar1ItemHome);
                settle();
                ASSERT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "the start screen";
            }
            EXPECT_EQ(answers->texts().mid(before).join(QStringLiteral(" | ")).toStdString(),
                      QStringLiteral("The %1 file is in use by another program; nothing was saved. Try again.").arg(QLatin1String(page.subject)).toStdString())
                << "told once as the page goes";

            if (leave == Leave::ToAnotherPage) {
                chooseSettingsLink(settings, settings->*page.link);
            } else {
                settings = openSettings();
                ASSERT_NE(settings, nullptr);
            }
            QWidget *back = settings->PageFrame();
            ASSERT_NE(back, nullptr) << answers->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(answers->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing told on coming back";
            EXPECT_EQ(page.shown(back), typed) << "the typed value is back";
            QToolButton *save = page.save(settings->cxPageControl1->currentWidget());
            ASSERT_NE(save, nullptr);
            EXPECT_TRUE(save->isEnabled()) << "Save is live for it";

            other.release();
            EXPECT_EQ(read(file, page.stored), was) << "nothing was saved";
            QTest::mouseClick(save, Qt::LeftButton);
            settle();
            EXPECT_EQ(answers->texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing more is told";
            EXPECT_EQ(read(file, page.stored), typed) << "stored once the file is free";
            EXPECT_FALSE(save->isEnabled()) << "nothing left to save";
            EXPECT_EQ(page.shown(settings->PageFrame()), typed);
        }
    }
}


// Any box of a device page typed into, the focus left in it as a link of the settings is clicked
// (the link takes no focus): its value too is refused, told once and kept, and back on the page
// it shows as typed.
TEST_F(HeldDevicePagesKeepWhatWasTyped, TheBoxThatHoldsTheFocusIsKeptAsThePageGoes)
{
    const struct {
        const TypedPage &page;
        std::function<QLineEdit *(QWidget *)> box;
        const char *stored;
    } boxes[] = {
        {pages[0], [](QWidget *frame) { return qobject_cast<TFrameSettingsScale *>(frame)->cardDescription; },
         "SELECT description FROM scale_general WHERE name = 'Scale1'"},
        {pages[1], [](QWidget *frame) { return frame->findChild<QLineEdit *>(QStringLiteral("cxGridDeviceDBCardView1Description")); },
         "SELECT description FROM general WHERE name = 'CardReader1'"},
    };
    TFrameSettings *settings = openSettings();
    ASSERT_NE(settings, nullptr);
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.page.name);
        chooseSettingsLink(settings, settings->*b.page.link);
        ASSERT_NE(settings->PageFrame(), nullptr);
        const QString file = b.page.file(settings->PageFrame());
        const QString was = read(file, b.stored);
        SqliteFileLock other(file);
        ASSERT_TRUE(other.held());
        form->activateWindow();
        QApplication::setActiveWindow(form);
        QLineEdit *box = b.box(settings->PageFrame());
        ASSERT_NE(box, nullptr);
        typeInto(box, QStringLiteral("Pit scale"));
        ASSERT_TRUE(box->hasFocus());
        const qsizetype before = answers->texts().size();
        chooseSettingsLink(settings, settings->dxNavBar1ItemGeneralAbout);
        EXPECT_EQ(answers->texts().mid(before).join(QStringLiteral(" | ")).toStdString(),
                  QStringLiteral("The %1 file is in use by another program; nothing was saved. Try again.").arg(QLatin1String(b.page.subject)).toStdString());
        chooseSettingsLink(settings, settings->*b.page.link);
        ASSERT_NE(settings->PageFrame(), nullptr) << "the page is made over the kept store, without reading the held file";
        EXPECT_EQ(b.box(settings->PageFrame())->text().toStdString(), "Pit scale") << "as typed";
        other.release();
        EXPECT_EQ(read(file, b.stored), was);
        // Save stores it once the file is free.
        QToolButton *save = b.page.save(settings->cxPageControl1->currentWidget());
        ASSERT_NE(save, nullptr);
        QTest::mouseClick(save, Qt::LeftButton);
        settle();
        EXPECT_EQ(read(file, b.stored).toStdString(), "Pit scale");
        chooseSettingsLink(settings, settings->dxNavBar1ItemGeneralAbout);
    }
}

// The program closed while a page's store is kept (left while its file was held): asked as an
// editor with unsaved work asks, after "exit?". Cancel keeps the program and the typing; Yes
// while the file is still held tells why nothing was saved and keeps the program; Yes once the
// file is free stores it and ends the program. By the window's close button and by Exit.
class KeptDeviceSettingsAtExit : public HeldDevicePagesKeepWhatWasTyped {
protected:
    // The answer to the kept settings' question; Yes to "exit?".
    void answerTheKeptSettingsWith(const Ui::MsgDlgBtn *answer)
    {
        answers->setBeforeAnswer([this, answer] {
            KeepScreenPicture(QStringLiteral("closing-%1-told-%2.png").arg(pictured).arg(answers->texts().size()), 300);
            if (answers->texts().last().startsWith(QLatin1String("Are you sure")))
                readTheQuestion();
            answers->setButton(answers->texts().last().startsWith(QLatin1String("Are you sure")) ? Ui::mbYes
                               : answers->texts().last().endsWith(QLatin1String("Save changes?")) ? *answer
                                                                                                  : Ui::mbOK);
        });
    }
    // The page opened, prepared, its file held and the value typed into it: the file's path, and
    // in `was` the value the file kept before.
    QString typeWhileHeld(TFrameSettings *settings, const TypedPage &page, const QString &typed, std::unique_ptr<SqliteFileLock> &hold,
                          QString &was)
    {
        chooseSettingsLink(settings, settings->*page.link);
        if (!settings->PageFrame())
            return QString();
        page.prepare(settings->PageFrame());
        settle();
        const QString file = page.file(settings->PageFrame());
        was = read(file, page.stored);
        hold = std::make_unique<SqliteFileLock>(file);
        EXPECT_TRUE(hold->held());
        form->activateWindow();
        QApplication::setActiveWindow(form);
        page.type(settings->PageFrame(), typed);
        return file;
    }
    // A page's value typed while its file is held, and the page left for another: its store kept.
    struct Kept {
        QString file;
        QString was; // what the file kept before
        std::unique_ptr<SqliteFileLock> hold;
    };
    Kept keepTyped(TFrameSettings *settings, const TypedPage &page, const QString &typed)
    {
        Kept kept;
        kept.file = typeWhileHeld(settings, page, typed, kept.hold, kept.was);
        EXPECT_FALSE(kept.file.isEmpty()) << page.name << " opens";
        chooseSettingsLink(settings, settings->dxNavBar1ItemGeneralAbout);
        return kept;
    }
    // The operator reads the exit question as a person does, once it has the focus: a message
    // shown over it meanwhile (the refusal of the box the question took the focus from) is kept
    // in shownTogether, pictured, and answered.
    void readTheQuestion()
    {
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [this] {
            QList<Ui::MessageDialogForm *> shown;
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<Ui::MessageDialogForm *>(window); dialog && dialog->isVisible())
                    shown << dialog;
            if (shown.size() < 2)
                return;
            QStringList texts;
            for (const Ui::MessageDialogForm *dialog : shown)
                texts << dialog->message();
            shownTogether << texts.join(QStringLiteral(" WITH "));
            KeepScreenPicture(QStringLiteral("exit-question-with-another-message.png"), 300);
            for (Ui::MessageDialogForm *dialog : shown)
                if (!dialog->message().startsWith(QLatin1String("Are you sure")))
                    dialog->reject();
        });
        look.start(10);
        QTest::qWait(400);
    }
    // The messages that were on the screen together while the exit question was read.
    QStringList shownTogether;
    // What the pictures of the messages are named after: the page and the way of closing.
    QString pictured;
    static QString keptQuestion(const char *subjects)
    {
        return QStringLiteral("The %1 typed on the Settings tile have not been saved.\n\nSave changes?").arg(QLatin1String(subjects));
    }
    // What the program told since then, and what it is to tell, one text after the other.
    std::string toldSince(qsizetype before) const { return told(answers->texts().mid(before)); }
    static std::string told(const QStringList &texts) { return texts.join(QStringLiteral(" | ")).toStdString(); }
    static QString refusal(const char *subject)
    {
        return QStringLiteral("The %1 file is in use by another program; nothing was saved. Try again.").arg(QLatin1String(subject));
    }
    // The ways the operator closes the program.
    struct Way {
        const char *name;
        std::function<void()> close;
    };
    // Runs `body` for each page and each way of closing, each but the first on a program started
    // anew, the page open on the Settings tile with `typed` (which names the way) typed into it
    // while its file is held.
    void onEachPageAndWay(const std::function<void(const TypedPage &, const Way &, TFrameSettings *, Kept &, const QString &typed)> &body)
    {
        const Way ways[] = {
            {"the close button", [this] { form->close(); }},
            {"Exit", [this] { clickNavItem(form->dxNavBar1ItemFileExit); }},
        };
        bool first = true;
        for (const TypedPage &page : pages) {
            for (const Way &way : ways) {
                SCOPED_TRACE(testing::Message() << page.name << ", " << way.name);
                const QString typed = QString::fromLatin1(page.typed) + QLatin1String(way.name).left(3);
                TFrameSettings *settings = nullptr;
                Kept kept;
                ASSERT_NO_FATAL_FAILURE(typeOnAProgramStartedAnew(first, page, typed, settings, kept));
                body(page, way, settings, kept, typed);
                answers->setBeforeAnswer({});
            }
        }
    }
    // The program started anew (unless `first`), the page opened on the Settings tile and
    // `typed` typed into it while its file is held.
    void typeOnAProgramStartedAnew(bool &first, const TypedPage &page, const QString &typed, TFrameSettings *&settings, Kept &kept)
    {
        if (!first) {
            stopProgram();
            ASSERT_NO_FATAL_FAILURE(startProgram());
            settle();
        }
        first = false;
        settings = openSettings();
        ASSERT_NE(settings, nullptr);
        kept.file = typeWhileHeld(settings, page, typed, kept.hold, kept.was);
        ASSERT_FALSE(kept.file.isEmpty());
    }
    // What the program tells as `way` closes it.
    std::string toldOnClosing(const Way &way)
    {
        const qsizetype before = answers->texts().size();
        way.close();
        settle();
        return toldSince(before);
    }
};

TEST_F(KeptDeviceSettingsAtExit, ClosingAsksCancelStaysSaveTellsWhyNotWhileHeldAndStoresOnceFree)
{
    onEachPageAndWay([this](const TypedPage &page, const Way &way, TFrameSettings *settings, Kept &kept, const QString &typed) {
        chooseSettingsLink(settings, settings->dxNavBar1ItemGeneralAbout);
        clickNavItem(form->dxNavBar1ItemHome);
        settle();

        Ui::MsgDlgBtn answer = Ui::mbCancel;
        answerTheKeptSettingsWith(&answer);
        EXPECT_EQ(toldOnClosing(way), told({QStringLiteral("Are you sure you want to exit?"), keptQuestion(page.subject)}));
        EXPECT_TRUE(form->isVisible()) << "Cancel keeps the program";

        answer = Ui::mbYes;
        EXPECT_EQ(toldOnClosing(way), told({QStringLiteral("Are you sure you want to exit?"), keptQuestion(page.subject), refusal(page.subject)}));
        EXPECT_TRUE(form->isVisible()) << "a Save the file refused keeps the program";
        kept.hold->release();
        EXPECT_EQ(read(kept.file, page.stored).toStdString(), kept.was.toStdString()) << "nothing saved yet";

        EXPECT_EQ(toldOnClosing(way), told({QStringLiteral("Are you sure you want to exit?"), keptQuestion(page.subject)}));
        EXPECT_FALSE(form->isVisible()) << "stored, the program ends";
        EXPECT_EQ(read(kept.file, page.stored).toStdString(), typed.toStdString()) << "Save stored what was typed";
    });
}

// Two pages left with unsaved settings: one question names both. Save stores the one whose file
// is free and tells the other, which the next question names alone; No drops it, and the program
// ends.
TEST_F(KeptDeviceSettingsAtExit, TwoKeptPagesAreAskedAboutTogetherAndNoDropsWhatIsLeft)
{
    const TypedPage &scale = pages[0];
    const TypedPage &cameraPage = pages[2];
    TFrameSettings *settings = openSettings();
    ASSERT_NE(settings, nullptr);
    Kept kept = keepTyped(settings, scale, QStringLiteral("/dev/ttyPit9"));
    // The camera page reads the scales' names from their file.
    kept.hold.reset();
    Kept camera = keepTyped(settings, cameraPage, QStringLiteral("Weighbridge lane"));
    ASSERT_FALSE(kept.file.isEmpty() || camera.file.isEmpty());
    kept.hold = std::make_unique<SqliteFileLock>(kept.file);
    ASSERT_TRUE(kept.hold->held());
    camera.hold.reset();

    Ui::MsgDlgBtn answer = Ui::mbYes;
    answerTheKeptSettingsWith(&answer);
    qsizetype before = answers->texts().size();
    clickNavItem(form->dxNavBar1ItemFileExit);
    settle();
    EXPECT_EQ(toldSince(before), told({QStringLiteral("Are you sure you want to exit?"), keptQuestion("scale settings and the camera settings"),
                                       refusal(scale.subject)}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(read(camera.file, cameraPage.stored).toStdString(), "Weighbridge lane") << "the free file took its settings";

    answer = Ui::mbNo;
    before = answers->texts().size();
    form->close();
    settle();
    EXPECT_EQ(toldSince(before), told({QStringLiteral("Are you sure you want to exit?"), keptQuestion("scale settings")}));
    EXPECT_FALSE(form->isVisible()) << "No ends the program";
    kept.hold.reset();
    EXPECT_EQ(read(kept.file, scale.stored).toStdString(), kept.was.toStdString()) << "No stores nothing";
    answers->setBeforeAnswer({});
}

// The program closed while the page typed into is still open and its file held: the box typed
// into hands its value over first, its refusal told once before the exit question (never over
// it, nor again as the page goes), and the kept settings' question asks about what it kept. Cancel keeps the program; Yes once the file is free stores it and
// ends the program. By the window's close button and by Exit.
TEST_F(KeptDeviceSettingsAtExit, ClosingOnTheOpenPageTellsItsRefusalOnceThenAsks)
{
    onEachPageAndWay([this](const TypedPage &page, const Way &way, TFrameSettings *, Kept &kept, const QString &typed) {
        Ui::MsgDlgBtn answer = Ui::mbCancel;
        answerTheKeptSettingsWith(&answer);
        pictured = QStringLiteral("%1-%2").arg(QLatin1String(page.name), QLatin1String(way.name).left(4));
        // A box whose value goes as the focus leaves it is refused before the question; a grid's
        // row goes with the page, after Yes.
        const std::string toldNow = toldOnClosing(way);
        const std::string before = told({refusal(page.subject), QStringLiteral("Are you sure you want to exit?"), keptQuestion(page.subject)});
        const std::string after = told({QStringLiteral("Are you sure you want to exit?"), refusal(page.subject), keptQuestion(page.subject)});
        EXPECT_TRUE(toldNow == before || toldNow == after) << toldNow;
        EXPECT_TRUE(shownTogether.isEmpty()) << "shown over the exit question: " << told(shownTogether);
        shownTogether.clear();
        EXPECT_TRUE(form->isVisible()) << "Cancel keeps the program";
        kept.hold->release();
        EXPECT_EQ(read(kept.file, page.stored).toStdString(), kept.was.toStdString()) << "nothing saved yet";

        answer = Ui::mbYes;
        EXPECT_EQ(toldOnClosing(way), told({QStringLiteral("Are you sure you want to exit?"), keptQuestion(page.subject)}));
        EXPECT_FALSE(form->isVisible()) << "stored, the program ends";
        EXPECT_EQ(read(kept.file, page.stored).toStdString(), typed.toStdString()) << "Save stored what was typed";
    });
}

// The settings file a page was left over is no longer the one the program reads (the site has
// put a copy into the settings folder): the page made next shows the other file, and what was
// typed for the first is asked about first. Yes stores it in the file it was typed for, No drops
// it; Yes while that file is still held tells why not and keeps it for the question at the end.
TEST_F(KeptDeviceSettingsAtExit, TypingKeptForAFileNoLongerReadIsAskedAboutBeforeThePageShowsTheOther)
{
    enum class Answer { Yes, No, YesWhileHeld };
    const struct {
        const TypedPage &page;
        Answer answer;
    } cases[] = {
        {pages[0], Answer::Yes}, {pages[0], Answer::No}, {pages[0], Answer::YesWhileHeld},
        {pages[1], Answer::Yes}, {pages[1], Answer::No}, {pages[2], Answer::Yes}, {pages[2], Answer::No},
    };
    const QString settingsFolder = Sys::FindCmdLineSwitchValue(QStringLiteral("settings-folder")).value_or(QString());
    ASSERT_FALSE(settingsFolder.isEmpty());
    bool started = true;
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.page.name << ", answer " << int(c.answer));
        ++number;
        if (!started) {
            stopProgram();
            ASSERT_NO_FATAL_FAILURE(startProgram());
            settle();
        }
        started = false;
        TFrameSettings *settings = openSettings();
        ASSERT_NE(settings, nullptr);
        const QString typed = QString::fromLatin1(c.page.typed) + QStringLiteral("K%1").arg(number);
        Kept kept = keepTyped(settings, c.page, typed);
        ASSERT_FALSE(kept.file.isEmpty());
        kept.hold.reset();
        const QString copy = QDir(settingsFolder).filePath(QFileInfo(kept.file).fileName());
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(kept.file, copy));
        if (c.answer == Answer::YesWhileHeld)
            kept.hold = std::make_unique<SqliteFileLock>(kept.file);

        const QString question = QStringLiteral("The %1 typed on the Settings tile for %2 have not been saved; the settings are now read from %3.\n\nSave changes to %2?")
                                     .arg(QLatin1String(c.page.subject), kept.file, QFileInfo(copy).absoluteFilePath());
        answers->setBeforeAnswer([this, &c, question] {
            const QString &shown = answers->texts().last();
            answers->setButton(shown == question && c.answer == Answer::No ? Ui::mbNo : shown.endsWith(QLatin1String("?")) ? Ui::mbYes : Ui::mbOK);
        });
        qsizetype before = answers->texts().size();
        chooseSettingsLink(settings, settings->*c.page.link);
        ASSERT_NE(settings->PageFrame(), nullptr);
        EXPECT_EQ(toldSince(before), told(c.answer == Answer::YesWhileHeld ? QStringList{question, refusal(c.page.subject)} : QStringList{question}));
        EXPECT_EQ(QFileInfo(c.page.file(settings->PageFrame())).absoluteFilePath(), QFileInfo(copy).absoluteFilePath()) << "the page reads the copy";
        EXPECT_EQ(c.page.shown(settings->PageFrame()).toStdString(), kept.was.toStdString()) << "as the copy keeps it";
        EXPECT_EQ(read(copy, c.page.stored).toStdString(), kept.was.toStdString()) << "nothing typed for the first file lands in the copy";
        kept.hold.reset();
        EXPECT_EQ(read(kept.file, c.page.stored).toStdString(), (c.answer == Answer::Yes ? typed : kept.was).toStdString());

        chooseSettingsLink(settings, settings->dxNavBar1ItemGeneralAbout);
        clickNavItem(form->dxNavBar1ItemHome);
        settle();
        before = answers->texts().size();
        form->close();
        settle();
        EXPECT_EQ(toldSince(before), told(c.answer == Answer::YesWhileHeld
                                              ? QStringList{QStringLiteral("Are you sure you want to exit?"), keptQuestion(c.page.subject)}
                                              : QStringList{QStringLiteral("Are you sure you want to exit?")}))
            << "what was refused is asked about again at the end";
        EXPECT_FALSE(form->isVisible());
        if (c.answer == Answer::YesWhileHeld)
            EXPECT_EQ(read(kept.file, c.page.stored).toStdString(), typed.toStdString()) << "the end's Yes stored it once free";
        answers->setBeforeAnswer({});
        QFile::remove(copy);
    }
}

// The session ends (a log-out, a shutdown) with settings kept: nobody is asked; what the files
// take is stored, and the program ends all the same.
TEST_F(KeptDeviceSettingsAtExit, ASessionEndStoresWhatTheFilesTakeAndAsksNothing)
{
    const TypedPage &scale = pages[0];
    const TypedPage &reader = pages[1];
    TFrameSettings *settings = openSettings();
    ASSERT_NE(settings, nullptr);
    Kept kept = keepTyped(settings, scale, QStringLiteral("/dev/ttyPit8"));
    Kept heldReader = keepTyped(settings, reader, QStringLiteral("/dev/ttyGate8"));
    ASSERT_FALSE(kept.file.isEmpty() || heldReader.file.isEmpty());
    clickNavItem(form->dxNavBar1ItemHome);
    settle();
    kept.hold.reset();

    const qsizetype before = answers->texts().size();
    form->EndSession();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 10000)) << "the session's end ends the program";
    EXPECT_EQ(toldSince(before), "") << "nobody is asked";
    EXPECT_EQ(read(kept.file, scale.stored).toStdString(), "/dev/ttyPit8") << "the free file took its settings";
    heldReader.hold.reset();
    EXPECT_EQ(read(heldReader.file, reader.stored).toStdString(), heldReader.was.toStdString()) << "a held file keeps what it had";
}

// The session ends while the page typed into is open and its file held: nobody is asked or told,
// and the log names the settings not saved once.
TEST_F(KeptDeviceSettingsAtExit, ASessionEndOnTheOpenPageAsksNothingAndLogsTheUnsavedSettingsOnce)
{
    static QStringList logged;
    bool first = true;
    for (const TypedPage &page : pages) {
        SCOPED_TRACE(page.name);
        TFrameSettings *settings = nullptr;
        Kept kept;
        ASSERT_NO_FATAL_FAILURE(typeOnAProgramStartedAnew(first, page, QString::fromLatin1(page.typed) + QStringLiteral("End"), settings, kept));

        logged.clear();
        const QtMessageHandler before = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &message) {
            if (message.contains(QLatin1String("were not saved")))
                logged << message;
        });
        const qsizetype told = answers->texts().size();
        form->EndSession();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !form->isVisible(); }, 10000)) << "the session's end ends the program";
        qInstallMessageHandler(before);
        EXPECT_EQ(toldSince(told), "") << "nobody is asked";
        EXPECT_EQ(logged, QStringList{QStringLiteral("The %1 typed on the Settings tile were not saved: %2").arg(QLatin1String(page.subject), kept.file)});
        kept.hold.reset();
        EXPECT_EQ(read(kept.file, page.stored).toStdString(), kept.was.toStdString()) << "a held file keeps what it had";
    }
}

} // namespace
