#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace Data {
class Dataset;
}
namespace Ui {
class GridTableView;
}

// Keeps what the user typed into an editor's rows when the database refuses them (or their store
// is cancelled, or another computer holds the row): the record's own row and every list typed into
// beside it (a carrier's drivers, a customer's ship-to addresses). The list's module takes such a
// change out of its cache; the keeper then opens the row again with the typed values, so that the
// user mends it and saves once more instead of typing it anew, and leaving asks about it.
class TRefusedRecordKeeper : public QObject {
    Q_OBJECT
public:
    explicit TRefusedRecordKeeper(QObject *parent = nullptr);
    ~TRefusedRecordKeeper() override;

    // The record's dataset, in place of the one watched before; null watches none.
    void Watch(Data::Dataset *dataset);
    // A list typed into beside the record: the rows the view shows, also once it shows others.
    void WatchList(Ui::GridTableView *view);
    // The rows watched, the record's first: what the editor asks about before it is left.
    QList<Data::Dataset *> Watched() const;

private:
    class TRowKeeper;

    void watchListRows(Ui::GridTableView *view);
    TRowKeeper *keeperOf(const Data::Dataset *dataset) const;

    TRowKeeper *m_record = nullptr;
    struct TListWatch {
        QPointer<Ui::GridTableView> View;
        TRowKeeper *Keeper = nullptr;
    };
    QList<TListWatch> m_lists;
};
