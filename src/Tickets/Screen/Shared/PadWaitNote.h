#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLabel;
class QWidget;
namespace Data {
class Dataset;
} // namespace Data
namespace Ui {
class LayoutGroup;
class LayoutItem;
} // namespace Ui

// The words a weighing screen shows on its ticket's side while its next ticket waits for a
// ticket table another computer holds (the pad the ticket is typed in left closed by
// OpenTicketScratchPad). The boxes take no typing meanwhile; without a word the operator would
// see a new ticket that ignores the keys. Gone by itself once the pad is read.
class TPadWaitNote : public QObject {
    Q_OBJECT

public:
    // The note, hidden, as the last item of `group` on `screen`; it lives on the screen.
    TPadWaitNote(QWidget *screen, Ui::LayoutGroup *group);

    // Shows the screen's note while `pad` is left closed, and hides it as soon as the pad opens.
    static void Follow(QWidget *screen, Data::Dataset *pad);

    // Opens the pad the screen's next ticket is typed in, for the ticket table that ticket goes
    // to (OpenTicketScratchPad), the screen's note following it. Every weighing screen opens its
    // pad here: one that named no table would take typing on a server while another computer
    // holds the ticket table, and the operator would meet the hold only at Save. True where the
    // pad is open (or is no query, for the caller to open); false where it was left closed, and
    // `onceOpen` begins the ticket once it is read.
    static bool OpenPad(QWidget *screen, Data::Dataset *pad, const QString &ticketTable, std::function<void()> onceOpen);

private:
    void follow(Data::Dataset *pad);
    void showAsThePadIs();

    QLabel *m_label;
    Ui::LayoutItem *m_item;
    QPointer<Data::Dataset> m_pad;
};
