/*
 * Drives the layout designer as a user would, by clicks, keys and menu actions, and checks the
 * result in up to three places: the layout in memory, the bytes of the saved file and the items
 * the engine prepares for print. Tests mostly edit, trigger ActionSave, then call renderedText,
 * which loads the saved file into the shared report and renders it; renderedItem reads the pages
 * left by that render or by a preview. Dialogs and previews hold up the call that opens them, so a
 * helper that answers or closes them is set up beforehand.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "DesignerFixture.h"
#include "support/Operator/FileDialogAnswer.h"
#include "support/Operator/PreviewCloser.h"
#include "Platform/Report/Designer/DataTree.h"
#include "Platform/Report/Designer/DesignerCanvas.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Report/Designer/LayoutDesigner.h"
#include "Platform/Report/Designer/PropertyPanel.h"
#include "Platform/Report/Layout/LayoutReader.h"
#include "Platform/Ui/Dialogs/FileDialog.h"

using namespace Report;

namespace {

QByteArray readAll(const QString &path)
{
    return ReadWholeFile(path);
}

// The lines of the file that hold the given text.
QList<QByteArray> linesWith(const QByteArray &bytes, const QByteArray &text)
{
    // The lines come without their newline, and the match is on any part of a line. Where nothing
    // matches the list is empty, and callers using value(0) get an empty line.
    QList<QByteArray> found;
    for (const QByteArray &line : bytes.split('\n'))
        if (line.contains(text))
            found << line;
    return found;
}

// The designer opened on a report over the ticket fixture's datasets.
class DesignerEditingTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        // Bound first, so that the designer opens on a report that already has its datasets and
        // rows.
        bind(QStringLiteral("ticket.json"));
        openDesigner(&report);
    }

    // A click on the canvas, scrolled to first as the user does where the window is smaller than
    // the page.
    void clickCanvas(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        // A scroll area holds its content inside a viewport widget, so the area is not the
        // canvas's direct parent and has to be looked for further up. Only the nearest one is
        // scrolled.
        for (QWidget *up = canvas->parentWidget(); up; up = up->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(up)) {
                area->ensureVisible(at.x(), at.y());
                break;
            }
        // The point is relative to the canvas, not to the window, so it still holds after the
        // scrolling.
        QTest::mouseClick(canvas, Qt::LeftButton, modifiers, at);
    }

    void click(const LayoutObject &o, Qt::KeyboardModifiers modifiers = {}) { clickCanvas(canvas->widgetRect(o).center().toPoint(), modifiers); }

    // A click on a band, this far from its top-left corner.
    void clickBand(const Band &band, QPoint offset) { clickCanvas(canvas->bandWidgetRect(band).topLeft().toPoint() + offset); }

    template <class T>
    T *field(const char *name)
    {
        // Found by type and object name together. The check is an EXPECT because an ASSERT returns
        // without a value and cannot stand in a function that has to return one.
        auto *w = designer->propertyPanel()->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Typed over what the box holds, then Enter.
    void typeOver(QWidget *box, const QString &text)
    {
        box->setFocus();
        // With everything selected, the typed text replaces the old value; otherwise 14 would be
        // added to the digits of the size already there.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }

    void tick(QCheckBox *box)
    {
        // Space flips the box, so this ticks one that is clear and would clear one that is ticked.
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }

    // Typed into the text box; what is typed is handed over when the box is left or when
    // another object is chosen.
    void typeText(const QString &text)
    {
        auto *edit = field<QPlainTextEdit>("PropText");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }

    Band &band(const QString &name)
    {
        // The band belongs to the layout of the designer now open, so the reference must not
        // outlive that designer; a test that reopens the designer asks for the band again.
        auto *b = designer->document().layout().findBand(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return *b;
    }

    // The saved file rendered over the fixture: its first page's text.
    QString renderedText()
    {
        // Read from disk, so an edit counts here only once ActionSave has written it. Some callers
        // drop the returned text and want only the prepared pages the render leaves in the report.
        EXPECT_TRUE(report.loadFromFile(layoutFile));
        auto pdf = renderPdf();
        return pageText(*pdf, 0);
    }

    const PreparedItem *renderedItem(const QString &name)
    {
        // Looks at the first page only and returns the first item of that name. The pointer leads
        // into the prepared pages, so it has to be fetched again after another render.
        for (const PreparedItem &item : report.preparedPages().at(0).items)
            if (item.objectName == name)
                return &item;
        return nullptr;
    }

    void shoot(const QString &name)
    {
        // Pictures are taken only when the variable names a folder that exists or can be made;
        // otherwise this does nothing and the test goes on.
        const QString folder = qEnvironmentVariable("VENDREL_SHOTS_DIR");
        if (folder.isEmpty() || !QDir().mkpath(folder))
            return;
        // Lets pending layout and paint events run, so that the picture shows the state after the
        // last edit.
        QApplication::processEvents();
        designer->grab().save(QDir(folder).filePath(name));
    }

};

TEST_F(DesignerEditingTest, ThePropertyPanelChangesFontAlignmentFormatAndFrameAndEachStepUndoes)
{
    LayoutObject &date = object(QStringLiteral("TicketDate"));
    click(date);
    ASSERT_EQ(designer->propertyPanel()->target(), &date);
    EXPECT_EQ(field<QPlainTextEdit>("PropText")->toPlainText(), QStringLiteral("[Ticket.\"ticket_date\"]"));

    typeOver(field<QDoubleSpinBox>("PropFontSize"), QStringLiteral("14"));
    tick(field<QCheckBox>("PropBold"));
    QTest::keyClick(field<QComboBox>("PropHAlign"), Qt::Key_Down); // left to right
    typeOver(field<QComboBox>("PropFormat"), QStringLiteral("dd.mm.yyyy"));
    tick(field<QCheckBox>("PropFrameBottom"));
    shoot(QStringLiteral("designer-property-panel.png"));
    // Size, bold, alignment, format and frame make one step each, which is also why five undos
    // below bring everything back.
    EXPECT_EQ(designer->document().undoStack().count(), 5);

    trigger("ActionSave");
    const QByteArray saved = readAll(layoutFile);
    QByteArray line = linesWith(original, "Name=\"TicketDate\"").value(0);
    ASSERT_FALSE(line.isEmpty());
    // The original line is kept because the replacements below change the other copy in place, and
    // it is needed to find the spot in the whole file.
    const QByteArray before = line;
    // 14 points are 14 × 96 / 72 = 18.67 pixels, rounded to 19; the file keeps the height as a
    // negative number.
    line.replace("Font.Height=\"-13\"", "Font.Height=\"-19\"");
    line.replace("Font.Style=\"0\"", "Font.Style=\"1\"");
    line.replace("DisplayFormat.FormatStr=\"yyyy-mm-dd hh:nn\"", "DisplayFormat.FormatStr=\"dd.mm.yyyy\"");
    // The line had neither attribute, so both are added at its end. The 8 is the bottom edge of
    // the frame.
    line.replace("/>", " Frame.Typ=\"8\" HAlign=\"haRight\"/>");
    QByteArray expected = original;
    expected.replace(before, line);
    // Only one line of the expected text was changed, so equality also shows that saving left the
    // rest of the file byte for byte as it was.
    EXPECT_EQ(saved.toStdString(), expected.toStdString());

    // The engine prints what the designer shows: the date in its new format, at the right edge.
    EXPECT_TRUE(renderedText().contains(QLatin1String("04.03.2025")));
    const PreparedItem *item = renderedItem(QStringLiteral("TicketDate"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->font.pixelHeight, 19);
    EXPECT_EQ(item->font.style, Font::Bold);
    EXPECT_EQ(item->hAlign, HAlign::Right);
    EXPECT_EQ(item->frame.typ, Frame::Bottom);

    // Undone after the save, each step is undone in the file too.
    for (int i = 0; i < 5; ++i)
        trigger("ActionUndo");
    // 13 pixels × 72 / 96 = 9.75 points.
    EXPECT_EQ(field<QDoubleSpinBox>("PropFontSize")->value(), 9.75); // the panel follows the undo
    trigger("ActionSave");
    // Called for its render alone. The item is looked up again below because this replaces the
    // prepared pages the earlier pointer led into.
    renderedText();
    item = renderedItem(QStringLiteral("TicketDate"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->font.pixelHeight, 13);
    EXPECT_EQ(item->font.style, 0);
    EXPECT_EQ(item->hAlign, HAlign::Left);
    EXPECT_EQ(item->frame.typ, 0);
    EXPECT_TRUE(item->text.startsWith(QLatin1String("2025-03-04"))) << item->text.toStdString();
    trigger("ActionRedo");
    // One redo after five undos brings back only the first step, the font size.
    EXPECT_EQ(static_cast<MemoObject &>(date).font.pixelHeight, 19);

    // A text still being typed is a step of its own: Undo takes it back first.
    typeText(QStringLiteral("Weighed on"));
    trigger("ActionUndo");
    EXPECT_EQ(static_cast<MemoObject &>(date).text, QStringLiteral("[Ticket.\"ticket_date\"]"));
    // The typed text can be redone, so it was put on the stack as a step before Undo took it back,
    // and was not just dropped.
    EXPECT_EQ(designer->document().undoStack().redoText(), QStringLiteral("Text"));
    EXPECT_EQ(field<QPlainTextEdit>("PropText")->toPlainText(), QStringLiteral("[Ticket.\"ticket_date\"]"));
}

TEST_F(DesignerEditingTest, InsertedBandsAndObjectsAreWrittenAndPrintedAndADeleteUndoesAfterASave)
{
    trigger("ActionBandReportSummary");
    // A newly inserted band becomes the selected one, which also makes the panel show its height.
    Band *summary = canvas->selectedBand();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->name, QStringLiteral("ReportSummary1"));
    typeOver(field<QDoubleSpinBox>("PropBandHeight"), QStringLiteral("3"));
    // The panel takes the height in centimetres: 3 × 10 = 30 mm, times the pixels per millimetre.
    // The layout keeps a fraction, hence the tolerance.
    EXPECT_NEAR(summary->height, 3 * 10 * PixelsPerMm, 1e-4);

    // The action only picks the tool; the click on the band places the object.
    trigger("ActionInsertText");
    clickBand(*summary, {9, 9});
    ASSERT_EQ(canvas->selection().size(), 1u);
    LayoutObject *text = canvas->selection().front();
    // Placed on a grid of 4 pixels, so the click at 9, 9 gives 8, 8. A new text starts out 120 by
    // 20.
    EXPECT_EQ(DesignerDocument::geometry(*text), QRectF(8, 8, 120, 20));
    // The tool is laid down after one object, so each insert below has to trigger its action
    // again.
    EXPECT_EQ(canvas->insertTool(), std::nullopt);
    typeText(QStringLiteral("Checked by: [Ticket.\"weighed_by\"]"));

    trigger("ActionInsertRectangle");
    clickBand(*summary, {300, 9});
    trigger("ActionInsertLine");
    clickBand(*summary, {9, 60});
    trigger("ActionInsertBarcode");
    clickBand(*summary, {500, 9});
    typeOver(field<QLineEdit>("PropExpression"), QStringLiteral("Ticket.\"ticket_number\""));

    // A picture from a file is kept in the layout.
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(png));
    trigger("ActionInsertPicture");
    clickBand(*summary, {200, 60});
    {
        // Has to be in place before the click that opens the dialog, and goes away with the block
        // so that it answers no later one.
        FileDialogAnswer answer(png);
        QTest::mouseClick(field<QPushButton>("PropPictureLoad"), Qt::LeftButton);
    }

    // An object of the file taken out.
    click(object(QStringLiteral("LabelTruck")));
    trigger("ActionDelete");
    EXPECT_EQ(designer->document().layout().findComponent(QStringLiteral("LabelTruck")), nullptr);
    shoot(QStringLiteral("designer-inserted.png"));

    trigger("ActionSave");
    const QByteArray saved = readAll(layoutFile);
    EXPECT_TRUE(linesWith(saved, "Name=\"LabelTruck\"").isEmpty());
    // Every line of the file but the one taken out stays as it was; the band comes after them.
    QByteArray rest = original;
    // The newline is added back because linesWith drops it; without it an empty line would stay
    // behind. Were the label not found, this would strip all the newlines, and the ASSERT on the
    // last band would then stop the test.
    rest.replace(linesWith(original, "Name=\"LabelTruck\"").value(0) + '\n', "");
    const QByteArray lastBand = "    </TfrxPageFooter>\n";
    ASSERT_TRUE(rest.contains(lastBand));
    // Together these two checks pin the new band's place: the old text up to the end of the page
    // footer comes before it, and the rest of the old text after it.
    EXPECT_TRUE(saved.startsWith(rest.left(rest.indexOf(lastBand) + lastBand.size())));
    EXPECT_TRUE(saved.endsWith(rest.mid(rest.indexOf(lastBand) + lastBand.size())));

    auto reread = LayoutReader::readFile(layoutFile);
    Band *readSummary = reread->findBand(QStringLiteral("ReportSummary1"));
    ASSERT_NE(readSummary, nullptr);
    EXPECT_EQ(readSummary->bandKind, BandKind::ReportSummary);
    // Text, rectangle, line, barcode and picture, in the order they were inserted. The cast below
    // relies on that order, with the picture at index 4.
    ASSERT_EQ(readSummary->objects.size(), 5u);
    EXPECT_EQ(static_cast<PictureObject &>(*readSummary->objects[4]).image.size(), QSize(40, 20));

    const QString printed = renderedText();
    EXPECT_TRUE(printed.contains(QLatin1String("Checked by:"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QLatin1String("Truck:")));
    for (const char *name : {"Shape1", "Line1", "Barcode1", "Picture1"})
        EXPECT_NE(renderedItem(QString::fromLatin1(name)), nullptr) << name;
    const PreparedItem *barcode = renderedItem(QStringLiteral("Barcode1"));
    ASSERT_NE(barcode, nullptr);
    // The expression has been worked out against the bound ticket; the barcode does not carry the
    // expression's own text.
    EXPECT_EQ(barcode->text, QStringLiteral("100231"));
    EXPECT_EQ(renderedItem(QStringLiteral("Picture1"))->image.pixelColor(5, 5), QColor(Qt::red));

    // Brought back after the save, the deleted object is written again as it was.
    const QUndoStack &undo = designer->document().undoStack();
    // Saving neither clears the undo stack nor adds to it, so the delete is still the step on top.
    EXPECT_EQ(undo.undoText(), QStringLiteral("Delete"));
    trigger("ActionUndo");
    trigger("ActionSave");
    const auto back = linesWith(readAll(layoutFile), "Name=\"LabelTruck\"");
    ASSERT_EQ(back.size(), 1);
    // Trimmed on both sides, so the attributes are compared and not the indentation.
    EXPECT_EQ(back.front().trimmed(), linesWith(original, "Name=\"LabelTruck\"").value(0).trimmed());
}

TEST_F(DesignerEditingTest, CopiedAndPastedObjectsCarryEveryAttributeAndAlignWithTheFirstSelected)
{
    LayoutObject &title = object(QStringLiteral("TicketTitle"));
    click(title);
    trigger("ActionCopy");
    trigger("ActionPaste");
    ASSERT_EQ(canvas->selection().size(), 1u);
    LayoutObject &copy = *canvas->selection().front();
    EXPECT_EQ(copy.name, QStringLiteral("TicketTitle1"));
    // A copy is set 8 pixels right and down, so that it does not hide the object it came from.
    EXPECT_EQ(DesignerDocument::geometry(copy), DesignerDocument::geometry(title).translated(8, 8));

    // Cut and pasted, an object comes back where it was.
    LayoutObject &number = object(QStringLiteral("TicketNumber"));
    // Kept by value before the cut, because what comes back is a new object, saved as
    // TicketNumber1, and not this one.
    const QRectF numberAt = DesignerDocument::geometry(number);
    click(number);
    trigger("ActionCut");
    EXPECT_EQ(designer->document().layout().findComponent(QStringLiteral("TicketNumber")), nullptr);
    trigger("ActionPaste");
    ASSERT_EQ(canvas->selection().size(), 1u);
    EXPECT_EQ(DesignerDocument::geometry(*canvas->selection().front()), numberAt);

    // The title and its copy overlap. A point 3 pixels in from the title's corner lies outside the
    // copy, which starts 8 pixels further in, so the click reaches the title.
    clickCanvas(canvas->widgetRect(title).topLeft().toPoint() + QPoint(3, 3));
    // Shift adds to the selection. The title was chosen first, so the copy moves to the title's
    // left edge; chosen the other way round, the title would move instead.
    click(copy, Qt::ShiftModifier);
    ASSERT_EQ(canvas->selection().size(), 2u);
    trigger("ActionAlignLeft");
    EXPECT_EQ(copy.left, title.left);
    trigger("ActionSave");

    const QByteArray saved = readAll(layoutFile);
    QByteArray expected = linesWith(original, "Name=\"TicketTitle\"").value(0).trimmed();
    // Left went from 8 back to 0 by the alignment, while Top keeps the shift of the paste: 100 + 8
    // = 108.
    expected.replace("Name=\"TicketTitle\" Left=\"0\" Top=\"100\"", "Name=\"TicketTitle1\" Left=\"0\" Top=\"108\"");
    const auto pasted = linesWith(saved, "Name=\"TicketTitle1\"");
    ASSERT_EQ(pasted.size(), 1);
    EXPECT_EQ(pasted.front().trimmed().toStdString(), expected.toStdString()); // charset, parent font and all
    // The closing quote keeps TicketNumber1 from matching here, so this really shows that the old
    // name is gone.
    EXPECT_EQ(linesWith(saved, " Name=\"TicketNumber\"").size(), 0);
    EXPECT_EQ(linesWith(saved, "Name=\"TicketNumber1\"").size(), 1);

    const QString printed = renderedText();
    EXPECT_EQ(printed.count(QLatin1String("Shipment")), 2) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QLatin1String("100231")));
}

TEST_F(DesignerEditingTest, AFieldDraggedFromTheDataTreeBecomesABoundTextThatThePreviewShows)
{
    DataTree *tree = designer->dataTree();
    const auto found = tree->findItems(QStringLiteral("net"), Qt::MatchExactly | Qt::MatchRecursive);
    // Exactly one match across all the datasets, so front() below is both present and the right
    // field.
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.front()->parent()->text(0), QStringLiteral("Ticket"));

    // Pressed on in the tree, the field is what the drag carries.
    tree->expandItem(found.front()->parent());
    // The rectangle is in viewport coordinates, so the viewport takes the click. An item under a
    // closed parent has an empty rectangle, which is why the parent was expanded first.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(found.front()).center());
    ASSERT_EQ(tree->currentItem(), found.front());
    Band &data = band(QStringLiteral("MasterData1"));
    // Off the grid on purpose, to land on 380, 172 once rounded to the nearest multiple of 4.
    const QPoint at = canvas->bandWidgetRect(data).topLeft().toPoint() + QPoint(381, 171);
    // The drag is played by sending its events directly, without starting a real one. They only
    // borrow the mime data, so it has to live until the drop has been handled.
    std::unique_ptr<QMimeData> mime(tree->fieldData(tree->currentItem()));
    ASSERT_NE(mime, nullptr);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &move);
    EXPECT_TRUE(move.isAccepted());
    shoot(QStringLiteral("designer-field-dragged.png"));
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(canvas, &drop);

    ASSERT_EQ(canvas->selection().size(), 1u);
    auto &memo = static_cast<MemoObject &>(*canvas->selection().front());
    EXPECT_EQ(memo.dataSetName, QStringLiteral("Ticket"));
    EXPECT_EQ(memo.dataField, QStringLiteral("net"));
    EXPECT_EQ(memo.text, QStringLiteral("[Ticket.\"net\"]"));
    EXPECT_EQ(DesignerDocument::geometry(memo), QRectF(380, 172, 120, 20));
    EXPECT_EQ(field<QComboBox>("PropDataField")->currentText(), QStringLiteral("net"));

    // The preview shows the unsaved layout over the ticket the designer was opened on, with
    // the text still being typed.
    typeText(QStringLiteral("[Ticket.\"net\"] kg"));
    {
        PreviewCloser closer;
        trigger("ActionPreview");
        // Exactly one preview opened and was closed, so the pages read below come from it.
        EXPECT_EQ(closer.closed(), 1);
    }
    // The preview prepares the same report object that the designer was given, so its pages can be
    // read here without a save.
    const PreparedItem *shown = renderedItem(memo.name);
    ASSERT_NE(shown, nullptr);
    // The scale's own reading, 41247 - 15322 = 25925, printed as it is because the new text has no
    // number format.
    EXPECT_EQ(shown->text, QStringLiteral("25925 kg"));
    // Previewing unsaved edits must leave the file on disk alone.
    EXPECT_EQ(readAll(layoutFile), original);

    trigger("ActionSave");
    EXPECT_TRUE(renderedText().contains(QLatin1String("25925 kg")));
}

TEST_F(DesignerEditingTest, ThePageTakesPaperOrientationMarginsAndItsPaperSourceTag)
{
    Page &page = canvas->page();
    // A point just past the rulers, where no band lies, so the click chooses the page itself.
    clickCanvas(QPoint(DesignerCanvas::RulerSize + 14, DesignerCanvas::RulerSize + 14));
    ASSERT_EQ(designer->propertyPanel()->target(), &page);
    QTest::keyClick(field<QComboBox>("PropPaper"), Qt::Key_Up); // Letter to A4
    QTest::keyClick(field<QComboBox>("PropOrientation"), Qt::Key_Down);
    typeOver(field<QDoubleSpinBox>("PropMarginLeft"), QStringLiteral("20"));
    typeOver(field<QSpinBox>("PropTag"), QStringLiteral("1"));
    // A4 is 210 by 297 upright; turning it to landscape swaps the two.
    EXPECT_EQ(page.paperWidth, 297);
    EXPECT_EQ(page.paperHeight, 210);
    trigger("ActionSave");

    auto reread = LayoutReader::readFile(layoutFile);
    Page *saved = reread->reportPages().at(0);
    // The number the file keeps for A4, beside the measured size.
    EXPECT_EQ(saved->paperSize, 9);
    EXPECT_EQ(saved->orientation, Orientation::Landscape);
    EXPECT_EQ(QSizeF(saved->paperWidth, saved->paperHeight), QSizeF(297, 210));
    EXPECT_EQ(saved->leftMargin, 20);
    EXPECT_EQ(saved->tag, 1);

    ASSERT_TRUE(report.loadFromFile(layoutFile));
    auto pdf = renderPdf();
    // Millimetres to PDF points, 72 to the inch: 297 gives about 841.9 and 210 about 595.3. The
    // tolerance of 1 allows for rounding to whole points.
    EXPECT_NEAR(pdf->pagePointSize(0).width(), 297 / 25.4 * 72, 1);
    EXPECT_NEAR(pdf->pagePointSize(0).height(), 210 / 25.4 * 72, 1);
}

TEST(DesignerInvoiceLayout, TheShippedInvoiceLayoutOpensWithItsDatasetsInTheTree)
{
    // Opened with a layout path and no report, so the datasets in the tree can only come from the
    // layout.
    LayoutDesigner designer(ShippedLayout(QStringLiteral("Invoice-2026-2.fr3")));
    designer.resize(1366, 768);
    designer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&designer));
    QStringList names;
    for (int i = 0; i < designer.dataTree()->topLevelItemCount(); ++i)
        names << designer.dataTree()->topLevelItem(i)->text(0);
    EXPECT_TRUE(names.contains(QStringLiteral("Invoice"))) << names.join(QLatin1Char(',')).toStdString();
    if (const QString folder = qEnvironmentVariable("VENDREL_SHOTS_DIR"); !folder.isEmpty() && QDir().mkpath(folder))
        designer.grab().save(QDir(folder).filePath(QStringLiteral("designer-invoice.png")));
}

} // namespace

namespace {

// Answers the colour dialog that opens with the given colour.
class ColorAnswer {
public:
    explicit ColorAnswer(QColor color) : m_color(color)
    {
        // The click that opens the dialog does not return until it closes, but timers still run in
        // the dialog's own event loop, so a timer can answer it. Ticks with no colour dialog in
        // front do nothing.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget())) {
                dialog->setCurrentColor(m_color);
                dialog->accept();
            }
        });
        // Ticks until the object goes. The timer is a member, so it stops with the object and the
        // handler never runs on a dead one.
        m_timer.start(20);
    }

private:
    QColor m_color;
    QTimer m_timer;
};

TEST_F(DesignerEditingTest, FillFontAndFrameColoursComeFromTheColourDialogAndPrint)
{
    LayoutObject &title = object(QStringLiteral("TicketTitle"));
    click(title);
    {
        // Each answer lives in its own block, so that this one is gone before the second dialog
        // opens and cannot answer it with yellow.
        ColorAnswer answer(QColor(255, 255, 0));
        QTest::mouseClick(field<QPushButton>("PropFill"), Qt::LeftButton);
    }
    {
        ColorAnswer answer(QColor(0, 0, 255));
        QTest::mouseClick(field<QPushButton>("PropFontColor"), Qt::LeftButton);
    }
    EXPECT_EQ(title.fill, QColor(255, 255, 0));
    trigger("ActionSave");
    const auto line = linesWith(readAll(layoutFile), " Name=\"TicketTitle\"").value(0);
    // Red is the lowest byte and blue the third: blue is 255 × 65536 = 16711680, and the yellow
    // fill is 255 + 255 × 256 = 65535.
    EXPECT_TRUE(line.contains("Font.Color=\"16711680\"")) << line.toStdString(); // blue, as the file keeps colours
    EXPECT_TRUE(line.contains("Color=\"65535\"")) << line.toStdString();

    renderedText();
    const PreparedItem *item = renderedItem(QStringLiteral("TicketTitle"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->fill, QColor(255, 255, 0));
    EXPECT_EQ(item->font.color, QColor(0, 0, 255));

    // No fill again.
    QTest::mouseClick(field<QPushButton>("PropFillNone"), Qt::LeftButton);
    // No fill is kept as an invalid colour, which is not the same as white.
    EXPECT_FALSE(title.fill.isValid());
}

// Closes each report preview as it opens, after asking its Export PDF once (which the caller's
// answerer answers).
class PreviewExportAsker {
public:
    PreviewExportAsker()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            // Known by its class name, so any other modal window, such as a file dialog, is left
            // alone.
            if (!modal || !modal->inherits("Report::ReportPreview"))
                return;
            // Stopped before the export, whose dialog runs events of its own; a timer still
            // ticking could fire again meanwhile and ask twice.
            m_timer.stop();
            if (auto *exportPdf = modal->findChild<QAction *>(QStringLiteral("ActionExport")))
                exportPdf->trigger();
            modal->close();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// The first Load Picture of a designer, and the first Export PDF of its preview, open where the
// user keeps such files (Pictures, Documents, else the home folder, as there are), not in the
// folder another file dialog of the program was last in.
TEST_F(DesignerEditingTest, TheFirstPictureAndPdfDialogsOpenInTheUsersFoldersNotTheLastDialogs)
{
    const QString home = QDir::homePath();
    // The cases below make and delete the Pictures and Documents folders, so the test goes no
    // further unless its home lies in the temporary folder.
    ASSERT_TRUE(home.startsWith(QDir::tempPath())) << "the test's own home: " << home.toStdString();
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Were either folder the home itself, the cases could not tell them apart, and removing the
    // folder would take the home with it.
    ASSERT_NE(pictures, home);
    ASSERT_NE(documents, home);
    // Another dialog of the program chose a file in a folder of its own.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString chosen = QDir(elsewhere).filePath(QStringLiteral("rates.csv"));
    // Opening for writing creates the file, and the temporary closes it at once; it only has to
    // exist to be chosen.
    ASSERT_TRUE(QFile(chosen).open(QIODevice::WriteOnly));
    {
        Ui::FileDialog other(Ui::FileDialog::Mode::Open, QStringLiteral("OtherDialog"), nullptr);
        other.setInitialDir(elsewhere);
        FileDialogAnswer answer(chosen);
        ASSERT_TRUE(other.execute());
    }
    // Which folders exist and where each dialog should then open. Without Pictures, the picture
    // dialog falls back to Documents; without both, the two dialogs open in the home folder.
    const struct {
        bool picturesThere, documentsThere;
        QString pictureFolder, pdfFolder;
    } cases[] = {
        {true, true, pictures, documents},
        {false, true, documents, documents},
        {false, false, home, home},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pictureFolder.toStdString());
        for (const auto &[folder, there] : {std::pair{pictures, c.picturesThere}, std::pair{documents, c.documentsThere}})
            ASSERT_TRUE(there ? QDir().mkpath(folder) : QDir(folder).removeRecursively());
        // A new designer, with a new property panel, on a fresh copy of the layout.
        designer.reset();
        ASSERT_TRUE(QFile::remove(layoutFile));
        // A fatal failure inside a called function ends only that function; this makes it end the
        // test as well.
        ASSERT_NO_FATAL_FAILURE(openDesigner(&report));
        trigger("ActionInsertPicture");
        clickBand(band(QStringLiteral("MasterData1")), {200, 10});
        // No file is given, as only the record of the dialogs shown matters. The one object covers
        // both, so shown[0] is the picture dialog and shown[1] the export.
        FileDialogAnswer answer;
        QTest::mouseClick(field<QPushButton>("PropPictureLoad"), Qt::LeftButton);
        {
            PreviewExportAsker asker;
            trigger("ActionPreview");
        }
        ASSERT_EQ(answer.shown.size(), 2);
        EXPECT_EQ(answer.shown[0].title.toStdString(), "Load Picture");
        EXPECT_EQ(answer.shown[0].folder.toStdString(), c.pictureFolder.toStdString());
        EXPECT_EQ(answer.shown[1].title.toStdString(), "Export PDF");
        EXPECT_EQ(answer.shown[1].folder.toStdString(), c.pdfFolder.toStdString());
    }
    // The last case leaves neither folder, so Documents is put back for what runs next in the same
    // home.
    ASSERT_TRUE(QDir().mkpath(documents));
}

// The designer as a new site opens it: over a report whose ticket has no rows yet.
class DesignerOnANewSiteTest : public DesignerFixture {
protected:
    void SetUp() override
    {
        QFile file(FixturePath(QStringLiteral("ticket.json")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
        // Replaces the ticket's rows with an empty list; the other datasets of the fixture keep
        // theirs. This is why the file is loaded by hand here and not by bind.
        fixture.insert(QStringLiteral("Ticket"), QJsonArray());
        QString error;
        ASSERT_TRUE(datasets.load(QJsonDocument(fixture).toJson(), &error)) << error.toStdString();
        for (Report::ReportDataset *dataset : datasets.datasets())
            report.addDataset(dataset);
        openDesigner(&report);
    }
};

// The preview of a ticket layout with no ticket to show says so, in a bar above its pages,
// rather than showing a blank page as though the layout were broken.
TEST_F(DesignerOnANewSiteTest, ThePreviewSaysWhyItsPagesShowNoTicket)
{
    QString note;
    // Stays false if no preview opens or it has no bar, so either case fails the check at the end.
    bool shown = false;
    QTimer looker;
    QObject::connect(&looker, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // A wait of 0 only asks whether the preview is on screen yet; if it is not, the next tick
        // asks again.
        if (!modal || !modal->inherits("Report::ReportPreview") || !QTest::qWaitForWindowExposed(modal, 0))
            return;
        looker.stop();
        if (const auto *bar = modal->findChild<QLabel *>(QStringLiteral("NoRowsToShow"))) {
            // Text and visibility are copied while the preview is open, because the checks run
            // only after it has closed.
            note = bar->text();
            shown = bar->isVisibleTo(modal);
        }
        if (const QString folder = qEnvironmentVariable("VENDREL_SHOTS_DIR"); !folder.isEmpty() && QDir().mkpath(folder))
            modal->grab().save(QDir(folder).filePath(QStringLiteral("designer-preview-no-ticket.png")));
        // Closing the preview lets the trigger below return. Until then the test is held there, so
        // the locals captured by reference are still alive.
        modal->close();
    });
    looker.start(20);
    trigger("ActionPreview");
    EXPECT_TRUE(shown);
    EXPECT_EQ(note, QStringLiteral("No data to show: Ticket has no rows. The parts of the layout that print those rows are left out until there "
                                   "are some."));
}

} // namespace
