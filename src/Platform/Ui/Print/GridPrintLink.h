#pragma once

#include <QByteArray>
#include <QMarginsF>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Print/ReportLink.h"

class QIODevice;
class QPagedPaintDevice;

namespace Ui {

// The print settings of a grid: page set-up, the page header's and footer's titles and the
// printed view's options, read and written as a whole in a binary stream. The texts
// "[Date & Time Printed]", "[Machine Name]" and "[Page # of Pages #]" in a title stand for the
// print time, the computer's name and the page numbers.
struct GridPrintSettings {
    QStringList pageHeaderLeft;
    QStringList pageHeaderCenter;
    QStringList pageHeaderRight;
    QStringList pageFooterLeft;
    QStringList pageFooterCenter;
    QStringList pageFooterRight;
    QString reportTitle;
    QString pdfTitle;
    QString pdfDefaultFileName;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QString paperName = QStringLiteral("A4");
    QMarginsF margins{12.7, 12.7, 12.7, 12.7}; // millimetres
    // How far the page header's titles stand from the paper's top edge and the footer's from its
    // bottom edge, in millimetres: they print in the margins, clear of the rows. 0 puts them
    // inside the margins, at the top and bottom of the rows' room.
    qreal headerDistance = 0;
    qreal footerDistance = 0;
    bool expandButtons = true;
    bool filterBar = true;
    bool filterBarOnEveryPage = true;
    bool footersOnEveryPage = true;
    bool operator==(const GridPrintSettings &other) const = default;
};

// A report link of a component printer: prints one grid with its settings.
class GridPrintLink : public ReportLink {
public:
    explicit GridPrintLink(Grid *grid) : m_grid(grid) {}
    Grid *grid() const { return m_grid; }

    GridPrintSettings settings;

    // The binary form of the settings; reading raises a VdError on a stream it cannot read.
    void writeSettings(QIODevice *device) const;
    void readSettings(QIODevice *device);
    QByteArray settingsBytes() const;

    // Prints the grid's table view that is shown (its shown columns and every row the view
    // passes, groups open, then the view's footer line of totals when it shows one) on the
    // device's pages with the page header and footer of the settings.
    void print(QPagedPaintDevice *device) const override;
    // Writes the same pages as a PDF file, without asking; a VdError when it cannot be written.
    void exportToPdf(const QString &fileName) const override;
    QPageLayout::Orientation orientation() const override { return settings.orientation; }
    // The settings' paper (A4 when the name is not known), orientation and margins.
    std::optional<QPageLayout> previewPageLayout() const override;

private:
    QPointer<Grid> m_grid;
};

} // namespace Ui
