/*
 * Lists a dataset's attachment rows in a grid with a PDF preview below it, and opens, saves or
 * appends a row. Grid, navigator and preview all hang on DataSource1: its stateChange starts the
 * file dialog for a new row, its dataChange refills or empties the preview. Preview bytes go from
 * the blob field into FPdfBytes, the buffer FDocument reads from while dxPDFViewer1 draws the
 * pages. Code that touches the rows reaches them through dataSet(), which gives null for a closed
 * dataset. Opening is left to the FOpenAttachment callback; saving writes the bytes to a file the
 * operator names.
 */
#include "Media/Screens/Viewers/FrameLayoutDBAttachmentViewer.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>

#include "Database/Helpers/Dbhelpers.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/Mime/FileMimeType.h"
#include "Media/Screens/Viewers/AttachmentViewers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Core/ImageList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

const QString attachmentDataField = QStringLiteral("attachment_data");
const QString sourceFileNameField = QStringLiteral("source_file_name");
const QString mimeTypeField = QStringLiteral("mime_type");
const QString pdfMimeType = QStringLiteral("application/pdf");

// The two glyph buttons of the content column, open and save, drawn in every row; a click runs
// the button's action on the row clicked (which is current by then).
class RowButtonsDelegate : public QStyledItemDelegate {
public:
    // An action's position in the list is also the index of its glyph in the image list, so both
    // must be filled in the same order. The image list is borrowed, not owned.
    RowButtonsDelegate(QList<QAction *> actions, Ui::ImageList *images, QObject *parent)
        : QStyledItemDelegate(parent), m_actions(std::move(actions)), m_images(images)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cell as the view draws it, without its text: the buttons stand for the content.
        QStyleOptionViewItem background = option;
        // Fills in the cell's text from the model, so the text can only be cleared after this
        // call; cleared before, it would come back.
        initStyleOption(&background, index);
        background.text.clear();
        background.features &= ~QStyleOptionViewItem::HasDisplay;
        QStyle *style = background.widget ? background.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);
        for (int button = 0; button < int(m_actions.size()); ++button)
            m_images->icon(button).paint(painter, buttonRect(option.rect, button));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        // Two buttons in a cell 22 high have a side of 16, so the width is 2 * (16 + 4) + 4 = 44.
        // A rectangle of height 0 still gives a side of 12 and a width of 36.
        return {int(m_actions.size()) * (side(option.rect) + 4) + 4, 22};
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *, const QStyleOptionViewItem &option, const QModelIndex &) override
    {
        // Acting on the release leaves the press to the view, which makes the pressed row current;
        // the actions read the current row, not the index given here.
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        for (int button = 0; button < int(m_actions.size()); ++button) {
            // Painting and hit testing share buttonRect, so a click meets the glyph that was
            // drawn.
            if (buttonRect(option.rect, button).contains(at)) {
                m_actions.at(button)->trigger();
                return true;
            }
        }
        // A click beside or between the buttons is left to the view.
        return false;
    }

private:
    // Leaves 4 pixels of the cell's height free but stays within 12 to 16: a cell 18 high gives
    // 14, one 30 high gives 16, and one 10 high gives 12.
    static int side(const QRect &cell) { return qBound(12, cell.height() - 4, 16); }
    static QRect buttonRect(const QRect &cell, int button)
    {
        // In a cell at left 100, top 50 and 22 high, the size is 16: button 0 starts at x 104,
        // button 1 at x 124, both at y 53.
        const int size = side(cell);
        return {cell.left() + 4 + button * (size + 4), cell.top() + (cell.height() - size) / 2, size, size};
    }

    QList<QAction *> m_actions;
    Ui::ImageList *m_images;
};

// The name part of a stored path, whichever system wrote it.
QString fileNamePart(const QString &path)
{
    // QFileInfo takes a backslash as a separator only on Windows, so they are turned into slashes
    // first: C:\docs\a.pdf gives a.pdf on every system. A path that ends in a separator gives an
    // empty name.
    return QFileInfo(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
}

} // namespace

TFrameLayoutDBAttachmentViewer::TFrameLayoutDBAttachmentViewer(QWidget *owner)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutDBAttachmentViewer"))
{
    // Comes first because the grid and the navigator are handed this source as they are built.
    DataSource1 = new Data::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));

    cxImageList1 = new Ui::ImageList(QSize(16, 16), this);
    // The order of these two icons is the index the actions below pass, 0 for open and 1 for save,
    // and the one RowButtonsDelegate paints by.
    cxImageList1->add(style()->standardIcon(QStyle::SP_DialogOpenButton));
    cxImageList1->add(style()->standardIcon(QStyle::SP_DialogSaveButton));
    auto *actions = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    actions->setImages(cxImageList1);
    ActionAttachmentView = actions->add(QStringLiteral("ActionAttachmentView"), QStringLiteral("Open"), QStringLiteral("Open the attachment"), 0);
    ActionAttachmentSave = actions->add(QStringLiteral("ActionAttachmentSave"), QStringLiteral("Save As..."),
                                        QStringLiteral("Save the attachment to a file"), 1);
    Ui::ConnectShowingErrors(ActionAttachmentView, this, &TFrameLayoutDBAttachmentViewer::ActionAttachmentViewExecute);
    Ui::ConnectShowingErrors(ActionAttachmentSave, this, &TFrameLayoutDBAttachmentViewer::ActionAttachmentSaveExecute);

    cxGrid1 = new Ui::Grid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = new Ui::GridTableView;
    cxGrid1DBTableView1->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // New rows come through the frame's own navigator, whose Append leads to the file dialog, so
    // the grid offers neither appending nor a navigator of its own.
    cxGrid1DBTableView1->options.appending = false;
    cxGrid1DBTableView1->setNavigatorVisible(false);
    cxGrid1->addLevel(QStringLiteral("cxGrid1Level1"), cxGrid1DBTableView1);
    cxGrid1DBTableView1->setDataSource(DataSource1);
    Ui::ConnectShowingErrors(cxGrid1DBTableView1->table(), &QTableView::doubleClicked, this, &TFrameLayoutDBAttachmentViewer::cxGrid1DBTableView1DblClick);

    FDocument = new QPdfDocument(this);
    // The document reads from this buffer for as long as it is loaded, so the buffer is a member
    // that lives with the frame and not a local of LoadPdf.
    FPdfBytes = new QBuffer(this);
    dxPDFViewer1 = new QPdfView(this);
    dxPDFViewer1->setObjectName(QStringLiteral("dxPDFViewer1"));
    dxPDFViewer1->setDocument(FDocument);
    dxPDFViewer1->setPageMode(QPdfView::PageMode::MultiPage);
    dxPDFViewer1->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    dxPDFViewer1->setMinimumHeight(160);

    cxDBNavigator1 = MakeViewerNavigator(this, DataSource1);

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    Ui::LayoutGroup *gridGroup = root->addGroup(QStringLiteral("dxLayoutGroupGrid"), QStringLiteral("Attachments"));
    gridGroup->setCaptionVisible(false);
    gridGroup->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    gridGroup->addItem(QStringLiteral("dxLayoutItemGrid"), QString(), cxGrid1)->setCaptionVisible(false);
    root->addSplitter(QStringLiteral("dxLayoutSplitterItem1"));
    dxLayoutGroupPdf = root->addGroup(QStringLiteral("dxLayoutGroupPdf"), QStringLiteral("PDF Document"));
    dxLayoutGroupPdf->setExpandButton(true);
    dxLayoutGroupPdf->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutGroupPdf->addItem(QStringLiteral("dxLayoutItemPdfViewer"), QString(), dxPDFViewer1)->setCaptionVisible(false);
    root->addItem(QStringLiteral("dxLayoutItemNavigator"), QString(), cxDBNavigator1)->setCaptionVisible(false);

    // How the operator last had the document shown: the nearest the viewer has to a find panel,
    // thumbnails pane, page layout and zoom are its page mode and zoom mode.
    cxPropertiesStoreFrameLayout->addProperty(
        dxPDFViewer1, QStringLiteral("PageMode"), [this] { return QVariant(int(dxPDFViewer1->pageMode())); },
        [this](const QVariant &value) {
            // A cast from int to the enum is not checked, so only the two known modes are taken;
            // another stored number leaves the mode as it is.
            if (value.toInt() == int(QPdfView::PageMode::SinglePage) || value.toInt() == int(QPdfView::PageMode::MultiPage))
                dxPDFViewer1->setPageMode(QPdfView::PageMode(value.toInt()));
        });
    cxPropertiesStoreFrameLayout->addProperty(
        dxPDFViewer1, QStringLiteral("ZoomMode"), [this] { return QVariant(int(dxPDFViewer1->zoomMode())); },
        [this](const QVariant &value) {
            const int mode = value.toInt();
            // The range test relies on Custom being the first zoom mode and FitInView the last,
            // with FitToWidth between them.
            if (mode >= int(QPdfView::ZoomMode::Custom) && mode <= int(QPdfView::ZoomMode::FitInView))
                dxPDFViewer1->setZoomMode(QPdfView::ZoomMode(mode));
        });

    // Connected only now, when the preview widgets and the PDF group that the handlers touch
    // exist.
    connect(DataSource1, &Data::DataSource::stateChange, this, &TFrameLayoutDBAttachmentViewer::DataSource1StateChange);
    connect(DataSource1, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *, Data::Field *field) { DataSource1DataChange(field); });
    // Starts with the preview empty and its group folded.
    clearPdf();
}

TFrameLayoutDBAttachmentViewer::~TFrameLayoutDBAttachmentViewer()
{
    // Must run in this body: the viewer that the stored PageMode and ZoomMode are read from is
    // still there, whereas the base destructors take the child widgets away.
    BeforeDestruction();
    // View and document are destroyed after this body, so the view lets go of the document first
    // and cannot reach one that is already gone.
    dxPDFViewer1->setDocument(nullptr);
}

Data::Dataset *TFrameLayoutDBAttachmentViewer::dataSet() const
{
    // A closed dataset counts as none, which spares callers a second test. An open one without
    // rows is still returned, so code that reads a row tests isEmpty as well.
    Data::Dataset *dataset = DataSource1->dataSet();
    return dataset && dataset->isActive() ? dataset : nullptr;
}

void TFrameLayoutDBAttachmentViewer::SetDataSet(Data::Dataset *dataset)
{
    // The source is switched before the grid is set up, because the columns are made from the
    // fields it then offers.
    DataSource1->setDataSet(dataset);
    Ui::GridTableView *view = cxGrid1DBTableView1;
    InitQGridFromFieldsPlain(nullptr, view, DataSource1);
    // A dataset without this field keeps its plain columns and gets no row buttons.
    if (Ui::GridColumn *content = view->findColumnByFieldName(attachmentDataField)) {
        // Clicks in this cell serve the two buttons, so it must not open an editor.
        content->properties.editing = false;
        content->caption = QStringLiteral("Attachment");
        addRowButtons();
        // What the program and the database fill in is shown, not typed over.
        for (const char *name : {"last_modified", "serial_number", "ticket_number", "mime_type", "created"})
            if (Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(name)))
                SetColumnReadOnly(column);
        // The caption and the editing flag were assigned as plain members, so the view is told
        // once, after the last of them.
        view->columnsChanged();
    }
    view->applyBestFit();
    LoadPdfFromDataSet();
}

// Needs the content column to be there, which SetDataSet has checked; without it indexOf would
// give -1.
void TFrameLayoutDBAttachmentViewer::addRowButtons()
{
    Ui::GridTableView *view = cxGrid1DBTableView1;
    Ui::GridColumn *content = view->findColumnByFieldName(attachmentDataField);
    const int column = int(view->columns().indexOf(content));
    // The table does not take ownership of a column's delegate, so the view is made its parent and
    // deletes it.
    auto *buttons = new RowButtonsDelegate({ActionAttachmentView, ActionAttachmentSave}, cxImageList1, view);
    view->table()->setItemDelegateForColumn(column, buttons);
}

// ---- adding a row ----

void TFrameLayoutDBAttachmentViewer::DataSource1StateChange()
{
    // Reacts to the step into Insert, not to the state itself. For the states Browse, Insert,
    // Insert, Browse, Insert, started is false, true, false, false, true, so one new row asks for
    // one file.
    Data::Dataset *dataset = dataSet();
    const bool inserting = dataset && dataset->state() == Data::DatasetState::Insert;
    const bool started = inserting && !FInserting;
    // Stored before any return, so that leaving Insert resets it and the next append counts as
    // new.
    FInserting = inserting;
    if (!started)
        return;
    // Without a blob field there is nowhere to put a file's bytes, so no dialog is shown.
    Data::Field *content = dataset->findField(attachmentDataField);
    if (!content || content->dataType() != Data::FieldType::Blob)
        return;
    // Once the navigator's Append is done with the new row: the file dialog must not run inside
    // the dataset's insert.
    QTimer::singleShot(0, this, [this] {
        // The insert may have been cancelled or the dataset closed before the timer fires, so the
        // state is tested again. With this as the timer's context, the call is dropped if the
        // frame is destroyed first.
        if (dataSet() && dataSet()->state() == Data::DatasetState::Insert)
            fillFromChosenFile();
    });
}

// Fills the new row from a file the operator picks: its full path, its type by the file's
// extension and its bytes. A cancelled dialog leaves the row empty (the navigator's Cancel drops
// it); a file that cannot be read or a path longer than its column is told and leaves the row
// empty too.
void TFrameLayoutDBAttachmentViewer::fillFromChosenFile()
{
    Data::Dataset *dataset = dataSet();
    TDMFolderUtils folderUtils;
    folderUtils.SetFileDialogFilter(QStringLiteral("All files (*.*)|*.*"));
    // Where a user keeps documents (the home folder without one), not the program's folder.
    const QString documents = folderUtils.GetDocumentsFolder();
    folderUtils.SetFileDialogInitialDir(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    // Events are handled while the dialog is open and the dataset can be closed meanwhile, so it
    // is tested again before its fields are looked up.
    if (!folderUtils.ExecuteFileDialog() || !dataSet())
        return;
    const QString fileName = folderUtils.GetFileName();
    Data::Field *content = dataset->findField(attachmentDataField);
    Data::Field *sourceFileName = dataset->findField(sourceFileNameField);
    Data::Field *mimeType = dataset->findField(mimeTypeField);
    // Clears the fields together, since a failure can come after the path and type were written
    // and the row would then name a file whose bytes it lacks.
    const auto forget = [&] {
        for (Data::Field *field : {sourceFileName, mimeType, content})
            if (field)
                field->clear();
    };
    try {
        if (sourceFileName)
            sourceFileName->setAsString(fileName);
        if (mimeType)
            mimeType->setAsString(GetMimeTypeFromFileName(fileName));
        // A false return only clears the row here; a VdError, from this call or from setting the
        // fields above, is also shown below.
        if (!LoadBlobFieldFromFile(content, fileName))
            forget();
    } catch (const VdError &error) {
        forget();
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
    // The columns were fitted to the rows there were; the new path and type show whole.
    cxGrid1DBTableView1->applyBestFit();
    // DataSource1DataChange ignores changes of a single field, so the new file's preview is loaded
    // here. After a failure the type has been cleared and the test does not pass.
    if (mimeType && mimeType->asString() == pdfMimeType)
        LoadPdf(content);
}

// ---- the preview ----

void TFrameLayoutDBAttachmentViewer::DataSource1DataChange(Data::Field *field)
{
    // Only a change that names no field, one of the row as a whole, touches the preview; the
    // document is not reloaded for each value written to the row.
    if (field)
        return;
    Data::Dataset *dataset = dataSet();
    const Data::Field *type = dataset && !dataset->isEmpty() ? dataset->findField(mimeTypeField) : nullptr;
    if (type && type->asString() == pdfMimeType)
        LoadPdfFromDataSet();
    else
        clearPdf();
}

void TFrameLayoutDBAttachmentViewer::LoadPdfFromDataSet()
{
    Data::Dataset *dataset = dataSet();
    Data::Field *content = dataset && !dataset->isEmpty() ? dataset->findField(attachmentDataField) : nullptr;
    // A missing field or one that is no blob is passed on as null, which empties the preview.
    LoadPdf(content && content->dataType() == Data::FieldType::Blob ? content : nullptr);
}

void TFrameLayoutDBAttachmentViewer::LoadPdf(Data::Field *blobField)
{
    // Null is a valid argument, so callers can hand over the result of a failed lookup.
    if (!blobField || blobField->isNull()) {
        clearPdf();
        return;
    }
    // The document goes first, since it still reads from the buffer.
    FDocument->close();
    // QBuffer ignores setData while it is open, so without this close the previous document's
    // bytes would stay.
    FPdfBytes->close();
    FPdfBytes->setData(blobField->asBytes());
    FPdfBytes->open(QIODevice::ReadOnly);
    FDocument->load(FPdfBytes);
    dxLayoutGroupPdf->setExpanded(true);
}

void TFrameLayoutDBAttachmentViewer::clearPdf()
{
    // Same order as in LoadPdf: the document lets go of the buffer, then the buffer is closed so
    // that setData takes effect and drops the old bytes.
    FDocument->close();
    FPdfBytes->close();
    FPdfBytes->setData(QByteArray());
    dxLayoutGroupPdf->setExpanded(false);
}

// ---- opening and saving a row ----

void TFrameLayoutDBAttachmentViewer::cxGrid1DBTableView1DblClick()
{
    // Going through the action gives the double click the same path as the row button, and trigger
    // does nothing while the action is disabled.
    ActionAttachmentView->trigger();
}

// The stored bytes are what is opened, through the owner; a row that has none can only tell
// where its file once was. The path comes from a shared row and is shown as text, never as a
// link.
void TFrameLayoutDBAttachmentViewer::ActionAttachmentViewExecute()
{
    Data::Dataset *dataset = dataSet();
    if (!dataset || dataset->isEmpty())
        return;
    const Data::Field *content = dataset->findField(attachmentDataField);
    // A missing field, a null and a value of zero bytes all count as having no stored file.
    if (!content || content->isNull() || content->asBytes().isEmpty()) {
        const Data::Field *source = dataset->findField(sourceFileNameField);
        // The message is markup, so square brackets in a path must be escaped or they could be
        // read as tags. Both values go into one arg call, which fills the places in a single pass,
        // so a path containing %2 is not filled in again.
        Ui::MessageDlg(QStringLiteral("%1\n\n[B]%2[/B]")
                           .arg(QStringLiteral("The source file was not found. This is the original location:"),
                                Ui::EscapeMarkup(source ? source->asString() : QString())),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    // Calling an empty std::function throws, so an owner that set no callback gets no action.
    if (FOpenAttachment)
        FOpenAttachment();
}

// Saves the stored bytes to a file the operator names, proposing the name the file was loaded
// under.
void TFrameLayoutDBAttachmentViewer::ActionAttachmentSaveExecute()
{
    Data::Dataset *dataset = dataSet();
    if (!dataset || dataset->isEmpty())
        return;
    const Data::Field *source = dataset->findField(sourceFileNameField);
    const Data::Field *content = dataset->findField(attachmentDataField);
    // Unlike opening, only a null counts as no file here; a value of zero bytes goes on to the
    // dialog.
    if (!content || content->isNull()) {
        Ui::MessageDlg(QStringLiteral("This attachment holds no file to save."), Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    Ui::FileDialog dialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveAttachmentDialog"), this);
    dialog.setTitle(QStringLiteral("Save Attachment As"));
    dialog.setFilter(QStringLiteral("All files (*.*)|*.*"));
    const QString documents = TDMFolderUtils().GetDocumentsFolder();
    dialog.setInitialDir(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    // Just the name is proposed, because the folders in the stored path belong to the computer the
    // file was loaded on.
    dialog.setFileName(source ? fileNamePart(source->asString()) : QString());
    if (!dialog.execute(window()))
        return;
    try {
        // A failed write is reported by exception, so getting past this line means the call
        // completed.
        Sys::WriteFileReplacing(dialog.fileName(), content->asBytes());
    } catch (const Sys::FileWriteError &error) {
        Ui::MessageDlg(QStringLiteral("The attachment could not be saved: %1").arg(error.message()), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}
