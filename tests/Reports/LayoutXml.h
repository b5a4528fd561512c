#pragma once

#include <QByteArray>

// A layout file around the given bands of one report page (A4, 10 mm margins unless told).
inline QByteArray LayoutXml(const QByteArray &bands, const QByteArray &pageAttributes = {},
                            const QByteArray &paperHeight = "297")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<TfrxReport Version=\"6.0\" ScriptLanguage=\"PascalScript\">\n"
           "<TfrxDataPage Name=\"Data\" Height=\"1000\" Width=\"1000\"/>\n"
           "<TfrxReportPage Name=\"Page1\" PaperWidth=\"210\" PaperHeight=\"" + paperHeight + "\" PaperSize=\"9\" LeftMargin=\"10\" "
           "RightMargin=\"10\" TopMargin=\"10\" BottomMargin=\"10\" "
        + pageAttributes + ">\n" + bands + "</TfrxReportPage>\n</TfrxReport>\n";
}
