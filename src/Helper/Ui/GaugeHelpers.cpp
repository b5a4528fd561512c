/*
 * Turns stored scale type codes into gauge scales and gives access to their captions, styles,
 * value and layout. The code is converted once, when the scale is added; the caption's place then
 * follows from the kind the scale reports. Null scales and controls are accepted throughout and
 * yield null or no change.
 */
#include "Helper/Ui/GaugeHelpers.h"

#include <QStringList>
#include <optional>

#include "Platform/Ui/Controls/Gauge.h"

namespace {

Ui::GaugeScaleKind kindOf(quint8 scaleType)
{
    // The code is unsigned, so one upper bound is enough: 7 is the last valid kind, and 8 or 255
    // becomes Digital.
    return scaleType <= quint8(Ui::GaugeScaleKind::CircularWide) ? Ui::GaugeScaleKind(scaleType) : Ui::GaugeScaleKind::Digital;
}

struct CaptionPlace {
    Ui::GaugeScaleKind kind;
    // Optional because 0 is a real position, used by the left quarter dial, and so cannot also
    // mean "not set".
    std::optional<double> x;
    double y;
};

// Where each kind of dial or bar keeps its caption; a kind without X keeps the default centre.
constexpr CaptionPlace captionPlaces[] = {
    {Ui::GaugeScaleKind::Circular, std::nullopt, 0.75},
    {Ui::GaugeScaleKind::Linear, std::nullopt, 0.6},
    {Ui::GaugeScaleKind::CircularHalf, 0.1, 0.1},
    {Ui::GaugeScaleKind::CircularQuarterLeft, 0, 0.2},
    {Ui::GaugeScaleKind::CircularQuarterRight, 1, 0.2},
    {Ui::GaugeScaleKind::CircularThreeFourth, std::nullopt, 0.75},
    {Ui::GaugeScaleKind::CircularWide, std::nullopt, 0.7},
};

} // namespace

Ui::GaugeScale *AddGaugeScale(quint8 scaleType, Ui::GaugeControl *control)
{
    return control ? control->addScale(kindOf(scaleType)) : nullptr;
}

Ui::GaugeCaption *AddGaugeScaleCaption(Ui::GaugeScale *scale)
{
    if (!scale)
        return nullptr;
    for (const CaptionPlace &place : captionPlaces) {
        if (place.kind != scale->kind())
            continue;
        scale->addCaption();
        Ui::GaugeCaption &caption = scale->captions().first();
        if (place.x)
            caption.centerFactor.setX(*place.x);
        caption.centerFactor.setY(place.y);
        // A font sized in pixels reports -1 points, so 9 stands in. The result is truncated: 9
        // becomes 11 and 10 becomes 12.
        const int size = caption.font.pointSize() > 0 ? caption.font.pointSize() : 9;
        caption.font.setPointSize(int(size * 1.25));
        if (scale->control())
            scale->control()->update();
        // This points into the scale's own caption list, so adding or removing captions later can
        // leave it dangling.
        return &caption;
    }
    // Digital has no entry in the table, so it ends here without a caption being added.
    return nullptr;
}

void GetGaugeStyleNames(quint8 scaleType, QStringList &styleNames)
{
    const QStringList names = Ui::GaugeStyleNames(kindOf(scaleType));
    styleNames.clear();
    styleNames.append(names);
}

void SetGaugeScaleValue(Ui::GaugeScale *scale, float value)
{
    if (scale)
        scale->setValue(value);
}

QList<Ui::GaugeCaption> *GetGaugeScaleCaptions(Ui::GaugeScale *scale)
{
    return scale ? &scale->captions() : nullptr;
}

Ui::GaugeRectangularLayout *GetGaugeRectangularLayout(Ui::GaugeScale *scale)
{
    return scale ? &scale->optionsLayout() : nullptr;
}
