#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QPalette>
#include <QToolButton>
#include <gtest/gtest.h>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"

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
    EXPECT_EQ(prior->toolTip(), QStringLiteral("Previous Page"));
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
            if (!button->isHidden() && !button->icon().isNull()) {
                EXPECT_EQ(button->toolButtonStyle(), c.style) << c.width << " " << button->objectName().toStdString();
            }
        }
    }
}

// A grid's bar holds the navigator at the width it asks for, its own buttons after it and the
// rest of the room empty. A navigator set up while the bar was narrow (a grid made before its
// screen is laid out) shows its pictures until then; laid out with room for its names it shows
// them, with less room its pictures, as often as the bar changes.
TEST(DBNavigator, InAGridsBarTheNamesShowWhereTheBarHasRoomForThem)
{
    QWidget bar;
    auto *row = new QHBoxLayout(&bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Ui::DBNavigator(&bar);
    for (Ui::DBNavigator::Button hidden : {Ui::DBNavigator::Button::PriorPage, Ui::DBNavigator::Button::NextPage})
        navigator->setButtonVisible(hidden, false);
    row->addWidget(navigator);
    auto *gridLines = new QToolButton(&bar);
    gridLines->setText(QStringLiteral("#"));
    row->addWidget(gridLines);
    row->addStretch(1);
    auto *first = navigator->findChild<QToolButton *>(QStringLiteral("ButtonFirst"));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->toolButtonStyle(), Qt::ToolButtonIconOnly) << "fitted to the width of a widget not yet laid out";
    for (const int width : {1300, 250, 1300}) {
        bar.resize(width, 40);
        bar.show();
        QApplication::processEvents();
        const Qt::ToolButtonStyle shown = width > navigator->sizeHint().width() + gridLines->width() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly;
        EXPECT_EQ(first->toolButtonStyle(), shown) << "a bar of " << width << " px, the navigator " << navigator->width() << " px";
        EXPECT_LE(navigator->geometry().right(), gridLines->geometry().left()) << "the grid's button after the navigator";
    }
}

// The names' room is measured in the navigator's font: a larger font set on a navigator whose
// names just fit turns them to pictures, the smaller one back to names.
TEST(DBNavigator, AChangeOfFontFitsTheButtonsAgain)
{
    QWidget host;
    host.resize(1500, 40);
    auto &navigator = *new Ui::DBNavigator(&host);
    auto *refresh = navigator.findChild<QToolButton *>(QStringLiteral("ButtonRefresh"));
    ASSERT_NE(refresh, nullptr);
    host.show();
    // The narrowest width that still carries the names in the usual font.
    int width = 1400;
    while (width > 200) {
        navigator.resize(width - 20, 30);
        QApplication::processEvents();
        if (refresh->toolButtonStyle() != Qt::ToolButtonTextOnly)
            break;
        width -= 20;
    }
    navigator.resize(width, 30);
    QApplication::processEvents();
    ASSERT_EQ(refresh->toolButtonStyle(), Qt::ToolButtonTextOnly);
    const QFont usual = navigator.font();
    QFont larger = usual;
    larger.setPointSizeF(usual.pointSizeF() * 2);
    for (const QFont &font : {larger, usual}) {
        navigator.setFont(font);
        QApplication::processEvents();
        EXPECT_EQ(refresh->toolButtonStyle(), font == usual ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly) << font.pointSizeF();
    }
}

// Under a dark skin the arrows are drawn in the skin's text colour: the style's own dark
// pictures would all but vanish on the dark background. A light palette brings them back.
TEST(DBNavigator, UnderADarkPaletteThePicturesTakeTheTextColour)
{
    Ui::DBNavigator navigator;
    auto *next = navigator.findChild<QToolButton *>(QStringLiteral("ButtonNext"));
    ASSERT_NE(next, nullptr);
    const auto inkOf = [next] {
        // The mean colour of the picture's opaque pixels.
        const QImage picture = next->icon().pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
        double lightness = 0;
        int inked = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (const QColor pixel = picture.pixelColor(x, y); pixel.alpha() > 128) {
                    lightness += pixel.lightness();
                    ++inked;
                }
        return inked ? lightness / inked : -1.0;
    };
    const double own = inkOf();
    ASSERT_GE(own, 0);
    QPalette dark = navigator.palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x24));
    dark.setColor(QPalette::WindowText, QColor(0xf0, 0xf0, 0xf0));
    navigator.setPalette(dark);
    EXPECT_GT(inkOf(), 200) << "light arrows on the dark skin, not " << inkOf();
    navigator.setPalette(QPalette(QColor(0xf0, 0xf0, 0xf0)));
    EXPECT_NEAR(inkOf(), own, 1) << "the style's own pictures on a light skin";
}

} // namespace
