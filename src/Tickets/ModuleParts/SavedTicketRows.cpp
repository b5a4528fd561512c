#include "Tickets/ModuleParts/SavedTicketRows.h"

#include "Platform/Data/Sql/Params.h"

namespace {

const QString WhereMacro = QStringLiteral("where_clause");
const QString SerialParam = QStringLiteral("vd_saved_serial_number");

QString conditionOf(Data::Query &list)
{
    const Data::Macro *where = list.findMacro(WhereMacro);
    return where ? where->value().trimmed() : QString();
}

} // namespace

bool SavedTicketRows::CanNarrow(Data::Query &list)
{
    if (!list.findMacro(WhereMacro))
        return false;
    const QString condition = conditionOf(list);
    return condition.isEmpty() || condition.startsWith(QLatin1String("WHERE "), Qt::CaseInsensitive);
}

// The reader takes the list's text and macros when they are not the ones it has; otherwise its
// statement and fields stay as they are.
void SavedTicketRows::follow(Data::Query &list)
{
    const QString followed = QString::number(quintptr(list.connection())) + QChar(0x1d) + list.sql() + QChar(0x1d)
        + list.macros().signature() + QChar(0x1d) + (list.selectOnly() ? QLatin1Char('1') : QLatin1Char('0'));
    if (followed == m_followed)
        return;
    m_reader.close();
    m_reader.setObjectName(list.objectName());
    m_reader.setConnection(list.connection());
    m_reader.setSelectOnly(list.selectOnly());
    m_reader.setSql(list.sql());
    for (int i = 0; i < list.macros().count(); ++i)
        m_reader.macroByName(list.macros()[i].name()) = list.macros()[i];
    const QString condition = conditionOf(list);
    const QString saved = QStringLiteral("t1.serial_number = :") + SerialParam;
    m_reader.macroByName(WhereMacro)
        .setAsRaw(condition.isEmpty() ? QStringLiteral("WHERE ") + saved : QStringLiteral("WHERE (%1) AND %2").arg(condition.mid(6), saved));
    m_followed = followed;
}

void SavedTicketRows::ReadInto(Data::Query &list, qint64 serialNumber)
{
    follow(list);
    const Data::ParamList &given = list.params();
    for (int i = 0; i < given.count(); ++i)
        if (Data::Param *param = m_reader.findParam(given[i].name()))
            *param = given[i];
    m_reader.paramByName(SerialParam).setValue(serialNumber);
    if (m_reader.isActive())
        m_reader.refresh();
    else
        m_reader.open();
    list.refreshKeyRows(QStringLiteral("serial_number"), serialNumber, m_reader);
}

void SavedTicketRows::DropFrom(Data::Query &list, qint64 serialNumber)
{
    if (!m_none.isActive()) {
        m_none.addFieldDef(QStringLiteral("serial_number"), Data::FieldType::Integer);
        m_none.createDataSet();
    }
    list.refreshKeyRows(QStringLiteral("serial_number"), serialNumber, m_none);
}
