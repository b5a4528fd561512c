/*
 * Drives the company and truck editors through their own controls and actions, then checks what
 * the controls, the dataset and the database hold afterwards. A logo travels from file or raw
 * bytes into cxDBImage1, which puts the dataset into edit state, and reaches the table only when
 * ActionFileSave runs. The logo tests therefore look at both sides: the dataset's state and fields
 * for what is pending, a counting query for what is stored. The remaining tests cover the
 * picture's scale, the GST layout items and the truck's VIN entry. A tile opened by a test is
 * closed with leaveTile at its end.
 */
#include <QBuffer>
#include <QComboBox>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QSlider>
#include <QTemporaryDir>
#include <QUrl>

#include "EditorFixture.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Editors/FrameEditorCompany.h"
#include "MasterData/Editors/FrameEditorTruck.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBImage.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"

namespace {

using B = Ui::DBNavigator::Button;

// Encodes a picture of one flat colour in memory. The flat fill keeps the PNG tiny, far below the
// sizes that pngOfSize pads it to.
QByteArray pngBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0x21, 0x73, 0x46));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A real PNG grown to exactly that many bytes; readers stop at its end chunk.
QByteArray pngOfSize(qsizetype size)
{
    QByteArray bytes = pngBytes(40, 30);
    // The padding is the difference to the wanted size, so that size must not be below the PNG's
    // own length; a smaller one would return the PNG unpadded.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Adds a temporary folder and the menu images to the editor fixture. googletest builds a new
// fixture object for each test, so neither the folder nor ownImages carries over from one test to
// the next.
class EditorPicturesTest : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // MenuImages is a global that may already be set. Only a missing one is made here, and
        // ownImages records that, so TearDown deletes nothing that belongs to someone else.
        if (!MenuImages) {
            MenuImages = new TMenuImages;
            ownImages = true;
        }
    }
    void TearDown() override
    {
        if (ownImages) {
            delete MenuImages;
            // Reset along with the delete, because the next SetUp decides by this pointer whether
            // to make new images.
            MenuImages = nullptr;
        }
        EditorFixture::TearDown();
    }

    // Writes into the fixture's folder and returns the full path. The data is flushed when the
    // local QFile closes on return, so the file is complete for the caller. A name used twice in
    // one test overwrites the first file.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // An EXPECT, since googletest's ASSERT macros work only in functions that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Imitates dropping files from a file manager: a drag enter first, then the drop, both
    // carrying the paths as local file URLs. The events only point to the mime data on the stack,
    // which is enough because sendEvent delivers before it returns. Callers can check the result
    // at once.
    static void drop(QWidget *target, const QStringList &paths)
    {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        mime.setUrls(urls);
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Returns the label's markup source and not its displayed text, so a test can look for the
    // tags as well.
    static QString sizeLabel(TFrameEditorCompany *editor)
    {
        return qobject_cast<Ui::MarkupLabel *>(editor->dxLayoutLabeledItemLogoDimensions->control())->markup();
    }

    // A company of its own, saved, in browse state.
    TFrameEditorCompany *newCompany(OpenTile &tile)
    {
        // The tile is handed back through the parameter because the caller has to close it. The
        // company gets the ID 7, which the counting queries look for.
        tile = openTile(QStringLiteral("TFrameEditorCompany"));
        auto *editor = qobject_cast<TFrameEditorCompany *>(tile.page);
        if (!editor)
            return nullptr;
        click(editor, B::Insert);
        type(editor->cxDBTextEditCompanyID, QStringLiteral("7"));
        type(editor->Address.Name, QStringLiteral("Ridge Quarry"));
        editor->ActionFileSave->trigger();
        return editor;
    }

    // The dataset behind the editor's data source, where edits wait until they are saved or
    // cancelled.
    Data::Dataset *rows(TFrameEditorCompany *editor) { return editor->DataSourceFrameEditor->dataSet(); }

    QTemporaryDir folder;
    bool ownImages = false;
};

TEST_P(EditorPicturesTest, ADroppedPictureFileBecomesTheLogoAndIsStoredWithItsOwnBytes)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorCompany *editor = newCompany(tile);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(rows(editor)->state(), Data::DatasetState::Browse);
    const QByteArray png = pngBytes(320, 200);
    const QString file = writeFile(QStringLiteral("logo.png"), png);

    // The same valid picture twice, so only the number of files can be the reason for ignoring the
    // drop.
    drop(editor->cxDBImage1, {file, file});
    EXPECT_EQ(rows(editor)->state(), Data::DatasetState::Browse) << "a drop of two files is ignored";

    drop(editor->cxDBImage1, {file});
    EXPECT_EQ(rows(editor)->state(), Data::DatasetState::Edit);
    EXPECT_EQ(editor->cxDBImage1->picture().size(), QSize(320, 200));
    // Whole kilobytes by integer division: 2047 bytes would read as 1 KB.
    EXPECT_EQ(sizeLabel(editor), QStringLiteral("Size: 320 x 200 (%1 KB)").arg(png.size() / 1024));
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_company_info WHERE company_id = '7' AND logo_image IS NOT NULL")), 1);
    leaveTile(tile);

    // Read back in a fresh editor: the stored bytes are the file's.
    tile = openTile(QStringLiteral("TFrameEditorCompany"));
    editor = qobject_cast<TFrameEditorCompany *>(tile.page);
    // A fresh editor need not stand on company 7, so the record is looked up first.
    ASSERT_TRUE(rows(editor)->locate(QStringLiteral("company_id"), QStringLiteral("7")));
    // Byte equality shows that the picture was not encoded again on its way to the table and back.
    EXPECT_EQ(rows(editor)->fieldByName(QStringLiteral("logo_image"))->asBytes(), png);
    EXPECT_EQ(editor->cxDBImage1->codec(), "png");
    leaveTile(tile);
}

TEST_P(EditorPicturesTest, AFileThatIsNoPictureIsRefusedAndTheRecordKeepsItsLogo)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorCompany *editor = newCompany(tile);
    ASSERT_NE(editor, nullptr);
    // The name ends in .png but the content is plain text, so the refusal has to come from the
    // content.
    const QString text = writeFile(QStringLiteral("notes.png"), QByteArrayLiteral("not a picture at all"));
    drop(editor->cxDBImage1, {text});
    const QStringList shown = dialogs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("notes.png"))) << shown.first().toStdString();
    // Still browsing: the refused file did not even start an edit.
    EXPECT_EQ(rows(editor)->state(), Data::DatasetState::Browse);
    EXPECT_TRUE(rows(editor)->fieldByName(QStringLiteral("logo_image"))->isNull());
    leaveTile(tile);
}

TEST_P(EditorPicturesTest, ClearImageLeavesTheRecordInEditStateUntilSavedOrCancelled)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorCompany *editor = newCompany(tile);
    ASSERT_NE(editor, nullptr);
    editor->cxDBImage1->loadFromFile(writeFile(QStringLiteral("logo.png"), pngBytes(64, 64)));
    // Saved first, so that the cancel below has a stored logo to return to.
    editor->ActionFileSave->trigger();

    editor->LogoErase->trigger();
    EXPECT_EQ(rows(editor)->state(), Data::DatasetState::Edit);
    EXPECT_TRUE(editor->cxDBImage1->picture().isNull());
    // The query reads the table and not the dataset, so it still finds the logo while the erase is
    // pending.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_company_info WHERE company_id = '7' AND logo_image IS NOT NULL")), 1)
        << "nothing is stored before the save";
    click(editor, B::Cancel);
    EXPECT_EQ(editor->cxDBImage1->picture().size(), QSize(64, 64)) << "cancel brings the logo back";

    editor->LogoErase->trigger();
    editor->ActionFileSave->trigger();
    // Counting the row with a null logo also shows that the company itself is still there.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_company_info WHERE company_id = '7' AND logo_image IS NULL")), 1);
    leaveTile(tile);
}

TEST_P(EditorPicturesTest, TheSizeLabelWarnsAboveFiveHundredAndTwelveKilobytes)
{
    REQUIRE_READY();
    OpenTile tile;
    TFrameEditorCompany *editor = newCompany(tile);
    ASSERT_NE(editor, nullptr);
    // The warning goes by the whole kilobytes shown: 525311 / 1024 gives 512 and no warning,
    // although the file is above 524288 bytes; one byte more gives 513 and the warning.
    const struct {
        qsizetype bytes;
        const char *size;
        bool warned;
    } cases[] = {
        {525311, "Size: 40 x 30 (512 KB)", false},
        {525312, "Size: 40 x 30 (513 KB)", true},
        {600 * 1024, "Size: 40 x 30 (600 KB)", true},
    };
    for (const auto &c : cases) {
        // Each case replaces the picture of the one before without a save, so the 600 KB one is
        // what gets stored below.
        editor->cxDBImage1->assignBytes(pngOfSize(c.bytes));
        const QString label = sizeLabel(editor);
        EXPECT_TRUE(label.startsWith(QLatin1String(c.size))) << c.bytes << ": " << label.toStdString();
        EXPECT_EQ(label.contains(QLatin1String("\n\n[B][COLOR=#")), c.warned) << c.bytes << ": " << label.toStdString();
        EXPECT_EQ(label.endsWith(QLatin1String("The image is larger than than recommended maximum size of 512 KB[/COLOR][/B]")), c.warned);
    }
    editor->ActionFileSave->trigger();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM vndrel30_company_info WHERE company_id = '7' AND logo_image IS NOT NULL")), 1)
        << "a large logo is stored all the same";
    leaveTile(tile);
}

TEST_P(EditorPicturesTest, OnlyTheNormalScaleShowsTheZoomTrackBar)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCompany"));
    auto *editor = qobject_cast<TFrameEditorCompany *>(tile.page);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cxComboBox1->currentText(), "Fit");
    EXPECT_FALSE(editor->cxDBImage1->isZoomTrackBarVisible());
    // Normal comes twice, from Fit and from Fill, each time followed by another scale, so the
    // track bar is seen both appearing and vanishing.
    const struct {
        const char *choice;
        Ui::ImageFitMode mode;
    } cases[] = {
        {"Normal", Ui::ImageFitMode::Normal}, {"Stretch", Ui::ImageFitMode::Stretch}, {"Proportional", Ui::ImageFitMode::Proportional},
        {"Fill", Ui::ImageFitMode::Fill},     {"Normal", Ui::ImageFitMode::Normal},   {"Fit", Ui::ImageFitMode::Fit},
    };
    for (const auto &c : cases) {
        editor->cxComboBox1->setCurrentText(QLatin1String(c.choice));
        EXPECT_EQ(editor->cxDBImage1->fitMode(), c.mode) << c.choice;
        EXPECT_EQ(editor->cxDBImage1->isZoomTrackBarVisible(), c.mode == Ui::ImageFitMode::Normal) << c.choice;
    }
    leaveTile(tile);
}

TEST_P(EditorPicturesTest, AHiddenGstFieldHidesTheGstItemAndItsNote)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorCompany"));
    auto *editor = qobject_cast<TFrameEditorCompany *>(tile.page);
    ASSERT_NE(editor, nullptr);
    Data::DataSource *source = editor->DataSourceFrameEditor;
    Data::Field *gst = source->dataSet()->fieldByName(QStringLiteral("gst_registration"));
    Ui::LayoutItem *gstItem = EditorControls::ItemOf(editor, editor->cxDBTextEditGSTRegistration);
    Ui::LayoutItem *note = EditorControls::FindItem(editor, QStringLiteral("dxLayoutLabeledItemGST"));
    // Hidden first, then shown, to prove that the items come back. The checks follow the layout
    // reset, which runs after the field's visibility has changed.
    for (const bool shown : {false, true}) {
        gst->setVisible(shown);
        editor->ActionLayoutResetExecute();
        EXPECT_EQ(gstItem->isVisible(), shown);
        EXPECT_EQ(note->isVisible(), shown);
    }
    leaveTile(tile);
}

TEST_P(EditorPicturesTest, TheVinItemShowsWhetherAllSeventeenCharactersAreThere)
{
    REQUIRE_READY();
    OpenTile tile = openTile(QStringLiteral("TFrameEditorTruck"));
    auto *editor = qobject_cast<TFrameEditorTruck *>(tile.page);
    ASSERT_NE(editor, nullptr);
    // QIcon has no comparison operator, so icons are told apart by cache key, which copies of an
    // icon share.
    const qint64 incomplete = MenuImages->MainMenu->icon(163).cacheKey();
    const qint64 complete = MenuImages->MainMenu->icon(184).cacheKey();
    // A null icon has the cache key 0, which stands for "no image" in the cases below; a missing
    // icon would blur the two.
    ASSERT_FALSE(MenuImages->MainMenu->icon(163).isNull());
    ASSERT_FALSE(MenuImages->MainMenu->icon(184).isNull());
    click(editor, B::Insert);
    // One character short, complete, empty and far too short. An empty VIN does not count as
    // incomplete: it shows neither image nor note.
    const struct {
        const char *vin;
        qint64 image; // 0: none
        const char *count;
    } cases[] = {
        {"1HGCM82633A00435", incomplete, "16 characters (17 characters are required)"},
        {"1HGCM82633A004352", complete, ""},
        {"", 0, ""},
        {"1hgcm", incomplete, "5 characters (17 characters are required)"},
    };
    // Hides the fixture's count() query helper for the rest of this test.
    auto *count = qobject_cast<Ui::MarkupLabel *>(editor->dxLayoutLabeledItemVINCharCount->control());
    for (const auto &c : cases) {
        // Typed keys add to the text already there, so the previous case is cleared first.
        editor->cxDBMaskEditVIN->clear();
        QTest::keyClicks(editor->cxDBMaskEditVIN, QLatin1String(c.vin));
        const QIcon shown = editor->dxLayoutItemVIN->image();
        EXPECT_EQ(shown.isNull() ? 0 : shown.cacheKey(), c.image) << c.vin;
        EXPECT_EQ(count->markup(), QLatin1String(c.count)) << c.vin;
    }
    EXPECT_EQ(editor->cxDBMaskEditVIN->text(), "1HGCM") << "letters are shown in capitals";
    // Continues from the last case's text, 1HGCM, so that case has to stay last: of the four keys
    // only the 9 is taken.
    QTest::keyClicks(editor->cxDBMaskEditVIN, QStringLiteral("IOQ9"));
    EXPECT_EQ(editor->cxDBMaskEditVIN->text(), "1HGCM9") << "I, O and Q are refused";
    click(editor, B::Cancel);
    leaveTile(tile);
}

// Each test runs once per engine, so its SQL has to be valid on both.
INSTANTIATE_TEST_SUITE_P(Engines, EditorPicturesTest, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL), EngineName);

} // namespace
