// The driver's signature of a sale, captured on the signature pad into the module's stream that
// the retail screen stores with the sale; and the storing of the item lines' attachments.
#include "Retail/Data/DMTicketsRetail.h"

#include <QBuffer>
#include <memory>

#include "Database/DMDatabase.h"
#include "Media/AttachmentViews.h"
#include "Media/SignatureCapture.h"
#include "Media/SignaturePad.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Data/Sql/Query.h"

bool TDMTicketsRetail::CaptureSignature(const QString &reason)
{
    SignatureStream.clear();
    // Without a pad the sale goes on without a signature.
    if (!IsSigCtlInstalled())
        return true;
    const std::unique_ptr<TSignatureCapture> capture(new TSignatureCapture(nullptr));
    capture->Why = reason;
    if (!capture->CaptureSignature())
        return false;
    SetSignatureStream(capture->GetSignatureJpegStream());
    return true;
}

const QByteArray &TDMTicketsRetail::GetSignatureStream() const
{
    return SignatureStream;
}

// The whole content, wherever the stream stands; the stream is left where it was.
void TDMTicketsRetail::SetSignatureStream(QIODevice *stream)
{
    SignatureStream.clear();
    if (!stream)
        return;
    if (auto *buffer = qobject_cast<QBuffer *>(stream)) {
        SignatureStream = buffer->data();
        return;
    }
    const qint64 position = stream->pos();
    if (!stream->isSequential() && stream->seek(0)) {
        SignatureStream = stream->readAll();
        stream->seek(position);
    }
}

void TDMTicketsRetail::connectAttachments()
{
    Ui::ConnectShowingErrors(ActionTicketItemViewImage, this, &TDMTicketsRetail::ActionTicketItemViewImageExecute);
    connect(QueryTicketItemAttachment, &Data::Dataset::afterPost, this, &TDMTicketsRetail::QueryTicketItemAttachmentAfterPost);
    connect(QueryTicketItemAttachment, &Data::Dataset::afterDelete, this, &TDMTicketsRetail::QueryTicketItemAttachmentAfterDelete);
}

void TDMTicketsRetail::QueryTicketItemAttachmentAfterPost(Data::Dataset *dataset)
{
    if (DMDatabase)
        DMDatabase->ApplyUpdatesIfChanged(dataset);
}

void TDMTicketsRetail::QueryTicketItemAttachmentAfterDelete(Data::Dataset *dataset)
{
    if (DMDatabase)
        DMDatabase->ApplyUpdatesAndRefresh(dataset, true);
}

// The attachment table of the lines is named after the item table; a query open already keeps
// the rows it has.
void TDMTicketsRetail::ActionTicketItemViewImageExecute()
{
    const QString items = QueryTicketItem->macroByName(QStringLiteral("table_name")).value();
    if (items.isEmpty())
        return;
    if (!QueryTicketItemAttachment->isActive()) {
        QueryTicketItemAttachment->macroByName(QStringLiteral("table_name")).setAsIdentifier(items);
        QueryTicketItemAttachment->macroByName(QStringLiteral("table_name_attachment")).setAsIdentifier(items + QStringLiteral("_attachment"));
        QueryTicketItemAttachment->open();
    }
    ShowItemImagesWindow(QueryTicketItemAttachment, QStringLiteral("attachment_data"));
}
