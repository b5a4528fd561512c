#pragma once

#include <QString>
#include <functional>

namespace Data {
class Query;
} // namespace Data

// The first reads of the lists a screen shows as it opens (the weighed-in loads, the sales, the
// day's tickets). Each is read beside the window (ReadBesideTheWindow; rows read ahead for it,
// TReadsAhead, are taken), so that a table another computer holds keeps the window answering
// for the lock wait at most, and each list is read once: one that takes changes opens on those
// rows too, its fields made by that read of its own statement. Where the lock wait
// runs out the operator is told once, in the site's words, and the screen opens without that
// list: it stays closed, marked, and is read by itself once the table is free (a read beside
// the window waits for it meanwhile, holding nothing of the operator's; the box that told the
// hold goes then), or sooner by its next read (coming back to it, a retry, the read after a
// store: RefreshBesideTheWindow). Once one list met a held table, the others of the same
// opening are left closed the same way without waiting again: they mostly read the same table.
class TFirstListReads {
public:
    enum class Held { Told, Quiet };
    // Quiet: a held table leaves the list closed without a word (a read the program makes ready
    // for a later save, which tells what it meets itself).
    explicit TFirstListReads(Held held = Held::Told);

    // For its life (on the window's thread, while a screen is made), every first read made goes
    // as one opening's: told once, and no read waits again once one met a held table.
    class ScreenOpening {
    public:
        ScreenOpening();
        ~ScreenOpening();
        ScreenOpening(const ScreenOpening &) = delete;
        ScreenOpening &operator=(const ScreenOpening &) = delete;

    private:
        friend class TFirstListReads;
        struct State {
            bool metAHeldTable = false;
            bool told = false;
        } m_state;
        ScreenOpening *m_outer;
    };

    // False when the list was left closed (its table held, or Cancel pressed on the read's
    // progress window); what else the read raised is raised, the list closed. Where a held
    // table left it closed, `readAgain` (a screen's own first read once more: the list opened
    // with what the screen makes of it) reads it once the table is free, as Read's does.
    bool Open(Data::Query &list, const QString &text, std::function<void()> readAgain = {});
    // A screen's own first read, one that reads beside the window itself (the newest ticket's
    // day, then the list of that day): a held table it meets is met as Open meets it, the list
    // (where one is given) left closed. False when it was. A list left closed by a held table is
    // read again by itself once the table is free: by `readAgain` (the screen's own read once
    // more), or as coming back to it reads it.
    bool Read(Data::Query *list, const std::function<void()> &reading, std::function<void()> readAgain = {});
    bool MetAHeldTable() const { return m_state->metAHeldTable; }
    // Whether a screen is being made on the window's thread (a ScreenOpening lives).
    static bool ScreenBeingOpened();

    // Whether the list was left closed by a held table at its first read and not opened since.
    static bool LeftClosed(const Data::Query &list);
    // Opens such a list, without a word where its table is still held; true once it is open.
    static bool OpenLeftClosed(Data::Query &list, const QString &text);

private:
    bool read(Data::Query &list, const QString &text);
    void leaveClosed(Data::Query &list);
    void leaveClosedUntilFree(Data::Query &list, std::function<void()> readAgain);
    void tellHeld();

    Held m_held;
    ScreenOpening::State m_own;
    ScreenOpening::State *m_state;
};
