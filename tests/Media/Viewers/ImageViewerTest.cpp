/*
 * Opens the image window over the first ticket's attachments and checks the large picture, the
 * thumbnail strip, the fit menu, new pictures from a file or a camera, and the stored layout
 * files. As the window is modal, view() plays the test's part inside it. Answers to menus, file
 * dialogs and the camera dialog are armed before the click that brings them up. A row still in
 * insert state is stored when the window closes, so the database is queried only after view() has
 * returned.
 */
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QToolButton>

#include "Media/Screens/Viewers/FrameLayoutDBImageViewer.h"
#include "Cameras/Screens/WebCamCaptureDialog.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/GridLayoutRecordRow.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Data/Moves/ModalWindow.h"
#include "ViewerFixture.h"
#include "support/Fakes/FakeVideoDevices.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/WaitFor.h"

namespace {

class ImageViewer : public ViewerFixture {
protected:
    // Runs the viewer as the ticket screens open it, with `part` played in its window.
    void view(const std::function<void(TFrameLayoutDBImageViewer *)> &part)
    {
        WhenModalShows([&](QDialog *window) {
            EXPECT_EQ(window->windowTitle(), "Images");
            part(window->findChild<TFrameLayoutDBImageViewer *>());
        });
        attachments->ActionViewAttachmentImage->trigger();
    }
    // Collects the marked entries in menu order. Comparing the result with a list of one proves
    // both that the mode is marked and that no other is.
    static QStringList checkedFitModes(TFrameLayoutDBImageViewer *viewer)
    {
        QStringList checked;
        for (QAction *action : viewer->PopupMenuImageFitMode->actions())
            if (action->isChecked())
                checked << action->text();
        return checked;
    }
    // The name must be that of an existing button, since findChild() gives null for an unknown
    // one.
    static QToolButton *navigatorButton(TFrameLayoutDBImageViewer *viewer, const char *name)
    {
        return viewer->cxDBNavigator1->findChild<QToolButton *>(name);
    }
    // Counts over the whole attachment table, not just the first ticket's rows.
    int storedImages(const char *type) { return count("SELECT COUNT(*) FROM tickets_a_attachment WHERE mime_type = :t", {QString::fromLatin1(type)}); }
};

TEST_P(ImageViewer, ThreePicturesShowTheFirstFittedWithThreeThumbnailsInOneRowAndFillIsChosenFromTheMenu)
{
    // Each picture has a single colour of its own, so one pixel is enough to tell which of them is
    // shown.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
    for (QColor colour : colours)
        addAttachment(serials.at(0), "image/png", TestPngBytes(colour, QSize(60, 40)));
    view([&](TFrameLayoutDBImageViewer *viewer) {
        EXPECT_EQ(viewer->cxDBImage1->fitMode(), Ui::ImageFitMode::Fit);
        EXPECT_EQ(checkedFitModes(viewer), QStringList{"Fit"});
        EXPECT_EQ(viewer->cxDBImage1->picture().pixelColor(30, 20), QColor(Qt::red)) << "the first picture is the large one";
        // Only the start is compared, because the byte count in the brackets depends on how the
        // PNG was compressed.
        EXPECT_TRUE(viewer->dxLayoutLabeledItemPictureSize->caption().startsWith("Image size: 60 x 40 (")) << viewer->dxLayoutLabeledItemPictureSize->caption().toStdString();
        EXPECT_EQ(viewer->cxDBLabelMimeType->text(), "image/png");

        Ui::GridLayoutRecordRow *row = viewer->imageCardView->recordRow();
        ASSERT_EQ(row->model()->rowCount(), 3);
        // The first card sets the reference. An equal top with a growing left edge means one row;
        // a card that wrapped would have a larger top.
        const int top = row->visualRect(row->model()->index(0, 0)).top();
        for (int card = 1; card < 3; ++card) {
            const QRect place = row->visualRect(row->model()->index(card, 0));
            EXPECT_EQ(place.top(), top) << "card " << card << " stands in the same row";
            EXPECT_GT(place.left(), row->visualRect(row->model()->index(card - 1, 0)).left());
        }
        // A click on the third card shows its picture large.
        row->setCurrentIndex(row->model()->index(2, 0));
        EXPECT_EQ(viewer->cxDBImage1->picture().pixelColor(30, 20), QColor(Qt::blue));

        // The image's own menu: "Fit Mode" opens the five modes, of which Fill is chosen.
        QStringList shown, modes;
        // The steps are played in order, one for each menu that opens: choosing "Fit Mode" in the
        // first opens the submenu that the second answers. They have to exist before
        // showContextMenu() is called.
        MenuSteps steps({[&](QMenu *menu) {
                             shown = MenuSteps::texts(menu);
                             MenuSteps::choose(menu, "Fit Mode");
                         },
                         [&](QMenu *menu) {
                             modes = MenuSteps::texts(menu);
                             MenuSteps::choose(menu, "Fill");
                         }});
        viewer->cxDBImage1->showContextMenu(QPoint(10, 10));
        // Shows that both menus really opened; otherwise the lists compared below would not have
        // been filled.
        EXPECT_EQ(steps.done, 2);
        EXPECT_TRUE(shown.contains("Fit Mode"));
        EXPECT_TRUE(shown.contains("Edit..."));
        EXPECT_EQ(modes, (QStringList{"Fill", "Fit", "Normal", "Proportional", "Stretch"}));
        // The mark and the image's own mode are checked separately, as both have to follow the
        // choice and "Fit" has to lose its mark.
        EXPECT_EQ(checkedFitModes(viewer), QStringList{"Fill"});
        EXPECT_EQ(viewer->cxDBImage1->fitMode(), Ui::ImageFitMode::Fill);
    });
}

TEST_P(ImageViewer, AnEmptySelectionIsToldAndTheStripSaysSo)
{
    // Starts at -1 so that the 0 expected below can only come from the window, not from a handler
    // that never ran.
    int cards = -1;
    QString empty;
    view([&](TFrameLayoutDBImageViewer *viewer) {
        cards = viewer->imageCardView->recordRow()->model()->rowCount();
        empty = viewer->imageCardView->noDataText;
        EXPECT_TRUE(viewer->cxDBImage1->picture().isNull());
        EXPECT_TRUE(viewer->dxLayoutLabeledItemPictureSize->caption().isEmpty());
    });
    EXPECT_TRUE(answerer->texts().contains("There are no images associated with the selected Ticket(s).\n"));
    EXPECT_EQ(cards, 0);
    EXPECT_EQ(empty, "<No images to display>");
}

// Append offers exactly the three ways to a new picture; the camera only where there is one.
TEST_P(ImageViewer, AppendOffersPasteLoadAndTheCameraAndALoadedPngIsTypedSizedAndStored)
{
    // A computer without cameras whose search for them is over: the system's own list may still
    // be looked for while the media support makes its first start.
    FakeVideoDevices noCameras({});
    QTemporaryDir dir;
    const QString path = dir.filePath("plate.png");
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(picture.save(path, "PNG"));
    // The caption should give the file's own size, which holds only if the picture is kept as it
    // was loaded and not encoded again. The byte comparison at the end checks the same for the
    // stored row.
    const qint64 size = QFileInfo(path).size();
    FileDialogAnswer answer(path);
    QStringList offered;
    QString type, caption;
    view([&](TFrameLayoutDBImageViewer *viewer) {
        // Append opens a menu, and this step picks the file entry; the dialog that follows is
        // answered with the path given above.
        MenuSteps steps({[&](QMenu *menu) {
            offered = MenuSteps::texts(menu);
            MenuSteps::choose(menu, "Load...");
        }});
        navigatorButton(viewer, "ButtonAppend")->click();
        // The picture may arrive after click() has returned, so up to 8 seconds are allowed. A
        // failed ASSERT leaves only this lambda, and the checks after view() still run.
        ASSERT_TRUE(WaitFor([&] { return !viewer->cxDBImage1->picture().isNull(); }, 8000)) << "nothing was loaded";
        Data::Dataset *rows = attachments->QueryTicketAttachment;
        // The new row is not posted yet, so the row counted after the window closes was stored by
        // the closing.
        EXPECT_EQ(rows->state(), Data::DatasetState::Insert);
        type = rows->fieldByName("mime_type")->asString();
        caption = viewer->dxLayoutLabeledItemPictureSize->caption();
        // Left in insert: closing the window stores it.
    });
    // The whole list is compared, order included, so an extra entry would fail too. With no
    // cameras the last entry is there but cannot be chosen.
    EXPECT_EQ(offered, (QStringList{"Paste (disabled)", "Load...", "Web Camera... (disabled)"})) << offered.join(", ").toStdString();
    EXPECT_EQ(type, "image/png");
    EXPECT_EQ(caption, QStringLiteral("Image size: 40 x 30 (%1 bytes)").arg(size));
    EXPECT_EQ(storedImages("image/png"), 1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The ticket has just this one attachment, so the query needs no order to find the right row.
    EXPECT_EQ(db()->execSQLScalar("SELECT attachment_data FROM tickets_a_attachment WHERE serial_number = :s", {serials.at(0)}).toByteArray(),
              file.readAll());
}

TEST_P(ImageViewer, AWebCameraTakesTheNewPictureAsAJpeg)
{
    // Two cameras, so that picking the second one shows the choice is respected and the first is
    // not simply used.
    FakeVideoDevices cameras({"Yard Cam", "Gate Cam"});
    QStringList offered;
    QImage stored;
    view([&](TFrameLayoutDBImageViewer *viewer) {
        MenuSteps steps({[&](QMenu *menu) {
            offered = MenuSteps::texts(menu);
            // Armed inside the menu step and before the entry is chosen, because choosing it opens
            // the camera dialog.
            WhenModalShows([&](QDialog *dialog) {
                auto *camera = qobject_cast<TWebCamCaptureDialog *>(dialog);
                ASSERT_TRUE(camera);
                EXPECT_EQ(camera->cxComboBoxCamera->count(), 2);
                camera->cxComboBoxCamera->setCurrentIndex(1);
                // click() does nothing on a disabled button, so the test waits up to 5 seconds for
                // capturing to become possible.
                ASSERT_TRUE(WaitFor([&] { return camera->cxButtonCapture->isEnabled(); }, 5000)) << "the camera shows nothing";
                camera->cxButtonCapture->click();
            });
            MenuSteps::choose(menu, "Web Camera...");
        }});
        navigatorButton(viewer, "ButtonAppend")->click();
        ASSERT_TRUE(WaitFor([&] { return !viewer->cxDBImage1->picture().isNull(); }, 8000)) << "no picture was taken";
        EXPECT_EQ(attachments->QueryTicketAttachment->fieldByName("mime_type")->asString(), "image/jpeg");
    });
    EXPECT_EQ(offered, (QStringList{"Paste (disabled)", "Load...", "Web Camera..."}));
    const QByteArray bytes =
        db()->execSQLScalar("SELECT attachment_data FROM tickets_a_attachment WHERE serial_number = :s", {serials.at(0)}).toByteArray();
    // The stored type is only a label; the leading bytes FF D8, with which a JPEG starts, show
    // that the content matches it.
    EXPECT_TRUE(bytes.startsWith("\xFF\xD8")) << "a JPEG";
    stored = QImage::fromData(bytes);
    EXPECT_EQ(stored.size(), QSize(640, 480));
    // The second camera's colour, give or take the JPEG's rounding.
    const QColor expected = FakeVideoDevices::colourOf(1);
    // The middle of the 640 x 480 picture.
    const QColor got = stored.pixelColor(320, 240);
    // The differences of the three channels are added up and must stay below 24: 7 + 8 + 8 = 23
    // passes, 8 + 8 + 8 = 24 does not.
    EXPECT_LT(std::abs(got.red() - expected.red()) + std::abs(got.green() - expected.green()) + std::abs(got.blue() - expected.blue()), 24);
}

// The picture size is the picture's, not the screen's: it must not come back with a stored layout.
TEST_P(ImageViewer, TheSizeCaptionIsNotStoredWithTheFramesFiles)
{
    addAttachment(serials.at(0), "image/png", TestPngBytes(Qt::red, QSize(50, 20)));
    QString layoutFile, uiFile, shownCaption;
    view([&](TFrameLayoutDBImageViewer *viewer) {
        shownCaption = viewer->dxLayoutLabeledItemPictureSize->caption();
        // The file names are taken while the frame exists; the files are read after the window has
        // closed and its layout has been stored.
        layoutFile = viewer->LayoutFileName();
        uiFile = viewer->UIFileName();
        // The operator rearranges the window, so that its layout is stored.
        viewer->ActionLayoutAllowCustomization->setChecked(true);
        // setChecked() changes the mark without triggering the action, so its handler is called
        // directly.
        viewer->ActionLayoutAllowCustomizationExecute();
        Ui::LayoutControl *layout = viewer->dxLayoutControlFrameLayout;
        layout->setItemVisible(layout->findItem("dxLayoutItemLastModified"), false);
    });
    // Proves that the caption was filled while the window was open; without that, not finding it
    // in the files would mean nothing.
    EXPECT_TRUE(shownCaption.startsWith("Image size: 50 x 20"));
    for (const QString &name : {layoutFile, uiFile}) {
        QFile file(name);
        // Both files must exist and open, or the search for the caption would pass on empty
        // content.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_FALSE(file.readAll().contains("Image size")) << name.toStdString();
    }
}

// The last argument names each instance after its engine, so a failure tells which database it
// happened on.
INSTANTIATE_TEST_SUITE_P(Engines, ImageViewer, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
