/*
 * Checks the free helpers for elapsed times, form sizes, version facts, locale facts, sounds and
 * help file paths by comparing their results with fixed values. The default QLocale and the
 * program's version resource are shared by the whole process, so a test that needs a certain one
 * sets it first. Tests that switch to another country's locale or replace the resource put things
 * back at their end, and they use EXPECT rather than ASSERT so that a failed check doesn't skip
 * that step.
 */
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "Platform/Sys/Files/KnownFolders.h"
#include "Helper/System/DiagnosticHelpers.h"
#include "Helper/Ui/FormHelpers.h"
#include "Helper/System/SystemHelpers.h"
#include "Helper/System/VersionHelpers.h"

namespace {

struct ElapsedCase {
    qint64 milliseconds;
    const char *text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the parameter in its
// output; without it the struct would be shown as raw bytes.
void PrintTo(const ElapsedCase &c, std::ostream *os)
{
    *os << c.milliseconds << " ms";
}

class ElapsedTime : public testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTime, PicksTheFormByTheSpan)
{
    // The decimal separator comes from the default locale, so it is fixed here to a dot, whatever
    // the machine uses.
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(FormatElapsedTime(GetParam().milliseconds), QString::fromLatin1(GetParam().text));
}

constexpr qint64 second = 1000, minute = 60 * second, hour = 60 * minute, day = 24 * hour;

// The form is chosen before rounding: 59999 ms is still below a minute, so it keeps the seconds
// form and rounds to 60.00. From a minute up, smaller units are written even when zero, as in "0
// mins 0 secs".
INSTANTIATE_TEST_SUITE_P(Spans, ElapsedTime,
    testing::Values(ElapsedCase{0, "0 ms"}, ElapsedCase{999, "999 ms"}, ElapsedCase{1000, "1.00 secs"}, ElapsedCase{1500, "1.50 secs"},
        ElapsedCase{59999, "60.00 secs"}, ElapsedCase{61 * second, "1 mins 1 secs"},
        ElapsedCase{hour + 2 * minute + 3 * second, "1 hours 2 mins 3 secs"},
        ElapsedCase{day + hour + minute + second, "1 day 1 hours 1 mins 1 secs"}, ElapsedCase{2 * day + 2 * hour, "2 days 2 hours 0 mins 0 secs"}));

TEST(ElapsedTimeLocale, SecondsUseTheUsersDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatElapsedTime(1500), QStringLiteral("1,50 secs"));
    QLocale::setDefault(QLocale::c());
}

TEST(FormSizing, WorkAreaPercentShrinksOnScaledMonitors)
{
    const QSize workArea(1920, 1040);
    EXPECT_EQ(SizeToWorkAreaPercent(workArea, 100, 80, 60), QSize(1152, 832));
    // The scale takes off half of its excess over 100: at 150 the percentages fall to three
    // quarters, so 45% of 1920 is 864 and 60% of 1040 is 624. Dividing by 1.5 would give a width
    // of 768.
    EXPECT_EQ(SizeToWorkAreaPercent(workArea, 150, 80, 60), QSize(864, 624));
    EXPECT_EQ(SizeToWorkAreaPercent(workArea, 200, 80, 60), QSize(576, 416));
    EXPECT_EQ(SizeToWorkAreaPercent(QSize(1001, 1001), 100, 50, 50), QSize(501, 501)) << "halves round away from zero";
}

TEST(FormSizing, AspectRatioFollowsTheMonitorTruncated)
{
    EXPECT_EQ(HeightForAspectRatio(1000, QSize(1920, 1080)), 562);
    // 1000 * 1080 / 1920 is 562.5 and becomes 562; going back, 562 * 1920 / 1080 is 999.1 and
    // becomes 999, so a round trip can lose a pixel.
    EXPECT_EQ(WidthForAspectRatio(562, QSize(1920, 1080)), 999);
}

TEST(VersionHelpers, ProgramFactsComeFromItsVersionResource)
{
    EXPECT_EQ(GetProductName(), QStringLiteral("Vendrel"));
    EXPECT_EQ(GetProductNameAndVersion(), QStringLiteral("Vendrel 3.2"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(GetFileVersion()).hasMatch());
}

TEST(VersionHelpers, MissingValuesReadAsEmpty)
{
    // Only the version is present, so the joined text keeps the separating space in front of it.
    Sys::SetProgramVersionResource(Sys::VersionResource{{QStringLiteral("\\StringFileInfo\\040904E4\\ProductVersion"), QStringLiteral("3.2")}});
    EXPECT_EQ(GetProductNameAndVersion(), QStringLiteral(" 3.2"));
    EXPECT_EQ(GetProductName(), QString());
    const auto block = LoadVersionInfoBlock();
    EXPECT_EQ(QueryVersionString(block.get(), QString()), QString());
    Sys::SetProgramVersionResource(std::nullopt);
    EXPECT_EQ(LoadVersionInfoBlock(), nullptr);
    EXPECT_EQ(GetFileVersion(), QString());
    Sys::ResetProgramVersionResource();
}

TEST(LocaleHelpers, MeasurementSystemAndNamesOfTheUserLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(GetLocaleMeasurementSystem(), 1);
    EXPECT_EQ(GetUserLanguageName(), QStringLiteral("English (United States)"));
    EXPECT_EQ(GetUserLocaleName(), QStringLiteral("en-US"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(GetLocaleMeasurementSystem(), 1) << "imperial counts as not metric";
    QLocale::setDefault(QLocale(QLocale::French, QLocale::Canada));
    EXPECT_EQ(GetLocaleMeasurementSystem(), 0);
    QLocale::setDefault(QLocale::c());
}

TEST(SystemHelpers, UnknownSoundIsNotPlayed)
{
    EXPECT_FALSE(PlaySystemSound(QStringLiteral("NoSuchAlias")));
}

} // namespace

namespace {

// The help file is named by its whole path: the message that it is missing says where it was
// looked for, never "./vndrel32.chm".
TEST(HtmlHelpFilePath, IsTheWholePathOfTheFileLookedFor)
{
    const QString program = Sys::ProgramFolder();
    const struct {
        QString folder, file, expected;
    } cases[] = {
        {QString(), QString(), program + "/vndrel32.chm"},
        {QString(), "./vndrel32.chm", program + "/vndrel32.chm"},
        {QString(), "help/site.chm", program + "/help/site.chm"},
        {"/srv/help/", "site.chm", "/srv/help/site.chm"},
        {QString(), "/opt/vendrel/help.chm", "/opt/vendrel/help.chm"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HtmlHelpFilePath(c.folder, c.file), c.expected) << c.folder.toStdString() << " " << c.file.toStdString();
}

} // namespace
