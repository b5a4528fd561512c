/*
 * Gives the tests a TDMTicketsAgriPrint over the database that TicketsPrintFixture connects, with
 * helpers to prepare that database and read it back. Tests first connect and write whatever rows
 * or scripts the module should find, then call makeAgri(), whose constructor does its work at
 * once. newTicket() hands back an unposted row of the module's own print query, so the post runs
 * through the module, while count() and rowsOf() look at the tables directly.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QUuid>
#include <memory>

#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Data/TicketsPrintFixture.h"

// A database whose register holds grain tables, with the agricultural module over it.
class AgriPrintFixture : public TicketsPrintFixture {
protected:
    void TearDown() override
    {
        // The module goes before the base class takes down the connection and folders it was built
        // over.
        agri.reset();
        for (const QString &file : agriFiles)
            QFile::remove(file);
        TicketsPrintFixture::TearDown();
    }

    // An assignment builds the new module before it drops the old one, so a test that builds twice
    // calls agri.reset() first; otherwise two would be alive at once.
    void makeAgri() { agri = std::make_unique<TDMTicketsAgriPrint>(); }

    // A script counts only for modules built afterwards. The ASSERT leaves this helper alone, not
    // the calling test.
    void writeAgriScript(const QString &name, const QString &text)
    {
        QDir folder(module->GetSQLFolderName() + "/DMTicketsAgri/Custom");
        folder.mkpath(".");
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        agriFiles << file.fileName();
    }

    bool hasColumn(const QString &table, const QString &column)
    {
        Data::Query probe;
        probe.setConnection(db());
        // The condition matches no row, so the probe fetches only the field list.
        probe.setSql(QStringLiteral("SELECT * FROM \"%1\" WHERE 1 = 2").arg(table));
        probe.open();
        return probe.findField(column) != nullptr;
    }

    int registerRows() { return count("SELECT COUNT(*) FROM vndrel30_systab"); }

    // Values bind by position, and rows come in the order of the SQL, so comparing two results
    // needs an ORDER BY.
    QList<QVariantList> rowsOf(const QString &sql, const QVariantList &values = {})
    {
        Data::Query query;
        query.setConnection(db());
        query.setSql(sql);
        for (int i = 0; i < values.size(); ++i)
            query.params()[i].setValue(values.at(i));
        query.open();
        QList<QVariantList> rows;
        for (query.first(); !query.eof(); query.next()) {
            QVariantList row;
            for (Data::Field *field : query.fields())
                row << field->value();
            rows << row;
        }
        return rows;
    }

    void openTickets(const QString &table = "grain_a")
    {
        // The macros are part of the SQL text, so the list is closed before they change.
        agri->QueryTicket->close();
        agri->QueryTicket->macroByName("table_name").setAsIdentifier(table);
        agri->QueryTicket->macroByName("where_clause").setAsRaw(QString());
        agri->QueryTicket->open();
    }

    // The print query on the table, a new row with the weights and factors given.
    Data::Query *newTicket(const QString &table, int gross, int tare, double f1, double f2)
    {
        Data::Query *row = agri->QueryTicketPrint;
        row->close();
        row->macroByName("table_name").setAsIdentifier(table);
        row->open();
        row->append();
        const auto set = [row](const char *name, const QVariant &value) { row->fieldByName(QString::fromLatin1(name))->setValue(value); };
        set("ml_uuid", QUuid::createUuid().toString(QUuid::WithoutBraces));
        set("ticket_date", QDateTime(QDate(2026, 12, 19), QTime(10, 0)));
        set("gross", gross);
        set("tare", tare);
        set("trailer_1_tare", 0);
        set("trailer_2_tare", 0);
        set("conversion_factor_1", f1);
        set("conversion_factor_2", f2);
        set("parent_serial_number", 0);
        return row;
    }

    // The database refuses tickets of a negative gross.
    void refuseNegativeGross(const char *table)
    {
        // The trigger words its refusal itself, so a test can look for that text on SQLite. Zero
        // passes in both forms.
        if (db()->rdbmsKind() == Data::Engine::SQLite)
            db()->execSQL(QStringLiteral("CREATE TRIGGER %1_no_negative BEFORE INSERT ON %1 WHEN NEW.gross < 0 "
                                         "BEGIN SELECT RAISE(ABORT, 'gross must not be negative'); END")
                              .arg(table));
        else
            db()->execSQL(QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %1_gross_positive CHECK (gross >= 0)").arg(table));
    }

    std::unique_ptr<TDMTicketsAgriPrint> agri;
    QStringList agriFiles;
};
