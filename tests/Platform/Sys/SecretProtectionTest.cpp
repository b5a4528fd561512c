#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Platform/Sys/SecretProtection.h"
#include "support/TestEnvironment.h"

namespace {

int modeOf(const QString &path)
{
    struct stat st {};
    stat(QFile::encodeName(path).constData(), &st);
    return int(st.st_mode & 07777);
}

TEST(SecretProtection, ProtectedTextIsTaggedNeverTheClearTextAndReadsBack)
{
    for (const QString &clear : {QStringLiteral("s3cret"), QStringLiteral("vdp1:looks tagged"), QStringLiteral("Grüße, 台秤"), QString()}) {
        const QString protectedText = Sys::ProtectSecret(clear);
        EXPECT_NE(protectedText, clear);
        EXPECT_FALSE(protectedText.contains(clear) && !clear.isEmpty());
        EXPECT_TRUE(Sys::IsProtectedSecret(protectedText));
        EXPECT_NE(Sys::ProtectSecret(clear), protectedText) << "each protection uses a new nonce";
        EXPECT_EQ(Sys::UnprotectSecret(protectedText), clear);
    }
    EXPECT_FALSE(Sys::IsProtectedSecret(QStringLiteral("s3cret")));
    EXPECT_FALSE(Sys::IsProtectedSecret(QStringLiteral("vdp1:looks tagged")));
}

TEST(SecretProtection, KeyIsMadeOnceOutsideTheDataFoldersForItsOwnerOnly)
{
    const QString path = Sys::SecretKeyFilePath();
    EXPECT_TRUE(path.startsWith(TestEnvironment::privateHome() + QStringLiteral("/config/")));
    EXPECT_FALSE(QFileInfo::exists(path));
    const QString protectedText = Sys::ProtectSecret(QStringLiteral("pw"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 32);
    EXPECT_EQ(modeOf(path), 0600);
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
    QByteArray blob = QByteArray::fromBase64(protectedText.mid(5).toLatin1());
    blob[blob.size() - 20] = char(blob.at(blob.size() - 20) ^ 1);
    EXPECT_THROW(Sys::UnprotectSecret(QStringLiteral("vdp1:") + QString::fromLatin1(blob.toBase64())), Sys::SecretProtectionError);
    EXPECT_THROW(Sys::UnprotectSecret(QStringLiteral("pw")), Sys::SecretProtectionError);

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
    EXPECT_EQ(QFileInfo(path).size(), 5);
}

} // namespace
