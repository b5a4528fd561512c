/*
 * Keeps a hidden label in a layout group and shows it while the followed dataset waits. The static
 * functions find the note among the screen's direct children, so callers need only the screen, and
 * one without a note is passed over. Whether to show is not remembered but asked again on each
 * call and each time the pad opens.
 */
#include "Tickets/Screen/Shared/PadWaitNote.h"

#include <QLabel>
#include <QWidget>
#include <utility>

#include "Tickets/Data/TicketScratchPad.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Shared/WeightPanel.h"

namespace {
constexpr auto WaitingText = "Waiting for the ticket table: another computer is using it. "
                             "The new ticket can be typed as soon as it is free; this screen goes on by itself.";
} // namespace

TPadWaitNote::TPadWaitNote(QWidget *screen, Ui::LayoutGroup *group) : QObject(screen), m_label(new QLabel(QString::fromLatin1(WaitingText), screen))
{
    m_label->setObjectName(QStringLiteral("cxLabelWaitingForTicketTable"));
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("font-weight: bold; color: #c0392b;"));
    m_item = AddBareItem(group, "dxLayoutItemWaitingForTicketTable", "Waiting for the Ticket Table", m_label);
    m_item->setVisible(false);
}

void TPadWaitNote::Follow(QWidget *screen, Data::Dataset *pad)
{
    if (auto *note = screen ? screen->findChild<TPadWaitNote *>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
        note->follow(pad);
}

bool TPadWaitNote::OpenPad(QWidget *screen, Data::Dataset *pad, const QString &ticketTable, std::function<void()> onceOpen)
{
    auto *query = qobject_cast<Data::Query *>(pad);
    // A dataset that is no Query counts as open, and `onceOpen` is then not called.
    const bool open = !query || OpenTicketScratchPad(*query, ticketTable, screen, std::move(onceOpen));
    // Meanwhile the ticket's side says why its boxes take no typing.
    Follow(screen, pad);
    return open;
}

void TPadWaitNote::follow(Data::Dataset *pad)
{
    // Following the same pad again must not connect a second time. A pad destroyed meanwhile has
    // already cleared m_pad, and its connection went with it.
    if (pad != m_pad) {
        if (m_pad)
            disconnect(m_pad, nullptr, this, nullptr);
        m_pad = pad;
        if (pad)
            connect(pad, &Data::Dataset::afterOpen, this, &TPadWaitNote::showAsThePadIs);
    }
    // Also for an unchanged pad, which may have been left closed since the last call.
    showAsThePadIs();
}

void TPadWaitNote::showAsThePadIs()
{
    const auto *query = qobject_cast<const Data::Query *>(m_pad.data());
    const bool waiting = query && TicketScratchPadWaits(*query);
    if (m_item->isVisible() != waiting)
        m_item->setVisible(waiting);
}
