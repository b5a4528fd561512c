#pragma once

#include <QString>
#include <QStringList>

// What became of one ticket's print across the printer rows it went through, told as it
// happened: printed on paper, only filed as PDF, shown in a print preview (the operator prints
// from there, or not), or not printed and why (the ticket itself is stored in every case).
class PrintOutcome {
public:
    enum class Kind { Printed, FiledAsPdf, Previewed, NotPrinted };

    void addPrinted() { ++m_printed; }
    void addPreviewed() { ++m_previewed; }
    void addPdf(const QString &file) { m_pdfs << file; }
    // Why a row did not print on paper, in the driver's words ("the printer X is not available");
    // the same reason twice is told once.
    void addReason(const QString &why);
    // The rule every attended screen prints a row by when its printer is missing: the preview,
    // whose print dialog picks another printer. A computer with no printer at all has none to
    // pick, so the row prints and previews nothing, whatever it asks for, and the reason is kept.
    // True when the row stops here.
    bool stopsWithoutPrinters(bool rowPrinterInstalled);
    // Why there is no printer to print on at all: the print server's failure when it did not
    // answer (the printers are there, only not listed), else that none is set up here.
    static QString NoPrinterReason();
    // Why a row whose printer `wanted` is not among the installed ones does not print: no printer
    // to print on at all (as above), the row naming none, or its printer gone.
    static QString MissingPrinterReason(const QStringList &installed, const QString &wanted);

    Kind kind() const;
    const QStringList &pdfs() const { return m_pdfs; }
    QString reasons() const { return m_reasons.join(QStringLiteral("; ")); }

    // "printed", "filed as PDF", "shown in the print preview" or "not printed: <why>, the ticket
    // is stored".
    QString text() const;
    // The outcome told of `ticket` ("Your Ticket", "Ticket 12") in one sentence, the same on every
    // screen: "<ticket> has been printed.", "<ticket> has been filed as PDF (not printed on
    // paper).", "<ticket> was shown in the print preview." or "<ticket> was not printed: <why>,
    // the ticket is stored."
    QString sentence(const QString &ticket) const;

private:
    int m_printed = 0;
    int m_previewed = 0;
    QStringList m_pdfs;
    QStringList m_reasons;
};
