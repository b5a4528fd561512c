#include "MasterData/Modules/DMPaymentInfo.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>

#include "Database/Helpers/Fdhelpers.h"
#include "MasterData/Modules/Support/LocalListCopy.h"
#include "MasterData/Modules/Support/LookupItems.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Tickets/Pricing/PaymentMethodList.h"
#include "Tickets/Pricing/PaymentTermList.h"

namespace {

using Item = Ui::EditRepositoryItem;

Data::MemTable *termTable(QObject *owner, Data::DataSource *&source)
{
    Data::MemTable *table = MakeMemoryList(owner, QStringLiteral("FDMemTablePaymentTerms"), QString(), source,
                                           QStringLiteral("DataSourcePaymentTerms"));
    table->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    table->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 80);
    return table;
}

Item *oneColumnLookup(Ui::EditRepository *repository, const char *name, Data::DataSource *source, const char *key, Item::ListStyle style)
{
    Item *item = LookupItems::Lookup(repository, QLatin1String(name), source, QLatin1String(key),
                                     {LookupItems::Column(QStringLiteral("Description"), 0, false)}, 0, style);
    item->gridLines = false;
    return item;
}

} // namespace

TDMPaymentInfo::TDMPaymentInfo(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMPaymentInfo"));
    FDMemTablePaymentTerms = termTable(this, DataSourcePaymentTerms);
    FDMemTablePaymentTerms->open();
    const char *const terms[] = {"Invoice",     "Internal",    "C.O.D./Cash Sale", "Due upon receipt", "Net 15 days", "Net 30 days",
                                 "Net 45 days", "Net 60 days", "Net 90 days",      "Net 120 days",     "Other",       "Quote"};
    for (int code = 0; code < 12; ++code)
        AppendRecordValues(FDMemTablePaymentTerms, QString::number(code), QLatin1String(terms[code]));
    FDMemTablePaymentTerms->first();

    FDMemTablePaymentMethod = MakeMemoryList(this, QStringLiteral("FDMemTablePaymentMethod"), QString(), DataSourcePaymentMethod,
                                             QStringLiteral("DataSourcePaymentMethod"));
    FDMemTablePaymentMethod->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 80);
    FDMemTablePaymentMethod->open();
    const TPaymentMethodList methods;
    for (int i = 0; i < methods.GetItems().size(); ++i)
        FDMemTablePaymentMethod->appendRecord({methods.GetName(i)});
    FDMemTablePaymentMethod->first();

    cxEditRepositoryPaymentInfo = new Ui::EditRepository(this);
    cxEditRepositoryPaymentInfo->setObjectName(QStringLiteral("cxEditRepositoryPaymentInfo"));
    cxEditRepositoryPaymentInfoLookupComboBoxPaymentTerms = oneColumnLookup(
        cxEditRepositoryPaymentInfo, "cxEditRepositoryPaymentInfoLookupComboBoxPaymentTerms", DataSourcePaymentTerms, "ID", Item::ListStyle::Fixed);
    cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod =
        oneColumnLookup(cxEditRepositoryPaymentInfo, "cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod", DataSourcePaymentMethod,
                        "Description", Item::ListStyle::Edit);
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionClear = ActionList1->add(QStringLiteral("ActionClear"), QStringLiteral("Clear"), QStringLiteral("Clear"), 0);
    cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod->buttons.append({QString(), QStringLiteral("Clear"), 0, false});
    connect(cxEditRepositoryPaymentInfoLookupComboBoxPaymentMethod, &Item::buttonClick, this,
            [this](QWidget *editor, int) { ActionClearExecute(editor); });
}

void TDMPaymentInfo::ActionClearExecute(QWidget *editor)
{
    if (auto *buttonEdit = qobject_cast<Ui::ButtonEdit *>(editor)) {
        buttonEdit->setValueAndPost(QString());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->clear();
    }
}

TDMPaymentTerms::TDMPaymentTerms(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMPaymentTerms"));
    FDMemTablePaymentTerms = termTable(this, DataSourcePaymentTerms);
    cxEditRepositoryPaymentTerms = new Ui::EditRepository(this);
    cxEditRepositoryPaymentTerms->setObjectName(QStringLiteral("cxEditRepositoryPaymentTerms"));
    cxEditRepositoryPaymentTermsLookupComboBoxPaymentTerms = oneColumnLookup(
        cxEditRepositoryPaymentTerms, "cxEditRepositoryPaymentTermsLookupComboBoxPaymentTerms", DataSourcePaymentTerms, "ID", Item::ListStyle::Fixed);
    // Our check combo box serves as the check group too: both tick terms by their code.
    cxEditRepositoryPaymentTermsCheckGroupPaymentTerms =
        cxEditRepositoryPaymentTerms->createItem(Item::Kind::CheckComboBox, QStringLiteral("cxEditRepositoryPaymentTermsCheckGroupPaymentTerms"));
    cxEditRepositoryPaymentTermsCheckComboBoxPaymentTerms =
        cxEditRepositoryPaymentTerms->createItem(Item::Kind::CheckComboBox, QStringLiteral("cxEditRepositoryPaymentTermsCheckComboBoxPaymentTerms"));
    const TPaymentTermList terms;
    FDMemTablePaymentTerms->open();
    for (const TPaymentTerm &term : terms.GetItems()) {
        FDMemTablePaymentTerms->appendRecord({term.Code, term.Text});
        cxEditRepositoryPaymentTermsCheckGroupPaymentTerms->checkItems.append({term.Text, quintptr(qint64(term.Code))});
        cxEditRepositoryPaymentTermsCheckComboBoxPaymentTerms->checkItems.append({term.Text, quintptr(qint64(term.Code))});
    }
    FDMemTablePaymentTerms->first();
}
