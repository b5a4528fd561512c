/*
 * Prepares two posted tickets and an attachment module set to the first, so that a viewer test
 * only has to add rows and open a window. SetUp() selects the engine from the test parameter
 * before the ticket module is made.
 */
#pragma once

#include <memory>

#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Data/TicketsFixture.h"
#include "support/Operator/MenuSteps.h"

// Two tickets in tickets_a and the attachment module of the weigh tickets over them, as the
// ticket screens make it.
class ViewerFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        openTickets();
        for (int gross : {40000, 41000}) {
            query()->append();
            field("gross")->setAsInteger(gross);
            field("tare")->setAsInteger(15000);
            query()->post();
            // Read after the post, in posting order, so at(0) is the ticket with gross 40000.
            serials << field("serial_number")->asInteger();
        }
        attachments.reset(Ui::Create<TDMAttachment>(nullptr));
        attachments->TableName = "tickets_a";
        attachments->SetSerialNumber(serials.at(0));
    }
    void TearDown() override
    {
        // The module goes first, while the base fixture it was set up on still stands.
        attachments.reset();
        FreeAttachmentEventAlerter();
        TicketsFixture::TearDown();
    }
    void addAttachment(int serial, const QString &type, const QVariant &bytes, const QString &source = QString())
    {
        // An empty source is stored as NULL, not as an empty string.
        db()->execSQL("INSERT INTO tickets_a_attachment (serial_number, mime_type, attachment_data, source_file_name) VALUES (:s, :t, :d, :f)",
                      {serial, type, bytes, source.isEmpty() ? QVariant() : QVariant(source)});
    }

    QList<int> serials;
    std::unique_ptr<TDMAttachment> attachments;
};
