#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "Database/DMDatabase.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Database/Lookups/DMLookupTables.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Data/Sql/SqlScript.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/GridRecordCards.h"
#include "EndToEnd/Site/SiteSetup.h"
#include "Mail/SmtpSink.h"
#include "Tickets/Data/OtherComputer.h"
#include "Tickets/Data/TicketUnitsLayout.h"
#include "support/WaitFor.h"

// What the tests of two computers on one database whose units differ share: the unit table a
// metric computer's first connect makes, a scale set up in one unit as its settings page sets
// it, and what the site reads back: the stored row on a third computer, the PDF and the mail's
// weight lines.

// The unit table as the first connect of a computer set up in kilograms makes it: the shipped
// metric set (kilograms of factor 1, pounds 2.204622622 with tons as second measure), run on
// the database, and the lookups read again as the main window reads them.
inline void UseTheShippedMetricUnitTable(Data::Connection &db)
{
    db.execSQL("DELETE FROM vndrel30_measurement_unit WHERE unit_id IN ('lb', 'kg', 'MT', 'IT')");
    const QString script = QDir(DMDatabase->GetSQLFolderName()).filePath(QStringLiteral("DMDb/en-CA/vndrel30_measurement_unit_Alter.sql"));
    for (const QString &statement : Data::SplitSqlScript(ReadScriptText(script)))
        db.execSQL(statement);
    DMLookupTables->LoadMeasurementUnits();
    DMLookupTables->CopyUnitLookups();
}

// The scale set up for that unit as its settings page sets it: each units condition.
inline void SetTheScaleUpIn(TDMScale &scale, const QString &unit)
{
    Data::Query *conditions = scale.Settings->QueryScaleCondition;
    for (conditions->first(); !conditions->eof(); conditions->next())
        if (conditions->fieldByName(QStringLiteral("description"))->asString().compare(QLatin1String("Units"), Qt::CaseInsensitive) == 0) {
            conditions->edit();
            conditions->fieldByName(QStringLiteral("condition_str"))->setValue(unit);
            conditions->post();
        }
}

// The stored row, read on a connection of its own as a third computer would read it.
inline QVariantMap RowElsewhere(const Data::Connection &db, const QString &table, int serial)
{
    OtherComputer reader(db);
    Data::Query &row = reader.read(table, serial);
    QVariantMap values;
    for (const Data::Field *f : row.fields())
        values.insert(f->fieldName(), f->value());
    row.cancel();
    return values;
}

// The row's gross, tare and net, then its ticket-unit gross, tare and net, as far as given.
inline void ExpectTicketWeights(const QVariantMap &row, const QVariantList &expected)
{
    const char *columns[] = {"gross", "tare", "net", "ticket_gross", "ticket_tare", "ticket_net"};
    for (int i = 0; i < expected.size() && i < int(std::size(columns)); ++i)
        EXPECT_EQ(row.value(QString::fromLatin1(columns[i])).toInt(), expected.at(i).toInt()) << columns[i];
}

// The text of the newest PDF in the folder once one is there, its lines joined.
inline QString NewestPdfText(const QString &folder)
{
    const auto written = [&] { return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name); };
    WaitFor([&] { return !written().isEmpty(); }, 30000);
    const QStringList files = written();
    return files.isEmpty() ? QString() : PdfText(QDir(folder).filePath(files.last())).simplified();
}

// A ticket mail's three weight lines ("Gross: ...", "Tare: ...", "Net: ...").
inline QStringList MailWeightLines(const QByteArray &mail)
{
    const QStringList body = SmtpSink::plainBody(mail).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
    for (int i = 0; i < body.size(); ++i)
        if (body.at(i).startsWith(QLatin1String("Gross: ")))
            return body.mid(i, 3);
    return body;
}

// The lines of the card of a card list that shows the text, as the driver reads them ("Tare:
// 5443"); none when no card shows it.
inline QStringList CardLines(Ui::GridLayoutView *view, const QString &text)
{
    // The cards follow a list that was read again when the event loop comes round.
    QCoreApplication::processEvents();
    Ui::GridRecordCards *cards = view->records();
    for (int row = 0; row < cards->recordCount(); ++row)
        if (const QString card = cards->card(row)->property("text").toString(); card.contains(text))
            return card.split(QLatin1Char('\n'));
    return {};
}
