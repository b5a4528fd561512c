#include "Media/Screens/AttachmentViewers.h"

#include <QBuffer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPdfDocument>
#include <QPdfView>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "Grids/Screens/FrameQGrid.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Helper/FileMimeType.h"
#include "Helper/FormHelpers.h"
#include "Platform/Data/DataSource.h"
#include "Platform/Data/Dataset.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/DBNavigator.h"
#include "Platform/Ui/GridTableView.h"
#include "Platform/Sys/VdError.h"
#include "Platform/Ui/MessageDialog.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

void prepareWindow(QDialog &window, const QString &caption)
{
    window.setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    window.setSizeGripEnabled(true);
    window.setWindowTitle(caption);
    SetSizeToWorkAreaPercent(&window, 80, 60, Ui::MainForm());
    if (QWidget *main = Ui::MainForm())
        window.move(main->geometry().center() - window.rect().center());
}

void postPendingInsert(Data::Dataset *dataset)
{
    if (dataset && dataset->state() == Data::DatasetState::Insert)
        dataset->post();
}

// Fills a new attachment row from a file the operator picks: its full path, its type by the
// file's extension and its bytes. A cancelled dialog leaves the row empty (the navigator's Cancel
// drops it); a file that cannot be read or a path longer than its column is told and leaves the
// row empty too.
void fillFromChosenFile(Data::Dataset *dataset)
{
    Data::Field *content = dataset->findField(QStringLiteral("attachment_data"));
    if (!content || content->dataType() != Data::FieldType::Blob)
        return;
    TDMFolderUtils folderUtils;
    folderUtils.SetFileDialogFilter(QStringLiteral("All files (*.*)|*.*"));
    // Where a user keeps documents (the home folder when there is no Documents folder), not the
    // folder the program was started from.
    const QString documents = folderUtils.GetDocumentsFolder();
    folderUtils.SetFileDialogInitialDir(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    if (!folderUtils.ExecuteFileDialog())
        return;
    const QString fileName = folderUtils.GetFileName();
    Data::Field *sourceFileName = dataset->findField(QStringLiteral("source_file_name"));
    Data::Field *mimeType = dataset->findField(QStringLiteral("mime_type"));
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
        if (!LoadBlobFieldFromFile(content, fileName))
            forget();
    } catch (const VdError &error) {
        forget();
        Ui::MessageDlg(error.message(), Ui::MsgDlgType::Error, Ui::mbOK);
    }
}

QPixmap pictureOf(Data::Dataset *dataset, int row, const Data::Field *field)
{
    QPixmap picture;
    picture.loadFromData(dataset->valueAt(row, field).toByteArray());
    return picture;
}

// The large picture of the current row and its facts.
class ImagePane : public QLabel {
public:
    using QLabel::QLabel;
    void show(const QPixmap &picture)
    {
        FPicture = picture;
        refit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        refit();
    }

private:
    void refit()
    {
        if (FPicture.isNull()) {
            setPixmap(QPixmap());
            return;
        }
        // Fit: a small picture keeps its size, a large one shrinks into the pane.
        const QSize fitted = FPicture.size().boundedTo(size()) == FPicture.size() ? FPicture.size() : FPicture.size().scaled(size(), Qt::KeepAspectRatio);
        setPixmap(FPicture.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QPixmap FPicture;
};

} // namespace

static void showImageViewer(Data::Dataset *dataset, const QString &imageFieldName)
{
    if (dataset && dataset->isEmpty())
        Ui::MessageDlg(QStringLiteral("There are no images associated with the selected Ticket(s).\n"), Ui::MsgDlgType::Information, Ui::mbOK);
    QDialog window(Ui::MainForm());
    window.setObjectName(QStringLiteral("FormImageViewer"));
    prepareWindow(window, QStringLiteral("Images"));
    auto *layout = new QVBoxLayout(&window);
    auto *splitter = new QSplitter(Qt::Vertical, &window);
    auto *image = new ImagePane(splitter);
    image->setObjectName(QStringLiteral("cxDBImage1"));
    image->setAlignment(Qt::AlignCenter);
    image->setMinimumSize(160, 120);
    auto *facts = new QLabel(&window);
    facts->setObjectName(QStringLiteral("ImageFacts"));
    auto *thumbnails = new QListWidget(splitter);
    thumbnails->setObjectName(QStringLiteral("ImageThumbnails"));
    thumbnails->setViewMode(QListView::IconMode);
    thumbnails->setFlow(QListView::LeftToRight);
    thumbnails->setWrapping(false);
    thumbnails->setIconSize(QSize(128, 128));
    thumbnails->setFixedHeight(160);
    splitter->addWidget(image);
    splitter->addWidget(thumbnails);
    layout->addWidget(splitter, 1);
    layout->addWidget(facts);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);

    const Data::Field *field = dataset && dataset->isActive() ? dataset->findField(imageFieldName) : nullptr;
    const Data::Field *mimeType = dataset && dataset->isActive() ? dataset->findField(QStringLiteral("mime_type")) : nullptr;
    const Data::Field *ticket = dataset && dataset->isActive() ? dataset->findField(QStringLiteral("ticket_number")) : nullptr;
    if (field) {
        for (int row = 0; row < dataset->recordCount(); ++row) {
            auto *item = new QListWidgetItem(QIcon(pictureOf(dataset, row, field)), mimeType ? dataset->valueAt(row, mimeType).toString() : QString());
            thumbnails->addItem(item);
        }
    } else {
        thumbnails->addItem(QStringLiteral("<No images to display>"));
    }
    const auto showRow = [=](int row) {
        if (!field || row < 0 || row >= dataset->recordCount())
            return;
        const QPixmap picture = pictureOf(dataset, row, field);
        image->show(picture);
        facts->setText(QStringLiteral("Ticket # %1    Image size: %2 x %3    Mime type: %4")
                           .arg(ticket ? dataset->valueAt(row, ticket).toString() : QString())
                           .arg(picture.width())
                           .arg(picture.height())
                           .arg(mimeType ? dataset->valueAt(row, mimeType).toString() : QString()));
    };
    QObject::connect(thumbnails, &QListWidget::currentRowChanged, &window, showRow);
    if (field && !dataset->isEmpty())
        thumbnails->setCurrentRow(0);

    window.exec();
    postPendingInsert(dataset);
}

static void showAttachmentViewer(Data::Dataset *dataset, const std::function<void()> &openAttachment)
{
    if (dataset && dataset->isEmpty())
        Ui::MessageDlg(QStringLiteral("There are no attachments associated with the selected Ticket(s).\n"), Ui::MsgDlgType::Information, Ui::mbOK);
    QDialog window(Ui::MainForm());
    window.setObjectName(QStringLiteral("FormAttachmentViewer"));
    prepareWindow(window, QStringLiteral("Attachments"));
    auto *layout = new QVBoxLayout(&window);
    auto *splitter = new QSplitter(Qt::Vertical, &window);
    Data::DataSource source(dataset);
    auto *grid = new TFrameQGrid(nullptr, QStringLiteral("FrameLayoutDBAttachmentViewer"));
    grid->SetDataSource(&source);
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    InitQGridFromFieldsPlain(nullptr, view, grid->DataSourceFrameQGrid);
    if (Ui::GridColumn *content = view->findColumnByFieldName(QStringLiteral("attachment_data")))
        view->removeColumn(content);
    // What the program and the database fill in is shown, not typed over.
    for (const char *name : {"last_modified", "serial_number", "ticket_number", "mime_type", "created"})
        if (Ui::GridColumn *column = view->findColumnByFieldName(QLatin1String(name)))
            SetColumnReadOnly(column);
    view->setNavigatorVisible(true);
    view->navigator()->setInfoPanelVisible(true);
    grid->HideCustomNavigatorButtons();
    // Rows are added with Append, which asks for the file; typing a row in (Insert, Edit) is not
    // offered.
    using Button = Ui::DBNavigator::Button;
    for (Button button : {Button::First, Button::Prior, Button::Next, Button::Last, Button::Append, Button::Delete, Button::Post,
                          Button::Cancel, Button::Refresh})
        view->navigator()->setButtonVisible(button, true);
    for (Button button : {Button::Insert, Button::Edit, Button::PriorPage, Button::NextPage, Button::SaveBookmark, Button::GotoBookmark,
                          Button::Filter})
        view->navigator()->setButtonVisible(button, false);
    view->options.appending = false;
    view->optionsChanged();
    view->applyBestFit();
    splitter->addWidget(grid);
    QPdfDocument document;
    QBuffer pdf;
    auto *preview = new QPdfView(splitter);
    preview->setObjectName(QStringLiteral("dxPDFViewer1"));
    preview->setDocument(&document);
    preview->setPageMode(QPdfView::PageMode::MultiPage);
    preview->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    splitter->addWidget(preview);
    layout->addWidget(splitter, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    QPushButton *open = buttons->addButton(QStringLiteral("View"), QDialogButtonBox::ActionRole);
    open->setObjectName(QStringLiteral("ActionAttachmentView"));
    open->setEnabled(bool(openAttachment) && dataset && !dataset->isEmpty());
    QObject::connect(open, &QPushButton::clicked, &window, [&] { openAttachment(); });
    // A double click on a row opens it as the button does.
    QObject::connect(view->table(), &QTableView::doubleClicked, &window, [&] {
        if (open->isEnabled())
            openAttachment();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    layout->addWidget(buttons);

    // The PDF of the current row shows below the grid; any other row collapses the preview.
    const auto showCurrent = [&] {
        document.close();
        pdf.close();
        const Data::Field *type = dataset && dataset->isActive() ? dataset->findField(QStringLiteral("mime_type")) : nullptr;
        const Data::Field *content = dataset && dataset->isActive() ? dataset->findField(QStringLiteral("attachment_data")) : nullptr;
        const bool isPdf = type && content && !dataset->isEmpty() && type->asString() == QLatin1String("application/pdf") && !content->isNull();
        if (isPdf) {
            pdf.setData(content->asBytes());
            pdf.open(QIODevice::ReadOnly);
            document.load(&pdf);
        }
        preview->setVisible(isPdf);
    };
    QObject::connect(&source, &Data::DataSource::dataChange, &window, [&](Data::DataSource *, Data::Field *field) {
        if (!field)
            showCurrent();
    });
    showCurrent();

    // The navigator's Append asks for the file of the new row once the row is made; a PDF shows
    // at once.
    bool inserting = false;
    QObject::connect(&source, &Data::DataSource::stateChange, &window, [&](Data::DataSource *) {
        const bool nowInserting = dataset && dataset->state() == Data::DatasetState::Insert;
        if (nowInserting && !inserting) {
            QTimer::singleShot(0, &window, [&] {
                if (dataset->state() != Data::DatasetState::Insert)
                    return;
                fillFromChosenFile(dataset);
                // The columns were fitted to the rows there were; the new path and type show whole.
                view->applyBestFit();
                showCurrent();
                open->setEnabled(bool(openAttachment) && !dataset->isEmpty());
            });
        }
        inserting = nowInserting;
    });

    window.exec();
    postPendingInsert(dataset);
    layout->removeWidget(splitter);
    grid->setParent(nullptr);
    delete grid;
    preview->setDocument(nullptr);
}

void InstallAttachmentViewers()
{
    TImageViewerWindow::install(showImageViewer);
    TAttachmentViewerWindow::install(showAttachmentViewer);
}
