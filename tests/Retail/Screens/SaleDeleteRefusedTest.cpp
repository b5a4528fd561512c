// A sale the operator deletes that the database will not delete: told once, what was not deleted;
// the sale stays stored with its lines, shown in the list as stored, nothing left pending that a
// later save would delete; once the database is mended the same Delete deletes it.
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Platform/Ui/DataControls/DBNavigator.h"
#include "RetailScreenFixture.h"
#include "Tickets/Data/DeletesRefused.h"
#include "support/Operator/Alerts.h"

namespace {

class SaleDeleteRefused : public RetailScreenFixture {
protected:
    int stored(const char *table) { return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE parent_serial_number = 51").arg(QLatin1String(table))); }
    int storedSale() { return count(QStringLiteral("SELECT COUNT(*) FROM tickets_a WHERE serial_number = 51")); }
    void runAll(const QStringList &statements)
    {
        for (const QString &sql : statements)
            db()->execSQL(sql);
    }
};

TEST_P(SaleDeleteRefused, IsToldOnceAndTheSaleStaysStoredAndShownWithItsLines)
{
    module->GetConnectionSettings()->ConfirmDelete = false;
    storeSale(51, -1, {4.00, 6.00});
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    const struct {
        const char *name;
        QStringList refuse, mend;
        const char *told; // how the box begins
    } refusals[] = {
        {"a rule of the site's", RefuseDeletesSql(GetParam(), "tickets_a", "keep_sales", "sales are kept"),
         LetDeletesSql(GetParam(), "tickets_a", "keep_sales"), "sales are kept"},
        {"table gone", {"ALTER TABLE tickets_a RENAME TO tickets_a_away"}, {"ALTER TABLE tickets_a_away RENAME TO tickets_a"},
         "The record was not deleted: the database lacks part of what this program keeps there."},
    };
    for (const auto &refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        ASSERT_NO_FATAL_FAILURE(goToSale(51));
        ASSERT_EQ(items()->recordCount(), 2);
        runAll(refusal.refuse);
        const qsizetype before = answerer->texts().size();
        const qsizetype alertsBefore = ShownAlertTexts().size();
        screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Delete);
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer->texts().size() > before; }, 15000)) << "nothing was told";
        // A change another computer made meanwhile may read the sales again while the table is
        // still gone: that is told as what it is, and claims nothing was saved.
        QTest::qWait(300);
        runAll(refusal.mend);

        const QStringList told = answerer->texts().mid(before);
        ASSERT_GE(told.size(), 1);
        EXPECT_LE(told.size(), 2) << told.join(" | ").toStdString();
        EXPECT_TRUE(told.first().contains(QLatin1String(refusal.told))) << told.first().toStdString();
        for (const QString &words : told) {
            for (const char *engineWord : {"tickets_a", "no such", "relation", "does not exist", "doesn't exist"})
                EXPECT_FALSE(words.contains(QLatin1String(engineWord))) << engineWord << " in " << words.toStdString();
            EXPECT_FALSE(words.contains(QLatin1String("What you saved is stored"))) << words.toStdString();
        }
        if (told.size() == 2)
            EXPECT_TRUE(told.at(1).startsWith(QLatin1String("The sales could not be read again: the database lacks part"))) << told.at(1).toStdString();
        // The corner notes tell other computers' changes, never this refusal in the engine's words.
        for (const QString &note : ShownAlertTexts().mid(alertsBefore))
            EXPECT_FALSE(note.contains(QLatin1String("tickets_a")) || note.contains(QLatin1String("sales are kept"))) << note.toStdString();
        EXPECT_EQ(storedSale(), 1);
        EXPECT_EQ(stored("tickets_a_item"), 2) << "the sale's lines are kept with it";
        ASSERT_EQ(headers()->recordCount(), 1) << "the sale shows as stored";
        EXPECT_EQ(headers()->fieldByName("serial_number")->asInteger(), 51);
        EXPECT_EQ(items()->recordCount(), 2) << "with its lines";
        EXPECT_FALSE(headers()->updatesPending()) << "nothing is left to delete behind the operator's back";
        EXPECT_FALSE(items()->updatesPending());
        for (QAction *action : {screen->ActionDeleteTicket, screen->ActionSaveTicket, screen->ActionSaveAndPrintTicket})
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString() << " answers again for the sale shown";
    }
    const qsizetype before = answerer->texts().size();
    ASSERT_NO_FATAL_FAILURE(goToSale(51));
    screen->cxDBNavigatorTicketInbound->clickButton(Ui::DBNavigator::Button::Delete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return storedSale() == 0; }, 15000)) << "deleted once the database is mended";
    EXPECT_EQ(answerer->texts().mid(before), QStringList());
}

// A line of the sale, and a picture of a line, that the database will not delete, deleted with
// their navigators' Delete: told once as not deleted, the row stays stored and is shown again as
// stored, nothing is left pending that a later save would delete, and once the database is mended
// the same Delete deletes it.
TEST_P(SaleDeleteRefused, ALineOrALinesPictureTheDatabaseKeepsIsToldOnceAndShownAsStored)
{
    module->GetConnectionSettings()->ConfirmDelete = false;
    storeSale(51, -1, {4.00, 6.00});
    makeScreen();
    screen->resize(1366, 768);
    screen->show();
    ASSERT_NO_FATAL_FAILURE(goToSale(51));
    ASSERT_EQ(items()->recordCount(), 2);
    items()->first();
    const QVariant line = items()->fieldByName("serial_number")->value();
    items()->last();
    const QVariant otherLine = items()->fieldByName("serial_number")->value();
    for (const char *picture : {"first", "second"})
        db()->execSQL("INSERT INTO tickets_a_item_attachment (serial_number, mime_type, attachment_data) VALUES (:s, 'image/png', :d)",
                      {line, QByteArray(picture)});
    const auto pictures = [&] { return count(QStringLiteral("SELECT COUNT(*) FROM tickets_a_item_attachment WHERE serial_number = %1").arg(line.toLongLong())); };
    // The line's pictures window, its Delete clicked once it shows, closed after the answer.
    Data::Query *attachments = screen->DataModule()->QueryTicketItemAttachment;
    const auto deletePicture = [&] {
        bool clicked = false;
        QTimer inWindow;
        inWindow.setInterval(50);
        QObject::connect(&inWindow, &QTimer::timeout, [&] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!window || window->windowTitle() != QLatin1String("Images"))
                return;
            if (!clicked) {
                auto *navigator = window->findChild<Ui::DBNavigator *>();
                if (!navigator)
                    return;
                clicked = true;
                navigator->clickButton(Ui::DBNavigator::Button::Delete);
                return;
            }
            window->reject();
        });
        inWindow.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->cxButtonViewImage->isEnabled(); }, 15000)) << "the pictures' button stays off";
        screen->cxButtonViewImage->click();
        EXPECT_TRUE(clicked) << "the pictures' window showed no navigator";
    };
    const struct {
        const char *name;
        const char *table;
        const QVariant *row; // the line deleted or shown
        std::function<void()> deleteOne;
        std::function<int()> stored, shown;
        std::function<bool()> pending;
    } deletes[] = {
        {"a line's picture", "tickets_a_item_attachment", &line, deletePicture, pictures, [&] { return attachments->recordCount(); },
         [&] { return attachments->updatesPending(); }},
        {"a line", "tickets_a_item", &otherLine, [&] { screen->cxDBNavigatorTicketItem->clickButton(Ui::DBNavigator::Button::Delete); },
         [&] { return stored("tickets_a_item"); }, [&] { return items()->recordCount(); }, [&] { return items()->updatesPending(); }},
    };
    for (const auto &one : deletes) {
        SCOPED_TRACE(one.name);
        ASSERT_NO_FATAL_FAILURE(goToSale(51));
        ASSERT_TRUE(items()->locate(QStringLiteral("serial_number"), *one.row));
        const int storedBefore = one.stored();
        ASSERT_EQ(storedBefore, 2);
        runAll(RefuseDeletesSql(GetParam(), one.table, "keep_rows", "these rows are kept"));
        const qsizetype before = answerer->texts().size();
        const qsizetype alertsBefore = ShownAlertTexts().size();
        one.deleteOne();
        EXPECT_TRUE(QTest::qWaitFor([&] { return answerer->texts().size() > before; }, 15000)) << "nothing was told";
        QTest::qWait(300);
        // The pictures' navigator asks first, as every navigator of a data source that says so.
        QStringList told = answerer->texts().mid(before);
        told.removeOne(QStringLiteral("Delete record?"));
        ASSERT_EQ(told.size(), 1) << told.join(" | ").toStdString();
        EXPECT_TRUE(told.first().contains(QLatin1String("these rows are kept"))) << told.first().toStdString();
        for (const QString &note : ShownAlertTexts().mid(alertsBefore))
            EXPECT_FALSE(note.contains(QLatin1String("these rows are kept"))) << note.toStdString();
        EXPECT_EQ(one.stored(), storedBefore) << "the row stays stored";
        EXPECT_EQ(one.shown(), storedBefore) << "and is shown again as stored";
        EXPECT_FALSE(one.pending()) << "nothing is left to delete behind the operator's back";
        EXPECT_EQ(items()->fieldByName("serial_number")->value(), *one.row) << "the line stays the chosen one";
        EXPECT_EQ(storedSale(), 1);

        runAll(LetDeletesSql(GetParam(), one.table, "keep_rows"));
        const qsizetype mended = answerer->texts().size();
        ASSERT_NO_FATAL_FAILURE(goToSale(51));
        ASSERT_TRUE(items()->locate(QStringLiteral("serial_number"), *one.row));
        one.deleteOne();
        EXPECT_TRUE(QTest::qWaitFor([&] { return one.stored() == storedBefore - 1; }, 15000)) << "deleted once the database is mended";
        QStringList toldAfter = answerer->texts().mid(mended);
        toldAfter.removeOne(QStringLiteral("Delete record?"));
        EXPECT_EQ(toldAfter, QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SaleDeleteRefused, testing::Values(TicketEngine::SQLite, TicketEngine::PostgreSQL, TicketEngine::MariaDB),
                         ticketEngineName);

} // namespace
