/*
 * Rewrites text with simple tags as markup that QTextDocument can read. RichTextOfTags walks the
 * text once, handing each "<...>" to tagMarkup and each "&...;" to entityAt, and escapes what
 * neither of them takes. Output is built afresh from known pieces, so a tag's source text is not
 * copied through.
 */
#include "Platform/Report/Layout/TextTags.h"

#include <QColor>
#include <QRegularExpression>

namespace Report {

namespace {

const QStringList &styleTags()
{
    static const QStringList tags = {QStringLiteral("b"), QStringLiteral("i"), QStringLiteral("u"), QStringLiteral("s"),
                                     QStringLiteral("sub"), QStringLiteral("sup")};
    return tags;
}

// "&amp;", "&#233;", "&nbsp;" ... at `at`; the characters and the length read, or a length of 0.
std::pair<QString, int> entityAt(const QString &text, int at)
{
    // The match is anchored at the offset, so an entity further on in the text is not picked up
    // for this "&".
    static const QRegularExpression entity(QStringLiteral("&(#[0-9]{1,6}|#x[0-9a-fA-F]{1,6}|[a-zA-Z]{2,6});"));
    const QRegularExpressionMatch m = entity.match(text, at, QRegularExpression::NormalMatch,
                                                   QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return {QString(), 0};
    // "&#233;" and "&#xE9;" both give "é". A name outside the list, such as "&copy;", returns
    // length 0, and the caller then prints it literally.
    const QString name = m.captured(1);
    QString value;
    if (name.startsWith(QLatin1String("#x")))
        value = QChar(name.mid(2).toUInt(nullptr, 16));
    else if (name.startsWith(QLatin1Char('#')))
        value = QChar(name.mid(1).toUInt());
    else if (name == QLatin1String("amp"))
        value = QStringLiteral("&");
    else if (name == QLatin1String("lt"))
        value = QStringLiteral("<");
    else if (name == QLatin1String("gt"))
        value = QStringLiteral(">");
    else if (name == QLatin1String("quot"))
        value = QStringLiteral("\"");
    else if (name == QLatin1String("nbsp"))
        value = QChar(0x00A0);
    else
        return {QString(), 0};
    return {value, int(m.capturedLength())};
}

// The rich text of one tag ("b", "/font", "font color=red"), or empty to leave it out.
QString tagMarkup(const QString &tag)
{
    // "/br" and "br" both give a line break, since the slash is removed before the names are
    // compared.
    const bool closing = tag.startsWith(QLatin1Char('/'));
    const QString body = closing ? tag.mid(1).trimmed() : tag.trimmed();
    // The name ends at the first space and is compared in lower case, so "B" and "b class=x" both
    // come out as <b>, without the attribute.
    const QString name = body.section(QLatin1Char(' '), 0, 0).toLower();
    if (name == QLatin1String("br") || name == QLatin1String("br/"))
        return QStringLiteral("<br/>");
    if (styleTags().contains(name))
        return closing ? QStringLiteral("</%1>").arg(name) : QStringLiteral("<%1>").arg(name);
    if (name != QLatin1String("font"))
        return {};
    if (closing)
        return QStringLiteral("</font>");
    static const QRegularExpression colour(QStringLiteral("color\\s*=\\s*[\"']?([#A-Za-z0-9]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    // With no colour found the capture is empty and the QColor invalid. "font color=red" becomes
    // <font color="#ff0000">, while "font size=3" becomes a plain <font>.
    const QColor c = QColor::fromString(colour.match(body).captured(1));
    // Every <font> opens one element, so that its </font> always has one to close.
    return c.isValid() ? QStringLiteral("<font color=\"%1\">").arg(c.name()) : QStringLiteral("<font>");
}

} // namespace

// Branches that take several characters move i themselves and continue; the others take one
// character and reach the increment at the end. For example, "<b>A & B</b>" becomes "<b>A &amp;
// B</b>".
QString RichTextOfTags(const QString &text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (int i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == QLatin1Char('<')) {
            const int close = int(text.indexOf(QLatin1Char('>'), i + 1));
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            // A "<" opens a tag only with a ">" somewhere after it and a letter or slash right
            // behind it. "a < b" and "<10>" therefore stay text.
            if (close > i && (next.isLetter() || next == QLatin1Char('/'))) {
                out += tagMarkup(text.mid(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            out += QStringLiteral("&lt;");
        } else if (c == QLatin1Char('&')) {
            const auto [value, length] = entityAt(text, i);
            if (length > 0) {
                // The character is escaped again, so "&lt;b&gt;" prints as the literal "<b>" and
                // does not turn into a tag.
                out += value.toHtmlEscaped();
                i += length;
                continue;
            }
            out += QStringLiteral("&amp;");
        } else if (c == QLatin1Char('>')) {
            out += QStringLiteral("&gt;");
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("<br/>");
        } else if (c == QLatin1Char('\r')) {
            // line breaks are the line feeds
        } else if (c == QLatin1Char('"')) {
            out += QStringLiteral("&quot;");
        } else {
            out += c;
        }
        ++i;
    }
    return out;
}

} // namespace Report
