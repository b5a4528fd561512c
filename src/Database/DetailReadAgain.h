#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace Data {
class Query;
}

// A detail list whose read for the row its master moved to waited in vain for another computer's
// lock: what the user did (the master's delete, the tare stored on a truck, the pick of a row)
// goes on without the details, and once it is over the details are read again, beside the window.
// Nothing is told where that read goes in. Where it waits in vain again, the user is told once that
// only the details were not read, unless the action told its own words meanwhile (its store met
// the same hold): the details then wait for the row to be chosen again. Within one action a detail
// waits in vain once: its further reads are owed to that read again.
class TDetailReadAgain : public QObject {
    Q_OBJECT
public:
    // What the user reads when the details could not be read again either.
    static constexpr const char *DetailsNotReadMessage =
        "The details of the chosen record could not be read: another computer is using them. "
        "They show once the record is chosen again.";

    // The detail is read again once the work beside the window and any dialog open now are over;
    // details owed in the same action are read together.
    static void Owe(Data::Query &detail);
    // Whether the detail's read already waited in vain in the action still under way: read again
    // for the next row the master moves to (the row a refused delete is back on), it would wait
    // the whole lock wait once more before the user is told anything.
    static bool Owed(const Data::Query &detail);
    // A master's row is about to be deleted: its details are not read for the row the delete moves
    // the list to, but owed, and read once the delete is over. Read there, they would wait on the
    // hold the delete's own store meets next, and the user would wait twice before being told.
    static void DeferUntilTheActionIsOver();
    // Whether the details of the action under way are owed rather than read.
    static bool Deferring();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDetailReadAgain();
    static TDetailReadAgain &waiting();
    void readWhenOver();
    void readAgain();

    // The dialog the user works in as the read waited in vain (none over the main window).
    QPointer<QWidget> m_workedIn;
    QList<QPointer<Data::Query>> m_owed;
    bool m_toldMeanwhile = false;
    bool m_deferring = false;
};
