/*
 * Checks how a switch value is found on the command line and how environment variables are
 * expanded inside a text. Each switch case replaces the program's arguments with its own list,
 * asks for the same switch and compares the answer, and the fixture puts the arguments back
 * afterwards. The expansion test sets one variable and removes another, so that it knows which of
 * them can be resolved.
 */
#include <gtest/gtest.h>

#include "Platform/Sys/Program/CommandLine.h"

namespace {

struct SwitchCase {
    const char *title;
    QStringList arguments;
    // Three answers are possible: nullopt when the switch is absent, an empty text when it is
    // there without a value, and otherwise the value. QString compares null and empty as equal, so
    // the cases do not tell those two apart.
    std::optional<QString> expected;
};

// googletest finds this by argument lookup, so it has to stay in the namespace of SwitchCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const SwitchCase &c, std::ostream *os)
{
    *os << c.title;
}

class CommandLineSwitch : public testing::TestWithParam<SwitchCase> {
protected:
    // The arguments outlive a single test, and TearDown runs even after a failed check, so no case
    // leaves its list to the next.
    void TearDown() override { Sys::ResetCommandLineArguments(); }
};

TEST_P(CommandLineSwitch, FindsTheValueInEveryForm)
{
    const SwitchCase &c = GetParam();
    // The first entry takes the place of the program name, and the arguments of the case follow
    // it.
    Sys::SetCommandLineArguments(QStringList{QStringLiteral("vendrel")} + c.arguments);
    EXPECT_EQ(Sys::FindCmdLineSwitchValue(QStringLiteral("settings-folder")), c.expected) << c.title;
}

const QString folder = QStringLiteral("/tmp/site");

INSTANTIATE_TEST_SUITE_P(
    Forms, CommandLineSwitch,
    testing::Values(
        SwitchCase{"colon", {"-settings-folder:/tmp/site"}, folder},
        SwitchCase{"glued", {"-settings-folder/tmp/site"}, folder},
        SwitchCase{"next argument", {"-settings-folder", "/tmp/site"}, folder},
        SwitchCase{"double dash", {"--settings-folder", "/tmp/site"}, folder},
        SwitchCase{"double dash colon", {"--settings-folder:/tmp/site"}, folder},
        SwitchCase{"double dash equals", {"--settings-folder=/tmp/site"}, folder},
        SwitchCase{"single dash equals", {"-settings-folder=/tmp/site"}, folder},
        SwitchCase{"capitals", {"-SETTINGS-FOLDER", "/tmp/site"}, folder},
        SwitchCase{"among others", {"--name", "north", "--settings-folder", "/tmp/site", "--home", "disabled"}, folder},
        SwitchCase{"last, no value", {"--name", "north", "--settings-folder"}, QString()},
        SwitchCase{"followed by a switch", {"--settings-folder", "--name", "north"}, QString()},
        SwitchCase{"absent", {"--name", "north"}, std::nullopt},
        SwitchCase{"an absolute path is no switch", {"/settings-folder", "x"}, std::nullopt},
        SwitchCase{"a plain word is no switch", {"settings-folder", "x"}, std::nullopt}));

TEST(ExpandEnvironmentVariables, ExpandsKnownAndKeepsUnknownVariables)
{
    qputenv("VENDREL_TEST_SITE", "north");
    // Removed explicitly, as the variable might be set where the tests run.
    qunsetenv("VENDREL_TEST_UNSET");
    EXPECT_EQ(Sys::ExpandEnvironmentVariables(QStringLiteral("/srv/%VENDREL_TEST_SITE%/x")), QStringLiteral("/srv/north/x"));
    EXPECT_EQ(Sys::ExpandEnvironmentVariables(QStringLiteral("${VENDREL_TEST_SITE}-$VENDREL_TEST_SITE")), QStringLiteral("north-north"));
    EXPECT_EQ(Sys::ExpandEnvironmentVariables(QStringLiteral("%VENDREL_TEST_UNSET%/x")), QStringLiteral("%VENDREL_TEST_UNSET%/x"));
    EXPECT_EQ(Sys::ExpandEnvironmentVariables(QStringLiteral("50% off")), QStringLiteral("50% off"));
}

} // namespace
