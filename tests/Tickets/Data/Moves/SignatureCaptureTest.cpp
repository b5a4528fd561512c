/*
 * Tests signing from the ticket list down to the pad window. The ticket tests run on each engine
 * with a scripted pad and follow a signature from the click, through the unsaved row, into its own
 * table. The capture tests use the same scripted pad without a database to check scaling, result
 * codes and writing to a field. The last tests open the real drawing window and sign with
 * simulated mouse events, which must be scheduled before Capture, since that call blocks until the
 * window closes.
 */
#include <QBuffer>
#include <QDialogButtonBox>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "FakeSignaturePad.h"
#include "Media/SignatureCapture.h"
#include "Media/Screens/SignaturePad/SignatureWidgetPad.h"
#include "ModalWindow.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Data/TicketsFixture.h"

namespace {

// Reads size and format from the encoded bytes through QImageReader, which takes them from the
// image itself, so a wrong encoding shows up as a wrong format name.
QSize imageSize(const QByteArray &bytes, QByteArray *format = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (format)
        *format = reader.format();
    return reader.size();
}

class TicketSignature : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        openTickets();
        query()->append();
        field("gross")->setAsInteger(40013);
        field("tare")->setAsInteger(15004);
        field("conversion_factor_1")->setAsFloat(1.0);
        query()->post();
        // The serial number is read after the post, once the ticket is saved, and later finds the
        // same ticket again.
        serial = field("serial_number")->asInteger();
    }
    // Calls the handler of the signature field's button directly, with no sender.
    void capture() { tickets->cxEditRepositoryTicketImageDriverSignaturePropertiesCustomClick(nullptr); }

    FakePadScript pad;
    // Must stay below pad: it keeps a reference to the script, and being destroyed first it
    // restores the real factory while the script still exists. As members, both are ready before
    // SetUp runs.
    FakePadInstalled installed{pad};
    int serial = 0;
};

TEST_P(TicketSignature, CaptureStoresAPngOfThePadUnsavedThenSavingKeepsItWithTheTicket)
{
    ASSERT_EQ(field("ticket_tare")->asInteger(), 15000);
    // 40013 - 15004 = 25009, rounded to the nearest ten as 25010; the tare of 15004 becomes 15000.
    ASSERT_EQ(field("ticket_net")->asInteger(), 25010);
    capture();
    // The weight shown to the driver is the sum of the rounded figures, 15000 + 25010 = 40010, not
    // the raw gross of 40013.
    ASSERT_EQ(pad.captures, QStringList({"Signature|Weight: 40010"}));
    EXPECT_EQ(query()->state(), Data::DatasetState::Edit) << "the row is not posted";
    QByteArray format;
    // The ticket keeps the full picture of 320 by 120, not the three-quarter size that a
    // TSignatureCapture produces by default.
    EXPECT_EQ(imageSize(field("image_driver_signature")->asBytes(), &format), QSize(320, 120));
    EXPECT_EQ(format, "png");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_image_driver_signature"), 0) << "nothing stored before the save";

    query()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_image_driver_signature WHERE serial_number = :s", {serial}), 1);
    // Closing and reopening makes the list read the picture from the database instead of from the
    // row still in memory.
    query()->close();
    openTickets();
    ASSERT_TRUE(query()->locate("serial_number", serial));
    EXPECT_EQ(imageSize(field("image_driver_signature")->asBytes()), QSize(320, 120)) << "the list shows the stored signature";

    // A second signing replaces the first rather than piling up.
    capture();
    query()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_image_driver_signature WHERE serial_number = :s", {serial}), 1);
}

TEST_P(TicketSignature, CancelledSigningStoresNothingAndLeavesTheTicketInEdit)
{
    pad.result = TSignaturePad::CaptureCancel;
    capture();
    EXPECT_EQ(pad.captures.size(), 1);
    EXPECT_TRUE(field("image_driver_signature")->isNull());
    // The row goes into edit even though the signing was cancelled, so the post below has to cope
    // with an empty signature.
    EXPECT_EQ(query()->state(), Data::DatasetState::Edit);
    query()->post();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_image_driver_signature"), 0);
}

// The ticket and its signature are one save: when the signature is refused the change saved
// with it is taken back too, and the error reaches the operator.
TEST_P(TicketSignature, ASignatureTheDatabaseRefusesTakesBackTheChangeSavedWithIt)
{
    const QString refuse = QStringLiteral("SELECT RAISE(ABORT, 'signature refused')");
    // The trigger sits on the signature table, so the new gross is acceptable by itself and only
    // the picture fails. All three engines raise the same words, which the test looks for in the
    // error.
    switch (GetParam()) {
    case TicketEngine::SQLite:
        db()->execSQL("CREATE TRIGGER refuse_signature BEFORE INSERT ON tickets_a_image_driver_signature BEGIN " + refuse + "; END");
        break;
    case TicketEngine::PostgreSQL:
        db()->execSQL("CREATE FUNCTION refuse_signature() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'signature refused'; END $$ LANGUAGE plpgsql");
        db()->execSQL("CREATE TRIGGER refuse_signature BEFORE INSERT ON tickets_a_image_driver_signature FOR EACH ROW EXECUTE FUNCTION refuse_signature()");
        break;
    case TicketEngine::MariaDB:
        db()->execSQL("CREATE TRIGGER refuse_signature BEFORE INSERT ON tickets_a_image_driver_signature FOR EACH ROW "
                      "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'signature refused'");
        break;
    }
    query()->edit();
    field("gross")->setAsInteger(41000);
    capture();
    try {
        query()->post();
        ADD_FAILURE() << "the refused signature was not reported";
    } catch (const std::exception &error) {
        // Searches for the words instead of comparing the whole text, because drivers and servers
        // add their own wording around it.
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("signature refused")), -1) << error.what();
    }
    EXPECT_FALSE(db()->inTransaction());
    EXPECT_EQ(count("SELECT gross FROM tickets_a WHERE serial_number = :s", {serial}), 40013) << "the weight saved with the signature is taken back";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_image_driver_signature"), 0);
    // Locates the ticket again, so that the check does not depend on where the failed post left
    // the cursor.
    ASSERT_TRUE(query()->locate("serial_number", serial));
    EXPECT_EQ(field("gross")->asInteger(), 40013) << "the list shows the ticket as stored";
}

TEST_P(TicketSignature, NoPadOrClosedListDoesNothing)
{
    // A weight edit derives the ticket-unit copies at once: the reason weighs the new load,
    // 15,000 tare and 41,000 - 15,004 = 25,996 net rounded to 26,000, in all 41,000.
    query()->edit();
    field("gross")->setAsInteger(41000);
    capture();
    EXPECT_EQ(pad.captures.last(), "Signature|Weight: 41000");
    // Drops the new weight together with the unsaved signature.
    query()->cancel();

    query()->close();
    capture();
    EXPECT_EQ(pad.captures.size(), 1) << "a closed list asks no signature";

    openTickets();
    // Replaces the fake factory with one that yields no pad. The installed member still restores
    // the factory it saved at the start.
    SignaturePadFactory() = [] { return std::unique_ptr<TSignaturePad>(); };
    EXPECT_FALSE(IsSigCtlInstalled());
    capture();
    EXPECT_EQ(query()->state(), Data::DatasetState::Browse) << "without a pad the ticket is not even put in edit";
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketSignature, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// ---- the signature capture ----

class SignatureCapturing : public testing::Test {
protected:
    FakePadScript pad;
    FakePadInstalled installed{pad};
};

TEST_F(SignatureCapturing, StreamsAreThreeQuartersOfThePictureUnlessScalingIsOff)
{
    TSignatureCapture capture;
    capture.Why = QStringLiteral("Driver's Signature");
    ASSERT_TRUE(capture.CaptureSignature());
    // The picture keeps its full width of 320; the scaling applies to the streams: 320 * 3/4 = 240
    // and 120 * 3/4 = 90.
    EXPECT_EQ(capture.GetPictureWidth(), 320);
    QBuffer *jpeg = capture.GetSignatureJpegStream();
    // The stream is handed over rewound, so a reader starts at its first byte.
    EXPECT_EQ(jpeg->pos(), 0);
    QByteArray format;
    EXPECT_EQ(imageSize(jpeg->data(), &format), QSize(240, 90));
    EXPECT_EQ(format, "jpeg");
    EXPECT_EQ(imageSize(capture.SaveAsPNG()->data()), QSize(240, 90));
    capture.ScaleEnabled = false;
    EXPECT_EQ(imageSize(capture.SaveAsPNG()->data()), QSize(320, 120));
    // A test capture opens the pad as well, with a reason of its own in place of Why.
    EXPECT_TRUE(capture.TestCapture());
    EXPECT_EQ(pad.captures, QStringList({"Signature|Driver's Signature", "Signature|Test Capture"}));
}

TEST_F(SignatureCapturing, ResultTextsAndAFailedSigningLeaveNoPicture)
{
    // The last entry, 7, is no known code and shows that the number is put into the text.
    const std::pair<int, const char *> texts[] = {{0, "Capture successful"}, {1, "Capture cancelled"}, {100, "Pad error"},
                                                  {101, "Capture error"},    {102, "Integrity key invalid"}, {200, "Capture aborted"},
                                                  {7, "Unknown result:7"}};
    for (const auto &[code, text] : texts)
        EXPECT_EQ(TSignatureCapture::CaptureResultText(code), text);
    pad.result = TSignaturePad::CapturePadError;
    TSignatureCapture capture;
    EXPECT_FALSE(capture.CaptureSignature());
    EXPECT_EQ(capture.LastResult, 100);
    EXPECT_EQ(capture.GetPictureWidth(), 0);

    SignaturePadFactory() = [] { return std::unique_ptr<TSignaturePad>(); };
    TSignatureCapture without;
    EXPECT_FALSE(without.CaptureSignature());
    // 1 is the code whose text is "Capture cancelled" in the table above.
    EXPECT_EQ(without.LastResult, 1) << "no pad reads as cancelled";
}

TEST_F(SignatureCapturing, CaptureToFieldOpensThePadOnlyForAnOpenDatasetWithTheField)
{
    Data::MemTable rows;
    rows.addFieldDef("image_driver_signature", Data::FieldType::Blob);
    Data::DataSource source(&rows);
    TSignatureCapture capture;
    EXPECT_FALSE(capture.CaptureToField(&source, "image_driver_signature")) << "closed";
    rows.open();
    // The dataset needs a row, as the signature is written by editing the current one.
    rows.append();
    rows.post();
    EXPECT_FALSE(capture.CaptureToField(&source, "no_such_field"));
    // Both refusals came before the pad was opened, so the driver is not asked for a signature
    // that has nowhere to go.
    EXPECT_TRUE(pad.captures.isEmpty());
    EXPECT_TRUE(capture.CaptureToField(&source, "image_driver_signature"));
    EXPECT_EQ(rows.state(), Data::DatasetState::Edit);
    EXPECT_EQ(imageSize(rows.fieldByName("image_driver_signature")->asBytes()), QSize(240, 90));
    // The cancel empties the field again, so the null at the end proves that the second signing
    // wrote nothing.
    rows.cancel();
    rows.fieldByName("image_driver_signature")->setReadOnly(true);
    EXPECT_TRUE(capture.CaptureToField(&source, "image_driver_signature")) << "a read-only field is left alone, yet the signing counts";
    EXPECT_TRUE(rows.fieldByName("image_driver_signature")->isNull());
}

} // namespace

// ---- the drawn pad ----

namespace {

// Counts every pixel that is not pure white, so the paler edge pixels of a smoothed stroke count
// too.
int inkPixels(const QImage &picture)
{
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += picture.pixelColor(x, y) != Qt::white;
    return ink;
}

// Draws a zigzag with the left button held: ten moves of 20 pixels to the right, 30 pixels lower
// on the odd steps. It returns nothing because ASSERT_NE can only leave a void function.
void signOn(QDialog *window)
{
    auto *canvas = window->findChild<TSignatureCanvas *>();
    ASSERT_NE(canvas, nullptr);
    const QPoint from(canvas->width() / 5, canvas->height() / 2);
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 10; ++step) {
        // The event is built by hand because a drag needs the left button reported as held during
        // the move. The button argument is NoButton, as a move presses nothing itself.
        QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(step * 20, (step % 2) * 30)), canvas->mapToGlobal(QPointF(from)),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(canvas, &move);
    }
    // Released at 200 pixels to the right, exactly where the tenth move ended.
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + QPoint(200, 0));
}

} // namespace

TEST(SignatureWidgetPad, StrokesDrawnWithTheMouseBecomeBlueInkOnWhite)
{
    TSignatureWidgetPad pad;
    QString reason;
    // Runs inside Capture's modal loop. The captured locals are still alive then, because Capture
    // returns only after the window has closed.
    WhenModalShows([&](QDialog *window) {
        reason = window->findChild<QLabel *>("SignatureReason")->text();
        auto *buttons = window->findChild<QDialogButtonBox *>();
        EXPECT_FALSE(buttons->button(QDialogButtonBox::Ok)->isEnabled()) << "nothing signed yet";
        signOn(window);
        EXPECT_TRUE(buttons->button(QDialogButtonBox::Ok)->isEnabled());
        buttons->button(QDialogButtonBox::Ok)->click();
    });
    ASSERT_EQ(pad.Capture("Signature", "Weight: 40010"), TSignaturePad::CaptureOk);
    EXPECT_EQ(reason, "Weight: 40010");
    const QImage picture = pad.Picture(TSignatureRendering());
    ASSERT_EQ(picture.size(), QSize(320, 120));
    EXPECT_GT(inkPixels(picture), 50);
    bool blue = false;
    // White fails the test on red and black fails the one on blue, so neither paper nor black ink
    // can pass as blue.
    for (int y = 0; y < picture.height() && !blue; ++y)
        for (int x = 0; x < picture.width() && !blue; ++x)
            blue = picture.pixelColor(x, y).blue() > 200 && picture.pixelColor(x, y).red() < 100;
    EXPECT_TRUE(blue) << "0xFF0000 in the pads' colours is blue";
}

TEST(SignatureWidgetPad, ClearedOrClosedWindowIsACancel)
{
    TSignatureWidgetPad pad;
    // Reset takes the strokes away but leaves the window open; WhenModalShows then rejects it.
    WhenModalShows([](QDialog *window) {
        signOn(window);
        window->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Reset)->click();
    });
    EXPECT_EQ(pad.Capture("Signature", QString()), TSignaturePad::CaptureCancel);
    EXPECT_TRUE(pad.Picture(TSignatureRendering()).isNull());
    // Scheduled anew because one call serves one window. The strokes stay this time, so it is the
    // missing OK alone that makes it a cancel.
    WhenModalShows(signOn); // closed without OK
    EXPECT_EQ(pad.Capture("Signature", QString()), TSignaturePad::CaptureCancel);
}
