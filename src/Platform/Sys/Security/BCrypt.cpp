#include "Platform/Sys/Security/BCrypt.h"

#include <QElapsedTimer>
#include <cmath>
#include <crypt.h>
#include <memory>

#include "Platform/Sys/Program/VdError.h"

namespace {

constexpr const char *Prefix = "$2a$";
constexpr int MaximumCost = 31;
// What one hash may take on this computer.
constexpr double TargetMilliseconds = 100.0;

QString cryptWith(const QByteArray &password, const QByteArray &setting)
{
    auto data = std::make_unique<crypt_data>();
    const char *hash = crypt_r(password.constData(), setting.constData(), data.get());
    // libxcrypt answers a refused setting with a string that begins with "*".
    if (!hash || hash[0] == '*')
        throw VdError(QStringLiteral("The password could not be hashed."));
    return QString::fromLatin1(hash);
}

QByteArray freshSalt(int cost)
{
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    // No random bytes given: libxcrypt takes the 16 bytes of salt from the system's source.
    if (!crypt_gensalt_rn(Prefix, static_cast<unsigned long>(cost), nullptr, 0, salt, sizeof salt))
        throw VdError(QStringLiteral("No salt could be made for the password hash."));
    return QByteArray(salt);
}

int timedCost()
{
    QElapsedTimer timer;
    timer.start();
    cryptWith(QByteArrayLiteral("cost probe"), freshSalt(5));
    const double elapsed = std::max<double>(0.01, double(timer.nsecsElapsed()) / 1e6);
    // Each step of the cost doubles the work.
    const int scaled = 5 + int(std::floor(std::log2(TargetMilliseconds / elapsed)));
    return std::clamp(scaled, TBCrypt::MinimumCost, MaximumCost);
}

} // namespace

int TBCrypt::Cost()
{
    static const int cost = timedCost();
    return cost;
}

QString TBCrypt::HashPassword(const QString &password)
{
    return HashPassword(password, Cost());
}

QString TBCrypt::HashPassword(const QString &password, int cost)
{
    return cryptWith(password.toUtf8(), freshSalt(std::clamp(cost, 4, MaximumCost)));
}
