#include <QApplication>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/FlowLayout.h"

namespace {

// A tool bar longer than its line and a find field after it, as a preview's bars are: the bar
// keeps to the line (its arrow shows the rest), and the field goes on the next line, whole.
TEST(FlowLayout, AnItemLongerThanTheLineKeepsToItAndTheNextGoesBelow)
{
    QWidget panel;
    auto *flow = new Ui::FlowLayout(&panel);
    flow->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QToolBar(&panel);
    for (int i = 0; i < 12; ++i)
        bar->addAction(QStringLiteral("Action %1").arg(i));
    auto *find = new QLineEdit(&panel);
    flow->addWidget(bar);
    flow->addWidget(find);
    const int width = bar->sizeHint().width() / 2;
    ASSERT_GT(width, find->sizeHint().width());
    panel.resize(width, flow->heightForWidth(width));
    panel.show();
    QApplication::processEvents();
    EXPECT_LE(bar->geometry().right(), panel.width() - 1) << "the bar stays within its line";
    EXPECT_GE(find->geometry().top(), bar->geometry().bottom()) << "the field on the next line";
    EXPECT_LE(find->geometry().bottom(), panel.height() - 1) << "the height for the width holds both lines";
}

// A record navigator and the list's buttons after it on a line too short for the navigator's
// names: the navigator gives up room (it shows its pictures) and the buttons stay on its line;
// a button that cannot shrink still goes below when even the navigator's least leaves no room.
TEST(FlowLayout, AShrinkingItemGivesUpRoomBeforeTheNextGoesBelow)
{
    QWidget panel;
    auto *flow = new Ui::FlowLayout(&panel);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->setSpacing(4);
    auto *navigator = new Ui::DBNavigator(&panel);
    flow->addWidget(navigator);
    QList<QToolButton *> buttons;
    for (const char *glyph : {"#", "=", "+"}) {
        auto *button = new QToolButton(&panel);
        button->setText(QLatin1String(glyph));
        flow->addWidget(button);
        buttons << button;
    }
    const int named = navigator->sizeHint().width();
    const int least = navigator->minimumSizeHint().width();
    ASSERT_LT(least, named);
    int rest = 0;
    for (const QToolButton *button : buttons)
        rest += button->sizeHint().width() + 4;
    auto *first = navigator->findChild<QToolButton *>(QStringLiteral("ButtonFirst"));
    struct Case {
        const char *what;
        int width;
        bool oneLine;
        Qt::ToolButtonStyle shown;
    };
    for (const Case &c : {Case{"room for the names and the buttons", named + rest + 10, true, Qt::ToolButtonTextOnly},
                          Case{"room for the pictures and the buttons", (least + named) / 2 + rest, true, Qt::ToolButtonIconOnly},
                          Case{"room for the pictures alone", least + 2, false, Qt::ToolButtonIconOnly}}) {
        panel.resize(c.width, flow->heightForWidth(c.width));
        panel.show();
        QApplication::processEvents();
        EXPECT_EQ(buttons.last()->geometry().top() == navigator->geometry().top(), c.oneLine) << c.what;
        EXPECT_LE(buttons.last()->geometry().right(), panel.width() - 1) << c.what;
        EXPECT_LE(navigator->width(), c.width) << c.what;
        EXPECT_EQ(first->toolButtonStyle(), c.shown) << c.what;
        EXPECT_LE(buttons.last()->geometry().bottom(), panel.height() - 1) << c.what << ": the height for the width holds every line";
    }
}

} // namespace
