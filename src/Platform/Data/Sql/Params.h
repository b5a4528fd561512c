#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

#include "Platform/Data/Dataset/FieldType.h"
#include "Platform/Data/Sql/SqlDialect.h"

namespace Data {

// A statement parameter (":name" in the text). It may hold one value per slot of an array
// execution, where the statement runs once for every slot.
class Param {
public:
    explicit Param(QString name, FieldType type = FieldType::Unknown);

    const QString &name() const { return m_name; }
    FieldType dataType() const { return m_type; }

    // A value given to a parameter of a known type is converted to that type; a parameter
    // without a type takes the type of its first value.
    QVariant value(int slot = 0) const;
    void setValue(const QVariant &value, int slot = 0);
    bool isNull(int slot = 0) const;
    void clear();

    QString asString() const { return value().toString(); }
    int asInteger() const { return value().toInt(); }
    qint64 asLargeInt() const { return value().toLongLong(); }
    double asFloat() const { return value().toDouble(); }
    void setAsString(const QString &v) { setTyped(FieldType::String, v); }
    void setAsInteger(int v) { setTyped(FieldType::Integer, v); }
    void setAsLargeInt(qint64 v) { setTyped(FieldType::LargeInt, v); }
    void setAsFloat(double v) { setTyped(FieldType::Float, v); }
    void setAsBoolean(bool v) { setTyped(FieldType::Boolean, v); }
    void setAsDate(const QDate &v) { setTyped(FieldType::Date, v); }
    void setAsDateTime(const QDateTime &v) { setTyped(FieldType::DateTime, v); }

    int slotCount() const { return int(m_values.size()); }
    void setSlotCount(int count);

    // The value as it is bound on the engine: SQLite keeps dates and times as text.
    QVariant boundValue(Engine engine, int slot = 0) const;

private:
    void setTyped(FieldType type, const QVariant &v);

    QString m_name;
    FieldType m_type;
    QVariantList m_values;
};

// A value as it is bound on the engine (see Param::boundValue).
QVariant BoundValue(const QVariant &value, Engine engine);

// The parameters of a statement, looked up by name without regard to case, or by position.
class ParamList {
public:
    int count() const { return int(m_params.size()); }
    Param &operator[](int index) { return *m_params.at(index); }
    const Param &operator[](int index) const { return *m_params.at(index); }

    Param *find(const QString &name) const;
    Param &byName(const QString &name) const; // raises when there is none
    Param &add(const QString &name, FieldType type = FieldType::Unknown);
    void clear() { m_params.clear(); }

    // Makes the list hold exactly these names in this order; parameters that stay keep their
    // type and value. Added explicitly, a parameter stays when the text no longer uses it.
    void syncNames(const QStringList &names);

    // Array execution: every parameter holds this many values.
    int arraySize() const { return m_arraySize; }
    void setArraySize(int size);

private:
    std::vector<std::unique_ptr<Param>> m_params;
    std::vector<bool> m_explicit;
    int m_arraySize = 1;
};

// A macro ("&name"): text that replaces the name before the statement is parsed. Table and column
// names go in as identifiers, which are checked; lists of serial numbers as integer lists.
class Macro {
public:
    enum class Kind { Raw, Identifier, IntegerList, Text };
    explicit Macro(QString name) : m_name(std::move(name)), m_stamp(nextStamp()) {}

    const QString &name() const { return m_name; }
    Kind kind() const { return m_kind; }
    const QString &value() const { return m_value; }
    bool isEmpty() const { return m_value.isEmpty(); }
    // Changes whenever the kind or value does (a copy carries the stamp of what it copies), so a
    // statement made from the macros is known current without comparing their texts.
    quint64 stamp() const { return m_stamp; }

    // Program-built SQL (a WHERE clause); never text that a user typed.
    void setAsRaw(const QString &text);
    // A table, view or column name: letters, digits and underscores, not starting with a digit.
    void setAsIdentifier(const QString &name);
    // "1, 2, 3".
    void setAsIntegerList(const QList<qint64> &values);
    // Text someone typed (a code from an editable box): it reaches the statement only as a string
    // literal, where the script writes "{lit &name}"; a bare "&name" of it is refused.
    void setAsText(const QString &text);
    void clear();

private:
    static quint64 nextStamp();
    void set(Kind kind, const QString &value);

    QString m_name;
    Kind m_kind = Kind::Raw;
    QString m_value;
    quint64 m_stamp;
};

class MacroList {
public:
    int count() const { return int(m_macros.size()); }
    Macro &operator[](int index) { return *m_macros.at(index); }
    Macro *find(const QString &name) const;
    Macro &byName(const QString &name) const; // raises when there is none
    Macro &add(const QString &name);          // the existing one when there is one
    void syncNames(const QStringList &names);

    // The values joined, to tell whether a prepared statement is still current.
    QString signature() const;
    // The stamps of the macros in order: equal lists mean the same macros with the same values.
    std::vector<quint64> stamps() const;

private:
    std::vector<std::unique_ptr<Macro>> m_macros;
    std::vector<bool> m_explicit;
};

} // namespace Data
