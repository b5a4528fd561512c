// Starting a sale on the retail screen: the minimum weight, the first line, the sale being
// edited, and the camera's snapshots on the first line.
#include <QBuffer>
#include <QImage>

#include "RetailScreenFixture.h"

using NewSale = RetailScreenFixture;

// The New button is pressed twice with the two answers to the same question. Cancel must leave
// both the dataset and the table empty, so the single row counted after OK can only come from the
// second press.
TEST_P(NewSale, NewBelowTheMinimumWeightAsksAndOkStartsASale)
{
    changeSettings([](TWeighOutSettings &s) { s.MinimumWeight = 100; });
    makeScreen();
    const QString warning = "The Scale Weight is below the minimum required.\n\nClick OK when the vehicle is on the scale or to ignore this warning.";
    // The answerer's texts pile up over the whole test, so each check reads from this mark on. It
    // is not moved between the presses: the second check expects two warnings, one per press, and
    // would show any further question as a third text.
    const qsizetype before = answerer->texts().size();
    answerer->setButton(Ui::mbCancel);
    screen->ActionNewTicket->trigger();
    ASSERT_EQ(answerer->texts().mid(before), QStringList{warning});
    EXPECT_EQ(headers()->recordCount(), 0) << "Cancel creates nothing";
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a"), 0);
    answerer->setButton(Ui::mbOK);
    answerer->setClosesOtherDialogs(true);
    screen->ActionNewTicket->trigger();
    EXPECT_EQ(answerer->texts().mid(before), (QStringList{warning, warning})) << "no copy window for the first line";
    ASSERT_EQ(headers()->recordCount(), 1);
    EXPECT_EQ(headers()->fieldByName("parent_serial_number")->asInteger(), -1);
    // The header is looked for in the table with no Save in between: New itself has to store it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE parent_serial_number = -1"), 1);
    EXPECT_EQ(items()->recordCount(), 1) << "one line";
    EXPECT_TRUE(screen->ActionDeleteTicket->isEnabled());
}

// The typed purchase order is left unposted when New is pressed, so finding PO-91 in the table
// proves that New posted the edit. The two headers are then sale 91 and the new one.
TEST_P(NewSale, NewWhileASaleIsEditedSavesItFirst)
{
    storeSale(91, -1, {1.00});
    makeScreen();
    headers()->edit();
    headers()->fieldByName("purchase_order")->setAsString("PO-91");
    answerer->setClosesOtherDialogs(true);
    screen->ActionNewTicket->trigger();
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a WHERE serial_number = 91 AND purchase_order = 'PO-91'"), 1);
    EXPECT_EQ(headers()->recordCount(), 2);
}

namespace {

// Stands in for the camera: it notes what the screen asked for and hands out three pictures,
// whether or not a capture was asked for. A second request would overwrite the first in `asked`.
class ThreeSnapshots : public TRetailSnapshotSource {
public:
    void CaptureImages(int operation, int numerator, int denominator) override { asked = {operation, numerator, denominator}; }
    QList<QByteArray> Images() const override { return {jpeg(Qt::red), jpeg(Qt::green), jpeg(Qt::blue)}; }
    QList<int> asked;

private:
    // Encodes a real 8 x 8 JPEG in memory; the buffer writes straight into `bytes`.
    static QByteArray jpeg(Qt::GlobalColor colour)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    }
};

} // namespace

TEST_P(NewSale, ANewSaleKeepsTheSnapshotsOnItsFirstLine)
{
    makeScreen();
    ThreeSnapshots camera;
    screen->SnapshotSource = &camera;
    answerer->setClosesOtherDialogs(true);
    const qsizetype before = answerer->texts().size();
    screen->ActionNewTicket->trigger();
    // Operation 1, and the numerator and denominator 1 and 2, in the order CaptureImages takes
    // them.
    EXPECT_EQ(camera.asked, (QList<int>{1, 1, 2}));
    EXPECT_EQ(answerer->texts().mid(before), QStringList{}) << answerer->texts().mid(before).join('\n').toStdString();
    ASSERT_EQ(items()->recordCount(), 1);
    const int line = items()->fieldByName("serial_number")->asInteger();
    // An attachment carries its line's serial number, so the three pictures give three rows under
    // one number.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tickets_a_item_attachment WHERE serial_number = :s AND mime_type = 'image/jpeg'", {line}), 3);
    // The camera is a local and the screen belongs to the fixture, which outlives it: the pointer
    // is cleared before the camera goes.
    screen->SnapshotSource = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Engines, NewSale, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL), ticketEngineName);
