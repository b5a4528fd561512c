#include "Helper/Ui/SkinHelpers.h"

#include "Platform/Ui/Core/SkinController.h"
#include "Platform/Ui/Core/Skins.h"

Ui::SkinElement *GetSkinElement(const QString &group, const QString &element)
{
    Ui::Skin *skin = Ui::SkinController::currentSkin();
    return skin ? skin->element(group, element) : nullptr;
}

namespace {

template <typename Change>
bool changeElement(const QString &group, const QString &element, Change change)
{
    Ui::SkinElement *found = GetSkinElement(group, element);
    if (found)
        change(*found);
    return found != nullptr;
}

} // namespace

bool SetSkinElementColor(const QString &group, const QString &element, const QColor &colour)
{
    return changeElement(group, element, [&](Ui::SkinElement &e) { e.color = colour; });
}

bool SetSkinElementContentOffset(const QString &group, const QString &element, const QMargins &offset)
{
    return changeElement(group, element, [&](Ui::SkinElement &e) { e.contentOffset = offset; });
}

bool SetSkinElementContentOffsetCompact(const QString &group, const QString &element, const QMargins &offset)
{
    return changeElement(group, element, [&](Ui::SkinElement &e) { e.compactContentOffset = offset; });
}

QColor GetSkinColor(const QString &group, const QString &property, const QColor &defaultColour)
{
    Ui::Skin *skin = Ui::SkinController::currentSkin();
    QColor colour;
    if (!skin || !skin->colorProperty(Ui::SkinController().skinPaletteName(), group, property, &colour))
        return defaultColour;
    return colour;
}

QString ColorToHex(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return QStringLiteral("%1%2%3")
        .arg(rgb.red(), 2, 16, QLatin1Char('0'))
        .arg(rgb.green(), 2, 16, QLatin1Char('0'))
        .arg(rgb.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString GetSkinColorHex(const QString &group, const QString &property, const QColor &defaultColour)
{
    return ColorToHex(GetSkinColor(group, property, defaultColour));
}
