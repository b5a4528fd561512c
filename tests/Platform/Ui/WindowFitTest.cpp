/*
 * Builds small windows that hold a known fault of layout or wording, or none, and compares what
 * WindowFitFaults returns with the lines expected. A fault line gives its kind, the widget's name
 * and its text in quotes, and can end in a measure or a reason in brackets. Several tests are
 * tables of cases run by one loop, which builds a fresh window, shows it, lets the events run and
 * then looks, because the check works on laid-out widgets. The lists are compared whole and in
 * order, so one fault too many fails a case just as a missing one does.
 */
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/PageButtonRow.h"
#include "Platform/Ui/Navigation/NavBar.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "support/Display/WindowFit.h"

namespace {

// The area the windows are checked against, placed at the origin as the windows are. The last test
// expects a screen of this size to be 1024 by 600.
const QRect Small(QPoint(0, 0), SmallScreen);

// The faults without their measures, which depend on the fonts of the machine.
QStringList Named(const QStringList &faults)
{
    // The measure is the last thing in a line, so the cut is made at the last " (" and a text with
    // brackets of its own stays whole: of "Imperial (US)" followed by a measure only the measure
    // goes. A line without " (" is kept as it is, since lastIndexOf gives -1 and left(-1) returns
    // the entire string. A line whose only bracket is in its text would lose part of the text.
    QStringList named;
    for (const QString &fault : faults)
        named << fault.left(fault.lastIndexOf(QStringLiteral(" (")));
    return named;
}

// Makes a child at a fixed place, with the object name that the expected faults quote. The parent
// owns it, and being made before the window is shown it appears with the window. The geometry is
// in the parent's coordinates and no layout moves it, so the pixel sums in the cases hold. The
// widget type needs a constructor that takes just the parent.
template <typename Widget>
Widget *Add(QWidget *parent, const char *name, QRect geometry)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// The user accounts page in the area that scrolls it: its list of users, higher than the area;
// the page's layout, for what stands below the list.
QVBoxLayout *AccountsPage(QScrollArea *area)
{
    // The content is stretched to the view but not made smaller than its minimum, so the area
    // scrolls as soon as the layout needs more height than the view has.
    area->setWidgetResizable(true);
    auto *content = new QWidget;
    // The fault expected for the marked row of buttons names FrameSettingsUserEditASAButtons,
    // which is this name with Buttons after it, so the two have to be kept in step.
    content->setObjectName("FrameSettingsUserEditASA");
    auto *page = new QVBoxLayout(content);
    auto *users = new QTreeWidget(content);
    // The areas that hold this page are at most 240 px high, so whatever a case adds below the
    // list starts out of view.
    users->setMinimumHeight(400);
    page->addWidget(users);
    area->setWidget(content);
    return page;
}

// A date field as a range's start or end stands before a day is chosen: blank, a day before any
// ticket its least.
void BlankDateField(QWidget *window, const char *name, int width)
{
    auto *field = Add<QDateEdit>(window, name, {10, 10, width, 30});
    field->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    // The minimum comes before the date, which is read back from it further down.
    field->setMinimumDate(QDate(1900, 1, 1));
    // Qt shows the special text in place of the date only while the date equals the minimum. An
    // empty special text would count as none at all and the field would show its first day, so one
    // blank is used.
    field->setSpecialValueText(QStringLiteral(" "));
    field->setDate(field->minimumDate());
}

// One row of a table. The builder gets a window that is not shown yet and fills it; the faults are
// the full list in the order they are reported, empty where the window is fine. The first test
// compares them without the bracket at the end, the test of words with it.
struct FitCase {
    const char *what;
    std::function<void(QWidget *window)> build;
    QStringList faults;
};

// Each window holds one fault (or none) and is looked at on the small screen.
TEST(WindowFit, NamesEachFaultByItsWidgetAndText)
{
    // The cases come in kinds: a text cut in its own widget, a widget clipped by what holds it,
    // and things a scroll moves out of view. Many faults have a counterpart near them that looks
    // alike and expects an empty list, which keeps the check from reporting too much.
    const std::vector<FitCase> cases = {
        {"a whole window",
         [](QWidget *w) {
             Add<QLabel>(w, "cxLabelDestination", {10, 10, 300, 30})->setText("Destination");
             Add<QPushButton>(w, "cxButtonPrint", {10, 50, 120, 30})->setText("&Print");
             Add<QLineEdit>(w, "cxEditDate", {10, 90, 300, 30})->setText("31 Dec 2026 11:21");
         },
         {}},
        {"a label too narrow for its caption",
         [](QWidget *w) { Add<QLabel>(w, "cxLabelDestination", {10, 10, 40, 30})->setText("Destination"); },
         {R"(cut: cxLabelDestination "Destination")"}},
        {"a text the program shortened",
         [](QWidget *w) { Add<QLabel>(w, "cxLabelAddress", {10, 10, 300, 30})->setText(QStringLiteral("Address: 192.0.\u2026")); },
         {QStringLiteral("cut: cxLabelAddress \"Address: 192.0.\u2026\"")}},
        {"a path shortened in its middle, whole in its tool tip",
         [](QWidget *w) {
             // The tool tip's first line starts with "/srv/scales/" and ends with "/Reports", the
             // two parts on either side of the ellipsis, so the whole path can be read there. The
             // second line of the tip must not spoil that match.
             auto *label = Add<QLabel>(w, "cxLabelFolder", {10, 10, 300, 30});
             label->setText(QStringLiteral("/srv/scales/\u2026/Reports"));
             label->setToolTip(QStringLiteral("/srv/scales/north yard/2026/Reports\nThis folder is located on the Server"));
         },
         {}},
        {"a path shortened in its middle whose tool tip is another's",
         [](QWidget *w) {
             auto *label = Add<QLabel>(w, "cxLabelFolder", {10, 10, 300, 30});
             label->setText(QStringLiteral("/srv/scales/\u2026/Reports"));
             // The start agrees with the label, but the end is "/Queries" where the label has
             // "/Reports". The tip is not the whole of this text, so the ellipsis counts as a cut.
             label->setToolTip(QStringLiteral("/srv/scales/north yard/2026/Queries"));
         },
         {QStringLiteral("cut: cxLabelFolder \"/srv/scales/\u2026/Reports\"")}},
        {"a button too narrow for its caption",
         [](QWidget *w) { Add<QPushButton>(w, "cxButtonNet", {10, 10, 30, 30})->setText("Net Weight"); },
         {R"(cut: cxButtonNet "Net Weight")"}},
        {"a name under its icon lower than its button",
         [](QWidget *w) {
             // The icon of 24 px takes the button's whole height of 24 px, so nothing is left for
             // the two lines under it. The expected text has a real line break in its raw string,
             // as the caption has.
             auto *button = Add<QToolButton>(w, "dxNavBar1ItemExport", {10, 10, 90, 24});
             button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
             button->setIcon(w->style()->standardIcon(QStyle::SP_DialogSaveButton));
             button->setIconSize(QSize(24, 24));
             button->setText("Export\nGrid");
         },
         {R"(cut: dxNavBar1ItemExport "Export
Grid")"}},
        {"a date cut in its field",
         [](QWidget *w) { Add<QLineEdit>(w, "cxEditDate", {10, 10, 60, 30})->setText("31 Dec 2026 11:21"); },
         {R"(cut: cxEditDate "31 Dec 2026 11:21")"}},
        // Not chosen yet, the range's fields show nothing; the day they are given is to fit. The
        // format's digits are as wide as each other: the first day of the year is the widest.
        {"a blank date field too narrow for its days",
         [](QWidget *w) { BlankDateField(w, "cxDateEditStart", 60); },
         {QStringLiteral("cut: QLineEdit in cxDateEditStart \"01.01.%1\"").arg(QDate::currentDate().year())}},
        {"a blank date field with room for its days",
         [](QWidget *w) { BlankDateField(w, "cxDateEditEnd", 160); },
         {}},
        {"a folder cut under its field's buttons",
         [](QWidget *w) {
             auto *edit = Add<QLineEdit>(w, "cxButtonEditReports", {10, 10, 300, 30});
             edit->setText(QStringLiteral("/home/operator/Reports"));
             // Room for the text alone, not for it and the two buttons.
             edit->resize(edit->fontMetrics().horizontalAdvance(edit->text()) + 24, 30);
             // The actions are added after the width was set, so the field stays at the text's
             // width plus 24 px while each trailing action takes its room from the text.
             edit->addAction(w->style()->standardIcon(QStyle::SP_DialogResetButton), QLineEdit::TrailingPosition);
             edit->addAction(w->style()->standardIcon(QStyle::SP_DirOpenIcon), QLineEdit::TrailingPosition);
         },
         {R"(cut: cxButtonEditReports "/home/operator/Reports")"}},
        {"a tool bar too short for its buttons",
         [](QWidget *w) {
             // With text alone the width of each button follows from its word. In 70 px the bar
             // has room for "Print", and the three actions it cannot show are expected in the
             // order they were added.
             auto *bar = Add<QToolBar>(w, "PreviewToolBar", {10, 10, 70, 30});
             bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
             for (const char *text : {"Print", "Export PDF", "Zoom In", "Close"})
                 bar->addAction(QLatin1String(text));
         },
         {QStringLiteral("hidden: PreviewToolBar \"Export PDF\""), QStringLiteral("hidden: PreviewToolBar \"Zoom In\""),
          QStringLiteral("hidden: PreviewToolBar \"Close\"")}},
        {"a button of neither caption nor picture, its picture missing from its list",
         [](QWidget *w) {
             // This one has no text, icon or arrow, so its tool tip is the only thing that tells
             // which button is meant, and the fault quotes it.
             Add<QToolButton>(w, "NavigatorButton17", {10, 10, 24, 24})->setToolTip("Export");
             // An icon, an arrow or a coloured background is enough to look at, so this button and
             // the two after it are not reported as blank.
             auto *drawn = Add<QToolButton>(w, "NavigatorButton16", {40, 10, 24, 24});
             drawn->setIcon(w->style()->standardIcon(QStyle::SP_DialogSaveButton));
             Add<QToolButton>(w, "ScrollLeft", {70, 10, 24, 24})->setArrowType(Qt::LeftArrow);
             // A colour's swatch shows its colour.
             Add<QPushButton>(w, "PropFrameColor", {100, 10, 80, 24})->setStyleSheet("background-color: #000000; color: white");
         },
         {R"(blank: NavigatorButton17 "Export")"}},
        {"a choice cut in its box",
         [](QWidget *w) { Add<QComboBox>(w, "cxComboUnit", {10, 10, 70, 30})->addItem("Imperial (US)"); },
         {R"x(cut: cxComboUnit "Imperial (US)")x"}},
        {"a group's title wider than the group",
         [](QWidget *w) { Add<QGroupBox>(w, "dxLayoutGroupMap", {10, 10, 40, 100})->setTitle("Map of the customer"); },
         {R"(cut: dxLayoutGroupMap "Map of the customer")"}},
        {"a column too narrow for its caption",
         [](QWidget *w) {
             // The heading belongs to an inner widget, so the fault names it by its class and its
             // holder: "QHeaderView in cxGridIncomplete".
             auto *table = Add<QTableWidget>(w, "cxGridIncomplete", {10, 10, 400, 200});
             table->setColumnCount(1);
             table->setHorizontalHeaderLabels({"Invoice Number"});
             table->setColumnWidth(0, 40);
         },
         {R"(cut: QHeaderView in cxGridIncomplete "Invoice Number")"}},
        {"a value too wide for its column",
         [](QWidget *w) {
             // The first column has 60 px for "41" and the second 50 px for a date with its time.
             // Just the date is expected, which shows that each value is held against its own
             // column's width.
             auto *table = Add<QTableWidget>(w, "cxGridTickets", {10, 10, 400, 200});
             table->setColumnCount(2);
             table->setRowCount(1);
             table->setHorizontalHeaderLabels({"No.", "Date"});
             table->setItem(0, 0, new QTableWidgetItem("41"));
             table->setItem(0, 1, new QTableWidgetItem("31 Dec 2026 11:21"));
             table->setColumnWidth(0, 60);
             table->setColumnWidth(1, 50);
         },
         {R"(cut: cxGridTickets "31 Dec 2026 11:21")"}},
        {"a value too wide for its column, the list's first column hidden",
         [](QWidget *w) {
             auto *table = Add<QTableWidget>(w, "cxGridTicketInbound", {10, 10, 400, 200});
             table->setColumnCount(2);
             table->setRowCount(1);
             table->setHorizontalHeaderLabels({"Serial", "Driver"});
             table->setItem(0, 0, new QTableWidgetItem("17"));
             table->setItem(0, 1, new QTableWidgetItem("Maximilian Bartholomew-Fitzgerald"));
             // With column 0 hidden, the first column on screen has the logical index 1. The name
             // must be measured against that column's 120 px, and the hidden "17" must not be
             // reported.
             table->setColumnHidden(0, true);
             table->setColumnWidth(1, 120);
         },
         {R"(cut: cxGridTicketInbound "Maximilian Bartholomew-Fitzgerald")"}},
        {"values whole in their columns, a row hidden",
         [](QWidget *w) {
             auto *table = Add<QTableWidget>(w, "cxGridTickets", {10, 10, 400, 200});
             table->setColumnCount(1);
             table->setRowCount(2);
             table->setHorizontalHeaderLabels({"Date"});
             table->setItem(0, 0, new QTableWidgetItem("31 Dec"));
             table->setItem(1, 0, new QTableWidgetItem("31 Dec 2026 11:21"));
             // The column fits the short date with 20 px to spare and not the long one below it.
             // The long one stands in the hidden row, where nobody sees it, so no fault is due.
             table->setColumnWidth(0, table->fontMetrics().horizontalAdvance("31 Dec") + 20);
             table->setRowHidden(1, true);
         },
         {}},
        {"a name in a tree's first column, indented",
         [](QWidget *w) {
             auto *tree = Add<QTreeWidget>(w, "treeFolders", {10, 10, 400, 200});
             tree->setHeaderLabels({"Name", "Size"});
             auto *item = new QTreeWidgetItem(tree, {"default_ticket-2025.fr3", "12 KB"});
             tree->addTopLevelItem(item);
             // Room for the text and its margins, not for them and the indentation too.
             tree->setColumnWidth(0, tree->fontMetrics().horizontalAdvance(item->text(0)) + 10);
             // Its rows laid out, as a shown tree's are.
             tree->doItemsLayout();
         },
         {R"(cut: treeFolders "default_ticket-2025.fr3")"}},
        {"a button beyond the right edge of the screen",
         [](QWidget *w) { Add<QPushButton>(w, "cxButtonNew", {980, 10, 100, 30})->setText("New"); },
         {R"(off screen: cxButtonNew "New")"}},
        {"a button its panel cuts off",
         [](QWidget *w) {
             // The button runs from 60 to 150 in a panel 100 px wide, so its last 50 px are
             // clipped by the parent although the window has room for them.
             auto *panel = Add<QWidget>(w, "panelButtons", {10, 10, 100, 40});
             Add<QPushButton>(panel, "cxButtonPrint", {60, 0, 90, 30})->setText("Print");
         },
         {R"(hidden: cxButtonPrint "Print")"}},
        {"a description's second line below the end of its tab page",
         [](QWidget *w) {
             // The label starts at 150 on a page of about 165 px, which leaves some 15 px of it in
             // view. Its own size is right, so the fault can be found only by looking at the page
             // that holds it.
             auto *tabs = Add<QTabWidget>(w, "cxPageControlNewItem", {10, 10, 300, 200});
             auto *page = new QWidget;
             tabs->addTab(page, "New Item");
             auto *label = new QLabel(page);
             label->setObjectName("cxLabelMaterialDescription");
             label->setWordWrap(true);
             label->setText("Soft red winter wheat, number two grade, cleaned and dried for the mill");
             // As high as its lines (three at this width), but low on a page about 165 px high.
             label->setGeometry(10, 150, 200, label->heightForWidth(200));
         },
         {R"(cut: cxLabelMaterialDescription "Soft red winter wheat, number two grade, cleaned and dried for the mill")"}},
        {"a caption its frame cuts off at the right",
         [](QWidget *w) {
             // The label runs from 60 to 260 in a frame 100 px wide, so 40 px of it are in view.
             // Clipping by the holder is called "cut" for a text to be read and "hidden" for a
             // button, as in the panel's case above.
             auto *frame = Add<QFrame>(w, "panelHeader", {10, 10, 100, 40});
             Add<QLabel>(frame, "cxLabelDestination", {60, 5, 200, 30})->setText("Destination");
         },
         {R"(cut: cxLabelDestination "Destination")"}},
        {"a description on a page that scrolls up and down, below its view",
         [](QWidget *w) {
             // A label centres its text from top to bottom, so the letters of this one, which runs
             // from 190 to 230, stand around 210. The view ends at 200 or just above, so the text
             // is wholly below it and is reached by scrolling.
             auto *area = Add<QScrollArea>(w, "dxLayoutControl1", {10, 10, 300, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(600);
             Add<QLabel>(content, "cxLabelMaterialDescription", {10, 190, 200, 40})->setText("Wheat");
             area->setWidget(content);
         },
         {}},
        {"a caption and a field half under the foot of a page that scrolls up and down",
         [](QWidget *w) {
             // The view ends at 200 or just above. The caption runs from 190 to 210, the field
             // from 185 to 215 and the check box from 192 to 216, so the foot crosses all three,
             // and a reader sees only their upper parts.
             auto *area = Add<QScrollArea>(w, "dxLayoutControl1", {10, 10, 300, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(600);
             Add<QLabel>(content, "cxLabelStart", {10, 190, 100, 20})->setText("Start:");
             Add<QLineEdit>(content, "cxDateEditStart", {120, 185, 150, 30})->setText("31 Dec 2026");
             Add<QCheckBox>(content, "cxCheckBoxTimes", {10, 192, 250, 24})->setText("Include times");
             // Wholly below the view: reached by scrolling.
             Add<QLabel>(content, "cxLabelEnd", {10, 300, 100, 20})->setText("End:");
             area->setWidget(content);
         },
         {R"(cut: cxLabelStart "Start:")", R"(cut: cxDateEditStart "31 Dec 2026")", R"(cut: cxCheckBoxTimes "Include times")"}},
        {"a group's title, tabs and a list's headings half under the foot of a page that scrolls up and down",
         [](QWidget *w) {
             // The group, the tabs and the list start at 188, so some 10 px of each are above the
             // foot, within the title, the tabs and the headings. Only these captions are
             // reported; the bodies below them may run out of view, since the page scrolls to
             // them.
             auto *area = Add<QScrollArea>(w, "cxScrollBoxScale", {10, 10, 400, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(600);
             Add<QGroupBox>(content, "cxGroupBoxDisplay", {10, 188, 120, 100})->setTitle("Display");
             auto *tabs = Add<QTabWidget>(content, "cxPageControlDisplay", {140, 188, 120, 100});
             tabs->addTab(new QWidget, "Layout");
             auto *table = Add<QTableWidget>(content, "cxGridScales", {270, 188, 120, 100});
             table->setColumnCount(1);
             table->setHorizontalHeaderLabels({"Name"});
             // Wholly below the view: reached by scrolling.
             Add<QGroupBox>(content, "cxGroupBoxOptional", {10, 320, 120, 100})->setTitle("Optional");
             area->setWidget(content);
         },
         {R"(cut: cxGroupBoxDisplay "Display")", R"(cut: QTabBar in cxPageControlDisplay "Layout")", R"(cut: QHeaderView in cxGridScales "Name")"}},
        {"a page's row of buttons at the foot of the page it scrolls",
         [](QWidget *w) {
             QVBoxLayout *page = AccountsPage(Add<QScrollArea>(w, "cxTabSheetAccountsScroll", {10, 10, 400, 200}));
             // The row is a plain layout without any mark. With two buttons side by side both are
             // reported, while one button alone at the foot, as in a later case, is not.
             auto *buttons = new QHBoxLayout;
             buttons->addStretch();
             for (const char *caption : {"New", "Delete"}) {
                 auto *button = new QToolButton(page->parentWidget());
                 button->setObjectName(QStringLiteral("cxButton") + QLatin1String(caption));
                 button->setText(QLatin1String(caption));
                 buttons->addWidget(button);
             }
             page->addLayout(buttons);
         },
         {R"(scrolled away: cxButtonNew "New")", R"(scrolled away: cxButtonDelete "Delete")"}},
        {"a page's row of buttons that the page marks, at the foot of the page it scrolls",
         [](QWidget *w) {
             QVBoxLayout *page = AccountsPage(Add<QScrollArea>(w, "cxTabSheetAccountsScroll", {10, 10, 400, 200}));
             // The marked row is reported with a single button in it, which a plain button at the
             // foot would not be. The button has no object name, so the fault gives its class and
             // the name of the row.
             auto *buttons = new Ui::PageButtonRow(page->parentWidget());
             auto *save = new QToolButton;
             save->setText("Save");
             buttons->addButton(save);
             page->addWidget(buttons);
             // The stretch comes after the row, so the row is not the last item in the page's
             // layout and is still to be reported.
             page->addStretch();
         },
         {R"(scrolled away: QToolButton in FrameSettingsUserEditASAButtons "Save")"}},
        {"a page's row of buttons lifted below the page's scroll, and a button of the content at its foot",
         [](QWidget *w) {
             // The holder's layout has no margins and at first holds the area alone. It gives the
             // lifted row a place beside the scroll instead of inside it.
             auto *holder = Add<QWidget>(w, "cxTabSheetAccounts", {10, 10, 400, 240});
             auto *holderLayout = new QVBoxLayout(holder);
             holderLayout->setContentsMargins(0, 0, 0, 0);
             auto *area = new QScrollArea(holder);
             holderLayout->addWidget(area);
             QVBoxLayout *page = AccountsPage(area);
             // One button alone at the foot is the content's, reached by scrolling.
             auto *browse = new QPushButton("Browse...", page->parentWidget());
             browse->setObjectName("cxButtonBrowse");
             page->addWidget(browse);
             auto *buttons = new Ui::PageButtonRow(page->parentWidget());
             for (const char *caption : {"New", "Save"}) {
                 auto *button = new QToolButton;
                 button->setText(QLatin1String(caption));
                 buttons->addButton(button);
             }
             page->addWidget(buttons);
             // Called when the row has its buttons and its place on the page. Lifted into the
             // holder, "New" and "Save" stay in view however the page is scrolled, so neither is
             // expected as scrolled away.
             Ui::PageButtonRow::LiftBelow(page->parentWidget(), holder);
         },
         {}},
        {"a page that scrolls sideways",
         [](QWidget *w) {
             // The content is not resizable here and keeps its least width of 600 px in an area
             // 300 px wide, so the area shows a horizontal bar. The fault is the area's own, with
             // an empty text.
             auto *area = Add<QScrollArea>(w, "dxLayoutControl1", {10, 10, 300, 200});
             auto *content = new QWidget;
             content->setMinimumSize(600, 100);
             Add<QLineEdit>(content, "cxEditName", {10, 10, 560, 30});
             area->setWidget(content);
         },
         {R"(scroll bar: dxLayoutControl1 "")"}},
        // The row's last button, its menu's arrow, reaches past the side of the page's view into
        // the page's scroll bar: the view cuts what stands under the bar.
        {"a menu button reaching under the scroll bar of the page that scrolls it up and down",
         [](QWidget *w) {
             auto *area = Add<QScrollArea>(w, "dxLayoutControlFrameLayout", {10, 10, 400, 200});
             area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
             auto *content = new QWidget;
             // As wide as the area itself and not as its view, so the right end of the content
             // lies under the vertical bar. The horizontal bar is switched off, so this does not
             // add a fault for scrolling sideways.
             content->resize(area->width(), 600);
             // The area is 400 px wide, so the button runs from 260 to 396 and its arrow is in the
             // strip the bar takes. Two faults are due: the view clips the button, and the bar
             // stands where it would be.
             auto *button = Add<QToolButton>(content, "cxButtonWeighOut", {area->width() - 140, 10, 136, 28});
             button->setText("Complete Ticket");
             button->setPopupMode(QToolButton::MenuButtonPopup);
             button->setMenu(new QMenu(button));
             area->setWidget(content);
         },
         {R"(hidden: cxButtonWeighOut "Complete Ticket")", R"(under scroll bar: cxButtonWeighOut "Complete Ticket")"}},
        // A panel that scrolls laid over the end of a row: its bar stands over the arrow.
        {"a menu button's arrow under the scroll bar of a panel laid over it",
         [](QWidget *w) {
             auto *button = Add<QToolButton>(w, "cxButtonWeighOut", {10, 10, 136, 28});
             button->setText("Complete Ticket");
             button->setPopupMode(QToolButton::MenuButtonPopup);
             button->setMenu(new QMenu(button));
             // Made after the button, the panel is stacked above it. The panel ends at 150 with
             // its bar at that edge, over the arrow of a button that ends at 146. The two are
             // siblings, so no view clips the button and only the bar is reported.
             auto *panel = Add<QScrollArea>(w, "dxLayoutGroupTicketScroll", {0, 0, 150, 200});
             panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
             panel->setFrameShape(QFrame::NoFrame);
             panel->viewport()->setGeometry(0, 0, 0, 0);
         },
         {R"(under scroll bar: cxButtonWeighOut "Complete Ticket")"}},
        // A bar beside a row stands clear of it; a list's buttons in its rows scroll with its
        // data under its own bar.
        {"a button beside a scroll bar, and one in a list's row under the list's bar",
         [](QWidget *w) {
             Add<QPushButton>(w, "cxButtonPrint", {10, 10, 100, 30})->setText("Print");
             // The button ends at 110 and the bar starts at 112, so the two stand side by side
             // with 2 px between them.
             Add<QScrollBar>(w, "cxScrollBarWeights", {112, 10, 14, 200})->setOrientation(Qt::Vertical);
             auto *list = Add<QTableWidget>(w, "cxGridTickets", {200, 10, 300, 200});
             list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
             list->setRowCount(20);
             list->setColumnCount(1);
             list->horizontalHeader()->setStretchLastSection(true);
             auto *open = new QPushButton("Open");
             open->setObjectName("cxButtonOpen");
             // Wider than the list's 300 px, so the button does reach under the list's own bar.
             // Both belong to the same list, and that overlap must not count.
             open->setMinimumWidth(400);
             list->setCellWidget(0, 0, open);
         },
         {}},
        {"tabs low on a page that scrolls up and down",
         [](QWidget *w) {
             // The tabs start at 700 in a view 200 px high. Tabs are content that the user scrolls
             // to, unlike a row of buttons that act on the whole page, so nothing is expected.
             auto *area = Add<QScrollArea>(w, "cxTabSheetEmailScroll", {10, 10, 300, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(900);
             auto *tabs = Add<QTabWidget>(content, "cxPageControlSalutations", {10, 700, 260, 150});
             tabs->addTab(new QWidget, "Ticket");
             tabs->addTab(new QWidget, "Invoice");
             area->setWidget(content);
         },
         {}},
        {"a report page being designed, wider than its view",
         [](QWidget *w) {
             // This page is larger than its area both ways and scrolls sideways too, yet no
             // "scroll bar" fault is expected as for the form above: a page being designed keeps
             // its own size.
             auto *area = Add<QScrollArea>(w, "ScrollBoxPage", {10, 10, 300, 200});
             auto *page = new QWidget;
             page->setMinimumSize(794, 1123);
             area->setWidget(page);
         },
         {}},
        {"a page that scrolls its fields up and down",
         [](QWidget *w) {
             // One button at 500 in a view 200 px high is part of the fields it stands among, and
             // the page scrolls to it.
             auto *area = Add<QScrollArea>(w, "dxLayoutControl1", {10, 10, 300, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(600);
             Add<QPushButton>(content, "cxButtonBrowse", {10, 500, 90, 30})->setText("Browse...");
             area->setWidget(content);
         },
         {}},
        {"a dialog's buttons below the end of its page",
         [](QWidget *w) {
             auto *area = Add<QScrollArea>(w, "cxScrollBoxSettings", {10, 10, 400, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(600);
             Add<QLineEdit>(content, "cxEditName", {10, 10, 300, 30});
             // The box lies at 540, far below the view, and a dialog's buttons have to be in reach
             // without scrolling. Each button is reported by itself, under its class and the name
             // of the box.
             Add<QDialogButtonBox>(content, "buttonBox", {10, 540, 300, 40})->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
             area->setWidget(content);
         },
         {R"(scrolled away: QPushButton in buttonBox "OK")", R"(scrolled away: QPushButton in buttonBox "Cancel")"}},
        {"a tool bar a page scrolls out of view",
         [](QWidget *w) {
             auto *area = Add<QScrollArea>(w, "dxLayoutControl1", {10, 10, 400, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(600);
             // The bar makes the button for its action itself, so the fault names it by class and
             // bar. Even a single button is reported here, because a tool bar acts on the page as
             // a whole.
             auto *bar = Add<QToolBar>(content, "PreviewToolBar", {10, 400, 300, 30});
             bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
             bar->addAction(QStringLiteral("Print"));
             area->setWidget(content);
         },
         {R"(scrolled away: QToolButton in PreviewToolBar "Print")"}},
        {"a list's navigator below the end of a page that scrolls up and down",
         [](QWidget *w) {
             // The list ends at 510 and the navigator starts at 520, so the view of 200 px shows
             // rows of the list and nothing of the navigator.
             auto *area = Add<QScrollArea>(w, "dxLayoutControl1", {10, 10, 600, 200});
             area->setWidgetResizable(true);
             auto *content = new QWidget;
             content->setMinimumHeight(600);
             Add<QTableWidget>(content, "cxGridTrucks", {10, 10, 560, 500});
             // Its First and Last alone, as a record editor's list shows its navigator.
             auto *navigator = Add<Ui::DBNavigator>(content, "cxDBNavigatorFrameEditor", {10, 520, 560, 30});
             using Button = Ui::DBNavigator::Button;
             // Steps through the buttons by number, so it counts on First being the lowest, Filter
             // the highest and no gap between them. All but First and Last are turned off, and
             // just these two may then be reported.
             for (int button = int(Button::First); button <= int(Button::Filter); ++button)
                 navigator->setButtonVisible(Button(button), Button(button) == Button::First || Button(button) == Button::Last);
             area->setWidget(content);
         },
         {R"(scrolled away: ButtonFirst "First")", R"(scrolled away: ButtonLast "Last")"}},
        {"a navigation bar too low even for the drop-down of its links",
         [](QWidget *w) {
             // Beside the bar's button and the group's header (36 px each) 18 px are left: the
             // links go in the drop-down, which the bar scrolls.
             auto *bar = Add<Ui::NavBar>(w, "dxNavBar1", {0, 0, 180, 90});
             bar->setCollapsed(false);
             Ui::NavBarGroup *group = bar->addGroup("dxNavBar1GroupFile", "File");
             // The full stops are taken out for the object name alone: "Email..." becomes
             // dxNavBar1ItemEmail, while the caption keeps them. The fault expected below is for
             // the drop-down, named after the group with More at its end.
             for (const char *caption : {"Home", "Print", "Email..."})
                 group->addLink(bar->addItem(QStringLiteral("dxNavBar1Item") + QString::fromLatin1(caption).remove('.'), QLatin1String(caption)));
             bar->setFixedHeight(90);
         },
         {R"(scrolled away: dxNavBar1GroupFileMore "More")"}},
    };
    // Each case gets a window of its own, destroyed with its children at the end of the round, so
    // no widget is left for the next case.
    for (const FitCase &fit : cases) {
        QWidget window;
        // At 1000 by 580 the window is within the small screen, so a fault comes from what the
        // case put in it and not from the window's size.
        window.setGeometry(0, 0, 1000, 580);
        fit.build(&window);
        window.show();
        // Showing the window queues resize and layout work. Without this pass the check would meet
        // sizes from before the layouts, scroll bars and tool bars had settled.
        QCoreApplication::processEvents();
        const QStringList faults = Named(WindowFitFaults(&window, Small));
        EXPECT_EQ(faults, fit.faults) << fit.what << "\n" << faults.join('\n').toStdString();
    }
}

// The program's words as the window shows them, each caption read whole: a double space, a known
// misspelling or "setup" for the verb, and a field's caption in lower case beside capitalised
// ones. What the site typed (a field's value) is its own and not read.
TEST(WindowFit, ReadsTheWordsOfEachCaption)
{
    // Declared before the table, because the builders that use it hold it by reference and run in
    // the loop at the end. The labels are 900 px wide to keep a sentence on one line, and y sets
    // them one below the other.
    const auto label = [](QWidget *w, const char *name, int y, const QString &text) { Add<QLabel>(w, name, {10, y, 900, 30})->setText(text); };
    const std::vector<FitCase> cases = {
        {"words a site reads as they are",
         [&](QWidget *w) {
             // Holds near misses: "Set up" as two words for the verb, and a capital after a full
             // stop.
             label(w, "cxLabelIntro", 10, "An SMTP server is essential if you want to send emails. Set up your Province.");
             // Marks around a word, blanks in the markup that the label draws as one.
             label(w, "dxFormattedLabelSystem", 50, "Your computer's <a href=\"help:x\">Measurement System</a>  is: <b>Metric</b>");
             // Two blanks, "setup" and "occured" are all in a field's value. The same words in a
             // caption would be faults; here they are the site's own and the list stays empty.
             Add<QLineEdit>(w, "cxDBTextEditName", {10, 130, 300, 30})->setText("Acme  Aggregates setup the occured");
         },
         {}},
        {"two blanks between words",
         [&](QWidget *w) { label(w, "cxLabelIntro", 10, "essential if you want  to send emails"); },
         {R"(words: cxLabelIntro "essential if you want  to send emails" (double space "t  t"))"}},
        {"two blanks after a comma, on a button",
         [](QWidget *w) { Add<QPushButton>(w, "cxButtonSend", {10, 10, 300, 30})->setText("&Send,  then close"); },
         {R"(words: cxButtonSend "Send,  then close" (double space "d,  t"))"}},
        {"a known misspelling in a group's title and a tab",
         [](QWidget *w) {
             // The group's title and the tab are on different kinds of widget, and each is read.
             // The word is quoted as written, with its capital.
             Add<QGroupBox>(w, "cxGroupBoxErrors", {10, 10, 400, 100})->setTitle("An error Occured");
             auto *tabs = Add<QTabWidget>(w, "tabsFormats", {10, 120, 400, 200});
             tabs->addTab(new QWidget, "Date Seperator");
         },
         {R"(words: cxGroupBoxErrors "An error Occured" (misspelt "Occured"))",
          R"(words: QTabBar in tabsFormats "Date Seperator" (misspelt "Seperator"))"}},
        {"a column heading misspelt",
         [](QWidget *w) {
             // The fault quotes the whole heading and then the one word that is wrong, so "items"
             // and the heading "Name" are seen to pass.
             auto *table = Add<QTableWidget>(w, "cxGridItems", {10, 10, 600, 200});
             table->setColumnCount(2);
             table->setHorizontalHeaderLabels({"Name", "Availabe items"});
         },
         {R"(words: QHeaderView in cxGridItems "Availabe items" (misspelt "Availabe"))"}},
        {"raw column names in a list's headings and a field's caption",
         [&](QWidget *w) {
             auto *table = Add<QTableWidget>(w, "cxGridContainers", {10, 10, 600, 200});
             table->setColumnCount(4);
             // Two of the four are names joined by an underscore, and each gets a fault of its
             // own. "Description" and "Net (kg)" are words for a reader and pass, brackets and
             // all.
             table->setHorizontalHeaderLabels({"row_id", "Description", "ml_uuid", "Net (kg)"});
             // The colon after a field's caption does not hide a raw name.
             label(w, "dxLayoutItemModified", 250, "last_modified:");
             // Words the site reads: a caption with an underscore among other words, or one word.
             label(w, "cxLabelFile", 290, "The file vendrel_backup.zip was kept");
             label(w, "cxLabelTare", 330, "tare");
         },
         {R"(words: QHeaderView in cxGridContainers "row_id" (a raw name: the database's name of a column, not the site's words))",
          R"(words: QHeaderView in cxGridContainers "ml_uuid" (a raw name: the database's name of a column, not the site's words))",
          R"(words: dxLayoutItemModified "last_modified:" (a raw name: the database's name of a column, not the site's words))"}},
        {"setup for the verb, in marked-up text",
         [&](QWidget *w) { label(w, "dxWizardControlPage4", 10, "If you plan to process Cash Sales, <b>setup your</b> Province."); },
         {R"(words: dxWizardControlPage4 "If you plan to process Cash Sales, setup your Province." (misspelt "setup your" (the verb is "set up")))"}},
        {"a field's caption in lower case among capitalised ones",
         [&](QWidget *w) {
             // The lower case of "email:" is wrong only beside "Name:" and "Other:". The
             // comparison spans the captions of a window, so the fault is charged to the window
             // and not to the label.
             label(w, "dxLayoutItemName", 10, "Name:");
             label(w, "dxLayoutItemEmail", 50, "email:");
             label(w, "dxLayoutItemOther", 90, "Other:");
         },
         {R"(words: window "email:" (a field's caption in lower case among capitalised ones))"}},
        {"a field's caption of signs alone, beside one in words",
         [&](QWidget *w) {
             // "Discount (%):" and "Ticket #" hold signs too, but each has a word with them.
             // "($):" has no letter at all, so it says nothing about its field.
             label(w, "dxLayoutItemItemDiscount", 10, "Discount (%):");
             label(w, "dxLayoutItemItemDiscountUnitPrice", 50, "($):");
             label(w, "dxLayoutItemTicketNumber", 90, "Ticket #");
         },
         {R"(words: dxLayoutItemItemDiscountUnitPrice "($):" (a caption without a word "($):" names nothing))"}},
        {"fields' captions all in lower case alike",
         [&](QWidget *w) {
             // The counterpart to the "email:" case: no caption here starts with a capital, so
             // lower case is the window's own style and no fault.
             label(w, "dxLayoutItemCC", 10, "cc:");
             label(w, "dxLayoutItemBCC", 50, "bcc:");
         },
         {}},
    };
    for (const FitCase &fit : cases) {
        QWidget window;
        // The fault for a caption in lower case quotes this name, as in "words: window", so the
        // window cannot stay unnamed as in the first test.
        window.setObjectName(QStringLiteral("window"));
        window.setGeometry(0, 0, 1000, 580);
        fit.build(&window);
        window.show();
        QCoreApplication::processEvents();
        // Other kinds of fault are dropped, so a label that is cut on some machine's fonts does
        // not matter here. The lines are not passed through Named, since the bracket at their end
        // gives the reason, which the cases check.
        QStringList faults = WindowFitFaults(&window, Small).filter(QStringLiteral("words: "));
        EXPECT_EQ(faults, fit.faults) << fit.what << "\n" << faults.join('\n').toStdString();
    }
}

// A caption that changed just before the look is measured as the next paint shows it: laid
// out again, not at the width of the words it had before.
TEST(WindowFit, ACaptionChangedJustBeforeTheLookIsMeasuredLaidOut)
{
    QWidget window;
    window.setGeometry(0, 0, 600, 200);
    auto *row = new QHBoxLayout(&window);
    auto *caption = new QLabel(QStringLiteral("Closed"), &window);
    caption->setObjectName(QStringLiteral("dxLayoutItemCardReaderCaption"));
    row->addWidget(caption);
    // The stretch takes the spare width, so the caption gets about the width its words need. Alone
    // in the row it would be as wide as the window, and a longer text could never be too narrow.
    row->addStretch(1);
    window.show();
    QCoreApplication::processEvents();
    // No events run between this and the look, so the label still has the width of "Closed". The
    // check has to bring the layout up to date itself.
    caption->setText(QStringLiteral("Not available"));
    const QStringList faults = WindowFitFaults(&window, Small);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // The new width is read from the label itself: the look leaves the window laid out for the new
    // words, not only its own sums.
    EXPECT_GE(caption->width(), caption->sizeHint().width());
}

// Tabs that the bar cannot show side by side are a fault, as a button off the window is: one
// beyond the bar's end, and one that reaches under the scroll arrows the bar shows over its end
// (its caption read only in part).
TEST(WindowFit, TabsBeyondTheirBarOrUnderItsArrowsAreHidden)
{
    QWidget window;
    window.setGeometry(0, 0, 600, 300);
    auto *tabs = Add<QTabWidget>(&window, "tabsScale", {10, 10, 500, 200});
    // With scroll buttons on and no shortening, tabs that do not fit keep their full width and run
    // on past the bar's end. Otherwise the bar could shorten the captions instead, which would be
    // another fault.
    tabs->setUsesScrollButtons(true);
    tabs->setElideMode(Qt::ElideNone);
    for (const char *page : {"Communication", "Scale data", "Display"})
        tabs->addTab(new QWidget, QLatin1String(page));
    window.show();
    QCoreApplication::processEvents();
    // The same tabs pass at 500 px, so the faults further down come from the narrower bar alone.
    EXPECT_TRUE(Named(WindowFitFaults(&window, Small)).isEmpty()) << "all three tabs in a bar wide enough";
    // The first tab whole left of the arrows, the second within the bar but its end under them,
    // the third beyond the bar.
    const int arrows = 2 * tabs->style()->pixelMetric(QStyle::PM_TabBarScrollButtonWidth, nullptr, tabs->tabBar());
    // Say the first two tabs are 120 and 90 px wide and each arrow 16 px: the width is 120 + 90 +
    // 16 = 226, and the arrows cover 194 to 226. The second tab ends at 210, so its last 16 px are
    // under them. The third starts at 210 and has no part left of the arrows.
    tabs->resize(tabs->tabBar()->tabRect(0).width() + tabs->tabBar()->tabRect(1).width() + arrows / 2, 200);
    QCoreApplication::processEvents();
    const QStringList faults = Named(WindowFitFaults(&window, Small));
    EXPECT_EQ(faults, (QStringList{R"(hidden: QTabBar in tabsScale "Scale data")", R"(hidden: QTabBar in tabsScale "Display")"}))
        << faults.join('\n').toStdString();
}

// A tile that cannot open says why above its caption: a hint whose word is wider than the tile,
// or whose lines run into the caption's, is cut as a caption is. The tiles shrink with the width
// of the start screen.
TEST(WindowFit, AnUnavailableTilesHintIsCutWhereItMeetsTheCaptionOrTheEdge)
{
    const QString notAvailable = QStringLiteral("Not available in this version");
    // Every word is short enough for a tile, so the width cuts none of them. It is the number of
    // lines that brings this hint down to the caption.
    const QString tooLong = QStringLiteral("Not in this one, nor in the next one, nor in the one after it, nor in any one of the next ten or so");
    struct Case {
        const char *what;
        // The width of the window, from which the tiles get theirs.
        int width;
        QString hint;
        QStringList faults;
    };
    // The first two cases differ only in width and the first and third only in the hint, so each
    // fault has one cause.
    const Case cases[] = {
        {"a tile of its full size", 900, notAvailable, {}},
        {"a tile shrunk to half", 560, notAvailable, {R"(cut: Reports "Not available in this version")"}},
        {"a hint that runs into the caption", 900, tooLong, {QStringLiteral("cut: Reports \"%1\"").arg(tooLong)}},
    };
    for (const Case &c : cases) {
        QWidget window;
        // One row of tiles, each as wide as the width leaves it.
        window.setGeometry(0, 0, c.width, 170);
        auto *control = new Ui::TileControl(&window);
        control->setGeometry(window.rect());
        Ui::TileGroup *group = control->addGroup();
        // These five fill the row beside the tile under test. Six tiles share the width, so each
        // gets at most 150 px of 900 and at most 93 px of 560.
        for (const char *name : {"Ticket", "Customers", "Trucks", "Materials", "Orders"})
            control->addItem(group, QLatin1String(name), QLatin1String(name));
        Ui::TileItem *reports = control->addItem(group, QStringLiteral("Reports"), QStringLiteral("Reports"));
        reports->setUnavailableHint(c.hint);
        reports->setEnabled(false);
        window.show();
        QCoreApplication::processEvents();
        // Laid out once more after the events, so that the tiles have the widths that belong to
        // the shown window when the hint is measured.
        control->relayout();
        const QStringList faults = WindowFitFaults(&window, Small);
        // The message gives the tile's real width and the faults with their measures, as the
        // result depends on both and on the machine's fonts.
        EXPECT_EQ(Named(faults), c.faults) << c.what << " (a tile of " << reports->width() << " px)\n" << faults.join('\n').toStdString();
    }
}

// A dialog taller than the screen is told as such, with its buttons that fall below it.
TEST(WindowFit, ADialogLargerThanTheScreenIsTooLarge)
{
    QWidget dialog;
    dialog.setObjectName("FormSendEmail");
    // The height of 640 is 40 px more than the small screen has, while the width of 500 fits. The
    // button starts at 600, the first row of pixels below the screen, so it is wholly out of sight
    // and is reported besides the dialog.
    dialog.setGeometry(0, 0, 500, 640);
    Add<QPushButton>(&dialog, "cxButtonSend", {300, 600, 90, 30})->setText("Send");
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(Named(WindowFitFaults(&dialog, Small)), QStringList({R"(too large: FormSendEmail "")", R"(off screen: cxButtonSend "Send")"}));
}

// An inspector that gives its captions half its width breaks "Registered Gross Weight" over lines
// beside a value column with room to spare; fitted to its captions it shows each on one line.
TEST(WindowFit, AnInspectorsCaptionBrokenBesideRoomToSpareIsBroken)
{
    // The two cases share one grid and one window size and differ in the call that sets the
    // caption column.
    const struct {
        const char *how;
        std::function<void(Ui::VerticalGrid &)> fit;
        QStringList faults;
    } cases[] = {
        {"half the width", [](Ui::VerticalGrid &grid) { grid.setRowHeaderWidth(grid.width() / 2); },
         {R"(broken: cxDBVerticalGrid1 "Registered Gross Weight")"}},
        {"fitted to the captions", [](Ui::VerticalGrid &grid) { Ui::FitCaptionColumn(&grid); }, {}},
    };
    for (const auto &c : cases) {
        QWidget window;
        // The window owns the grid, so the reference holds until the end of the round and nothing
        // here deletes it.
        Ui::VerticalGrid &grid = *new Ui::VerticalGrid(&window);
        grid.setObjectName("cxDBVerticalGrid1");
        grid.cellAutoHeight = true;
        grid.setVerticalScrollBarOnly();
        Ui::VerticalGridRow *category = grid.addCategoryRow(QStringLiteral("Ticket"));
        for (const char *caption : {"Name", "Registered Gross Weight"})
            grid.addEditorRow(category)->caption = QLatin1String(caption);
        // The captions were written straight into the rows after these were added, so the grid is
        // told of the change once all are in place.
        grid.rowsChanged();
        // The two rows are children of the category and show only while it is expanded; a
        // collapsed one would leave no caption to look at.
        grid.expandAll();
        // Wide enough for the caption on one line in three fifths of it, not in half.
        const int oneLine = grid.fontMetrics().horizontalAdvance(QStringLiteral("Registered Gross Weight")) + 4 + 2 * grid.indentation();
        // Take 200 px for the caption on one line: the width becomes 360, half of it is 180 and
        // too little, three fifths are 216 and enough. The frame is added on both sides so that
        // the view has this width.
        grid.resize(oneLine * 9 / 5 + 2 * grid.frameWidth(), 300);
        window.resize(grid.size());
        window.show();
        QCoreApplication::processEvents();
        // The column is set after the first pass of events, when the grid has its final width, and
        // the second pass lays the rows out again for the new column.
        c.fit(grid);
        QCoreApplication::processEvents();
        EXPECT_EQ(Named(WindowFitFaults(&window, Small)), c.faults) << c.how << WindowFitFaults(&window, Small).join(QLatin1Char(10)).toStdString();
    }
}

// A chart's name broken over lines inside a word reads as two words, a name cut to its first
// letter names nothing, and a figure drawn over another reads as neither; a name broken where
// its words end, one shortened that keeps its start and is whole in its tool tip, and figures
// apart are whole.
TEST(WindowFit, AChartsNameBrokenInAWordAndFiguresOverEachOtherAreFaults)
{
    const QString whole = QStringLiteral("CRUSHED LIMESTONE");
    // Draws a chart's name, with the whole name in its tool tip as the measure of what the drawn
    // text should say. A width of -1 means no wrapping in Qt, so lines then end only at a <br>. At
    // 40 px a word longer than the line is broken inside; the fault then quotes it without a line
    // break, as the text itself has none.
    const auto name = [&whole](QGraphicsScene &scene, const QString &html, qreal width = -1) {
        auto *text = scene.addText(QString());
        text->setHtml(html);
        text->setToolTip(whole);
        text->setTextWidth(width);
        text->setPos(10, 200);
    };
    // Makes a simple text item, where the names are rich text items. The case of the bar's figure
    // lays one kind over the other, so the check has to compare across both.
    const auto figure = [](QGraphicsScene &scene, const char *text, QPointF at) { scene.addSimpleText(QLatin1String(text))->setPos(at); };
    const struct {
        const char *how;
        std::function<void(QGraphicsScene &)> draw;
        QStringList faults;
    } cases[] = {
        {"broken by hand inside its words", [&](QGraphicsScene &scene) { name(scene, QStringLiteral("CRUSHE<br>D LIMESTO<br>NE")); },
         {QStringLiteral("broken: dxChartControl1 \"CRUSHE\nD LIMESTO\nNE\"")}},
        {"wrapped by its width inside a word", [&](QGraphicsScene &scene) { name(scene, QStringLiteral("CRUSHEDLIMESTONE"), 40); },
         {QStringLiteral("broken: dxChartControl1 \"CRUSHEDLIMESTONE\"")}},
        {"broken where its words end", [&](QGraphicsScene &scene) { name(scene, QStringLiteral("CRUSHED<br>LIMESTONE")); }, {}},
        {"shortened, whole in its tool tip", [&](QGraphicsScene &scene) { name(scene, QStringLiteral("CRUSHED<br>LIMES\u2026")); }, {}},
        {"shortened to a letter", [&](QGraphicsScene &scene) { name(scene, QStringLiteral("C...")); },
         {QStringLiteral("cut: dxChartControl1 \"C...\"")}},
        {"a bar's figure over an axis' figure",
         [&](QGraphicsScene &scene) {
             // The second figure stands 10 px to the right of this one and 2 px above it, so the
             // two cover each other almost wholly. The fault names the one drawn later.
             figure(scene, "18,000.00", {20, 20});
             scene.addText(QStringLiteral("17,000.00"))->setPos(QPointF(30, 18));
         },
         {QStringLiteral("overlap: dxChartControl1 \"17,000.00\"")}},
        {"a slice's name over the next one's",
         [&](QGraphicsScene &scene) {
             // The names are 6 px apart from top to top, less than the height of a line, so their
             // letters run into each other.
             scene.addText(QStringLiteral("MASON SAND: 1"))->setPos(QPointF(20, 150));
             scene.addText(QStringLiteral("PIT-RUN GRAVEL 3/4: 1"))->setPos(QPointF(10, 156));
         },
         {QStringLiteral("overlap: dxChartControl1 \"PIT-RUN GRAVEL 3/4: 1\"")}},
        {"figures apart",
         [&](QGraphicsScene &scene) {
             // The second figure is 40 px below the first. The third is nearly level with the
             // first but starts 180 px further right, so being in one row is not enough for an
             // overlap.
             figure(scene, "18,000.00", {20, 20});
             figure(scene, "17,000.00", {20, 60});
             scene.addText(QStringLiteral("17,000.00"))->setPos(QPointF(200, 18));
         },
         {}},
    };
    for (const auto &c : cases) {
        QWidget window;
        window.resize(400, 300);
        auto *view = new QChartView(&window);
        view->setObjectName(QStringLiteral("dxChartControl1"));
        view->setGeometry(0, 0, 400, 300);
        // The items go into the scene of the chart view itself, which owns them from then on. No
        // series is added, so the names and figures drawn here are the ones to judge.
        c.draw(*view->scene());
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(Named(WindowFitFaults(&window, Small)), c.faults) << c.how << WindowFitFaults(&window, Small).join(QLatin1Char(10)).toStdString();
    }
}

// The test program runs a test again on a headless screen of the size asked for.
TEST(WindowFit, ATestRunsAgainOnAScreenOfTheSizeAsked)
{
    // On a screen of another size the test runs itself again on the small one, passes on that
    // result with its output, and stops. In the second run the sizes agree, so this branch is
    // skipped and the run does not start a further one.
    if (ScreenSize() != SmallScreen) {
        const ScreenSizeRun run = RunCurrentTestOnScreen(SmallScreen);
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    QWidget window;
    window.resize(200, 100);
    window.show();
    QCoreApplication::processEvents();
    // The size is written out in numbers and not taken from SmallScreen, so a change of that
    // constant shows up here.
    EXPECT_EQ(window.screen()->geometry(), QRect(0, 0, 1024, 600));
}

} // namespace
