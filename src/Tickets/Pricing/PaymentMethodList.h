#pragma once

#include <QString>
#include <QStringList>

// The payment methods a sale can be paid with, as "name=value" lines: the name is what the
// operator sees, the value the method's identifier. A site defines its own in the section
// "Payment Methods" of "Payment Methods.ini" in the data folder; without that file the list holds
// the built-in methods. Callers make it, copy the list and free it.
class TPaymentMethodList {
public:
    TPaymentMethodList();

    // The lines; the list belongs to this object.
    const QStringList &GetItems() const { return FItems; }
    // The name (before the first "=") and the value (after it) of line `index`.
    QString GetName(int index) const;
    QString GetValue(int index) const;

private:
    QStringList FItems;
};
