/*
 * Runs the external pdftotext program on a PDF and finds whole phrases in its text.
 */
#include "support/Data/PdfWords.h"

#include <QProcess>
#include <QRegularExpression>

QString PdfTextAsDrawn(const QString &path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")});
    if (!reader.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(reader.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

bool ReadsAsWords(const QString &text, const QString &phrase)
{
    // Escaping turns each blank into backslash and blank, replaced here by \s+, so a phrase broken
    // over two lines still matches.
    const QString words = QRegularExpression::escape(phrase.simplified()).replace(QStringLiteral("\\ "), QStringLiteral("\\s+"));
    return QRegularExpression(QStringLiteral("(?<!\\S)") + words + QStringLiteral("(?!\\S)")).match(text).hasMatch();
}
