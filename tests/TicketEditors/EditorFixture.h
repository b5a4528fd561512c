/*
 * Supplies what the ticket editor tests share: a seeded database for the chosen engine, an opened
 * editor, and helpers that answer modal windows. SetUp builds tables, settings, mail sink and main
 * window but no editor, so a test can add tickets or change settings before it calls openEditor().
 * TearDown undoes this in reverse, with the editor going before the window and the screen
 * registration it depends on. FileDialogAnswer and ModalCloser poll with a timer, since the code
 * under test is blocked inside the dialog's own event loop.
 */
#pragma once

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <memory>

#include "../Mail/SmtpSink.h"
#include "../Mail/SmtpSinkMail.h"
#include "Database/Log/DMLog.h"
#include "Grids/Screens/FrameQGrid.h"
#include "MasterData/TicketEditors/FrameEditorTicket.h"
#include "MasterData/Tiles/TicketEditorScreen.h"
#include "Mail/Data/DMEmailSettings.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Shell/TileScreens.h"
#include "Tickets/Data/TicketsFixture.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "support/Operator/FileDialogChoice.h"

// Answers the next file dialog: chooses the file (of the filter at that place) and accepts, or
// cancels when no file is given.
class FileDialogAnswer {
public:
    // Must exist before the dialog opens: the call that opens it does not return until it is
    // answered, and the timer fires inside the dialog's event loop.
    explicit FileDialogAnswer(QString file = {}, int filter = 0)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, file, filter] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible()) {
                    // Stopped before anything is answered, so one object answers one dialog and a
                    // later tick cannot answer it again.
                    m_timer.stop();
                    ++shown;
                    if (file.isEmpty()) {
                        // Queued, so the dialog ends after this timer handler has returned and not
                        // in the middle of it.
                        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
                        return;
                    }
                    // An index beyond the list gives an empty filter name, since value() does not
                    // fail out of range.
                    dialog->selectNameFilter(dialog->nameFilters().value(filter));
                    ChooseInFileDialog(dialog, file);
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
        });
        m_timer.start();
    }
    int shown = 0;

private:
    QTimer m_timer;
};

// Closes every modal window of the class named as it opens, counting them.
class ModalCloser {
public:
    // The pointer is kept and not the text, so the name has to outlive this object, as a string
    // literal does.
    explicit ModalCloser(const char *className)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, className] {
            QWidget *modal = QApplication::activeModalWidget();
            // The timer keeps running, so windows that open one after another are all met;
            // inherits() also accepts classes derived from the one named.
            if (modal && modal->inherits(className)) {
                ++closed;
                modal->close();
            }
        });
        m_timer.start();
    }
    int closed = 0;

private:
    QTimer m_timer;
};

// A database with the ticket tables "shipment_ticket" (described "Bulk Tickets", the weigh-out
// default) and "tickets_b", the master-data tables the ticket grid looks up, mail settings that
// send to a loopback SMTP sink, and the editor opened as the Tickets tile opens it, in a main
// window 1000 pixels high.
class EditorFixture : public TicketsFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    void SetUp() override
    {
        TicketsFixture::SetUp();
        if (!useEngine(GetParam()))
            VENDREL_SERVER_NOT_AVAILABLE("");
        makeTicketModule();
        tickets.reset();
        for (const char *masterData : {"DMCompanyInfo", "DMTruck", "DMCarrier", "DMCustomer", "DMMaterial", "DMMeasurementUnit",
                                       "DMZone", "DMSource", "DMDestination", "DMVehicleType", "DMTicketPrinter"})
            module->RunCreateScripts(module->GetSQLFolderName() + '/' + masterData, masterData, QString());
        // The register brings its default table; here it has a description of its own.
        db()->execSQL("DELETE FROM vndrel30_ticket_number WHERE table_name = 'shipment_ticket'");
        // The old row was deleted first, so the table is listed once, under this description.
        db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES ('shipment_ticket', 'Bulk Tickets', 1)");
        db()->execSQL("INSERT INTO vndrel30_ticket_number (table_name, description, next_ticket_number) VALUES ('tickets_b', 'Yard B', 500)");
        TicketTableFamily::UpdateFamily("shipment_ticket");
        TicketTableFamily::UpdateFamily("tickets_b");
        // Comes after the register rows and the table families, because the lookup is to hold both
        // tables when the editor opens.
        DMLookupTables->LoadTicketTables();
        {
            TWeighOutSettings settings;
            settings.DefaultTicketTable = "shipment_ticket";
            settings.Save();
        }
        // Drops mail settings left by an earlier run before the sink's are stored.
        QFile::remove(TDMEmailSettings::SettingsFileName());
        DMLog = new TDMLog;
        SendMailToSink(sink);
        RegisterTicketEditorScreen();
        mainWindow = std::make_unique<QWidget>();
        mainWindow->resize(1366, 1000);
    }

    void TearDown() override
    {
        // The editor is null when SetUp skipped or the test never opened it. beforeFree needs the
        // editor alive and the screen still registered.
        if (editor && screen())
            screen()->beforeFree(editor, context);
        // Before the main window: a test may have made the editor its child, and the window would
        // then delete it first, leaving this pointer dangling.
        delete editor;
        editor = nullptr;
        mainWindow.reset();
        TileScreens::Unregister("TFrameEditorTicket");
        delete DMLog;
        DMLog = nullptr;
        QFile::remove(TDMEmailSettings::SettingsFileName());
        TicketsFixture::TearDown();
    }

    const TTileScreen *screen() const { return TileScreens::Find("TFrameEditorTicket"); }

    void openEditor()
    {
        // Set before create(), which is handed the context.
        context.mainWindow = mainWindow.get();
        editor = static_cast<TFrameEditorTicket *>(screen()->create(context));
        ASSERT_NE(editor, nullptr);
        editor->resize(1366, 1000);
    }

    // A complete ticket of shipment_ticket (or the table given) stored as another computer would.
    int addTicket(int number, const QString &date, const QString &table = "shipment_ticket", int state = -2)
    {
        // PostgreSQL gets the identifier without braces, the other engines with them.
        const QString uuid = GetParam() == TicketEngine::PostgreSQL ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                                     : QUuid::createUuid().toString();
        Data::Query insert;
        insert.setConnection(db());
        insert.setSql(QStringLiteral("INSERT INTO \"&table_name\" (ml_uuid, ticket_number, ticket_date, parent_serial_number, gross, tare) "
                                     "VALUES ({ fn CONVERT(:u, uuid) }, :n, :d, :s, 30000, 12000)"));
        // A table name cannot be bound as a parameter, so it goes in through a macro as an
        // identifier.
        insert.macroByName("table_name").setAsIdentifier(table);
        insert.paramByName("u").setValue(uuid);
        insert.paramByName("n").setValue(number);
        insert.paramByName("d").setValue(date);
        // The state is held in parent_serial_number: -2 is a complete ticket, -1 an inbound and -4
        // a scheduled one.
        insert.paramByName("s").setValue(state);
        insert.execute();
        // The new row is found again by its ticket number, so a number must be used once per
        // table.
        return count(QStringLiteral("SELECT serial_number FROM \"%1\" WHERE ticket_number = :n").arg(table), {number});
    }

    TFrameTicketDateFilter *filter() const { return editor->GetFrameTicketDateFilter(); }
    Ui::GridTableView *view() const { return editor->GetFrameQGrid()->cxGridFrameQGridDBTableView1; }
    Data::Query *list() const { return editor->GetDMTickets()->QueryTicket; }
    // The ticket numbers the list shows, in its order.
    QList<int> listedNumbers() const
    {
        QList<int> numbers;
        for (int row = 0; row < list()->recordCount(); ++row)
            numbers << list()->valueAt(row, list()->fieldByName("ticket_number")).toInt();
        // Sorted by number, so comparisons say which tickets are listed and nothing about the
        // order of the rows.
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }
    void chooseDay(const QDate &day) { filter()->SelectDays(day, 1); }
    void chooseDeleted()
    {
        filter()->RadioButtonDeleted->click();
        QApplication::processEvents();
    }

    SmtpSink sink;
    std::unique_ptr<QWidget> mainWindow;
    TTileScreenContext context;
    // Owned by the test and freed in TearDown; a test that deletes it earlier must set it back to
    // null.
    TFrameEditorTicket *editor = nullptr;
};
