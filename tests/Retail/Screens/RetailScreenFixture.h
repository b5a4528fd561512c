#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/CustomMessageDialogForm.h"
#include "Helper/Ui/MenuImages.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/OpenCells.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Retail/Data/RetailFixture.h"
#include "Retail/Screens/FrameTicketRetail.h"
#include "support/Operator/GridCell.h"

// The retail screen over the retail fixture's database ("tickets_a" the ticket table, "T3" the
// selling unit), with the program's image lists and message dialog form; each test starts from
// the screen as designed.
class RetailScreenFixture : public RetailFixture {
protected:
    void SetUp() override
    {
        RetailFixture::SetUp();
        if (IsSkipped())
            return;
        QDir(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(QStringLiteral("FrameTicketRetail"))).removeRecursively();
        Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
        MenuImages = new TMenuImages;
        TFrameTicketRetail::KeptTicketTotal = Data::Decimal();
        // The retail module makes the sale tables the tests fill before the screen opens.
        makeRetail();
        retail.reset();
    }
    void TearDown() override
    {
        screen.reset();
        delete MenuImages;
        MenuImages = nullptr;
        RetailFixture::TearDown();
    }

    void makeScreen() { screen.reset(Ui::Create<TFrameTicketRetail>(nullptr)); }

    // Weigh-out settings changed before the screen reads them.
    void changeSettings(const std::function<void(TWeighOutSettings &)> &change)
    {
        TWeighOutSettings settings;
        change(settings);
        settings.Save();
    }

    // A sale of "tickets_a" in that state, with lines of those totals; its serial number.
    int storeSale(int serial, int state, const QList<QVariant> &lineTotals = {}, const QDate &day = QDate::currentDate())
    {
        db()->execSQL("INSERT INTO tickets_a (serial_number, ml_uuid, ticket_date, ticket_date_date, parent_serial_number, ticket_number, gross, tare, net) "
                      "VALUES (:s, { fn CONVERT(:u, uuid) }, :d, :dd, :p, :n, 9000, 3000, 6000)",
                      {serial, QUuid::createUuid().toString(QUuid::WithoutBraces), QDateTime(day, QTime(10, 0)), day, state, serial});
        int line = 0;
        for (const QVariant &total : lineTotals)
            db()->execSQL("INSERT INTO tickets_a_item (parent_serial_number, ticket_number, gross, tare, net, item_qty, item_tare, item_net, "
                          "item_sub_total, item_tax_total, item_total) VALUES (:p, :n, 9000, 3000, 6000, 9.0, 3.0, 6.0, :t, 0, :t)",
                          {serial, ++line, total});
        return serial;
    }

    Data::Query *headers() { return screen->DataModule()->QueryTicketInbound; }
    Data::Query *items() { return screen->DataModule()->QueryTicketItem; }
    void goToSale(int serial) { ASSERT_TRUE(headers()->locate(QStringLiteral("serial_number"), serial)); }

    // The screen shown at 1366 x 768 on open sale `serial`, stored with one line of 9000 less 3000.
    void showOpenSaleWithOneLine(int serial)
    {
        storeSale(serial, -1, {10.00});
        ASSERT_NO_FATAL_FAILURE(showSale(serial));
    }
    // The screen shown at 1366 x 768 on stored sale `serial` of one line.
    void showSale(int serial)
    {
        makeScreen();
        screen->resize(1366, 768);
        screen->show();
        goToSale(serial);
        ASSERT_EQ(items()->recordCount(), 1);
    }

    // The gross typed key by key into the current line's cell of the lines list, Enter, and Save.
    void typeTheLinesGrossAndSave(const QString &gross)
    {
        ASSERT_NO_FATAL_FAILURE(typeTheLinesGross(gross));
        screen->ActionSaveTicket->trigger();
    }
    // The same without the Save: the line waits, being edited.
    void typeTheLinesGross(const QString &gross)
    {
        Ui::GridTableView *lines = screen->TicketItemGrid()->cxGridFrameQGridDBTableView1;
        Ui::GridColumn *column = lines->findColumnByFieldName(QStringLiteral("gross"));
        ASSERT_NE(column, nullptr);
        QTableView *table = lines->table();
        const QModelIndex cell = table->model()->index(items()->recNo() - 1, int(lines->columns().indexOf(column)));
        QApplication::setActiveWindow(screen.get());
        QLineEdit *line = OpenCellForTyping(table, cell);
        ASSERT_NE(line, nullptr) << "the cell opens no editor";
        line->parentWidget()->setFocus();
        line->selectAll();
        QTest::keyClicks(line->parentWidget(), gross);
        QTest::keyClick(line->parentWidget(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !Data::CellOpenOver(items()); }, 5000)) << "Enter closes the cell";
        ASSERT_EQ(items()->fieldByName("gross")->asString(), gross);
    }

    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
        return condition();
    }

    std::unique_ptr<TFrameTicketRetail> screen;
};
