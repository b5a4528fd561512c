/*
 * Binds a small in-memory table to the chart frame in a visible host window and reads the result
 * back from the chart objects, the texts drawn in the view and PDF files. Rows travel from the
 * table through the data source into a bar series of quantities and a doughnut of load counts.
 * Widths, ring sizes and drawn texts are settled by the event loop, so the layout tests process
 * events after a resize before they measure. Dialogs block the call that opens them, which is why
 * they are answered from timers started beforehand.
 */
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QLegend>
#include <QMenu>
#include <QPdfDocument>
#include <QPieSeries>
#include <QPieSlice>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

#include "Accounting/Screens/FrameLayoutChart.h"
#include "DrawnChartTexts.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Ui/Print/ChartPrintLink.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Settings/Store/AppSettings.h"
#include "Platform/Ui/Controls/ChartValueCaptions.h"
#include "support/Data/DataFolder.h"
#include "support/Display/DrawnSliceLabel.h"
#include "support/Data/MemTableRows.h"
#include "support/WaitFor.h"

namespace {

// Three material groups in a chart frame shown in a host window, bound as the chart screen
// binds it.
class ChartFrame : public testing::Test {
protected:
    // The locale is set before the frame is built, because default QLocale objects made earlier
    // keep the one they had; the expected captions, such as "250.50", are written for it. The host
    // is shown and its events processed so that a test starts from a frame already laid out.
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        PrepareTestDataFolder();
        host = std::make_unique<QWidget>();
        host->resize(900, 500);
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        frame = Ui::Create<TFrameLayoutChart>(host.get());
        layout->addWidget(frame);
        rows = MakeMemTable(host.get(), "ReportQuery",
                            {{"Group Name", Data::FieldType::String}, {"Loads", Data::FieldType::Integer}, {"Quantity", Data::FieldType::Float}},
                            {{"Gravel", 12, 250.5}, {"Sand", 7, 120.0}, {"Topsoil", 3, 42.25}});
        source = new Data::DataSource(rows, host.get());
        frame->SetDataSource(source);
        host->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The host goes first and takes the frame with it, so the frame is no longer alive when
        // the application settings are freed.
        host.reset();
        FreeAppSettings();
        QLocale::setDefault(QLocale::c());
    }

    // Null means that the series has no bar set at all, which is how a closed dataset and one
    // without a Quantity field read. Ask again after a change of the data instead of keeping the
    // pointer, as the set does not outlast a close.
    QBarSet *bars() const
    {
        const QList<QBarSet *> sets = frame->dxChartControl1XYSeriesQuantity->barSets();
        return sets.isEmpty() ? nullptr : sets.first();
    }
    // A call also checks that the slices' labels are visible and outside the ring. The checks are
    // EXPECT because ASSERT returns without a value, which does not compile in a function that
    // returns a list.
    QStringList sliceLabels() const
    {
        QStringList labels;
        for (QPieSlice *slice : frame->dxChartControl2SimpleSeriesLoads->slices()) {
            EXPECT_TRUE(slice->isLabelVisible());
            EXPECT_EQ(slice->labelPosition(), QPieSlice::LabelOutside);
            labels << slice->label();
        }
        return labels;
    }

    // Runs `action` and, when a dialog of the kind opens, lets `answer` deal with it.
    template <class Dialog>
    void whileOpen(const std::function<void()> &action, const std::function<void(Dialog *)> &answer)
    {
        // A modal dialog keeps `action` from returning until it is closed, so the answer has to
        // come from a timer that is already running and fires in the dialog's own event loop.
        auto *timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<Dialog *>(widget); dialog && dialog->isVisible()) {
                    // Stopped before `answer` runs, because printing may process events, and
                    // another timeout would then answer the same dialog a second time.
                    timer->stop();
                    timer->deleteLater();
                    answer(dialog);
                    return;
                }
        });
        timer->start(20);
        action();
    }

    std::unique_ptr<QWidget> host;
    TFrameLayoutChart *frame = nullptr;
    Data::MemTable *rows = nullptr;
    Data::DataSource *source = nullptr;
};

TEST_F(ChartFrame, ThreeGroupsGiveThreeLabelledBarsAndSlicesWithoutLegends)
{
    ASSERT_NE(bars(), nullptr);
    ASSERT_EQ(bars()->count(), 3);
    EXPECT_DOUBLE_EQ(bars()->at(0), 250.5);
    EXPECT_DOUBLE_EQ(bars()->at(2), 42.25);
    // Over each bar its quantity as the lists write quantities, to the cent.
    const auto *captions = frame->dxChartControl1XYDiagram1->findChild<Ui::ChartValueCaptions *>();
    ASSERT_NE(captions, nullptr);
    EXPECT_EQ(captions->texts(), (QStringList{"250.50", "120.00", "42.25"}));
    // value(0) gives null for a chart without a horizontal axis and the cast passes null on, so
    // the assertion below catches a missing axis as well as one of another kind.
    auto *axis = qobject_cast<QBarCategoryAxis *>(frame->dxChartControl1XYDiagram1->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->categories(), (QStringList{"Gravel", "Sand", "Topsoil"}));
    EXPECT_EQ(sliceLabels(), (QStringList{"Gravel: 12", "Sand: 7", "Topsoil: 3"}));
    QPieSeries *pie = frame->dxChartControl2SimpleSeriesLoads;
    EXPECT_GT(pie->holeSize(), 0.0);
    // Qt counts pie angles clockwise from twelve o'clock, so an end at -360 runs the slices
    // counterclockwise through one full turn.
    EXPECT_EQ(pie->pieStartAngle(), 0.0);
    EXPECT_EQ(pie->pieEndAngle(), -360.0);
    EXPECT_EQ(frame->dxChartControl2SimpleDiagram1->title(), QStringLiteral("Load Count"));
    EXPECT_FALSE(frame->dxChartControl1XYDiagram1->legend()->isVisible());
    EXPECT_FALSE(frame->dxChartControl2SimpleDiagram1->legend()->isVisible());
}

// Tickets without the group's value are a bar and a slice named by what they lack, as the chart
// screen labels its group column ("Material"), not "(none)" nor an empty name drawn as a number.
TEST_F(ChartFrame, AGroupWithoutAValueIsNamedByWhatItLacks)
{
    rows->fieldByName(QStringLiteral("Group Name"))->setDisplayLabel(QStringLiteral("Material"));
    // Group Name is not set in this row and stays null, so the frame has to make up the name: "No
    // " before the column's display label, followed by the load count as in the other slices.
    rows->append();
    rows->fieldByName(QStringLiteral("Loads"))->setAsInteger(1);
    rows->fieldByName(QStringLiteral("Quantity"))->setAsFloat(9.5);
    rows->post();
    frame->SetDataSource(source);
    auto *axis = qobject_cast<QBarCategoryAxis *>(frame->dxChartControl1XYDiagram1->axes(Qt::Horizontal).value(0));
    ASSERT_NE(axis, nullptr);
    EXPECT_TRUE(axis->categories().contains(QStringLiteral("No Material"))) << axis->categories().join(", ").toStdString();
    EXPECT_TRUE(sliceLabels().contains(QStringLiteral("No Material: 1"))) << sliceLabels().join(", ").toStdString();
}

TEST_F(ChartFrame, TheChartsFollowTheDatasetThroughFilterAndClose)
{
    // Nothing is called on the frame in this test; the charts change because they follow the
    // dataset. The filter leaves one bar and one slice, and turning it off brings all three bars
    // back.
    rows->setFilter(QStringLiteral("[Group Name] = 'Sand'"));
    rows->setFiltered(true);
    ASSERT_NE(bars(), nullptr);
    EXPECT_EQ(bars()->count(), 1);
    EXPECT_EQ(sliceLabels(), QStringList{"Sand: 7"});
    rows->setFiltered(false);
    EXPECT_EQ(bars()->count(), 3);
    rows->close();
    EXPECT_EQ(bars(), nullptr);
    EXPECT_TRUE(frame->dxChartControl2SimpleSeriesLoads->slices().isEmpty());
}

TEST_F(ChartFrame, AResultWithoutTheChartFieldsLeavesThatChartEmpty)
{
    // This table has Loads but no Quantity. The bars of the first table must vanish and not stay
    // on show, while the doughnut fills from the new rows.
    auto *other = MakeMemTable(host.get(), "Other", {{"Group Name", Data::FieldType::String}, {"Loads", Data::FieldType::Integer}},
                               {{"Gravel", 2}, {"Sand", 5}});
    source->setDataSet(other);
    frame->SetDataSource(source);
    EXPECT_EQ(bars(), nullptr);
    EXPECT_EQ(sliceLabels(), (QStringList{"Gravel: 2", "Sand: 5"}));
}

TEST_F(ChartFrame, TheTitleShowsAboveTheBarsAndInBothPageHeaders)
{
    frame->SetTitle(QStringLiteral("Loads by Material"));
    EXPECT_EQ(frame->dxChartControl1XYDiagram1->title(), QStringLiteral("Loads by Material"));
    EXPECT_EQ(frame->dxComponentPrinterFrameLayoutChartLink1->pageHeader.titles[Ui::PageTitles::Left], QStringLiteral("Loads by Material"));
    EXPECT_EQ(frame->dxComponentPrinterFrameLayoutChartLink2->pageHeader.titles[Ui::PageTitles::Left], QStringLiteral("Loads by Material"));
    // The bracketed texts are placeholders filled in at printing: "[Page # of Pages #]" comes out
    // as "Page 1 of 1" in the exported PDF.
    for (Ui::ChartPrintLink *link : {frame->dxComponentPrinterFrameLayoutChartLink1, frame->dxComponentPrinterFrameLayoutChartLink2})
        EXPECT_EQ(link->pageFooter.titles,
                  (std::array<QString, 3>{"[Date & Time Printed]", "[Machine Name]", "[Page # of Pages #]"}));
}

// A third of the frame, where the slices' names have room in it; wider where they need it. The
// frame gives the same width at its first showing as after any resize.
TEST_F(ChartFrame, TheDoughnutTakesAThirdOfTheWidth)
{
    host->resize(900, 500);
    frame->resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(frame->width(), 900);
    EXPECT_GT(frame->dxChartControl2->height(), 400) << "the charts fill the frame's height";
    // At least 900 / 3 = 300, but names such as "Topsoil: 3" may need more, so the width is kept
    // and compared again after the frame has been wider. At 1200 the same names fit and the pane
    // takes exactly its third, 400.
    const int shown = frame->doughnutChartPanel->width();
    EXPECT_GE(shown, 300);
    host->resize(1200, 500);
    QApplication::processEvents();
    EXPECT_EQ(frame->doughnutChartPanel->width(), 400);
    host->resize(900, 500);
    QApplication::processEvents();
    EXPECT_EQ(frame->doughnutChartPanel->width(), shown) << "after a resize as at the first showing";

    // Names of a letter have room in a third.
    frame->SetDataSource(new Data::DataSource(MakeMemTable(host.get(), "Letters",
                                                           {{"Group Name", Data::FieldType::String}, {"Loads", Data::FieldType::Integer},
                                                            {"Quantity", Data::FieldType::Float}},
                                                           {{"A", 12, 250.5}, {"B", 7, 120.0}, {"C", 3, 42.25}}),
                                              host.get()));
    // Only the data has changed, without a resize, so the pane must find its new width from the
    // shorter names: exactly 900 / 3 = 300.
    QApplication::processEvents();
    EXPECT_EQ(frame->doughnutChartPanel->width(), 300);
}

// Long group names are drawn whole beside the doughnut on a small screen: its pane widens as far
// as half the charts' room and the ring shrinks to leave them their place.
TEST_F(ChartFrame, TheDoughnutDrawsLongNamesWholeInANarrowPane)
{
    Data::MemTable *longNames = MakeMemTable(host.get(), "LongNames",
                                             {{"Group Name", Data::FieldType::String}, {"Loads", Data::FieldType::Integer},
                                              {"Quantity", Data::FieldType::Float}},
                                             {{"CRUSHED-LIMESTONE", 14, 250.5}, {"FILL", 9, 120.0}, {"GRAVEL34", 14, 42.25},
                                              {"RIPRAP-LARGE", 14, 12.0}, {"SAND", 14, 10.0}});
    frame->SetDataSource(new Data::DataSource(longNames, host.get()));
    // This makes the host 986 pixels wide, so a third is 328 and half is 493. The pane must end up
    // wider than the third and, but for a pixel of rounding, no wider than half the charts' room.
    host->resize(1366 - 380, 390);
    QApplication::processEvents();
    QApplication::processEvents();
    // contains() on the list compares whole strings, so a name drawn with its end cut off does not
    // count as found.
    const QStringList drawn = DrawnChartTexts(frame->dxChartControl2);
    for (const char *name : {"CRUSHED-LIMESTONE: 14", "FILL: 9", "GRAVEL34: 14", "RIPRAP-LARGE: 14", "SAND: 14"})
        EXPECT_TRUE(drawn.contains(QLatin1String(name))) << name << " in " << drawn.join(" | ").toStdString();
    EXPECT_GT(frame->doughnutChartPanel->width(), frame->width() / 3) << "the pane widens for the names";
    EXPECT_LE(frame->doughnutChartPanel->width(), frame->dxLayoutGroupCharts->width() / 2 + 1) << "the bars keep half the room";
    QPieSeries *pie = frame->dxChartControl2SimpleSeriesLoads;
    // The ring's full size is 0.65, a fraction of the room it is drawn in, so a smaller value
    // shows that it gave way to the names.
    EXPECT_LT(pie->pieSize(), 0.65);
    EXPECT_LT(pie->holeSize(), pie->pieSize()) << "the ring is drawn";

    // Short names in a third of the frame are drawn whole too; with the room for them the ring
    // has its design size.
    frame->SetDataSource(source);
    host->resize(900, 500);
    QApplication::processEvents();
    for (const char *name : {"Gravel: 12", "Sand: 7", "Topsoil: 3"})
        EXPECT_TRUE(DrawnChartTexts(frame->dxChartControl2).contains(QLatin1String(name))) << name;
    // The ring shrank earlier in this test, and the same series has to grow back to its full size
    // now that a third of the frame is 600 pixels.
    host->resize(1800, 500);
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(pie->pieSize(), 0.65);
    EXPECT_DOUBLE_EQ(pie->holeSize(), 0.45);
}

// A single group fills the whole ring and its name stands under it, running to the left of the
// ring's middle: drawn whole in the room the charts have on the chart screen at 1024 x 600 and at
// 1366 x 768, the ring moving aside for it where it needs more than half the pane.
TEST_F(ChartFrame, ASingleGroupsNameUnderTheRingIsDrawnWhole)
{
    Data::MemTable *single = MakeMemTable(host.get(), "Single",
                                          {{"Group Name", Data::FieldType::String}, {"Loads", Data::FieldType::Integer},
                                           {"Quantity", Data::FieldType::Float}},
                                          {{QVariant(), 2, 109520.0}});
    single->fieldByName(QStringLiteral("Group Name"))->setDisplayLabel(QStringLiteral("Material"));
    frame->SetDataSource(new Data::DataSource(single, host.get()));
    // Both sizes run on one frame, so the second round also shows that the ring and its label
    // adapt when the room grows again.
    for (const QSize charts : {QSize(634, 290), QSize(976, 420)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(charts.width()).arg(charts.height()).toStdString());
        host->resize(charts);
        QApplication::processEvents();
        QApplication::processEvents();
        const QStringList drawn = DrawnChartTexts(frame->dxChartControl2);
        EXPECT_TRUE(drawn.contains(QStringLiteral("No Material: 2"))) << drawn.join(" | ").toStdString();
        QPieSeries *pie = frame->dxChartControl2SimpleSeriesLoads;
        EXPECT_LT(pie->holeSize(), pie->pieSize()) << "the ring is drawn";
    }
}

// Five long names beside the ring in the room the chart screen gives the charts at 1024 x 600 and
// at 1366 x 768: each slice's figure is drawn whole, inside the view, and a name the room cuts
// short reads whole in its label's tool tip.
TEST_F(ChartFrame, LongSliceNamesKeepTheirFiguresAndReadWholeInTheirToolTips)
{
    Data::MemTable *longNames = MakeMemTable(host.get(), "LongNames",
                                             {{"Group Name", Data::FieldType::String}, {"Loads", Data::FieldType::Integer},
                                              {"Quantity", Data::FieldType::Float}},
                                             {{"CRUSHED LIMESTONE 3/4 INCH", 2, 23000.0}, {"GRAVEL", 3, 45000.0}, {"RIP RAP CLASS 2", 1, 18000.0},
                                              {"TOPSOIL SCREENED PREMIUM", 1, 17000.0}, {"WASHED CONCRETE SAND", 1, 13000.0}});
    frame->SetDataSource(new Data::DataSource(longNames, host.get()));
    const QStringList whole{"CRUSHED LIMESTONE 3/4 INCH: 2", "GRAVEL: 3", "RIP RAP CLASS 2: 1", "TOPSOIL SCREENED PREMIUM: 1",
                            "WASHED CONCRETE SAND: 1"};
    for (const QSize charts : {QSize(634, 290), QSize(976, 420)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(charts.width()).arg(charts.height()).toStdString());
        host->resize(charts);
        QApplication::processEvents();
        QApplication::processEvents();
        QChartView *view = frame->dxChartControl2;
        // The viewport is mapped into scene coordinates because the labels' rectangles are scene
        // rectangles too; unmapped, the two could not be compared.
        const QRectF inView = view->mapToScene(view->viewport()->rect()).boundingRect();
        for (const QString &label : whole) {
            SCOPED_TRACE(label.toStdString());
            // Takes all from the last colon on, so "GRAVEL: 3" gives ": 3". Searching from the end
            // keeps a colon inside a name from moving the cut.
            const QString figure = label.mid(label.lastIndexOf(QLatin1Char(':')));
            QGraphicsTextItem *drawn = nullptr;
            // The search stores its hit in `drawn`, so the pointer is set once the wait succeeds.
            // The wait is under ASSERT because the lines after it use that pointer.
            const auto find = [&] { return (drawn = DrawnSliceLabel(view, label)) != nullptr; };
            // The tool tips are given once the chart has laid its labels out.
            ASSERT_TRUE(WaitFor(find, 2000)) << DrawnChartTexts(view).join(" | ").toStdString();
            // Only the end is compared, as the name before the figure may be shortened where the
            // room is small.
            EXPECT_TRUE(drawn->toPlainText().endsWith(figure)) << drawn->toPlainText().toStdString();
            const QRectF at = drawn->sceneBoundingRect();
            EXPECT_TRUE(inView.contains(at)) << at.left() << "," << at.top() << " " << at.width() << "x" << at.height();
        }
    }
}

TEST_F(ChartFrame, ExportToPdfFromTheDoughnutPopupWritesTheChartTitledAsTheBars)
{
    frame->SetTitle(QStringLiteral("Loads by Material"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doughnut.pdf"));
    // The popup opened on the doughnut makes its link current and offers "Export Chart to PDF...".
    frame->PopupMenuFrameLayoutPopup(frame->dxChartControl2);
    QAction *exportItem = nullptr;
    for (QAction *action : frame->PopupMenuFrameLayout->actions())
        if (action->text() == QLatin1String("Export Chart to PDF..."))
            exportItem = action;
    ASSERT_NE(exportItem, nullptr);
    // The action titles the current link and asks for the file; the answer here is Cancel.
    QTimer answer;
    // The timer repeats, so it keeps looking until the file dialog is visible. It has to be
    // started before trigger(), which does not return while the dialog is open.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
                dialog->reject();
    });
    answer.start(50);
    exportItem->trigger();
    answer.stop();
    EXPECT_FALSE(QFile::exists(path));
    // The cancelled action has left the doughnut's link current and titled, so exporting that link
    // straight to a known path shows the title the action gave it.
    frame->dxComponentPrinterFrameLayoutChart->currentLink<Ui::ChartPrintLink>()->exportToPdf(path);
    EXPECT_EQ(frame->dxComponentPrinterFrameLayoutChart->currentLink<Ui::ChartPrintLink>(), frame->dxComponentPrinterFrameLayoutChartLink2);
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), 1);
    // The document's title is the one set on the frame, while the page itself still carries the
    // doughnut's own title, "Load Count".
    EXPECT_EQ(pdf.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Loads by Material"));
    const QString text = pdf.getAllText(0).text();
    EXPECT_TRUE(text.contains(QStringLiteral("Load Count"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1"))) << text.toStdString();
    // Portrait: taller than wide.
    EXPECT_GT(pdf.pagePointSize(0).height(), pdf.pagePointSize(0).width());
}

TEST_F(ChartFrame, PrintFromTheBarPopupPreviewsLandscapeWithoutTheTitleAndRestoresIt)
{
    frame->SetTitle(QStringLiteral("Loads by Material"));
    // A click on the doughnut comes first, so the check below is not met merely because the bars'
    // link was current from the start.
    frame->dxChartControl2Click();
    frame->PopupMenuFrameLayoutPopup(frame->dxChartControl1);
    ASSERT_EQ(frame->dxComponentPrinterFrameLayoutChart->currentLink<Ui::ChartPrintLink>(), frame->dxComponentPrinterFrameLayoutChartLink1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preview.pdf"));
    // Both variables start with values that the checks below reject, so a preview that never
    // opened fails the test instead of passing unnoticed.
    QPageLayout::Orientation previewed = QPageLayout::Portrait;
    QString titleDuringPreview = QStringLiteral("unset");
    whileOpen<QPrintPreviewDialog>([&] { frame->ActionFilePrint->trigger(); },
                                   [&](QPrintPreviewDialog *dialog) {
                                       // Orientation and title are read while the preview is open,
                                       // because the title is put back afterwards. The printer is
                                       // pointed at a PDF file before print(), which keeps the
                                       // pages off a real printer, and reject() then lets the
                                       // triggered action return.
                                       previewed = dialog->printer()->pageLayout().orientation();
                                       titleDuringPreview = frame->dxChartControl1XYDiagram1->title();
                                       dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
                                       dialog->printer()->setOutputFileName(path);
                                       dialog->findChild<QPrintPreviewWidget *>()->print();
                                       dialog->reject();
                                   });
    EXPECT_EQ(previewed, QPageLayout::Landscape);
    EXPECT_EQ(titleDuringPreview, QString());
    EXPECT_EQ(frame->dxChartControl1XYDiagram1->title(), QStringLiteral("Loads by Material"));
    EXPECT_EQ(frame->dxChartControl2SimpleDiagram1->title(), QStringLiteral("Load Count"));
    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    const QString text = pdf.getAllText(0).text();
    // The chart's own title would be a second occurrence, so a count of 1 shows that the bars were
    // printed without it.
    EXPECT_EQ(text.count(QStringLiteral("Loads by Material")), 1) << "only the page header carries the title: " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Gravel"))) << text.toStdString();
    EXPECT_GT(pdf.pagePointSize(0).width(), pdf.pagePointSize(0).height());
}

} // namespace
