#include "MasterData/Editors/Base/RefusedRecordKeeper.h"

#include "Database/DMRowsBeside.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/TypedRow.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

// One dataset's posts: the typed values taken before each, the row opened again with them after
// one that did not go in.
class TRefusedRecordKeeper::TRowKeeper : public QObject {
public:
    TRowKeeper(Data::Dataset *dataset, QObject *parent) : QObject(parent), m_dataset(dataset)
    {
        // Connected after the module's own handlers, so the apply (and its refusal) has run when
        // afterPost reaches the keeper.
        connect(dataset, &Data::Dataset::beforePost, this, &TRowKeeper::beforePost);
        connect(dataset, &Data::Dataset::afterPost, this, &TRowKeeper::afterPost);
        connect(dataset, &Data::Dataset::reconcileError, this, [this] { m_refused = true; });
        // A post that did not go in beside the window (Cancel, the row held by another computer)
        // is dropped by its module as a refused one is. The module tells why after this: the
        // typed row is open again behind its box, so that the user reads it beside what was typed.
        if (auto *module = qobject_cast<TDMRowsBeside *>(dataset->parent()))
            connect(module, &TDMRowsBeside::PostNotStored, this, [this](Data::Dataset *posted) {
                if (posted != m_dataset)
                    return;
                m_refused = false;
                reopen();
            });
    }
    Data::Dataset *dataset() const { return m_dataset; }

private:
    void beforePost()
    {
        m_refused = false;
        m_typed = Data::TypedRow::Of(*m_dataset);
    }
    void afterPost()
    {
        if (!m_refused)
            return;
        m_refused = false;
        reopen();
    }
    void reopen()
    {
        // A change the module kept pending is still there to be mended; only a dropped one is typed again.
        if (m_dataset->updatesPending() || m_dataset->state() != Data::DatasetState::Browse)
            return;
        m_typed.OpenAgain(*m_dataset);
    }

    QPointer<Data::Dataset> m_dataset;
    Data::TypedRow m_typed;
    bool m_refused = false;
};

TRefusedRecordKeeper::TRefusedRecordKeeper(QObject *parent) : QObject(parent) {}

TRefusedRecordKeeper::~TRefusedRecordKeeper() = default;

void TRefusedRecordKeeper::Watch(Data::Dataset *dataset)
{
    if (m_record && m_record->dataset() == dataset)
        return;
    delete m_record;
    m_record = dataset ? new TRowKeeper(dataset, this) : nullptr;
}

void TRefusedRecordKeeper::WatchList(Ui::GridTableView *view)
{
    m_lists.append({view, nullptr});
    connect(view, &Ui::GridTableView::dataSourceChanged, this, [this, view] { watchListRows(view); });
    watchListRows(view);
}

void TRefusedRecordKeeper::watchListRows(Ui::GridTableView *view)
{
    for (TListWatch &list : m_lists) {
        if (list.View != view)
            continue;
        Data::Dataset *rows = view->dataSet();
        if (list.Keeper && list.Keeper->dataset() == rows)
            return;
        delete list.Keeper;
        list.Keeper = nullptr;
        // Rows another view or the record shows already are kept by that one's keeper.
        if (rows && !keeperOf(rows))
            list.Keeper = new TRowKeeper(rows, this);
        return;
    }
}

TRefusedRecordKeeper::TRowKeeper *TRefusedRecordKeeper::keeperOf(const Data::Dataset *dataset) const
{
    if (m_record && m_record->dataset() == dataset)
        return m_record;
    for (const TListWatch &list : m_lists)
        if (list.Keeper && list.Keeper->dataset() == dataset)
            return list.Keeper;
    return nullptr;
}

QList<Data::Dataset *> TRefusedRecordKeeper::Watched() const
{
    QList<Data::Dataset *> watched;
    if (m_record && m_record->dataset())
        watched << m_record->dataset();
    for (const TListWatch &list : m_lists)
        if (list.Keeper && list.Keeper->dataset())
            watched << list.Keeper->dataset();
    return watched;
}
