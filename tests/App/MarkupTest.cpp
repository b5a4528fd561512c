/*
 * Checks how bracket markup becomes rich text and what happens when a link in it is activated. The
 * conversion cases compare whole strings, and the escaping test feeds a hostile-looking file name
 * through the same converter. The label tests emit the label's link signal in place of a mouse
 * click and watch two outlets: the owner's signal for links without a target, and a fake opener
 * for links with one. Tests that need an X desktop start themselves again on one when the platform
 * is another.
 */
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "Database/EngineFacts.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "support/Operator/Dialogs.h"
#include "support/Display/RunOnX.h"
#include "support/Fakes/FakeOpener.h"

namespace {

// One input and the exact rich text it must give; a difference in a single space or quote fails
// the case.
struct MarkupCase {
    const char *markup;
    const char *html;
};

class MarkupConversion : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupConversion, BecomesRichText)
{
    EXPECT_EQ(Ui::MarkupToHtml(QString::fromUtf8(GetParam().markup)).toStdString(), GetParam().html);
}

// Tag names match in either case. Tags still open at the end are closed, and a closing tag without
// an opener vanishes. Crossed tags are nested properly: in "[B]bold [I]both[/B] plain" the italic
// is closed before the bold, and " plain" has neither. An opener with an unusable value stays as
// text while its closer vanishes, so "[COLOR=red]x[/COLOR]" gives "[COLOR=red]x". A font name
// loses characters that could end the style value: "A'B;C" becomes "ABC".
INSTANTIATE_TEST_SUITE_P(
    Cases, MarkupConversion,
    testing::Values(
        MarkupCase{"plain text", "plain text"},
        MarkupCase{"[B]Ticket 12[/B] saved", "<b>Ticket 12</b> saved"},
        MarkupCase{"[b]lower[/b] and [I]italic[/I]", "<b>lower</b> and <i>italic</i>"},
        MarkupCase{"[B][COLOR=#FF0000]3 inserted[/COLOR][/B]", "<b><span style=\"color:#FF0000\">3 inserted</span></b>"},
        MarkupCase{"[B][SIZE=14][FONT=Courier New]88.88[/FONT][/SIZE][/B]",
                   "<b><span style=\"font-size:14pt\"><span style=\"font-family:'Courier New'\">88.88</span></span></b>"},
        MarkupCase{"[URL=https://example.com/a?b=1&c=2]site[/URL]", "<a href=\"https://example.com/a?b=1&amp;c=2\">site</a>"},
        MarkupCase{"[URL]View on Map[/URL]", "<a href=\"vendrel-owner-link:0\">View on Map</a>"},
        MarkupCase{"line one\nline two", "line one<br>line two"},
        MarkupCase{"a < b & c > d", "a &lt; b &amp; c &gt; d"},
        MarkupCase{"[B]never closed", "<b>never closed</b>"},
        MarkupCase{"stray [/B] close", "stray  close"},
        MarkupCase{"[B]bold [I]both[/B] plain", "<b>bold <i>both</i></b> plain"},
        MarkupCase{"[COLOR=red]x[/COLOR] [SIZE=big]y[/SIZE]", "[COLOR=red]x [SIZE=big]y"},
        MarkupCase{"[COLOR=#12\"onclick]x", "[COLOR=#12&quot;onclick]x"},
        MarkupCase{"[FONT=A'B;C]x[/FONT]", "<span style=\"font-family:'ABC'\">x</span>"},
        MarkupCase{"[TABLE] [x] [", "[TABLE] [x] ["},
        MarkupCase{"[URL=]empty[/URL]", "[URL=]empty"},
        // The quotes around a target belong to the markup.
        MarkupCase{"[URL=\"https://example.com/a.htm\"]Home[/URL]", "<a href=\"https://example.com/a.htm\">Home</a>"},
        MarkupCase{"[URL=mailto:office@example.com]mail[/URL]", "<a href=\"mailto:office@example.com\">mail</a>"},
        MarkupCase{"[URL=\"topic.htm#units\"]topic[/URL]", "<a href=\"topic.htm#units\">topic</a>"},
        // Targets that could open anything else stay text.
        MarkupCase{"[URL=file:///etc/passwd]f[/URL] end", "f end"},
        MarkupCase{"[URL=\"javascript:alert(1)\"]j[/URL]", "j"},
        MarkupCase{"[URL=/usr/bin/xterm]p[/URL]", "p"},
        MarkupCase{"[URL=../../etc/passwd]up[/URL]", "up"},
        MarkupCase{"[URL=https:nohost]h[/URL]", "h"}));

// A file name shown inside a message: its brackets stay text, and read back as they were.
TEST(EscapeMarkup, KeepsTagsInTheTextFromActing)
{
    // The name holds a complete link and an unclosed bold tag, so either kind acting would show: a
    // link as an anchor, the bold as a second "<b>" beside the one from the message itself.
    const QString name = QStringLiteral("[URL=https://example.com]load[/URL] [B]x.sql");
    const QString html = Ui::MarkupToHtml(QStringLiteral("[B]%1[/B] must be renamed").arg(Ui::EscapeMarkup(name)));
    EXPECT_FALSE(html.contains("<a")) << html.toStdString();
    EXPECT_EQ(html.count("<b>"), 1) << html.toStdString();
    // Invisible word joiners (U+2060) are taken out before comparing, since they don't change what
    // the user reads.
    EXPECT_EQ(QString(html).remove(QChar(0x2060)).toStdString(), "<b>[URL=https://example.com]load[/URL] [B]x.sql</b> must be renamed");
}

// Reads the link addresses from the label's rich text in the order they stand. The text holds "&"
// as "&amp;", so that is turned back to give the address a real click would report.
QStringList hrefsOf(const Ui::MarkupLabel &label)
{
    QStringList hrefs;
    static const QRegularExpression href(R"re(href="([^"]*)")re");
    for (auto it = href.globalMatch(label.text()); it.hasNext();)
        hrefs << it.next().captured(1).replace("&amp;", "&");
    return hrefs;
}

TEST(MarkupLabel, ATargetLessLinkIsTheOwnersAndALinkWithATargetOpensThroughTheDesktop)
{
    const FakeOpener opener;
    Ui::MarkupLabel label("[URL]Reply-to[/URL] or [URL]second[/URL] or [URL=https://example.com/help]help[/URL]");
    QSignalSpy owner(&label, &Ui::MarkupLabel::ownerLinkActivated);
    // Links without a target are numbered from 0, so 1 is "second"; the owner receives both the
    // number and the link's text.
    emit label.linkActivated(Ui::OwnerLinkHref(1));
    ASSERT_EQ(owner.count(), 1);
    EXPECT_EQ(owner.at(0).at(0).toInt(), 1);
    EXPECT_EQ(owner.at(0).at(1).toString(), "second");
    // An opener starts in the background, so a wrong start needs time to be recorded before its
    // absence means anything.
    QTest::qWait(200);
    EXPECT_TRUE(opener.opened().isEmpty());

    emit label.linkActivated("https://example.com/help");
    ASSERT_TRUE(opener.waitForOpened(1));
    EXPECT_EQ(opener.opened(), QStringList{"https://example.com/help"});
    // Still 1 from the earlier activation: a link with a target does not reach the owner as well.
    EXPECT_EQ(owner.count(), 1);
}

// The links of the first-start notice and of the help, as a user on an X11 desktop meets them.
TEST(MarkupLabelOnX, TheNoticeLinksOpenTheirAddressesAndHelpTopicsOpenInTheHelpFolder)
{
    // Off X, the test runs again on an X display and passes on that run's result, with its output
    // as the failure text. The body below runs only where the platform is already xcb.
    if (QGuiApplication::platformName() != "xcb") {
        const OnXRun run = RunCurrentTestOnX();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    const QTemporaryDir help;
    // Only the folder of this path matters here: a relative topic is looked up beside the help
    // file. Neither the help file nor the topic is created, as the fake opener just records the
    // address.
    Ui::SetHelpFile(help.filePath("vndrel32.chm"));
    const QString notice = DefaultMeasurementSystemNotice(1) + "\n[URL=\"intro.htm#start\"]Introduction[/URL]";
    Ui::MarkupLabel label(notice);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    const QStringList hrefs = hrefsOf(label);
    // Three links come from the notice and one is the topic added above.
    ASSERT_EQ(hrefs.size(), 4) << label.text().toStdString();
    const FakeOpener opener;
    for (const QString &href : hrefs)
        emit label.linkActivated(href);
    ASSERT_TRUE(opener.waitForOpened(4)) << opener.opened().join(' ').toStdString();
    const QString web = "https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/";
    // The openers run side by side: their order is theirs.
    QStringList opened = opener.opened();
    opened.sort();
    // The "#start" part is added after the conversion, because a "#" inside a local path would be
    // encoded as part of the file name.
    QStringList expected{"https://en.wikipedia.org/wiki/United_States_customary_units", web + "navigating_the_main_window.htm",
                         web + "measurement_units_editor.htm", QUrl::fromLocalFile(help.filePath("intro.htm")).toString() + "#start"};
    expected.sort();
    EXPECT_EQ(opened, expected);
    // The help file setting outlives the test while the temporary folder does not, so it is
    // cleared for the tests that follow.
    Ui::SetHelpFile(QString());
}

// Without a program for links (no browser, no xdg-open) the user is told, in a message.
TEST(MarkupLabelOnX, ALinkNothingCanOpenIsReportedInAMessage)
{
    if (QGuiApplication::platformName() != "xcb") {
        const OnXRun run = RunCurrentTestOnX();
        EXPECT_TRUE(run.passed) << run.output.toStdString();
        return;
    }
    Ui::MarkupLabel label("[URL=https://example.com/help]help[/URL]");
    // Two different failing results from the opener must both lead to the same message.
    for (const int exitCode : {-1, 3}) {
        const FakeOpener opener(exitCode);
        // A new answerer for each pass starts with no texts, so the wait below cannot be satisfied
        // by the previous pass's message.
        DialogAnswerer answerer(Ui::mbOK);
        emit label.linkActivated("https://example.com/help");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answerer.texts().isEmpty(); }, 10000)) << exitCode;
        EXPECT_TRUE(answerer.texts().front().startsWith("No program could open the link")) << answerer.texts().front().toStdString();
        EXPECT_TRUE(answerer.texts().front().contains("https://example.com/help"));
    }
}

} // namespace

