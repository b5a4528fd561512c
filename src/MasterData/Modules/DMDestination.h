#pragma once

#include "MasterData/Modules/Support/DMReferenceTable.h"

namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The destinations that loads go to: the editable list and the pick list that other screens
// attach to their destination columns (which store the description text).
class TDMDestination : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMDestination(QObject *owner = nullptr);

    static void UpdateSchema();

    Data::Query *QueryDestination;
    Data::DataSource *DataSourceDestination;
    Ui::EditRepository *cxEditRepositoryDestination;
    Ui::EditRepositoryItem *cxEditRepositoryDestinationTypeLookupComboBoxDescription;
};
