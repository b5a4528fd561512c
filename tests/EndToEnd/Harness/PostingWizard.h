#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "OfficeComputer.h"

// One run of the Post Tickets wizard as an office clerk makes it.
struct PostingRun {
    QString name;             // for messages and file names
    bool net30Only = false;   // only the customers that pay in 30 days
    QString customer;         // one customer, or every one
    QString target;           // the export target's radio button
    QString number;           // the starting number typed; empty: the one the wizard proposes
    QString taxCode;          // the QuickBooks tax code typed; empty: none
};

// What a run left on the wizard's last page.
struct PostingOutcome {
    bool posted = false;
    int invoices = 0;
    int firstNumber = 0;      // the number the run started from
    QString refusal;          // the message of a refused first attempt
    QString file;             // the import file the page links
    QStringList messages;     // the boxes the export showed
};

// The Post Tickets wizard open on a computer's main window, walked as the clerk walks it: the
// run's choices page by page, "Post", and what the last page says after it.
class PostingWizard {
public:
    // The import files go into importFolder; pageShot, when given, is called with a name as each
    // page of the walk is left.
    PostingWizard(OfficeComputer &computer, QString importFolder, std::function<void(const QString &)> pageShot = {});

    // From the first page to the last one with the run's choices, the starting number typed;
    // the wizard keeps the choices of the last run, so each is checked first.
    void prepare(const PostingRun &run);
    // The invoice date its page showed as prepare() passed it: the date the run posts under, set
    // as the screen opened, which may be a day before the run when the run meets midnight.
    QString invoiceDateShown() const { return m_invoiceDateShown; }
    // A date as the invoice date's field shows it, to be told against invoiceDateShown().
    static QString AsTheDateFieldShows(const QDate &date);
    // The starting number the last page shows.
    int startingNumber();
    // Presses "Post" on the last page; the starting number it posts from.
    int pressPost();
    // What follows a press of "Post": the run's count and file, or its refusal, which the clerk
    // answers by going back a page and forward again (the wizard then proposes the next free
    // number) and posting once more.
    PostingOutcome await(const PostingRun &run, int pressedAt);

private:
    std::string fails();

    OfficeComputer &m_computer;
    QString m_importFolder;
    std::function<void(const QString &)> m_pageShot;
    QString m_invoiceDateShown;
};
