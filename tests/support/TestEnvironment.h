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

} // namespace TestEnvironment

// Skip (or, under the test script, fail) a test that needs a server that is not there.
#define VENDREL_REQUIRE_SERVER(address)                                                          \
    do {                                                                                         \
        if (!(address)) {                                                                        \
            if (TestEnvironment::serversRequired())                                              \
                FAIL() << "test server not available: " #address;                                \
            GTEST_SKIP() << "test server not available: " #address;                              \
        }                                                                                        \
    } while (false)
