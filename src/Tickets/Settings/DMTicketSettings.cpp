/*
 * Fills two in-memory tables with fixed pairs of ID and description and wires each through a data
 * source to a lookup editor. The constructor makes table, source and editor in that order, as each
 * needs the one before; the rows come later, in AfterConstruction. Until that has run, the lists
 * have fields but no rows to look a code up in.
 */
#include "Tickets/Settings/DMTicketSettings.h"

#include "Database/Helpers/Fdhelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"

namespace {

struct Code {
    int id;
    const char *description;
};

// The IDs repeat the Operation and State constants of the class, so a code changed in one place
// must change in the other.
const Code operationCodes[] = {{1, "Inbound"}, {2, "Outbound"}, {3, "Inbound, Outbound"}};
const Code stateCodes[] = {{-1, "Inbound"}, {-2, "Complete"}, {-4, "Scheduled"}};

template <size_t N>
void fill(Data::MemTable *list, const Code (&codes)[N])
{
    list->open();
    // Values go in the order makeCodeList defined the fields, ID then Description; the ID travels
    // as text, such as "-4", though its field is an integer.
    for (const Code &code : codes)
        AppendRecordValues(list, QString::asprintf("%i", code.id), QString::fromLatin1(code.description));
    list->first();
}

} // namespace

TDMTicketSettings::TDMTicketSettings(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMTicketSettings"));
    FDMemTableTicketOperation = makeCodeList("FDMemTableTicketOperation");
    DataSourceTicketOperation = new Data::DataSource(FDMemTableTicketOperation, this);
    DataSourceTicketOperation->setObjectName(QStringLiteral("DataSourceTicketOperation"));
    FDMemTableTicketState = makeCodeList("FDMemTableTicketState");
    DataSourceTicketState = new Data::DataSource(FDMemTableTicketState, this);
    DataSourceTicketState->setObjectName(QStringLiteral("DataSourceTicketState"));

    cxEditRepositoryTicketSettings = new Ui::EditRepository(this);
    cxEditRepositoryTicketSettings->setObjectName(QStringLiteral("cxEditRepositoryTicketSettings"));
    LookupComboBoxTicketOperation = makeLookup("LookupComboBoxTicketOperation", DataSourceTicketOperation);
    LookupComboBoxTicketState = makeLookup("LookupComboBoxTicketState", DataSourceTicketState);
}

Data::MemTable *TDMTicketSettings::makeCodeList(const char *name)
{
    auto *list = new Data::MemTable(this);
    list->setObjectName(QString::fromLatin1(name));
    list->addFieldDef(QStringLiteral("ID"), Data::FieldType::Integer);
    // The longest description, "Inbound, Outbound", has 17 characters; one above 20 needs a wider
    // field.
    list->addFieldDef(QStringLiteral("Description"), Data::FieldType::String, 20);
    list->updateOptions().checkRequired = false;
    return list;
}

Ui::EditRepositoryItem *TDMTicketSettings::makeLookup(const char *name, Data::DataSource *list)
{
    using Item = Ui::EditRepositoryItem;
    // Made through the repository, so the constructor must create that before its first makeLookup
    // call.
    Item *item = cxEditRepositoryTicketSettings->createItem(Item::Kind::LookupComboBox, QString::fromLatin1(name));
    item->listSource = list;
    item->keyFieldNames = QStringLiteral("ID");
    item->listColumns = {Item::ListColumn{QStringLiteral("Description"), 0, 0, false}};
    item->listFieldIndex = 0;
    item->listStyle = Item::ListStyle::Fixed;
    item->gridLines = false;
    item->immediatePost = true;
    return item;
}

void TDMTicketSettings::AfterConstruction()
{
    fill(FDMemTableTicketOperation, operationCodes);
    fill(FDMemTableTicketState, stateCodes);
}
