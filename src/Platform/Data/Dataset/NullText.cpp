#include "Platform/Data/Dataset/NullText.h"

#include "Platform/Data/Dataset/Field.h"

namespace Data {
namespace {

constexpr const char *NullTextProperty = "nullText";

} // namespace

void SetNullText(Field *field, const QString &text)
{
    if (field)
        field->setProperty(NullTextProperty, text.isEmpty() ? QVariant() : QVariant(text));
}

QString NullText(const Field *field)
{
    return field ? field->property(NullTextProperty).toString() : QString();
}

QString NoValueText(const QString &label)
{
    // The thing lacked, not its key: a column headed "Material ID" (the day's totals) and one
    // headed "Material" (the chart beside them) name the same rows, so they read "No Material".
    QString thing = label.trimmed();
    if (thing.size() > 3 && thing.endsWith(QLatin1String(" ID"), Qt::CaseInsensitive))
        thing.chop(3);
    return QStringLiteral("No %1").arg(thing.trimmed());
}

} // namespace Data
