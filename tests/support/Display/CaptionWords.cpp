#include "support/Display/CaptionWords.h"

#include <QRegularExpression>

namespace {

// Misspellings the program's own captions and messages once carried; a caption that brings one
// back reads as careless to a site.
const char *const Misspellings[] = {"accomodate", "adress", "availabe",  "explict", "hypen",      "interupt", "minumum",
                                    "occured",    "recieve", "responsibilty", "seperator", "succesful", "untill", "wich"};

bool IsFieldCaption(const QString &caption)
{
    return caption.size() > 1 && caption.endsWith(QLatin1Char(':')) && !caption.contains(QLatin1Char('\n')) && caption.front().isLetter();
}

} // namespace

QStringList CaptionWordFaults(const QString &caption)
{
    QStringList faults;
    static const QRegularExpression doubleSpace(QStringLiteral("\\p{L}[.,;:!?]?  +\\p{L}"));
    for (auto match = doubleSpace.globalMatch(caption); match.hasNext();)
        faults << QStringLiteral("double space \"%1\"").arg(match.next().captured());
    static const QRegularExpression words(QStringLiteral("\\p{L}+"));
    for (auto match = words.globalMatch(caption); match.hasNext();) {
        const QString word = match.next().captured();
        for (const char *wrong : Misspellings)
            if (word.compare(QLatin1String(wrong), Qt::CaseInsensitive) == 0)
                faults << QStringLiteral("misspelt \"%1\"").arg(word);
    }
    static const QRegularExpression setupAsVerb(QStringLiteral("\\bsetup (your|the|a|an|it|this|these)\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (const auto match = setupAsVerb.match(caption); match.hasMatch())
        faults << QStringLiteral("misspelt \"%1\" (the verb is \"set up\")").arg(match.captured());
    if (const QString raw = RawNameFault(caption); !raw.isEmpty())
        faults << raw;
    // A field's caption of signs alone ("($):") says the unit of a value but not what it is: on a
    // narrow screen it stands apart from the caption it continued.
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    if (caption.trimmed().size() > 1 && caption.trimmed().endsWith(QLatin1Char(':')) && !caption.contains(letter))
        faults << QStringLiteral("a caption without a word \"%1\" names nothing").arg(caption);
    return faults;
}

QString RawNameFault(const QString &caption)
{
    // A column's or a field's name as the database keeps it ("row_id", "last_modified:"): words
    // in lower case joined by underscores, the whole caption.
    static const QRegularExpression columnName(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)+:?$"));
    if (!columnName.match(caption.trimmed()).hasMatch())
        return {};
    return QStringLiteral("a raw name: the database's name of a column, not the site's words");
}

QString BareVerbTitleFault(const QString &title)
{
    static const QStringList verbs{QStringLiteral("Export"), QStringLiteral("Import"), QStringLiteral("Save"), QStringLiteral("Save As"),
                                   QStringLiteral("Open"),   QStringLiteral("Select"), QStringLiteral("Choose"), QStringLiteral("Customize")};
    const QString shown = title.trimmed().remove(QLatin1Char('&'));
    for (const QString &verb : verbs)
        if (shown.compare(verb, Qt::CaseInsensitive) == 0)
            return QStringLiteral("a title of a bare verb names nothing it works on");
    return {};
}

QStringList LowerCaseFieldCaptions(const QStringList &captions)
{
    QStringList lower;
    bool capitalised = false;
    for (const QString &caption : captions) {
        if (!IsFieldCaption(caption))
            continue;
        if (caption.front().isLower())
            lower << caption;
        else
            capitalised = true;
    }
    if (!capitalised)
        return {};
    lower.removeDuplicates();
    return lower;
}
