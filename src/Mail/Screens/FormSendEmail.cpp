/*
 * Lets the user complete a mail in a modal dialog before it goes. The constructor builds the
 * widgets and registers what is remembered; AfterConstruction must follow, to restore the window,
 * copy the mail's fields in and fill the address histories. Closing copies the fields back through
 * done(), which also runs the send function given to ExecSending and keeps the dialog open until
 * the mail went. Attachments are different: the mail's list changes at once with each add or
 * delete, so Cancel does not bring a deleted one back.
 */
#include "Mail/Screens/FormSendEmail.h"

#include <QApplication>
#include <memory>
#include <QComboBox>
#include <QDialog>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <cmath>

#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Helper/Services/DMSystem.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Platform/Ui/Controls/ScrollPage.h"
#include "Platform/Ui/Controls/WrappedHeight.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Sys/Desktop/ShellOpen.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Layout/WholeRowsInView.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Reports/Viewer/FramePDFViewer.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// An item shows only the file name; its full path is kept under this role, and opening and
// removing go by it.
constexpr int pathRole = Qt::UserRole;
// The names the histories are both loaded and saved under, so the two ends have to agree.
const QString toHistoryItem = QStringLiteral("cxEditRepositorySendEmailMRUTo");
const QString ccHistoryItem = QStringLiteral("cxEditRepositorySendEmailMRUCC");
const QString bccHistoryItem = QStringLiteral("cxEditRepositorySendEmailMRUBCC");

// Brings the indexes of AttachmentImageIndex down to three standard icons: 8 (pictures), 0 (an
// extension not in the table) and one for all the rest, so a .pdf (1) and a .zip (7) look alike.
QStyle::StandardPixmap iconOfImage(int index)
{
    return index == 8 ? QStyle::SP_FileDialogContentsView : index == 0 ? QStyle::SP_FileIcon : QStyle::SP_FileDialogDetailedView;
}

} // namespace

// Comma and semicolon are allowed because one field takes several addresses. The hyphen stands
// last in the brackets so that it means itself and not a range.
const QString TFormSendEmail::AddressMask = QStringLiteral("[0-9a-zA-Z!#$%&'*+/=?^_`{|}~.@,;-]+");

TFormSendEmail::TFormSendEmail(QWidget *owner, QObject *sendMail) : QDialog(owner)
{
    // Null when no object or one of another class is given. The dialog still opens then, but it
    // takes no attachments and hands nothing back.
    FSendMail = qobject_cast<TDMSendMail *>(sendMail);
    createControls();
}

TFormSendEmail::TFormSendEmail(QWidget *owner) : TFormSendEmail(owner, nullptr) {}

TFormSendEmail::~TFormSendEmail()
{
    // Written here, so they are saved whichever way the dialog ended. The child widgets are
    // destroyed only after this body, by the base class, so the getters registered with the store
    // can still read the address fields.
    SaveMRUItems(toHistoryItem, m_toHistory);
    SaveMRUItems(ccHistoryItem, m_ccHistory);
    SaveMRUItems(bccHistoryItem, m_bccHistory);
    cxPropertiesStore1->StoreToQuietly();
}

QComboBox *TFormSendEmail::addressEdit(const QString &name)
{
    auto *edit = new QComboBox(this);
    edit->setObjectName(name);
    edit->setEditable(true);
    // Otherwise Enter would put the typed text into the drop-down list; the histories are kept by
    // FormClose instead.
    edit->setInsertPolicy(QComboBox::NoInsert);
    // The mask property in createControls casts the validator back to this class, so whatever
    // replaces it has to be a QRegularExpressionValidator too.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(AddressMask), edit));
    return edit;
}

void TFormSendEmail::createControls()
{
    setObjectName(QStringLiteral("FormSendEmail"));
    setWindowTitle(QStringLiteral("Send Email"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(579, 725);

    cxTextEditFrom = new QLineEdit(this);
    cxTextEditFrom->setObjectName(QStringLiteral("cxTextEditFrom"));
    cxMRUEditReplyTo = addressEdit(QStringLiteral("cxMRUEditReplyTo"));
    cxTextEditSubject = new QLineEdit(this);
    cxTextEditSubject->setObjectName(QStringLiteral("cxTextEditSubject"));
    cxMRUEditTo = addressEdit(QStringLiteral("cxMRUEditTo"));
    cxMRUEditCC = addressEdit(QStringLiteral("cxMRUEditCC"));
    cxMRUEditBCC = addressEdit(QStringLiteral("cxMRUEditBCC"));
    auto *hint = new QLabel(QStringLiteral("To specify multiple addresses, separate each address with a comma or semi-colon\n"
                                           "For example: office@example.com; yard@example.com"),
                            this);
    hint->setWordWrap(true);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("From:"), cxTextEditFrom);
    fields->addRow(QStringLiteral("Reply to:"), cxMRUEditReplyTo);
    fields->addRow(QStringLiteral("Subject:"), cxTextEditSubject);
    fields->addRow(QString(), hint);
    fields->addRow(QStringLiteral("To:"), cxMRUEditTo);
    fields->addRow(QStringLiteral("Cc:"), cxMRUEditCC);
    fields->addRow(QStringLiteral("Bcc:"), cxMRUEditBCC);

    MessageGroup = new QTabWidget(this);
    cxMemoMessage = new QPlainTextEdit;
    cxMemoMessage->setObjectName(QStringLiteral("cxMemoMessage"));
    MessageGroup->addTab(cxMemoMessage, QStringLiteral("Message"));
    // Owned by the window even while it is not one of the tabs (a mail without HTML content):
    // it was left behind with every such mail.
    WebBrowser1 = new QTextBrowser(this);
    // A visible child outside any layout would appear over the dialog's top left corner.
    // ShowHtmlContent makes it a tab when there is a page to show.
    WebBrowser1->hide();
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // A click on a link does not leave the page that ShowHtmlContent loaded.
    WebBrowser1->setOpenLinks(false);
    // A column narrower than its heading wraps the heading at its spaces, never inside a word
    // ("Materia" over "l ID"): a table wider than the view scrolls sideways instead.
    WebBrowser1->setWordWrapMode(QTextOption::WordWrap);
    dxLayoutItemBrowser = WebBrowser1;

    auto *attachments = new QWidget;
    auto *attachmentLayout = new QVBoxLayout(attachments);
    attachmentLayout->setContentsMargins(0, 0, 0, 0);
    attachmentLayout->addWidget(new QLabel(QStringLiteral("Attachments:")));
    dxListViewControl1 = new QListWidget;
    dxListViewControl1->setObjectName(QStringLiteral("dxListViewControl1"));
    dxListViewControl1->setViewMode(QListView::IconMode);
    dxListViewControl1->setIconSize(QSize(24, 24));
    dxListViewControl1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    dxListViewControl1->setResizeMode(QListView::Adjust);
    // Key events go to the list itself and drag events to its viewport, so eventFilter has to
    // watch both.
    dxListViewControl1->installEventFilter(this);
    dxListViewControl1->viewport()->installEventFilter(this);
    connect(dxListViewControl1, &QListWidget::itemDoubleClicked, this, [this] { dxListViewControl1DblClick(); });
    attachmentLayout->addWidget(dxListViewControl1);
    // Wrapped: on a narrow window the line would make the page wider than its view, and the
    // address fields and the hint above would run under the scroll bar. As high as its lines
    // at its width, or the list above it is squeezed.
    auto *attachmentHint = new QLabel(QStringLiteral("Double-click an attachment to view or edit it prior to sending"));
    Ui::WrappedHeight::keep(attachmentHint);
    attachmentLayout->addWidget(attachmentHint);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(MessageGroup);
    splitter->addWidget(attachments);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    // Neither pane is dragged or squeezed away: on a low screen the page scrolls instead, and the
    // attachments and their labels stay on it.
    splitter->setChildrenCollapsible(false);

    cxButtonAddAttachment = new QPushButton(QStringLiteral("Add Attachment..."), this);
    cxButtonAddAttachment->setObjectName(QStringLiteral("cxButtonAddAttachment"));
    cxButtonOK = new QPushButton(QStringLiteral("Send"), this);
    cxButtonOK->setObjectName(QStringLiteral("cxButtonOK"));
    cxButtonOK->setDefault(true);
    cxButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cxButtonCancel->setObjectName(QStringLiteral("cxButtonCancel"));
    connect(cxButtonAddAttachment, &QPushButton::clicked, this, &TFormSendEmail::cxButtonAddAttachmentClick);
    // accept() and reject() both end in done(), and the close box gets there through reject(), so
    // the fields are handed over in one place.
    connect(cxButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cxButtonAddAttachment);
    buttons->addStretch(1);
    buttons->addWidget(cxButtonOK);
    buttons->addWidget(cxButtonCancel);

    // On a low screen (a 600 px notebook) the addresses and the message scroll up and down;
    // Send and Cancel stay in view below them. Where the least of them fits, nothing scrolls.
    auto *content = new Ui::ScrollPage;
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addLayout(fields);
    contentLayout->addWidget(splitter, 1);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("ScrollBoxMessage"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    Ui::WholeRowsInView::keep(scroll);
    auto *group = new QVBoxLayout(this);
    group->addWidget(scroll, 1);
    group->addLayout(buttons);
    setTabOrder(cxTextEditFrom, cxMRUEditReplyTo);
    setTabOrder(cxMRUEditReplyTo, cxTextEditSubject);
    setTabOrder(cxTextEditSubject, cxMRUEditTo);
    setTabOrder(cxMRUEditTo, cxMRUEditCC);
    setTabOrder(cxMRUEditCC, cxMRUEditBCC);
    setTabOrder(cxMRUEditBCC, cxMemoMessage);

    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    // AfterConstruction takes the absence of this file as the first opening of the dialog.
    cxPropertiesStore1->setStorageName(TDMFolderUtils().GetSettingsFolder() + QStringLiteral("/FormSendEmail_settings.ini"));
    cxPropertiesStore1->addWindowBounds(this);
    // A place kept on a larger monitor or another screen is used only while the dialog is whole
    // on the screen of its owner; else it opens centred on its owner.
    (new Ui::OwnWindowPlacement(this, Ui::DefaultPlace::CentredOnOwner))->SetNoSmallerThanItsContent(true);
    // Only the three fields with a history are remembered; the reply address is not among them.
    for (QComboBox *edit : {cxMRUEditTo, cxMRUEditCC, cxMRUEditBCC}) {
        // The mask can be changed in the file.
        cxPropertiesStore1->addProperty(
            edit, QStringLiteral("Properties.EditMask"),
            [edit] { return QVariant(static_cast<const QRegularExpressionValidator *>(edit->validator())->regularExpression().pattern()); },
            [edit](const QVariant &value) {
                // A broken or empty pattern in the file leaves the present mask in force.
                const QRegularExpression mask(value.toString());
                if (mask.isValid() && !value.toString().isEmpty())
                    edit->setValidator(new QRegularExpressionValidator(mask, edit));
            });
        // The remembered text matters only without a mail: AfterConstruction restores it first and
        // then overwrites it with the mail's addresses, even when those are empty.
        cxPropertiesStore1->addProperty(edit, QStringLiteral("Text"), [edit] { return QVariant(edit->currentText()); },
                                        [edit](const QVariant &value) { edit->setEditText(value.toString()); });
    }
}

void TFormSendEmail::AfterConstruction()
{
    // The window and the remembered texts come first, the mail's fields second and the histories
    // last. In another order a restored text would replace the mail's own.
    if (QFileInfo::exists(cxPropertiesStore1->storageName())) {
        cxPropertiesStore1->RestoreFrom();
        // Kept on a larger monitor, the window is made no larger than this one's work area
        // (with room for its title bar).
        Ui::ResizeWithinWorkArea(this, size());
    } else {
        const QWidget *main = Ui::MainForm();
        // 40 % of the main window's width and 80 % of its height. The division comes first and
        // drops the remainder: 1366 x 768 gives 136 * 4 = 544 by 76 * 8 = 608.
        if (main)
            resize(main->width() / 10 * 4, main->height() / 10 * 8);
        Ui::CentreOnOwner(this);
        // Once this file is written, the next opening takes the branch above.
        cxPropertiesStore1->StoreToQuietly();
    }
    if (FSendMail) {
        TDMSendMail &mail = *FSendMail;
        // Loaded before the fields are read, so that whatever the settings put into the mail shows
        // in the dialog.
        mail.LoadSettings();
        cxTextEditFrom->setText(mail.FromAddress);
        cxTextEditSubject->setText(mail.Subject);
        // Each list becomes one line of text, items a and b as "a,b"; FormClose turns the text
        // into a list again.
        cxMRUEditTo->setEditText(TDMSendMail::CommaText(mail.GetRecipients()));
        cxMRUEditCC->setEditText(TDMSendMail::CommaText(mail.GetCcList()));
        cxMRUEditBCC->setEditText(TDMSendMail::CommaText(mail.GetBccList()));
        cxMRUEditReplyTo->setEditText(TDMSendMail::CommaText(mail.GetReplyToList()));
        cxMemoMessage->setPlainText(mail.GetPlainText().join(QLatin1Char('\n')));
        // The mail holds these paths already, so only the items are made. AddAttachmentFile would
        // hand each path to the mail again, changing the list this loop runs over.
        for (const QString &path : mail.GetAttachments())
            AddAttachmentItem(path);
        dxListViewControl1->setAcceptDrops(true);
        dxListViewControl1->viewport()->setAcceptDrops(true);
    }
    LoadMRUItems(toHistoryItem, m_toHistory);
    LoadMRUItems(ccHistoryItem, m_ccHistory);
    LoadMRUItems(bccHistoryItem, m_bccHistory);
    for (const auto &[edit, history] : {std::pair{cxMRUEditTo, &m_toHistory}, std::pair{cxMRUEditCC, &m_ccHistory},
                                        std::pair{cxMRUEditBCC, &m_bccHistory}}) {
        // Qt makes the first item added to an empty combo box the current one and puts it in the
        // edit field. Without keeping the text, an address from the history would take the place
        // of the mail's.
        const QString text = edit->currentText();
        edit->addItems(*history);
        edit->setEditText(text);
    }
}

int TFormSendEmail::AttachmentImageIndex(const QString &path)
{
    // Only the part after the last dot counts, in lower case: "plan.v2.PDF" gives ".pdf" and so 1.
    // A name without a suffix gives "." alone, which is not in the table, and so 0.
    const QString extension = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    static const QList<QPair<QStringList, int>> table{
        {{".pdf"}, 1}, {{".xls", ".xlsx"}, 2}, {{".csv", ".txt"}, 3}, {{".xml"}, 4}, {{".html"}, 5}, {{".doc", ".docx"}, 6}, {{".zip"}, 7},
        {{".bmp", ".jpg", ".jpeg", ".png"}, 8}};
    for (const auto &[extensions, index] : table)
        if (extensions.contains(extension))
            return index;
    return 0;
}

void TFormSendEmail::AddAttachmentItem(const QString &path)
{
    // Adds to the list on screen only, which owns the item; the mail's own list is left to the
    // caller.
    auto *item = new QListWidgetItem(style()->standardIcon(iconOfImage(AttachmentImageIndex(path))), QFileInfo(path).fileName(),
                                     dxListViewControl1);
    item->setData(pathRole, path);
    item->setToolTip(path);
}

void TFormSendEmail::AddAttachmentFile(const QString &path)
{
    // A folder or a file that is gone is passed over without a message. This check covers both the
    // file dialog and dropped files.
    if (!FSendMail || !QFileInfo(path).isFile())
        return;
    FSendMail->AddAttachment(path);
    AddAttachmentItem(path);
}

void TFormSendEmail::ShowHtmlContent(const QString &fileName)
{
    // The tab is added once; a later call only loads another page into it.
    if (MessageGroup->indexOf(WebBrowser1) < 0)
        MessageGroup->addTab(WebBrowser1, QStringLiteral("HTML content"));
    WebBrowser1->setSource(QUrl::fromLocalFile(fileName));
    MessageGroup->setCurrentWidget(WebBrowser1);
}

QSize TFormSendEmail::minimumSizeHint() const
{
    QSize hint = QDialog::minimumSizeHint();
    // Until the HTML tab exists the usual minimum will do.
    if (MessageGroup->indexOf(WebBrowser1) < 0)
        return hint;
    // An HTML page (a table of totals) asks for the width of its lines unwrapped, beside the
    // margins, the frames and the scroll bar around the page's view.
    std::unique_ptr<QTextDocument> unwrapped(WebBrowser1->document()->clone());
    // Measured on a copy, because a new text width would lay out the shown page afresh. A width of
    // -1 means that lines are not wrapped.
    unwrapped->setTextWidth(-1);
    const QMargins margins = layout() ? layout()->contentsMargins() : QMargins();
    const int frames = 2 * (WebBrowser1->frameWidth() + style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, MessageGroup));
    const int around = margins.left() + margins.right() + frames + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // With margins of 9 and 9, frames of 4 and a scroll bar of 16, around is 18 + 4 + 16 + 8 = 46,
    // so a page 700.4 wide asks for 701 + 46 = 747. The usual minimum still holds when it is
    // larger.
    hint.setWidth(std::max(hint.width(), int(std::ceil(unwrapped->size().width())) + around));
    return hint;
}

void TFormSendEmail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With one screen a negative position is off its edge, so (-40, 20) becomes (0, 20). With
    // several it can be a proper place, on a monitor left of or above the main one, and is left
    // alone.
    if (QGuiApplication::screens().size() == 1 && (x() < 0 || y() < 0))
        move(std::max(x(), 0), std::max(y(), 0));
    // The cursor starts in the first of To and Subject that is still empty; when both are filled
    // the focus stays where Qt puts it.
    if (cxMRUEditTo->currentText().isEmpty())
        cxMRUEditTo->setFocus();
    else if (cxTextEditSubject->text().isEmpty())
        cxTextEditSubject->setFocus();
}

// Every close, Send, Cancel or the close box, hands the fields to the module. A Send that sends
// closes only when the mail went.
void TFormSendEmail::done(int result)
{
    // Must come before the send, which works on the mail and not on the fields. It runs again at
    // each further Send or Cancel, so it has to replace what it wrote the time before.
    FormClose();
    // Without a send function Send just closes the dialog as accepted, and the caller does the
    // sending.
    if (result == QDialog::Accepted && m_send && FSendMail) {
        m_send();
        // Returning without QDialog::done leaves exec() running, so the user can correct the mail
        // and press Send again.
        if (!FSendMail->LastSendWent())
            return;
    }
    QDialog::done(result);
}

bool TFormSendEmail::ExecSending(const std::function<void()> &send)
{
    // Set before exec(), since done() calls it from inside, and cleared afterwards because it may
    // refer to variables of the caller.
    m_send = send;
    // With a mail and a send function, Accepted comes back only after LastSendWent() was true.
    const bool went = exec() == QDialog::Accepted;
    m_send = nullptr;
    return went;
}

void TFormSendEmail::FormClose()
{
    dxListViewControl1->setAcceptDrops(false);
    if (!FSendMail)
        return;
    TDMSendMail &mail = *FSendMail;
    mail.IdMessage1FromAddress = cxTextEditFrom->text();
    mail.Subject = cxTextEditSubject->text();
    // Each list is emptied first because the Add methods add to it; an address the user deleted
    // from the field would otherwise stay in the mail.
    mail.GetRecipients().clear();
    mail.AddRecipients(cxMRUEditTo->currentText());
    mail.GetCcList().clear();
    mail.AddCcRecipients(cxMRUEditCC->currentText());
    mail.GetBccList().clear();
    mail.AddBccRecipients(cxMRUEditBCC->currentText());
    mail.GetReplyToList().clear();
    mail.AddReplyTo(cxMRUEditReplyTo->currentText());
    // The reverse of the join in AfterConstruction. Blank lines are kept, and an empty message
    // gives one empty line, not an empty list.
    mail.GetPlainText() = cxMemoMessage->toPlainText().split(QLatin1Char('\n'));
    // The whole text of a field is passed on as one entry, even with several addresses in it. This
    // changes the histories in memory; the destructor saves them.
    for (const auto &[edit, history] : {std::pair{cxMRUEditTo, &m_toHistory}, std::pair{cxMRUEditCC, &m_ccHistory},
                                        std::pair{cxMRUEditBCC, &m_bccHistory}})
        AddMRUItem(*history, edit->currentText(), false);
}

void TFormSendEmail::cxButtonAddAttachmentClick()
{
    // This dialog is shared through the system module, so the filter is set anew at each use.
    Ui::FileDialog *dialog = GetDMSystem()->OpenDialog1;
    dialog->setFilter(QStringLiteral("All files (*.*)|*.*"));
    if (dialog->execute(this))
        AddAttachmentFile(dialog->fileName());
}

void TFormSendEmail::removeAttachmentOf(QListWidgetItem *item)
{
    if (!FSendMail)
        return;
    // Stops at the first match: of a path attached twice, deleting one item takes out one entry,
    // and the other item keeps its own.
    QStringList &list = FSendMail->GetAttachments();
    const QString path = item->data(pathRole).toString();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).compare(path, Qt::CaseInsensitive) == 0) {
            list.removeAt(i);
            return;
        }
}

void TFormSendEmail::DeleteSelectedAttachments()
{
    // selectedItems() returns a list of its own, so items can be deleted during the loop. The
    // mail's entry goes first, as its path is read from the item; deleting the item also takes it
    // off the screen list.
    for (QListWidgetItem *item : dxListViewControl1->selectedItems()) {
        removeAttachmentOf(item);
        delete item;
    }
}

void TFormSendEmail::dxListViewControl1DblClick()
{
    QListWidgetItem *item = dxListViewControl1->currentItem();
    if (!item)
        return;
    const QString path = item->data(pathRole).toString();
    // Other kinds of file are left to the desktop's program for them.
    if (QFileInfo(path).suffix() != QLatin1String("pdf")) {
        Sys::OpenFile(path);
        return;
    }
    // The built-in viewer in a window of its own: 90 % of the work area's height, 80 % of its
    // width. A file it cannot show is told, and no window opens.
    std::unique_ptr<TFramePDFViewer> frame;
    try {
        frame = std::make_unique<TFramePDFViewer>(nullptr, path);
    } catch (const std::exception &error) {
        Ui::ShowException(error);
        return;
    }
    QDialog viewer(this);
    viewer.setObjectName(QStringLiteral("PDFViewerWindow"));
    viewer.setWindowTitle(path);
    auto *layout = new QVBoxLayout(&viewer);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the frame a child of the viewer window, which deletes it. The unique_ptr
    // has to let go, or the frame would be deleted twice.
    layout->addWidget(frame.release());
    // Without a screen a size of 1024 x 768 is assumed, which gives a window of 819 x 691.
    const QRect area = screen() ? screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    viewer.resize(area.width() * 8 / 10, area.height() * 9 / 10);
    viewer.exec();
}

bool TFormSendEmail::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release of the key, so holding Delete down does not count as several presses.
    if (watched == dxListViewControl1 && event->type() == QEvent::KeyRelease
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        DeleteSelectedAttachments();
        return true;
    }
    if (watched == dxListViewControl1->viewport() && FSendMail) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // The enter and move events both derive from QDropEvent, so one cast serves for both.
            // Moves are accepted here too, before the list's own drag handling can refuse the
            // files.
            auto *drag = static_cast<QDropEvent *>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            // Links that are not local files are skipped, and AddAttachmentFile passes over
            // folders, so a mixed drop attaches just its files.
            auto *drop = static_cast<QDropEvent *>(event);
            for (const QUrl &url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    AddAttachmentFile(url.toLocalFile());
            drop->acceptProposedAction();
            return true;
        }
    }
    // Whatever is not handled above goes on to the widget as usual.
    return QDialog::eventFilter(watched, event);
}

void InstallMailComposeDialog()
{
    // Has to run before the first ComposeAndSend, which reaches this dialog only through the hook.
    TMailComposeDialog::install([](TDMSendMail &mail, const std::function<void()> &send) {
        // One dialog for each mail. It is destroyed on return, so the histories and the window's
        // place are saved before the caller goes on.
        std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
        return dialog->ExecSending(send);
    });
}
