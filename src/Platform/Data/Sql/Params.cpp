/*
 * Holds what is filled into a statement: typed parameter values and macro texts. A parameter's
 * value is converted to its type when it is set, and turned into the engine's form only when
 * boundValue asks for it; the local dataset tables bind their rows through the same BoundValue.
 * Both lists share one lookup and one routine that fits them to a statement's names while keeping
 * the items already there. Macros also carry stamps, drawn from one counter, by which a change is
 * noticed.
 */
#include "Platform/Data/Sql/Params.h"

#include <atomic>

#include "Platform/Data/Sql/SqlPreprocessor.h"
#include "Platform/Sys/Program/VdError.h"

namespace Data {

namespace {

// The list keeps ownership. The pointer outlives growth and reordering of the list, because each
// item has its own heap allocation, but not the removal of its item.
template <typename List>
auto findByName(const List &items, const QString &name) -> decltype(items.front().get())
{
    for (const auto &item : items)
        if (item->name().compare(name, Qt::CaseInsensitive) == 0)
            return item.get();
    return nullptr;
}

// Reorders owned items (and their explicit flags) to the given names, making missing ones.
template <typename Item>
void syncItems(std::vector<std::unique_ptr<Item>> &items, std::vector<bool> &explicitFlags, const QStringList &names)
{
    // With a, b (added explicitly) and c held, the names c, d give c, d, b: c is moved over with
    // its value, d is new, a is dropped and b goes to the end.
    std::vector<std::unique_ptr<Item>> next;
    std::vector<bool> nextFlags;
    for (const QString &name : names) {
        auto it = std::find_if(items.begin(), items.end(), [&](const auto &item) {
            // Items already moved out are null and must be skipped here, so a name repeated in the
            // list gets a second, fresh item.
            return item && item->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (it != items.end()) {
            nextFlags.push_back(explicitFlags[size_t(it - items.begin())]);
            next.push_back(std::move(*it));
        } else {
            nextFlags.push_back(false);
            next.push_back(std::make_unique<Item>(name));
        }
    }
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] && explicitFlags[i]) {
            next.push_back(std::move(items[i]));
            nextFlags.push_back(true);
        }
    }
    items = std::move(next);
    explicitFlags = std::move(nextFlags);
}

} // namespace

Param::Param(QString name, FieldType type) : m_name(std::move(name)), m_type(type), m_values{QVariant(MetaTypeOf(type))} {}

QVariant Param::value(int slot) const
{
    return slot >= 0 && slot < int(m_values.size()) ? m_values[slot] : QVariant();
}

void Param::setValue(const QVariant &value, int slot)
{
    // Reading a slot out of range gives an invalid value, but writing to a negative one raises.
    // Writing past the end grows the list, and slots skipped on the way hold invalid values, which
    // isNull also reports as null.
    if (slot < 0)
        throw VdError(QStringLiteral("Parameter %1: slot %2 does not exist").arg(m_name).arg(slot));
    if (slot >= int(m_values.size()))
        m_values.resize(slot + 1);
    // The type is taken before converting, and an invalid value leaves it open for a later one.
    if (m_type == FieldType::Unknown && value.isValid())
        m_type = FieldTypeOfMetaType(value.metaType());
    bool ok = true;
    const QVariant converted = ConvertValue(value, m_type, &ok);
    if (!ok)
        throw VdError(QStringLiteral("\"%1\" is not a valid %2 value for the parameter %3")
                          .arg(value.toString(), FieldTypeName(m_type), m_name));
    m_values[slot] = converted;
}

bool Param::isNull(int slot) const
{
    const QVariant v = value(slot);
    return !v.isValid() || v.isNull();
}

void Param::clear()
{
    for (QVariant &v : m_values)
        v = QVariant(MetaTypeOf(m_type));
}

void Param::setSlotCount(int count)
{
    // At least one slot remains, so the accessors without a slot number have one to read.
    // Shrinking drops the last values; added slots start as nulls of the parameter's type.
    m_values.resize(std::max(1, count), QVariant(MetaTypeOf(m_type)));
}

void Param::setTyped(FieldType type, const QVariant &v)
{
    // The type is replaced first, since setValue would otherwise convert to the old one. Only slot
    // 0 is written.
    m_type = type;
    setValue(v);
}

QVariant Param::boundValue(Engine engine, int slot) const
{
    return BoundValue(value(slot), engine);
}

QVariant BoundValue(const QVariant &v, Engine engine)
{
    // Nulls leave before the text conversions, so they are bound as null and not as text.
    if (engine != Engine::SQLite || v.isNull())
        return v;
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return DateTimeText(v.toDateTime());
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    // Milliseconds are dropped: 07:30:15.250 becomes "07:30:15".
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    default: return v;
    }
}

Param *ParamList::find(const QString &name) const
{
    return findByName(m_params, name);
}

Param &ParamList::byName(const QString &name) const
{
    if (Param *p = find(name))
        return *p;
    throw VdError(QStringLiteral("Parameter '%1' not found").arg(name));
}

Param &ParamList::add(const QString &name, FieldType type)
{
    // For a name already held, the given type is ignored.
    if (Param *p = find(name))
        return *p;
    m_params.push_back(std::make_unique<Param>(name, type));
    m_params.back()->setSlotCount(m_arraySize);
    m_explicit.push_back(true);
    return *m_params.back();
}

void ParamList::syncNames(const QStringList &names)
{
    syncItems(m_params, m_explicit, names);
    // Parameters just made have a single slot and are brought up to the array size here.
    for (auto &p : m_params)
        p->setSlotCount(m_arraySize);
}

void ParamList::setArraySize(int size)
{
    m_arraySize = std::max(1, size);
    for (auto &p : m_params)
        p->setSlotCount(m_arraySize);
}

quint64 Macro::nextStamp()
{
    // One counter serves all macros, so a macro made anew under an old name never repeats an
    // earlier stamp.
    static std::atomic<quint64> last{0};
    return ++last;
}

// Setting the value a macro already has keeps its stamp: a save that sets its condition again
// each time leaves its statement prepared.
void Macro::set(Kind kind, const QString &value)
{
    if (kind == m_kind && value == m_value)
        return;
    m_kind = kind;
    m_value = value;
    // Changing a value and then changing it back still gives a new stamp.
    m_stamp = nextStamp();
}

void Macro::setAsRaw(const QString &text)
{
    set(Kind::Raw, text);
}

void Macro::setAsIdentifier(const QString &name)
{
    // Checked before anything is stored, so a refused name leaves the macro as it was.
    if (!SqlPreprocessor::isIdentifier(name))
        throw VdError(QStringLiteral("\"%1\" is not a valid name for the macro %2.").arg(name, m_name));
    set(Kind::Identifier, name);
}

void Macro::setAsIntegerList(const QList<qint64> &values)
{
    QStringList texts;
    texts.reserve(values.size());
    for (qint64 v : values)
        texts << QString::number(v);
    set(Kind::IntegerList, texts.join(QStringLiteral(", ")));
}

void Macro::setAsText(const QString &text)
{
    set(Kind::Text, text);
}

void Macro::clear()
{
    set(Kind::Raw, QString());
}

Macro *MacroList::find(const QString &name) const
{
    return findByName(m_macros, name);
}

Macro &MacroList::byName(const QString &name) const
{
    if (Macro *m = find(name))
        return *m;
    throw VdError(QStringLiteral("Macro '%1' not found").arg(name));
}

Macro &MacroList::add(const QString &name)
{
    if (Macro *m = find(name))
        return *m;
    m_macros.push_back(std::make_unique<Macro>(name));
    m_explicit.push_back(true);
    return *m_macros.back();
}

void MacroList::syncNames(const QStringList &names)
{
    syncItems(m_macros, m_explicit, names);
}

QString MacroList::signature() const
{
    QString s;
    // The kind is included because the same text may be raw or a literal; the separators keep
    // neighbouring names and values from running together.
    for (const auto &m : m_macros)
        s += m->name() + QChar(0x1f) + QString::number(int(m->kind())) + QChar(0x1f) + m->value() + QChar(0x1e);
    return s;
}

std::vector<quint64> MacroList::stamps() const
{
    std::vector<quint64> all;
    all.reserve(m_macros.size());
    for (const auto &m : m_macros)
        all.push_back(m->stamp());
    return all;
}

} // namespace Data
