#pragma once

#include "MasterData/Modules/Support/DMReferenceTable.h"

namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The sources that loads come from (pits, yards), sorted by their code, with the pick list of
// their descriptions.
class TDMSource : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMSource(QObject *owner = nullptr);

    static void UpdateSchema();

    Data::Query *QuerySource;
    Data::DataSource *DataSourceSource;
    Ui::EditRepository *cxEditRepositorySource;
    Ui::EditRepositoryItem *cxEditRepositorySourceLookupComboBoxDescription;
};
