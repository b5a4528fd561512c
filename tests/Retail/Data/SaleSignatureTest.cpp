/*
 * Checks how the sale module holds a signature and stores attachment deletions, on SQLite and
 * PostgreSQL. CaptureSignature fills the bytes that GetSignatureStream returns; a cancelled
 * capture or a missing pad leaves them empty, and SetSignatureStream replaces them from a device.
 * The pad comes from a shared factory, which the tests swap for a fake or for one that yields no
 * pad.
 */
#include <QBuffer>
#include <QImage>
#include <QTemporaryFile>

#include "RetailFixture.h"
#include "Tickets/Data/Moves/FakeSignaturePad.h"

namespace {

class SaleSignature : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be asked about
        // here.
        if (!IsSkipped())
            makeRetail();
    }
};

TEST_P(SaleSignature, ACaptureLeavesTheJpegOfTheSignatureAndACancelledOneNothing)
{
    FakePadScript script;
    const FakePadInstalled pad(script);
    ASSERT_TRUE(retail->CaptureSignature("Gross 15000 kg"));
    EXPECT_EQ(script.captures, QStringList{"Signature|Gross 15000 kg"});
    const QImage signature = QImage::fromData(retail->GetSignatureStream(), "JPEG");
    EXPECT_EQ(signature.size(), QSize(240, 90));

    // The installed pad reads the script at each capture, so this changes the next result.
    script.result = TSignaturePad::CaptureCancel;
    EXPECT_FALSE(retail->CaptureSignature("again"));
    EXPECT_TRUE(retail->GetSignatureStream().isEmpty()) << "not the first signature";
}

TEST_P(SaleSignature, WithoutAPadTheSaleGoesOnWithoutASignature)
{
    const TSignaturePadFactory saved = SignaturePadFactory();
    SignaturePadFactory() = [] { return std::unique_ptr<TSignaturePad>(); };
    // Bytes left from before, so that the empty stream below proves they were dropped.
    retail->SignatureStream = "old";
    EXPECT_TRUE(retail->CaptureSignature("reason"));
    EXPECT_TRUE(retail->GetSignatureStream().isEmpty());
    // The factory outlives this test; the checks above are EXPECTs, so a failure still reaches
    // this line.
    SignaturePadFactory() = saved;
}

TEST_P(SaleSignature, AStreamIsCopiedWholeWhereverItStands)
{
    QBuffer buffer;
    buffer.setData("JPEG bytes");
    buffer.open(QIODevice::ReadOnly);
    // At the end, a copy from the current position would take nothing.
    buffer.seek(buffer.size());
    retail->SetSignatureStream(&buffer);
    EXPECT_EQ(retail->GetSignatureStream(), QByteArray("JPEG bytes"));

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write("signature file");
    retail->SetSignatureStream(&file);
    EXPECT_EQ(retail->GetSignatureStream(), QByteArray("signature file"));
    EXPECT_EQ(file.pos(), file.size()) << "the caller's stream stays where it was";

    retail->SetSignatureStream(nullptr);
    EXPECT_TRUE(retail->GetSignatureStream().isEmpty());
}

TEST_P(SaleSignature, ADeletedAttachmentIsStoredAtOnce)
{
    storeSale(123, 15000, 5000);
    db()->execSQL("INSERT INTO tickets_a_item (serial_number, parent_serial_number, ml_uuid, gross) VALUES (900, 123, :u, 15000)",
                  {QUuid::createUuid().toString(QUuid::WithoutBraces)});
    for (int i = 0; i < 2; ++i)
        db()->execSQL("INSERT INTO tickets_a_item_attachment (serial_number, mime_type, attachment_data) VALUES (900, 'image/png', :d)",
                      {QByteArray("png")});
    openSales();
    Data::Query *attachments = retail->QueryTicketItemAttachment;
    ASSERT_TRUE(attachments->isActive());
    ASSERT_EQ(attachments->recordCount(), 2);
    attachments->deleteRecord();
    // Counted in the table itself: one of two rows is gone without a separate call to apply the
    // deletion.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item_attachment WHERE serial_number = 900"), 1);
    EXPECT_FALSE(attachments->updatesPending());
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleSignature, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);

} // namespace
