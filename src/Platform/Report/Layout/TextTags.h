#pragma once

#include <QString>

namespace Report {

// The text of an object that allows tags, as rich text for QTextDocument: the tags layouts use
// (<b>, <i>, <u>, <s>, <sub>, <sup>, <font color="...">, <br>) keep their meaning, every other
// tag is left out, and the rest is text (entities such as &amp; read as the characters they
// stand for, line breaks kept).
QString RichTextOfTags(const QString &text);

} // namespace Report
