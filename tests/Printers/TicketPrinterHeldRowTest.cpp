// The Ticket Printers tile over a row another computer holds past the site's lock wait: the
// window answers while the row waits, the clerk is told once in the words every list uses (not
// the engine's), the typed row stays on the page with nothing left pending, and once the row is
// let go the same row goes in; a delete of the held row is told once and the row stays.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "MasterData/Modules/MasterDataFixture.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Reports/Screens/FrameEditorTicketPrinter.h"
#include "Reports/Screens/TicketPrinterEditorScreen.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Shell/TileScreens.h"
#include "TicketPrinterFixture.h"
#include "support/Operator/CancelledBeside.h"
#include "support/Operator/WindowAnswers.h"
#include "support/SecondSession.h"

namespace {

class TicketPrinterHeldRow : public TicketPrinterFixture, public testing::WithParamInterface<TestEngine> {
protected:
    void SetUp() override
    {
        TicketPrinterFixture::SetUp();
        if (GetParam() == TestEngine::PostgreSQL)
            VENDREL_REQUIRE_SERVER(TestEnvironment::postgres());
        if (GetParam() == TestEngine::MariaDB)
            VENDREL_REQUIRE_SERVER(TestEnvironment::mariadb());
        switch (GetParam()) {
        case TestEngine::SQLite: useFreshSqliteFile(); break;
        case TestEngine::PostgreSQL: ASSERT_TRUE(useServer(ScratchDatabase::Engine::PostgreSQL)); break;
        case TestEngine::MariaDB: ASSERT_TRUE(useServer(ScratchDatabase::Engine::MariaDB)); break;
        }
        if (atTheSiteLockWait())
            editDataSource([&](TFDConnectionSettings &settings) { settings.ODBCAdvanced += SiteLockWait(GetParam()); });
        connectAndRegister();
        RegisterTicketPrinterEditorScreen();
        host = std::make_unique<QWidget>();
        host->resize(1366, 768);
        host->show();
        ready = true;
    }

    void TearDown() override
    {
        other.reset();
        if (page)
            leave();
        host.reset();
        TileScreens::Unregister(QStringLiteral("TFrameEditorTicketPrinter"));
        TicketPrinterFixture::TearDown();
    }

    // Whether the data source carries the site's short lock wait (else the program's own).
    virtual bool atTheSiteLockWait() const { return true; }

    // The tile opened as the main window opens it, on the row it made for the ticket table;
    // another computer holds that row from then on.
    void openHeld()
    {
        screen = TileScreens::Find(QStringLiteral("TFrameEditorTicketPrinter"));
        ASSERT_NE(screen, nullptr);
        context = {};
        context.mainWindow = host.get();
        page = static_cast<TFrameEditorTicketPrinter *>(screen->create(context));
        page->setParent(host.get());
        page->resize(host->size());
        page->show();
        screen->afterShow(page, context);
        page->dxLayoutControl1->rebuildIfPending();
        QApplication::processEvents();
        rows = page->GetDataSource()->dataSet();
        ASSERT_EQ(rows->recordCount(), 1) << "the ticket table's row";
        rowId = rows->fieldByName(QStringLiteral("row_id"))->asInteger();
        storedBefore = stored();
        other = std::make_unique<HeldByOtherComputer>(*module->GetConnection());
        other->hold(QStringLiteral("SELECT row_id FROM vndrel30_ticket_number_printer"));
        told = answerer->texts().size();
    }

    // The clerk types the description over the box's text, key by key, and saves the row with
    // the navigator's Post; whether anything went up through the toolkit's code.
    bool typeAndSave(const QString &description)
    {
        QLineEdit *box = page->cxDBTextEditPrinterDescription;
        host->activateWindow();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, description);
        emit box->editingFinished();
        try {
            page->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post);
            QApplication::processEvents();
        } catch (...) {
            return true;
        }
        return false;
    }

    QString stored()
    {
        return scalar(module->GetConnection(), QStringLiteral("SELECT description FROM vndrel30_ticket_number_printer WHERE row_id = %1").arg(rowId))
            .toString();
    }
    QStringList toldSince() const { return answerer->texts().mid(told); }

    void leave()
    {
        screen->beforeFree(page, context);
        delete page;
        page = nullptr;
        screen->refreshLookups(context);
    }
    // The clerk leaves the tile as the main window does, answering its question with `answer`.
    bool leaveAnswering(Ui::MsgDlgBtn answer)
    {
        answerer->setButton(answer);
        const bool left = screen->beforeLeave(page, context);
        answerer->setButton(Ui::mbOK);
        if (left)
            leave();
        return left;
    }

    // The typed row open again with its text and no change left pending (it would go in behind
    // the clerk's back); while held, nothing of it was stored.
    void expectTheTypedRowKeptAndNothingStored()
    {
        EXPECT_TRUE(rows->isEditing()) << "the typed row is not open to be saved again";
        EXPECT_EQ(rows->fieldByName(QStringLiteral("description"))->asString(), "Front desk") << "the typed text stays";
        EXPECT_EQ(page->cxDBTextEditPrinterDescription->text(), "Front desk") << "the box shows what was typed";
        EXPECT_FALSE(rows->updatesPending()) << "a change left pending goes in behind the clerk's back";
        other->letGo();
        EXPECT_EQ(stored(), storedBefore) << "stored while held";
    }

    bool ready = false;
    std::unique_ptr<QWidget> host;
    const TTileScreen *screen = nullptr;
    TTileScreenContext context;
    TFrameEditorTicketPrinter *page = nullptr;
    Data::Dataset *rows = nullptr;
    int rowId = 0;
    QString storedBefore;
    std::unique_ptr<HeldByOtherComputer> other;
    qsizetype told = 0;
};

TEST_P(TicketPrinterHeldRow, ASaveIsToldOnceInTheListsWordsKeepsTheRowAndLeavingStoresIt)
{
    ASSERT_TRUE(ready);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(openHeld());
    WindowAnswers::longestStallMs();
    EXPECT_FALSE(typeAndSave(QStringLiteral("Front desk")));
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the row waited";
    EXPECT_EQ(toldSince(), QStringList{QString::fromLatin1(TDMRowsBeside::RowInUseMessage)}) << toldSince().join(" | ").toStdString();
    expectTheTypedRowKeptAndNothingStored();

    EXPECT_TRUE(leaveAnswering(Ui::mbYes));
    EXPECT_EQ(toldSince(), (QStringList{QString::fromLatin1(TDMRowsBeside::RowInUseMessage), QStringLiteral("Save changes?")}))
        << toldSince().join(" | ").toStdString();
    EXPECT_EQ(stored(), "Front desk");
}

// The row's printer, bins and copies, chosen in their lists, go through the same Post. Held, the
// row stays open with each as chosen (a printer chosen sets the row's bins and description, so
// the order the typed values come back in matters), the clerk is told once, and once the row is
// let go the same Post stores them all. Over a printer with bins, and one without.
TEST_P(TicketPrinterHeldRow, APrinterRowsChoicesStayAsChosenAfterAHeldSaveAndGoInOnceFree)
{
    ASSERT_TRUE(ready);
    struct Choice {
        const char *printer;
        const char *bin1;
        const char *bin2;
        int copies;
    };
    // Each a change of the stored printer: Label first, then Office again with bins of its own.
    for (const Choice &choice : {Choice{"Label", "", "", 2}, Choice{"Office", "Manual", "Tray 1", 3}}) {
        SCOPED_TRACE(choice.printer);
        ASSERT_NO_FATAL_FAILURE(openHeld());
        const auto choose = [](QComboBox *combo, const QString &text) {
            const int index = combo->findText(text);
            ASSERT_GE(index, 0) << text.toStdString();
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        };
        ASSERT_NO_FATAL_FAILURE(choose(page->cxDBLookupComboBoxPrinterName, QString::fromLatin1(choice.printer)));
        if (*choice.bin1) {
            ASSERT_NO_FATAL_FAILURE(choose(page->cxDBLookupComboBoxBin1, QString::fromLatin1(choice.bin1)));
            ASSERT_NO_FATAL_FAILURE(choose(page->cxDBLookupComboBoxBin2, QString::fromLatin1(choice.bin2)));
        }
        page->cxDBSpinEditTicketCopies->setValue(choice.copies);
        emit page->cxDBSpinEditTicketCopies->editingFinished();
        const auto expectAsChosen = [&] {
            EXPECT_EQ(rows->fieldByName(QStringLiteral("printer_name"))->asString(), choice.printer);
            EXPECT_EQ(rows->fieldByName(QStringLiteral("description"))->asString(), choice.printer);
            EXPECT_EQ(rows->fieldByName(QStringLiteral("bin1"))->asString(), choice.bin1);
            EXPECT_EQ(rows->fieldByName(QStringLiteral("bin2"))->asString(), choice.bin2);
            EXPECT_EQ(rows->fieldByName(QStringLiteral("copies"))->asInteger(), choice.copies);
        };
        expectAsChosen();
        const auto post = [&] {
            try {
                page->cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post);
                QApplication::processEvents();
            } catch (...) {
                ADD_FAILURE() << "the toolkit's code saw the refusal";
            }
        };
        post();
        EXPECT_EQ(toldSince(), QStringList{QString::fromLatin1(TDMRowsBeside::RowInUseMessage)}) << toldSince().join(" | ").toStdString();
        EXPECT_TRUE(rows->isEditing()) << "the chosen row is not open to be saved again";
        EXPECT_FALSE(rows->updatesPending());
        expectAsChosen();
        EXPECT_EQ(page->cxDBLookupComboBoxPrinterName->currentText(), choice.printer) << "the list shows the printer chosen";
        EXPECT_EQ(page->cxDBSpinEditTicketCopies->value(), choice.copies);
        other->letGo();
        EXPECT_EQ(stored(), storedBefore) << "stored while held";

        post();
        EXPECT_FALSE(rows->isEditing());
        EXPECT_EQ(scalar(module->GetConnection(), QStringLiteral("SELECT COUNT(*) FROM vndrel30_ticket_number_printer WHERE row_id = %1 AND "
                                                                 "printer_name = '%2' AND description = '%2' AND COALESCE(bin1, '') = '%3' AND "
                                                                 "COALESCE(bin2, '') = '%4' AND copies = %5")
                                                      .arg(rowId)
                                                      .arg(QLatin1String(choice.printer), QLatin1String(choice.bin1), QLatin1String(choice.bin2))
                                                      .arg(choice.copies))
                      .toInt(),
                  1);
        other.reset();
        leave();
    }
}

TEST_P(TicketPrinterHeldRow, ADeleteIsToldOnceAndTheRowStays)
{
    ASSERT_TRUE(ready);
    WindowAnswers answers;
    ASSERT_TRUE(answers.listening()) << answers.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(openHeld());
    WindowAnswers::longestStallMs();
    page->ActionFileDelete->trigger();
    QApplication::processEvents();
    EXPECT_LT(WindowAnswers::longestStallMs(), 1000) << "the window did not answer while the delete waited";
    QStringList words = toldSince();
    words.removeAll(QStringLiteral("Delete record?"));
    EXPECT_EQ(words, QStringList{QString::fromLatin1(TDMRowsBeside::DeleteInUseMessage)}) << words.join(" | ").toStdString();
    EXPECT_FALSE(rows->updatesPending());
    EXPECT_TRUE(rows->locate(QStringLiteral("row_id"), rowId)) << "the held row left the page";
    other->letGo();
    EXPECT_EQ(rowCount(QStringLiteral("row_id = %1").arg(rowId)), 1) << "deleted while held";
}

// Cancel while the row waits on the other computer: nothing stored, nothing told, the typed row
// on the page; leaving asks about it, and No leaves the row as it is stored.
class TicketPrinterHeldRowCancelled : public TicketPrinterHeldRow {
protected:
    bool atTheSiteLockWait() const override { return false; }
};

TEST_P(TicketPrinterHeldRowCancelled, CancelStoresNothingKeepsTheRowAndLeavingAsks)
{
    ASSERT_TRUE(ready);
    ASSERT_NO_FATAL_FAILURE(openHeld());
    ExpectCancelledBesideTheWindow([&] { EXPECT_FALSE(typeAndSave(QStringLiteral("Front desk"))); }, QStringLiteral("Saving the record..."),
                                   GetParam() == TestEngine::PostgreSQL ? 3000 : 12000);
    EXPECT_EQ(toldSince(), QStringList()) << toldSince().join(" | ").toStdString();
    expectTheTypedRowKeptAndNothingStored();

    EXPECT_TRUE(leaveAnswering(Ui::mbNo));
    EXPECT_EQ(toldSince(), QStringList{QStringLiteral("Save changes?")}) << toldSince().join(" | ").toStdString();
    EXPECT_EQ(stored(), storedBefore) << "No stored the row";
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketPrinterHeldRow, testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB),
                         EngineName);
INSTANTIATE_TEST_SUITE_P(Engines, TicketPrinterHeldRowCancelled,
                         testing::Values(TestEngine::SQLite, TestEngine::PostgreSQL, TestEngine::MariaDB), EngineName);

} // namespace
