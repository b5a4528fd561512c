/*
 * Drives the layout designer through simulated mouse and key events and checks the outcome in the
 * open document, in the saved file and, for some moves, on the page the report engine renders.
 * SetUp opens a fresh designer for each test; drags and arrow keys change the layout, a save
 * writes it, and the file is then compared with the original bytes or read anew. The expected
 * numbers rest on the shipped layout, where TicketTitle sits at 0, 100 with a size of 360 by 30,
 * and on a grid of 4 pixels.
 */
#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <sys/mount.h>

#include "DesignerFixture.h"
#include "support/Operator/Dialogs.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Fakes/SmallDisk.h"
#include "Platform/Report/Designer/DesignerCanvas.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

using namespace Report;

namespace {

QByteArray readAll(const QString &path)
{
    return ReadWholeFile(path);
}

class LayoutDesignerTest : public DesignerFixture {
protected:
    // No report is attached. A failed ASSERT inside openDesigner is a fatal failure of SetUp, and
    // googletest then skips the test body, so the bodies use designer and canvas without testing
    // them first.
    void SetUp() override { openDesigner(nullptr); }

    // Takes points in canvas coordinates. The first move goes to the halfway point, so the canvas
    // sees the mouse under way before it arrives at the end.
    void drag(const QPoint &from, const QPoint &to)
    {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, from + (to - from) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    // Where the engine prints the object on the first page, over the ticket fixture.
    QRectF renderedRect(const QString &layout, const QString &name)
    {
        // A new engine reads the file from disk, so the result shows what was saved and not what
        // the open document holds.
        ReportEngine engine;
        EXPECT_TRUE(engine.loadFromFile(layout));
        JsonDatasets data;
        QFile json(FixturePath(QStringLiteral("ticket.json")));
        EXPECT_TRUE(json.open(QIODevice::ReadOnly));
        QString error;
        EXPECT_TRUE(data.load(json.readAll(), &error)) << error.toStdString();
        for (ReportDataset *dataset : data.datasets())
            engine.addDataset(dataset);
        EXPECT_TRUE(engine.prepareReport());
        for (const PreparedItem &item : engine.preparedPages().at(0).items)
            if (item.objectName == name && item.kind == PreparedItem::Text)
                return item.rect;
        ADD_FAILURE() << "not rendered: " << name.toStdString();
        return {};
    }

};

TEST_F(LayoutDesignerTest, ADraggedObjectLandsOnTheGridAndTheSavedFileChangesOnlyItsPosition)
{
    LayoutObject &title = object(QStringLiteral("TicketTitle"));
    const QRectF before = renderedRect(layoutFile, QStringLiteral("TicketTitle"));
    const QPoint start = canvas->widgetRect(title).center().toPoint();
    drag(start, start + QPoint(41, 23)); // the grid is 4 pixels: 40 and 24
    EXPECT_EQ(DesignerDocument::geometry(title), QRectF(40, 124, 360, 30));
    EXPECT_TRUE(designer->windowTitle().endsWith(QLatin1String("*")));

    trigger("ActionSave");
    QByteArray expected = original;
    const QByteArray tag = "Name=\"TicketTitle\" Left=\"0\" Top=\"100\"";
    // QByteArray::replace changes every match, so there must be exactly one: with none, expected
    // would stay the original, and with two, a second place would be altered as well.
    ASSERT_EQ(expected.count(tag), 1);
    expected.replace(tag, "Name=\"TicketTitle\" Left=\"40\" Top=\"124\"");
    EXPECT_EQ(readAll(layoutFile).toStdString(), expected.toStdString());
    EXPECT_FALSE(designer->document().isModified());

    EXPECT_EQ(renderedRect(layoutFile, QStringLiteral("TicketTitle")), before.translated(40, 24));

    // The PDF shows the title where it was moved: 24 pixels at 96 a inch are 18 points.
    report.loadFromFile(layoutFile);
    bind(QStringLiteral("ticket.json"));
    renderPdf();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), dir.filePath(QStringLiteral("out.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(20000));
    const QString html = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // In the -bbox output a word's element carries its corner as attributes. [^>]* cannot run past
    // the end of the tag, so the numbers caught belong to the word Shipment itself.
    const auto word = QRegularExpression(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>Shipment<")).match(html);
    ASSERT_TRUE(word.hasMatch()) << html.left(2000).toStdString();
    const double pointsPerPixel = 72.0 / 96.0;
    EXPECT_NEAR(word.captured(1).toDouble(), (before.left() + 40 + 2) * pointsPerPixel, 1.5); // 2: the text's gap
    // Where the word's top lies depends on the font, so it only has to fall between the top and
    // bottom edges of the moved box.
    EXPECT_GT(word.captured(2).toDouble(), (before.top() + 24) * pointsPerPixel);
    EXPECT_LT(word.captured(2).toDouble(), (before.bottom() + 24) * pointsPerPixel);
}

TEST_F(LayoutDesignerTest, ArrowKeysMoveAndResizeSeveralObjectsAndEachStepUndoesAndRedoes)
{
    LayoutObject &title = object(QStringLiteral("TicketTitle"));
    LayoutObject &reprint = object(QStringLiteral("ReprintLabel"));
    const QRectF titleAt = DesignerDocument::geometry(title), reprintAt = DesignerDocument::geometry(reprint);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->widgetRect(title).center().toPoint());
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::ShiftModifier, canvas->widgetRect(reprint).center().toPoint());
    ASSERT_EQ(canvas->selection().size(), 2u);

    // One key press is one undo step for both objects together. Right moves them by one grid step,
    // from 0 to 4 and from 380 to 384; with Shift, Down changes the height instead, from 30 to 32.
    QTest::keyClick(canvas, Qt::Key_Right);
    QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
    // The bottom edges at 130 go to the next grid line.
    EXPECT_EQ(DesignerDocument::geometry(title), QRectF(4, 100, 360, 32));
    EXPECT_EQ(DesignerDocument::geometry(reprint), QRectF(384, 100, 160, 32));

    trigger("ActionUndo");
    EXPECT_EQ(DesignerDocument::geometry(title), titleAt.translated(4, 0));
    trigger("ActionUndo");
    EXPECT_EQ(DesignerDocument::geometry(title), titleAt);
    EXPECT_EQ(DesignerDocument::geometry(reprint), reprintAt);
    // Back at the state as read, the document counts as unmodified, although it was undo that led
    // there.
    EXPECT_FALSE(designer->document().isModified());
    trigger("ActionRedo");
    trigger("ActionRedo");
    EXPECT_EQ(DesignerDocument::geometry(reprint), QRectF(384, 100, 160, 32));

    // Undone back to the file as read, a save writes it unchanged.
    trigger("ActionUndo");
    trigger("ActionUndo");
    designer->document().save();
    EXPECT_EQ(readAll(layoutFile), original);
}

TEST_F(LayoutDesignerTest, AResizeFromTheCornerHandleSnapsTheSize)
{
    LayoutObject &title = object(QStringLiteral("TicketTitle"));
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->widgetRect(title).center().toPoint());
    const QPoint corner = canvas->widgetRect(title).bottomRight().toPoint();
    // The mouse ends at 341, 139. The nearest grid lines are 340 and 140, so the size becomes 340
    // by 40 while the top left corner stays.
    drag(corner, corner + QPoint(-19, 9)); // the corner at 360, 130 goes to the grid line nearest the mouse
    EXPECT_EQ(DesignerDocument::geometry(title), QRectF(0, 100, 340, 40));
}

TEST_F(LayoutDesignerTest, ASaveIntoAReadOnlyFolderKeepsTheOldFileAndIsTold)
{
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    const QString file = disk.filePath(QStringLiteral("ticket.fr3"));
    ASSERT_TRUE(QFile::copy(layoutFile, file));
    LayoutDesigner onDisk(file);
    onDisk.show();
    DesignerCanvas *c = onDisk.currentCanvas();
    auto *title = dynamic_cast<LayoutObject *>(onDisk.document().layout().findComponent(QStringLiteral("TicketTitle")));
    QTest::mouseClick(c, Qt::LeftButton, {}, c->widgetRect(*title).center().toPoint());
    QTest::keyClick(c, Qt::Key_Down);
    // Turns the disk read-only under the open designer. Folder permissions would not stop a
    // process run as root, while a read-only file system refuses its writes too. The copy above
    // has to be made before this, while the disk still takes files.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // Must exist before save(), because the message comes up while save() is still running.
    DialogAnswerer answers(Ui::mbOK);
    EXPECT_FALSE(onDisk.save());
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().front().contains(QLatin1String("could not be saved"))) << answers.texts().front().toStdString();
    EXPECT_TRUE(answers.texts().front().contains(QLatin1String("read-only"))) << answers.texts().front().toStdString();
    EXPECT_EQ(readAll(file), original);
    EXPECT_TRUE(onDisk.document().isModified());
    EXPECT_TRUE(onDisk.windowTitle().endsWith(QLatin1String("*")));
}

// Save As proposes the layout's own file and writes the layout, changes and all, where the user
// says, a name typed without its type given ".fr3"; the designer goes on with the new file, the
// first stays as it was, and the new one opens again with the change. Cancelled, nothing is written.
TEST_F(LayoutDesignerTest, SaveAsWritesTheLayoutWhereTheUserSaysAndItOpensAgainThere)
{
    const QString copies = dir.filePath(QStringLiteral("copies"));
    ASSERT_TRUE(QDir().mkpath(copies));
    // typed goes into the file dialog; written is the name expected on disk, null when nothing may
    // be written. The second case has the suffix added, the third has it already and must not get
    // it twice.
    const struct {
        const char *typed; // empty: cancelled
        const char *written;
    } cases[] = {
        {"", nullptr},
        {"weighbridge", "weighbridge.fr3"},
        {"weighbridge office.fr3", "weighbridge office.fr3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // A second window on the same file, with its own document. trigger() works on the
        // fixture's designer, so the action is looked up in this window instead.
        LayoutDesigner designing(layoutFile);
        designing.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&designing));
        DesignerCanvas *page = designing.currentCanvas();
        auto *title = dynamic_cast<LayoutObject *>(designing.document().layout().findComponent(QStringLiteral("TicketTitle")));
        ASSERT_NE(title, nullptr);
        QTest::mouseClick(page, Qt::LeftButton, {}, page->widgetRect(*title).center().toPoint());
        QTest::keyClick(page, Qt::Key_Down);
        const QString typed = *c.typed ? QDir(copies).filePath(QString::fromUtf8(c.typed)) : QString();
        FileDialogAnswer answer(typed);
        designing.findChild<QAction *>(QStringLiteral("ActionSaveAs"))->trigger();
        ASSERT_EQ(answer.shown.size(), 1);
        EXPECT_EQ(answer.shown.first().title.toStdString(), "Save Layout As");
        // QFileInfo::canonicalPath is the folder without the file name. Both sides resolve
        // symbolic links, so a linked temporary folder does not upset the comparison.
        EXPECT_EQ(QDir(answer.shown.first().folder).canonicalPath(), QFileInfo(layoutFile).canonicalPath());
        EXPECT_EQ(answer.shown.first().name.toStdString(), "ticket.fr3");
        EXPECT_EQ(readAll(layoutFile), original) << "the first file is left as it was";
        if (!c.written) {
            EXPECT_TRUE(QDir(copies).isEmpty());
            EXPECT_EQ(designing.fileName(), layoutFile);
            EXPECT_TRUE(designing.document().isModified());
            continue;
        }
        const QString written = QDir(copies).filePath(QString::fromUtf8(c.written));
        EXPECT_EQ(designing.fileName(), written);
        EXPECT_FALSE(designing.windowTitle().endsWith(QLatin1String("*"))) << designing.windowTitle().toStdString();
        LayoutDesigner again(written);
        auto *moved = dynamic_cast<LayoutObject *>(again.document().layout().findComponent(QStringLiteral("TicketTitle")));
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->top, 104);
        EXPECT_EQ(again.fileName(), written);
        // Empties the folder again, so the check for an empty folder holds wherever the cancelled
        // case stands in the list.
        QFile::remove(written);
    }
}

TEST_F(LayoutDesignerTest, ClosingWithChangesAsksAndSavesOnYes)
{
    QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->widgetRect(object(QStringLiteral("TicketTitle"))).center().toPoint());
    QTest::keyClick(canvas, Qt::Key_Down);
    {
        // Cancel keeps the window open and writes nothing. The block ends this answerer's life
        // before the one that answers Yes is made, so the two do not overlap.
        DialogAnswerer answers(Ui::mbCancel);
        designer->close();
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Save changes?")});
        EXPECT_TRUE(designer->isVisible());
        EXPECT_EQ(readAll(layoutFile), original);
    }
    DialogAnswerer answers(Ui::mbYes);
    designer->close();
    EXPECT_FALSE(designer->isVisible());
    auto saved = LayoutReader::readFile(layoutFile);
    EXPECT_EQ(static_cast<LayoutObject *>(saved->findComponent(QStringLiteral("TicketTitle")))->top, 104);
}

} // namespace

namespace {

// A band's bottom edge dragged: its height goes to the grid and the bands below move with it.
TEST_F(LayoutDesignerTest, ABandsBottomEdgeDraggedChangesItsHeightAndMovesTheBandsBelow)
{
    Band *data = designer->document().layout().findBand(QStringLiteral("MasterData1"));
    Band *footer = designer->document().layout().findBand(QStringLiteral("PageFooter1"));
    ASSERT_TRUE(data && footer);
    // The data band starts 594 high with the footer at 654. Dragged by 41 it would be 635, which
    // goes to 636, and the footer moves down by the same 42 to 696. Dragged by -13 it would be
    // 581, which goes to 580, and the footer moves up by 14 to 640.
    const struct {
        int dy;
        double height, footerTop;
    } cases[] = {{41, 636, 696}, {-13, 580, 640}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dy);
        const QRectF edge = canvas->bandWidgetRect(*data);
        const QPoint from(int(edge.left() + 200), int(edge.bottom()));
        drag(from, from + QPoint(0, c.dy));
        EXPECT_EQ(canvas->selectedBand(), data);
        EXPECT_EQ(data->height, c.height);
        EXPECT_EQ(footer->top, c.footerTop);
        trigger("ActionSave");
        auto saved = LayoutReader::readFile(layoutFile);
        EXPECT_EQ(saved->findBand(QStringLiteral("MasterData1"))->height, c.height);
        EXPECT_EQ(saved->findBand(QStringLiteral("PageFooter1"))->top, c.footerTop);
        // The save does not clear the undo history, so the next case starts from 594 and 654
        // again. The file keeps this case's values until the next save.
        trigger("ActionUndo");
        EXPECT_EQ(data->height, 594);
        EXPECT_EQ(footer->top, 654);
    }
}

} // namespace

namespace {

// An object let go over another band goes onto that band, in the file too.
TEST_F(LayoutDesignerTest, AnObjectDraggedOntoAnotherBandMovesThereInTheFile)
{
    LayoutObject &title = object(QStringLiteral("TicketTitle"));
    Band *footer = designer->document().layout().findBand(QStringLiteral("PageFooter1"));
    ASSERT_NE(footer, nullptr);
    const QPoint start = canvas->widgetRect(title).center().toPoint();
    // The title is held at its centre, 180 and 15 in from its corner. Let go 180 and 8 into the
    // footer, its corner would be at 0 and -7; the top is kept from leaving the band and becomes
    // 0.
    const QPoint end = canvas->bandWidgetRect(*footer).topLeft().toPoint() + QPoint(180, 8);
    drag(start, end);
    EXPECT_EQ(designer->document().bandOf(title), footer);
    EXPECT_EQ(DesignerDocument::geometry(title), QRectF(0, 0, 360, 30));
    trigger("ActionSave");

    const QByteArray saved = readAll(layoutFile);
    QByteArray moved;
    // Takes the title's line from the original file without its indentation, which may differ in
    // the footer. With only Top changed, the line must turn up in the saved file, which shows that
    // the other attributes came along as they were.
    for (const QByteArray &line : original.split('\n'))
        if (line.contains(" Name=\"TicketTitle\""))
            moved = line.trimmed();
    ASSERT_FALSE(moved.isEmpty());
    moved.replace("Top=\"100\"", "Top=\"0\"");
    const qsizetype at = saved.indexOf(moved);
    ASSERT_GE(at, 0) << saved.toStdString();
    EXPECT_GT(at, saved.indexOf("Name=\"PrintedAt\""));
    EXPECT_LT(at, saved.indexOf("</TfrxPageFooter>"));
    EXPECT_EQ(saved.count(" Name=\"TicketTitle\""), 1);

    // The engine prints it in the page footer, at the foot of the page.
    EXPECT_GT(renderedRect(layoutFile, QStringLiteral("TicketTitle")).top(), 600);

    // Undo has to bring back both the band and the position, and the next save puts the element
    // back before the data band's closing tag, still only once in the file.
    trigger("ActionUndo");
    EXPECT_NE(designer->document().bandOf(title), footer);
    EXPECT_EQ(DesignerDocument::geometry(title), QRectF(0, 100, 360, 30));
    trigger("ActionSave");
    EXPECT_EQ(readAll(layoutFile).count(" Name=\"TicketTitle\""), 1);
    EXPECT_LT(readAll(layoutFile).indexOf(" Name=\"TicketTitle\""), readAll(layoutFile).indexOf("</TfrxMasterData>"));
}

} // namespace
