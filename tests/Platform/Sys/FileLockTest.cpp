/*
 * Checks a lock that is represented by a file on disk: taking it over after a crash, refusing it
 * while another object holds it, and failing when its file cannot be made. The tests tell "gave up
 * at once" from "waited" by allowing five seconds and requiring an answer within one. After a
 * refusal, status() tells a held lock from one that could not be created.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "Platform/Sys/Files/FileLock.h"

namespace {

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FileLock, ALockFileLeftByACrashIsTakenOverAtOnce)
{
    QTemporaryDir folder;
    // The file's existence alone is no lock, and neither an empty file, a process number nor
    // unreadable content may delay the takeover.
    for (const QByteArray &left : {QByteArray(), QByteArray("999999\n"), QByteArray("garbage")}) {
        const QString name = folder.filePath("day.json.lock");
        writeFile(name, left);
        Sys::FileLock lock(name);
        QElapsedTimer clock;
        clock.start();
        EXPECT_TRUE(lock.tryLock(5000)) << left.constData();
        EXPECT_LT(clock.elapsed(), 1000) << "no wait for a holder that is gone";
        lock.unlock();
        EXPECT_FALSE(QFile::exists(name)) << "the lock file goes with the lock";
    }
}

TEST(FileLock, AHeldLockNamesItsHolderAndIsFreeAfterTheUnlock)
{
    QTemporaryDir folder;
    const QString name = folder.filePath("day.json.lock");
    Sys::FileLock holder(name);
    ASSERT_TRUE(holder.tryLock(0));

    // Both objects live in one process and still have to exclude each other, which is why the
    // holder reported is this very process.
    Sys::FileLock waiter(name);
    EXPECT_FALSE(waiter.tryLock(100));
    EXPECT_EQ(waiter.status(), Sys::FileLock::Status::HeldByOther);
    EXPECT_EQ(waiter.holderProcessId(), QCoreApplication::applicationPid());

    holder.unlock();
    EXPECT_TRUE(waiter.tryLock(0));
}

TEST(FileLock, AFolderWhereNoLockFileCanBeMadeFailsAtOnceWithTheReason)
{
    // Nobody can create a folder under /proc, not even root, so the failure does not depend on who
    // runs the tests.
    Sys::FileLock lock(QStringLiteral("/proc/no-such-folder/day.json.lock"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(lock.tryLock(5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(lock.status(), Sys::FileLock::Status::CannotCreate);
    EXPECT_NE(lock.systemError(), 0);
}

} // namespace
