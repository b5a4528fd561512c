#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <functional>

#include "Platform/Data/Dataset/Dataset.h"

namespace Report {

// A dataset as a layout sees it: under its user name ("Ticket"), with its fields under aliases.
// Without aliases a layout addresses the fields by their names.
class ReportDataset : public QObject {
    Q_OBJECT
public:
    explicit ReportDataset(QObject *parent = nullptr);
    ReportDataset(const QString &userName, Data::Dataset *dataset, QObject *parent = nullptr);

    QString userName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }
    Data::Dataset *dataSet() const { return m_dataset; }
    void setDataSet(Data::Dataset *dataset)
    {
        m_dataset = dataset;
        m_resolved.clear();
    }

    // Field name and alias pairs, in field order.
    const QList<QPair<QString, QString>> &fieldAliases() const { return m_aliases; }
    void clearFieldAliases()
    {
        m_aliases.clear();
        m_resolved.clear();
    }
    void addFieldAlias(const QString &fieldName, const QString &alias)
    {
        m_aliases.append({fieldName, alias});
        m_resolved.clear();
    }

    // The field a layout means by a name: an alias (letter case ignored), else a field name.
    Data::Field *fieldFor(const QString &name) const;

    // What a layout reads of a field of the current row: the field's value, unless the dataset's
    // user says what its printed page shows of it (a weigh-in ticket prints no net).
    using PrintedValue = std::function<QVariant(const Data::Field *field)>;
    void setPrintedValue(PrintedValue printedValue) { m_printedValue = std::move(printedValue); }
    QVariant printedValueOf(const Data::Field *field) const;

    // A closed dataset opens when a layout first reads it, unless its user turned that off
    // (a dataset whose table the database lacks then reads as empty).
    void ensureOpen();
    void setOpenOnRead(bool open) { m_openOnRead = open; }

private:
    QString m_userName;
    QPointer<Data::Dataset> m_dataset;
    QList<QPair<QString, QString>> m_aliases;
    bool m_openOnRead = true;
    PrintedValue m_printedValue;
    // A layout reads the same few names for every row: each is looked up once, and the answer
    // holds while the dataset has a field of that name at that place (it makes its fields anew
    // when it opens, and the aliases are the same; a change of them forgets every answer).
    struct Resolved {
        int index;
        QString fieldName;
    };
    mutable QHash<QString, Resolved> m_resolved;
    Data::Field *lookUp(const QString &name) const;
};

} // namespace Report
