/*
 * Checks the encryption of stored passwords and the handling of the key file behind it. Protecting
 * a text creates the key on first use, and later calls read the same file. The tests therefore
 * need a private home where no earlier test has left a key. Texts that were changed or belong to
 * another key are refused with an exception, and so are key files that are damaged, open to others
 * or owned by someone else.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/Sys/Security/SecretProtection.h"
#include "support/TestEnvironment.h"

namespace {

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits. The
// structure starts zeroed, so a path that does not exist gives mode 0, which no check expects.
int modeOf(const QString &path)
{
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 07777);
}

TEST(SecretProtection, ProtectedTextIsTaggedNeverTheClearTextAndReadsBack)
{
    // A clear text that already begins with the tag has to be protected like any other, or it
    // would later be taken for an encrypted one. The null text must work as well.
    for (const QString &clear : {QStringLiteral("s3cret"), QStringLiteral("vdp1:looks tagged"), QStringLiteral("Grüße, 台秤"), QString()}) {
        const QString protectedText = Sys::ProtectSecret(clear);
        EXPECT_NE(protectedText, clear);
        // Every text contains the empty one, so that case is left out of this check.
        EXPECT_FALSE(protectedText.contains(clear) && !clear.isEmpty());
        EXPECT_TRUE(Sys::IsProtectedSecret(protectedText));
        EXPECT_NE(Sys::ProtectSecret(clear), protectedText) << "each protection uses a new nonce";
        EXPECT_EQ(Sys::UnprotectSecret(protectedText), clear);
    }
    EXPECT_FALSE(Sys::IsProtectedSecret(QStringLiteral("s3cret")));
    // The tag alone does not make a protected text; what follows it has to fit too.
    EXPECT_FALSE(Sys::IsProtectedSecret(QStringLiteral("vdp1:looks tagged")));
}

TEST(SecretProtection, KeyIsMadeOnceOutsideTheDataFoldersForItsOwnerOnly)
{
    const QString path = Sys::SecretKeyFilePath();
    EXPECT_TRUE(path.startsWith(TestEnvironment::privateHome() + QStringLiteral("/config/")));
    // Asking for the path must not create the key.
    EXPECT_FALSE(QFileInfo::exists(path));
    const QString protectedText = Sys::ProtectSecret(QStringLiteral("pw"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 32);
    EXPECT_EQ(modeOf(path), 0600);
    // The key is read before the second call, so that the comparison below would notice a replaced
    // one.
    const QByteArray key = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    Sys::ProtectSecret(QStringLiteral("again"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), key) << "the key is made once";
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files).size(), 1) << "no temporary file is left";
}

TEST(SecretProtection, KeyInASharedGroupFolderIsReadableByTheGroup)
{
    const QString folder = TestEnvironment::privateHome() + QStringLiteral("/shared-keys");
    QDir().mkpath(folder);
    // The leading 2 is the setgid bit, which gives new files the folder's group. That group has to
    // be able to read the key, hence 0640 below and not 0600.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 02770), 0);
    const QString path = folder + QStringLiteral("/machine.key");
    qputenv("VENDREL_SECRET_KEY_FILE", path.toLocal8Bit());
    EXPECT_EQ(Sys::SecretKeyFilePath(), path);
    Sys::ProtectSecret(QStringLiteral("pw"));
    EXPECT_EQ(modeOf(path), 0640);
}

TEST(SecretProtection, ChangedTextOrAnotherKeyIsRefused)
{
    const QString protectedText = Sys::ProtectSecret(QStringLiteral("pw"));
    // The first five characters are the tag "vdp1:" and are not part of the Base64 text.
    QByteArray blob = QByteArray::fromBase64(protectedText.mid(5).toLatin1());
    // One flipped bit has to be enough. The changed bytes are encoded again correctly, so the
    // refusal cannot come from a broken encoding.
    blob[blob.size() - 20] = char(blob.at(blob.size() - 20) ^ 1);
    EXPECT_THROW(Sys::UnprotectSecret(QStringLiteral("vdp1:") + QString::fromLatin1(blob.toBase64())), Sys::SecretProtectionError);
    EXPECT_THROW(Sys::UnprotectSecret(QStringLiteral("pw")), Sys::SecretProtectionError);

    // Now the text is unchanged and only the key file is a different one.
    qputenv("VENDREL_SECRET_KEY_FILE", (TestEnvironment::privateHome() + QStringLiteral("/other.key")).toLocal8Bit());
    EXPECT_THROW(Sys::UnprotectSecret(protectedText), Sys::SecretProtectionError);
}

TEST(SecretProtection, DamagedKeyFileIsNeitherUsedNorReplaced)
{
    const QString path = Sys::SecretKeyFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    EXPECT_THROW(Sys::ProtectSecret(QStringLiteral("pw")), Sys::SecretProtectionError);
    // Still the five bytes written above. A new key in their place would make every text protected
    // with the old one unreadable for good.
    EXPECT_EQ(QFileInfo(path).size(), 5);
}

} // namespace

namespace {

void writeKeyFile(const QString &path, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(32, 'k'));
    f.close();
    // The mode is set after the file is made, because the umask would take bits away at creation.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0);
}

// A key others may read would give them every password; the message names the file and the mend.
TEST(SecretProtection, AKeyFileOthersMayReadOrWriteIsRefused)
{
    const QString path = Sys::SecretKeyFilePath();
    // The last octal digit decides: any read or write right for others is refused, as with 0604
    // and 0602, while group rights such as 0660 are accepted.
    const struct {
        mode_t mode;
        bool refused;
    } cases[] = {{0600, false}, {0640, false}, {0660, false}, {0400, false}, {0644, true}, {0604, true}, {0602, true}, {0666, true}};
    for (const auto &c : cases) {
        writeKeyFile(path, c.mode);
        try {
            Sys::ProtectSecret(QStringLiteral("pw"));
            EXPECT_FALSE(c.refused) << std::oct << c.mode;
        } catch (const Sys::SecretProtectionError &error) {
            EXPECT_TRUE(c.refused) << std::oct << c.mode << ": " << error.what();
            EXPECT_TRUE(error.message().contains(path)) << error.what();
            EXPECT_TRUE(error.message().contains(QStringLiteral("chmod 600"))) << error.what();
        }
    }
}

TEST(SecretProtection, AKeyFileOfAnotherUserIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "giving a file away needs root";
    const QString protectedText = Sys::ProtectSecret(QStringLiteral("pw"));
    const QString path = Sys::SecretKeyFilePath();
    // The mode stays as it was and root can read the file all the same, so only a check of the
    // owner can lead to the refusal.
    ASSERT_EQ(chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    try {
        Sys::UnprotectSecret(protectedText);
        ADD_FAILURE() << "decrypted with another user's key";
    } catch (const Sys::SecretProtectionError &error) {
        EXPECT_TRUE(error.message().contains(path)) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("another user"))) << error.what();
    }
}

TEST(SecretProtection, TheKeyFolderIsMadeForItsOwnerOnlyWhateverTheUmask)
{
    // With an empty umask nothing is taken from the requested modes, so 0700 and 0600 below have
    // to come from the code itself. The old mask is put back at once, as it applies to the whole
    // process.
    const mode_t before = umask(0);
    Sys::ProtectSecret(QStringLiteral("pw"));
    umask(before);
    EXPECT_EQ(modeOf(QFileInfo(Sys::SecretKeyFilePath()).absolutePath()), 0700);
    EXPECT_EQ(modeOf(Sys::SecretKeyFilePath()), 0600);
}

} // namespace
