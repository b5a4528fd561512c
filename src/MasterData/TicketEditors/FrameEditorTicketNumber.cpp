/*
 * Builds and drives the page that edits one row of the ticket-table register: a General tab of
 * bound boxes with a live number preview, and an Invoice Format tab. The constructor creates the
 * controls and connections, and AfterConstruction then colours the hint, sets up the file dialog
 * and applies the designer right. From there control arrives through the data source's state and
 * field changes, application-wide focus moves, and the actions. The invoice format is held in two
 * fields, folder and file name, which the file chooser and the designer write together; they put a
 * browsing row into edit and do not post it.
 */
#include "MasterData/TicketEditors/FrameEditorTicketNumber.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <memory>

#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Services/DMSkinController.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/System/OnlineHelp.h"
#include "Helper/Ui/SkinHelpers.h"
#include "MasterData/InvoiceEditors/InvoiceFormatPath.h"
#include "MasterData/Editors/Base/FrameEditorControls.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Reports/Invoices/DMReportCustomInvoice.h"
#include "Retail/Print/DMReportCustomInvoiceRetail.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Settings/WeighOutSettings.h"

using namespace EditorControls;

namespace {

const QString HelpTopic = QStringLiteral("6043");
const QString TableNameHelpTopic = QStringLiteral("data_sources_tables_descriptions_ticket_tables_table.htm");
// Layout files: the report layouts first, then every file (on Linux many files have no
// extension, which "*.*" would leave out).
const QString FormatFileFilter = QStringLiteral("FastReport files (*.fr3)|*.fr3|All files (*)|*");
// Both captions serve the same box; DataSourceFrameEditorStateChange swaps them.
const QString NextNumberCaption = QStringLiteral("Next ticket number:");
const QString StartingNumberCaption = QStringLiteral("Starting ticket number:");

// A text edit bound to a field, in an item of its own name.
QLineEdit *addEdit(TFrameEditor *editor, Ui::LayoutGroup *group, const QString &name, const QString &itemName, const QString &caption,
                   const QString &fieldName, int width)
{
    auto *edit = new QLineEdit(editor);
    edit->setObjectName(name);
    edit->setMinimumWidth(width);
    new Ui::FieldLink(edit, editor->DataSourceFrameEditor, fieldName, false);
    group->addItem(itemName, caption, edit);
    return edit;
}

// A fixed gap between the items of a row.
void addSpacer(Ui::LayoutGroup *group, const QString &name, int width)
{
    auto *gap = new QWidget;
    // A fixed width, unlike a minimum, keeps the gap from growing when the row has room to spare.
    gap->setFixedWidth(width);
    group->addItem(name, QString(), gap)->setCaptionVisible(false);
}

// A null dataset counts as not inserting, so the data source's dataset can be passed in unchecked.
bool isInserting(const Data::Dataset *dataset)
{
    return dataset && dataset->state() == Data::DatasetState::Insert;
}

} // namespace

// ActionSkinFormExecute wraps this whole text in a colour tag, so the bold tags inside must stay
// balanced. The text only tells the rule; what the box accepts is the expression given to
// SetTableNameMask, so a change to one needs the same change to the other.
const QString TFrameEditorTicketNumber::StrTableNameHint = QStringLiteral(
    "Table name is limited to [B]40 characters[/B].\n\nAllowed characters are: [B]a-Z[/B] followed by any combination of "
    "[B]a-Z, 0-9[/B] and [B]_ (underscore)[/B].\n\nThe hyphen is [B]not[/B] allowed.\n\nOnce it has been saved, you cannot edit "
    "Table name. You'll have to delete it and start again.");

TFrameEditorTicketNumber::TFrameEditorTicketNumber(QWidget *owner) : TFrameEditor(owner, QStringLiteral("FrameEditorTicketNumber"))
{
    setWhatsThis(HelpTopic);
    // Comes before the tabs, because createInvoiceFormatTab takes its file-name repository item.
    // It is created without a parent and is deleted by hand in the destructor.
    FFolderUtils = new TDMFolderUtils(nullptr);
    cxDBVerticalGridFrameEditor->setRowHeaderWidth(278);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    Action2 = ActionList1->add(QStringLiteral("Action2"), QStringLiteral("Action2"));
    connect(Action2, &QAction::triggered, this, &TFrameEditorTicketNumber::Action2Execute);
    // Qt does not support exceptions that leave a slot and pass through its event loop, so an
    // error from the designer is shown here.
    connect(ActionReportDesigner, &QAction::triggered, this, [this] {
        try {
            ActionReportDesignerExecute();
        } catch (const std::exception &error) {
            Ui::ShowException(error);
        }
    });
    ActionSkinForm = ActionListUser->add(QStringLiteral("ActionSkinForm"), QStringLiteral("ActionSkinForm"));
    connect(ActionSkinForm, &QAction::triggered, this, &TFrameEditorTicketNumber::ActionSkinFormExecute);

    Ui::LayoutGroup *tabs = dxLayoutControl1GroupEditControls;
    tabs->setTabbed(true);
    createGeneralTab(tabs);
    createInvoiceFormatTab(tabs);

    // These four texts make up the preview, so the description is left out. The boxes exist only
    // once the tabs are built. textChanged also fires when code sets a text, so the preview is not
    // limited to what is typed.
    for (QLineEdit *edit : {cxDBTextEditLabel, cxDBTextEditPrefix, cxDBTextEditSeperator, cxDBTextEditNextTicketNumber})
        connect(edit, &QLineEdit::textChanged, this, &TFrameEditorTicketNumber::cxDBTextEdit1PropertiesChange);
    // Entering and leaving the box: a focus that only goes for a moment (the layout rebuilding,
    // another window activated) is neither.
    connect(qApp, &QApplication::focusChanged, this, &TFrameEditorTicketNumber::tableNameFocusChanged);
}

TFrameEditorTicketNumber::~TFrameEditorTicketNumber()
{
    // The pending row is offered for saving while the box it may have been typed into lives; the
    // register module, which stores it, goes after the editor.
    try {
        // Virtual calls made from here still reach this class's overrides, which they would not
        // from the base destructor. An exception must not leave a destructor, as that would end
        // the program, so it is shown instead.
        TFrameEditor::BeforeDestruction();
    } catch (const std::exception &error) {
        Ui::ShowException(error);
    }
    // Nothing outside reaches this editor once its own part is gone: focus moves while the
    // widgets go, and the module's rows outlive the editor.
    disconnect(qApp, nullptr, this, nullptr);
    // Removes the afterPost connection that DataSourceFrameEditorStateChange made on the dataset.
    if (Data::Dataset *dataset = DataSourceFrameEditor->dataSet())
        disconnect(dataset, nullptr, this, nullptr);
    delete FFolderUtils;
    FFolderUtils = nullptr;
}

void TFrameEditorTicketNumber::createGeneralTab(Ui::LayoutGroup *tabs)
{
    dxLayoutGroupGeneral = AddTab(tabs, QStringLiteral("dxLayoutGroupGeneral"), QStringLiteral("General"));
    dxLayoutGroupGeneral->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    Ui::LayoutGroup *fields = dxLayoutGroupGeneral->addGroup(QStringLiteral("dxLayoutGroupGeneralFields"), QString());
    fields->setShowBorder(false);
    // The boxes stand in one column, after the widest caption.
    fields->setAlignCaptions(true);

    // Kept as a member so that SetTableNameMask can change the expression after the box has been
    // built.
    cxEditRepositoryFrameEditorMaskEditTableName =
        cxEditRepositoryFrameEditor->createItem(Ui::EditRepositoryItem::Kind::MaskEdit, QStringLiteral("cxEditRepositoryFrameEditorMaskEditTableName"));
    cxDBMaskEditTableName = AddButtonEdit(this, fields, QStringLiteral("cxDBMaskEditTableName"), QStringLiteral("Table name:"),
                                          QStringLiteral("table_name"), cxEditRepositoryFrameEditorMaskEditTableName);
    cxDBMaskEditTableName->setMinimumWidth(333);

    dxLayoutGroupTableNameHints = fields->addGroup(QStringLiteral("dxLayoutGroupTableNameHints"), QStringLiteral("Table naming guidelines"));
    dxLayoutGroupTableNameHints->setCaptionVisible(false);
    dxLayoutGroupTableNameHintsLink =
        AddNote(dxLayoutGroupTableNameHints, QStringLiteral("dxLayoutItemTableNameHintsLink"),
                QStringLiteral("[URL=\"%1\"]Table naming guidelines[/URL]").arg(OnlineHelpAddress() + TableNameHelpTopic));
    dxLayoutLabeledItem1Label = AddNote(dxLayoutGroupTableNameHints, QStringLiteral("dxLayoutLabeledItem1"), StrTableNameHint);
    // AddNote returns the label, not the layout item around it, so the item is looked up by name.
    // The name must match the one passed to AddNote.
    dxLayoutLabeledItem1 = FindItem(this, QStringLiteral("dxLayoutLabeledItem1"));
    dxLayoutLabeledItem1Label->setMinimumWidth(333);
    // Starts hidden; an insert shows it, either when the state changes or when the focus enters
    // the table-name box.
    dxLayoutGroupTableNameHints->setVisible(false);

    cxDBTextEditDescription = addEdit(this, fields, QStringLiteral("cxDBTextEditDescription"), QStringLiteral("dxLayoutItemDescription"),
                                      QStringLiteral("Description:"), QStringLiteral("description"), 333);
    cxDBTextEditLabel = addEdit(this, fields, QStringLiteral("cxDBTextEditLabel"), QStringLiteral("dxLayoutItemLabel"), QStringLiteral("Label:"),
                                QStringLiteral("label"), 121);
    cxDBTextEditPrefix = addEdit(this, fields, QStringLiteral("cxDBTextEditPrefix"), QStringLiteral("dxLayoutItemPrefix"),
                                 QStringLiteral("Prefix/suffix:"), QStringLiteral("prefix"), 121);
    cxDBTextEditSeperator = addEdit(this, fields, QStringLiteral("cxDBTextEditSeperator"), QStringLiteral("dxLayoutItemSeperator"),
                                    QStringLiteral("Separator:"), QStringLiteral("prefix_seperator"), 121);
    Ui::LayoutGroup *numberRow = AddRow(fields, QStringLiteral("dxLayoutGroupNextTicketNumber"));
    cxDBTextEditNextTicketNumber = addEdit(this, numberRow, QStringLiteral("cxDBTextEditNextTicketNumber"), QStringLiteral("dxLayoutControl1Item2"),
                                           NextNumberCaption, QStringLiteral("next_ticket_number"), 121);
    dxLayoutControl1Item2 = FindItem(this, QStringLiteral("dxLayoutControl1Item2"));
    cxButtonNextTicketNumber = new QToolButton(this);
    cxButtonNextTicketNumber->setObjectName(QStringLiteral("cxButtonNextTicketNumber"));
    cxButtonNextTicketNumber->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cxButtonNextTicketNumber->setFixedSize(125, 25);
    dxLayoutItemNextTicketNumber = numberRow->addItem(QStringLiteral("dxLayoutItemNextTicketNumber"), QString(), cxButtonNextTicketNumber);
    dxLayoutItemNextTicketNumber->setCaptionVisible(false);

    addSpacer(dxLayoutGroupGeneral, QStringLiteral("dxLayoutEmptySpaceItemGeneral"), 16);

    dxLayoutGroupPreview = dxLayoutGroupGeneral->addGroup(QStringLiteral("dxLayoutGroupPreview"), QStringLiteral("Preview"));
    AddNote(dxLayoutGroupPreview, QStringLiteral("dxLayoutLabeledItemPreviewInfo"),
            QStringLiteral("Examples of how Next ticket number might appear when combined\r\nwith Label, Prefix/suffix and Separator:"));
    FindItem(this, QStringLiteral("dxLayoutLabeledItemPreviewInfo"))->setImage(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    cxLabelPreview = new QLabel(this);
    cxLabelPreview->setObjectName(QStringLiteral("cxLabelPreview"));
    // What the operator typed is shown as typed, never read as markup.
    cxLabelPreview->setTextFormat(Qt::PlainText);
    cxLabelPreview->setWordWrap(true);
    // Beside an open navigation bar on a small screen the preview narrows and its lines wrap,
    // instead of the page scrolling sideways.
    cxLabelPreview->setMinimumWidth(240);
    QFont bold = cxLabelPreview->font();
    bold.setBold(true);
    cxLabelPreview->setFont(bold);
    dxLayoutGroupPreview->addItem(QStringLiteral("dxLayoutItemPreview"), QString(), cxLabelPreview)->setCaptionVisible(false);
}

void TFrameEditorTicketNumber::createInvoiceFormatTab(Ui::LayoutGroup *tabs)
{
    dxLayoutGroupInvoiceFormat = AddTab(tabs, QStringLiteral("dxLayoutGroupInvoiceFormat"), QStringLiteral("Invoice Format"));
    dxLayoutGroupInvoiceFormat->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // The box is bound to the file name alone. The folder is in invoice_path, which has no box
    // here and is written by Action2Execute and the designer.
    cxDBButtonEditInvoiceFileName = AddButtonEdit(this, dxLayoutGroupInvoiceFormat, QStringLiteral("cxDBButtonEditInvoiceFileName"),
                                                  QStringLiteral("File name:"), QStringLiteral("invoice_file_name"),
                                                  FFolderUtils->cxEditRepositoryFolderUtilsFileName);
    cxDBButtonEditInvoiceFileName->setMinimumWidth(244);
    dxLayoutItemInvoiceFileName = ItemOf(this, cxDBButtonEditInvoiceFileName);
    addSpacer(dxLayoutGroupInvoiceFormat, QStringLiteral("dxLayoutEmptySpaceItemInvoiceFormat"), 16);
    cxButtonInvoiceDesigner = new QPushButton(QStringLiteral("Open Invoice Designer..."), this);
    cxButtonInvoiceDesigner->setObjectName(QStringLiteral("cxButtonInvoiceDesigner"));
    cxButtonInvoiceDesigner->setFixedSize(200, 25);
    connect(cxButtonInvoiceDesigner, &QPushButton::clicked, ActionReportDesigner, &QAction::trigger);
    dxLayoutItemInvoiceDesigner =
        dxLayoutGroupInvoiceFormat->addItem(QStringLiteral("dxLayoutItemInvoiceDesigner"), QString(), cxButtonInvoiceDesigner);
    // The layout enables its controls from their items when it places them.
    connect(ActionReportDesigner, &QAction::enabledChanged, this, [this](bool enabled) {
        dxLayoutItemInvoiceDesigner->setEnabled(enabled);
        cxButtonInvoiceDesigner->setEnabled(enabled);
    });
    dxLayoutItemInvoiceDesigner->setCaptionVisible(false);
    // Shown: the tab is where a site sets and designs each table's invoice layout, and empty
    // without them. The designer button stays shut to users who are not administrators.
}

void TFrameEditorTicketNumber::AfterConstruction()
{
    TFrameEditor::AfterConstruction();
    // Colours the hint for the current skin; MessageHandler repeats this at each skin change.
    ActionSkinForm->trigger();
    FFolderUtils->SetFileDialogFilter(FormatFileFilter);
    FFolderUtils->SetFileDialogInitialDir(FFolderUtils->GetDataFolder());
    FFolderUtils->FDialogTitle = QStringLiteral("Select File");
    cxLabelPreview->clear();
    // DesignerRightsCheck() returns a callable and the second pair of brackets runs it. This class
    // asks for the answer here and does not ask again later.
    ActionReportDesigner->setEnabled(DesignerRightsCheck()());
    // enabledChanged fires only when the value really changes. If the action already had this
    // value the handler did not run, so the item and the button are set directly as well.
    dxLayoutItemInvoiceDesigner->setEnabled(ActionReportDesigner->isEnabled());
    cxButtonInvoiceDesigner->setEnabled(ActionReportDesigner->isEnabled());
}

void TFrameEditorTicketNumber::MessageHandler(Sys::WindowMessage &message)
{
    // The message is used up here; the early return keeps it from the base class.
    if (message.msg == SkinMessages::WM_SKIN_CHANGED) {
        ActionSkinForm->trigger();
        return;
    }
    TFrameEditor::MessageHandler(message);
}

void TFrameEditorTicketNumber::SetTableNameMask(const QString &pattern)
{
    // The expression is stored first because applyMask takes no pattern of its own and works from
    // the item.
    cxEditRepositoryFrameEditorMaskEditTableName->maskRegExp = pattern;
    cxEditRepositoryFrameEditorMaskEditTableName->applyMask(cxDBMaskEditTableName);
}

// ---- the preview ----

QString TFrameEditorTicketNumber::FormatPreview(const QString &label, const QString &prefix, const QString &separator, const QString &number)
{
    // With label "Ticket", prefix "A", separator "-" and number "1001" the result is "Ticket
    // A-1001", an empty line and "Ticket 1001-A"; with prefix and separator both empty it is
    // "Ticket 1001". All texts go into a single arg call, which replaces in one pass, so a "%1"
    // typed into a box stays as typed. Chained calls would treat it as a placeholder.
    QString text;
    if (!prefix.isEmpty() || !separator.isEmpty())
        text = QStringLiteral("%1 %2%3%4\n\n%5 %6%7%8").arg(label, prefix, separator, number, label, number, separator, prefix);
    else
        text = QStringLiteral("%1 %2").arg(label, number);
    return text.trimmed();
}

void TFrameEditorTicketNumber::cxDBTextEdit1PropertiesChange()
{
    try {
        // Reads the boxes and not the fields, so the preview follows text that has not reached the
        // row yet.
        cxLabelPreview->setText(FormatPreview(cxDBTextEditLabel->text(), cxDBTextEditPrefix->text(), cxDBTextEditSeperator->text(),
                                              cxDBTextEditNextTicketNumber->text()));
    } catch (const std::exception &) {
        cxLabelPreview->clear();
    }
}

// ---- inserting and editing ----

Data::Field *TFrameEditorTicketNumber::boundField(const QString &name) const
{
    // Gives null when there is no dataset, when it is closed, or when it has no such field.
    // Callers must test the result before using it.
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    return dataset && dataset->isActive() ? dataset->findField(name) : nullptr;
}

// Switches the page between a new row and a stored one. It runs at each state change, which is why
// the afterPost connection at its end is a unique one: otherwise every change would add another
// call of updateTableNameEnabled per post.
void TFrameEditorTicketNumber::DataSourceFrameEditorStateChange()
{
    TFrameEditor::DataSourceFrameEditorStateChange();
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    try {
        dxLayoutGroupTableNameHints->setVisible(isInserting(dataset));
    } catch (const std::exception &) {
        // The hint is a help; the captions and buttons below matter more.
    }
    // Read back from the group rather than from the dataset, so caption and button agree with the
    // hint even if showing it failed. Leaving the table-name box hides the hint without passing
    // through here, so during an insert the starting caption stays until the next state change.
    const bool hintShown = dxLayoutGroupTableNameHints->isVisible();
    dxLayoutControl1Item2->setCaption(hintShown ? StartingNumberCaption : NextNumberCaption);
    dxLayoutItemNextTicketNumber->setEnabled(!hintShown);
    updateTableNameEnabled();
    // The register decides after a post whether a stored name may still change, which is after
    // the state has changed: the box follows then too.
    connect(dataset, &Data::Dataset::afterPost, this, &TFrameEditorTicketNumber::updateTableNameEnabled, Qt::UniqueConnection);
}

void TFrameEditorTicketNumber::updateTableNameEnabled()
{
    // With no open dataset or no such field the box is shut, the same as for a read-only field.
    const Data::Field *tableName = boundField(QStringLiteral("table_name"));
    const bool writable = tableName && !tableName->readOnly();
    // The layout gives its controls the state of their items whenever it is laid out anew.
    if (Ui::LayoutItem *item = ItemOf(this, cxDBMaskEditTableName))
        item->setEnabled(writable);
    cxDBMaskEditTableName->setEnabled(writable);
}

void TFrameEditorTicketNumber::tableNameFocusChanged(QWidget *old, QWidget *now)
{
    // Entering needs only the box as the new focus; leaving also needs another widget to receive
    // it. When another window is activated, now is null and the hint stays. When the focus comes
    // back, old is null and the enter handler merely sets the same visibility again.
    if (now == cxDBMaskEditTableName && old != cxDBMaskEditTableName)
        cxDBMaskEditTableNameEnter();
    else if (old == cxDBMaskEditTableName && now && now != cxDBMaskEditTableName)
        cxDBMaskEditTableNameExit();
}

void TFrameEditorTicketNumber::cxDBMaskEditTableNameEnter()
{
    // Brings the hint back when the user returns to the box of a new row. For a stored row it
    // stays hidden, even while that row is being edited.
    if (isInserting(DataSourceFrameEditor->dataSet()))
        dxLayoutGroupTableNameHints->setVisible(true);
}

void TFrameEditorTicketNumber::cxDBMaskEditTableNameExit()
{
    dxLayoutGroupTableNameHints->setVisible(false);
}

// ---- the naming hint's colour ----

void TFrameEditorTicketNumber::ActionSkinFormExecute()
{
    // Pure blue is the fallback colour. The hex text goes in behind a "#", so "0000ff" gives
    // "[COLOR=#0000ff]".
    const QString colour = GetSkinColorHex(QStringLiteral("Editors"), QStringLiteral("HyperLinkTextColor"), QColor(0, 0, 255)).toLower();
    // The markup is rebuilt from the constant each time, so repeated skin changes do not nest
    // colour tags.
    dxLayoutLabeledItem1Label->setMarkup(QStringLiteral("[COLOR=#%1]%2[/COLOR]").arg(colour, StrTableNameHint));
}

// ---- the invoice format file ----

void TFrameEditorTicketNumber::Action2Execute()
{
    // Lets the user pick the format file and writes its folder and name to the row. It is also run
    // by ActionReportDesignerExecute when the row's file does not exist.
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    Data::Field *path = boundField(QStringLiteral("invoice_path"));
    Data::Field *fileName = boundField(QStringLiteral("invoice_file_name"));
    if (!path || !fileName)
        return;
    // This dialog belongs to the system module and is not the editor's own, so title and filter
    // are set anew on each call.
    Ui::FileDialog *dialog = GetDMSystem()->OpenDialog1;
    dialog->setTitle(QStringLiteral("Select an Invoice Format"));
    dialog->setFilter(FormatFileFilter);
    // The row's own folder comes first. If it is empty, the folder the dialog already has is kept.
    // Whichever it is, if it does not exist on disk the next step replaces it with "Report" under
    // the data folder.
    if (!path->asString().isEmpty())
        dialog->setInitialDir(path->asString());
    if (!QFileInfo(dialog->initialDir()).isDir())
        dialog->setInitialDir(QDir(FFolderUtils->GetDataFolder()).filePath(QStringLiteral("Report")));
    // The file chosen last is offered again by name only: with its folder it would open the
    // dialog there instead.
    dialog->setFileName(QFileInfo(dialog->fileName()).fileName());
    // Cancelling returns before edit(), so a browsing row is not put into edit for nothing.
    if (!dialog->execute(this))
        return;
    const QFileInfo chosen(dialog->fileName());
    // Only a browsing row needs edit(); a row being inserted or edited already takes values.
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
    // For "/data/Report/a.fr3" the path becomes "/data/Report" and the name "a.fr3". Both must be
    // written, as the designer joins them again.
    path->setAsString(chosen.absolutePath());
    fileName->setAsString(chosen.fileName());
}

void TFrameEditorTicketNumber::ActionReportDesignerExecute()
{
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    Data::Field *path = boundField(QStringLiteral("invoice_path"));
    Data::Field *fileName = boundField(QStringLiteral("invoice_file_name"));
    Data::Field *tableName = boundField(QStringLiteral("table_name"));
    if (!path || !fileName || !tableName)
        return;
    QString formatPath = InvoiceFormatPath::Join(path->asString(), fileName->asString());
    QString loadedPath = formatPath;
    if (!QFileInfo(formatPath).isFile()) {
        // The trigger runs Action2Execute to its end before returning, so the fields can be read
        // again at once. After a cancelled dialog they are unchanged, and the second file check
        // ends the method.
        Action2->trigger();
        formatPath = InvoiceFormatPath::Join(path->asString(), fileName->asString());
    }
    if (!QFileInfo(formatPath).isFile())
        return;
    const TWeighOutSettings settings;
    const int viewType = settings.WeighOutViewType;
    // Stays false for a view type not handled below; then no designer opens and the fields are
    // left as they are.
    bool designed = false;
    if (viewType == 1 || viewType == 6) {
        const std::unique_ptr<TDMReportCustomInvoice> report = std::make_unique<TDMReportCustomInvoice>(this);
        report->LoadInvoiceFormat(formatPath);
        report->DesignInvoice(tableName->asString(), -1);
        // Read after DesignInvoice has returned and before the report is destroyed at the end of
        // the block, so a name changed during designing is picked up.
        loadedPath = report->InvoiceFormatFileName;
        designed = true;
    } else if (viewType == 5) {
        const std::unique_ptr<TDMReportCustomInvoiceRetail> report = std::make_unique<TDMReportCustomInvoiceRetail>(this);
        report->LoadInvoiceFormat(formatPath);
        report->DesignInvoice(tableName->asString(), -1);
        loadedPath = report->InvoiceFormatFileName;
        designed = true;
    }
    // Saved under another name: that file is the table's format from now on.
    if (!designed || loadedPath == formatPath)
        return;
    // Reached only when a designer ran and ended with a different file. Saving under the old name
    // leaves the row untouched.
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
    // Folder and name are split so that Join can put the same path together the next time.
    path->setAsString(InvoiceFormatPath::FolderPart(loadedPath));
    fileName->setAsString(InvoiceFormatPath::FileNamePart(loadedPath));
}

void TFrameEditorTicketNumber::DataSourceFrameEditorDataChange(Data::Field *field)
{
    // Changes of other fields, and notices that name no field, are ignored.
    if (!field || field->fieldName() != QLatin1String("invoice_file_name") || FShowingInvoiceFileName)
        return;
    // Setting the texts below can write to the field and bring control back here; the flag ends
    // that second call at once. The rollback restores it on every way out, including an exception.
    const QScopedValueRollback<bool> showing(FShowingInvoiceFileName, true);
    const QString text = field->isNull() ? QString() : field->asString();
    // setText moves the cursor to the end and clears the undo history, so a box that already shows
    // the text is left alone while the user types in it.
    if (cxDBButtonEditInvoiceFileName->text() != text)
        cxDBButtonEditInvoiceFileName->setText(text);
    showInvoiceFileNameInGrid(text);
}

void TFrameEditorTicketNumber::showInvoiceFileNameInGrid(const QString &text)
{
    // The editor may have no grid, and the grid may lack this column; each null is carried down to
    // the single test of column.
    TFrameQGrid *frame = GetFrameQGrid();
    Ui::GridTableView *view = frame ? frame->cxGridFrameQGridDBTableView1 : nullptr;
    Ui::GridColumn *column = view ? view->findColumnByFieldName(QStringLiteral("invoice_file_name")) : nullptr;
    if (!column)
        return;
    QTableView *table = view->table();
    // Only the current cell can be the one in edit, so a current cell in another column ends the
    // method.
    const QModelIndex current = table->currentIndex();
    if (!current.isValid() || view->column(current.column()) != column)
        return;
    // The cell being edited (the box's buttons leave it the focus) would hand the value it was
    // opened with back to the row when it closes: it takes the row's value now.
    auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    // Item views place their cell editors directly on the viewport. The parent test therefore
    // tells a cell editor from the editor page's own boxes, which are line edits too.
    if (!cell || cell->parentWidget() != table->viewport() || cell->text() == text)
        return;
    cell->setText(text);
    // setText changes only the cell editor; commitData passes its text on to the model. It is
    // called by name because it is a protected slot of the view. The call runs at once, while
    // FShowingInvoiceFileName is still set, so a field change it causes is not handled again.
    QMetaObject::invokeMethod(table, "commitData", Q_ARG(QWidget *, cell));
}
