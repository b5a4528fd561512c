#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "Tickets/Data/DeletesRefused.h"
#include "EditorFixture.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Tickets/Data/DMAttachment.h"
#include "Tickets/Data/Moves/ModalWindow.h"
#include "Tickets/Data/Writing/TicketDetailSave.h"
#include "Tickets/Data/Writing/TicketRowSave.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/ScreenPicture.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"
#include "Settings/Store/FDConnectionSettings.h"

namespace {

// Another computer holds ticket 302 of shipment_ticket (on PostgreSQL and MariaDB its row locked
// FOR UPDATE, on SQLite the file's write lock) while the clerk corrects it in the ticket editor:
// its gross typed into the list's cell. The save waits beside the
// window; Cancel and the lock wait leave the stored row as it was, and once the other computer
// lets go the save stores what was typed.
class TicketSaveUnderLock : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        if (IsSkipped())
            return;
        serial = addTicket(302, QStringLiteral("2024-03-05 10:00:00"));
        db()->execSQL("UPDATE shipment_ticket SET manual_gross = 0 WHERE serial_number = :s", {serial});
        other = std::make_unique<HeldByOtherComputer>(*db());
        openEditor();
        mainWindow->show();
        ASSERT_TRUE(list()->locate("ticket_number", 302));
        asked = answerer->texts().size();
    }
    void TearDown() override
    {
        other.reset();
        EditorFixture::TearDown();
    }
    void hold() { other->hold("SELECT ticket_number FROM shipment_ticket WHERE ticket_number = 302"); }
    QStringList told() const { return answerer->texts().mid(asked); }
    int storedGross() { return count("SELECT gross FROM shipment_ticket WHERE serial_number = :s", {serial}); }
    void clickDelete() { editor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Delete); }
    // The same Delete once the other computer let go: asked, then moved to the deleted tickets.
    void deleteOnceLetGo()
    {
        asked = answerer->texts().size();
        clickDelete();
        EXPECT_EQ(told(), QStringList{"Delete record?"});
        EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket"), 0);
        EXPECT_EQ(list()->recordCount(), 0);
        EXPECT_FALSE(list()->updatesPending());
        ASSERT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted WHERE serial_number = :s", {serial}), 1);
    }
    void expectStoredAndShown()
    {
        EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number = :s", {serial}), 1) << "the ticket was deleted";
        EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket_deleted"), 0);
        ASSERT_EQ(list()->recordCount(), 1) << "the ticket shows again";
        EXPECT_EQ(list()->fieldByName("ticket_number")->asInteger(), 302);
        EXPECT_FALSE(list()->updatesPending()) << "a later save would delete it";
        EXPECT_FALSE(db()->inTransaction());
    }

    // The clerk types the value key by key into the first row's cell of the field and presses
    // Return, which saves the row; Cancel ends it without a word.
    static void typeInto(Ui::GridTableView *grid, const char *field, const QString &text)
    {
        Ui::GridColumn *column = grid->findColumnByFieldName(QLatin1String(field));
        ASSERT_NE(column, nullptr) << field;
        auto *table = grid->findChild<QTableView *>();
        ASSERT_NE(table, nullptr);
        const QModelIndex cell = table->model()->index(0, int(grid->columns().indexOf(column)));
        ASSERT_TRUE(cell.isValid());
        table->setCurrentIndex(cell);
        table->edit(cell);
        auto *editor = table->viewport()->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        bool posted = false;
        const QMetaObject::Connection watch = QObject::connect(grid->dataSet(), &Data::Dataset::beforePost, [&] { posted = true; });
        QTest::keyClick(editor, Qt::Key_Return);
        // The view hands the typed text to the row, and saves it, once the key has been handled;
        // a refusal is told by the program's own handler.
        EXPECT_TRUE(QTest::qWaitFor([&] { return posted; }, 5000)) << "the row was not saved";
        QObject::disconnect(watch);
    }
    // The list holds ticket 302 alone.
    void typeGross(const QString &gross) { typeInto(view(), "gross", gross); }

    // The gross typed while the other computer holds ticket 302 past the lock wait: told once,
    // in words that say the ticket keeps it.
    void typeGrossHeldPastTheWait(const QString &gross)
    {
        if (GetParam() == TicketEngine::MariaDB)
            db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
        hold();
        asked = answerer->texts().size();
        // What the clerk reads, over the row (when the run keeps pictures).
        answerer->setBeforeAnswer([&] {
            KeepScreenPicture(QStringLiteral("ticket-editor-kept-as-typed-%1.png").arg(ticketEngineName({GetParam(), 0}).c_str()), 300);
        });
        ExpectToldAfterTheLockWait([&] { typeGross(gross); }, [&] { return told(); },
                                   QString::fromLatin1(TicketRowSave::KeptInUseMessage).arg("Ticket 302"));
        answerer->setBeforeAnswer(nullptr);
    }
    void clickNavigator(Ui::DBNavigator::Button button) { editor->cxDBNavigatorFrameEditor->clickButton(button); }
    // The text the list's cell of the field shows for ticket 302.
    QString shownCell(const char *field)
    {
        Ui::GridColumn *column = view()->findColumnByFieldName(QLatin1String(field));
        auto *table = view()->findChild<QTableView *>();
        if (!column || !table)
            return {};
        return table->model()->index(0, int(view()->columns().indexOf(column))).data(Qt::DisplayRole).toString();
    }

    std::unique_ptr<HeldByOtherComputer> other;
    int serial = 0;
    qsizetype asked = 0;
};

qint64 cancelWithin(TicketEngine engine)
{
    return engine == TicketEngine::PostgreSQL ? 3000 : 12000;
}

// The window answers while the save waits, the progress window names the ticket, Cancel leaves
// the stored ticket as it was and tells nothing; the list shows what is stored.
TEST_P(TicketSaveUnderLock, TheSaveWaitsBesideTheWindowAndCancelStoresNothing)
{
    hold();
    int grossWhileShown = -1;
    ExpectCancelledBesideTheWindow([&] { typeGross("41000"); }, "Saving ticket 302...", cancelWithin(GetParam()), [&] {
        grossWhileShown = other->session().execSQLScalar("SELECT gross FROM shipment_ticket WHERE ticket_number = 302").toInt();
    });
    EXPECT_EQ(grossWhileShown, 30000);
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    other->letGo();
    EXPECT_EQ(storedGross(), 30000);
    EXPECT_FALSE(list()->updatesPending()) << "a later save would store the cancelled change";
    EXPECT_EQ(list()->fieldByName("gross")->asInteger(), 30000);
    EXPECT_FALSE(db()->inTransaction());
}

// Let go while the save waits, the ticket is stored with what was typed, marked as typed.
TEST_P(TicketSaveUnderLock, OnceLetGoTheSaveStoresWhatWasTyped)
{
    hold();
    QTimer letGo;
    letGo.setSingleShot(true);
    QObject::connect(&letGo, &QTimer::timeout, [&] { other->letGo(); });
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (ShownProgressBeside() && !letGo.isActive()) {
            watch.stop();
            letGo.start(300);
        }
    });
    watch.start(20);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening());
    WindowAnswers::longestStallMs();
    typeGross("41000");
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000);
    EXPECT_FALSE(watch.isActive()) << "no progress window while the save waited";
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(storedGross(), 41000);
    EXPECT_EQ(count("SELECT manual_gross FROM shipment_ticket WHERE serial_number = :s", {serial}), 1);
    EXPECT_EQ(list()->fieldByName("gross")->asInteger(), 41000);
    EXPECT_FALSE(list()->updatesPending());
}

// Left waiting, the clerk is told within the lock wait which ticket is in use and that it keeps
// what was typed; nothing is stored, nothing is pending, and the row shows the typed gross, open
// to be saved again: 41,000 less the 12,000 tare is 29,000 net.
TEST_P(TicketSaveUnderLock, ASaveHeldPastTheWaitIsToldAndKeepsTheTypedGross)
{
    ASSERT_NO_FATAL_FAILURE(typeGrossHeldPastTheWait("41000"));
    EXPECT_EQ(storedGross(), 30000);
    EXPECT_FALSE(list()->updatesPending()) << "a later save would store it behind the clerk's back";
    EXPECT_TRUE(list()->isEditing()) << "the typed ticket is not open to be saved again";
    EXPECT_EQ(list()->fieldByName("gross")->asInteger(), 41000);
    EXPECT_EQ(list()->fieldByName("net")->asInteger(), 29000);
    EXPECT_EQ(shownCell("gross"), "41000");
    EXPECT_FALSE(db()->inTransaction());
    // The row the clerk sees once the words are read (when the run keeps pictures).
    KeepScreenPicture(QStringLiteral("ticket-editor-kept-row-%1.png").arg(ticketEngineName({GetParam(), 0}).c_str()), 300);
}

// What the clerk does once told: the next Post stores the typed gross; Cancel gives it up and the
// row shows what is stored; leaving the tile asks about it, and Yes stores it. Once stored the
// ticket reads 41,000 gross, 12,000 tare, 29,000 net, its gross marked as typed by hand.
TEST_P(TicketSaveUnderLock, AfterTheHeldSaveTheNextActionTakesTheTypedGross)
{
    const struct {
        const char *name;
        std::function<void()> act;
        QStringList asked;
        int stored;
    } actions[] = {
        {"Post", [&] { clickNavigator(Ui::DBNavigator::Button::Post); }, {}, 41000},
        {"Cancel", [&] { clickNavigator(Ui::DBNavigator::Button::Cancel); }, {}, 30000},
        {"leaving the tile, Yes", [&] {
             answerer->setButton(Ui::mbYes);
             EXPECT_TRUE(screen()->beforeLeave(editor, context)) << "the tile was not left";
             answerer->setButton(Ui::mbOK);
         }, {"Save changes?"}, 41000},
    };
    for (const auto &action : actions) {
        SCOPED_TRACE(action.name);
        db()->execSQL("UPDATE shipment_ticket SET gross = 30000, net = 18000, manual_gross = 0 WHERE serial_number = :s", {serial});
        list()->refresh();
        ASSERT_TRUE(list()->locate("ticket_number", 302));
        ASSERT_NO_FATAL_FAILURE(typeGrossHeldPastTheWait("41000"));
        other->letGo();
        asked = answerer->texts().size();
        action.act();
        EXPECT_EQ(told(), action.asked) << told().join('\n').toStdString();
        EXPECT_EQ(storedGross(), action.stored);
        EXPECT_EQ(count("SELECT net FROM shipment_ticket WHERE serial_number = :s", {serial}), action.stored - 12000);
        EXPECT_EQ(count("SELECT manual_gross FROM shipment_ticket WHERE serial_number = :s", {serial}), action.stored == 41000 ? 1 : 0);
        EXPECT_FALSE(list()->isEditing());
        EXPECT_FALSE(list()->updatesPending());
        EXPECT_EQ(list()->fieldByName("gross")->asInteger(), action.stored) << "the row does not show what is stored";
        EXPECT_EQ(shownCell("gross"), QString::number(action.stored));
        EXPECT_FALSE(db()->inTransaction());
    }
}

// The attachments viewer of ticket 302 (View Attachments), its file name corrected there while
// another computer holds the attachment: the save waits beside the window, Cancel stores nothing
// and shows what is stored; the lock wait tells which ticket and that the attachment keeps what
// was typed, which the next Post stores once the other computer lets go.
TEST_P(TicketSaveUnderLock, TheAttachmentsViewersSaveWaitsBesideTheWindow)
{
    db()->execSQL("INSERT INTO shipment_ticket_attachment (serial_number, mime_type, attachment_data, source_file_name) "
                  "VALUES (:s, 'application/pdf', :d, 'slip.pdf')",
                  {serial, QByteArray("%PDF-1.4\n%%EOF\n")});
    const auto storedName = [&] {
        return other->session().execSQLScalar("SELECT source_file_name FROM shipment_ticket_attachment WHERE serial_number = :s", {serial}).toString();
    };
    QString shownAfter;
    bool openAfter = false;
    // What the clerk does next, the viewer still open.
    std::function<void(Data::Query *)> next;
    const auto rename = [&](Data::Query *attachments, bool) {
        ASSERT_EQ(attachments->recordCount(), 1);
        attachments->edit();
        attachments->fieldByName("source_file_name")->setAsString("weighbridge-slip.pdf");
        attachments->post();
        shownAfter = attachments->fieldByName("source_file_name")->asString();
        openAfter = attachments->isEditing();
        if (next)
            next(attachments);
    };
    auto viewer = std::exchange(TDMAttachment::Viewer(), rename);
    const struct Restore {
        decltype(viewer) &was;
        ~Restore() { TDMAttachment::Viewer() = std::move(was); }
    } restore{viewer};
    const auto holdAttachment = [&] { other->hold(QStringLiteral("SELECT row_id FROM shipment_ticket_attachment WHERE serial_number = %1").arg(serial)); };
    QAction *view = editor->GetDMTickets()->ActionTicketViewAttachment;

    holdAttachment();
    ExpectCancelledBesideTheWindow([&] { view->trigger(); }, "Saving the attachments of ticket 302...", cancelWithin(GetParam()));
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    other->letGo();
    EXPECT_EQ(storedName(), "slip.pdf");
    EXPECT_EQ(shownAfter, "slip.pdf") << "the viewer shows what is stored";

    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    holdAttachment();
    QString storedOnHold, storedOnPost;
    next = [&](Data::Query *attachments) {
        storedOnHold = storedName();
        other->letGo();
        attachments->post();
        storedOnPost = storedName();
    };
    ExpectToldAfterTheLockWait([&] { view->trigger(); }, [&] { return told(); },
                               "The attachments of ticket 302 could not be saved: another computer is using the ticket (a ticket being "
                               "changed, or a report that is still running). Nothing was saved; the attachments keep what was typed. "
                               "Save again once it is done.");
    next = nullptr;
    EXPECT_EQ(storedOnHold, "slip.pdf");
    EXPECT_EQ(shownAfter, "weighbridge-slip.pdf") << "the viewer shows what was typed";
    EXPECT_TRUE(openAfter) << "the typed attachment is not open to be saved again";
    EXPECT_EQ(storedOnPost, "weighbridge-slip.pdf") << "the next Post did not store what was typed";

    // Let go before, the first save stores it.
    db()->execSQL("UPDATE shipment_ticket_attachment SET source_file_name = 'slip.pdf' WHERE serial_number = :s", {serial});
    asked = answerer->texts().size();
    view->trigger();
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(storedName(), "weighbridge-slip.pdf");
    EXPECT_EQ(shownAfter, "weighbridge-slip.pdf");
}

// The containers window of ticket 302 (Containers...), a container's tare typed into its cell
// while another computer holds the container past the lock wait: told which ticket and that the
// containers keep what was typed; the cell shows the typed 250, open to be saved again, and
// closing the window once the other computer let go stores it: 2 x 250 is 500 total.
TEST_P(TicketSaveUnderLock, TheContainersWindowKeepsTheTypedTareHeldPastTheWait)
{
    db()->execSQL("INSERT INTO shipment_ticket_container (serial_number, description, qty, tare) VALUES (:s, 'Bin', 2, 100)", {serial});
    const auto storedTare = [&] {
        return other->session().execSQLScalar("SELECT tare FROM shipment_ticket_container WHERE serial_number = :s", {serial}).toDouble();
    };
    Data::Dataset *containers = editor->GetDMTickets()->QueryTicketContainer;
    // Stored as another computer would; the open list reads it again.
    containers->refresh();
    if (GetParam() == TicketEngine::MariaDB)
        db()->execSQL("SET SESSION innodb_lock_wait_timeout = 50");
    other->hold(QStringLiteral("SELECT row_id FROM shipment_ticket_container WHERE serial_number = %1").arg(serial));
    double storedOnHold = -1;
    QString shownOnHold;
    bool openOnHold = false;
    WhenModalShows([&](QDialog *window) {
        Ui::GridTableView *grid = window->findChild<TFrameQGrid *>()->cxGridFrameQGridDBTableView1;
        ASSERT_EQ(containers->recordCount(), 1);
        // What the clerk reads, over the window (when the run keeps pictures).
        answerer->setBeforeAnswer([&] {
            KeepScreenPicture(QStringLiteral("containers-told-%1.png").arg(ticketEngineName({GetParam(), 0}).c_str()), 300);
        });
        typeInto(grid, "tare", "250");
        answerer->setBeforeAnswer(nullptr);
        KeepScreenPicture(QStringLiteral("containers-kept-as-typed-%1.png").arg(ticketEngineName({GetParam(), 0}).c_str()), 300);
        storedOnHold = storedTare();
        openOnHold = containers->isEditing();
        auto *table = grid->findChild<QTableView *>();
        shownOnHold = table->model()->index(0, int(grid->columns().indexOf(grid->findColumnByFieldName("tare")))).data(Qt::DisplayRole).toString();
        other->letGo();
        // Closing the window saves the row still open.
    });
    ExpectToldAfterTheLockWait([&] { editor->GetDMTickets()->ActionContainerEdit->trigger(); }, [&] { return told(); },
                               "The containers of ticket 302 could not be saved: another computer is using the ticket (a ticket being "
                               "changed, or a report that is still running). Nothing was saved; the containers keep what was typed. "
                               "Save again once it is done.");
    EXPECT_EQ(storedOnHold, 100);
    EXPECT_TRUE(openOnHold) << "the typed container is not open to be saved again";
    EXPECT_TRUE(shownOnHold.startsWith("250")) << shownOnHold.toStdString();
    EXPECT_EQ(storedTare(), 250) << "closing the window did not store what was typed";
    EXPECT_EQ(other->session().execSQLScalar("SELECT COUNT(*) FROM shipment_ticket_container").toInt(), 1) << "stored twice";
    EXPECT_FALSE(containers->updatesPending());
    EXPECT_FALSE(containers->isEditing());
    EXPECT_DOUBLE_EQ(containers->fieldByName("total")->asFloat(), 500);
    EXPECT_FALSE(db()->inTransaction());
}

// Delete of ticket 302, as the clerk deletes it (the navigator's Delete, "Delete record?"
// answered OK), while the other computer holds it: the deletion waits beside the window; Cancel
// leaves it stored and shown, nothing pending. Let go, the same Delete moves it to the deleted
// tickets: 30,000 less 12,000 is 18,000 net.
TEST_P(TicketSaveUnderLock, DeleteWaitsBesideTheWindowCancelKeepsTheTicketAndLetGoDeletesIt)
{
    hold();
    ExpectCancelledBesideTheWindow([&] { clickDelete(); }, "Deleting ticket 302...", cancelWithin(GetParam()), [&] {
        KeepPictureOfTheWait(QStringLiteral("ticket-editor-delete-waits-%1.png").arg(ticketEngineName({GetParam(), 0}).c_str()));
    });
    EXPECT_EQ(told(), QStringList{"Delete record?"});
    other->letGo();
    expectStoredAndShown();

    ASSERT_NO_FATAL_FAILURE(deleteOnceLetGo());
    EXPECT_EQ(count("SELECT net FROM shipment_ticket_deleted WHERE serial_number = :s", {serial}), 18000);
}

// A Delete the database refuses (a rule of the site's) is told in the database's words, the
// ticket named; it stays stored and shown, and nothing of it stays pending, where the next save
// of another ticket would send it.
TEST_P(TicketSaveUnderLock, ARefusedDeleteIsToldAndTheNextSaveDeletesNothing)
{
    const QStringList refuse = RefuseDeletesSql(GetParam(), QStringLiteral("shipment_ticket"), QStringLiteral("keep_tickets"), QStringLiteral("tickets are kept"));
    for (const QString &sql : refuse)
        db()->execSQL(sql);
    editor->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Delete);
    ASSERT_EQ(told().size(), 2) << told().join('\n').toStdString();
    EXPECT_EQ(told().at(0), "Delete record?");
    EXPECT_TRUE(told().at(1).startsWith("Ticket 302 was not deleted:")) << told().at(1).toStdString();
    EXPECT_TRUE(told().at(1).contains("tickets are kept")) << told().at(1).toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM shipment_ticket WHERE serial_number = :s", {serial}), 1);
    ASSERT_EQ(list()->recordCount(), 1);
    EXPECT_EQ(list()->fieldByName("ticket_number")->asInteger(), 302);
    EXPECT_FALSE(list()->updatesPending()) << "the next save would send the refused delete";
    EXPECT_FALSE(db()->inTransaction());

    // The next save stores what was typed, and only that.
    asked = answerer->texts().size();
    typeGross("41000");
    EXPECT_TRUE(told().isEmpty()) << told().join('\n').toStdString();
    EXPECT_EQ(storedGross(), 41000);
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketSaveUnderLock, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

// A Delete left waiting past the lock wait (the site's second, set in the data source) is told
// once by the ticket's number and deletes nothing; let go, the same Delete deletes it.
class TicketDeleteHeldPastTheLockWait : public TicketSaveUnderLock {
protected:
    bool useEngine(TicketEngine engine) override
    {
        if (!TicketSaveUnderLock::useEngine(engine))
            return false;
        editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWaitText(engine, 1000); });
        return true;
    }
};

TEST_P(TicketDeleteHeldPastTheLockWait, IsToldOnceDeletesNothingAndLetGoTheSameDeleteDeletes)
{
    hold();
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    WindowAnswers::longestStallMs();
    // Asked first whether to delete, then told once.
    const auto toldAfterTheQuestion = [&] {
        EXPECT_EQ(told().value(0), "Delete record?");
        return told().mid(1);
    };
    ExpectToldAfterTheLockWait([&] { clickDelete(); }, toldAfterTheQuestion, QString::fromLatin1(TicketRowSave::InUseDeleteMessage).arg("Ticket 302"));
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the delete waited";
    other->letGo();
    expectStoredAndShown();

    deleteOnceLetGo();
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketDeleteHeldPastTheLockWait, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
