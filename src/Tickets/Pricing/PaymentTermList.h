#pragma once

#include <QList>
#include <QString>

// One payment term: its description and its code (a "Net" term's code is its number of days).
struct TPaymentTerm {
    QString Text;
    int Code = 0;
};

// The payment terms of customers and sales. A site defines its own in the section
// "Payment Terms" of "Payment Terms.ini" in the data folder (each key a description, its value
// the code); without that file the list holds the built-in terms. Callers make it, copy the
// terms and free it.
class TPaymentTermList {
public:
    TPaymentTermList();

    // The terms in the file's order (or the built-in order); the list belongs to this object.
    const QList<TPaymentTerm> &GetItems() const { return FItems; }

private:
    QList<TPaymentTerm> FItems;
};
