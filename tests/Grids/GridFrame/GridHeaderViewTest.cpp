/*
 * Checks what a grid's own header does with captions too long for their columns, in a real window.
 * The fixture fills a memory table, builds the columns from its fields, narrows them and shows the
 * form, in that order, because the narrowing needs the columns and the sizes need a window that is
 * laid out. The tests then ask the header for the text it would draw at a given width, or send
 * help and mouse events to its viewport and read the global tooltip or the view's sorted columns.
 */
#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "GridFixtures.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridHeaderView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

// Nine tickets under the standard options in a view that shares its width among its columns,
// which the user narrowed below their captions (the grid never squeezes a caption itself).
class GridHeaderViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTickets(tickets, 9);
        tickets.findField(QStringLiteral("customer_id"))->setDisplayLabel(QStringLiteral("External Order Customer"));
        InitQGridFromFields(&form, view, &source);
        ApplyStandardViewOptions(view);
        view->options.columnAutoWidth = true;
        view->optionsChanged();
        narrowTo(60);
        form.resize(320, 300);
        view->resize(320, 300);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Setting widthChosen makes 60 pixels count as the user's choice, so the grid does not widen
    // the columns back to their captions. Nothing takes effect before columnsChanged.
    void narrowTo(int width)
    {
        for (Ui::GridColumn *c : view->columns()) {
            c->width = width;
            c->widthChosen = true;
        }
        view->columnsChanged();
    }
    // The cast gives null when the table has some other header, which the first test asserts
    // against before using it.
    Ui::GridHeaderView *header() const { return qobject_cast<Ui::GridHeaderView *>(view->table()->horizontalHeader()); }
    int section(const char *field) const { return int(view->columns().indexOf(view->findColumnByFieldName(QString::fromLatin1(field)))); }

    QWidget form;
    Ui::GridTableView *view = new Ui::GridTableView(&form);
    Data::MemTable tickets;
    Data::DataSource source{&tickets};
};

TEST_F(GridHeaderViewTest, ASqueezedCaptionIsCutAtItsEndWithAnEllipsis)
{
    ASSERT_NE(header(), nullptr) << "the view draws its own header";
    const int customer = section("customer_id");
    bool cut = false;
    // The width is an argument, so the cut can be checked without painting: at the section's own
    // size the caption is cut, at 600 pixels it fits.
    const QString shown = header()->shownText(customer, header()->sectionSize(customer), &cut);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Ext"))) << shown.toStdString() << ": the start stays";
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(header()->shownText(customer, 600, &cut), QStringLiteral("External Order Customer"));
    EXPECT_FALSE(cut) << "a caption that fits is shown whole";

    // Without the view's header ellipsis the caption is cut at its end only, without the mark.
    view->options.headerEllipsis = false;
    view->optionsChanged();
    EXPECT_EQ(header()->shownText(customer, header()->sectionSize(customer), &cut), QStringLiteral("External Order Customer"));
    EXPECT_TRUE(cut);
    header()->grab(); // paints every section
}

TEST_F(GridHeaderViewTest, ACutCaptionShowsWholeAsTheTooltip)
{
    const int customer = section("customer_id");
    const QPoint at(header()->sectionViewportPosition(customer) + header()->sectionSize(customer) / 2, header()->height() / 2);
    QHelpEvent help(QEvent::ToolTip, at, header()->viewport()->mapToGlobal(at));
    // sendEvent delivers at once, so the tooltip's text can be read on the next line.
    QApplication::sendEvent(header()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("External Order Customer"));

    narrowTo(300);
    view->resize(1200, 300);
    form.resize(1200, 300);
    QApplication::processEvents();
    QHelpEvent again(QEvent::ToolTip, at, header()->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header()->viewport(), &again);
    // Qt hides a tooltip after a short delay, hence the wait instead of a direct check.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000)) << "a caption shown whole needs no tooltip";
}

TEST_F(GridHeaderViewTest, SortingByAHeaderClickStillWorks)
{
    const int net = section("net");
    // The click lands mid-section, away from the edges where a press would start a resize.
    QTest::mouseClick(header()->viewport(), Qt::LeftButton, {},
                      QPoint(header()->sectionViewportPosition(net) + header()->sectionSize(net) / 2, header()->height() / 2));
    ASSERT_EQ(view->sortedColumns().size(), 1);
    EXPECT_EQ(view->sortedColumns().first()->fieldName, QStringLiteral("net"));
    EXPECT_EQ(view->sortedColumns().first()->sortOrder(), Ui::GridSortOrder::Ascending);
}

} // namespace
