/*
 * Checks how files attached to tickets are listed, stored and opened, on SQLite and PostgreSQL.
 * SetUp saves three tickets and writes four attachments straight into the table by SQL, so a row
 * can carry a type that does not match its bytes. A test sets one serial number or a list of them
 * and then calls SelectAttachments(), with true for images and false for documents; reading,
 * appending and opening all work on the query this fills.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>

#include "Helper/Mime/BlobMimeType.h"
#include "Tickets/Data/DMAttachment.h"
#include "TicketsFixture.h"

namespace {

const QByteArray pdfBytes("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n");
// The length is given because the content has zero bytes; taken as a plain C string it would end
// at the first of them, after 7 of the 20 bytes. The literal is split after \x7f because a hex
// escape takes in every hex digit that follows, and E is one.
const QByteArray elfBytes("\x7f" "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x3e\x00", 20);

class DMAttachmentTest : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        openTickets();
        for (int i = 0; i < 3; ++i) {
            query()->append();
            query()->post();
            serials << field("serial_number")->asInteger();
        }
        attach(serials.at(0), "image/png", TestPngBytes());
        attach(serials.at(0), "application/pdf", pdfBytes);
        // PNG bytes under a JPEG type: the list must show the type stored in the row, not one
        // worked out from the content.
        attach(serials.at(1), "image/jpeg", TestPngBytes());
        attach(serials.at(2), "application/x-executable", elfBytes);
        attachments.reset(Ui::Create<TDMAttachment>(nullptr));
        attachments->TableName = "tickets_a";
    }
    void TearDown() override
    {
        // The module goes first, while the alerter and the fixture's connection are still there.
        attachments.reset();
        FreeAttachmentEventAlerter();
        TicketsFixture::TearDown();
    }
    void attach(int serial, const char *mimeType, const QByteArray &content)
    {
        db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data) VALUES (:s, :m, :d)",
                      {serial, QString::fromLatin1(mimeType), content});
    }
    QStringList shown()
    {
        // The rows keep the order of the query, so comparing the result checks the sorting too.
        QStringList rows;
        Data::Query *list = attachments->QueryTicketAttachment;
        for (list->first(); !list->eof(); list->next())
            rows << list->fieldByName("serial_number")->asString() + ":" + list->fieldByName("mime_type")->asString();
        return rows;
    }
    QString row(int serialIndex, const char *mimeType) { return QString::number(serials.at(serialIndex)) + ":" + QLatin1String(mimeType); }

    QList<int> serials;
    std::unique_ptr<TDMAttachment> attachments;
};

TEST_P(DMAttachmentTest, OneTicketOrSeveralAndImagesApartFromDocuments)
{
    attachments->SetSerialNumber(serials.at(0));
    attachments->SelectAttachments(true);
    EXPECT_EQ(shown(), QStringList{row(0, "image/png")});
    EXPECT_TRUE(attachments->QueryTicketAttachment->preparedText().contains("?")) << "one ticket is a parameter";
    attachments->SelectAttachments(false);
    EXPECT_EQ(shown(), QStringList{row(0, "application/pdf")});

    // The serials are given in reverse, so the expected order can come only from the query. The
    // third entry is not a number: it must add no row and must not run as SQL.
    attachments->SerialNumbers = {QString::number(serials.at(1)), QString::number(serials.at(0)), "2; DROP TABLE tickets_a"};
    attachments->SelectAttachments(true);
    EXPECT_EQ(shown(), QStringList({row(0, "image/png"), row(1, "image/jpeg")})) << "ordered by serial number";
    EXPECT_TRUE(module->TableExists("tickets_a"));
    // shown() has read to the end, so the current record is the last one, which belongs to the
    // second ticket.
    EXPECT_EQ(attachments->QueryTicketAttachment->fieldByName("ticket_number")->asInteger(), 2) << "each row shows its ticket number";
}

TEST_P(DMAttachmentTest, NewAttachmentTakesItsTicketTimeAndType)
{
    attachments->SetSerialNumber(serials.at(2));
    attachments->SelectAttachments(false);
    Data::Query *list = attachments->QueryTicketAttachment;
    // Content nobody recognises is stored all the same, under the type no viewer is given.
    const std::pair<QByteArray, const char *> cases[] = {
        {pdfBytes, "application/pdf"},
        {TestPngBytes(), "image/png"},
        {QByteArray("\x01\x02\x03\x04 plain bytes", 16), "application/octet-stream"},
    };
    // The test sets no type, so it must come from the content when the row is posted. The PNG is
    // appended through the list of documents and must still be stored as an image.
    for (const auto &[content, type] : cases) {
        list->append();
        EXPECT_EQ(list->fieldByName("serial_number")->asInteger(), serials.at(2));
        EXPECT_FALSE(list->fieldByName("created")->isNull());
        list->fieldByName("attachment_data")->setValue(content);
        list->post();
        EXPECT_FALSE(list->updatesPending()) << type << list->applyErrors().join("; ").toStdString() << answerer->texts().join("; ").toStdString();
        // Counted in the table itself. The ticket starts with one attachment under a type that
        // none of the cases uses, so each count must be exactly 1.
        EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_attachment WHERE serial_number = :s AND mime_type = :m", {serials.at(2), QString::fromLatin1(type)}), 1)
            << type;
    }
    EXPECT_EQ(GetBlobMimeType(QByteArray("\x01\x02\x03\x04", 4)), "application/octet-stream");
}

TEST_P(DMAttachmentTest, OpeningWritesAPrivateCopyAndNeverAProgram)
{
    attachments->SetSerialNumber(serials.at(0));
    attachments->SelectAttachments(false);
    attachments->ActionOpenAttachmentExecute();
    const QString copy = attachments->OpenedCopy();
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(copy.endsWith(".pdf"));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pdfBytes);
    // The mask picks the read rights of group and others, and both must be off.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    attachments->SetSerialNumber(serials.at(2));
    attachments->SelectAttachments(false);
    const int dialogs = int(answerer->texts().size());
    attachments->ActionOpenAttachmentExecute();
    // OpenedCopy() still names the PDF from before, which shows that no new file took its place.
    EXPECT_EQ(attachments->OpenedCopy(), copy) << "the program is not written out";
    ASSERT_EQ(answerer->texts().size(), dialogs + 1);
    EXPECT_TRUE(answerer->texts().last().contains("not a document or a picture"));
    EXPECT_FALSE(IsViewableMimeType("application/x-shellscript"));
    // SVG is refused although its type begins with "image/", so a test for that prefix would not
    // be enough.
    EXPECT_FALSE(IsViewableMimeType("image/svg+xml"));
    EXPECT_TRUE(IsViewableMimeType("image/jpeg"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DMAttachmentTest, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
