// The retail screen keeps a sale from its New on, and leaving the screen (Home, the back arrow,
// another tile, closing the window) keeps what was typed into it since: the sale is stored while
// the screen still shows. A store the database refuses is told once, in the site's words, and the
// screen stays with the sale as typed; once the database is mended, the next leave stores it.
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <functional>

#include "Database/DMDatabase.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Navigation/TileControl.h"
#include "ProgramOnAnEngine.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Retail/Data/DMTicketsRetail.h"
#include "Retail/Editors/FrameEditorTicketRetail.h"
#include "Tickets/Filter/FrameTicketDateFilter.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "Tickets/Settings/WeighOutSettings.h"
#include "support/Operator/Alerts.h"
#include "support/Operator/GridCell.h"

namespace {

// What a busy machine takes to show a window and hand it the keyboard; a wait ends once it holds.
constexpr int SettleMs = 30000;

class LeavingTheRetailScreen : public ProgramOnAnEngine {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramOnAnEngine::SetUp());
        if (IsSkipped())
            return;
        if (!scratch)
            databaseFile = DMDatabase->GetConnection()->params().value(QStringLiteral("Database"));
        {
            TWeighOutSettings settings;
            settings.WeighOutViewType = 5;
            settings.Save();
        }
        // At each box: whether the retail screen was still the page shown.
        answers->setBeforeAnswer([this] {
            const Ui::TileItem *open = form->dxTileControl1->activeDetailItem();
            shownAtBox << (open ? open->text() : QStringLiteral("home"));
        });
    }
    // The screen opened from the ticket tile, New clicked, and the sale's order number typed key
    // by key into its box, the box not left.
    struct TypedSale {
        TFrameTicketRetail *screen = nullptr;
        QString table;
        int serial = 0;
    };
    void startASaleAndTypeItsOrder(const QString &order, TypedSale &sale)
    {
        Ui::TileItem *tile = form->dxTileControl1ItemTicket;
        if (form->dxTileControl1->activeDetailItem() != tile) {
            tile->click();
            settle();
        }
        sale.screen = qobject_cast<TFrameTicketRetail *>(tile->detail());
        ASSERT_NE(sale.screen, nullptr);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, SettleMs));
        QTest::mouseClick(sale.screen->cxButton4, Qt::LeftButton);
        settle();
        Data::Query *header = sale.screen->DataModule()->QueryTicketInbound;
        sale.serial = header->fieldByName(QStringLiteral("serial_number"))->asInteger();
        ASSERT_GT(sale.serial, 0) << "New stored a sale";
        sale.table = header->macroByName(QStringLiteral("table_name")).value();
        QLineEdit *box = sale.screen->cxDBTextEditPurchaseOrder;
        ASSERT_TRUE(box->isVisible() && box->isEnabled());
        // On a busy machine a note in the corner comes up after New (the toolkit's platform
        // without a window manager makes any window shown the active one, a note that takes no
        // keyboard too): the box never has the keyboard then, and what is typed into it is never
        // handed over. On a desktop the user's click on the box makes the window active again.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form, SettleMs));
        QTest::mouseClick(box, Qt::LeftButton);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, SettleMs)) << "the order box has the keyboard";
        QTest::keyClicks(box, order);
        settle();
    }
    // The stored order numbers of the sale's rows, read over a connection of the test's own (the
    // program has logged out once its window closed).
    QStringList storedOrders(const TypedSale &sale, const QString &column = QStringLiteral("purchase_order"))
    {
        const QString connection = QStringLiteral("retail_reader");
        QStringList orders;
        {
            QSqlDatabase reader;
            if (scratch) {
                reader = scratch->open(connection);
            } else {
                reader = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
                reader.setDatabaseName(databaseFile);
                EXPECT_TRUE(reader.open());
            }
            QSqlQuery query(reader);
            EXPECT_TRUE(query.exec(QStringLiteral("SELECT %1 FROM %2 WHERE serial_number = %3").arg(column, sale.table).arg(sale.serial)));
            while (query.next())
                orders << query.value(0).toString();
        }
        QSqlDatabase::removeDatabase(connection);
        return orders;
    }
    static void execute(const QString &sql) { DMDatabase->GetConnection()->execSQL(sql); }

    // How the database refuses the sale's store, and how it is mended: %1 the sale's table.
    struct Refusal {
        const char *name;
        const char *refuse, *mend;
        QString told;
    };
    std::vector<Refusal> refusals() const
    {
        const QString lacking = QStringLiteral("The record was not saved: the database lacks part of what this program keeps there.");
        std::vector<Refusal> all = {
            {"table gone", "ALTER TABLE %1 RENAME TO %1_away", "ALTER TABLE %1_away RENAME TO %1", lacking},
            {"column gone", "ALTER TABLE %1 RENAME COLUMN purchase_order TO purchase_order_away",
             "ALTER TABLE %1 RENAME COLUMN purchase_order_away TO purchase_order", lacking},
        };
        if (GetParam() == SiteEngine::PostgreSQL)
            all.push_back({"rights revoked", "REVOKE UPDATE ON %1 FROM CURRENT_USER", "GRANT UPDATE ON %1 TO CURRENT_USER",
                           QStringLiteral("The record was not saved: the database does not let this computer's login change these records.")});
        return all;
    }
    // The one box a refused leave shows: the site's words, whom to ask, none of the engine's.
    void expectToldOnceInTheSitesWords(const QStringList &told, const Refusal &refusal)
    {
        ASSERT_EQ(told.size(), 1) << told.join('|').toStdString();
        EXPECT_TRUE(told.first().startsWith(refusal.told)) << told.first().toStdString();
        EXPECT_TRUE(told.first().contains(QLatin1String("Ask whoever looks after the database"))) << told.first().toStdString();
        for (const char *engineWord : {"vndrel30_", "no such", "relation", "does not exist", "Unknown column", "permission denied", "SQL"})
            EXPECT_FALSE(told.first().contains(QLatin1String(engineWord))) << engineWord << " in " << told.first().toStdString();
    }

    QString databaseFile;
    QStringList shownAtBox;
};

// Nothing refused: whichever way the screen is left, the sale is stored as typed and nothing is
// asked but the program's own exit question.
TEST_P(LeavingTheRetailScreen, StoresTheSaleAsTypedWhicheverWayItIsLeft)
{
    const struct {
        const char *name;
        std::function<void()> leave;
        const char *typed;
        QStringList asked;
    } ways[] = {
        {"Home", [this] { clickAsAHand(navItemButton(form->dxNavBar1ItemHome)); }, "PO-HOME-1", {}},
        {"the back arrow", [this] { clickAsAHand(form->dxTileControl1->findChild<QToolButton *>(QStringLiteral("BackButton"))); },
         "PO-BACK-2", {}},
        {"another tile", [this] { clickAsAHand(navItemButton(form->dxNavBar1ItemFileSettings)); }, "PO-TILE-3", {}},
        {"closing the window", [this] { form->close(); }, "PO-CLOSE-4", {QStringLiteral("Are you sure you want to exit?")}},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        if (form->dxTileControl1->activeDetailItem() && form->dxTileControl1->activeDetailItem() != form->dxTileControl1ItemTicket) {
            form->ActionHome->trigger();
            settle();
        }
        TypedSale sale;
        ASSERT_NO_FATAL_FAILURE(startASaleAndTypeItsOrder(QLatin1String(way.typed), sale));
        ASSERT_EQ(storedOrders(sale), QStringList{QString()}) << "not stored before leaving";

        answers->setButton(Ui::mbYes);
        const qsizetype before = answers->texts().size();
        way.leave();
        settle();
        EXPECT_EQ(answers->texts().mid(before), way.asked);
        EXPECT_NE(form->dxTileControl1->activeDetailItem(), form->dxTileControl1ItemTicket) << "left";
        EXPECT_EQ(storedOrders(sale), QStringList{QLatin1String(way.typed)}) << "the sale as typed";
    }
    EXPECT_FALSE(form->isVisible()) << "the window closed";
}

// The store a leave (or Save) asks for refused: told once, while the screen shows, and the screen
// stays with the sale as typed; the same way once the database is mended stores it.
TEST_P(LeavingTheRetailScreen, ARefusedStoreIsToldOnceAndKeepsTheScreenWithTheSaleUntilItIsStored)
{
    const struct {
        const char *name;
        std::function<void()> leave;
        Ui::TileItem *shownAfter;
    } ways[] = {
        {"Home", [this] { clickAsAHand(navItemButton(form->dxNavBar1ItemHome)); }, nullptr},
        {"the back arrow", [this] { clickAsAHand(form->dxTileControl1->findChild<QToolButton *>(QStringLiteral("BackButton"))); },
         nullptr},
        {"another tile", [this] { clickAsAHand(navItemButton(form->dxNavBar1ItemFileSettings)); }, form->dxTileControl1ItemSettings},
        // Not a way out, the same store: the screen's Save button clicked with the box not left.
        {"Save", [this] { clickAsAHand(qobject_cast<TFrameTicketRetail *>(form->dxTileControl1ItemTicket->detail())->cxButton5); },
         form->dxTileControl1ItemTicket},
    };
    Ui::TileItem *tile = form->dxTileControl1ItemTicket;
    int number = 0;
    for (const Refusal &refusal : refusals()) {
        for (const auto &way : ways) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(refusal.name), QLatin1String(way.name)).toStdString());
            const QString typed = QStringLiteral("PO-%1").arg(++number);
            TypedSale sale;
            ASSERT_NO_FATAL_FAILURE(startASaleAndTypeItsOrder(typed, sale));
            execute(QString::fromLatin1(refusal.refuse).arg(sale.table));
            shownAtBox.clear();
            qsizetype before = answers->texts().size();
            const qsizetype alertsBefore = ShownAlertTexts().size();
            way.leave();
            settle();
            ASSERT_NO_FATAL_FAILURE(expectToldOnceInTheSitesWords(answers->texts().mid(before), refusal));
            EXPECT_EQ(shownAtBox, QStringList{tile->text()}) << "told while the screen showed";
            EXPECT_EQ(ShownAlertTexts().mid(alertsBefore), QStringList()) << "no corner note beside the box";
            EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "the refused store keeps the screen";
            EXPECT_EQ(sale.screen->cxDBTextEditPurchaseOrder->text(), typed);
            EXPECT_EQ(sale.screen->DataModule()->QueryTicketInbound->fieldByName(QStringLiteral("purchase_order"))->asString(), typed)
                << "the sale as typed";

            execute(QString::fromLatin1(refusal.mend).arg(sale.table));
            EXPECT_EQ(storedOrders(sale), QStringList{QString()}) << "nothing of it stored while refused";
            before = answers->texts().size();
            way.leave();
            settle();
            EXPECT_EQ(answers->texts().mid(before), QStringList()) << "nothing told once mended";
            EXPECT_EQ(form->dxTileControl1->activeDetailItem(), way.shownAfter) << "left once stored";
            EXPECT_EQ(storedOrders(sale), QStringList{typed}) << "stored, as typed";
            if (way.shownAfter && way.shownAfter != tile) {
                form->ActionHome->trigger();
                settle();
            }
        }
    }
}

// Closing the window over a sale the database refuses: the box typed into hands its value over
// before "exit?" is asked, so the refusal is told once, before the question and never over it,
// and the program stays open on the screen with the sale; closed again once mended, it stores the
// sale and ends.
TEST_P(LeavingTheRetailScreen, ClosingTheWindowOverARefusedStoreKeepsTheProgramUntilItIsStored)
{
    const Refusal refusal = refusals().back();
    TypedSale sale;
    ASSERT_NO_FATAL_FAILURE(startASaleAndTypeItsOrder(QStringLiteral("PO-CLOSE"), sale));
    execute(QString::fromLatin1(refusal.refuse).arg(sale.table));
    answers->setButton(Ui::mbYes);
    qsizetype before = answers->texts().size();
    form->close();
    settle();
    QStringList told = answers->texts().mid(before);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.takeLast(), QStringLiteral("Are you sure you want to exit?"));
    ASSERT_NO_FATAL_FAILURE(expectToldOnceInTheSitesWords(told, refusal));
    EXPECT_TRUE(form->isVisible()) << "the program closed over the refused sale";
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), form->dxTileControl1ItemTicket);
    EXPECT_EQ(sale.screen->cxDBTextEditPurchaseOrder->text(), QStringLiteral("PO-CLOSE"));

    execute(QString::fromLatin1(refusal.mend).arg(sale.table));
    before = answers->texts().size();
    form->close();
    settle();
    EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Are you sure you want to exit?")});
    EXPECT_FALSE(form->isVisible()) << "closed once stored";
    EXPECT_EQ(storedOrders(sale), QStringList{QStringLiteral("PO-CLOSE")});
}

// The retail ticket editor keeps a stored sale's typed change the same way: leaving it, the store
// refused is told once and keeps the editor with the change as typed; once the database is mended,
// leaving asks about the change and Yes stores it.
TEST_P(LeavingTheRetailScreen, TheTicketEditorKeepsARefusedSaleAsTypedUntilItIsStored)
{
    TypedSale sale;
    ASSERT_NO_FATAL_FAILURE(startASaleAndTypeItsOrder(QStringLiteral("PO-FIRST"), sale));
    form->ActionHome->trigger();
    settle();
    ASSERT_EQ(storedOrders(sale), QStringList{QStringLiteral("PO-FIRST")});
    const Refusal refusal = refusals().front();
    Ui::TileItem *tile = form->dxTileControl1ItemEditorTickets;
    tile->click();
    settle();
    auto *editor = qobject_cast<TFrameEditorTicketRetail *>(tile->detail());
    ASSERT_NE(editor, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form, 5000));
    Ui::GridTableView *view = editor->GetFrameQGridTicketInbound()->cxGridFrameQGridDBTableView1;
    Data::Dataset *sales = view->dataSet();
    ASSERT_TRUE(sales->locate(QStringLiteral("serial_number"), sale.serial));
    settle();
    ASSERT_NE(TypeIntoCurrentCell(view, "driver", QStringLiteral("Sam Hill")), nullptr);
    settle();
    execute(QString::fromLatin1(refusal.refuse).arg(sale.table));

    answers->setButton(Ui::mbYes);
    qsizetype before = answers->texts().size();
    clickAsAHand(navItemButton(form->dxNavBar1ItemHome));
    settle();
    // The cell handed over as the editor is left stores the sale: its refusal is told, and no
    // question follows it.
    ASSERT_NO_FATAL_FAILURE(expectToldOnceInTheSitesWords(answers->texts().mid(before), refusal));
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), tile) << "the refused store keeps the editor";
    EXPECT_EQ(sales->fieldByName(QStringLiteral("driver"))->asString(), QStringLiteral("Sam Hill")) << "as typed";

    execute(QString::fromLatin1(refusal.mend).arg(sale.table));
    before = answers->texts().size();
    clickAsAHand(navItemButton(form->dxNavBar1ItemHome));
    settle();
    EXPECT_EQ(answers->texts().mid(before), QStringList{QStringLiteral("Save changes?")});
    EXPECT_EQ(form->dxTileControl1->activeDetailItem(), nullptr) << "left once stored";
    EXPECT_EQ(storedOrders(sale, QStringLiteral("driver")), QStringList{QStringLiteral("Sam Hill")});
}

VENDREL_ON_EVERY_ENGINE(LeavingTheRetailScreen);

} // namespace
