#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>

class QPagedPaintDevice;

namespace Ui {

// A component printer's link to one printable component: it lays the component out on pages.
class ReportLink {
public:
    virtual ~ReportLink() = default;

    // Prints on the device's pages.
    virtual void print(QPagedPaintDevice *device) const = 0;
    // Writes the same pages as a PDF file, without asking; a VdError when it cannot be written.
    virtual void exportToPdf(const QString &fileName) const = 0;
    virtual QPageLayout::Orientation orientation() const = 0;
    // The page set-up a preview opens with: the link's orientation on the printer's own paper,
    // unless the link names a paper and margins of its own.
    virtual std::optional<QPageLayout> previewPageLayout() const { return std::nullopt; }

protected:
    // The dots per inch of the PDF files the links write.
    static constexpr int PdfResolution = 300;
    // Writes the link's pages as a PDF file with that title, laid out as given (or as print()
    // lays them out itself); the pages go to memory first, so that a failed write leaves the old
    // file as it was. A VdError when the PDF cannot be made or written.
    void writePdf(const QString &fileName, const QString &title, const QPageLayout *layout) const;
};

} // namespace Ui
