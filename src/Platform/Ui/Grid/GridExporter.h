#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace Ui {

class GridTableView;

// What an export writes of a table view: the captions of the columns shown, in the order shown,
// and the display texts of the chosen rows, in the view's order with every group open.
struct GridExportTable {
    QStringList headers;
    QList<bool> numeric; // per column: the values are numbers (right-aligned, numeric cells)
    QList<QStringList> rows;
    // Where given, a workbook takes the numbers of numeric columns from these values (a row of
    // them beside each row of texts), else from the texts.
    QList<QVariantList> values;
    // Per column, the workbook's number format of its figures ("#,##0.00"); a grid's are those
    // its texts show.
    QStringList numberFormats;
    // The view's footer line (its totals) per column, when the view shows a footer; empty else.
    QStringList footer;
};

GridExportTable CollectGridExportTable(const GridTableView *view, bool selectedOnly);

// The writers raise a VdError with the reason when the file cannot be written.
void WriteGridCsv(const GridExportTable &table, const QString &fileName);
void WriteGridText(const GridExportTable &table, const QString &fileName);
void WriteGridHtml(const GridExportTable &table, const QString &fileName, const QString &title);
void WriteGridXml(const GridExportTable &table, const QString &fileName);
void WriteGridXlsx(const GridExportTable &table, const QString &fileName, const QString &sheetName);

} // namespace Ui
