/*
 * Fills the lists that the printing set-up chooses from and keeps bins and papers in step with the
 * current printer. The constructor builds tables, data sources and editor items and then fills the
 * printer list; after that a change of its current row reaches DataSourcePrinterDataChange, which
 * has readPrinterLists ask that printer for its lists. A printer's place in FPrinterNames is also
 * its row's ID and the position handed to ReadPrinterLists. The bin and paper getters answer for
 * whichever printer is current, so a caller uses SelectPrinter before asking.
 */
#include "Reports/Printers/DMPrinter.h"

#include "Helper/System/PrintUtils.h"
#include "Platform/Print/PrinterBackend.h"
#include "Helper/System/SystemHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Reports/Printers/TicketPrinterDefaults.h"

TDMPrinter *DMPrinter = nullptr;

namespace {

using Item = Ui::EditRepositoryItem;

// Makes a table with the two columns that setLookup relies on: a number in ID and the shown text
// in Description. createDataSet must be called on it before rows go in.
Data::MemTable *makeList(QObject *owner, const char *name, int descriptionWidth)
{
    auto *table = new Data::MemTable(owner);
    table->setObjectName(QLatin1String(name));
    table->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    table->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, descriptionWidth);
    return table;
}

Data::DataSource *makeSource(QObject *owner, Data::MemTable *table, const char *name)
{
    auto *source = new Data::DataSource(table, owner);
    source->setObjectName(QLatin1String(name));
    return source;
}

// Empties the list and appends the lines, their names cut to the list's width; the first row
// becomes current.
void replaceRows(Data::MemTable *table, const TNamedNumberList &lines, int width)
{
    // A name of 30 characters goes in as its first 20 when the width is 20, while its number stays
    // whole. With no lines the table ends up empty but open.
    table->emptyDataSet();
    for (const TNamedNumber &line : lines)
        table->appendRecord({line.Number, line.Name.left(width)});
    table->first();
}

// The key decides what a bound column stores: with "Description" the shown name itself, with "ID"
// the number behind it.
void setLookup(Item *item, Data::DataSource *source, const QString &key, Item::ListStyle style)
{
    item->listSource = source;
    item->keyFieldNames = key;
    Item::ListColumn column;
    column.fieldName = QStringLiteral("Description");
    column.headerVisible = false;
    item->listColumns = {column};
    item->listStyle = style;
    item->fixedList = true;
    item->immediatePost = true;
    item->gridLines = false;
}

} // namespace

TDMPrinter::TDMPrinter(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMPrinter"));
    // The order counts: the editor items take the data sources that createTables makes and the
    // names that readPrinterNames collects.
    createTables();
    readPrinterNames();
    createEditRepository(FPrinterNames);
    fillOptionLists();
    // Both lists must be open before the connection below exists, since the first change of
    // printer row already empties and refills them.
    FDMemTableBin->createDataSet();
    FDMemTablePaper->createDataSet();
    connect(DataSourcePrinter, &Data::DataSource::dataChange, this, &TDMPrinter::DataSourcePrinterDataChange);
    // Comes after the connection: filled earlier, the list would get its first row with no handler
    // listening, and bins and papers would stay empty until the row changed.
    fillPrinters();
}

void TDMPrinter::readPrinterNames()
{
    // ListAgainIfUnanswered comes here a second time; without the clearing, the names would stand
    // in the list twice.
    FPrinterNames.clear();
    for (const TPrinterDevice &device : GetPrinterDevices())
        FPrinterNames << device.Device;
}

void TDMPrinter::ListAgainIfUnanswered()
{
    // An empty failure text means that the printers were listed, so nothing is asked again and the
    // current row stays where it is.
    if (Print::Backend().failure().isEmpty())
        return;
    // The names are held by the combo box, the check combo box and the printer table, and all
    // three are renewed from the same fresh list. The table goes last, as filling it makes the
    // first printer current and reads its lists.
    readPrinterNames();
    cxEditRepositoryPrinterComboBoxPrinterName->items = FPrinterNames;
    cxEditRepositoryPrinterCheckComboBoxPrinterNames->checkItems.clear();
    for (const QString &name : std::as_const(FPrinterNames))
        cxEditRepositoryPrinterCheckComboBoxPrinterNames->checkItems.append({name, 0});
    fillPrinters();
}

TDMPrinter::~TDMPrinter()
{
    // Cut before the tables go, so that a change signalled during the teardown cannot start
    // reading lists into them.
    disconnect(DataSourcePrinter, nullptr, this, nullptr);
    FDMemTableBin->close();
    if (DMPrinter == this)
        DMPrinter = nullptr;
}

void TDMPrinter::createTables()
{
    FDMemTablePrinter = makeList(this, "FDMemTablePrinter", PrinterNameWidth);
    FDMemTableBin = makeList(this, "FDMemTableBin", BinNameWidth);
    FDMemTablePaper = makeList(this, "FDMemTablePaper", PaperNameWidth);
    FDMemTableOrientation = makeList(this, "FDMemTableOrientation", 20);
    FDMemTablePrintMode = makeList(this, "FDMemTablePrintMode", 20);
    FDMemTablePrintOnSheet = makeList(this, "FDMemTablePrintOnSheet", 20);
    DataSourcePrinter = makeSource(this, FDMemTablePrinter, "DataSourcePrinter");
    DataSourceBin = makeSource(this, FDMemTableBin, "DataSourceBin");
    DataSourcePaper = makeSource(this, FDMemTablePaper, "DataSourcePaper");
    DataSourceOrientation = makeSource(this, FDMemTableOrientation, "DataSourceOrientation");
    DataSourcePrintMode = makeSource(this, FDMemTablePrintMode, "DataSourcePrintMode");
    DataSourcePrintOnSheet = makeSource(this, FDMemTablePrintOnSheet, "DataSourcePrintOnSheet");
}

void TDMPrinter::createEditRepository(const QStringList &printerNames)
{
    cxEditRepositoryPrinter = new Ui::EditRepository(this);
    auto item = [this](Item::Kind kind, const char *name) {
        return cxEditRepositoryPrinter->createItem(kind, QLatin1String(name));
    };
    cxEditRepositoryPrinterComboBoxPrinterName = item(Item::Kind::ComboBox, "cxEditRepositoryPrinterComboBoxPrinterName");
    cxEditRepositoryPrinterComboBoxPrinterName->items = printerNames;
    cxEditRepositoryPrinterComboBoxPrinterName->fixedList = true;

    cxEditRepositoryPrinterCheckComboBoxPrinterNames = item(Item::Kind::CheckComboBox, "cxEditRepositoryPrinterCheckComboBoxPrinterNames");
    cxEditRepositoryPrinterCheckComboBoxPrinterNames->immediatePost = true;
    for (const QString &name : printerNames)
        cxEditRepositoryPrinterCheckComboBoxPrinterNames->checkItems.append({name, 0});

    cxEditRepositoryPrinterLookupComboBoxPrinter = item(Item::Kind::LookupComboBox, "cxEditRepositoryPrinterLookupComboBoxPrinter");
    // Printers and bins are stored by name, so their key is the description; papers, orientations,
    // print modes and sheet papers are stored by number.
    setLookup(cxEditRepositoryPrinterLookupComboBoxPrinter, DataSourcePrinter, QStringLiteral("Description"), Item::ListStyle::Fixed);
    cxEditRepositoryPrinterLookupComboBoxPrinter->dropDownSizeable = true;

    cxEditRepositoryPrinterLookupComboBoxBin = item(Item::Kind::LookupComboBox, "cxEditRepositoryPrinterLookupComboBoxBin");
    setLookup(cxEditRepositoryPrinterLookupComboBoxBin, DataSourceBin, QStringLiteral("Description"), Item::ListStyle::Fixed);
    cxEditRepositoryPrinterLookupComboBoxPaperName = item(Item::Kind::LookupComboBox, "cxEditRepositoryPrinterLookupComboBoxPaperName");
    setLookup(cxEditRepositoryPrinterLookupComboBoxPaperName, DataSourcePaper, QStringLiteral("ID"), Item::ListStyle::Fixed);
    cxEditRepositoryPrinterLookupComboBoxOrientation = item(Item::Kind::LookupComboBox, "cxEditRepositoryPrinterLookupComboBoxOrientation");
    setLookup(cxEditRepositoryPrinterLookupComboBoxOrientation, DataSourceOrientation, QStringLiteral("ID"), Item::ListStyle::Fixed);
    for (Item *sized : {cxEditRepositoryPrinterLookupComboBoxBin, cxEditRepositoryPrinterLookupComboBoxPaperName,
                        cxEditRepositoryPrinterLookupComboBoxOrientation}) {
        sized->dropDownAutoSize = true;
        sized->dropDownSizeable = true;
    }
    cxEditRepositoryPrinterLookupComboBoxPrintMode = item(Item::Kind::LookupComboBox, "cxEditRepositoryPrinterLookupComboBoxPrintMode");
    setLookup(cxEditRepositoryPrinterLookupComboBoxPrintMode, DataSourcePrintMode, QStringLiteral("ID"), Item::ListStyle::Fixed);
    cxEditRepositoryPrinterLookupComboBoxPrintOnSheet = item(Item::Kind::LookupComboBox, "cxEditRepositoryPrinterLookupComboBoxPrintOnSheet");
    setLookup(cxEditRepositoryPrinterLookupComboBoxPrintOnSheet, DataSourcePrintOnSheet, QStringLiteral("ID"), Item::ListStyle::Fixed);
}

void TDMPrinter::fillOptionLists()
{
    using namespace TicketPrinterDefaults;
    for (const auto &[table, rows] : {std::pair{FDMemTableOrientation, Orientations()}, std::pair{FDMemTablePrintMode, PrintModes()},
                                      std::pair{FDMemTablePrintOnSheet, PrintOnSheetPapers()}}) {
        table->createDataSet();
        for (const auto &[id, description] : rows)
            table->appendRecord({id, description});
        table->first();
    }
}

// The data source hears nothing while the rows go in; enabling it again tells a change of the
// current row, which fills the bins and papers of the first printer.
void TDMPrinter::fillPrinters()
{
    // The ID is the printer's index in FPrinterNames: three printers get 0, 1 and 2. The change
    // handler passes over the list while it is empty.
    FDMemTablePrinter->createDataSet();
    FDMemTablePrinter->disableControls();
    FDMemTablePrinter->emptyDataSet();
    for (int i = 0; i < FPrinterNames.size(); ++i)
        FDMemTablePrinter->appendRecord({i, FPrinterNames.at(i).left(PrinterNameWidth)});
    FDMemTablePrinter->first();
    FDMemTablePrinter->enableControls();
}

// Gives the index of the first name that matches without regard to letter case, or -1 for an
// unknown name or an empty list. It counts in the order in which GetPrinterDevices gave the
// printers.
int TDMPrinter::printerPosition(const QString &name) const
{
    for (int i = 0; i < FPrinterNames.size(); ++i) {
        if (FPrinterNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void TDMPrinter::DataSourcePrinterDataChange(Data::DataSource *, Data::Field *field)
{
    // A field means that one cell changed and not the row. A list being edited, or an empty one,
    // has no settled printer to ask.
    if (field || FDMemTablePrinter->state() != Data::DatasetState::Browse || FDMemTablePrinter->isEmpty())
        return;
    // The question waits beside the window, whose events run meanwhile: a change of row that
    // comes then is read once this one has ended.
    if (FReading) {
        FReadAgain = true;
        return;
    }
    FReading = true;
    try {
        do {
            // Cleared before the reading, so that a change during it is not lost. If the user goes
            // from printer A to B and then C while A is being asked, one more round follows, and
            // it reads C, the row current by then.
            FReadAgain = false;
            readPrinterLists();
        } while (FReadAgain);
    } catch (...) {
        // Without this reset a failed reading would leave the flag set, and later changes of
        // printer would be noted but not read.
        FReading = false;
        throw;
    }
    FReading = false;
}

void TDMPrinter::readPrinterLists()
{
    // Taken once at the start: the row may move while the question runs, and the message has to
    // name the printer that was asked.
    const QString printer = GetPrinterName();
    const TPrinterLists lists = ReadPrinterLists(printerPosition(printer));
    replaceRows(FDMemTablePaper, lists.papers, PaperNameWidth);
    replaceRows(FDMemTableBin, lists.bins, BinNameWidth);
    // Stored before the message opens, so whatever runs while it is on the screen already finds
    // the new answer.
    FListsAnswered = lists.answered;
    // Both texts go in with one arg call, so a "%2" inside a printer name is not taken for the
    // place of the failure text.
    if (!lists.failure.isEmpty())
        Ui::MessageDlg(QStringLiteral("The paper bins and papers of the printer \"%1\" could not be read: %2.\n\n"
                                      "What is chosen for it stays as it is; its bins and papers can be chosen once it answers.")
                           .arg(printer, lists.failure),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
}

void TDMPrinter::SelectPrinter(const QString &printerName)
{
    if (FDMemTablePrinter->isEmpty())
        return;
    Data::Field *description = FDMemTablePrinter->fieldByName(QStringLiteral("Description"));
    // The printer is current already; leaving here spares it another question about its bins and
    // papers.
    if (description->asString() == printerName)
        return;
    const Data::Bookmark start = FDMemTablePrinter->bookmark();
    // With the controls disabled, the rows passed on the way are not announced; otherwise the
    // search would ask one printer after another for its lists.
    FDMemTablePrinter->disableControls();
    bool found = false;
    for (FDMemTablePrinter->first(); !FDMemTablePrinter->eof(); FDMemTablePrinter->next()) {
        if (description->asString() == printerName) {
            found = true;
            break;
        }
    }
    // The search ran past the last row, so the former one is made current again.
    if (!found)
        FDMemTablePrinter->gotoBookmark(start);
    FDMemTablePrinter->enableControls();
}

QString TDMPrinter::GetPrinterName() const
{
    if (!FDMemTablePrinter->isActive() || FDMemTablePrinter->isEmpty())
        return QString();
    return FDMemTablePrinter->fieldByName(QStringLiteral("Description"))->asString();
}

QString TDMPrinter::GetDefaultPrinterName() const
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::GetDefaultPrinterName();
}

int TDMPrinter::GetBinNumber(const QString &, const QString &binName)
{
    // The name is compared with the names in the list, which replaceRows has cut to BinNameWidth.
    const QVariant exact = FDMemTableBin->lookup(QStringLiteral("Description"), binName, QStringLiteral("ID"));
    if (!exact.isNull())
        return exact.toInt();
    const QVariant fallback = FDMemTableBin->lookup(QStringLiteral("Description"), QStringLiteral("Default"), QStringLiteral("ID"));
    if (!fallback.isNull())
        return fallback.toInt();
    if (FDMemTableBin->isEmpty())
        return -1;
    // This moves the bin list to its first row, so the call can change which bin is current.
    FDMemTableBin->first();
    return FDMemTableBin->fieldByName(QStringLiteral("ID"))->asInteger();
}

int TDMPrinter::GetBinCount() const
{
    return FDMemTableBin->isActive() ? FDMemTableBin->recordCount() : 0;
}

int TDMPrinter::GetPaperCount() const
{
    return FDMemTablePaper->isActive() ? FDMemTablePaper->recordCount() : 0;
}
