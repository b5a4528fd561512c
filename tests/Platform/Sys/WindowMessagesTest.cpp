/*
 * Checks how messages reach the handler that InstallMessageMap attaches to a QObject. PostMessage
 * queues a message until the event loop runs, while SendMessage calls the handler at once and
 * returns the result it set. The map must be installed before posting, since a receiver without
 * one is refused.
 */
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <gtest/gtest.h>

#include "Platform/Sys/Program/WindowMessages.h"

namespace {

TEST(WindowMessages, PostedMessagesArriveInOrderAtTheMessageMap)
{
    QObject receiver;
    std::vector<quint32> received;
    Sys::InstallMessageMap(&receiver, [&](Sys::WindowMessage &m) { received.push_back(m.msg); });

    // The higher number goes first, so an order sorted by message number would fail the comparison
    // below.
    EXPECT_TRUE(Sys::PostMessage(&receiver, Sys::WM_APP + 1308));
    EXPECT_TRUE(Sys::PostMessage(&receiver, Sys::WM_APP + 1301, 7, 9));
    EXPECT_TRUE(received.empty()) << "posted messages wait for the event loop";
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (std::vector<quint32>{Sys::WM_APP + 1308, Sys::WM_APP + 1301}));
}

TEST(WindowMessages, SentMessageReturnsTheHandlersResult)
{
    QObject receiver;
    Sys::InstallMessageMap(&receiver, [](Sys::WindowMessage &m) { m.result = m.wParam + m.lParam; });
    EXPECT_EQ(Sys::SendMessage(&receiver, Sys::WM_APP + 1304, 40, 2), 42);
}

TEST(WindowMessages, ReceiverWithoutMapOrGoneGetsNothing)
{
    QObject plain;
    EXPECT_FALSE(Sys::PostMessage(&plain, Sys::WM_APP + 1));
    EXPECT_EQ(Sys::SendMessage(nullptr, Sys::WM_APP + 1), 0);

    int calls = 0;
    // On the heap, so that it can be destroyed while its message is still queued; the handler must
    // then stay silent when events are processed.
    auto *receiver = new QObject;
    Sys::InstallMessageMap(receiver, [&](Sys::WindowMessage &) { ++calls; });
    Sys::PostMessage(receiver, Sys::WM_APP + 1);
    delete receiver;
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}

// A map replaced by another, or removed, no longer takes the receiver's messages; the receiver's
// other children do not hide its map.
TEST(WindowMessages, TheReceiversLatestMapTakesItsMessages)
{
    QObject receiver;
    for (int i = 0; i < 50; ++i)
        new QObject(&receiver);
    QList<int> calls;
    Sys::InstallMessageMap(&receiver, [&](Sys::WindowMessage &) { calls << 1; });
    Sys::MessageMap *second = Sys::InstallMessageMap(&receiver, [&](Sys::WindowMessage &m) {
        calls << 2;
        m.result = 7;
    });
    EXPECT_EQ(Sys::SendMessage(&receiver, Sys::WM_APP + 5), 7);
    EXPECT_EQ(calls, QList<int>{2});

    // Deleting the returned map detaches it, and the replaced first map does not come back:
    // sending yields 0 and the call list stays at one entry.
    delete second;
    EXPECT_EQ(Sys::SendMessage(&receiver, Sys::WM_APP + 5), 0);
    EXPECT_FALSE(Sys::PostMessage(&receiver, Sys::WM_APP + 5));
    EXPECT_EQ(calls, QList<int>{2});
}

} // namespace
