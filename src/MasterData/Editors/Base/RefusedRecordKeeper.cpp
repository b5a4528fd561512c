#include "MasterData/Editors/Base/RefusedRecordKeeper.h"

TRefusedRecordKeeper::TRefusedRecordKeeper(QObject *parent) : QObject(parent) {}

void TRefusedRecordKeeper::Watch(Data::Dataset *dataset)
{
    if (dataset == m_dataset)
        return;
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_dataset = dataset;
    if (!dataset)
        return;
    // Connected after the module's own handlers, so the apply (and its refusal) has run when
    // afterPost reaches the keeper.
    m_connections << connect(dataset, &Data::Dataset::beforePost, this, &TRefusedRecordKeeper::beforePost)
                  << connect(dataset, &Data::Dataset::afterPost, this, &TRefusedRecordKeeper::afterPost)
                  << connect(dataset, &Data::Dataset::reconcileError, this, [this] { m_refused = true; });
}

void TRefusedRecordKeeper::beforePost()
{
    m_refused = false;
    m_typed = Data::TypedRecord::Of(*m_dataset);
}

void TRefusedRecordKeeper::afterPost()
{
    if (!m_refused)
        return;
    m_refused = false;
    // A change the module kept pending is still there to be mended; only a cancelled one is typed again.
    m_typed.Reopen(*m_dataset);
}
