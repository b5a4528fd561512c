#include "MasterData/Editors/Base/RefusedRecordKeeper.h"

#include "MasterData/Modules/Support/DMReferenceTable.h"
#include "Platform/Data/Dataset/Field.h"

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
    // A reference list's post that did not go in (Cancel, the row held by another computer) is
    // dropped by its module as a refused one is.
    if (auto *module = qobject_cast<TDMReferenceTable *>(dataset->parent()))
        m_connections << connect(module, &TDMReferenceTable::PostNotStored, this, [this](Data::Dataset *posted) {
            if (posted == m_dataset)
                m_refused = true;
        });
}

void TRefusedRecordKeeper::beforePost()
{
    m_refused = false;
    m_postedState = m_dataset->state();
    m_typed.clear();
    for (Data::Field *field : m_dataset->fields())
        if (field->fieldKind() == Data::FieldKind::Data && !field->readOnly() && !field->isNull())
            m_typed.append({field, field->value()});
}

void TRefusedRecordKeeper::afterPost()
{
    if (!m_refused)
        return;
    m_refused = false;
    reopen();
}

void TRefusedRecordKeeper::reopen()
{
    // A change the module kept pending is still there to be mended; only a cancelled one is typed again.
    if (m_dataset->updatesPending() || m_dataset->state() != Data::DatasetState::Browse)
        return;
    if (m_postedState == Data::DatasetState::Insert)
        m_dataset->append();
    else if (m_postedState == Data::DatasetState::Edit && !m_dataset->isEmpty())
        m_dataset->edit();
    else
        return;
    for (const auto &[field, value] : std::as_const(m_typed))
        if (field && !Data::SameValue(field->value(), value))
            field->setValue(value);
}
