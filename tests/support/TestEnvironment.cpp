/*
 * Moves the process into a private home through environment variables and reads the test servers'
 * addresses from others. usePrivateHome has to come before anything that looks up those folders.
 * privateHome is empty until then.
 */
#include "support/TestEnvironment.h"

#include <QDir>

namespace TestEnvironment {
namespace {

QString &homeFolder()
{
    static QString folder;
    return folder;
}

// The port alone decides whether a server is there: with "VENDREL_TEST_PG_" an unset or empty
// VENDREL_TEST_PG_PORT gives nullopt, while a port that is no number becomes 0.
std::optional<ServerAddress> serverFromEnvironment(const char *prefix)
{
    auto variable = [prefix](const char *name) {
        return qEnvironmentVariable(QByteArray(prefix).append(name).constData());
    };
    const QString port = variable("PORT");
    if (port.isEmpty())
        return std::nullopt;
    return ServerAddress{variable("HOST"), port.toInt(), variable("USER"), variable("PASSWORD")};
}

} // namespace

void usePrivateHome(const QString &folder)
{
    homeFolder() = folder;
    const QByteArray base = folder.toLocal8Bit();
    qputenv("HOME", base);
    qputenv("XDG_DATA_HOME", base + "/share");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    // The computer-wide folders too: the program data folder and the ODBC data sources.
    qputenv("VENDREL_MACHINE_FOLDER", base + "/machine");
    qputenv("ODBCSYSINI", base + "/odbc");
    qunsetenv("VENDREL_SECRET_KEY_FILE");
    for (const char *sub : {"/share", "/config", "/cache", "/runtime", "/Documents", "/machine", "/odbc"})
        QDir().mkpath(folder + QLatin1String(sub));
    // The XDG rules want the runtime folder open to its owner alone, which mkpath by itself does
    // not ensure.
    QFile::setPermissions(folder + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString privateHome()
{
    return homeFolder();
}

std::optional<ServerAddress> postgres()
{
    return serverFromEnvironment("VENDREL_TEST_PG_");
}

std::optional<ServerAddress> mariadb()
{
    return serverFromEnvironment("VENDREL_TEST_MYSQL_");
}

bool serversRequired()
{
    // Unset or not a number counts as 0, so a missing server then skips the test.
    return qEnvironmentVariableIntValue("VENDREL_TEST_REQUIRE_SERVERS") != 0;
}

QString sourceDataFolder()
{
    return QStringLiteral(VENDREL_SOURCE_DATA_DIR);
}

} // namespace TestEnvironment
