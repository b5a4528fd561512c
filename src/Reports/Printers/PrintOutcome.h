#pragma once

#include <QString>
#include <QStringList>

// What became of one ticket's print across the printer rows it went through, told as it
// happened: printed on paper, only filed as PDF, or not printed and why (the ticket itself is
// stored in every case).
class PrintOutcome {
public:
    enum class Kind { Printed, FiledAsPdf, NotPrinted };

    void addPrinted() { ++m_printed; }
    void addPdf(const QString &file) { m_pdfs << file; }
    // Why a row did not print on paper, in the driver's words ("the printer X is not available");
    // the same reason twice is told once.
    void addReason(const QString &why);

    Kind kind() const;
    const QStringList &pdfs() const { return m_pdfs; }
    QString reasons() const { return m_reasons.join(QStringLiteral("; ")); }

    // "printed", "filed as PDF" or "not printed: <why>, the ticket is stored".
    QString text() const;

private:
    int m_printed = 0;
    QStringList m_pdfs;
    QStringList m_reasons;
};
