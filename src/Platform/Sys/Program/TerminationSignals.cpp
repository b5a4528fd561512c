/*
 * Carries SIGTERM, SIGHUP and SIGINT from a signal handler into the event loop as single bytes
 * through a socket pair: the handler writes the signal's number, the notifier wakes readPending,
 * and that emits received. The pair and the saved actions are file-wide because a signal handler
 * is given no object to work on, so one instance at a time owns them.
 */
#include "Platform/Sys/Program/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <iterator>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Sys/Program/VdError.h"

namespace Sys {
namespace {

constexpr int handledSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The handler may only write to a descriptor; the notifier reads on the event loop's thread.
int signalPipe[2] = {-1, -1};
struct sigaction previousActions[std::size(handledSignals)];

extern "C" void onTerminationSignal(int signalNumber)
{
    // The interrupted code may be about to read errno after a failed call, so a write that fails
    // here must not change it.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    if (signalPipe[0] >= 0)
        throw VdError(QStringLiteral("The termination signals are already handled."));
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        throw VdError(QStringLiteral("Cannot prepare the handling of termination signals."));
    // A flood of signals must never block the handler.
    ::fcntl(signalPipe[1], F_SETFL, ::fcntl(signalPipe[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(signalPipe[0], F_SETFL, ::fcntl(signalPipe[0], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);

    // The handler goes in last, once both descriptors exist for it to write to.
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(handledSignals); ++i)
        ::sigaction(handledSignals[i], &action, &previousActions[i]);
}

TerminationSignals::~TerminationSignals()
{
    // The earlier handling returns before the descriptors close, so that a signal arriving later
    // does not write to a closed one.
    for (size_t i = 0; i < std::size(handledSignals); ++i)
        ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    delete m_notifier;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    // -1 marks the pair as free, which lets the constructor accept a new instance.
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readPending()
{
    unsigned char number = 0;
    // Several signals may wait behind one wake-up: bytes 15 and 2 give received(15), then
    // received(2). The descriptor does not block, so read ends the loop once it is empty.
    while (::read(signalPipe[0], &number, 1) == 1)
        emit received(number);
}

} // namespace Sys
