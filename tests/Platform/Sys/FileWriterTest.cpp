/*
 * Checks that a file is replaced completely or not at all, and that a failure is explained in
 * words a user can act on. The failures are real ones, made on a small separate disk that can be
 * filled, freed or remounted read-only. After each failure the tests look at three things: the
 * message, the old content and the files left in the folder. The order of writes matters, because
 * a repeated failure is marked as already told until a write succeeds.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Files/IniFile.h"
#include "support/Fakes/SmallDisk.h"

namespace {

// A file that cannot be opened gives a marker text, so that a check can tell it from an empty
// file.
QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(FileWriter, AFullDiskKeepsTheOldFileAndSaysSoOnceUntilAWriteSucceeds)
{
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    const QString file = disk.filePath("list.txt");
    Sys::WriteFileReplacing(file, "old content\n");
    disk.fill();

    // The same failure happens twice: the first counts as new, the second as a repeat. The old
    // content has to survive both.
    for (bool expectNew : {true, false}) {
        try {
            Sys::WriteFileReplacing(file, QByteArray(100, 'x'));
            FAIL() << "a write onto a full disk succeeded";
        } catch (const Sys::FileWriteError &error) {
            EXPECT_TRUE(error.message().contains("the disk is full")) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(disk.path())) << "the message names the folder";
            EXPECT_EQ(error.isNewFailure(), expectNew);
        }
        EXPECT_EQ(readFile(file), "old content\n");
    }
    QString why;
    // IniFile reports the same failure through its return value and the text, not by an exception.
    EXPECT_FALSE(Sys::IniFile::parse("[A]\nk=v\n").save(file, &why));
    EXPECT_TRUE(why.contains("the disk is full"));
    EXPECT_EQ(readFile(file), "old content\n");

    disk.free();
    // This success ends the run of failures, so the next one, for the same file and the same
    // reason, counts as new again.
    Sys::WriteFileReplacing(file, "new content\n");
    EXPECT_EQ(readFile(file), "new content\n");
    disk.fill();
    try {
        Sys::WriteFileReplacing(file, QByteArray(100, 'y'));
        FAIL() << "a write onto a full disk succeeded";
    } catch (const Sys::FileWriteError &error) {
        EXPECT_TRUE(error.isNewFailure()) << "a failure after a good write is told again";
    }
    disk.free();
    // Hidden files are listed too, or a temporary file with a leading dot would go unnoticed.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"list.txt"})
        << "no temporary file is left behind";
}

TEST(FileWriter, AReadOnlyFolderIsNamedAsSuchAndAReplacedFileKeepsItsMode)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("settings.ini");
    Sys::WriteFileReplacing(file, "a");
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Sys::WriteFileReplacing(file, "b");
    // Two flags were set but four come back, because Qt reports the rights of the current user
    // next to those of the owner. A replacement that ignored the old file would have the default
    // mode of a new one.
    EXPECT_EQ(QFile::permissions(file), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    Sys::WriteFileReplacing(disk.filePath("x"), "kept");
    // A remount keeps the content and changes only the flags, so the old file can still be read
    // afterwards. Permission bits would not do here, since root, who is needed for mounting, is
    // not held back by them.
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    try {
        Sys::WriteFileReplacing(disk.filePath("x"), "lost");
        FAIL() << "a write into a read-only folder succeeded";
    } catch (const Sys::FileWriteError &error) {
        EXPECT_TRUE(error.message().contains("the folder is read-only")) << error.message().toStdString();
    }
    EXPECT_EQ(readFile(disk.filePath("x")), "kept");
}

TEST(FileWriter, NoTemporaryFileOutlivesAFailedOrAKilledWrite)
{
    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    const QString file = disk.filePath("Shipments Invoice 100 to 120.csv");
    // What a write killed before its rename leaves, and one another program is writing now.
    const QString killed = file + ".FAUvEg", fresh = file + ".Ab12Cd";
    for (const QString &temporary : {killed, fresh}) {
        QFile f(temporary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half a file");
    }
    QFile old(killed);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // One hour old against just written: the age from which a temporary file counts as abandoned
    // has to lie between the two.
    ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    old.close();

    Sys::WriteFileReplacing(file, "H,100\n");
    EXPECT_FALSE(QFile::exists(killed)) << "the next write takes away what a killed one left";
    EXPECT_TRUE(QFile::exists(fresh)) << "a write in progress is left alone";
    // Removed here so that the listing below can expect exactly one file.
    QFile::remove(fresh);

    disk.fill();
    EXPECT_THROW(Sys::WriteFileReplacing(file, QByteArray(100000, 'x')), Sys::FileWriteError);
    // The pattern starts with the target's own name and therefore catches its temporary files as
    // well.
    EXPECT_EQ(QDir(disk.path()).entryList({QStringLiteral("Shipments*")}, QDir::Files), QStringList{QFileInfo(file).fileName()})
        << "the failed write left no temporary file";
    EXPECT_EQ(readFile(file), "H,100\n");
}

// What is wrong with the place a file is aimed at, told as it is: the words of a missing folder
// are for a missing folder only.
TEST(FileWriter, EachPlaceThatTakesNoFileIsToldForWhatItIs)
{
    QTemporaryDir scratch;
    const QString aFile = scratch.filePath("notes.txt");
    Sys::WriteFileReplacing(aFile, "kept");
    // The reason depends on the first thing in the way. A file used as a folder is named itself,
    // whether it is the direct parent or further up, and /proc exists but accepts no files.
    const struct {
        QString target;
        QString reason;
    } cases[] = {
        {scratch.filePath("gone/deeper/out.csv"), "the folder does not exist"},
        {"/proc/out.csv", "the folder takes no new files"},
        {aFile + "/out.csv", aFile + " is a file, not a folder"},
        {aFile + "/below/out.csv", aFile + " is a file, not a folder"},
        {scratch.path(), "a folder of that name is in the file's place"},
    };
    for (const auto &c : cases) {
        // This is worked out from the path's text alone, so it also gives an answer for folders
        // that do not exist. For a target that is itself a folder it is the parent.
        const QString folder = QFileInfo(c.target).absolutePath();
        try {
            Sys::WriteFileReplacing(c.target, "lost");
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test.
            ADD_FAILURE() << "written: " << c.target.toStdString();
        } catch (const Sys::FileWriteError &error) {
            // The three texts go into one arg call, which replaces them in a single pass. With
            // chained calls a path containing %2 would be taken for a marker.
            EXPECT_EQ(error.message(), QStringLiteral("The file %1 was not saved: %2 (folder %3).").arg(c.target, c.reason, folder));
        }
        // An empty answer means no objection. The check differs from the write in one case: it has
        // none against a target that is an existing folder, while the write refuses it.
        EXPECT_EQ(Sys::NewFileRefusal(c.target), QFileInfo(c.target).isDir() ? QString() : c.reason) << c.target.toStdString();
    }
    EXPECT_EQ(readFile(aFile), "kept");
    EXPECT_EQ(Sys::NewFileRefusal(scratch.filePath("new.csv")), QString());
    EXPECT_EQ(QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"notes.txt"}) << "the check leaves nothing behind";

    SmallDisk disk;
    VENDREL_REQUIRE_SMALL_DISK(disk);
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(disk.path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr), 0);
    // The file x does not exist, so the reason comes from the folder alone and no write is
    // attempted.
    EXPECT_EQ(Sys::NewFileRefusal(disk.filePath("x")), "the folder is read-only");
}

} // namespace
