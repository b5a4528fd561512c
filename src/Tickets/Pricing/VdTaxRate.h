#pragma once

#include <QString>

// One row of the tax rate table as the lookup lists and the tax rate module keep it. The tax id
// is set only through SetTaxID, which keeps TaxKey, the form in which a set of taxes (such as a
// material's taxes_payable) names the tax, in step with it.
class TVdTaxRate {
public:
    const QString &TaxID() const { return FTaxID; }
    // The id's length in characters, ":" and the id ("3:GST"); empty for an empty id.
    const QString &TaxKey() const { return FTaxKey; }
    void SetTaxID(const QString &taxID);

    qint32 Tag = 0;
    QString Description;
    double Rate = 0.0;
    // Set to 0 by the builders of the list; nothing reads it yet.
    double Extra = 0.0;
    qint32 TaxType = 0;
    // The tax's choice text: the id followed by its rate in brackets.
    QString Caption;

private:
    QString FTaxID;
    QString FTaxKey;
};
