#pragma once

#include <QObject>
#include <QString>
#include <vector>

namespace Data {
class Dataset;
class Query;
} // namespace Data

// Writes the posted invoices of a range into an Excel workbook for Sage, one sheet per script
// file of the module's folder in the engine SQL folder: the site decides the content by the
// files it puts there, and the program fixes only the form of the cells. The workbook is
// written whole: a run that fails leaves an earlier workbook as it was and creates none.
class TDMSageExcel : public QObject {
    Q_OBJECT
public:
    // An empty name stands for "DMSageExcel"; the name is the folder of the scripts.
    TDMSageExcel(QObject *owner, const QString &name);
    ~TDMSageExcel() override;

    void CreateImportFile();
    void PrepareExportQuery(Data::Query *query);

    // One query per script file, in file-name order; query n fills sheet n.
    std::vector<Data::Query *> ExportQueries;

    QString TableName;
    QString TableDescription;
    qint32 InvoiceNumberFirst = 0;
    qint32 InvoiceNumberLast = 0;
    QString InvoiceDate;
    QString FolderName;
    QString FileName;

public slots:
    void FDQuery1AfterOpen(Data::Dataset *dataset);

private:
    void AddExportQuery(const QString &scriptFile);
    void CheckSheetNames() const;
    static void CheckCellTypes(Data::Dataset *dataset);

    QString FQueryFolder;
    QString FModuleFolder;
};
