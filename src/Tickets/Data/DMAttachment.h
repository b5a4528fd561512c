#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <functional>
#include <memory>

#include "Platform/Data/Dataset/TypedRow.h"
#include "Platform/Sys/Program/WindowMessages.h"

class QAction;
class TDMEventAlerter;
class TModuleEventWindow;
namespace Data {
class DataSource;
class Dataset;
class DbError;
class EventAlerter;
class Query;
enum class ReconcileAction;
enum class UpdateKind;
}
namespace Ui {
class ActionList;
class PropertiesStore;
}

// The attachments of tickets (camera snapshots, documents) in T + "_attachment", for one view:
// the caller names the ticket table and the tickets, then shows their pictures or their
// documents. A new attachment takes its ticket, time and MIME type; an attachment is opened as
// a private copy of its stored bytes, and only when it is a document or a picture.
//
// Make it with Ui::Create (or call AfterConstruction).
class TDMAttachment : public QObject {
    Q_OBJECT
public:
    explicit TDMAttachment(QObject *owner = nullptr);
    ~TDMAttachment() override;
    void AfterConstruction();

    static constexpr quint32 WM_ADD_TICKET_ATTACHMENT = Sys::WM_APP + 769;
    static constexpr quint32 WM_DELETE_TICKET_ATTACHMENT = Sys::WM_APP + 770;
    static constexpr quint32 WM_UPDATE_TICKET_ATTACHMENT = Sys::WM_APP + 771;

    void SetSerialNumber(int serialNumber);
    // Selects the pictures (or the other attachments) of the tickets in SerialNumbers.
    void SelectAttachments(bool images);
    // Replaces the viewer windows of the pictures and documents (for a caller that shows them
    // its own way); called with the open query.
    static std::function<void(Data::Query *query, bool images)> &Viewer();

    QString TableName;
    QStringList SerialNumbers;
    // The number the operator knows the ticket by, for what a save tells.
    QString TicketNumber;
    QStringList DatasetCaptions;

    Data::Query *QueryTicketAttachment;
    Data::DataSource *DataSourceTicketAttachment;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionViewAttachmentImage;
    QAction *ActionViewAttachment;
    QAction *ActionOpenAttachment;
    // Which of the module's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1;

public slots:
    void ActionViewAttachmentImageExecute();
    void ActionViewAttachmentExecute();
    void ActionOpenAttachmentExecute();
    void QueryTicketAttachmentBeforeOpen(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterOpen(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterInsert(Data::Dataset *dataset);
    void QueryTicketAttachmentBeforePost(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterPost(Data::Dataset *dataset);
    void QueryTicketAttachmentAfterDelete(Data::Dataset *dataset);
    void FDEventAlerterTicketAttachmentAlert(Data::EventAlerter *sender, const QString &eventName, const QVariant &argument);
    void WndProc(Sys::WindowMessage &message);

    // The private copy that the last open wrote; empty before.
    QString OpenedCopy() const { return FOpenedCopy; }

private:
    void view(bool images);
    void applyChanges(Data::Dataset *dataset, const Data::TypedRow &typed);

    QPointer<QObject> AlertWindow;
    std::unique_ptr<TModuleEventWindow> FEvents;
    std::unique_ptr<QTemporaryDir> FCopies;
    QString FOpenedCopy;
    // The attachment as its post took it, for its store.
    Data::TypedRow FTypedAttachment;
};

// The alerter every attachment module shares; it lives until the program ends.
extern TDMEventAlerter *AttachmentEventAlerter;
void FreeAttachmentEventAlerter();
