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
    return QStringLiteral("No %1").arg(label);
}

} // namespace Data
