/*
 * Selects the attachment rows of one or more tickets, shows them as pictures or as other
 * documents, and stores changes made to them. The caller sets TableName and SerialNumbers first:
 * SelectAttachments builds the WHERE clause from the serials, and the before-open handler turns
 * TableName into the table macros. Posts and deletes land in the query's cache, and applyChanges
 * then sends them on through TicketDetailSave. Change events come in as window messages, are
 * looked up in attachmentEvents, and refresh the query only when that reads over no edit.
 */
#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Data/Writing/TicketDetailSave.h"

#include <utility>
#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "Database/DMDatabase.h"
#include "Database/ModuleEventWindow.h"
#include "Database/DMEventAlerter.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Helpers/Fdhelpers.h"
#include "Helper/Mime/BlobMimeType.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Helper/Mime/MimeTypeHelpers.h"
#include "Media/AttachmentViews.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Tickets/Tables/TicketTableFamily.h"

// The first TDMAttachment constructed creates it and later ones reuse it. The module's destructor
// leaves it alone, as other modules may still be using it.
TDMEventAlerter *AttachmentEventAlerter = nullptr;

// Resetting the pointer makes a second call harmless, as deleting null does nothing, and lets the
// next module constructed make a new alerter. Call it once the modules are gone, because their
// event windows were set up with this object.
void FreeAttachmentEventAlerter()
{
    delete AttachmentEventAlerter;
    AttachmentEventAlerter = nullptr;
}

namespace {

const QString moduleFolderName = QStringLiteral("DMAttachment");

// Ties an event name to the window message it arrives as, and to the word and image number used in
// the notification.
struct AttachmentEvent {
    const char *name;
    quint32 message;
    const char *verb;
    int image;
};

// AfterConstruction registers these names, WndProc goes from message to name, and the alert
// handler from name to verb, so an entry added here reaches all three. Names are compared in lower
// case and must differ by more than case.
const AttachmentEvent attachmentEvents[] = {
    {"AddTicketAttachment", TDMAttachment::WM_ADD_TICKET_ATTACHMENT, "added", 5},
    {"DeleteTicketAttachment", TDMAttachment::WM_DELETE_TICKET_ATTACHMENT, "deleted", 7},
    {"UpdateTicketAttachment", TDMAttachment::WM_UPDATE_TICKET_ATTACHMENT, "updated", 6},
};

// Gives 0 for an empty list and also for text that is not a whole number, since toInt returns 0 on
// failure. The list 17, 18 gives 17.
int firstSerial(const QStringList &serials)
{
    return serials.isEmpty() ? 0 : serials.first().toInt();
}

} // namespace

// The static is created at the first call and shared by the whole program, so a viewer assigned
// through the reference serves every TDMAttachment until it is replaced or emptied.
std::function<void(Data::Query *, bool)> &TDMAttachment::Viewer()
{
    static std::function<void(Data::Query *, bool)> viewer;
    return viewer;
}

TDMAttachment::TDMAttachment(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMAttachment"));
    QueryTicketAttachment = new Data::Query(this);
    QueryTicketAttachment->setObjectName(QStringLiteral("QueryTicketAttachment"));
    // With cached updates a post or delete is not yet in the database; the after-post and
    // after-delete handlers have to apply it.
    QueryTicketAttachment->setCachedUpdates(true);
    QueryTicketAttachment->updateOptions().keyFields = QStringLiteral("row_id");
    QueryTicketAttachment->setIndexFieldNames(QStringLiteral("row_id"));
    DataSourceTicketAttachment = new Data::DataSource(QueryTicketAttachment, this);
    DataSourceTicketAttachment->setObjectName(QStringLiteral("DataSourceTicketAttachment"));
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionViewAttachmentImage = ActionList1->add(QStringLiteral("ActionViewAttachmentImage"), QStringLiteral("View Image Attachment"), QString(), 86);
    ActionViewAttachment = ActionList1->add(QStringLiteral("ActionViewAttachment"), QStringLiteral("View Attachment"), QString(), 107);
    ActionOpenAttachment = ActionList1->add(QStringLiteral("ActionOpenAttachment"), QStringLiteral("ActionOpenAttachment"));
    connect(ActionViewAttachmentImage, &QAction::triggered, this, &TDMAttachment::ActionViewAttachmentImageExecute);
    connect(ActionViewAttachment, &QAction::triggered, this, &TDMAttachment::ActionViewAttachmentExecute);
    connect(ActionOpenAttachment, &QAction::triggered, this, &TDMAttachment::ActionOpenAttachmentExecute);

    connect(QueryTicketAttachment, &Data::Dataset::beforeOpen, this, &TDMAttachment::QueryTicketAttachmentBeforeOpen);
    connect(QueryTicketAttachment, &Data::Dataset::afterOpen, this, &TDMAttachment::QueryTicketAttachmentAfterOpen);
    connect(QueryTicketAttachment, &Data::Dataset::afterInsert, this, &TDMAttachment::QueryTicketAttachmentAfterInsert);
    // Qt calls slots in the order they were connected. This handler must stay ahead of the lambda
    // below, or the copy of the typed row would lack the MIME type filled in here.
    connect(QueryTicketAttachment, &Data::Dataset::beforePost, this, &TDMAttachment::QueryTicketAttachmentBeforePost);
    // Taken once the post's own rules ran: an attachment another computer holds past the lock
    // wait opens again with it.
    connect(QueryTicketAttachment, &Data::Dataset::beforePost, this,
            [this] { FTypedAttachment = Data::TypedRow::Of(*QueryTicketAttachment, QStringLiteral("row_id")); });
    connect(QueryTicketAttachment, &Data::Dataset::afterPost, this, &TDMAttachment::QueryTicketAttachmentAfterPost);
    connect(QueryTicketAttachment, &Data::Dataset::afterDelete, this, &TDMAttachment::QueryTicketAttachmentAfterDelete);

    if (!AttachmentEventAlerter)
        AttachmentEventAlerter = new TDMEventAlerter;
    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    Data::UpdateOptions &options = QueryTicketAttachment->updateOptions();
    for (auto [name, member] : {std::pair{"UpdateOptions.EnableDelete", &options.enableDelete},
                                {"UpdateOptions.EnableInsert", &options.enableInsert},
                                {"UpdateOptions.EnableUpdate", &options.enableUpdate}}) {
        // The lambdas need a plain variable, as capturing a structured binding is not allowed
        // before C++20. Copying the pointer also keeps it usable after the loop; it points into
        // the query's own options.
        bool *flag = member;
        cxPropertiesStore1->addProperty(
            QueryTicketAttachment, QString::fromLatin1(name), [flag] { return QVariant(*flag); },
            [flag](const QVariant &value) { *flag = value.toBool(); });
    }
    // This only names the file. AfterConstruction reads it and the destructor writes it.
    cxPropertiesStore1->setStorageName(QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("TDMAttachment_settings.ini")));
}

// The second step of construction, needed before the first open: it supplies the connection and
// the SQL text whose where_clause macro SelectAttachments fills. Without DMDatabase the query
// simply stays unconnected.
void TDMAttachment::AfterConstruction()
{
    cxPropertiesStore1->RestoreFrom();
    if (MenuImages)
        ActionList1->setImages(MenuImages->cxImageListFrameEditorNavBar);
    if (DMDatabase)
        QueryTicketAttachment->setConnection(DMDatabase->GetConnection());
    QueryTicketAttachment->setSelectOnly(true);
    DatasetCaptions << QStringLiteral("Ticket Attachment Table");
    QueryTicketAttachment->setProperty("Tag", DatasetCaptions.last());
    LoadQuerySQL(moduleFolderName, QueryTicketAttachment);

    TEventNameList names;
    for (const AttachmentEvent &event : attachmentEvents)
        names.append({QString::fromLatin1(event.name), event.message});
    // Made last, when the query has its connection and SQL, because a message may lead through
    // WndProc to a refresh. The lambda holds this module's pointer, so the window must not outlive
    // the module.
    FEvents = std::make_unique<TModuleEventWindow>(*this, QStringLiteral("AttachmentAlertWindow"), names,
                                                   [this](Sys::WindowMessage &message) { WndProc(message); }, *AttachmentEventAlerter);
    AlertWindow = FEvents->Window();
}

TDMAttachment::~TDMAttachment()
{
    // Goes first, so that no change message can reach WndProc and refresh the query while it is
    // being closed.
    FEvents.reset();
    QueryTicketAttachment->close();
    DatasetCaptions.clear();
    // The store reads its flags through pointers into the query's options. The query is a child
    // object and is deleted only after this body has run, so the pointers still hold here.
    cxPropertiesStore1->StoreToQuietly();
}

// Replaces the whole list, so the next SelectAttachments takes its single-ticket branch. A query
// already open keeps its rows until then.
void TDMAttachment::SetSerialNumber(int serialNumber)
{
    SerialNumbers = {QString::asprintf("%i", serialNumber)};
}

// ---- viewing ----

void TDMAttachment::SelectAttachments(bool images)
{
    QueryTicketAttachment->close();
    // In SQL both LIKE and NOT LIKE are unknown for NULL, so a row without a MIME type appears in
    // neither selection.
    const QString type = images ? QStringLiteral("LIKE 'image/%'") : QStringLiteral("NOT LIKE 'image/%'");
    // An empty list comes here too and asks for serial number 0, by way of firstSerial.
    if (SerialNumbers.size() < 2) {
        QueryTicketAttachment->macroByName(QStringLiteral("where_clause"))
            .setAsRaw(QStringLiteral("WHERE attachment_.serial_number = :serial_number AND attachment_.mime_type ") + type);
        QueryTicketAttachment->paramByName(QStringLiteral("serial_number")).setValue(firstSerial(SerialNumbers));
    } else {
        // Only whole numbers reach the list; the clause holds them itself, as a macro value is not
        // expanded again.
        QList<qint64> serials;
        // An entry that is not a number becomes 0 and never reaches the SQL as text: "17" and "x"
        // give 17 and 0.
        for (const QString &serial : std::as_const(SerialNumbers))
            serials << serial.toLongLong();
        Data::Macro &list = FindOrAddMacro(QueryTicketAttachment, QStringLiteral("serial_number_list"));
        list.setAsIntegerList(serials);
        // The type condition is added after arg() has run, so its percent sign is not part of the
        // pattern. Sorting by serial number keeps the rows of one ticket together.
        QueryTicketAttachment->macroByName(QStringLiteral("where_clause"))
            .setAsRaw(QStringLiteral("WHERE attachment_.serial_number IN (%1) AND attachment_.mime_type ").arg(list.value()) + type
                      + QStringLiteral(" ORDER BY attachment_.serial_number"));
    }
    // Opening runs the before-open handler, which fills in the table names, so TableName must be
    // set by now.
    QueryTicketAttachment->open();
}

// A viewer set through Viewer() takes precedence over both built-in windows. Pictures and
// documents share the one query, so each view replaces the rows of the one before.
void TDMAttachment::view(bool images)
{
    SelectAttachments(images);
    if (const auto &viewer = Viewer())
        viewer(QueryTicketAttachment, images);
    else if (images)
        ShowImageViewer(QueryTicketAttachment, QStringLiteral("attachment_data"));
    else
        ShowAttachmentViewer(QueryTicketAttachment, [this] { ActionOpenAttachmentExecute(); });
}

void TDMAttachment::ActionViewAttachmentImageExecute()
{
    view(true);
}

void TDMAttachment::ActionViewAttachmentExecute()
{
    view(false);
}

// The stored bytes are opened, not a path a shared row names: the copy is private to this user
// and carries the extension of its MIME type, and programs and scripts are never handed over.
void TDMAttachment::ActionOpenAttachmentExecute()
{
    // The action can be triggered before anything was selected or with no rows found; both end
    // quietly.
    if (!QueryTicketAttachment->isActive() || QueryTicketAttachment->isEmpty())
        return;
    const QString mimeType = QueryTicketAttachment->fieldByName(QStringLiteral("mime_type"))->asString();
    const QByteArray content = QueryTicketAttachment->fieldByName(QStringLiteral("attachment_data"))->asBytes();
    if (content.isEmpty())
        return;
    // Both the type the row states and the type found in its bytes must be viewable, so a row
    // labelled as a picture whose content is of another, refused kind is stopped by the second
    // test.
    if (!IsViewableMimeType(mimeType) || !IsViewableMimeType(GetBlobMimeType(content))) {
        Ui::MessageDlg(QStringLiteral("This attachment (%1) is not a document or a picture and is not opened.").arg(mimeType.toHtmlEscaped()),
                       Ui::MsgDlgType::Warning, Ui::mbOK);
        return;
    }
    // Created at the first open and kept in a member, because QTemporaryDir deletes its folder
    // when destroyed; a local one would take the file away while another application is showing
    // it.
    if (!FCopies)
        FCopies = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vendrel-attachment-XXXXXX"));
    // Row 42 becomes attachment-42 plus the extension, so opening the same row again with the same
    // type writes to the same path.
    const QString path = FCopies->filePath(QStringLiteral("attachment-%1%2")
                                               .arg(QueryTicketAttachment->fieldByName(QStringLiteral("row_id"))->asInteger())
                                               .arg(FileExtensionOfMimeType(mimeType)));
    try {
        Sys::WriteFileReplacing(path, content);
    } catch (const Sys::FileWriteError &error) {
        Ui::MessageDlg(QStringLiteral("The attachment could not be opened: %1").arg(error.message()), Ui::MsgDlgType::Error, Ui::mbOK);
        return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Set only after a successful write; after a failed one OpenedCopy still gives the earlier
    // path.
    FOpenedCopy = path;
    OpenFileWithAssociatedApplication(path, true);
}

// ---- the query ----

void TDMAttachment::QueryTicketAttachmentBeforeOpen(Data::Dataset *)
{
    // Runs at each open, so a changed TableName takes effect at the next one. The name is checked
    // before it goes into the SQL; "ticket" leads to the tables ticket and ticket_attachment.
    TicketTableFamily::CheckTableName(TableName);
    FindOrAddMacro(QueryTicketAttachment, QStringLiteral("table_name")).setAsIdentifier(TableName);
    FindOrAddMacro(QueryTicketAttachment, QStringLiteral("table_name_attachment")).setAsIdentifier(TableName + QStringLiteral("_attachment"));
}

void TDMAttachment::QueryTicketAttachmentAfterOpen(Data::Dataset *dataset)
{
    LoadFieldLabels(dataset, moduleFolderName);
    LoadFieldSettings(dataset, moduleFolderName);
}

void TDMAttachment::QueryTicketAttachmentAfterInsert(Data::Dataset *dataset)
{
    // With several tickets selected, a new row belongs to the first of them.
    dataset->fieldByName(QStringLiteral("serial_number"))->setAsInteger(firstSerial(SerialNumbers));
    if (Data::Field *created = dataset->findField(QStringLiteral("created")))
        created->setAsDateTime(QDateTime::currentDateTime());
}

void TDMAttachment::QueryTicketAttachmentBeforePost(Data::Dataset *dataset)
{
    Data::Field *mimeType = dataset->findField(QStringLiteral("mime_type"));
    Data::Field *content = dataset->findField(QStringLiteral("attachment_data"));
    // A type already present is kept, and nothing is worked out when the content is unchanged or
    // either column is absent from the query.
    if (!mimeType || !content || !mimeType->asString().isEmpty() || Data::SameValue(content->value(), content->oldValue()))
        return;
    mimeType->setAsString(GetBlobFieldMimeType(content));
}

void TDMAttachment::applyChanges(Data::Dataset *dataset, const Data::TypedRow &typed)
{
    // A ticket another computer holds is waited for beside the window; a row open again with
    // what was typed is not read over.
    if (!TicketDetailSave::Apply(dataset, QStringLiteral("attachments"), TicketNumber, typed)
        && (dataset->updatesPending() || dataset->isEditing()))
        return;
    // With the event alerter active, the refresh is left to the change event; otherwise it is done
    // here. Changes still pending hold it back, as a refresh would read over them.
    if (!(DMDatabase && DMDatabase->IsEventAlerterActive()) && !dataset->updatesPending())
        dataset->refresh();
}

void TDMAttachment::QueryTicketAttachmentAfterPost(Data::Dataset *dataset)
{
    // The exchange empties the member, so a later store cannot open a row again with text typed
    // for this one.
    if (dataset->updatesPending())
        applyChanges(dataset, std::exchange(FTypedAttachment, {}));
}

void TDMAttachment::QueryTicketAttachmentAfterDelete(Data::Dataset *dataset)
{
    // A deleted row has no typed values, so an empty row goes along.
    applyChanges(dataset, {});
}

// ---- change events ----

void TDMAttachment::WndProc(Sys::WindowMessage &message)
{
    for (const AttachmentEvent &event : attachmentEvents) {
        if (event.message == message.msg) {
            FDEventAlerterTicketAttachmentAlert(nullptr, QString::fromLatin1(event.name).toLower(), QVariant());
            return;
        }
    }
}

void TDMAttachment::FDEventAlerterTicketAttachmentAlert(Data::EventAlerter *, const QString &eventName, const QVariant &)
{
    const QString name = eventName.toLower();
    for (const AttachmentEvent &event : attachmentEvents) {
        if (QString::fromLatin1(event.name).toLower() != name)
            continue;
        // A row being edited or typed into, or one still to be applied, is not read over.
        if (!Data::MayReadAgain(QueryTicketAttachment))
            return;
        QueryTicketAttachment->refresh();
        // Shown after the refresh, when the list is already current. A DeleteTicketAttachment
        // event gives "A Ticket Attachment record was deleted" with image 7.
        if (DMDatabase && DMDatabase->EventAlerterNotificationEnabled && DMAlertWindowHelpers)
            DMAlertWindowHelpers->ShowMessage(QString(), QStringLiteral("A Ticket Attachment record was ") + QLatin1String(event.verb), event.image,
                                              false);
        return;
    }
}
