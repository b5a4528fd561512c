/*
 * Exercises the gauge helpers that turn a stored numeric code into a scale, place its caption,
 * list its style names and set its layout and value. Scales are added to a GaugeControl through
 * AddGaugeScale, and the other helpers then work on the scale it returns. The last test paints the
 * control into an image to see where the scale lands.
 */
#include <QImage>
#include <QStringList>
#include <gtest/gtest.h>

#include "Helper/Ui/GaugeHelpers.h"
#include "Platform/Ui/Controls/Gauge.h"

namespace {

TEST(GaugeHelpers, EachStoredScaleTypeGivesItsKindAndUnknownOnesADigitalScale)
{
    // Codes 8 and 200 stand for unknown ones, which fall back to Digital instead of failing.
    const struct {
        int code;
        Ui::GaugeScaleKind kind;
    } cases[] = {
        {0, Ui::GaugeScaleKind::Circular},
        {1, Ui::GaugeScaleKind::Digital},
        {2, Ui::GaugeScaleKind::Linear},
        {5, Ui::GaugeScaleKind::CircularQuarterRight},
        {7, Ui::GaugeScaleKind::CircularWide},
        {8, Ui::GaugeScaleKind::Digital},
        {200, Ui::GaugeScaleKind::Digital},
    };
    // One control collects the scales of the whole loop, so the final count also proves that
    // unknown codes add a scale.
    Ui::GaugeControl control;
    for (const auto &c : cases) {
        Ui::GaugeScale *scale = AddGaugeScale(quint8(c.code), &control);
        ASSERT_NE(scale, nullptr) << c.code;
        EXPECT_EQ(scale->kind(), c.kind) << c.code;
    }
    EXPECT_EQ(control.scales().size(), qsizetype(std::size(cases)));
}

TEST(GaugeHelpers, CaptionsSitWhereTheirKindKeepsThemAndDigitalScalesGetNone)
{
    // Code 1 is left out because a digital scale gets no caption; it is checked after the loop.
    const struct {
        int code;
        double x;
        double y;
    } cases[] = {
        {0, 0.5, 0.75}, // the default X kept
        {2, 0.5, 0.6},
        {3, 0.1, 0.1},
        {4, 0, 0.2},
        {5, 1, 0.2},
        {6, 0.5, 0.75},
        {7, 0.5, 0.7},
    };
    Ui::GaugeControl control;
    for (const auto &c : cases) {
        Ui::GaugeScale *scale = AddGaugeScale(quint8(c.code), &control);
        Ui::GaugeCaption *caption = AddGaugeScaleCaption(scale);
        ASSERT_NE(caption, nullptr) << c.code;
        EXPECT_DOUBLE_EQ(caption->centerFactor.x(), c.x) << c.code;
        EXPECT_DOUBLE_EQ(caption->centerFactor.y(), c.y) << c.code;
        EXPECT_EQ(GetGaugeScaleCaptions(scale)->size(), 1);
    }
    Ui::GaugeScale *digital = AddGaugeScale(1, &control);
    EXPECT_EQ(AddGaugeScaleCaption(digital), nullptr);
    EXPECT_TRUE(digital->captions().isEmpty());
    EXPECT_EQ(AddGaugeScaleCaption(nullptr), nullptr);
}

TEST(GaugeHelpers, TheFirstCaptionsFontGrowsByAQuarterTruncated)
{
    // A quarter more with the fraction dropped: 8 gives 10, 9 gives 11.25 and so 11, 12 gives 15.
    for (const auto &[before, after] : {std::pair{8, 10}, std::pair{9, 11}, std::pair{12, 15}}) {
        Ui::GaugeControl control;
        Ui::GaugeScale *scale = AddGaugeScale(0, &control);
        Ui::GaugeCaption existing;
        existing.font.setPointSize(before);
        // With a caption already present, the helper still adds another, hence the size of 2, but
        // it places, enlarges and returns the first one.
        scale->addCaption(existing);
        Ui::GaugeCaption *caption = AddGaugeScaleCaption(scale);
        ASSERT_EQ(caption, &scale->captions().first()) << "the collection's first caption is the one placed";
        EXPECT_EQ(caption->font.pointSize(), after) << before;
        EXPECT_EQ(scale->captions().size(), 2);
    }
}

TEST(GaugeHelpers, StyleNamesReplaceWhatTheListHeld)
{
    QStringList names{QStringLiteral("left over")};
    GetGaugeStyleNames(1, names);
    EXPECT_EQ(names, Ui::GaugeStyleNames(Ui::GaugeScaleKind::Digital));
    EXPECT_FALSE(names.contains(QStringLiteral("left over")));
    // An unknown code lists the Digital names, matching the fallback of AddGaugeScale.
    GetGaugeStyleNames(250, names);
    EXPECT_EQ(names, Ui::GaugeStyleNames(Ui::GaugeScaleKind::Digital));
    GetGaugeStyleNames(0, names);
    EXPECT_EQ(names, Ui::GaugeStyleNames(Ui::GaugeScaleKind::Circular));
}

TEST(GaugeHelpers, AScaleIsPaintedInsideItsLayoutRectangle)
{
    Ui::GaugeControl control;
    control.resize(200, 60);
    // On a black background, any pixel of another colour must have been painted by the scale.
    control.setColor(Qt::black);
    Ui::GaugeScale *scale = AddGaugeScale(1, &control);
    scale->setText(QStringLiteral("88888888"));
    scale->setDigitCount(8);
    Ui::GaugeRectangularLayout *layout = GetGaugeRectangularLayout(scale);
    ASSERT_NE(layout, nullptr);
    // The factors are shares of the control's size: on 200 pixels of width the centre lies at 50
    // and the width is 100, so the scale covers 0 to 100.
    layout->centerPositionFactor = {0.25, 0.5};
    layout->sizeFactor = {0.5, 1};
    const QImage shown = control.grab().toImage();
    // Tells whether any pixel from column fromX up to, but not including, toX differs from black.
    auto drawnIn = [&shown](int fromX, int toX) {
        for (int x = fromX; x < toX; ++x)
            for (int y = 0; y < shown.height(); ++y)
                if (shown.pixelColor(x, y) != QColor(Qt::black))
                    return true;
        return false;
    };
    EXPECT_TRUE(drawnIn(0, 100)) << "the digits fill the left half";
    // Starting at 104 leaves four pixels of tolerance past the rectangle's edge at 100.
    EXPECT_FALSE(drawnIn(104, 200)) << "and nothing of them the right";
    // 12.5 is exact in binary, so passing through float loses nothing before the comparison as
    // double.
    SetGaugeScaleValue(scale, 12.5f);
    EXPECT_DOUBLE_EQ(scale->value(), 12.5);
}

} // namespace
