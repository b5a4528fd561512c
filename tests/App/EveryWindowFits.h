#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QImageWriter>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

#include "App/FormMain.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Cameras/Screens/FrameSettingsCamera.h"
#include "Cameras/Screens/FrameSettingsRVMedia.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraView.h"
#include "Devices/Screens/FrameSettingsSeaMAX.h"
#include "Media/Screens/SignaturePad/FrameSettingsSignaturePad.h"
#include "Media/Screens/SignaturePad/SignatureWidgetPad.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Report/Designer/DesignerCanvas.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Report/Designer/PropertyPanel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "ProgramOnANewSite.h"
#include "SiteCameras.h"
#include "support/Display/WindowFit.h"
#include "support/Fakes/CameraSimulator.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Pages/FrameSettingsSystem.h"
#include "Settings/Window/FrameSettings.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Screen/Frame/FrameTicket.h"
#include "Unattended/Common/StationViews.h"

// The program's main window on the embedded default data source, as a new site first starts
// it, maximised on a screen of the size the test runs on.
class EveryWindowFits : public testing::TestWithParam<QSize>, public ProgramOnANewSite {
protected:
    void SetUp() override
    {
        if (ScreenSize() != GetParam())
            return;
        ASSERT_NO_FATAL_FAILURE(startProgram());
        // Maximised by the window manager, on its own time.
        (void)QTest::qWaitFor([this] { return form->frameGeometry().size() == GetParam(); }, 5000);
        settle();
    }
    void TearDown() override { stopProgram(); }
    // On a screen of another size, runs the test again in a child on a screen of its size,
    // checks that run and answers true; on a screen of its size answers false: the test does
    // its work here.
    bool ranOnAScreenOfItsSize() const
    {
        if (ScreenSize() == GetParam())
            return false;
        // A site's data folder lies in its user's home (/home/operator/.local/share/...), and
        // its pages show its paths whole; the test's home lies as deep as a site's in the
        // system's temporary folder, not deeper in the test run's own.
        const QByteArray runsTemporary = qgetenv("TMPDIR");
        qputenv("TMPDIR", "/tmp");
        const ScreenSizeRun run = RunCurrentTestOnScreen(GetParam());
        qputenv("TMPDIR", runsTemporary);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return true;
    }
    // The faults of every window shown, each led by the name of the place it was seen in.
    QStringList look(const QString &place) const
    {
        // Each window as it is looked at, for the eye, where a folder is given for them.
        if (const QString shots = qEnvironmentVariable("VENDREL_SCREENSHOT_DIR"); !shots.isEmpty())
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup)
                    window->grab().save(QDir(shots).filePath(QStringLiteral("%1x%2 %3 %4.png")
                                                                  .arg(GetParam().width())
                                                                  .arg(GetParam().height())
                                                                  .arg(QString(place).replace(QLatin1Char('/'), QLatin1Char('-')))
                                                                  .arg(window->objectName())));
        QStringList faults;
        for (const QString &fault : ShownWindowsFitFaults(QRect(QPoint(0, 0), GetParam())))
            faults << place + QStringLiteral(" | ") + fault;
        return faults;
    }
    // The retail counter's parts an operator works with at every sale, each wholly in view where
    // the page stands as it opens, unscrolled, on every screen: the live weight with the
    // Loading/Unloading switch, the sale's New, Save, Print and Email and the list's Incomplete
    // and Complete; the list of sales with its navigator and weight buttons, and the sale's lines
    // with theirs, room for three lines whole in their list.
    QStringList counterPartsOutOfView(const TFrameTicketRetail *counter) const
    {
        const QWidget *const parts[] = {counter->dxGaugeControl1, counter->dxToggleSwitchOperation, counter->cxButton4, counter->cxButton5,
                                        counter->cxButtonPrint, counter->cxButtonEmail, counter->cxButtonIncomplete, counter->cxButtonComplete,
                                        counter->TicketGrid(), counter->cxDBNavigatorTicketInbound, counter->cxButtonUpdateGross2,
                                        counter->cxButtonUpdateTare2, counter->TicketItemGrid(), counter->cxDBNavigatorTicketItem,
                                        counter->cxButtonUpdateItemGross2, counter->cxButtonUpdateItemTare2};
        QStringList faults;
        for (const QWidget *part : parts)
            if (!StationViews::WhollyShown(form, part))
                faults << QStringLiteral("not wholly in view unscrolled: ") + StationViews::PlaceIn(form, part);
        faults << roomForFewerRows(counter->TicketItemGrid()->cxGridFrameQGridDBTableView1->table(), 3, QStringLiteral("the sale's lines"));
        faults.removeAll(QString());
        return faults;
    }
    // A fault where a list has room for fewer whole rows than it is read by, however many rows it
    // holds; else empty.
    static QString roomForFewerRows(const QTableView *table, int rows, const QString &list)
    {
        const int rowHeight = table->verticalHeader()->defaultSectionSize();
        if (table->viewport()->height() >= rows * rowHeight)
            return {};
        return QStringLiteral("%1 list has room for fewer than %2 rows: %3 px, a row %4")
            .arg(list)
            .arg(rows)
            .arg(table->viewport()->height())
            .arg(rowHeight);
    }
    // Whether the weighing screen's list of the trucks weighed in comes to show them all.
    static bool listsTheWaiting(const TFrameTicket *screen, int trucks)
    {
        return QTest::qWaitFor([screen, trucks] {
            const Data::DataSource *waiting = screen->IncompleteGridSource();
            return waiting && waiting->dataSet() && waiting->dataSet()->isActive() && waiting->dataSet()->recordCount() == trucks;
        }, 10000);
    }
    // The part of a widget that its window shows where it stands: what the widgets around it
    // (the page's view, a splitter's pane) leave of it, in its own coordinates.
    static QRect SeenPart(const QWidget *widget, const QWidget *window)
    {
        QRect seen = widget->rect();
        for (const QWidget *up = widget->parentWidget(); up && seen.isValid(); up = up->parentWidget()) {
            seen &= QRect(widget->mapFrom(up, QPoint(0, 0)), up->size());
            if (up == window)
                break;
        }
        return seen;
    }
    // The record lists shown in the window as the user reads them where each stands: a row that
    // the list's foot or the edge of the page around it crosses shows a record in half, which
    // reads as a cut value; a list of two records or more that shows fewer than two whole hides
    // the others behind the one it shows; the chosen record is shown whole. A list wholly out of
    // the page's view is reached by scrolling. Each fault led by the place.
    static QStringList cutRecordRows(const QWidget *window, const QString &place)
    {
        QStringList faults;
        for (const QTableView *list : window->findChildren<const QTableView *>()) {
            const QAbstractItemModel *model = list->model();
            if (!list->isVisible() || !model || model->rowCount() == 0)
                continue;
            const QRect seen = SeenPart(list->viewport(), window);
            if (seen.isEmpty())
                continue;
            int placed = 0;
            while (placed < model->columnCount() && list->isColumnHidden(placed))
                ++placed;
            if (placed == model->columnCount())
                continue;
            const QString name = list->objectName().isEmpty() ? QLatin1String(list->parentWidget()->metaObject()->className()) : list->objectName();
            int records = 0, whole = 0;
            for (int row = 0; row < model->rowCount(); ++row) {
                if (list->isRowHidden(row))
                    continue;
                ++records;
                const QRect cell = list->visualRect(model->index(row, placed));
                const bool inSight = cell.bottom() >= seen.top() && cell.top() <= seen.bottom();
                const bool shownWhole = cell.top() >= seen.top() && cell.bottom() <= seen.bottom();
                whole += shownWhole ? 1 : 0;
                const QString record = model->index(row, placed).data().toString();
                if (inSight && !shownWhole)
                    faults << place + QStringLiteral(" | cut: list %1 shows row %2 (\"%3\") in part: its rows %4 to %5 px, the list shows %6 to %7")
                                          .arg(name).arg(row + 1).arg(record).arg(cell.top()).arg(cell.bottom()).arg(seen.top()).arg(seen.bottom());
                if (row == list->currentIndex().row() && !shownWhole)
                    faults << place + QStringLiteral(" | cut: list %1 does not show its chosen record \"%2\" whole").arg(name, record);
            }
            if (records >= 2 && whole < 2)
                faults << place + QStringLiteral(" | cut: list %1 holds %2 records and shows %3 whole (%4 px high, a row %5)")
                                      .arg(name).arg(records).arg(whole).arg(seen.height()).arg(list->verticalHeader()->defaultSectionSize());
        }
        return faults;
    }
    // As look, and again with each other tab of every tab widget shown in the window chosen,
    // as the user goes through them; the first tab is chosen again afterwards. Asked, each look
    // reads the window's record lists too.
    QStringList lookAtEachTab(const QString &place, QWidget *window, bool withRecordLists = false) const
    {
        const auto look = [this, window, withRecordLists](const QString &place) {
            QStringList faults = EveryWindowFits::look(place);
            if (withRecordLists)
                faults << cutRecordRows(window, place);
            return faults;
        };
        QStringList faults = look(place);
        for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
            if (!tabs->isVisible())
                continue;
            const int shown = tabs->currentIndex();
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (tab == shown || !tabs->isTabVisible(tab) || !tabs->isTabEnabled(tab))
                    continue;
                tabs->setCurrentIndex(tab);
                settle();
                faults << look(place + QStringLiteral(" / ") + tabs->tabText(tab).remove(QLatin1Char('&')));
            }
            tabs->setCurrentIndex(shown);
            settle();
        }
        return faults;
    }
    // Each tile's screen opened from the start screen and looked at with each of its tabs, the
    // place named by the tile and the words given. The unattended window, the help and the
    // Getting Started wizard open windows of their own, which are looked at elsewhere.
    QStringList lookAtEachTilesScreen(const QString &words)
    {
        QStringList faults;
        visitEachTilesScreen([&](const Ui::TileItem *tile) { faults << lookAtEachTab(tile->text() + words, form); });
        return faults;
    }
    // Opens each tile's screen from the start screen in turn, as the user does, visits it and goes
    // to the start screen again. The unattended window, the help and the Getting Started wizard
    // open windows of their own, looked at elsewhere; the settings window where asked.
    void visitEachTilesScreen(const std::function<void(Ui::TileItem *)> &visit, bool withSettings = true)
    {
        for (Ui::TileItem *tile : form->dxTileControl1->items()) {
            if (!tile->isTileVisible() || !tile->isEnabled() || tile == form->dxTileControl1ItemHelp
                || tile == form->dxTileControl1ItemGettingStarted || tile == form->dxTileControl1ItemUnattendedTouch2
                || (!withSettings && tile == form->dxTileControl1ItemSettings))
                continue;
            tile->click();
            settle();
            visit(tile);
            form->ActionHome->trigger();
            settle();
        }
    }
    // The settings window opened by its tile, each page chosen in its side bar in turn and
    // looked at with each of its tabs, the place named by the page and the words given; the
    // pages chosen are added to seen.
    QStringList lookAtEverySettingsPage(const QString &words, QStringList &seen)
    {
        QStringList faults;
        const bool opened = visitEverySettingsPage([&](const Ui::NavBarItem *item, TFrameSettings *settings) {
            seen << item->caption();
            faults << lookAtEachTab(QStringLiteral("Settings / ") + item->caption() + words, settings, true);
        });
        if (!opened)
            return {QStringLiteral("Settings%1: the tile opened no settings window").arg(words)};
        return faults;
    }
    // The settings window opened by its tile and each page chosen in its side bar in turn, as
    // the page shows once it has its answers, visited; false where the tile opens no settings
    // window.
    bool visitEverySettingsPage(const std::function<void(Ui::NavBarItem *, TFrameSettings *)> &visit)
    {
        form->dxTileControl1ItemSettings->click();
        settle();
        auto *settings = form->findChild<TFrameSettings *>();
        if (!settings)
            return false;
        for (Ui::NavBarGroup *group : settings->dxNavBar1->groups()) {
            if (!group->isVisible())
                continue;
            for (Ui::NavBarItem *item : group->links()) {
                if (!item->isVisible() || !item->isEnabled())
                    continue;
                item->click();
                settle();
                waitForThePagesAnswers(settings);
                visit(item, settings);
            }
        }
        return true;
    }
    // The settings window's side-bar item that chooses the page of the caption; null where the
    // bar offers none.
    static Ui::NavBarItem *settingsPageItem(const TFrameSettings *settings, const QString &caption)
    {
        Ui::NavBarItem *chosen = nullptr;
        for (Ui::NavBarGroup *group : settings->dxNavBar1->groups())
            for (Ui::NavBarItem *item : group->links())
                if (item->caption() == caption && item->isVisible())
                    chosen = item;
        return chosen;
    }
    // A device page asks the network or the system what is there as it opens (the I/O modules,
    // the cameras) and shows the answer a moment later, in words longer than the question's: the
    // site reads the page with the answer.
    static void waitForThePagesAnswers(const QWidget *settings)
    {
        if (const auto *modules = settings->findChild<TFrameSettingsSeaMAX *>(); modules && modules->isVisible()) {
            EXPECT_TRUE(QTest::qWaitFor([modules] { return modules->dxLayoutLabeledItemEnumDevicesCaption->text().contains(QLatin1String(" found in ")); }, 15000))
                << "the module search did not answer";
        }
        if (const auto *cameras = settings->findChild<TFrameSettingsCamera *>(); cameras && cameras->isVisible()) {
            EXPECT_TRUE(QTest::qWaitFor([cameras] { return cameras->cxLabel1->text() != QLatin1String("Looking for cameras..."); }, 15000))
                << "the camera search did not answer";
        }
        settle();
    }
    // Signs in the signature window as a driver does, one stroke of the mouse across its surface,
    // looks at the window signed and closes it with its OK; the faults seen, with one where the
    // window has no surface or its OK stays off after the signing.
    QStringList signIn(QDialog *window, const QString &place) const
    {
        auto *surface = window->findChild<TSignatureCanvas *>();
        auto *buttons = window->findChild<QDialogButtonBox *>();
        QPushButton *ok = buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
        if (!surface || !ok)
            return {place + QStringLiteral(": no surface to sign on or no OK")};
        const int across = surface->width() / 16, line = surface->height() * 2 / 3;
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(2 * across, line));
        for (int step = 3; step <= 14; ++step)
            QTest::mouseMove(surface, QPoint(step * across, step % 2 ? line - surface->height() / 3 : line));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(14 * across, line));
        settle();
        QStringList faults = look(place);
        if (!ok->isEnabled())
            return faults << place + QStringLiteral(": OK stays off after the signing");
        QTest::mouseClick(ok, Qt::LeftButton);
        return faults;
    }
    // The settings window's page of the caption, opened by the Settings tile and chosen in its side
    // bar; null (a failure) where the bar offers none.
    template <typename Page>
    Page *openSettingsPage(const QString &caption)
    {
        form->dxTileControl1ItemSettings->click();
        settle();
        auto *settings = form->findChild<TFrameSettings *>();
        Ui::NavBarItem *item = settings ? settingsPageItem(settings, caption) : nullptr;
        EXPECT_NE(item, nullptr) << "the settings window offers no page " << caption.toStdString();
        if (!item)
            return nullptr;
        item->click();
        settle();
        return settings->findChild<Page *>();
    }
    // The list of the name on the settings page of the caption, the page opened by the Settings
    // tile and chosen in its side bar, as it shows with its answers; null where it shows none.
    QTableView *listOnSettingsPage(const QString &caption, const QString &list)
    {
        if (!openSettingsPage<QWidget>(caption))
            return nullptr;
        auto *settings = form->findChild<TFrameSettings *>();
        waitForThePagesAnswers(settings);
        auto *table = settings->findChild<QTableView *>(list);
        return table && table->model() ? table : nullptr;
    }
    // The System Information page with its diagnostic rows shown, as support has a site show
    // them with Ctrl+Alt+D: the window's size and place, the row of size presets and the format
    // settings, each whole. The places are named with the words given.
    QStringList lookAtTheSystemInformationWithItsDiagnostics(const QString &words)
    {
        auto *page = openSettingsPage<TFrameSettingsSystem>(QStringLiteral("System Information"));
        if (!page)
            return {QStringLiteral("the settings window offers no System Information page")};
        page->setFocus();
        QTest::keyClick(page, Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
        settle();
        const QList<QPushButton *> buttons = page->findChildren<QPushButton *>();
        const bool presetsShown = std::any_of(buttons.begin(), buttons.end(), [](const QPushButton *button) {
            return button->text() == QLatin1String("1920x1080") && button->isVisible();
        });
        if (!presetsShown)
            return {QStringLiteral("Ctrl+Alt+D did not show the size presets")};
        return lookAtEachTab(QStringLiteral("Settings / System Information, its diagnostics shown") + words, form->findChild<TFrameSettings *>());
    }
    // The Signature Pad page through a test signing in each image format, as a site tries its pad:
    // the signature window looked at as the driver signs in it, then the page with the signature
    // shown (or, in a format this computer cannot write, the words saying so in its place) and
    // Save As offered where there is an image to save. The places are named with the words given.
    void lookAtTheSignaturePadThroughATestCapture(const QString &words, QStringList &faults)
    {
        auto *page = openSettingsPage<TFrameSettingsSignaturePad>(QStringLiteral("Signature Pad"));
        ASSERT_TRUE(page && page->cxButtonWacomCapture->isVisible()) << "the page offers no test signing on this screen";
        answers->setClosesOtherDialogs(false);
        for (const QString &format : {QStringLiteral("JPEG"), QStringLiteral("GIF")}) {
            page->cxComboBoxImageFormat->setCurrentText(format);
            const qsizetype told = answers->texts().size();
            faults << lookAtTheDialogOf(QStringLiteral("Signature Pad, Test Signature Capture (%1)%2").arg(format, words),
                                        [page] { QTest::mouseClick(page->cxButtonWacomCapture, Qt::LeftButton); },
                                        [&](QDialog *window) { return signIn(window, QStringLiteral("Signature window, signed (%1)%2").arg(format, words)); });
            settle();
            EXPECT_EQ(answers->texts().mid(told), QStringList{QStringLiteral("Capture successful")}) << format.toStdString();
            const bool written = !page->cxImageTest->picture().isNull();
            EXPECT_EQ(written, QImageWriter::supportedImageFormats().contains(format.toLower().toLatin1())) << format.toStdString();
            EXPECT_EQ(page->cxButtonSaveAs->isEnabled(), written) << format.toStdString();
            if (!written) {
                EXPECT_EQ(page->cxImageTest->emptyText(), QStringLiteral("This computer cannot write %1 images.").arg(format));
            }
            faults << look(QStringLiteral("Settings / Signature Pad after a test capture in %1%2").arg(format, words));
        }
        answers->setClosesOtherDialogs(true);
    }
    // The Camera page with one, two and then three cameras of the simulator defined, as the site
    // opens it to check them: every view live with its switch on as the page opens, and looked at
    // with them, the list of cameras showing each whole. The places are named with the words given.
    void lookAtTheCameraPageLive(const QString &words, QStringList &faults)
    {
        std::vector<std::unique_ptr<CameraSimulator>> simulators;
        for (const size_t count : {size_t(1), size_t(2), size_t(3)}) {
            ASSERT_NO_FATAL_FAILURE(SiteCameras::DefineOnSimulators(simulators, count));
            // Another page first: the Camera page is made again as it is chosen.
            if (auto *settings = form->findChild<TFrameSettings *>())
                if (Ui::NavBarItem *other = settingsPageItem(settings, QStringLiteral("Scale")))
                    other->click();
            auto *page = openSettingsPage<TFrameSettingsRVMedia>(QStringLiteral("Camera"));
            ASSERT_NE(page, nullptr);
            const QString place = QStringLiteral("Settings / Camera with %1 live cameras").arg(count) + words;
            faults << SiteCameras::NotLive(page->CameraFrame(), count, place);
            settle();
            faults << lookAtEachTab(place, form->findChild<TFrameSettings *>(), true);
        }
    }
    // The report designer's file dialogs, each over the designer: its Save As, and the Load
    // Picture of the layout's picture, chosen on the page as the user clicks it.
    QStringList lookAtTheDesignersFileDialogs(Report::LayoutDesigner *designer)
    {
        QStringList faults;
        if (auto *saveAs = designer->findChild<QAction *>(QStringLiteral("ActionSaveAs")))
            faults << lookAtTheDialogOf(QStringLiteral("Report designer, Save As"), [saveAs] { saveAs->trigger(); }, {}, designer);
        else
            faults << QStringLiteral("Report designer: no Save As");
        Report::DesignerCanvas *canvas = designer->currentCanvas();
        auto *picture = dynamic_cast<Report::LayoutObject *>(designer->document().layout().findComponent(QStringLiteral("DriverSignature")));
        if (!canvas || !picture)
            return faults << QStringLiteral("Report designer: no page with the driver's signature picture");
        const QPoint at = canvas->widgetRect(*picture).center().toPoint();
        for (QWidget *up = canvas->parentWidget(); up; up = up->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(up)) {
                area->ensureVisible(at.x(), at.y());
                break;
            }
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        settle();
        auto *load = designer->propertyPanel()->findChild<QPushButton *>(QStringLiteral("PropPictureLoad"));
        if (!load)
            return faults << QStringLiteral("Report designer: the picture chosen offers no Load Picture");
        faults << lookAtTheDialogOf(QStringLiteral("Report designer, Load Picture"), [load] { load->click(); }, {}, designer);
        return faults;
    }
    // Looks at the dialog that the action opens and waits for (a modal one), as it first shows,
    // then closes it. Fails when none opens, and when it does not stand over the window it was
    // opened from, the main window unless another is named (a window of no owner can fall behind
    // the maximised main window).
    QStringList lookAtTheDialogOf(const QString &place, const std::function<void()> &open,
                                  const std::function<QStringList(QDialog *)> &lookCloser = {}, const QWidget *openedFrom = nullptr)
    {
        if (!openedFrom)
            openedFrom = form;
        QStringList faults;
        bool seen = false;
        QTimer waiting;
        waiting.setInterval(20);
        QObject::connect(&waiting, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || dialog == openedFrom || qobject_cast<Ui::MessageDialogForm *>(dialog) || !dialog->isVisible())
                return;
            waiting.stop();
            // Placed by the window manager, on its own time.
            (void)QTest::qWaitForWindowExposed(dialog, 5000);
            settle();
            faults << lookAtEachTab(place + QStringLiteral(" | ") + dialog->windowTitle(), dialog);
            const QWindow *owner = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
            if (owner != openedFrom->windowHandle())
                faults << place + QStringLiteral(" | \"%1\" is not owned by %2 (its owner: %3)")
                                      .arg(dialog->windowTitle(), openedFrom == form ? QStringLiteral("the main window") : openedFrom->windowTitle(),
                                           owner ? owner->title() : QStringLiteral("none"));
            if (lookCloser)
                faults << lookCloser(dialog);
            seen = true;
            // One that its own OK closed keeps that answer.
            if (dialog->isVisible())
                dialog->reject();
        });
        waiting.start();
        open();
        waiting.stop();
        if (!seen)
            faults << place + QStringLiteral(": no dialog opened");
        return faults;
    }
};
