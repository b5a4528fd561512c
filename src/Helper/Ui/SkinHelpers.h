#pragma once

#include <QColor>
#include <QMargins>
#include <QString>

namespace Ui {
struct SkinElement;
}

// Reading and adjusting the current skin (the one that draws the windows now). None of these
// raises: a missing skin, group, element or property gives false, none or the default colour.
Ui::SkinElement *GetSkinElement(const QString &group, const QString &element);
bool SetSkinElementColor(const QString &group, const QString &element, const QColor &colour);
bool SetSkinElementContentOffset(const QString &group, const QString &element, const QMargins &offset);
bool SetSkinElementContentOffsetCompact(const QString &group, const QString &element, const QMargins &offset);
QColor GetSkinColor(const QString &group, const QString &property, const QColor &defaultColour);
// Red, green and blue as six upper-case hexadecimal digits ("1E90FF").
QString ColorToHex(const QColor &colour);
// For the "[COLOR=#" markup of messages.
QString GetSkinColorHex(const QString &group, const QString &property, const QColor &defaultColour);
