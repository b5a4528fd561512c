#pragma once

#include <QString>
#include <optional>

#include "Platform/Data/Dataset/Decimal.h"

namespace Data {
class Connection;
}

// The cash a sale was paid with at the counter. The amount tendered is kept beside the sale's
// total in the cash-sale table (one row a sale, by its ticket table and serial number), so the
// change is the one subtraction of the two; the payment itself (the total, or the tender where
// it fell short) is a row of the ticket table's payment companion.
struct CashTaken {
    Data::Decimal Tendered;
    Data::Decimal Total;
    QString Method;
    QString Reference;

    Data::Decimal Change() const { return Tendered - Total; }
    Data::Decimal Paid() const { return Tendered < Total ? Tendered : Total; }
};

namespace SaleCashTaken {

// Stores the cash of the sale over the connection (inside the caller's transaction where there is
// one: the completion's, beside the window), in place of what the sale had; a refused write
// raises VdError with the database's words.
void Store(Data::Connection &connection, const QString &tableName, int serialNumber, const CashTaken &cash);
// What a stored sale was tendered; empty when it was paid with nothing kept here.
std::optional<Data::Decimal> Tendered(const QString &tableName, int serialNumber);

} // namespace SaleCashTaken
