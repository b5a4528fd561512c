#pragma once

#include <QDir>
#include <QFile>

#include "Database/Lookups/DMLookupTables.h"
#include "MasterData/Modules/DMTruck.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Tickets/Screen/Data/DMTicketsPrint.h"
#include "Database/Helpers/Dbhelpers.h"
#include "Tickets/Data/TicketsFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"

// A database whose register holds the given ticket tables, the lookup cache and the standard
// ticket screen's module over it.
class TicketsPrintFixture : public TicketsFixture {
protected:
    void TearDown() override
    {
        print.reset();
        TTicketOrderLists::DefaultFactory() = nullptr;
        for (const QString &file : customFiles)
            QFile::remove(file);
        TicketsFixture::TearDown();
    }

    // Connects and registers the tables (the register's module makes the register table).
    void connectWithTables(const QStringList &tables)
    {
        connect();
        ASSERT_TRUE(module->IsConnected());
        {
            std::unique_ptr<TDMTicketNumber> register_(Ui::Create<TDMTicketNumber>(nullptr));
            for (const QString &table : tables)
                db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES (:t, :d)", {table, table});
        }
        if (!DMLookupTables) {
            DMLookupTables = new TDMLookupTables;
            DMLookupTables->LoadTicketTables();
        }
    }

    void makePrintModule()
    {
        QFile::remove(TDMFolderUtils().GetDefaultSettingsFolder() + "/TDMTicketsPrint_settings.ini");
        print.reset(Ui::Create<TDMTicketsPrint>(nullptr));
    }

    // A script of the module folder in the engine's folder (its Custom folder when asked),
    // removed again at the end of the test.
    void writeScript(const QString &name, const QString &text, bool custom)
    {
        QDir folder(module->GetSQLFolderName() + "/DMTickets" + (custom ? "/Custom" : ""));
        folder.mkpath(".");
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
        customFiles << file.fileName();
    }

    Data::Query *pad() { return print->QueryTicketScratchPad; }
    Data::Field *padField(const char *name) { return pad()->fieldByName(QString::fromLatin1(name)); }

    std::unique_ptr<TDMTicketsPrint> print;
    QStringList customFiles;
};
