// The ticket-table chooser: the "Destination Table" window of a move, with the register's first
// table preselected.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTimer>

#include "Database/Lookups/DMLookupTables.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "TicketsFixture.h"
#include "Tickets/Data/Dialogs/FrameLayoutSelectTicketTable.h"

namespace {

// Answers the chooser window while it lives: notes what it offers and presses OK.
class ChooserAnswer {
public:
    ChooserAnswer()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *window = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            auto *frame = window ? window->findChild<TFrameLayoutSelectTicketTable *>() : nullptr;
            if (!frame)
                return;
            title = window->windowTitle();
            offered = frame->cxLookupComboBoxTicketTable->currentText();
            count = frame->cxLookupComboBoxTicketTable->count();
            header = frame->dxFormattedLabelHeader->markup();
            frame->cxButtonOK->click();
        });
        m_timer.start();
    }
    QString title;
    QString offered;
    QString header;
    int count = -1;

private:
    QTimer m_timer;
};

class TicketTableChooser : public TicketMovesFixture, public testing::WithParamInterface<TicketEngine> {
protected:
    TicketEngine engine() const override { return GetParam(); }
    void SetUp() override
    {
        TicketMovesFixture::SetUp();
        if (IsSkipped())
            return;
        if (!DMLookupTables)
            DMLookupTables = new TDMLookupTables;
        DMLookupTables->LoadTicketTables();
    }
};

} // namespace

TEST_P(TicketTableChooser, MoveOffersTheFirstTableOfTheRegisterAndMovesThere)
{
    Data::MemTable *tables = DMLookupTables->FDMemTableTicketNumber;
    ASSERT_GE(tables->recordCount(), 2);
    tables->first();
    const QString first = tables->fieldByName("table_name")->asString();
    const QString firstShown = tables->fieldByName("description")->asString();
    // The register stands on another table: the window still offers the first.
    tables->last();
    answerer->setButton(Ui::mbYes);
    // Other tests of this program answer the move through the hook and leave it empty.
    TDMTickets::DestinationChooser() = [](TDMTickets &) { return ChooseDestinationTable(); };
    ChooserAnswer chooser;
    tickets->MoveTickets({saved.at(0)}, false);
    EXPECT_EQ(chooser.title, "Destination Table");
    EXPECT_EQ(chooser.header, "Select the destination table.");
    EXPECT_EQ(chooser.offered, firstShown.isEmpty() ? first : firstShown);
    EXPECT_EQ(chooser.count, tables->recordCount());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE gross = 30000").arg(first)), first == "tickets_a" ? 2 : 1)
        << "moved (or copied) into the first table";
}

TEST_P(TicketTableChooser, AnEmptyRegisterGivesNoTableOnOk)
{
    DMLookupTables->FDMemTableTicketNumber->emptyDataSet();
    ChooserAnswer chooser;
    EXPECT_EQ(ChooseDestinationTable(), QString());
    EXPECT_EQ(chooser.count, 0);
    EXPECT_EQ(chooser.title, "Destination Table");
}

INSTANTIATE_TEST_SUITE_P(Engines, TicketTableChooser, testing::Values(TicketEngine::SQLite), ticketEngineName);
