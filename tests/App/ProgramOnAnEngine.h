#pragma once

#include <string>

#include "ProgramOnANewSite.h"
#include "support/TestEnvironment.h"

// The engines a site keeps its records on: the embedded default, or a loopback server.
enum class SiteEngine { SQLite, PostgreSQL, MariaDB };

// The program on a new site whose records an engine keeps, the records on a server kept by a
// login of the site's own (so that what is revoked from it holds).
class ProgramOnASiteEngine : public ProgramOnANewSite {
protected:
    void startProgramOn(SiteEngine engine)
    {
        siteLogin = true;
        if (engine == SiteEngine::PostgreSQL) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
            ASSERT_NO_FATAL_FAILURE(startProgram(ScratchDatabase::Engine::PostgreSQL));
        } else if (engine == SiteEngine::MariaDB) {
            VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
            ASSERT_NO_FATAL_FAILURE(startProgram(ScratchDatabase::Engine::MariaDB));
        } else {
            ASSERT_NO_FATAL_FAILURE(startProgram());
        }
    }
};

// The same on the parameter's engine.
class ProgramOnAnEngine : public testing::TestWithParam<SiteEngine>, public ProgramOnASiteEngine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(startProgramOn(GetParam()));
        settle();
    }
    void TearDown() override { stopProgram(); }

public:
    static std::string EngineName(const testing::TestParamInfo<SiteEngine> &info)
    {
        return info.param == SiteEngine::SQLite ? "SQLite" : info.param == SiteEngine::PostgreSQL ? "PostgreSQL" : "MariaDB";
    }
};

#define VENDREL_ON_EVERY_ENGINE(suite)                                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, testing::Values(SiteEngine::SQLite, SiteEngine::PostgreSQL, SiteEngine::MariaDB), \
                             ProgramOnAnEngine::EngineName)
