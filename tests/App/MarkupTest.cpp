#include <QDesktopServices>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

#include "Platform/Ui/Markup.h"
#include "Platform/Ui/MarkupLabel.h"

namespace {

struct MarkupCase {
    const char *markup;
    const char *html;
};

class MarkupConversion : public testing::TestWithParam<MarkupCase> {};

TEST_P(MarkupConversion, BecomesRichText)
{
    EXPECT_EQ(Ui::MarkupToHtml(QString::fromUtf8(GetParam().markup)).toStdString(), GetParam().html);
}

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
        MarkupCase{"[URL=]empty[/URL]", "[URL=]empty"}));

// Stands in for the desktop's browser.
class Opener : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    Q_INVOKABLE void open(const QUrl &url) { opened.append(url); }
};

TEST(MarkupLabel, ATargetLessLinkIsTheOwnersAndALinkWithATargetOpensThroughTheDesktop)
{
    Opener opener;
    QDesktopServices::setUrlHandler("https", &opener, "open");

    Ui::MarkupLabel label("[URL]Reply-to[/URL] or [URL]second[/URL] or [URL=https://example.com/help]help[/URL]");
    QSignalSpy owner(&label, &Ui::MarkupLabel::ownerLinkActivated);
    emit label.linkActivated(Ui::OwnerLinkHref(1));
    ASSERT_EQ(owner.count(), 1);
    EXPECT_EQ(owner.at(0).at(0).toInt(), 1);
    EXPECT_EQ(owner.at(0).at(1).toString(), "second");
    EXPECT_TRUE(opener.opened.isEmpty());

    emit label.linkActivated("https://example.com/help");
    EXPECT_EQ(opener.opened, QList<QUrl>{QUrl("https://example.com/help")});
    EXPECT_EQ(owner.count(), 1);
    QDesktopServices::unsetUrlHandler("https");
}

} // namespace

#include "MarkupTest.moc"
