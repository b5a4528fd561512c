#pragma once

#include <QDate>
#include <map>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Data/Sql/SqlDialect.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {
class Connection;
class Query;
}

// What the operator chose in the Post Tickets wizard, as one run of posting needs it.
struct TTicketPostingChoices {
    enum class Scope { AllCustomers, Customer, Order };

    QString TableName;
    bool GroupByTicket = false;
    bool GroupByDate = false;
    bool GroupByOrder = false;
    bool GroupByItem = false;
    bool GroupByPurchaseOrder = false;
    bool GroupByPlacedAt = false;
    Scope PostScope = Scope::AllCustomers;
    QString CustomerId;
    QString ContractId;
    bool IncludePaymentTerms = false;
    QList<int> PaymentTermIds;
    bool PostDateRange = false;
    QString StartDate; // "yyyy-mm-dd"
    QString EndDate;   // "yyyy-mm-dd"
    QDate InvoiceDate;
    // The starting number as typed; only the grouped runs use it.
    QString FirstInvoiceNumberText;
    // A retail site's sales are priced line by line at the counter, so a sale is never refused
    // for a header that no order item or material prices.
    bool PricedOnTheirLines = false;
};

// A run that was refused or failed; nothing of it was written.
class TTicketPostingError : public VdError {
public:
    using VdError::VdError;
    // What another computer holds: the same run may post once it lets go. Cancelled: the clerk
    // stopped the run.
    enum class Kind { Refused, Busy, Cancelled };
    TTicketPostingError(const QString &message, Kind kind) : VdError(message), FKind(kind) {}
    bool Busy() const { return FKind == Kind::Busy; }

private:
    Kind FKind = Kind::Refused;
};

// Numbers completed, unposted tickets of one ticket table into invoices. A run is one
// transaction: it first takes the lock on the one row of invoice_number, so that a second
// computer's run waits until this one has committed, reads its tickets only then, checks that
// no number it would hand out is used already, and writes everything or nothing.
class TTicketPosting {
public:
    TTicketPosting(Data::Connection &connection, TTicketPostingChoices choices);
    ~TTicketPosting();

    // After each invoice: its position (from 1), the number of invoices, and the number the
    // starting-number box shows (the ticket just posted, or the next number of a grouped run).
    std::function<void(int position, int maximum, int shownNumber)> OnProgress;
    // Inside the run's transaction, after its last invoice and before its commit: what must be
    // known together with the invoices or not at all (the import file they still owe).
    std::function<void(Data::Connection &connection, int firstInvoice, int lastInvoice)> BeforeCommit;
    // Set from another thread to stop the run: it stops before its next statement (or at the
    // statement the server was asked to give up) and writes nothing.
    const std::atomic_bool *CancelFlag = nullptr;

    // The run the choices call for; the count of invoices created. Raises TTicketPostingError.
    int Run();
    int PostTicketsByTicket();
    int PostTicketsAll();
    int PostTicketsByCustomer();
    int PostTicketsByOrder();

    int FirstInvoiceNumber = 0;
    int LastInvoiceNumber = 0;
    int NextInvoiceNumber = 0;

    static constexpr const char *LockedMessage = "Another computer is posting tickets. Try again in a moment.";
    static constexpr const char *TableInUseMessage =
        "The ticket table is in use on another computer (a ticket being changed, or a report that is still running). Nothing was "
        "posted. Try again once it is done.";
    static constexpr const char *SessionLostMessage =
        "The connection to the database was lost while the tickets were being posted. Nothing was posted: post them again once "
        "the connection is back.";
    static constexpr const char *NotReconnectedMessage =
        "The connection to the database was lost while the tickets were being posted, and it was not made again. Nothing was "
        "posted: no invoice was made and no ticket was numbered. Connect to the database again, then post the tickets again.";
    static constexpr const char *TicketsInUseMessage =
        "The tickets could not be posted: another computer is using them (a report that is still running, or a ticket being "
        "changed). Nothing was posted. Try again once it is done.";
    static constexpr const char *NumberUsedMessage = "Invoice number %1 is already used for this ticket table.";
    static constexpr const char *BadStartMessage = "The starting invoice number must be a whole number of at least 1.";
    static constexpr const char *NoTermMessage = "No payment term is ticked.";
    static constexpr const char *NoPriceItemMessage = "Ticket %1 has no price: its item %2 is not an item of order %3, and the order has %4.";
    static constexpr const char *NoPriceOrderMessage = "Ticket %1 has no price: it names no item of order %2, and the order has %3.";
    static constexpr const char *NoOrderItemForMaterial = "no item for its material %1";
    static constexpr const char *ManyOrderItemsForMaterial = "%1 items for its material %2";
    static constexpr const char *NoPriceMaterialMessage = "Ticket %1 has no price: its material %2 is not a material.";
    static constexpr const char *NoMaterialMessage = "Ticket %1 has no price: it has no material.";
    static constexpr const char *EmptyItemPriceMessage = "Ticket %1 has no price: item %2 of order %3 has an empty price.";
    static constexpr const char *EmptyMaterialPriceMessage = "Ticket %1 has no price: its material %2 has an empty price.";
    static constexpr const char *NothingPostedMessage = "Nothing was posted.";
    static constexpr const char *CancelledMessage = "The posting was cancelled. Nothing was posted.";

private:
    using Row = std::vector<QVariant>;
    struct Selection {
        QStringList columns;
        std::vector<Row> rows;
        int column(const QString &name) const { return int(columns.indexOf(name)); }
    };
    struct Lines {
        QStringList text;
        QList<QPair<QString, QString>> params;
        void add(const QString &line) { text << line; }
    };

    Data::Engine engine() const;
    int checkedStartNumber(int invoiceCount) const;
    void checkPaymentTerms() const;
    // Refuses the run when a ticket that it would number has no price (no item of its order, or
    // no material when it has no order, or an empty price there), naming every such ticket and why.
    void refuseUnpriced(const Lines &selection);

    int postGrouped(Lines selection);
    Lines groupSelection(const QString &from, const QString &join, const QString &where) const;
    void AddPaymentTermsFilter(Lines &selection) const;
    void AddDateRangeFilter(Lines &selection) const;

    // The run's transaction around the work; maps lock time-outs to their messages and rolls
    // back on every failure, also when the session is gone.
    int inTransaction(const std::function<int()> &work);
    void rollBackQuietly() noexcept;
    void lockRun();
    // Off and back on again; an ignorable switch runs under a savepoint and says whether it ran.
    bool switchTriggers(bool on, bool ignoreFailure);
    Selection select(const Lines &lines);
    // Refuses a number already carried by an invoice row of this table or by one of its tickets.
    void checkNumbersFree(const QList<int> &numbers);
    void writeInvoiceRow(int number, const QString &isoDate);
    void writeNextNumber(int next);
    void checkCancelled() const;
    int exec(const QString &text, const QList<QPair<QString, QVariant>> &params);
    int scalar(const QString &text);

    Data::Connection &FConnection;
    TTicketPostingChoices FChoices;
    std::map<QString, std::unique_ptr<Data::Query>> FCommands;
};
