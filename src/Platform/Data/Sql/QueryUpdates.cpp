// Sending a query's cached changes back to its update table.

#include <QScopeGuard>
#include <QSqlQuery>

#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqliteRows.h"
#include "Platform/Data/Sql/Statement.h"

namespace Data {

namespace {

// An invalid QVariant and a typed null both count as SQL NULL here.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// One table reference in the forms its users need: text goes into the generated SQL, catalogue
// into the lookup of the table's columns, bare and alias are compared with the origin table of
// each field. For "dba".Orders o they are "dba".Orders, dba.Orders, Orders and o. An empty bare
// means that no table was found.
struct TableRef {
    QString text;      // as written, quotes included
    QString catalogue; // schema.table without quotes
    QString bare;      // the table without schema and quotes
    QString alias;
};

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Reads "name", `name`, [name] or name at i; returns the name without quotes.
QString readName(const QString &s, int &i)
{
    if (i >= s.size())
        return {};
    const QChar open = s[i];
    // Brackets close with another character; a quote or backtick closes with itself.
    const QChar close = open == QLatin1Char('[') ? QLatin1Char(']') : open;
    if (open == QLatin1Char('"') || open == QLatin1Char('`') || open == QLatin1Char('[')) {
        QString name;
        for (++i; i < s.size(); ++i) {
            if (s[i] == close) {
                // A doubled quote stands for the character itself: "a""b" gives a"b. Ending the
                // name at the first of the two would leave the rest to be read as SQL.
                if (close != QLatin1Char(']') && i + 1 < s.size() && s[i + 1] == close) {
                    name += close;
                    ++i;
                    continue;
                }
                // Callers go on reading at i, so it must stand behind the closing quote. Without a
                // closing quote the name runs to the end of the text.
                ++i;
                break;
            }
            name += s[i];
        }
        return name;
    }
    // At a character that starts no name the result is empty and i has not moved, which is how
    // parseTableRef sees that a name or an alias is missing.
    const int start = i;
    while (i < s.size() && isWordChar(s[i]))
        ++i;
    return s.mid(start, i - start);
}

void skipBlank(const QString &s, int &i)
{
    while (i < s.size() && s[i].isSpace())
        ++i;
}

// Reads a dotted name and an optional alias, with or without AS. i is a copy, so the caller's
// position stays where it was.
TableRef parseTableRef(const QString &s, int i)
{
    // Words that can follow a table name without being its alias. In FROM Orders WHERE id = 1 the
    // word after the table would otherwise be taken as the alias WHERE.
    static const QStringList stopWords{
        QStringLiteral("WHERE"),  QStringLiteral("JOIN"),   QStringLiteral("LEFT"),  QStringLiteral("RIGHT"),
        QStringLiteral("INNER"),  QStringLiteral("OUTER"),  QStringLiteral("CROSS"), QStringLiteral("FULL"),
        QStringLiteral("ORDER"),  QStringLiteral("GROUP"),  QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("LIMIT"),  QStringLiteral("ON"),     QStringLiteral("NATURAL"), QStringLiteral("WINDOW"),
        QStringLiteral("FOR"),    QStringLiteral("OFFSET"), QStringLiteral("FETCH"), QStringLiteral("WITH")};
    TableRef ref;
    skipBlank(s, i);
    // A subquery in parentheses is no table that could be updated; the empty reference makes
    // updateTarget throw.
    if (i >= s.size() || s[i] == QLatin1Char('('))
        return ref;
    const int start = i;
    QStringList parts;
    while (true) {
        const QString part = readName(s, i);
        if (part.isEmpty())
            break;
        parts << part;
        if (i < s.size() && s[i] == QLatin1Char('.'))
            ++i;
        else
            break;
    }
    if (parts.isEmpty())
        return ref;
    // Cut from the source rather than joined from the parts, since the parts have lost the quotes
    // that the SQL text may need.
    ref.text = s.mid(start, i - start);
    ref.catalogue = parts.join(QLatin1Char('.'));
    ref.bare = parts.last();
    skipBlank(s, i);
    int j = i;
    QString word = readName(s, j);
    if (word.compare(QLatin1String("AS"), Qt::CaseInsensitive) == 0) {
        skipBlank(s, j);
        word = readName(s, j);
    }
    if (!word.isEmpty() && !stopWords.contains(word.toUpper()))
        ref.alias = word;
    return ref;
}

// The first table after the FROM of the outer statement.
TableRef firstFromTable(const QString &s)
{
    // Counts open parentheses, so that a FROM inside them is passed over: in SELECT (SELECT MAX(x)
    // FROM B) FROM A the result is A, and the FROM in EXTRACT(YEAR FROM d) does not count either.
    int depth = 0;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A comment may hold any word or quote: it names no table.
        if (c == QLatin1Char('-') && i + 1 < s.size() && s[i + 1] == QLatin1Char('-')) {
            while (i < s.size() && s[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < s.size() && s[i + 1] == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            // i is left on the closing slash, which the loop's own step then passes. A comment
            // that is never closed ends the search.
            i = end < 0 ? int(s.size()) : end + 1;
            continue;
        }
        if (c == QLatin1Char('\'')) {
            // A literal ends at the next lone quote; a doubled one stands for a quote.
            for (++i; i < s.size(); ++i) {
                if (s[i] != QLatin1Char('\''))
                    continue;
                if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\''))
                    ++i;
                else
                    break;
            }
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            readName(s, i);
            // readName has already moved behind the name and the loop adds one more step. Without
            // going back one, a parenthesis right after a quoted name would be missed and the
            // depth would be wrong.
            --i;
            continue;
        }
        // Parentheses are counted before the word test. FROM must stand as a whole word: neither
        // date_from nor fromage matches.
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && (c == QLatin1Char('f') || c == QLatin1Char('F')) && (i == 0 || !isWordChar(s[i - 1])) &&
                 QStringView(s).mid(i, 4).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0 &&
                 (i + 4 >= s.size() || !isWordChar(s[i + 4])))
            return parseTableRef(s, i + 4);
    }
    return {};
}

bool contains(const std::vector<int> &list, int value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// Works out once which table the changes go to and which fields belong to it, and keeps the answer
// in m_target. The lists hold field indexes, which also index the values of a Row. The target is
// built in a local pointer and stored at the very end, so a throw leaves nothing half made and the
// next call starts again.
const Query::UpdateTarget &Query::updateTarget()
{
    if (m_target)
        return *m_target;
    Connection &connection = liveConnection();
    const SqlDialect &dialect = connection.dialect();
    const QString named = updateOptions().updateTableName.trimmed();
    // A table named in the update options goes before the one read from the SQL text.
    TableRef ref = named.isEmpty() ? firstFromTable(m_openSql.text) : parseTableRef(named, 0);
    if (ref.bare.isEmpty())
        throw DbError(QStringLiteral("%1: the table to update cannot be told from the SQL text").arg(objectName()));
    // A plain name gets the quotes of the engine; anything else, such as a name with its own
    // quotes, goes into the SQL as it was written.
    if (!named.isEmpty() && SqlPreprocessor::isIdentifier(named))
        ref.text = dialect.quoteIdentifier(named);
    const TableInfo info = connection.tableInfo(ref.catalogue);

    auto target = std::make_unique<UpdateTarget>();
    target->tableText = ref.text;
    // If no data field knows its origin table, origins can't tell the fields apart, and all data
    // fields are taken as candidates.
    bool anyOrigin = false;
    for (const Field *field : fields())
        anyOrigin = anyOrigin || (field->fieldKind() == FieldKind::Data && !field->def().originTable.isEmpty());
    for (const Field *field : fields()) {
        if (field->fieldKind() != FieldKind::Data)
            continue;
        const QString &origin = field->def().originTable;
        // In SELECT o.id, c.name FROM orders o JOIN customers c, a field with origin orders or o
        // is kept and one with origin customers is left out. Either form is accepted, whatever its
        // case.
        const bool ofTable = !anyOrigin || origin.compare(ref.bare, Qt::CaseInsensitive) == 0 ||
                             (!ref.alias.isEmpty() && origin.compare(ref.alias, Qt::CaseInsensitive) == 0);
        if (!ofTable)
            continue;
        // The catalogue does not list this column. A field whose origin names the table is
        // remembered in lacking, so that a value given to it can still be sent; without origins
        // the field may be an expression or another table's, and is dropped. When the catalogue
        // does not know the table at all, this test is skipped.
        if (info.exists() && !info.columns.contains(field->fieldName(), Qt::CaseInsensitive)) {
            if (anyOrigin)
                target->lacking.push_back(field->index());
            continue;
        }
        target->columns.push_back(field->index());
        // Either source is enough: the field's own flag or the catalogue.
        if (field->isAutoIncrement() || info.isAutoIncrement(field->fieldName()))
            target->autoIncrement.push_back(field->index());
    }
    // Key fields set in the options replace the primary key of the catalogue; they are not added
    // to it.
    QStringList keyNames = SplitNames(updateOptions().keyFields);
    if (keyNames.isEmpty())
        keyNames = info.primaryKey;
    // A key name without a field in this query, or whose field is not a column of the table, is
    // passed over, since the row holds no value to compare for it.
    for (const QString &name : std::as_const(keyNames))
        if (const Field *field = findField(name); field && contains(target->columns, field->index()))
            target->keys.push_back(field->index());
    // A version field that is also a key is already in the condition, so it is not compared twice.
    for (const QString &name : SplitNames(updateOptions().versionFields))
        if (const Field *field = findField(name); field && contains(target->columns, field->index()) && !contains(target->keys, field->index()))
            target->versions.push_back(field->index());
    // Blob and Memo fields stay out of this substitute key. Rows that differ in nothing else are
    // then matched together, and checkOneRow refuses the change.
    if (target->keys.empty()) {
        // Without a key a row is found by all its values.
        for (int column : target->columns)
            if (fields()[column]->dataType() != FieldType::Blob && fields()[column]->dataType() != FieldType::Memo)
                target->keys.push_back(column);
    }
    if (target->columns.empty())
        throw DbError(QStringLiteral("%1: no field belongs to the table %2").arg(objectName(), ref.text));
    m_target = std::move(target);
    return *m_target;
}

// While an ApplyOver lives, applyStatement keeps its statements in a cache of their own. These
// scopes do not nest: the end of an inner one sets the pointer to null, not back to the outer
// connection.
Query::ApplyOver::ApplyOver(Query &query, Connection &connection) : m_query(query)
{
    m_query.m_applyOver = &connection;
}

Query::ApplyOver::~ApplyOver()
{
    // The statements made during the scope go with it, so a later scope over another connection
    // starts with an empty cache.
    m_query.m_applyOverStatements.clear();
    m_query.m_applyOver = nullptr;
}

// Keeps one Statement for each SQL text, made at its first use, so that rows whose changes give
// the same text share it. The cache holds pointers, so the Statement returned stays in place when
// the cache grows.
Statement &Query::applyStatement(const QString &text)
{
    std::shared_ptr<Statement> &statement = (m_applyOver ? m_applyOverStatements : m_applyStatements)[text];
    if (!statement)
        statement = std::make_shared<Statement>(liveConnection(), this);
    return *statement;
}

// Joins one term for each key field and appends the values to bound in the order of the markers,
// behind whatever bound already holds. With id 7 and a null code the result is "id" = ? AND "code"
// IS NULL, and just the 7 is bound.
QString Query::keyCondition(const Row &, const UpdateTarget &target, const std::vector<QVariant> &values, QVariantList &bound) const
{
    const SqlDialect &dialect = m_connection->dialect();
    const Engine engine = m_connection->rdbmsKind();
    QStringList terms;
    for (int key : target.keys) {
        const QString name = dialect.quoteIdentifier(fields()[key]->fieldName());
        // In SQL a comparison = NULL is not true for any row, so a null key needs IS NULL and
        // takes no marker.
        if (isNull(values[size_t(key)])) {
            terms << name + QStringLiteral(" IS NULL");
        } else {
            terms << name + QStringLiteral(" = ?");
            bound << BoundValue(values[size_t(key)], engine);
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

// The condition for update and delete: the key and the version fields as they were read. If the
// row was read with version 3 and someone has since written 4, no row matches and checkOneRow
// reports it.
QString Query::readCondition(const Row &row, const UpdateTarget &target, QVariantList &bound) const
{
    // An edited row is found under the values it was read with, since its new key may not be in
    // the table yet. A row without original values still holds in values what was read.
    const std::vector<QVariant> &read = row.original.empty() ? row.values : row.original;
    QString condition = keyCondition(row, target, read, bound);
    if (target.versions.empty())
        return condition;
    // The version fields are passed off as keys, so they get the same null handling and their
    // values follow those of the key in bound.
    UpdateTarget versions;
    versions.keys = target.versions;
    return condition + QStringLiteral(" AND ") + keyCondition(row, versions, read, bound);
}

// Finds the row by its current key, not the original one, so it suits a row after its update. into
// is indexed by field and must reach the highest index in columns. It is written after the
// statement has run, so it may be row.values itself, as in reloadRow. When no row is found, into
// stays unchanged and the result is false.
bool Query::readByKey(const Row &row, const UpdateTarget &target, const std::vector<int> &columns, std::vector<QVariant> &into)
{
    const SqlDialect &dialect = liveConnection().dialect();
    QStringList names;
    for (int f : columns)
        names << dialect.quoteIdentifier(fields()[f]->fieldName());
    QVariantList bound;
    const QString text = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + target.tableText +
                         QStringLiteral(" WHERE ") + keyCondition(row, target, row.values, bound);
    Statement &statement = applyStatement(text);
    statement.exec(text, bound);
    const bool found = statement.query().next();
    if (found)
        for (size_t k = 0; k < columns.size(); ++k)
            into[size_t(columns[k])] = ConvertValue(statement.query().value(int(k)), fields()[columns[k]]->dataType());
    statement.finish();
    return found;
}

// Fetches the version fields after an update, because the database may have set them itself, for
// instance by a trigger. The other entries of readBack stay invalid, which means not read.
void Query::readBackVersions(Row &row, const UpdateTarget &target)
{
    if (target.versions.empty())
        return;
    std::vector<QVariant> versions(row.values.size());
    if (readByKey(row, target, target.versions, versions))
        row.readBack = std::move(versions);
}

// Describes the row as a pattern, a letter for each column and then for each lacking field, and
// keeps one finished INSERT for each pattern. 'v' sends the value, 'r' leaves the column to the
// database and reads it back, 'e' sends a value for an auto-increment column. With an automatic
// id, a given name and an empty created, the pattern is "rvr": name is sent, id and created are
// read back. The pattern does not include the table, so the kept plans fit one target.
const Query::InsertPlan &Query::insertPlan(const Row &row, const UpdateTarget &target)
{
    // A column the row left empty is left to the database, and read back with the ones it assigns.
    // A field the table lacks now goes in only with a value of the row ('v'), else not at all ('-').
    const auto given = [&row](int f) { return (size_t(f) < row.assigned.size() && row.assigned[size_t(f)]) || !isNull(row.values[size_t(f)]); };
    QByteArray pattern(qsizetype(target.columns.size() + target.lacking.size()), 'v');
    for (size_t k = 0; k < target.columns.size(); ++k) {
        const int f = target.columns[k];
        const bool automatic = contains(target.autoIncrement, f);
        // An auto-increment column is left to the database even if the row holds a value, unless
        // the field asks for explicit values. A null whose assigned flag is set counts as given
        // and is sent as NULL, so no column default replaces it.
        if ((automatic && !fields()[f]->insertExplicitValue()) || !given(f))
            pattern[qsizetype(k)] = 'r';
        else if (automatic)
            pattern[qsizetype(k)] = 'e';
    }
    for (size_t k = 0; k < target.lacking.size(); ++k)
        if (!given(target.lacking[k]))
            pattern[qsizetype(target.columns.size() + k)] = '-';
    if (const auto it = m_insertPlans.constFind(pattern); it != m_insertPlans.constEnd())
        return *it;

    const SqlDialect &dialect = m_connection->dialect();
    const Engine engine = m_connection->rdbmsKind();
    InsertPlan plan;
    QStringList columns, markers, readColumns;
    for (size_t k = 0; k < target.columns.size(); ++k) {
        const int f = target.columns[k];
        const QString name = dialect.quoteIdentifier(fields()[f]->fieldName());
        if (pattern[qsizetype(k)] == 'r') {
            plan.readBack.push_back(f);
            readColumns << name;
            continue;
        }
        plan.explicitIdentity = plan.explicitIdentity || pattern[qsizetype(k)] == 'e';
        columns << name;
        markers << QStringLiteral("?");
        // bound grows together with the markers, and readBack with readColumns; applyInsert relies
        // on both orders when it binds values and takes results by position.
        plan.bound.push_back(f);
    }
    for (size_t k = 0; k < target.lacking.size(); ++k) {
        if (pattern[qsizetype(target.columns.size() + k)] == '-')
            continue;
        columns << dialect.quoteIdentifier(fields()[target.lacking[k]]->fieldName());
        markers << QStringLiteral("?");
        plan.bound.push_back(target.lacking[k]);
    }
    plan.mode = plan.readBack.empty() ? ReadBack::None : dialect.readBack();
    // SQLite knows the new row id without a result row.
    if (engine == Engine::SQLite && plan.readBack.size() == 1 && contains(target.autoIncrement, plan.readBack.front()))
        plan.mode = ReadBack::LastInsertId;
    plan.text = QStringLiteral("INSERT INTO ") + target.tableText;
    // SQL Server wants OUTPUT between the column list and VALUES, as in INSERT INTO [t] ([name])
    // OUTPUT INSERTED.[id] VALUES (?), whereas RETURNING goes at the end of the statement.
    const QString output =
        plan.mode == ReadBack::Output ? QStringLiteral(" OUTPUT INSERTED.") + readColumns.join(QStringLiteral(", INSERTED.")) : QString();
    // With every column left to the database there is no list to write. MySQL does not know
    // DEFAULT VALUES and takes empty parentheses instead.
    if (columns.isEmpty())
        plan.text += engine == Engine::MySQL ? QStringLiteral(" () VALUES ()") : output + QStringLiteral(" DEFAULT VALUES");
    else
        plan.text += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QLatin1Char(')') + output + QStringLiteral(" VALUES (") +
                     markers.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (plan.mode == ReadBack::Returning)
        plan.text += QStringLiteral(" RETURNING ") + readColumns.join(QStringLiteral(", "));
    return *m_insertPlans.insert(pattern, plan);
}

// Inserts the row and collects in row.readBack what the database assigned: first from the insert
// itself, by a result row or the last id, then by a SELECT on the key for what is still open.
// row.values is not changed.
void Query::applyInsert(Row &row, const UpdateTarget &target)
{
    Connection &connection = liveConnection();
    const SqlDialect &dialect = connection.dialect();
    const Engine engine = connection.rdbmsKind();
    const InsertPlan &plan = insertPlan(row, target);
    const std::vector<int> &readBack = plan.readBack;
    const ReadBack mode = plan.mode;
    QVariantList bound;
    bound.reserve(qsizetype(plan.bound.size()));
    for (int f : plan.bound)
        bound << BoundValue(row.values[size_t(f)], engine);

    // SQL Server refuses an explicit value for an identity column unless this setting is on, and
    // one session can have it on for just one table at a time.
    if (plan.explicitIdentity && engine == Engine::MSSQL)
        connection.runPlain(QStringLiteral("SET IDENTITY_INSERT %1 ON").arg(target.tableText));
    Statement &statement = applyStatement(plan.text);
    {
        // On SQLite the row is bound and run by SQLite itself: QtSql's positional bind makes
        // the name of every parameter again at each run, the most of a wide row's insert.
        statement.setRowsFromSqlite(engine == Engine::SQLite);
        // The Statement is shared through the cache, so the mode must be reset even when exec
        // throws.
        const auto plainRuns = qScopeGuard([&statement] { statement.setRowsFromSqlite(false); });
        statement.exec(plan.text, bound);
    }
    if (plan.explicitIdentity && engine == Engine::MSSQL)
        connection.runPlain(QStringLiteral("SET IDENTITY_INSERT %1 OFF").arg(target.tableText));

    // Starts with an invalid variant for each field; the search by key below tells by isValid
    // which values the insert has returned.
    row.readBack.assign(row.values.size(), QVariant());
    QSqlQuery &query = statement.query();
    sqlite3_stmt *stepped = statement.steppedRows();
    auto take = [&](int field, const QVariant &v) { row.readBack[size_t(field)] = ConvertValue(v, fields()[field]->dataType()); };
    std::vector<int> remaining = readBack;
    if (mode == ReadBack::Returning || mode == ReadBack::Output) {
        if (stepped) {
            SqliteRows returned(query, stepped, statement.steppedOnRow());
            if (returned.next())
                for (size_t k = 0; k < readBack.size(); ++k)
                    take(readBack[k], returned.value(int(k)));
        } else if (query.next()) {
            for (size_t k = 0; k < readBack.size(); ++k)
                take(readBack[k], query.value(int(k)));
        }
        remaining.clear();
    } else if (mode == ReadBack::LastInsertId) {
        // Besides the id there may be other columns to read, or no automatic one at all; those
        // stay in remaining for the SELECT below.
        const auto automatic = std::find_if(readBack.begin(), readBack.end(), [&](int f) { return contains(target.autoIncrement, f); });
        if (automatic != readBack.end()) {
            // The id has to be fetched before finish ends the statement that produced it.
            const QVariant id = engine == Engine::ASA ? connection.execSQLScalar(dialect.lastInsertIdQuery())
                                : stepped         ? SqliteLastInsertId(stepped)
                                                  : query.lastInsertId();
            take(*automatic, id);
            remaining.erase(std::find(remaining.begin(), remaining.end(), *automatic));
        }
    }
    statement.finish();
    if (remaining.empty())
        return;
    // The other values the database assigned, found by the key (which may be one of them).
    std::vector<QVariant> keyValues = row.values;
    // A value from the database goes before the row's own. With a new id of 42 returned, the other
    // columns are read WHERE the id is 42, although row.values may have no id yet.
    for (size_t i = 0; i < keyValues.size(); ++i)
        if (row.readBack[i].isValid())
            keyValues[i] = row.readBack[i];
    const bool keysKnown =
        std::all_of(target.keys.begin(), target.keys.end(), [&](int k) { return !isNull(keyValues[size_t(k)]); });
    // keyCondition would turn a missing key value into IS NULL, which could match some other row.
    // The open columns stay invalid in readBack instead.
    if (!keysKnown)
        return;
    QStringList names;
    for (int f : remaining)
        names << dialect.quoteIdentifier(fields()[f]->fieldName());
    QVariantList keyBound;
    const QString select = QStringLiteral("SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + target.tableText +
                           QStringLiteral(" WHERE ") + keyCondition(row, target, keyValues, keyBound);
    Statement &reader = applyStatement(select);
    reader.exec(select, keyBound);
    if (reader.query().next())
        for (size_t k = 0; k < remaining.size(); ++k)
            take(remaining[k], reader.query().value(int(k)));
    reader.finish();
}

namespace {

// Runs after the statement, when too many rows may already have been changed; the exception makes
// applyChanges roll that back. Finding no row has its own error kind, RowChanged, so callers can
// tell it from other failures. A count of -1, with which Qt says that the number is unknown,
// passes.
void checkOneRow(const QSqlQuery &query, const QString &what)
{
    const int affected = query.numRowsAffected();
    if (affected == 0)
        throw DbError(QStringLiteral("The %1 found 0 rows instead of one: another user may have changed or deleted the row.").arg(what),
                      DbError::rowChangedCode(), DbError::Kind::RowChanged);
    if (affected > 1)
        throw DbError(QStringLiteral("The %1 found %2 rows instead of one: another user may have changed or deleted the row.")
                          .arg(what)
                          .arg(affected));
}

} // namespace

// Sends just the changed fields. row.original must be filled and as long as row.values, because
// the two are compared index by index.
void Query::applyUpdate(Row &row, const UpdateTarget &target)
{
    const SqlDialect &dialect = m_connection->dialect();
    const Engine engine = m_connection->rdbmsKind();
    QStringList sets;
    QVariantList bound;
    std::vector<int> columns = target.columns;
    // A changed field the catalogue does not list is sent as well, so the change is not dropped in
    // silence.
    columns.insert(columns.end(), target.lacking.begin(), target.lacking.end());
    for (int f : columns) {
        if (SameValue(row.values[size_t(f)], row.original[size_t(f)]))
            continue;
        sets << dialect.quoteIdentifier(fields()[f]->fieldName()) + QStringLiteral(" = ?");
        bound << BoundValue(row.values[size_t(f)], engine);
    }
    // Changes in fields of other tables alone, such as joined ones, leave nothing to send; the row
    // then counts as applied without a statement.
    if (sets.isEmpty())
        return;
    // bound already holds the SET values, and readCondition appends its own, matching the markers:
    // SET "name" = ? WHERE "id" = ? gets the name first and then the id.
    const QString text = QStringLiteral("UPDATE ") + target.tableText + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) +
                         QStringLiteral(" WHERE ") + readCondition(row, target, bound);
    Statement &statement = applyStatement(text);
    statement.exec(text, bound);
    // The count belongs to the running query, so it is checked before finish.
    checkOneRow(statement.query(), QStringLiteral("update"));
    statement.finish();
    readBackVersions(row, target);
}

// Uses the same condition as an update, so a row whose version fields have changed since it was
// read is not deleted but reported.
void Query::applyDelete(Row &row, const UpdateTarget &target)
{
    QVariantList bound;
    const QString text = QStringLiteral("DELETE FROM ") + target.tableText + QStringLiteral(" WHERE ") + readCondition(row, target, bound);
    Statement &statement = applyStatement(text);
    statement.exec(text, bound);
    checkOneRow(statement.query(), QStringLiteral("delete"));
    statement.finish();
}

void Query::applyRow(Row &row)
{
    // The handler sees a changed row first and may write it in its own way; on true no SQL is
    // generated for it, on false the usual statement follows.
    if (m_updateRecordHandler && row.status != RowStatus::Unchanged) {
        const UpdateKind kind = row.status == RowStatus::Inserted  ? UpdateKind::Insert
                                : row.status == RowStatus::Deleted ? UpdateKind::Delete
                                                                   : UpdateKind::Modify;
        // Puts the earlier focused row back when the handler returns and also when it throws.
        struct Restore {
            Query *query;
            Row *before;
            ~Restore() { query->focusRow(before); }
        } restore{this, focusRow(&row)};
        if (m_updateRecordHandler(*this, kind))
            return;
    }
    // Asked for after the handler, so a query whose handler takes care of its rows works even if
    // no update table can be told from its SQL.
    const UpdateTarget &target = updateTarget();
    switch (row.status) {
    case RowStatus::Inserted: applyInsert(row, target); break;
    case RowStatus::Modified: applyUpdate(row, target); break;
    case RowStatus::Deleted: applyDelete(row, target); break;
    case RowStatus::Unchanged: break;
    }
}

// Applies the rows in one transaction and returns how many failed. maxErrors is the number of
// failures tolerated: with 2, the third undoes everything; with 0, the first does; a negative
// number sets no limit. Failed rows carry their message and code.
int Query::applyChanges(const std::vector<Row *> &rows, int maxErrors)
{
    Connection &connection = liveConnection();
    // The level found on entry. Rollbacks stop there, so a transaction the caller has open is not
    // ended here.
    const int depth = connection.transactionDepth();
    // With no failure tolerated the first one undoes the whole apply, so undoing a single row is
    // not needed.
    const bool rowSavepoints = maxErrors != 0;
    auto rollBackTo = [&](int level) {
        while (connection.inTransaction() && connection.transactionDepth() > level) {
            try {
                connection.rollback();
            } catch (const DbError &) {
                // A failing rollback would otherwise repeat without end, or replace the error that
                // is being handled.
                break;
            }
        }
    };
    connection.startTransaction();
    int failed = 0;
    bool overLimit = false;
    try {
        for (Row *row : rows) {
            row->readBack.clear();
            row->applied = false;
            try {
                if (rowSavepoints)
                    connection.startTransaction();
                applyRow(*row);
                if (rowSavepoints)
                    connection.commit();
                // Holds for now: the flag is taken back below if the whole apply is undone.
                row->applied = true;
            } catch (const DbError &e) {
                // The row's own level is depth + 2, so going back to depth + 1 undoes this row and
                // keeps the earlier ones.
                if (rowSavepoints)
                    rollBackTo(depth + 1);
                row->error = e.message();
                row->errorCode = e.nativeCode();
                row->readBack.clear();
                ++failed;
                if (maxErrors >= 0 && failed > maxErrors) {
                    overLimit = true;
                    break;
                }
                // The transaction of this apply is gone, and with it the rows already written.
                // Going on would run the rest outside it, so the outer handler marks all rows as
                // not applied.
                if (!connection.inTransaction() || connection.transactionDepth() <= depth)
                    throw; // the session went with the transaction
            }
        }
        if (overLimit)
            rollBackTo(depth);
        else
            connection.commit();
    } catch (...) {
        // Also reached when the final commit throws or when a row fails with something other than
        // a DbError.
        rollBackTo(depth);
        for (Row *row : rows) {
            row->applied = false;
            row->readBack.clear();
        }
        throw;
    }
    // The errors stay on the rows, so the caller can still show which ones failed, and the count
    // returned is maxErrors + 1.
    if (overLimit) {
        // Nothing of this apply reached the database.
        for (Row *row : rows) {
            row->applied = false;
            row->readBack.clear();
        }
    }
    return failed;
}

// Reads the table's columns again into row.values; fields that belong to other tables keep what
// they had. False means that no row has this key any more, and then the values are unchanged.
bool Query::reloadRow(Row &row)
{
    const UpdateTarget &target = updateTarget();
    if (!readByKey(row, target, target.columns, row.values))
        return false;
    if (m_readRule) {
        QStringList names;
        for (const Field *field : fields())
            names << field->fieldName();
        // Cuts the names to the length of the row, so that each name passed to the rule has a
        // value at its index.
        names.resize(qsizetype(std::min(row.values.size(), size_t(names.size()))));
        m_readRule(names, row.values);
    }
    return true;
}

} // namespace Data
