#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace Data {
class DataSource;
class Field;
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The lookup lists of printing: the installed printers (read once, when the module is made), the
// paper bins and papers of the printer on the current row of the printer list, and the fixed
// lists of orientations, print modes and print-on-sheet papers; with the editor items that the
// ticket printer grid and editor bind to. One instance, DMPrinter, lives for the whole run.
class TDMPrinter : public QObject {
    Q_OBJECT
public:
    explicit TDMPrinter(QObject *owner = nullptr);
    ~TDMPrinter() override;

    // Moves the printer list to the printer of that name (letter case counts); the bin and
    // paper lists follow. An unknown name changes nothing.
    void SelectPrinter(const QString &printerName);
    // Reads the printers again where their print server did not list them the last time (it hung
    // as the program started): a page opened once it answers has them to choose from.
    void ListAgainIfUnanswered();
    QString GetPrinterName() const;
    QString GetDefaultPrinterName() const;
    // The bin number of the bin name among the bins of the current printer (the printer name
    // is not consulted): that bin, else the bin "Default", else the first bin; -1 with no bins.
    int GetBinNumber(const QString &printerName, const QString &binName);
    int GetBinCount() const;
    int GetPaperCount() const;
    // Whether the printer on the current row answered the last question about its bins and
    // papers: false when it did not answer in time or the site cancelled, and its lists are
    // empty for that alone.
    bool ListsAnswered() const { return FListsAnswered; }

    // Field widths of the lists' descriptions.
    static constexpr int PrinterNameWidth = 254;
    static constexpr int BinNameWidth = 20;
    static constexpr int PaperNameWidth = 20;

    Data::MemTable *FDMemTablePrinter;
    Data::MemTable *FDMemTableBin;
    Data::MemTable *FDMemTablePaper;
    Data::MemTable *FDMemTableOrientation;
    Data::MemTable *FDMemTablePrintMode;
    Data::MemTable *FDMemTablePrintOnSheet;
    Data::DataSource *DataSourcePrinter;
    Data::DataSource *DataSourceBin;
    Data::DataSource *DataSourcePaper;
    Data::DataSource *DataSourceOrientation;
    Data::DataSource *DataSourcePrintMode;
    Data::DataSource *DataSourcePrintOnSheet;

    Ui::EditRepository *cxEditRepositoryPrinter;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterComboBoxPrinterName;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterCheckComboBoxPrinterNames;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterLookupComboBoxPrinter;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterLookupComboBoxBin;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterLookupComboBoxPaperName;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterLookupComboBoxOrientation;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterLookupComboBoxPrintMode;
    Ui::EditRepositoryItem *cxEditRepositoryPrinterLookupComboBoxPrintOnSheet;

public slots:
    void DataSourcePrinterDataChange(Data::DataSource *source, Data::Field *field);

private:
    void createTables();
    void readPrinterNames();
    void createEditRepository(const QStringList &printerNames);
    void fillPrinters();
    void fillOptionLists();
    int printerPosition(const QString &name) const;
    // The bins and papers of the printer on the current row, asked beside the window.
    void readPrinterLists();

    // The system printer list, as read at creation.
    QStringList FPrinterNames;
    bool FReading = false;
    bool FReadAgain = false;
    bool FListsAnswered = false;
};

extern TDMPrinter *DMPrinter;
