#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>

#include "support/Operator/ProgressBeside.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/WindowAnswers.h"

// The clerk's action whose work waits beside the window (rows another computer holds) until the
// clerk, after a moment at its progress window, presses Cancel: the window answers throughout
// (no stall of 1 s by the program's own probe) and its timers run, the progress window says
// `text`, and Cancel takes effect within cancelWithinMs. firstShown runs once the progress window
// shows (what the other computer reads meanwhile).
inline void ExpectCancelledBesideTheWindow(const std::function<void()> &action, const QString &text, qint64 cancelWithinMs,
                                           const std::function<void()> &firstShown = {})
{
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    CancelProgressBesideAfter clerk(1500, firstShown);
    WindowAnswers::longestStallMs();
    action();
    const qint64 stalled = WindowAnswers::longestStallMs();
    clerk.stop();
    ASSERT_TRUE(clerk.cancelled()) << "no progress window while the work waited";
    const qint64 cancelledIn = clerk.sinceCancelMs();
    EXPECT_LT(stalled, 1000) << "the window did not answer for " << stalled << " ms while the work waited";
    EXPECT_GE(clerk.ticksWhileShown(), 10) << "the window's timers stopped while the work waited";
    EXPECT_EQ(clerk.texts().value(0), text) << clerk.texts().join('|').toStdString();
    EXPECT_LT(cancelledIn, cancelWithinMs) << "Cancel took " << cancelledIn << " ms";
}

// The clerk's action whose work is left waiting on rows another computer holds: it ends within
// the lock wait (with a margin for a loaded machine), and what the clerk was told meanwhile is
// `expected` alone.
inline void ExpectToldAfterTheLockWait(const std::function<void()> &action, const std::function<QStringList()> &told, const QString &expected)
{
    QElapsedTimer waited;
    waited.start();
    action();
    const qint64 over = waited.elapsed();
    EXPECT_EQ(told(), QStringList{expected}) << told().join('\n').toStdString();
    EXPECT_LT(over, 12000) << "told and answered after " << over << " ms";
}
