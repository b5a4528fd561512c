#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPaintDevice>
#include <QRawFont>
#include <memory>
#include <vector>

namespace Report {

class PdfFontSubset;
class PdfPaintEngine;

// A PDF file drawn on with a QPainter: texts in embedded subsets of their fonts, lines, paths,
// fills and images, page by page. It keeps to what report pages draw, which is far less than
// what Qt's own PDF writer handles and costs; what it cannot write (patterns, gradients,
// composition modes) it says, and the caller writes the file another way.
class PdfWriter : public QPaintDevice {
public:
    explicit PdfWriter(int dotsPerInch);
    ~PdfWriter() override;

    // The paper of the page drawn next. Before the painter begins it sets the first page's;
    // while painting, newPage() ends the page and starts one on this paper.
    void setPageLayout(const QPageLayout &layout);
    void newPage();
    int resolution() const { return m_dpi; }

    // Whether every drawing step was one the file can hold.
    bool complete() const;
    // The file, once the painter has ended.
    QByteArray document() const;

    QPaintEngine *paintEngine() const override;

    // What the engine draws with: the names of a page's resources.
    QByteArray fontName(const QRawFont &face, PdfFontSubset **subset);
    QByteArray imageName(const QImage &image, bool smooth);
    QByteArray alphaName(int strokeAlpha, int fillAlpha);
    void addPage(const QByteArray &content);

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    struct Image {
        qint64 key;
        bool smooth;
        QByteArray name;
        QImage image;
    };
    struct Face {
        QString key;
        QByteArray name;
        std::unique_ptr<PdfFontSubset> subset;
    };
    struct Page {
        QSizeF points;
        QByteArray content;
    };

    int m_dpi;
    QPageLayout m_layout;     // of the page drawn next
    QPageLayout m_pageLayout; // of the page being drawn
    std::unique_ptr<PdfPaintEngine> m_engine;
    std::vector<Page> m_pages;
    std::vector<Face> m_faces;
    std::vector<Image> m_images;
    std::vector<std::pair<int, int>> m_alphas;
};

// A number of a PDF file: at most three decimals, no trailing zeros, a space after it.
void AppendPdfNumber(QByteArray &out, double value);
// The same written at the end of the buffer; returns where it begins (it ends at the buffer's end).
char *PdfNumberBefore(char *end, double value);
constexpr int PdfNumberRoom = 32;

} // namespace Report
