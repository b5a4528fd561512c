#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Invoice numbers as text, kept in text order without regard to letter case, each number once,
// with the number itself beside its text where the caller has it.
class TInvoiceNumberList {
public:
    struct Entry {
        QString text;
        qint64 number = 0;
    };

    // False when the text is there already (the list keeps the first entry).
    bool Add(const QString &text, qint64 number);
    bool Add(qint64 number) { return Add(QString::number(number), number); }
    void Clear() { FEntries.clear(); }
    int Count() const { return int(FEntries.size()); }
    bool IsEmpty() const { return FEntries.isEmpty(); }
    const Entry &At(int index) const { return FEntries.at(index); }
    QStringList Texts() const;
    // The texts joined by commas, without blanks.
    QString CommaText() const { return Texts().join(QLatin1Char(',')); }

private:
    QList<Entry> FEntries;
};
