#pragma once

#include <QString>
#include <QStringList>

// What a change of the site's industry into or out of Retail did to the ticket tables' layouts,
// one line per layout.
struct IndustryLayoutChange {
    bool toRetail = false; // the site became a retail site; else it stopped being one
    QStringList changed;   // shipped layouts of another industry that became the shipped ones of this
    QStringList kept;      // the site's own layouts, left as they are
    // The operator's message; empty when there is nothing to tell.
    QString Text() const;
};

// The site's industry became the one given, into or out of Retail: a retail sale keeps its lines
// and their money in its item rows, which only the retail layouts print, and a weighed ticket
// prints its weights, which the retail layouts do not. Every ticket table's invoice layout, and
// the ticket layout of its register row and of its printer rows, that is still a shipped layout
// of another industry becomes the shipped one of this industry; a layout of the site's own is
// kept.
IndustryLayoutChange GiveTicketTablesTheLayoutsOf(int industry);
