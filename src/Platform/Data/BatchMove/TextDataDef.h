#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include "Platform/Data/BatchMove/BatchMoveReader.h"

namespace Data {

// How the values of a delimited text spell numbers, dates and times. Date and time formats are
// Qt's ("MM/dd/yyyy", "HH:mm:ss"); ISO dates and times are always understood as well.
struct TextFormatSettings {
    QChar decimalSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("MM/dd/yyyy");
    QString timeFormat = QStringLiteral("HH:mm:ss");
    QString amText = QStringLiteral("AM");
    QString pmText = QStringLiteral("PM");
};

// The layout of a delimited text file: its fields, the character that encloses a value
// (`delimiter`, none when null), the character between values (`separator`) and whether the
// first record holds the field names.
struct TextDataDef {
    QList<BatchMoveField> fields;
    QChar delimiter = QLatin1Char('"');
    QChar separator = QLatin1Char(',');
    bool withFieldNames = true;
    bool strsEmpty2Null = true; // an empty value is read as null
    bool trimLeft = true;
    bool trimRight = true;
    TextFormatSettings formatSettings;
};

} // namespace Data
