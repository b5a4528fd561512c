/*
 * Sets up the module that moves table rows to and from files, and holds what both directions
 * share. The constructor builds two batch moves, each between a reader and a writer, then the
 * dialogs, the actions and the properties store, and reads the kept settings last; the destructor
 * writes them back. Binding a data source picks the import mode and proposes a file name.
 * StartRunResults resets the clock and the lists of a run, whose outcome gathers in ResultMessages
 * as marked-up lines that ShowResultMessages joins and shows. An exception in a file action ends
 * as such a line instead of passing on.
 */
#include "Accounting/DMImportExport.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "Helper/System/DiagnosticHelpers.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Platform/Data/BatchMove/DataSetReader.h"
#include "Platform/Data/BatchMove/DataSetWriter.h"
#include "Platform/Data/BatchMove/TextReader.h"
#include "Platform/Data/BatchMove/TextWriter.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Files/TextEncoding.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// In both lists a caption and its pattern take turns, and a dialog counts the pairs from 1. The
// type-change slots turn that number into an extension and the Excel export tests for it, so a new
// or moved pair needs the same change there.
const QString openFilter = QStringLiteral("CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt|Any file (*.*)|*.*");
const QString saveFilter = QStringLiteral("CSV files (*.csv)|*.csv|Text files (*.txt)|*.txt|Excel files (*.xlsx)|*.xlsx|"
                                          "JSON files (*.json)|*.json|Any file (*.*)|*.*");

QAction *makeAction(QObject *owner, const char *name, const QString &caption)
{
    auto *action = new QAction(caption, owner);
    action->setObjectName(QLatin1String(name));
    return action;
}

// The text layout a properties store keeps of a reader or writer, under "DataDef.*".
void storeDataDef(Ui::PropertiesStore *store, const QString &component, Data::TextDataDef &def)
{
    // Getters and setters work on the def itself, not on a copy, so the reader or writer that owns
    // it must be alive whenever the store saves or restores.
    auto add = [&](const QString &name, Ui::PropertiesStore::Getter get, Ui::PropertiesStore::Setter set) {
        store->addProperty(component, QStringLiteral("DataDef.") + name, std::move(get), std::move(set));
    };
    // An unset character is kept as an empty text, and charSetter turns an empty text back into an
    // unset character. Of a longer text it takes the first character: ";x" gives ";".
    auto charGetter = [](const QChar &c) { return [&c] { return QVariant(c.isNull() ? QString() : QString(c)); }; };
    auto charSetter = [](QChar &c) { return [&c](const QVariant &v) { const QString s = v.toString(); c = s.isEmpty() ? QChar() : s[0]; }; };
    add(QStringLiteral("Delimiter"), charGetter(def.delimiter), charSetter(def.delimiter));
    add(QStringLiteral("Separator"), charGetter(def.separator), charSetter(def.separator));
    add(QStringLiteral("WithFieldNames"), [&def] { return QVariant(def.withFieldNames); },
        [&def](const QVariant &v) { def.withFieldNames = v.toBool(); });
    add(QStringLiteral("StrsEmpty2Null"), [&def] { return QVariant(def.strsEmpty2Null); },
        [&def](const QVariant &v) { def.strsEmpty2Null = v.toBool(); });
    add(QStringLiteral("TrimLeft"), [&def] { return QVariant(def.trimLeft); }, [&def](const QVariant &v) { def.trimLeft = v.toBool(); });
    add(QStringLiteral("TrimRight"), [&def] { return QVariant(def.trimRight); }, [&def](const QVariant &v) { def.trimRight = v.toBool(); });
    // Has to be a reference: the lambdas below keep hold of what it refers to, and a local copy
    // would be gone once this function returns.
    Data::TextFormatSettings &format = def.formatSettings;
    add(QStringLiteral("FormatSettings.DecimalSeparator"), charGetter(format.decimalSeparator), charSetter(format.decimalSeparator));
    add(QStringLiteral("FormatSettings.ShortDateFormat"), [&format] { return QVariant(format.shortDateFormat); },
        [&format](const QVariant &v) { format.shortDateFormat = v.toString(); });
    add(QStringLiteral("FormatSettings.TimeFormat"), [&format] { return QVariant(format.timeFormat); },
        [&format](const QVariant &v) { format.timeFormat = v.toString(); });
}

} // namespace

TDMImportExport::TDMImportExport(QObject *owner)
    : QObject(owner),
      FDBatchMoveTextReaderImport(std::make_unique<Data::BatchMoveTextReader>()),
      FDBatchMoveDataSetWriterImport(std::make_unique<Data::BatchMoveDataSetWriter>()),
      FDBatchMoveDataSetReaderExport(std::make_unique<Data::BatchMoveDataSetReader>()),
      FDBatchMoveTextWriterExport(std::make_unique<Data::BatchMoveTextWriter>())
{
    setObjectName(QStringLiteral("DMImportExport"));
    // The batch moves are children of the module and go with it. They get plain pointers to their
    // readers and writers, which stay owned by the unique_ptr members.
    FDBatchMoveImport = new Data::BatchMove(this);
    FDBatchMoveImport->setObjectName(QStringLiteral("FDBatchMoveImport"));
    FDBatchMoveImport->setReader(FDBatchMoveTextReaderImport.get());
    FDBatchMoveImport->setWriter(FDBatchMoveDataSetWriterImport.get());
    FDBatchMoveImport->setMode(Data::BatchMoveMode::AppendUpdate);
    connect(FDBatchMoveImport, &Data::BatchMove::progress, this, &TDMImportExport::FDBatchMoveImportProgress);
    connect(FDBatchMoveImport, &Data::BatchMove::error, this, &TDMImportExport::FDBatchMoveImportError);

    FDBatchMoveExport = new Data::BatchMove(this);
    FDBatchMoveExport->setObjectName(QStringLiteral("FDBatchMoveExport"));
    FDBatchMoveExport->setReader(FDBatchMoveDataSetReaderExport.get());
    FDBatchMoveExport->setWriter(FDBatchMoveTextWriterExport.get());
    connect(FDBatchMoveExport, &Data::BatchMove::progress, this, &TDMImportExport::FDBatchMoveExportProgress);
    connect(FDBatchMoveExport, &Data::BatchMove::error, this, &TDMImportExport::FDBatchMoveExportError);

    OpenDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("OpenDialog"), this);
    // Fits the first file type, CSV, which is the one selected when there are no kept settings;
    // the slot connected below follows later changes of the type.
    OpenDialog->setDefaultExt(QStringLiteral("csv"));
    connect(OpenDialog, &Ui::FileDialog::typeChange, this, &TDMImportExport::OpenDialogTypeChange);
    SaveDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog"), this);
    SaveDialog->setDefaultExt(QStringLiteral("csv"));
    connect(SaveDialog, &Ui::FileDialog::typeChange, this, &TDMImportExport::SaveDialogTypeChange);

    ActionImport = makeAction(this, "ActionImport", QStringLiteral("Import"));
    ActionExport = makeAction(this, "ActionExport", QStringLiteral("Export"));
    ActionImportFile = makeAction(this, "ActionImportFile", QString());
    ActionExportFile = makeAction(this, "ActionExportFile", QString());
    // The dialog actions tell the user themselves.
    connect(ActionImport, &QAction::triggered, this, &TDMImportExport::ActionImportExecute);
    connect(ActionExport, &QAction::triggered, this, &TDMImportExport::ActionExportExecute);
    // A failure of a file action cannot pass through the action's signal: it becomes a line of
    // the results, which the caller shows, and of an import the reason it took nothing.
    auto quietly = [this](void (TDMImportExport::*run)()) {
        // run is captured by value because quietly's own parameter is gone by the time the action
        // is triggered.
        return [this, run] {
            try {
                (this->*run)();
            } catch (const std::exception &error) {
                ResultMessages << QString::fromUtf8(error.what());
                if (run == &TDMImportExport::ActionImportFileExecute)
                    FileRefusal = ResultMessages.last();
            }
        };
    };
    connect(ActionImportFile, &QAction::triggered, this, quietly(&TDMImportExport::ActionImportFileExecute));
    connect(ActionExportFile, &QAction::triggered, this, quietly(&TDMImportExport::ActionExportFileExecute));

    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    cxPropertiesStore1->setStorageName(SettingsFileName());
    // Everything to be kept has to be registered before RestoreSettings runs at the end of the
    // constructor.
    storeDataDef(cxPropertiesStore1, QStringLiteral("FDBatchMoveTextReaderImport"), FDBatchMoveTextReaderImport->dataDef());
    storeDataDef(cxPropertiesStore1, QStringLiteral("FDBatchMoveTextWriterExport"), FDBatchMoveTextWriterExport->dataDef());
    // Table files are UTF-8, so that a table goes out and comes back with every character; an
    // import reads a file that is not UTF-8 in the encoding kept here.
    FDBatchMoveTextWriterExport->setEncoding(Data::BatchMoveTextWriter::Utf8);
    // Both encodings are set ahead of RestoreSettings, so they serve as the values of a first run
    // and a kept value replaces them.
    FDBatchMoveTextReaderImport->setEncoding(Sys::TextEncodingName::Windows1252);
    // The encoding is not part of the text layout that storeDataDef covers, so each side registers
    // it by itself.
    cxPropertiesStore1->addProperty(
        QStringLiteral("FDBatchMoveTextWriterExport"), QStringLiteral("Encoding"), [this] { return QVariant(FDBatchMoveTextWriterExport->encoding()); },
        [this](const QVariant &v) { FDBatchMoveTextWriterExport->setEncoding(v.toString()); });
    cxPropertiesStore1->addProperty(
        QStringLiteral("FDBatchMoveTextReaderImport"), QStringLiteral("Encoding"), [this] { return QVariant(FDBatchMoveTextReaderImport->encoding()); },
        [this](const QVariant &v) { FDBatchMoveTextReaderImport->setEncoding(v.toString()); });
    for (Ui::FileDialog *dialog : {OpenDialog, SaveDialog})
        cxPropertiesStore1->addProperties(dialog, {QStringLiteral("DefaultExt"), QStringLiteral("Filter"), QStringLiteral("FilterIndex"),
                                                   QStringLiteral("InitialDir")});
    // Comes last, as it needs the registered properties, the storage name and the dialogs.
    RestoreSettings();
}

TDMImportExport::~TDMImportExport()
{
    // Has to happen in the destructor's body: the getters read the text reader and writer, which
    // are members and are destroyed as soon as the body ends.
    cxPropertiesStore1->StoreToQuietly();
    // Links to error files in result lines lead nowhere after this, so the lines are of use as
    // long as the module lives.
    for (const QString &file : std::as_const(TempFiles))
        QFile::remove(file); // one the user removed already is gone as well
}

QString TDMImportExport::SettingsFileName()
{
    return QDir(TDMFolderUtils().GetDefaultSettingsFolder()).filePath(QStringLiteral("TDMImportExport_settings.ini"));
}

QString TDMImportExport::MappingFileName()
{
    return QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("import_mapping.ini"));
}

// The settings file decides between two starts. With one, file type and folder come from the last
// session; without one, both dialogs start at the CSV type in the documents folder.
void TDMImportExport::RestoreSettings()
{
    if (QFileInfo::exists(cxPropertiesStore1->storageName())) {
        cxPropertiesStore1->RestoreFrom();
        // Follows RestoreFrom on purpose: Filter is itself a kept property, and a list from the
        // settings file that differs from the current one would no longer match the type numbers.
        SetDialogFilters();
        return;
    }
    SetDialogFilters();
    const QString documents = TDMFolderUtils().GetDocumentsFolder();
    for (Ui::FileDialog *dialog : {OpenDialog, SaveDialog}) {
        dialog->setFilterIndex(1);
        dialog->setInitialDir(documents);
    }
}

void TDMImportExport::SetDialogFilters()
{
    OpenDialog->setFilter(openFilter);
    SaveDialog->setFilter(saveFilter);
}

void TDMImportExport::OpenDialogTypeChange(int filterIndex)
{
    // "Any file" has the number 3 here and gets no default extension.
    OpenDialog->setDefaultExt(filterIndex == 1 ? QStringLiteral("csv") : filterIndex == 2 ? QStringLiteral("txt") : QString());
}

void TDMImportExport::SaveDialogTypeChange(int filterIndex)
{
    static const QStringList extensions = {QStringLiteral("csv"), QStringLiteral("txt"), QStringLiteral("xlsx"), QStringLiteral("json")};
    // The list follows saveFilter's order from 0 while the dialog counts from 1: type 3 gives
    // extensions[2], "xlsx", and type 5, "Any file", gives none. The JSON entry matters beyond the
    // name, since RunExport chooses that format by the extension.
    SaveDialog->setDefaultExt(filterIndex >= 1 && filterIndex <= extensions.size() ? extensions[filterIndex - 1] : QString());
}

// Accepts null, as well as a data source without a dataset; the import mode and file name then
// stay as they were.
void TDMImportExport::SetDataSource(Data::DataSource *dataSource)
{
    DataSource = dataSource;
    Data::Dataset *dataset = dataSource ? dataSource->dataSet() : nullptr;
    if (!dataset)
        return;
    // The cast gives null for a dataset that is not a query. Such a dataset, like a query without
    // a connection, gets plain inserts; updating existing rows needs a dialect that says so.
    const auto *query = qobject_cast<Data::Query *>(dataset);
    const Data::Connection *connection = query ? query->connection() : nullptr;
    const bool updates = connection && connection->dialect().importUpdatesExistingRows();
    ImportMode = updates ? Data::BatchMoveMode::AppendUpdate : Data::BatchMoveMode::AlwaysInsert;
    // A name set earlier wins over the label, also one left by a previous binding or run.
    if (FileName.isEmpty())
        FileName = DataSetLabel(dataset);
    // Drops the folder and the last extension: "/out/orders.v2.csv" is proposed as "orders.v2",
    // and the dialog's file type supplies the extension.
    SaveDialog->setFileName(QFileInfo(FileName).completeBaseName());
}

// The description its data module gave the dataset, else its component name.
QString TDMImportExport::DataSetLabel(Data::Dataset *dataset) const
{
    // Without a "Tag" property the variant is invalid and its text empty, which leads to the
    // component name.
    const QString label = dataset->property("Tag").toString();
    return label.isEmpty() ? dataset->objectName() : label;
}

// Tries the dataset's label, then ListName, then the verb alone; unlike DataSetLabel it does not
// fall back to the component name. The label "Invoices" gives "Export - Invoices". The dataset may
// be null.
QString TDMImportExport::TitleOf(const QString &verb, const Data::Dataset *dataset) const
{
    const QString label = dataset ? dataset->property("Tag").toString() : QString();
    const QString name = label.isEmpty() ? ListName : label;
    return name.isEmpty() ? verb : verb + QStringLiteral(" - ") + name;
}

// FDialogParent is a QPointer and turns null when its widget is destroyed, so a parent closed in
// the meantime leads to the application's dialog owner and not to a dangling pointer.
QWidget *TDMImportExport::DialogParent() const
{
    if (FDialogParent)
        return FDialogParent;
    return Ui::DialogOwner();
}

// ---- result lines ----

QString TDMImportExport::InformationColour()
{
    // The three colour texts go behind a "#" that the result lines write themselves, as in
    // [COLOR=#%1].
    return GetSkinColorHex(QStringLiteral("Common"), QStringLiteral("Information"), QColor(0, 100, 0));
}

QString TDMImportExport::WarningColour()
{
    return GetSkinColorHex(QStringLiteral("Common"), QStringLiteral("Warning"), QColor(255, 140, 0));
}

QString TDMImportExport::CriticalColour()
{
    return GetSkinColorHex(QStringLiteral("Common"), QStringLiteral("Critical"), QColor(139, 0, 0));
}

// Both directions start a run the same way: the clock, no error file yet, and the result list
// kept when several files add up in one list.
void TDMImportExport::StartRunResults()
{
    Stopwatch.start();
    // Forgets the name, not the file: an earlier run's error file stays listed in TempFiles, so
    // its link in a kept result list goes on working until the module is destroyed.
    ErrorFileName.clear();
    ErrorMessages.clear();
    if (FClearResults)
        ResultMessages.clear();
}

QString TDMImportExport::ElapsedLine() const
{
    // The lines are joined with a line break when shown, so the break at the front adds an empty
    // line above this one.
    return QStringLiteral("\nElapsed time: %1").arg(FormatElapsedTime(Stopwatch));
}

QString TDMImportExport::LinkLine(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    // The visible text is escaped so that characters of the path are not read as markup.
    return QStringLiteral("\n[URL=%1]%2[/URL]").arg(shown, Ui::EscapeMarkup(shown));
}

// The messages of the rejected rows go to a new temporary file, which the module removes when
// it goes.
void TDMImportExport::WriteErrorFile()
{
    // QTemporaryFile replaces the XXXXXX with characters that make the name unique, so several
    // imports in a row don't overwrite each other's messages.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("vendrel-import-errors-XXXXXX.txt")));
    // Without this the file would be deleted when the local object goes out of scope, before the
    // user can follow the link to it.
    file.setAutoRemove(false);
    // Thrown before anything is changed, so ErrorMessages still holds the messages.
    if (!file.open())
        throw VdError(QStringLiteral("The error messages of the import cannot be written to %1: %2").arg(QDir::tempPath(), file.errorString()));
    file.write(ErrorMessages.join(QLatin1Char('\n')).toUtf8());
    file.write("\n");
    // The name is read after open, since the unique part is not settled before.
    ErrorFileName = file.fileName();
    TempFiles << ErrorFileName;
    file.close();
    ErrorMessages.clear();
}

void TDMImportExport::RunProgressAction()
{
    // The phase and counts must be set before this call, because slots connected directly run
    // within trigger() and read them there. A caller's action that has been deleted leaves the
    // QPointer null and is skipped.
    if (ProgressAction)
        ProgressAction->trigger();
}

// Shows the result lines in an information box whose links open the files they name: the
// module knows which files it wrote, so their links are its own and open through the desktop.
void TDMImportExport::ShowResultMessages()
{
    // A run that left no lines opens no box.
    if (ResultMessages.isEmpty())
        return;
    const QString text = ResultMessages.join(QLatin1Char('\n'));
    Ui::MessageDialogForm *dialog = Ui::CreateMessageDialog(text, Ui::MsgDlgType::Information, Ui::mbClose);
    dialog->messageLabel()->setMarkupWithFileLinks(text);
    // The run's own window may close itself while the lines are read.
    Ui::ExecMessageDialog(dialog);
}
