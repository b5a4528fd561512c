#include <QAction>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QDialog>
#include <functional>
#include <gtest/gtest.h>

#include "Platform/Sys/Files/IniFile.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// A layout as a screen designs it: a group of two edits and a note below.
struct Design {
    Ui::LayoutControl control;
    Ui::LayoutGroup *customer = control.root()->addGroup("GroupCustomer", "Customer");
    Ui::LayoutItem *name = customer->addItem("ItemName", "Name", new QLineEdit);
    Ui::LayoutItem *city = customer->addItem("ItemCity", "City", new QLineEdit);
    Ui::LayoutItem *note = control.root()->addItem("ItemNote", "Note", new QLineEdit);
};

QStringList order(const Ui::LayoutControl &control)
{
    QStringList names;
    for (const Ui::LayoutItemBase *item : control.absoluteItems())
        names.append(item->parentGroup()->objectName() + "/" + item->objectName());
    return names;
}

TEST(LayoutControl, ACustomisedLayoutIsRestoredByAnotherInstanceOfTheSameDesign)
{
    QByteArray saved;
    {
        Design design;
        Ui::LayoutGroup *added = design.control.createGroup(design.control.root(), 0);
        design.control.moveItem(design.note, added, 0);
        design.control.moveItem(design.city, design.customer, 0);
        design.control.setItemVisible(design.name, false);
        design.control.setItemCaption(design.customer, "Buyer");
        saved = design.control.saveLayout();
    }
    Design design;
    design.control.loadLayout(saved);
    EXPECT_EQ(order(design.control), (QStringList{"Root/dxLayoutGroupNew1", "dxLayoutGroupNew1/ItemNote",
                                                  "Root/GroupCustomer", "GroupCustomer/ItemCity", "GroupCustomer/ItemName"}));
    EXPECT_EQ(design.control.findItem("dxLayoutGroupNew1")->caption(), "New Group");
    EXPECT_FALSE(design.name->isVisible());
    EXPECT_EQ(design.customer->caption(), "Buyer");
    EXPECT_EQ(design.control.saveLayout(), saved);
}

TEST(LayoutControl, UndoStepsBackToTheDesignedLayout)
{
    Design design;
    const QByteArray designed = design.control.saveLayout();
    design.control.moveItem(design.note, design.customer, 0);
    design.control.setItemVisible(design.city, false);
    EXPECT_EQ(design.control.undoCount(), 2);
    design.control.undo();
    EXPECT_TRUE(design.city->isVisible());
    design.control.undo();
    EXPECT_FALSE(design.control.canUndo());
    EXPECT_EQ(design.control.saveLayout(), designed);
}

TEST(LayoutControl, AGroupCannotMoveIntoItselfAndRemovingAGroupKeepsItsItems)
{
    Design design;
    Ui::LayoutGroup *inner = design.customer->addGroup("GroupInner", "Inner");
    design.control.moveItem(design.customer, inner, 0);
    EXPECT_EQ(design.customer->parentGroup(), design.control.root());
    EXPECT_FALSE(design.control.canUndo());

    design.control.removeGroup(design.customer);
    EXPECT_EQ(design.name->parentGroup(), design.control.root());
    EXPECT_EQ(order(design.control), (QStringList{"Root/ItemName", "Root/ItemCity", "Root/GroupInner", "Root/ItemNote"}));
    EXPECT_NE(design.name->control(), nullptr);
}

TEST(LayoutControl, ItemsTheFileDoesNotNameKeepTheirPlace)
{
    Design design;
    design.control.loadLayout("[ItemNote]\nParent=GroupCustomer\nIndex=0\n[ItemGone]\nParent=Root\nIndex=0\n");
    EXPECT_EQ(order(design.control), (QStringList{"Root/GroupCustomer", "GroupCustomer/ItemNote",
                                                  "GroupCustomer/ItemName", "GroupCustomer/ItemCity"}));
}

} // namespace

namespace {

// A control that, when it gets the focus, shows another control in a place of the layout: the
// weighing screen's fields bring their record inspector in view that way.
class FocusShowsDetail : public QLineEdit {
public:
    FocusShowsDetail(Ui::LayoutControl &layout, Ui::LayoutItem *place, QWidget *detail) : m_layout(layout), m_place(place), m_detail(detail) {}
    int entered = 0;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        ++entered;
        m_layout.beginUpdate();
        if (QWidget *previous = m_place->replaceControl(m_detail)) {
            previous->hide();
            previous->setParent(&m_layout);
        }
        m_layout.endUpdate();
    }

private:
    Ui::LayoutControl &m_layout;
    Ui::LayoutItem *m_place;
    QWidget *m_detail;
};

TEST(LayoutControl, ARebuildThatHidesTheFocusedControlKeepsItsFocusAndRunsNoHandlerOfTheOthers)
{
    Ui::LayoutControl control;
    Ui::LayoutItem *place = control.root()->addItem("ItemPlace", "Detail", new QLineEdit);
    auto *detailA = new QLineEdit;
    auto *detailB = new QLineEdit;
    auto *first = new FocusShowsDetail(control, place, detailA);
    auto *second = new FocusShowsDetail(control, place, detailB);
    control.root()->addItem("ItemFirst", "First", first);
    control.root()->addItem("ItemSecond", "Second", second);
    control.show();
    control.activateWindow();
    QApplication::processEvents();
    first->setFocus();
    QApplication::processEvents();
    const int secondEntered = second->entered;

    // A change of the layout made while the focused control is hidden for the rebuild.
    control.setItemCaption(place, "Inspector");
    control.rebuildIfPending();
    QApplication::processEvents();
    EXPECT_TRUE(first->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_EQ(second->entered, secondEntered) << "the focus did not walk through the other controls";
    EXPECT_EQ(place->control(), detailA);
}

// A screen states its items' enabling and captions after every change of the ticket: stating
// them again lays nothing out, a shown caption takes its new text in place (also after a
// rebuild made new labels), and a real change of the enabling is laid out.
TEST(LayoutControl, StatingAnItemsStateAgainLaysNothingOutAndACaptionChangesInPlace)
{
    Design design;
    design.control.show();
    design.control.rebuildIfPending();
    int layouts = 0;
    QObject::connect(&design.control, &Ui::LayoutControl::layoutChanged, [&] { ++layouts; });
    const auto captionText = [&] {
        auto *label = design.control.findChild<QLabel *>("ItemNameCaption");
        return label ? label->text() : QStringLiteral("(no caption)");
    };

    design.name->setEnabled(true);
    design.city->setVisible(true);
    design.name->setCaption("Full name");
    QApplication::processEvents();
    EXPECT_EQ(layouts, 0);
    EXPECT_EQ(captionText(), "Full name");

    design.control.rebuild();
    ASSERT_EQ(layouts, 1);
    design.name->setCaption("Name on the ticket");
    QApplication::processEvents();
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(captionText(), "Name on the ticket");

    design.name->setEnabled(false);
    QApplication::processEvents();
    EXPECT_EQ(layouts, 2);
    EXPECT_FALSE(design.name->control()->isEnabled());
    EXPECT_TRUE(design.city->control()->isEnabled());
}

// A group's caption box: the user's click and the program's setting both tell the change; the
// unticked group's items are disabled and come back enabled, except one disabled on its own.
TEST(LayoutControl, ACaptionCheckBoxDisablesTheGroupsItemsWhileUnticked)
{
    Design design;
    design.customer->setCaptionCheckBox(true);
    design.city->setEnabled(false);
    QList<bool> told;
    QObject::connect(design.customer, &Ui::LayoutGroup::captionCheckStateChanged, [&](bool checked) { told << checked; });
    design.control.show();
    design.control.rebuildIfPending();
    auto *box = design.control.findChild<QGroupBox *>("GroupCustomer");
    ASSERT_TRUE(box && box->isCheckable() && box->isChecked());
    auto *name = design.name->control();
    auto *city = design.city->control();
    EXPECT_TRUE(name->isEnabled());

    box->setChecked(false); // the user's click
    EXPECT_FALSE(design.customer->isCaptionChecked());
    EXPECT_FALSE(name->isEnabled());
    design.customer->setCaptionChecked(true);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(name->isEnabled());
    EXPECT_FALSE(city->isEnabled()) << "disabled on its own";
    design.customer->setCaptionChecked(true);
    EXPECT_EQ(told, (QList<bool>{false, true})) << "only changes are told";

    // A rebuild keeps the state.
    design.customer->setCaptionChecked(false);
    design.control.rebuild();
    box = design.control.findChild<QGroupBox *>("GroupCustomer");
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(name->isEnabled());
    box->setChecked(true);
    EXPECT_TRUE(name->isEnabled());
}

// A button bound to an action looks as its action is through every build of the layout: a tool
// button of a default action, and a push button that follows its action by hand and names it.
// Switching the item or its group off greys it as any control; on again, it is as its action is,
// and a click does what the look says.
TEST(LayoutControl, AButtonBoundToAnActionLooksAsItsActionIsThroughEveryBuild)
{
    Ui::LayoutControl control;
    Ui::LayoutGroup *bar = control.root()->addGroup("GroupBar", "Bar");
    QAction mail("Email");
    mail.setEnabled(false);
    auto *email = new QToolButton;
    email->setDefaultAction(&mail);
    auto *print = new QPushButton("Print");
    QAction printing("Print");
    printing.setEnabled(false);
    print->setEnabled(false);
    print->setProperty(Ui::LayoutControl::BoundActionProperty, QVariant::fromValue<QObject *>(&printing));
    QObject::connect(&printing, &QAction::changed, print, [&] { print->setEnabled(printing.isEnabled()); });
    QObject::connect(print, &QPushButton::clicked, &printing, &QAction::trigger);
    auto *plain = new QToolButton;
    struct Case {
        const char *what;
        QWidget *widget;
        Ui::LayoutItem *item;
    } cases[] = {
        {"tool button of its action", email, bar->addItem("ItemEmail", "", email)},
        {"push button following its action", print, bar->addItem("ItemPrint", "Print", print)},
        {"button of no action", plain, bar->addItem("ItemPlain", "", plain)},
    };
    const auto expectEnabled = [&](std::initializer_list<bool> enabled, const char *when) {
        auto wanted = enabled.begin();
        for (const Case &c : cases)
            EXPECT_EQ(c.widget->isEnabled(), *wanted++) << c.what << ", " << when;
    };
    control.show();
    control.rebuildIfPending();
    expectEnabled({false, false, true}, "first build");
    control.rebuild();
    expectEnabled({false, false, true}, "built again");

    for (const Case &c : cases)
        c.item->setEnabled(false);
    control.rebuildIfPending();
    expectEnabled({false, false, false}, "items off");
    for (const Case &c : cases)
        c.item->setEnabled(true);
    control.rebuildIfPending();
    expectEnabled({false, false, true}, "items on again");

    bar->setEnabled(false);
    control.rebuildIfPending();
    mail.setEnabled(true);
    printing.setEnabled(true);
    bar->setEnabled(true);
    control.rebuildIfPending();
    expectEnabled({true, true, true}, "group on again, the actions on");
    // A click does what the look says.
    int sent = 0;
    QObject::connect(&mail, &QAction::triggered, [&] { ++sent; });
    QTest::mouseClick(email, Qt::LeftButton);
    EXPECT_EQ(sent, 1);
    mail.setEnabled(false);
    printing.setEnabled(false);
    control.rebuild();
    expectEnabled({false, false, true}, "the actions off, built again");
    QTest::mouseClick(email, Qt::LeftButton);
    EXPECT_EQ(sent, 1);
}

// A control its screen keeps off by hand (no action, its item on) stays off through every build:
// built again, its item or its group switched off and on. Switched on by its screen, even while
// its item is off, it is on once its item is; an item switched off still greys it.
TEST(LayoutControl, AControlItsScreenSwitchedOffStaysOffThroughEveryBuild)
{
    Design design;
    QWidget *name = design.name->control();
    QWidget *city = design.city->control();
    name->setEnabled(false); // before the first build, as a screen's design does
    design.control.show();
    design.control.rebuildIfPending();
    struct Step {
        const char *what;
        std::function<void()> change;
        bool name, city;
    } steps[] = {
        {"first build", [] {}, false, true},
        {"built again", [&] { design.control.rebuild(); }, false, true},
        {"its item off", [&] { design.name->setEnabled(false); }, false, true},
        {"its item on again", [&] { design.name->setEnabled(true); }, false, true},
        {"the group off", [&] { design.customer->setEnabled(false); }, false, false},
        {"the group on again", [&] { design.customer->setEnabled(true); }, false, true},
        {"the city switched off by hand, built again", [&] { city->setEnabled(false); design.control.rebuild(); }, false, false},
        {"the name's item off, the name switched on by hand", [&] { design.name->setEnabled(false); name->setEnabled(true); }, false, false},
        {"the name's item on again", [&] { design.name->setEnabled(true); }, true, false},
        {"the city on by hand, its item off", [&] { city->setEnabled(true); design.city->setEnabled(false); }, true, false},
        {"the city's item on again", [&] { design.city->setEnabled(true); }, true, true},
    };
    for (const Step &step : steps) {
        step.change();
        design.control.rebuildIfPending();
        EXPECT_EQ(name->isEnabled(), step.name) << "name, " << step.what;
        EXPECT_EQ(city->isEnabled(), step.city) << "city, " << step.what;
    }
}

// A screen that switches a control through the layout is obeyed whatever the layout was when it
// did: switched off while its item or its group is off, the control stays off when they come
// back; switched on while they are off, it comes back on with them; switched while they are on, it
// follows at once, without a build.
TEST(LayoutControl, AControlSwitchedByItsScreenWhileItsItemIsOffComesBackAsTheScreenLeftIt)
{
    Design design;
    QWidget *name = design.name->control();
    QWidget *city = design.city->control();
    design.control.show();
    design.control.rebuildIfPending();
    const auto screen = [](QWidget *control, bool on) { Ui::LayoutControl::setControlEnabled(control, on); };
    struct Step {
        const char *what;
        std::function<void()> change;
        bool name, city;
    } steps[] = {
        {"first build", [] {}, true, true},
        {"the name off by its screen", [&] { screen(name, false); }, false, true},
        {"the name on by its screen", [&] { screen(name, true); }, true, true},
        {"the name's item off, then the name off by its screen", [&] { design.name->setEnabled(false); design.control.rebuildIfPending(); screen(name, false); }, false, true},
        {"the name's item on again", [&] { design.name->setEnabled(true); }, false, true},
        {"built again", [&] { design.control.rebuild(); }, false, true},
        {"the group off, then the city off by its screen", [&] { design.customer->setEnabled(false); design.control.rebuildIfPending(); screen(city, false); }, false, false},
        {"the group on again", [&] { design.customer->setEnabled(true); }, false, false},
        {"the name's item off, then the name on by its screen", [&] { design.name->setEnabled(false); design.control.rebuildIfPending(); screen(name, true); }, false, false},
        {"the name's item on again", [&] { design.name->setEnabled(true); }, true, false},
        {"the city on by its screen, the group off", [&] { screen(city, true); design.customer->setEnabled(false); }, false, false},
        {"the group on again", [&] { design.customer->setEnabled(true); }, true, true},
    };
    for (const Step &step : steps) {
        step.change();
        design.control.rebuildIfPending();
        EXPECT_EQ(name->isEnabled(), step.name) << "name, " << step.what;
        EXPECT_EQ(city->isEnabled(), step.city) << "city, " << step.what;
    }
}

TEST(LayoutControl, AGroupWithAnExpandButtonCollapsesToItsCaptionAndKeepsItsHeight)
{
    Design design;
    design.customer->setExpandButton(true);
    design.customer->setAlignVert(Ui::LayoutGroup::AlignVert::Fixed);
    design.customer->setHeight(120);
    design.control.resize(400, 600);
    design.control.show();
    design.control.rebuildIfPending();
    auto *button = design.control.findChild<QToolButton *>("GroupCustomerExpandButton");
    ASSERT_NE(button, nullptr);
    auto *built = design.control.findChild<QWidget *>("GroupCustomer");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->height(), 120);
    EXPECT_TRUE(design.name->control()->isVisibleTo(&design.control));

    QList<bool> told;
    QObject::connect(design.customer, &Ui::LayoutGroup::expandedChanged, [&](bool expanded) { told << expanded; });
    button->click(); // the user's click; the layout follows once the click is done
    QCoreApplication::processEvents();
    design.control.rebuildIfPending();
    EXPECT_FALSE(design.customer->isExpanded());
    EXPECT_FALSE(design.name->control()->isVisibleTo(&design.control)) << "collapsed, only the caption shows";
    EXPECT_TRUE(design.note->control()->isVisibleTo(&design.control));
    EXPECT_EQ(told, QList<bool>{false});

    // A new height reaches a shown group at once.
    design.customer->setExpanded(true);
    design.control.rebuildIfPending();
    design.customer->setHeight(90);
    EXPECT_EQ(design.control.findChild<QWidget *>("GroupCustomer")->maximumHeight(), 90);
}

// A click on a group's caption is told wherever the layout shows the caption; a click inside
// the group's box is not.
TEST(LayoutControl, AClickOnAGroupsCaptionIsToldWhereverTheCaptionShows)
{
    enum class Shown { BoxTitle, CaptionLine, BesideExpandButton };
    for (Shown shown : {Shown::BoxTitle, Shown::CaptionLine, Shown::BesideExpandButton}) {
        Design design;
        design.customer->setShowBorder(shown == Shown::BoxTitle);
        design.customer->setExpandButton(shown == Shown::BesideExpandButton);
        int clicks = 0;
        QObject::connect(design.customer, &Ui::LayoutGroup::captionClicked, [&] { ++clicks; });
        design.control.resize(400, 300);
        design.control.show();
        design.control.rebuildIfPending();
        auto *built = design.control.findChild<QWidget *>("GroupCustomer");
        ASSERT_NE(built, nullptr);
        QWidget *target = built;
        QPoint at;
        if (auto *box = qobject_cast<QGroupBox *>(built)) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            at = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box).center();
        } else {
            QLabel *caption = nullptr;
            for (QLabel *label : built->findChildren<QLabel *>())
                if (label->text() == "Customer")
                    caption = label;
            ASSERT_NE(caption, nullptr) << int(shown);
            target = caption;
            at = caption->rect().center();
        }
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        EXPECT_EQ(clicks, 1) << int(shown);
        QTest::mouseClick(target, Qt::RightButton, {}, at);
        EXPECT_EQ(clicks, 1) << int(shown) << ": only the left button clicks";
        if (shown == Shown::BoxTitle) {
            QTest::mouseClick(built, Qt::LeftButton, {}, QPoint(built->width() / 2, built->height() - 4));
            EXPECT_EQ(clicks, 1) << "a click inside the box is not on its caption";
        }
    }
}

// A group that asks for a width with a bound takes that width where there is more room, kept to
// the left, and less where there is less; the space kept above a group shows in any direction.
TEST(LayoutControl, AnAskedWidthIsTakenUpToItsBoundAndTheSpaceAboveAGroupIsKept)
{
    Design design;
    design.customer->setWidth(240);
    design.customer->setMaximumWidth(240);
    design.customer->setOffsetTop(4);
    design.control.resize(600, 300);
    design.control.show();
    design.control.rebuildIfPending();
    QApplication::processEvents();
    auto *built = design.control.findChild<QWidget *>("GroupCustomer");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->width(), 240);
    EXPECT_EQ(built->mapTo(design.control.widget(), QPoint(0, 0)).x(), 0) << "kept to the left";
    EXPECT_EQ(built->mapTo(design.control.widget(), QPoint(0, 0)).y(), 4) << "the space above it";
    design.control.resize(180, 300);
    QApplication::processEvents();
    EXPECT_LE(built->width(), 180) << "a narrower place narrows it";
    EXPECT_GT(built->width(), 0);

    // Beside another group the space is kept all the same.
    design.control.root()->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    design.control.resize(600, 300);
    design.control.rebuildIfPending();
    QApplication::processEvents();
    built = design.control.findChild<QWidget *>("GroupCustomer");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->mapTo(design.control.widget(), QPoint(0, 0)).y(), 4);
}

// A tabbed group on a place narrower than its row of tabs: one that shows its tabs whole keeps
// every tab in view and is as wide as the row; any other keeps to the place, the tabs past its
// width behind scroll arrows.
TEST(LayoutControl, AGroupThatShowsItsTabsWholeIsAsWideAsItsRowOfTabs)
{
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "tabs whole" : "scroll arrows");
        Design design;
        design.customer->setTabbed(true);
        design.customer->setShowsTabsWhole(whole);
        design.name->setCaption("A page with a long caption");
        design.city->setCaption("Another page with a long caption");
        design.control.resize(160, 300);
        design.control.show();
        design.control.rebuildIfPending();
        QApplication::processEvents();
        auto *tabs = design.control.findChild<QTabWidget *>("GroupCustomer");
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 2);
        const QTabBar *bar = tabs->tabBar();
        const int row = bar->tabRect(0).width() + bar->tabRect(1).width();
        ASSERT_GT(row, 160) << "the row of tabs is wider than the place";
        bool arrowsShown = false;
        for (const QToolButton *arrow : bar->findChildren<QToolButton *>())
            arrowsShown = arrowsShown || arrow->isVisible();
        if (whole) {
            EXPECT_GE(tabs->width(), row);
            EXPECT_FALSE(arrowsShown);
            for (int tab = 0; tab < tabs->count(); ++tab)
                EXPECT_TRUE(bar->rect().contains(bar->tabRect(tab))) << "tab " << tab << " cut";
        } else {
            EXPECT_LT(tabs->width(), row);
            EXPECT_TRUE(arrowsShown);
        }
    }
}

// A row that wraps: on a narrow place its items go on in the next line, each with its caption
// beside its control; wide enough, they stand side by side.
TEST(LayoutControl, AWrappingRowKeepsEachCaptionBesideItsControlOnTheNextLine)
{
    Design design;
    design.customer->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    design.customer->setWrapItems(true);
    design.control.resize(900, 300);
    design.control.show();
    design.control.rebuildIfPending();
    QApplication::processEvents();
    const auto place = [&design](const char *name) {
        const auto *widget = design.control.findChild<QWidget *>(name);
        return widget ? QRect(widget->mapTo(design.control.widget(), QPoint(0, 0)), widget->size()) : QRect();
    };
    const auto *nameCaption = design.control.findChild<QLabel *>("ItemNameCaption");
    const auto *cityCaption = design.control.findChild<QLabel *>("ItemCityCaption");
    ASSERT_NE(nameCaption, nullptr) << "the caption of a wrapping row's item";
    ASSERT_NE(cityCaption, nullptr);
    EXPECT_EQ(nameCaption->text(), "Name");
    EXPECT_TRUE(cityCaption->isVisible());
    QWidget *name = design.name->control();
    QWidget *city = design.city->control();
    EXPECT_EQ(name->parentWidget(), nameCaption->parentWidget()) << "caption and control go together";
    EXPECT_EQ(place("ItemCityCaption").top(), place("ItemNameCaption").top()) << "side by side when wide";

    const int oneItem = nameCaption->parentWidget()->sizeHint().width();
    design.control.resize(oneItem + 40, 300);
    QApplication::processEvents();
    const QRect nameRow = nameCaption->parentWidget()->geometry();
    const QRect cityRow = cityCaption->parentWidget()->geometry();
    EXPECT_GE(cityRow.top(), nameRow.bottom()) << "the second item on the next line";
    EXPECT_LT(cityCaption->geometry().right(), city->geometry().left()) << "its caption still before its control";
    EXPECT_LE(cityRow.right(), design.control.viewport()->width()) << "within the place, not past its edge";
}

// The side of a screen, as an editor's inspector column: a group that fills it, with a bound
// width, an expand button and a marked-up caption, over a control that takes the height.
struct SideDesign {
    Ui::LayoutControl control;
    Ui::LayoutGroup *lists = control.root()->addGroup("GroupLists", "Lists");
    Ui::LayoutItem *list = lists->addItem("ItemList", "List", new QLineEdit);
    Ui::LayoutGroup *side = control.root()->addGroup("GroupSide", "Side");
    Ui::LayoutGroup *inspector = side->addGroup("GroupInspector", "[B][COLOR=#ff0000]Customer[/COLOR][/B]");
    QWidget *rows = new QWidget;
    Ui::LayoutItem *item = inspector->addItem("ItemRows", "Rows", rows);
    SideDesign()
    {
        control.root()->setDirection(Ui::LayoutGroup::Direction::Horizontal);
        for (Ui::LayoutGroup *plain : {lists, side}) {
            plain->setShowBorder(false);
            plain->setCaptionVisible(false);
            plain->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
        }
        inspector->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
        inspector->setExpandButton(true);
        inspector->setWidth(240);
        inspector->setMaximumWidth(240);
        item->setCaptionVisible(false);
        rows->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        control.resize(800, 500);
        control.show();
        control.rebuildIfPending();
        QApplication::processEvents();
    }
    QWidget *built(const char *name) const { return control.findChild<QWidget *>(name); }
};

// The caption shows its markup beside the expand button, on one line above the items; collapsed,
// the group keeps to the top of its place at its caption line's height and within its width.
TEST(LayoutControl, ACollapsedGroupKeepsToTheTopOfItsPlaceAtItsCaptionsHeight)
{
    SideDesign design;
    QWidget *box = design.built("GroupInspector");
    QWidget *side = design.built("GroupSide");
    auto *caption = qobject_cast<QLabel *>(design.built("GroupInspectorCaption"));
    auto *button = design.control.findChild<QToolButton *>("GroupInspectorExpandButton");
    ASSERT_TRUE(box && side && caption && button);
    EXPECT_TRUE(caption->text().contains("color:#ff0000")) << caption->text().toStdString();
    EXPECT_FALSE(caption->text().contains("[B]"));
    const QRect captionAt(caption->mapTo(box, QPoint(0, 0)), caption->size());
    const QRect buttonAt(button->mapTo(box, QPoint(0, 0)), button->size());
    EXPECT_TRUE(captionAt.center().y() >= buttonAt.top() && captionAt.center().y() <= buttonAt.bottom()) << "one line";
    EXPECT_LT(captionAt.bottom(), design.rows->mapTo(box, QPoint(0, 0)).y());
    EXPECT_EQ(box->width(), 240);
    EXPECT_GT(box->height(), 400) << "expanded, it fills the side";
    // A new title takes its place without a rebuild, which would move the focus.
    design.inspector->setCaption("[B]Order[/B]");
    QApplication::processEvents();
    design.control.rebuildIfPending();
    EXPECT_EQ(design.built("GroupInspectorCaption"), caption) << "changed in place";
    EXPECT_EQ(caption->text(), "<b>Order</b>");

    button->click();
    QCoreApplication::processEvents();
    design.control.rebuildIfPending();
    QApplication::processEvents();
    box = design.built("GroupInspector");
    side = design.built("GroupSide");
    button = design.control.findChild<QToolButton *>("GroupInspectorExpandButton");
    ASSERT_TRUE(box && side && button);
    EXPECT_FALSE(design.inspector->isExpanded());
    EXPECT_FALSE(design.rows->isVisibleTo(&design.control));
    EXPECT_LE(box->mapTo(side, QPoint(0, 0)).y(), 2) << "at the top of its place, not in the middle";
    EXPECT_LE(box->height(), box->sizeHint().height()) << "its caption line's height";
    EXPECT_LT(box->height(), 3 * button->height());
    EXPECT_LE(box->width(), 240);
    EXPECT_GT(box->width(), button->width());
}

// A collapsed group is collapsed again when the layout is read back; groups that cannot collapse
// write no such state.
TEST(LayoutControl, TheSavedLayoutKeepsWhetherAGroupIsCollapsed)
{
    QByteArray saved;
    {
        SideDesign design;
        design.inspector->setExpanded(false);
        saved = design.control.saveLayout();
    }
    const Sys::IniFile ini = Sys::IniFile::parse(saved);
    EXPECT_EQ(ini.value("GroupInspector", "Expanded"), "False");
    EXPECT_FALSE(ini.contains("GroupSide", "Expanded"));
    SideDesign design;
    ASSERT_TRUE(design.inspector->isExpanded());
    design.control.loadLayout(saved);
    EXPECT_FALSE(design.inspector->isExpanded());
    design.control.rebuildIfPending();
    EXPECT_FALSE(design.rows->isVisibleTo(&design.control));
}

// The customisation form names a group by the text its marked-up caption shows; a change of
// another item leaves the markup as it is, and a caption the user types replaces it.
TEST(LayoutControl, TheCustomisationFormShowsTheTextOfAMarkedUpCaption)
{
    SideDesign design;
    design.control.setCustomization(true);
    QDialog *form = design.control.customizationForm();
    ASSERT_NE(form, nullptr);
    auto *tree = form->findChild<QTreeWidget *>();
    ASSERT_NE(tree, nullptr);
    const QList<QTreeWidgetItem *> nodes = tree->findItems("Customer", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(nodes.size(), 1);
    const QList<QTreeWidgetItem *> lists = tree->findItems("List", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(lists.size(), 1);
    lists[0]->setCheckState(0, Qt::Unchecked); // the user's click
    EXPECT_FALSE(design.list->isVisible());
    EXPECT_EQ(design.inspector->caption(), "[B][COLOR=#ff0000]Customer[/COLOR][/B]");
    tree->findItems("Customer", Qt::MatchExactly | Qt::MatchRecursive).value(0)->setText(0, "Buyer");
    EXPECT_EQ(design.inspector->caption(), "Buyer");
    design.control.setCustomization(false);
}

// An item the customisation form would otherwise name by nothing but its name from the code is
// named by the words of what it holds; a saved layout that emptied a caption is read the same way.
TEST(LayoutControl, TheCustomisationFormNamesAnItemWithoutCaptionByTheWordsOfItsControl)
{
    struct Case {
        const char *name;
        std::function<QWidget *()> control;
        const char *caption;
        const char *shown;
    };
    auto button = [](const char *text, const char *name = "") {
        return [=] {
            auto *pushButton = new QPushButton(QString::fromUtf8(text));
            pushButton->setObjectName(QLatin1String(name));
            return static_cast<QWidget *>(pushButton);
        };
    };
    auto withToolTip = [](const char *tip) {
        return [=] {
            auto *edit = new QLineEdit;
            edit->setToolTip(QLatin1String(tip));
            return static_cast<QWidget *>(edit);
        };
    };
    const Case cases[] = {
        {"a caption of its own", button("Lock"), "Lock Weight", "Lock Weight"},
        {"a button's text without its shortcut mark", button("&New"), "", "New"},
        {"an ampersand a button shows", button("Save && Print"), "", "Save & Print"},
        {"a label's rich text as one line", [] { return static_cast<QWidget *>(new QLabel("<b>Scale</b><br>1")); }, "", "Scale 1"},
        {"a tool tip where the control shows no text", withToolTip("Typed tare"), "", "Typed tare"},
        {"a button named by its own name says what it is", button("cxButtonLock", "cxButtonLock"), "", "Control"},
        {"a place holder's text run together as a name", [] { return static_cast<QWidget *>(new QLabel("TicketInbound")); }, "", "Control"},
        {"a caption that is the item's name", button(""), "dxLayoutItemShown", "Control"},
        {"no control", [] { return static_cast<QWidget *>(nullptr); }, "", "Empty Space"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Ui::LayoutControl control;
        control.root()->addItem("dxLayoutItemShown", QLatin1String(c.caption), c.control());
        control.root()->addGroup("dxLayoutGroupAround", QString());
        control.setCustomization(true);
        auto *tree = control.customizationForm()->findChild<QTreeWidget *>();
        ASSERT_NE(tree, nullptr);
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        EXPECT_EQ(tree->topLevelItem(0)->text(0), QLatin1String(c.shown));
        EXPECT_EQ(tree->topLevelItem(1)->text(0), "Group");
        // Hiding the item through the tree leaves its caption as the screen gave it.
        tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        EXPECT_FALSE(control.root()->items().value(0)->isVisible());
        EXPECT_EQ(control.root()->items().value(0)->caption(), QLatin1String(c.caption));
        control.setCustomization(false);
    }
    // A site's saved layout keeps the empty caption the item had when it was saved.
    Ui::LayoutControl control;
    Ui::LayoutItem *lock = control.root()->addItem("dxLayoutItemLock", "Lock Weight", new QPushButton("Lock"));
    control.loadLayout("[dxLayoutItemLock]\nParent=Root\nIndex=0\nCaption=\n");
    ASSERT_EQ(lock->caption(), "");
    control.setCustomization(true);
    EXPECT_EQ(control.customizationForm()->findChild<QTreeWidget *>()->topLevelItem(0)->text(0), "Lock");
    control.setCustomization(false);
}

// A record editor's design: tabbed edit controls, one page far taller than the other, above its
// list and the list's navigator, in a control lower than the tall page.
struct EditorDesign {
    explicit EditorDesign(bool scrollsPages)
    {
        control.resize(600, 300);
        tabs->setTabbed(true);
        tabs->setScrollsPages(scrollsPages);
        auto *pictures = new QWidget;
        pictures->setMinimumHeight(500);
        tabs->addGroup("GroupGeneral", "General")->addItem("ItemTruck", "Truck ID:", new QLineEdit);
        tabs->addGroup("GroupIdentification", "Identification")->addItem("ItemPictures", "Pictures", pictures);
        auto *list = new QTreeWidget;
        list->setMinimumHeight(80);
        control.root()->addItem("ItemList", "List", list)->setCaptionVisible(false);
        control.root()->addItem("ItemNavigator", "Navigator", navigator)->setCaptionVisible(false);
    }
    // Whether the navigator stands wholly in the control's view, the page not scrolled.
    bool navigatorInView()
    {
        control.show();
        QApplication::processEvents();
        const QRect place(navigator->mapTo(control.viewport(), QPoint(0, 0)), navigator->size());
        return control.viewport()->rect().contains(place);
    }
    Ui::LayoutControl control;
    Ui::LayoutGroup *tabs = control.root()->addGroup("GroupEditControls", "Edit Controls");
    QPushButton *navigator = new QPushButton("First");
};

TEST(LayoutControl, TabsThatScrollTheirPagesLeaveTheListAndItsNavigatorInView)
{
    {
        EditorDesign pushed(false);
        EXPECT_FALSE(pushed.navigatorInView()) << "the design no longer shows what the pages' scrolling mends";
    }
    EditorDesign editor(true);
    EXPECT_TRUE(editor.navigatorInView());
    auto *tabs = editor.control.findChild<QTabWidget *>("GroupEditControls");
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    const auto *page = qobject_cast<QScrollArea *>(tabs->currentWidget());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->verticalScrollBar()->isVisible()) << "the pictures' page scrolls";
    EXPECT_TRUE(editor.navigatorInView());
}

// A layout a site saved before the pages scrolled names the same groups: loaded, the pages
// scroll all the same.
TEST(LayoutControl, ALayoutSavedBeforeThePagesScrolledLoadsAndTheyScroll)
{
    QByteArray saved;
    {
        EditorDesign before(false);
        saved = before.control.saveLayout();
    }
    EditorDesign editor(true);
    editor.control.loadLayout(saved);
    EXPECT_EQ(editor.control.findItem("GroupEditControls"), editor.tabs);
    EXPECT_TRUE(editor.navigatorInView());
    const auto *tabs = editor.control.findChild<QTabWidget *>("GroupEditControls");
    ASSERT_NE(tabs, nullptr);
    EXPECT_NE(qobject_cast<QScrollArea *>(tabs->currentWidget()), nullptr);
}

// The layout built again (a field shown or hidden as the record's state changes) gives the tall
// page the same width at once: the bar stands beside it from the start, not an event later, so
// its controls do not come back a bar wider.
TEST(LayoutControl, APageThatScrollsKeepsItsWidthWhenTheLayoutIsBuiltAgain)
{
    EditorDesign editor(true);
    editor.tabs->setItemIndex(1);
    ASSERT_TRUE(editor.navigatorInView());
    const auto pictures = [&editor] {
        const auto *tabs = editor.control.findChild<QTabWidget *>("GroupEditControls");
        return tabs ? qobject_cast<QScrollArea *>(tabs->currentWidget()) : nullptr;
    };
    ASSERT_NE(pictures(), nullptr);
    const int width = pictures()->widget()->width();
    ASSERT_TRUE(pictures()->verticalScrollBar()->isVisible());
    editor.control.findItem("ItemTruck")->setVisible(false);
    QApplication::processEvents();
    ASSERT_NE(pictures(), nullptr);
    EXPECT_TRUE(pictures()->verticalScrollBar()->isVisible());
    EXPECT_EQ(pictures()->widget()->width(), width);
}

// A group whose items scroll in a box of their own, above a list and its navigator: in a low
// control the box gives up height and the navigator stays in view; with room to spare the box is
// as high as its items and shows no bar.
TEST(LayoutControl, AGroupThatScrollsItsItemsGivesUpHeightToTheListBelowIt)
{
    for (const int height : {300, 800}) {
        SCOPED_TRACE(height);
        Ui::LayoutControl control;
        control.resize(600, height);
        Ui::LayoutGroup *ticket = control.root()->addGroup("GroupTicket", "Ticket");
        ticket->setScrollsContent(true);
        auto *fields = new QWidget;
        fields->setMinimumHeight(400);
        ticket->addItem("ItemFields", "Fields", fields)->setCaptionVisible(false);
        auto *list = new QTreeWidget;
        list->setMinimumHeight(80);
        control.root()->addItem("ItemList", "List", list)->setCaptionVisible(false);
        auto *navigator = new QPushButton("First");
        control.root()->addItem("ItemNavigator", "Navigator", navigator)->setCaptionVisible(false);
        control.show();
        QApplication::processEvents();
        const QRect place(navigator->mapTo(control.viewport(), QPoint(0, 0)), navigator->size());
        EXPECT_TRUE(control.viewport()->rect().contains(place));
        const auto *box = control.findChild<QScrollArea *>("GroupTicketScroll");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->verticalScrollBar()->isVisible(), height < 400 + 80);
        if (height > 400 + 80) {
            EXPECT_EQ(box->height(), box->widget()->sizeHint().height()) << "as high as its items";
        }
        EXPECT_GE(list->height(), 80);
    }
}

// A cell of a list on the layout open for typing as the layout is rebuilt (a field's change shows
// or hides an item of the screen while the clerk has just opened the next cell): the cell stays
// open with what was typed and the keys, and nothing reaches the row before the cell closes.
TEST(LayoutControl, ARebuildKeepsAListsCellOpenWithItsTypingAndTheKeys)
{
    Ui::LayoutControl control;
    QStandardItemModel rows(2, 2);
    rows.setData(rows.index(0, 1), QStringLiteral("Gravel"));
    auto *list = new QTableView;
    list->setModel(&rows);
    Ui::LayoutItem *note = control.root()->addItem("ItemNote", "Note", new QLineEdit);
    control.root()->addItem("ItemList", "Rows", list);
    control.resize(500, 400);
    control.show();
    control.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&control));
    QApplication::processEvents();
    list->setFocus();
    list->setCurrentIndex(rows.index(0, 1));
    list->edit(rows.index(0, 1));
    QApplication::processEvents();
    auto *cell = list->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(cell, nullptr) << "the cell opens for typing";
    cell->selectAll();
    QTest::keyClicks(cell, QStringLiteral("Basalt"));

    note->setVisible(false);
    control.rebuildIfPending();
    QApplication::processEvents();
    QPointer<QLineEdit> stillOpen = list->viewport()->findChild<QLineEdit *>();
    ASSERT_TRUE(stillOpen && stillOpen->isVisible()) << "the rebuild closed the cell";
    EXPECT_EQ(stillOpen->text(), "Basalt");
    EXPECT_EQ(QApplication::focusWidget(), stillOpen.data()) << "the keys left the cell";
    EXPECT_EQ(rows.data(rows.index(0, 1)).toString(), "Gravel") << "the typing reached the row before the cell closed";
    QTest::keyClick(stillOpen.data(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(rows.data(rows.index(0, 1)).toString(), "Basalt");
}

} // namespace
