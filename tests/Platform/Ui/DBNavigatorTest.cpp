#include <QApplication>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/DBNavigator.h"

namespace {

// Below a wide editor grid the buttons carry their names; below a narrow one (the daily totals
// beside the weighing screen) the names would be cut to "ior Pa" and "efresl", so the buttons
// show their pictures and keep the names as tips.
TEST(DBNavigator, NamesWhereTheyFitPicturesWhereTheyWouldBeCut)
{
    QWidget host; // a grid's place, which gives the navigator its width
    host.resize(1500, 40);
    auto &navigator = *new Ui::DBNavigator(&host);
    auto *prior = navigator.findChild<QToolButton *>(QStringLiteral("ButtonPriorPage"));
    ASSERT_NE(prior, nullptr);
    EXPECT_EQ(prior->toolTip(), QStringLiteral("Prior Page"));
    EXPECT_FALSE(prior->icon().isNull());

    struct Case {
        int width;
        Qt::ToolButtonStyle style;
    };
    for (const Case &c : {Case{1400, Qt::ToolButtonTextOnly}, Case{560, Qt::ToolButtonIconOnly}, Case{1400, Qt::ToolButtonTextOnly}}) {
        navigator.resize(c.width, 30);
        host.show();
        QApplication::processEvents();
        for (QToolButton *button : navigator.findChildren<QToolButton *>()) {
            if (!button->isHidden() && !button->icon().isNull())
                EXPECT_EQ(button->toolButtonStyle(), c.style) << c.width << " " << button->objectName().toStdString();
        }
    }
}

} // namespace
