#pragma once

#include <QString>
#include <optional>

// Where a test finds its surroundings: its private home and the database servers that the test
// script started on loopback.
namespace TestEnvironment {

struct ServerAddress {
    QString host;
    int port = 0;
    QString user;
    QString password;
};

// Points HOME and the XDG folders into the given folder.
void usePrivateHome(const QString &folder);
QString privateHome();

// The loopback servers; empty when the test script did not start them.
std::optional<ServerAddress> postgres();
std::optional<ServerAddress> mariadb();

// Whether a missing server fails the test (under the test script) or skips it.
bool serversRequired();

// The repository's shipped data folder.
QString sourceDataFolder();

// The loopback server a test's engine needs when the test script did not start it, in the words
// the test says so with (": PostgreSQL", ": MariaDB"); null when it is there or the engine needs
// none. For any of the tests' engine kinds that name both servers.
template <typename Engine>
const char *missingServerOf(Engine engine)
{
    if (engine == Engine::PostgreSQL && !postgres())
        return ": PostgreSQL";
    if (engine == Engine::MariaDB && !mariadb())
        return ": MariaDB";
    return nullptr;
}

} // namespace TestEnvironment

// Skip (or, under the test script, fail) a test whose loopback server is not there, in the same
// words wherever it happens: "test server not available".
#define VENDREL_SERVER_NOT_AVAILABLE(detail)                                                     \
    do {                                                                                         \
        if (TestEnvironment::serversRequired())                                                  \
            FAIL() << "test server not available" << (detail);                                   \
        GTEST_SKIP() << "test server not available" << (detail);                                 \
    } while (false)

// The same for a test on that engine (of the tests' engine kinds: SQLite needs no server).
#define VENDREL_REQUIRE_ENGINE_SERVER(engine)                                                    \
    do {                                                                                         \
        if (const char *missing = TestEnvironment::missingServerOf(engine))                      \
            VENDREL_SERVER_NOT_AVAILABLE(missing);                                               \
    } while (false)

// The same for a test that needs the server at that address.
#define VENDREL_REQUIRE_SERVER(address)                                                          \
    do {                                                                                         \
        if (!(address))                                                                          \
            VENDREL_SERVER_NOT_AVAILABLE(": " #address);                                         \
    } while (false)
