#pragma once

#include <QString>

// A PDF file's text as a reader copies it out of the file (pdftotext in the order the pages
// draw it, no layout of its own added): words stand apart only where the page leaves room
// between them. Letters the font joins ("fi") read as the letters they are.
QString PdfTextAsDrawn(const QString &path);

// Whether the phrase stands in the text as words of its own, with blanks or the text's ends
// either side: "Location 2" in "Serial NumberLocation 2" does not.
bool ReadsAsWords(const QString &text, const QString &phrase);
