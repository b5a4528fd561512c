#pragma once

#include <functional>

namespace Data {
class Connection;
}

// One transaction for a ticket row and the rows written with it (its driver's signature), so
// that after a crash or a refused companion row the ticket is stored with them or not at all.
// Started on construction; unless committed it is rolled back when it goes out of scope.
class TTicketTransaction {
public:
    explicit TTicketTransaction(Data::Connection *connection);
    ~TTicketTransaction();
    TTicketTransaction(const TTicketTransaction &) = delete;
    TTicketTransaction &operator=(const TTicketTransaction &) = delete;

    void Commit();
    void Rollback();
    bool IsOpen() const { return FOpen; }

    // Runs once the ticket row is written and before its companion rows, inside the
    // transaction. Unset in the program; a test stops the process there.
    static void SetCompanionRowsHook(std::function<void()> hook);
    static void BeforeCompanionRows();

private:
    Data::Connection *FConnection;
    int FDepth = 0;
    bool FOpen = false;
};
