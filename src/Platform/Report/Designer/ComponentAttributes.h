#pragma once

#include <QColor>
#include <QImage>
#include <QMap>
#include <QString>

#include "Platform/Report/Layout/Layout.h"

namespace Report {

// The attributes of a page, band or object that the designer edits, by the names and in the
// forms layout files keep them ("Font.Height" = "-13", "HAlign" = "haCenter"). A save writes
// those that differ from what was read; the property panel and every undo step edit through them.
using AttributeMap = QMap<QString, QString>;

AttributeMap EditedAttributes(const Component &component);
// Sets one of those attributes from its file form; a name the component lacks changes nothing.
void SetEditedAttribute(Component &component, const QString &name, const QString &value);

// Value forms of the file.
QString LayoutNumber(double value); // whole pixels bare, others with up to five decimals
QString LayoutColor(const QColor &color); // no colour as "clNone"
QString LayoutFlag(bool value);
QString LayoutPicture(const QImage &image); // the class name of its graphic, then a PNG file, in hex

// The file's class name of an object or band of a kind.
QString ObjectClassName(ComponentKind kind);
QString BandClassName(BandKind kind);

} // namespace Report
