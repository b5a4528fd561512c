#pragma once

#include "MasterData/Modules/Support/DMReferenceTable.h"

namespace Data {
class Field;
class MemTable;
}
namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The carriers that own the trucks and employ the drivers: the editable carrier list, the
// editable list of the current carrier's drivers, the pick lists of the cities and phone
// descriptions in use, and two read-only copies of the carriers for the trailers of a ticket.
class TDMCarrier : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMCarrier(QObject *owner = nullptr);

    static void UpdateSchema();
    // The carrier list's "carrier_id" field; null when the list has none.
    Data::Field *GetCarrierIdField() const;

    Data::Query *FDQueryCity;
    Data::DataSource *DataSourceCity;
    Data::Query *FDQueryPhoneDescription;
    Data::DataSource *DataSourcePhoneDescription;
    Data::Query *QueryCarrier;
    Data::DataSource *DataSourceCarrier;
    Data::Query *QueryDriver;
    Data::DataSource *DataSourceDriver;
    Data::MemTable *FDMemTableCarrierTrailer1;
    Data::DataSource *DataSourceCarrierTrailer1;
    Data::MemTable *FDMemTableCarrierTrailer2;
    Data::DataSource *DataSourceCarrierTrailer2;

    Ui::EditRepository *cxEditRepositoryCarrier;
    Ui::EditRepositoryItem *cxEditRepositoryCarrierLookupComboBoxID;
    Ui::EditRepositoryItem *cxEditRepositoryCarrierLookupComboBoxName;
    Ui::EditRepositoryItem *cxEditRepositoryCarrierLookupComboBoxCity;
    Ui::EditRepositoryItem *cxEditRepositoryCarrierLookupComboBoxPhoneDescription;

protected:
    QList<TList *> ListsToOpen() override;
    void ListAfterOpen(TList &list) override;
    void ListAfterRefresh(TList &list) override;

private:
    // The trailer-carrier copies of the carrier list's ids and names.
    void RefreshCarrierLists(Data::Dataset *carriers);
};
