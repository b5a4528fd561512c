/*
 * Makes a PDF wholly in memory through the link's own print() and hands the bytes to the file
 * writer only when there are some.
 */
#include "Platform/Ui/Print/ReportLink.h"

#include <QBuffer>
#include <QPdfWriter>

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"

namespace Ui {

void ReportLink::writePdf(const QString &fileName, const QString &title, const QPageLayout *layout) const
{
    QByteArray bytes;
    {
        // The block ends the writer, then its buffer, before the bytes are looked at, so the
        // document is complete by then.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Vendrel"));
        writer.setResolution(PdfResolution);
        if (layout)
            writer.setPageLayout(*layout);
        print(&writer);
    }
    if (bytes.isEmpty())
        throw VdError(QStringLiteral("The PDF could not be made."));
    Sys::WriteFileReplacing(fileName, bytes);
}

} // namespace Ui
