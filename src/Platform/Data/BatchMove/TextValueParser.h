#pragma once

#include <QString>
#include <QVariant>

#include "Platform/Data/BatchMove/TextDataDef.h"
#include "Platform/Data/Dataset/FieldType.h"

namespace Data {

// Reads one value of a delimited text as a field type, with the file's format settings:
// whole numbers, numbers with the file's decimal separator, ISO dates and times or those of
// the settings' formats (with the AM and PM texts).
class TextValueParser {
public:
    // The value, or on failure the text itself with *ok false (an empty text gives null).
    static QVariant parse(const QString &text, FieldType type, const TextFormatSettings &settings, bool *ok = nullptr);
    // Whether the text reads as that type.
    static bool fits(const QString &text, FieldType type, const TextFormatSettings &settings);
};

} // namespace Data
