// The small reactions round the ticket of the agricultural weighing screen: which of today's
// totals is shown and printed, the date of the ticket list, the print of the totals or of the
// chosen tickets, the split-weigh window's reading, the panels' close buttons and the zone edit.
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QToolButton>

#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Print/GridPrintLink.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Agri/Data/DMTicketsAgriPrint.h"
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

namespace {

// The grouping list in its order: the level shown and the print button's image.
struct Grouping {
    int level;
    int printImage;
};
const Grouping Groupings[] = {{1, 3}, {0, 3}, {2, 3}, {3, 3}, {5, 3}, {6, 3}, {4, 32}};

const QString DateClause =
    QStringLiteral("WHERE { fn CONVERT(\"t1\".\"ticket_date_date\", DATE) } = { fn CONVERT(:ticket_date, DATE) }");

} // namespace

void TFrameTicketAgri::initTotals()
{
    connect(cxComboBoxDailyTotalsGroupByName, &QComboBox::currentIndexChanged, this, &TFrameTicketAgri::cxComboBox1PropertiesChange);
    connect(cxDateEditDailyTotalsFilterDate, &QDateEdit::editingFinished, this, &TFrameTicketAgri::cxDateEditFilterDatePropertiesCloseUp);
    connectHandler(ActionPrintTodaysTotals, &TFrameTicketAgri::ActionPrintTodaysTotalsExecute);
    connectHandler(ActionSplitWeighAdd, &TFrameTicketAgri::ActionSplitWeighAddExecute);
    const std::pair<Ui::LayoutGroup *, void (TFrameTicketAgri::*)()> panels[] = {
        {dxLayoutGroupInspector, &TFrameTicketAgri::dxLayoutGroupInspectorButton0Click},
        {dxLayoutGroupTodaysTotals, &TFrameTicketAgri::dxLayoutGroupTodaysTotalsButton0Click},
        {dxLayoutGroupWeighedIn, &TFrameTicketAgri::dxLayoutControl1GroupWeighedInButton0Click},
    };
    for (const auto &[panel, handler] : panels) {
        const int button = panel->addGroupButton(QStringLiteral("\u2715"));
        connect(panel, &Ui::LayoutGroup::groupButtonClicked, this, [this, button, handler](int index) {
            if (index == button)
                (this->*handler)();
        });
    }
    connect(cxDBLookupComboBoxZoneID, &QComboBox::currentTextChanged, this, &TFrameTicketAgri::cxDBLookupComboBoxZoneIDPropertiesChange);
    connect(cxDBLookupComboBoxZoneID, &QComboBox::currentIndexChanged, this,
            &TFrameTicketAgri::cxDBLookupComboBoxZoneIDPropertiesEditValueChanged);
    cxComboBox1PropertiesChange();
}

void TFrameTicketAgri::cxComboBox1PropertiesChange()
{
    Ui::GridPrintSettings &print = dxComponentPrinter1Link1->settings;
    print.pageHeaderLeft.clear();
    const int index = cxComboBoxDailyTotalsGroupByName->currentIndex();
    if (index >= 0 && index < int(std::size(Groupings))) {
        const Grouping &grouping = Groupings[index];
        for (int level = 0; level < cxGridTotalsByDate->levelCount(); ++level)
            cxGridTotalsByDate->setLevelVisible(level, level == grouping.level);
        Ui::ActionList::setImageIndex(ActionPrintTodaysTotals, grouping.printImage);
        print.pageHeaderLeft << cxGridTotalsByDate->levelName(grouping.level);
    }
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
    // Another grouping's IDs may need more of the page's width.
    fitLeftColumnSoon();
}

void TFrameTicketAgri::cxDateEditFilterDatePropertiesCloseUp()
{
    // A text that is no date fails here, before the list is touched: it keeps its filter. The
    // day goes to the statement in ISO form, which every engine reads as a date whatever the
    // desktop's short date looks like (a two-digit year would be read in the wrong century).
    const QDate day = cxDateEditDailyTotalsFilterDate->date();
    if (!day.isValid())
        throw VdError(QStringLiteral("'%1' is not a valid date").arg(cxDateEditDailyTotalsFilterDate->text()));
    if (auto *tickets = qobject_cast<Data::Query *>(FDMTicketsAgriPrint->DataSourceTicket->dataSet())) {
        tickets->close();
        tickets->macroByName(QStringLiteral("where_clause")).setAsRaw(DateClause);
        tickets->paramByName(QStringLiteral("ticket_date")).setAsString(day.toString(Qt::ISODate));
        tickets->open();
    }
    ApplyGridBestFit(cxGridTotalsByDate->activeView());
}

void TFrameTicketAgri::CollectSelectedTickets()
{
    SelectedTickets.clear();
    SelectedTicketNumbers.clear();
    Ui::GridTableView *view = cxGridTotalsByDateDBTableView[TicketListLevel];
    Data::Dataset *tickets = FDMTicketsAgriPrint->DataSourceTicket->dataSet();
    const Data::Field *serial = tickets && tickets->isActive() ? tickets->findField(QStringLiteral("serial_number")) : nullptr;
    if (!serial)
        return;
    const Data::Field *number = tickets->findField(QStringLiteral("ticket_number"));
    const auto add = [&](const QString &serialText, const QVariant &ticketNumber) {
        SelectedTickets << serialText;
        SelectedTicketNumbers.insert(serialText, ticketNumber.toInt());
    };
    const QList<int> selected = view->selectedRecordIndexes();
    if (selected.size() < 2) {
        if (tickets->isEmpty())
            add(QString(), 0);
        else
            add(serial->asString(), number ? number->value() : QVariant());
        return;
    }
    for (int record : selected)
        add(tickets->valueAt(record, serial).toString(), number ? tickets->valueAt(record, number) : QVariant());
    SelectedTickets.sort();
}

void TFrameTicketAgri::ActionPrintTodaysTotalsExecute()
{
    if (cxGridTotalsByDate->activeView() != cxGridTotalsByDateDBTableView[TicketListLevel]) {
        dxComponentPrinter1->preview(this);
        return;
    }
    CollectSelectedTickets();
    // An empty list has no ticket to show.
    SelectedTickets.removeAll(QString());
    FDMTicketsAgriPrint->PrintTickets(SelectedTickets);
}

void TFrameTicketAgri::ActionSplitWeighAddExecute()
{
    if (auto *window = qobject_cast<TFormSplitWeigh *>(SplitWeighWindow.data()))
        window->AddWeight(QString::number(CurrentWeight));
}

void TFrameTicketAgri::dxLayoutGroupInspectorButton0Click()
{
    dxLayoutGroupInspector->setVisible(false);
    dxLayoutSplitterTodaysTotals->setVisible(false);
}

void TFrameTicketAgri::dxLayoutGroupTodaysTotalsButton0Click()
{
    dxLayoutSplitterTodaysTotals->setVisible(false);
    dxLayoutGroupTodaysTotals->setVisible(false);
}

void TFrameTicketAgri::dxLayoutControl1GroupWeighedInButton0Click()
{
    dxLayoutSplitterWeighedIn->setVisible(false);
    dxLayoutGroupWeighedIn->setVisible(false);
    dxLayoutItemBtnWeighIn->setVisible(false);
}

void TFrameTicketAgri::zoneWriteThrough()
{
    QComboBox *box = cxDBLookupComboBoxZoneID;
    Data::Dataset *pad = DataSourceTicketScratchPad->dataSet();
    if (!pad || !pad->isEditing() || !box->hasFocus())
        return;
    Data::Field *zone = pad->findField(QStringLiteral("zone"));
    if (!zone)
        return;
    // The box's own link has posted its value; a typed zone that is not listed still reaches
    // the ticket whole.
    const QString editing = box->currentText();
    if (zone->asString().size() != editing.size())
        zone->setAsString(editing);
}

void TFrameTicketAgri::cxDBLookupComboBoxZoneIDPropertiesChange()
{
    zoneWriteThrough();
}

void TFrameTicketAgri::cxDBLookupComboBoxZoneIDPropertiesEditValueChanged()
{
    zoneWriteThrough();
}
