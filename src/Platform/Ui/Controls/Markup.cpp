/*
 * Turns text with square-bracket tags into HTML and decides which link targets may be opened.
 * Converter walks the text once, keeping a stack of open tags so that the HTML stays properly
 * nested even when the markup is not. A URL tag without a target becomes an owner link: its href
 * holds an index into ownerLinks, where the text inside the tag is collected, and OwnerLinkIndex()
 * reads that index back. Brackets that form no valid tag stay visible as text.
 */
#include "Platform/Ui/Controls/Markup.h"

#include "Platform/Ui/Core/Application.h"

#include <QDir>
#include <QList>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace Ui {
namespace {

// Followed by the link's position in ownerLinks, counted from 0.
const QLatin1String ownerLinkPrefix("vendrel-owner-link:");

struct OpenTag {
    QString name;    // upper case: B, I, COLOR, SIZE, FONT, URL
    QString closing; // the HTML that closes it
};

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The value goes into the style attribute as typed, so all of it must match: #F00 and #FF0000
// pass, a name such as red does not.
bool isColour(const QString &value)
{
    static const QRegularExpression pattern(QStringLiteral("^#(?:[0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"));
    return pattern.match(value).hasMatch();
}

bool isPointSize(const QString &value)
{
    bool ok = false;
    const double size = value.toDouble(&ok);
    return ok && size > 0 && size <= 400;
}

// A font name goes into a quoted style value, so characters that would end it are left out.
QString fontFamily(const QString &value)
{
    QString name = value;
    name.remove(QRegularExpression(QStringLiteral("[\"';<>&{}]")));
    return name.trimmed();
}

// Takes off one pair of quotes; a lone quote stays, since both ends are needed.
QString unquoted(const QString &value)
{
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        return value.mid(1, value.size() - 2).trimmed();
    return value;
}

// Meant for a single run(): the result and the open tags build up in the members.
class Converter {
public:
    explicit Converter(const QString &markup) : m_markup(markup) {}

    MarkupHtml run()
    {
        qsizetype pos = 0;
        while (pos < m_markup.size()) {
            const qsizetype open = m_markup.indexOf(QLatin1Char('['), pos);
            if (open < 0) {
                appendText(m_markup.mid(pos));
                break;
            }
            appendText(m_markup.mid(pos, open - pos));
            const qsizetype close = m_markup.indexOf(QLatin1Char(']'), open + 1);
            // Only the bracket itself becomes text, and scanning resumes right behind it. In
            // "[[B]x" the first bracket is shown and [B] still takes effect.
            if (close < 0 || !applyTag(m_markup.mid(open + 1, close - open - 1))) {
                appendText(QStringLiteral("["));
                pos = open + 1;
                continue;
            }
            pos = close + 1;
        }
        // Tags left open are closed here, innermost first.
        while (!m_open.isEmpty())
            m_result.html += m_open.takeLast().closing;
        return m_result;
    }

private:
    void appendText(const QString &text)
    {
        if (text.isEmpty())
            return;
        // Escaping comes before the line breaks are put in, or the <br> would itself be escaped.
        QString html = escaped(text);
        html.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        m_result.html += html;
        // The owner gets the text as written, without HTML escapes, including text inside tags
        // nested in the link.
        if (m_ownerLinkOpen)
            m_result.ownerLinks.last() += text;
    }

    // Returns whether the tag was consumed; on false, run() shows the bracket as text. Names match
    // in either case, and a value that is missing, unwanted or rejected, as in [B=1] or [SIZE=0],
    // makes the tag invalid.
    bool applyTag(const QString &tag)
    {
        if (tag.startsWith(QLatin1Char('/')))
            return closeTag(tag.mid(1).toUpper());
        const qsizetype equals = tag.indexOf(QLatin1Char('='));
        const QString name = (equals < 0 ? tag : tag.left(equals)).toUpper();
        const QString value = equals < 0 ? QString() : tag.mid(equals + 1).trimmed();
        const bool hasValue = equals >= 0;
        if ((name == QLatin1String("B") || name == QLatin1String("I")) && !hasValue) {
            const QString element = name.toLower();
            return openTag(name, QStringLiteral("<%1>").arg(element), QStringLiteral("</%1>").arg(element));
        }
        if (name == QLatin1String("COLOR") && isColour(value))
            return openTag(name, QStringLiteral("<span style=\"color:%1\">").arg(value), QStringLiteral("</span>"));
        if (name == QLatin1String("SIZE") && isPointSize(value))
            return openTag(name, QStringLiteral("<span style=\"font-size:%1pt\">").arg(value), QStringLiteral("</span>"));
        if (name == QLatin1String("FONT") && !fontFamily(value).isEmpty()) {
            return openTag(name, QStringLiteral("<span style=\"font-family:'%1'\">").arg(fontFamily(value).toHtmlEscaped()),
                           QStringLiteral("</span>"));
        }
        // Links do not nest: a URL tag inside another one is shown as text.
        if (name == QLatin1String("URL") && !isInside(QStringLiteral("URL"))) {
            const QString target = unquoted(value);
            if (hasValue && !target.isEmpty()) {
                // A target that may not be opened leaves its text as plain text.
                if (!LinkTargetUrl(target).isValid())
                    return openTag(name, QString(), QString());
                return openTag(name, QStringLiteral("<a href=\"%1\">").arg(target.toHtmlEscaped()), QStringLiteral("</a>"));
            }
            if (!hasValue) {
                // The entry must exist before appendText() adds to the last one; its index, size -
                // 1, goes into the href.
                m_result.ownerLinks.append(QString());
                m_ownerLinkOpen = true;
                const QString href = OwnerLinkHref(int(m_result.ownerLinks.size() - 1));
                return openTag(name, QStringLiteral("<a href=\"%1\">").arg(href), QStringLiteral("</a>"));
            }
        }
        return false;
    }

    bool openTag(const QString &name, const QString &opening, const QString &closing)
    {
        m_result.html += opening;
        m_open.append(OpenTag{name, closing});
        return true;
    }

    bool isInside(const QString &name) const
    {
        for (const OpenTag &tag : m_open) {
            if (tag.name == name)
                return true;
        }
        return false;
    }

    // Closes the innermost open tag of that name and the tags opened inside it; a closing tag
    // without its opening one is dropped, so that stray tags never show as text.
    bool closeTag(const QString &name)
    {
        static const QStringList known = {QStringLiteral("B"), QStringLiteral("I"), QStringLiteral("COLOR"),
                                          QStringLiteral("SIZE"), QStringLiteral("FONT"), QStringLiteral("URL")};
        if (!known.contains(name))
            return false;
        if (!isInside(name))
            return true;
        while (!m_open.isEmpty()) {
            const OpenTag tag = m_open.takeLast();
            m_result.html += tag.closing;
            // Checked for each tag taken off, because a link may also end through the closing of a
            // tag around it.
            if (tag.name == QLatin1String("URL"))
                m_ownerLinkOpen = false;
            if (tag.name == name)
                break;
        }
        return true;
    }

    // A reference, so the markup has to outlive the converter.
    const QString &m_markup;
    QList<OpenTag> m_open;
    MarkupHtml m_result;
    bool m_ownerLinkOpen = false;
};

} // namespace

QString MarkupToPlainText(const QString &markup)
{
    return QTextDocumentFragment::fromHtml(MarkupToHtml(markup)).toPlainText();
}

// An invisible word joiner behind each bracket keeps the tag name from being recognised, so "[B]"
// comes out as text. The joiner remains in the result.
QString EscapeMarkup(const QString &text)
{
    QString escapedText = text;
    escapedText.replace(QLatin1Char('['), QStringLiteral("[\u2060"));
    return escapedText;
}

MarkupHtml ConvertMarkup(const QString &markup)
{
    return Converter(markup).run();
}

// Gives an invalid URL for a target that may not be opened. Web addresses need a host; other
// schemes than mailto, targets with a host but no scheme, and absolute paths are refused.
QUrl LinkTargetUrl(const QString &target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? QUrl() : url;
    if (scheme == QLatin1String("mailto"))
        return url;
    if (!scheme.isEmpty() || !url.host().isEmpty() || url.path().startsWith(QLatin1Char('/')))
        return {};
    // A topic of the help: resolved in the help's folder, and only there.
    const QString folder = QDir::cleanPath(HelpLocation());
    // cleanPath() resolves "..", so "../x.html" ends up outside the folder and fails the prefix
    // test. The slash in that test keeps a sibling such as "help2" from passing for "help"; a bare
    // "#top" names no file and is refused too.
    const QString file = QDir::cleanPath(folder + QLatin1Char('/') + url.path());
    if (folder.isEmpty() || !file.startsWith(folder + QLatin1Char('/')))
        return {};
    QUrl resolved = QUrl::fromLocalFile(file);
    // The local file URL is built from the path alone, so the position within the topic is added
    // again.
    resolved.setFragment(url.fragment());
    return resolved;
}

QString OwnerLinkHref(int index)
{
    return ownerLinkPrefix + QString::number(index);
}

// The inverse of OwnerLinkHref(); -1 means an ordinary link or an unreadable number.
int OwnerLinkIndex(const QString &href)
{
    if (!href.startsWith(ownerLinkPrefix))
        return -1;
    bool ok = false;
    const int index = href.mid(ownerLinkPrefix.size()).toInt(&ok);
    return ok ? index : -1;
}

} // namespace Ui
