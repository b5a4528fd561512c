#pragma once

#include <QObject>
#include <QString>

#include "Accounting/XlsxWorkbook.h"

namespace Data {
class Dataset;
class Field;
class MemTable;
} // namespace Data

// Writes datasets into an Excel workbook: opens the workbook file (creating it with a number of
// sheets when there is none), writes a dataset into a sheet (a bold header row, then a row per
// record with numbers as numbers and dates as texts), names the header row after the sheet and
// saves the whole workbook. Other sheets of an existing workbook are kept with their values and
// formats; its formulas, charts and pictures are not. The file is always an xlsx workbook,
// whatever its name's extension.
class TDMFlexCelDoc : public QObject {
    Q_OBJECT
public:
    explicit TDMFlexCelDoc(QObject *owner = nullptr);
    ~TDMFlexCelDoc() override;
    void AfterConstruction() {}

    bool Open(const QString &fileName, int sheetCount);
    // Creates the file when it does not exist, then loads it; false (after a warning) when it
    // cannot be loaded.
    bool OpenWorkbook();
    // Makes sheet 1 active when a sheet is visible, then saves.
    void Save();
    void SaveFile();
    // Sheet index from 1.
    bool ExportDataSetToSheet(Data::Dataset *dataset, int sheetIndex);
    // Writes the dataset into the active sheet; false, after a warning, when the dataset does
    // not fit into a worksheet (nothing is written then).
    bool ExportDataSet(Data::Dataset *dataset);
    // Why the last ExportDataSet wrote nothing; empty when it wrote.
    QString LastRefusal() const { return FLastRefusal; }

    static QString GetColumnLetters(int index);

    // The rows being exported, staged before they are written.
    Data::MemTable *FDMemTable1;
    Xlsx::Workbook Workbook;
    int SheetCount = 1;
    QString FileName;
    bool SheetNameFromDataSet = false;
    bool UseDisplayLabels = false;

private:
    Xlsx::Sheet &ActiveSheet();
    bool Refuse(const QString &message);
    void RenameActiveSheet(const QString &name);
    void WriteHeaderRow();
    void WriteCellValue(int row, int index, const Data::Field *field);

    QString FLastRefusal;
};
