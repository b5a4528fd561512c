#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QVariant>

#include "Platform/Data/Dataset/Dataset.h"

// Keeps what the user typed into a record editor's row when the database refuses it (or its store
// is cancelled, or another computer holds the row). The list's module takes such a change out of
// its cache; the keeper then opens the row again with the typed values, so that the user mends
// it and saves once more instead of typing it anew.
class TRefusedRecordKeeper : public QObject {
    Q_OBJECT
public:
    explicit TRefusedRecordKeeper(QObject *parent = nullptr);

    // The dataset whose posts are watched; null watches none.
    void Watch(Data::Dataset *dataset);

private:
    void beforePost();
    void afterPost();
    void reopen();

    QPointer<Data::Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    Data::DatasetState m_postedState = Data::DatasetState::Browse;
    QList<QPair<QPointer<Data::Field>, QVariant>> m_typed;
    bool m_refused = false;
};
