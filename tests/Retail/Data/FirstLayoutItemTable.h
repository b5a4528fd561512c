#pragma once

#include <QDir>
#include <QStringList>

#include "Database/DMDatabase.h"
#include "Database/Schema/SchemaRunner.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"

// The item table as its first layout made it: key row_id, description, and only the scale
// weights; the item unit's tare and net of its lines were kept in tare and net.
inline QString FirstLayoutItemTableSql(Data::Engine engine, const QString &table)
{
    const QString key = engine == Data::Engine::SQLite       ? QStringLiteral("row_id INTEGER PRIMARY KEY AUTOINCREMENT")
                        : engine == Data::Engine::PostgreSQL ? QStringLiteral("row_id SERIAL PRIMARY KEY")
                                                             : QStringLiteral("row_id INTEGER NOT NULL AUTO_INCREMENT PRIMARY KEY");
    const QString real = engine == Data::Engine::PostgreSQL ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
    return QStringLiteral("CREATE TABLE \"%1\" (%2, ml_uuid VARCHAR(38), parent_serial_number INTEGER NOT NULL, item VARCHAR(30), "
                          "material_code VARCHAR(30), description VARCHAR(60), item_qty %3, item_uom VARCHAR(10), gross INTEGER DEFAULT 0, "
                          "tare INTEGER DEFAULT 0, net INTEGER DEFAULT 0, ticket_unit VARCHAR(10), item_rate %3, item_discount_pct %3, "
                          "item_discount_unit_price %3, item_sub_total %3, item_taxes_payable VARCHAR(255), item_tax_total %3, "
                          "item_total %3)")
        .arg(table, key, real);
}

// The item table's lines as a site that ran the first layout has them: the table is made
// again in that layout with the same lines (the key and the description under their old
// names), and the shipped upgrade brings it to today's columns, as the next start would.
inline void PassItemTableThroughFirstLayout(TDMDatabase *database, const QString &table)
{
    Data::Connection *connection = database->GetConnection();
    static const QStringList kept{"ml_uuid", "parent_serial_number", "item", "material_code", "item_qty", "item_uom", "gross", "tare", "net",
                                  "ticket_unit", "item_rate", "item_discount_pct", "item_discount_unit_price", "item_sub_total",
                                  "item_taxes_payable", "item_tax_total", "item_total"};
    Data::Query lines;
    lines.setConnection(connection);
    lines.setSql(QStringLiteral("SELECT serial_number, item_description, %1 FROM \"%2\" ORDER BY serial_number").arg(kept.join(", "), table));
    lines.open();
    connection->execSQL(QStringLiteral("DROP TABLE \"%1\"").arg(table));
    database->SchemaRunner().ExecuteScriptText(FirstLayoutItemTableSql(connection->rdbmsKind(), table), QStringLiteral("first layout"));
    QStringList markers;
    for (qsizetype i = 0; i < kept.size() + 2; ++i)
        markers << QStringLiteral(":v%1").arg(i);
    const QString insert = QStringLiteral("INSERT INTO \"%1\" (row_id, description, %2) VALUES (%3)").arg(table, kept.join(", "), markers.join(", "));
    for (lines.first(); !lines.eof(); lines.next()) {
        QVariantList values;
        for (const Data::Field *field : lines.fields())
            values << field->value();
        connection->execSQL(insert, values);
    }
    // The upgrade runs as it did not before.
    connection->execSQL("DELETE FROM vndrel30_systab WHERE table_name = :t AND object_type = 9", {table});
    database->SchemaRunner().Reset();
    database->RunAlterScripts(QDir(database->GetSQLFolderName()).filePath(QStringLiteral("DMTickets")), table, QStringLiteral("ticket_item"));
}
