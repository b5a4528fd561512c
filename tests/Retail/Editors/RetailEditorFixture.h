/*
 * Prepares a database with retail sales, a registered editor screen and a main window, then lets
 * each test open the editor when it is ready. Opening is left to the test because some settings,
 * such as those for mail, have to be in place first. The editor is created through the screen
 * registry and closed through it too, with beforeFree run ahead of the delete. The short accessors
 * all go through the editor pointer, so they may be used only between openEditor and closeEditor.
 */
#pragma once

#include <QApplication>
#include <QRadioButton>
#include <QUuid>
#include <memory>

#include "Grids/Screens/FrameQGrid.h"
#include "Retail/Editors/FrameEditorTicketRetail.h"
#include "MasterData/Tiles/TicketEditorScreen.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Shell/TileScreens.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Retail/Data/RetailFixture.h"

// The retail ticket table "tickets_a" (the weigh-out default) with sales of 3 and 5 March, each
// with two or three item lines, the empty "tickets_b" beside it, and the retail editor opened as
// the Tickets tile opens it, in a main window of 1366 by 768.
class RetailEditorFixture : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        // The base set-up can skip the test, and then nothing below may touch the database.
        // GoogleTest still calls TearDown after a skip, so that must cope with no editor and no
        // window.
        if (IsSkipped())
            return;
        // The row for tickets_b must be in before LoadTicketTables reads the list, and that list
        // must be loaded before makeRetail, which works from the registered tables.
        db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description) VALUES ('tickets_b', 'Yard B')");
        DMLookupTables->LoadTicketTables();
        // The retail report reads the company's details.
        module->RunCreateScripts(module->GetSQLFolderName() + "/DMCompanyInfo", "DMCompanyInfo", QString());
        // The module makes the retail families of the registered tables.
        makeRetail();
        // The module was needed only to make the tables. The tests use the one that belongs to the
        // editor, through retailModule().
        retail.reset();
        addSale(101, "2024-03-03 08:00:00", 2);
        addSale(102, "2024-03-03 09:00:00", 3);
        addSale(201, "2024-03-05 10:15:00", 2);
        addSale(202, "2024-03-05 11:30:00", 3);
        RegisterTicketEditorScreen();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(1366, 768);
    }

    // The editor goes first: closeEditor needs the screen still registered to run beforeFree, and
    // the editor must be deleted before the window it was opened in.
    void TearDown() override
    {
        closeEditor();
        mainWindow.reset();
        TileScreens::Unregister("TFrameEditorTicket");
        TileScreens::Unregister("TFrameEditorTicketRetail");
        RetailFixture::TearDown();
    }

    const TTileScreen *screen() const { return TileScreens::Find("TFrameEditorTicketRetail"); }

    void openEditor()
    {
        context.mainWindow = mainWindow.get();
        editor = static_cast<TFrameEditorTicketRetail *>(screen()->create(context));
        // In a helper a failing ASSERT returns only from the helper, so the test body carries on
        // with a null editor after the failure is recorded.
        ASSERT_NE(editor, nullptr);
        editor->resize(1366, 768);
    }

    // May be called again or without an open editor: the hook is skipped for null, deleting null
    // does nothing, and the pointer is cleared afterwards.
    void closeEditor()
    {
        if (editor && screen())
            screen()->beforeFree(editor, context);
        delete editor;
        editor = nullptr;
    }

    QString uuid() const
    {
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    // A sale stored as another computer would, with its lines of 1000, 2000 ... kg; its serial.
    int addSale(int number, const QString &date, int lines, const QString &table = "tickets_a")
    {
        Data::Query insert;
        insert.setConnection(db());
        insert.setSql("INSERT INTO \"&table_name\" (ml_uuid, ticket_number, ticket_date, parent_serial_number, gross, tare, total_tare, net) "
                      "VALUES ({ fn CONVERT(:u, uuid) }, :n, :d, -2, 30000, 12000, 12000, 18000)");
        // A table name cannot be a bound parameter, so it goes in as a macro marked as an
        // identifier, while the values stay parameters.
        insert.macroByName("table_name").setAsIdentifier(table);
        insert.paramByName("u").setValue(uuid());
        insert.paramByName("n").setValue(number);
        insert.paramByName("d").setValue(date);
        insert.execute();
        // The new serial is found again by ticket number, so a number must be used only once in a
        // table; otherwise the lines could be tied to another sale.
        const int serial = count(QStringLiteral("SELECT serial_number FROM \"%1\" WHERE ticket_number = :n").arg(table), {number});
        // addSale(102, ..., 3) writes lines of 1000, 2000 and 3000 to tickets_a_item, each with
        // tare 0 and net equal to gross. They add up to 6000, while the sale itself always has net
        // 18000, so do not expect the two to agree.
        for (int line = 1; line <= lines; ++line) {
            Data::Query item;
            item.setConnection(db());
            item.setSql("INSERT INTO \"&table_name\" (ml_uuid, parent_serial_number, item_description, gross, tare, net) "
                        "VALUES ({ fn CONVERT(:u, uuid) }, :p, :d, :g, 0, :g)");
            item.macroByName("table_name").setAsIdentifier(table + "_item");
            item.paramByName("u").setValue(uuid());
            item.paramByName("p").setValue(serial);
            item.paramByName("d").setValue(QStringLiteral("Line %1 of %2").arg(line).arg(number));
            item.paramByName("g").setValue(line * 1000);
            item.execute();
        }
        return serial;
    }

    int serialOf(int number, const QString &table = "tickets_a")
    {
        return count(QStringLiteral("SELECT serial_number FROM \"%1\" WHERE ticket_number = :n").arg(table), {number});
    }

    TFrameTicketDateFilter *filter() const { return editor->GetFrameTicketDateFilter(); }
    TDMTicketsRetail *retailModule() const { return editor->GetDMTicketsRetail(); }
    Data::Query *sales() const { return retailModule()->QueryTicketInbound; }
    Data::Query *items() const { return retailModule()->QueryTicketItem; }
    Ui::GridTableView *salesView() const { return editor->GetFrameQGridTicketInbound()->cxGridFrameQGridDBTableView1; }
    Ui::GridTableView *itemView() const { return editor->GetFrameQGridTicketItem()->cxGridFrameQGridDBTableView1; }

    // Values are sorted before they are returned, so a test compares which records are listed and
    // not their order: rows 202, 201 give 201, 202.
    QList<int> column(Data::Dataset *dataset, const char *field) const
    {
        QList<int> values;
        for (int row = 0; row < dataset->recordCount(); ++row)
            values << dataset->valueAt(row, dataset->fieldByName(QString::fromLatin1(field))).toInt();
        std::sort(values.begin(), values.end());
        return values;
    }
    QList<int> listedNumbers() const { return column(sales(), "ticket_number"); }
    void chooseDay(const QDate &day) { filter()->SelectDays(day, 1); }
    // Clicks the radio button as a user would, then processes pending events so that queued work
    // from the change can run before the test looks at the lists.
    void chooseDeleted(bool deleted = true)
    {
        (deleted ? filter()->RadioButtonDeleted : filter()->RadioButtonActive)->click();
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> mainWindow;
    TTileScreenContext context;
    // Owned by the fixture: openEditor overwrites the pointer without freeing an earlier editor,
    // so call closeEditor before opening a second one.
    TFrameEditorTicketRetail *editor = nullptr;
};
