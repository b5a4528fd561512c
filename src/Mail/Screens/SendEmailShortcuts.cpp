#include "Mail/Screens/SendEmailShortcuts.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QRegularExpression>
#include <memory>

#include "Mail/Data/DMSendMail.h"
#include "Mail/Data/MailCompose.h"
#include "Mail/Screens/FormSendEmail.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

void ComposeEmailTo(const QString &addresses)
{
    TDMSendMail mail;
    mail.AddRecipients(addresses);
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    dialog->ExecSending([&mail] { SendComposedEmail(mail); });
}

namespace {

QString unescaped(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&#39;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.trimmed();
}

// The page's tables as lines of text, each column as wide as its widest cell: the plain-text
// part a reader without HTML sees. A column of figures (its cells of the class "n") is set right,
// its caption too, and a line's empty cells keep their room, so that the totals stand under the
// figures they add up rather than under the first column.
QStringList tableLinesOf(const QString &page)
{
    static const QRegularExpression rowPattern(QStringLiteral("<tr[^>]*>(.*?)</tr>"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cellPattern(QStringLiteral("<t[hd]([^>]*)>(.*?)</t[hd]>"),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression figureClass(QStringLiteral("class\\s*=\\s*\"n\""), QRegularExpression::CaseInsensitiveOption);
    QList<QStringList> rows;
    QList<qsizetype> widths;
    QList<bool> figures;
    for (const QRegularExpressionMatch &row : rowPattern.globalMatch(page)) {
        QStringList cells;
        for (const QRegularExpressionMatch &cell : cellPattern.globalMatch(row.captured(1))) {
            cells << unescaped(cell.captured(2));
            if (widths.size() < cells.size()) {
                widths << 0;
                figures << false;
            }
            const qsizetype c = cells.size() - 1;
            widths[c] = std::max(widths[c], cells.last().size());
            if (figureClass.match(cell.captured(1)).hasMatch())
                figures[c] = true;
        }
        rows << cells;
    }
    QStringList lines;
    for (const QStringList &cells : rows) {
        QString line;
        for (qsizetype c = 0; c < cells.size(); ++c)
            line += (c > 0 ? QStringLiteral("  ") : QString()) + (figures[c] ? cells[c].rightJustified(widths[c]) : cells[c].leftJustified(widths[c]));
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    return lines;
}

} // namespace

void SendHtmlFileAsEmail(const QString &htmlFileName, const QString &subject, const QStringList *files)
{
    QFile page(htmlFileName);
    if (!QFileInfo(htmlFileName).isFile() || !page.open(QIODevice::ReadOnly))
        return;
    TDMSendMail mail;
    const QString pageText = QString::fromUtf8(page.readAll());
    const QString shownSubject = subject.isEmpty() ? QFileInfo(htmlFileName).completeBaseName() : subject;
    // The mail program takes no HTML body: it gets the page's table as its text and the page
    // itself attached, so that nothing of it is lost on the way.
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.Subject = shownSubject;
        mail.GetPlainText() = tableLinesOf(pageText);
        mail.AddAttachment(htmlFileName);
        mail.AddAttachments(files);
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    mail.GetHtml() = pageText.split(QLatin1Char('\n'));
    mail.AddAttachments(files);
    mail.AddHtmlFiles(files);
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    dialog->cxTextEditSubject->setText(shownSubject);
    dialog->ShowHtmlContent(htmlFileName);
    // The note says what the mail is while the memo is empty; it is not the site's words, so the
    // mail carries only what is typed over it.
    dialog->cxMemoMessage->setPlaceholderText(QStringLiteral("This email includes HTML content."));
    // Each Send builds the mail afresh from the page and what is typed: a try that did not go
    // leaves nothing of itself in the next.
    dialog->ExecSending([&] {
        mail.GetHtml() = pageText.split(QLatin1Char('\n'));
        mail.IdMessage1FromAddress = dialog->cxTextEditFrom->text();
        mail.Subject = dialog->cxTextEditSubject->text();
        // The plain-text part: what the site wrote in the memo, if anything, then the page's table.
        const QString memo = dialog->cxMemoMessage->toPlainText();
        const QStringList memoLines = memo.trimmed().isEmpty() ? QStringList() : memo.split(QLatin1Char('\n'));
        mail.GetPlainText() = memoLines;
        if (!memoLines.isEmpty())
            mail.GetPlainText() << QString();
        mail.GetPlainText() << tableLinesOf(pageText);
        // The memo's lines go before the page as paragraphs, as text: what was typed is no markup.
        QStringList paragraphs;
        for (const QString &line : memoLines) {
            if (line.isEmpty())
                paragraphs << QStringLiteral("<p>&nbsp;</p>");
            else
                paragraphs << QStringLiteral("<p>") << line.toHtmlEscaped() << QStringLiteral("</p>");
        }
        // Inside the page's body, so that the page stays one valid document; a page without a body
        // tag is a fragment and gets them in front.
        QStringList &html = mail.GetHtml();
        qsizetype bodyLine = -1;
        for (qsizetype i = 0; i < html.size() && bodyLine < 0; ++i)
            if (html[i].contains(QRegularExpression(QStringLiteral("<body[\\s>]"), QRegularExpression::CaseInsensitiveOption)))
                bodyLine = i;
        if (bodyLine < 0) {
            html = paragraphs + html;
        } else {
            const QRegularExpressionMatch body =
                QRegularExpression(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption).match(html[bodyLine]);
            const QString line = html[bodyLine];
            const qsizetype end = body.hasMatch() ? body.capturedEnd() : line.size();
            html[bodyLine] = line.left(end);
            const QString rest = line.mid(end);
            for (qsizetype k = 0; k < paragraphs.size(); ++k)
                html.insert(bodyLine + 1 + k, paragraphs[k]);
            if (!rest.isEmpty())
                html.insert(bodyLine + 1 + paragraphs.size(), rest);
        }
        SendComposedEmail(mail);
    });
}

void SendFileAsEmail(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile())
        return;
    // A page goes as the mailed totals go: its table as the plain-text part as well, so that a
    // reader without HTML sees the rows and their totals rather than an empty mail.
    if (fileName.endsWith(QLatin1String(".html"))) {
        SendHtmlFileAsEmail(fileName, file.fileName(), nullptr);
        return;
    }
    TDMSendMail mail;
    mail.Subject = file.fileName();
    mail.GetPlainText() << file.fileName();
    mail.AddAttachment(fileName);
    if (mail.ActionSendUsingDefaultClient->isEnabled()) {
        mail.ActionSendUsingDefaultClient->trigger();
        return;
    }
    std::unique_ptr<TFormSendEmail> dialog(Ui::Create<TFormSendEmail>(nullptr, &mail));
    dialog->ExecSending([&mail] { SendComposedEmail(mail); });
}
