#pragma once

#include <QObject>

class QAction;
namespace Data {
class DataSource;
class MemTable;
}
namespace Ui {
class ActionList;
class EditRepository;
class EditRepositoryItem;
}

// The fixed list of twelve payment terms and the payment methods of this site, with their lookup
// editors (the method editor takes free text and has a clear button). Complete once constructed.
class TDMPaymentInfo : public QObject {
    Q_OBJECT
public:
    explicit TDMPaymentInfo(QObject *owner = nullptr);

    Data::MemTable *FDMemTablePaymentTerms;
    Data::DataSource *DataSourcePaymentTerms;
    Data::MemTable *FDMemTablePaymentMethod;
    Data::DataSource *DataSourcePaymentMethod;
    Ui::EditRepository *cxEditRepositoryPaymentInfo;
    Ui::EditRepositoryItem *cxEditRepositoryPaymentInfoLookupComboBoxPaymentTerms;
    Ui::EditRepositoryItem *cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod;
    // The module's actions, which its buttons, menus and keys run.
    Ui::ActionList *ActionList1;
    QAction *ActionClear;

public slots:
    // Empties the editor whose clear button ran the action and posts the empty value.
    void ActionClearExecute(QWidget *editor);
};

// The configurable payment terms ("Payment Terms.ini", else the defaults), with a lookup, a
// check-group and a check-combo editor over them.
class TDMPaymentTerms : public QObject {
    Q_OBJECT
public:
    explicit TDMPaymentTerms(QObject *owner = nullptr);

    Data::MemTable *FDMemTablePaymentTerms;
    Data::DataSource *DataSourcePaymentTerms;
    Ui::EditRepository *cxEditRepositoryPaymentTerms;
    Ui::EditRepositoryItem *cxEditRepositoryPaymentTermsLookupComboBoxPaymentTerms;
    Ui::EditRepositoryItem *cxEditRepositoryPaymentTermsCheckGroupPaymentTerms;
    Ui::EditRepositoryItem *cxEditRepositoryPaymentTermsCheckComboBoxPaymentTerms;
};
