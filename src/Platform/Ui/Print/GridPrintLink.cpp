/*
 * Turns a grid's print settings into a binary stream and back. Writer and reader share one fixed
 * order of fields behind the mark and version, so a change to one needs the same change in the
 * other. Failures of the stream are raised as a VdError.
 */
#include "Platform/Ui/Print/GridPrintLink.h"

#include <QBuffer>
#include <QDataStream>

#include "Platform/Sys/Program/VdError.h"

namespace Ui {

namespace {

// The stream starts with a mark and a version, so that a file of another kind is refused. Version
// 2 added the header and footer distances; a file of version 1 is read with none.
constexpr quint32 StreamMark = 0x56475053; // "VGPS"
constexpr quint16 StreamVersion = 2;

} // namespace

void GridPrintLink::writeSettings(QIODevice *device) const
{
    QDataStream out(device);
    // Fixes the encoding of strings and lists, so that a newer Qt still reads files written
    // earlier.
    out.setVersion(QDataStream::Qt_6_4);
    const GridPrintSettings &s = settings;
    // The fields carry no names, only their order tells them apart. A new one goes at the end,
    // with a higher StreamVersion and a version check in readSettings.
    out << StreamMark << StreamVersion << s.pageHeaderLeft << s.pageHeaderCenter << s.pageHeaderRight << s.pageFooterLeft
        << s.pageFooterCenter << s.pageFooterRight << s.reportTitle << s.pdfTitle << s.pdfDefaultFileName << qint32(s.orientation)
        << s.paperName << s.margins.left() << s.margins.top() << s.margins.right() << s.margins.bottom() << s.expandButtons
        << s.filterBar << s.filterBarOnEveryPage << s.footersOnEveryPage << s.headerDistance << s.footerDistance;
    if (out.status() != QDataStream::Ok)
        throw VdError(QStringLiteral("The print settings could not be written."));
}

void GridPrintLink::readSettings(QIODevice *device)
{
    QDataStream in(device);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 mark = 0;
    quint16 version = 0;
    in >> mark >> version;
    if (mark != StreamMark || version < 1 || version > StreamVersion)
        throw VdError(QStringLiteral("The print settings file is damaged or of another kind."));
    // Filled aside and assigned only once the whole stream has been read, so a damaged file leaves
    // the present settings as they were.
    GridPrintSettings s;
    qint32 orientation = 0;
    qreal left = 0, top = 0, right = 0, bottom = 0;
    in >> s.pageHeaderLeft >> s.pageHeaderCenter >> s.pageHeaderRight >> s.pageFooterLeft >> s.pageFooterCenter >> s.pageFooterRight
        >> s.reportTitle >> s.pdfTitle >> s.pdfDefaultFileName >> orientation >> s.paperName >> left >> top >> right >> bottom
        >> s.expandButtons >> s.filterBar >> s.filterBarOnEveryPage >> s.footersOnEveryPage;
    if (version >= 2)
        in >> s.headerDistance >> s.footerDistance;
    // One check is enough for all the fields, since QDataStream keeps its first error.
    if (in.status() != QDataStream::Ok)
        throw VdError(QStringLiteral("The print settings file is damaged or of another kind."));
    // A number that is not a known orientation falls back to portrait.
    s.orientation = orientation == QPageLayout::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    s.margins = QMarginsF(left, top, right, bottom);
    settings = s;
}

QByteArray GridPrintLink::settingsBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeSettings(&buffer);
    return bytes;
}

} // namespace Ui
