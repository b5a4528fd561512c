#include "Platform/Sys/Security/SecretProtection.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Sys {
namespace {

constexpr int keySize = 32;
constexpr int nonceSize = 12;
constexpr int tagSize = 16;
const QString prefix = QStringLiteral("vdp1:");
// Binds the cipher text to its use, so a blob made for something else does not pass as a secret.
const QByteArray associatedData = QByteArrayLiteral("Vendrel stored secret v1");

// Wipes the key from memory when it goes out of scope.
class Key {
public:
    Key() : bytes(keySize, '\0') {}
    ~Key() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    unsigned char *data() { return reinterpret_cast<unsigned char *>(bytes.data()); }
    QByteArray bytes;
};

QString systemError(const QString &what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(what, QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
}

// A key that other users could read decrypts nothing: they could read the passwords too; one
// that another user owns may have been put there to have passwords encrypted with his key.
void checkKeyFileIsPrivate(int fd, const QString &path)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw SecretProtectionError(systemError(QStringLiteral("Cannot read the key file"), path));
    const QString file = QDir::toNativeSeparators(path);
    if (st.st_uid != ::geteuid())
        throw SecretProtectionError(QStringLiteral("The key file %1 belongs to another user; nothing is decrypted with it. "
                                                   "Give it to this user and make it private: chown $USER %1 && chmod 600 %1")
                                        .arg(file));
    if (st.st_mode & (S_IROTH | S_IWOTH))
        throw SecretProtectionError(QStringLiteral("The key file %1 can be read or written by other users; nothing is "
                                                   "decrypted with it. Make it private: chmod 600 %1")
                                        .arg(file));
}

// The folder of the key, made for its owner only whatever the umask; a folder that exists is
// left as it is (a folder shared by a group is made so on purpose).
void createKeyFolder(const QString &folder)
{
    if (QFileInfo(folder).isDir())
        return;
    const QString parent = QFileInfo(folder).absolutePath();
    const QByteArray native = QFile::encodeName(folder);
    if (!QDir().mkpath(parent) || (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        || ::chmod(native.constData(), 0700) != 0)
        throw SecretProtectionError(QStringLiteral("Cannot create the folder %1 for the key file.").arg(QDir::toNativeSeparators(folder)));
}

bool readKeyFile(const QString &path, Key &key)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return false;
        throw SecretProtectionError(systemError(QStringLiteral("Cannot read the key file"), path));
    }
    try {
        checkKeyFileIsPrivate(fd, path);
    } catch (...) {
        ::close(fd);
        throw;
    }
    unsigned char extra = 0;
    const ssize_t got = ::read(fd, key.data(), keySize);
    const ssize_t more = got == keySize ? ::read(fd, &extra, 1) : 0;
    ::close(fd);
    if (got != keySize || more != 0)
        throw SecretProtectionError(QStringLiteral("The key file %1 is damaged.").arg(QDir::toNativeSeparators(path)));
    return true;
}

// Makes a new key file without ever exposing a half-written one: the key goes into a private
// temporary file that is then linked into place, which fails when another process was first.
void createKeyFile(const QString &path, Key &key)
{
    const QString folder = QFileInfo(path).absolutePath();
    createKeyFolder(folder);
    struct stat folderStat {};
    const bool sharedFolder = ::stat(QFile::encodeName(folder).constData(), &folderStat) == 0 && (folderStat.st_mode & S_ISGID);

    if (RAND_bytes(key.data(), keySize) != 1)
        throw SecretProtectionError(QStringLiteral("No random key could be made."));

    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        throw SecretProtectionError(systemError(QStringLiteral("Cannot create the key file"), path));
    const mode_t mode = sharedFolder ? 0640 : 0600;
    const bool written = ::fchmod(fd, mode) == 0 && ::write(fd, key.data(), keySize) == keySize && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        throw SecretProtectionError(systemError(QStringLiteral("Cannot write the key file"), path));
    }
    const int linked = ::link(temporary.constData(), QFile::encodeName(path).constData());
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked == 0)
        return;
    if (linkError == EEXIST && readKeyFile(path, key))
        return;
    errno = linkError;
    throw SecretProtectionError(systemError(QStringLiteral("Cannot create the key file"), path));
}

void loadOrCreateKey(Key &key)
{
    const QString path = SecretKeyFilePath();
    if (!readKeyFile(path, key))
        createKeyFile(path, key);
}

struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new())
    {
        if (!ctx)
            throw SecretProtectionError(QStringLiteral("The cipher is not available."));
    }
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext &) = delete;
    CipherContext &operator=(const CipherContext &) = delete;
    EVP_CIPHER_CTX *ctx;
};

const unsigned char *bytesOf(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

} // namespace

QString SecretKeyFilePath()
{
    const QString configured = qEnvironmentVariable("VENDREL_SECRET_KEY_FILE");
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Orvane/secret.key");
}

bool IsProtectedSecret(const QString &text)
{
    if (!text.startsWith(prefix))
        return false;
    const auto decoded = QByteArray::fromBase64Encoding(text.mid(prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded && decoded.decoded.size() >= nonceSize + tagSize;
}

QString ProtectSecret(const QString &clearText)
{
    Key key;
    loadOrCreateKey(key);
    const QByteArray plain = clearText.toUtf8();
    QByteArray blob(nonceSize + plain.size() + tagSize, '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(blob.data());
    auto *cipher = nonce + nonceSize;
    if (RAND_bytes(nonce, nonceSize) != 1)
        throw SecretProtectionError(QStringLiteral("No random nonce could be made."));

    CipherContext c;
    int length = 0;
    int finalLength = 0;
    const bool ok = EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1
        && EVP_EncryptUpdate(c.ctx, nullptr, &length, bytesOf(associatedData), int(associatedData.size())) == 1
        && EVP_EncryptUpdate(c.ctx, cipher, &length, bytesOf(plain), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(c.ctx, cipher + length, &finalLength) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, tagSize, cipher + plain.size()) == 1;
    if (!ok)
        throw SecretProtectionError(QStringLiteral("The secret could not be encrypted."));
    return prefix + QString::fromLatin1(blob.toBase64());
}

QString UnprotectSecret(const QString &protectedText)
{
    if (!IsProtectedSecret(protectedText))
        throw SecretProtectionError(QStringLiteral("The text is not a protected secret."));
    const QByteArray blob = QByteArray::fromBase64(protectedText.mid(prefix.size()).toLatin1());
    const int plainSize = int(blob.size()) - nonceSize - tagSize;
    const auto *nonce = bytesOf(blob);
    const auto *cipher = nonce + nonceSize;
    QByteArray tag = blob.right(tagSize);

    Key key;
    loadOrCreateKey(key);
    QByteArray plain(plainSize, '\0');
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    CipherContext c;
    int length = 0;
    int finalLength = 0;
    const bool ok = EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1
        && EVP_DecryptUpdate(c.ctx, nullptr, &length, bytesOf(associatedData), int(associatedData.size())) == 1
        && EVP_DecryptUpdate(c.ctx, out, &length, cipher, plainSize) == 1
        && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, tagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(c.ctx, out + length, &finalLength) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        throw SecretProtectionError(QStringLiteral("The protected secret cannot be read with the key of this computer."));
    }
    const QString result = QString::fromUtf8(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    return result;
}

} // namespace Sys
