#include "Tickets/Data/TicketScratchPad.h"

#include <QPointer>
#include <utility>

#include "Database/FirstListReads.h"
#include "Platform/Data/Sql/Query.h"

namespace {

constexpr auto ReadingText = "Making the new ticket ready...";

bool openPad(Data::Query &pad, const QObject *screen, std::function<void()> onceOpen, TFirstListReads::Held held)
{
    if (pad.isActive())
        return true;
    const QPointer<const QObject> screenAlive(screen);
    const QPointer<Data::Query> padAlive(&pad);
    // Read again once free without a word: the hold was told when the screen opened.
    auto readAgain = [screenAlive, padAlive, onceOpen]() mutable {
        if (screenAlive && padAlive && openPad(*padAlive, screenAlive, onceOpen, TFirstListReads::Held::Quiet) && onceOpen)
            onceOpen();
    };
    return TFirstListReads(held).Open(pad, QString::fromLatin1(ReadingText), std::move(readAgain));
}

} // namespace

bool OpenTicketScratchPad(Data::Query &pad, const QObject *screen, std::function<void()> onceOpen)
{
    return openPad(pad, screen, std::move(onceOpen), TFirstListReads::Held::Told);
}
