#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

class QPlainTextEdit;
class QWidget;
namespace Data {
class Dataset;
}

// What a weighing screen's ticket held when it came to the operator (a new ticket, or a load
// taken from the weighed-in list), so that leaving the screen asks before typed work is dropped:
// a ticket on these screens is kept only once it is weighed.
class TicketAsItCame {
public:
    // Takes the operator's fields of the ticket as they are now.
    void Remember(const Data::Dataset *ticket);
    // Whether the operator has changed any of those fields since, or typed a note.
    bool TypedInto(const Data::Dataset *ticket, const QPlainTextEdit *noteBox) const;
    // Hands what is still in the screen's boxes to the ticket, then asks before a ticket typed
    // into is dropped; true when the screen may go. No, the default, stays.
    bool AskToLeave(QWidget *screen, const Data::Dataset *ticket, const QPlainTextEdit *noteBox) const;

private:
    QHash<QString, QVariant> FValues;
};
