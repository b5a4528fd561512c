#include <QApplication>
#include <QLineEdit>
#include <QToolBar>
#include <gtest/gtest.h>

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

} // namespace
