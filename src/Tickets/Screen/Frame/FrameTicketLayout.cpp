// The weighing screen's controls and their places: the lists on the left (inspector, incomplete
// tickets, the outside terminal's transactions, daily totals), the ticket on the right (commands,
// number, weight, header fields).
#include "Tickets/Screen/Frame/FrameTicket.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Grid/GridChartView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Tickets/Screen/Frame/FrameTicketParts.h"
#include "Tickets/Screen/Shared/PadWaitNote.h"
#include "Tickets/Screen/Shared/WeighingControls.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Screen/Shared/WeightPanel.h"

namespace {

// Builds a split button: a text-only face that runs a command, and an arrow that opens a menu. The
// caller adds the menu and the action, because the button comes back with neither. The weigh-in
// button gets its caption from a default action, while the weigh-out button sets its own.
QToolButton *menuButton(const char *name, QWidget *parent)
{
    auto *button = Named(new QToolButton(parent), name);
    // In this mode a click on the face and a click on the arrow are separate events. The weigh-out
    // button depends on that: its clicked signal completes the ticket, and opening its menu must
    // not do so.
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A floor and not a fixed size, so a longer caption can still widen the button while a short
    // one keeps a usable target.
    button->setMinimumSize(90, 28);
    return button;
}

// Adds a group under the parent and lets its caption decide on the frame. "New Group" gives a
// frameless group, while captions such as "Inspector" or "Daily Totals" leave the frame setting
// alone. The caption itself stays visible, so callers that want a bare row must also call
// setCaptionVisible(false). Rewording "New Group" at a call brings the frame back there.
Ui::LayoutGroup *plainGroup(Ui::LayoutGroup *parent, const char *name, const QString &caption,
                            Ui::LayoutGroup::Direction direction = Ui::LayoutGroup::Direction::Vertical)
{
    Ui::LayoutGroup *group = parent->addGroup(QLatin1String(name), caption);
    group->setDirection(direction);
    // The groups that only arrange a row ("New Group") carry no frame: the frames' margins
    // would push the screen past a 768-pixel screen's height.
    if (caption == QLatin1String("New Group"))
        group->setShowBorder(false);
    return group;
}

} // namespace

// Creates the widgets and data sources and wires the buttons to their actions, but gives nothing a
// place. It has to run before createLayout, which hands these pointers to the layout items. The
// actions and popup menus must exist already, since their captions, tooltips and signals are used
// here without a null check. The widgets made here directly are children of the screen, which
// deletes them.
void TFrameTicket::createControls()
{
    // The sources start without a dataset, so code that reads them early must allow for that. For
    // example, incompleteTicketCount returns 0 while DataSourceTicketInbound has no dataset or a
    // closed one.
    const auto source = [this](const char *name) { return Named(new Data::DataSource(this), name); };
    DataSourceTruck_ = source("DataSourceTruck_");
    DataSourceTrailer1_ = source("DataSourceTrailer1_");
    DataSourceTrailer2_ = source("DataSourceTrailer2_");
    DataSourceCustomer_ = source("DataSourceCustomer_");
    DataSourceContract_ = source("DataSourceContract_");
    DataSourceItems_ = source("DataSourceItems_");
    DataSourceMaterial_ = source("DataSourceMaterial_");
    DataSourcePlacedAt_ = source("DataSourcePlacedAt_");
    DataSourceStation_ = source("DataSourceStation_");
    _DataSourceItemTotals = source("_DataSourceItemTotals");
    DataSourceZone_ = source("DataSourceZone_");
    DataSourceTicketScratchPad = source("DataSourceTicketScratchPad");
    DataSourceTicketInbound = source("DataSourceTicketInbound");

    // This box is created as a child of the screen, but createRightSide moves it into a holder
    // widget of its own.
    cxLookupComboBoxScaleName = Named(new QComboBox(this), "cxLookupComboBoxScaleName");
    cxLookupComboBoxScaleName->setMinimumWidth(160);
    cxDBLookupComboBoxWeighedBy = MakeLookupCombo("cxDBLookupComboBoxWeighedBy", this);
    cxButtonWeighIn = menuButton("cxButtonWeighIn", this);
    // With a default action the button takes over the action's text, tooltip and enabled state and
    // follows later changes, so no further wiring is needed.
    cxButtonWeighIn->setDefaultAction(ActionAddInboundTicket);
    cxButtonWeighIn->setMenu(dxBarPopupMenuWeighIn);
    // A push button has no default action, so the caption is copied once and the click is passed
    // on by a connection. A later change of the action's text does not reach the button. The New
    // Ticket and Print Incomplete Tickets buttons work the same way.
    cxButtonTare = Named(new QPushButton(ActionTareIn->text(), this), "cxButtonTare");
    connect(cxButtonTare, &QPushButton::clicked, ActionTareIn, &QAction::trigger);
    cxButtonTicketNew = Named(new QPushButton(ActionFileNew->text(), this), "cxButtonTicketNew");
    connect(cxButtonTicketNew, &QPushButton::clicked, ActionFileNew, &QAction::trigger);
    cxButtonPrint = menuButton("cxButtonPrint", this);
    cxButtonPrint->setMenu(dxBarPopupMenuPrint);
    // The label takes markup, so the bold tags are formatting and not text. This is what shows
    // until a ticket number is set.
    dxFormattedLabelTicketNumber = Named(new Ui::MarkupLabel(QStringLiteral("[B]New[/B]"), this), "dxFormattedLabelTicketNumber");

    dxGaugeControl1DigitalScale1 = MakeWeightGauge(dxGaugeControl1, this);
    cxButtonScaleLockWeight = Named(new QPushButton(QStringLiteral("Lock"), this), "cxButtonScaleLockWeight");
    cxButtonScaleLockWeight->setToolTip(QStringLiteral("Lock Weight"));
    // Checkable, so the button itself holds the locked state: it stays down after one click and
    // comes up with the next.
    cxButtonScaleLockWeight->setCheckable(true);
    cxCheckBoxManualScaleWeight = Named(new QCheckBox(QStringLiteral("M"), this), "cxCheckBoxManualScaleWeight");
    cxCheckBoxManualScaleWeight->setToolTip(QStringLiteral("A=Auto, M=Manual"));
    // Starts disabled, so the operator cannot switch to manual weight until other code allows it.
    // It goes through the same helper that enables the weigh-out button.
    Ui::LayoutControl::setControlEnabled(cxCheckBoxManualScaleWeight, false);
    // The scale's unit once a scale is chosen; no word of its own before (a site without a scale
    // would read "Unit" beside the weight).
    cxLabelUnits = Named(new QLabel(this), "cxLabelUnits");
    cxLabelNoData = MakeScaleNoteLabel(this);
    LabelTareValue = MakeWeightFigure("LabelTareValue", this);
    LabelNetWtValue = MakeWeightFigure("LabelNetWtValue", this);
    LabelAllowed = MakeWeightFigure("LabelAllowed", this);
    LabelOverUnderValue = MakeWeightFigure("LabelOverUnderValue", this);
    // The object name differs from the member's name, so a search by object name has to ask for
    // "LabelGross3".
    grossInTicketUnitLabel = Named(new QLabel(this), "LabelGross3");

    cxDBLookupComboBoxTruckID = MakeLookupCombo("cxDBLookupComboBoxTruckID", this);
    cxDBLookupComboBoxVehicleType = MakeLookupCombo("cxDBLookupComboBoxVehicleType", this);
    cxDBLookupComboBoxOwner = MakeLookupCombo("cxDBLookupComboBoxOwner", this);
    cxDBLookupComboBoxDriver = MakeLookupCombo("cxDBLookupComboBoxDriver", this);
    // The truck's tare box and the two trailer tare boxes are plain line edits. They get their
    // common width and edit handler in the loops at the end of this method.
    cxDBTextEditTare = Named(new QLineEdit(this), "cxDBTextEditTare");
    cxDBLookupComboBoxTrailer1 = MakeLookupCombo("cxDBLookupComboBoxTrailer1", this);
    cxDBLookupComboBoxCarrierTrailer1 = MakeLookupCombo("cxDBLookupComboBoxCarrierTrailer1", this);
    cxDBTextEditTrailer1Tare = Named(new QLineEdit(this), "cxDBTextEditTrailer1Tare");
    cxDBLookupComboBoxTrailer2 = MakeLookupCombo("cxDBLookupComboBoxTrailer2", this);
    cxDBLookupComboBoxCarrierTrailer2 = MakeLookupCombo("cxDBLookupComboBoxCarrierTrailer2", this);
    cxDBTextEditTrailer2Tare = Named(new QLineEdit(this), "cxDBTextEditTrailer2Tare");
    cxDBLookupComboBoxCustomerID = MakeLookupCombo("cxDBLookupComboBoxCustomerID", this);
    cxDBLookupComboBoxContractID = MakeLookupCombo("cxDBLookupComboBoxContractID", this);
    cxDBLookupComboBoxCompanyID = MakeLookupCombo("cxDBLookupComboBoxCompanyID", this);
    cxDBLookupComboBoxPurchaseOrder = MakeLookupCombo("cxDBLookupComboBoxPurchaseOrder", this);
    cxDBLookupComboBoxItemID = MakeLookupCombo("cxDBLookupComboBoxItemID", this);
    cxDBLabelItemDescription = MakeDescriptionLabel("cxDBLabelItemDescription", this);
    cxDBLabelLoadsToday = Named(new QLabel(this), "cxDBLabelLoadsToday");
    cxDBLabelQuantityToday = Named(new QLabel(this), "cxDBLabelQuantityToday");
    cxDBLabelPlanQuantity = Named(new QLabel(this), "cxDBLabelPlanQuantity");
    cxDBLabelLoadsToDate = Named(new QLabel(this), "cxDBLabelLoadsToDate");
    cxDBLabelQuantityToDate = Named(new QLabel(this), "cxDBLabelQuantityToDate");
    cxDBLabelBalance = Named(new QLabel(this), "cxDBLabelBalance");
    cxDBProgressBarPctComplete = Named(new QProgressBar(this), "cxDBProgressBarPctComplete");
    cxDBLookupComboBoxMaterialCode = MakeLookupCombo("cxDBLookupComboBoxMaterialCode", this);
    cxDBLabelMaterialDescription = MakeDescriptionLabel("cxDBLabelMaterialDescription", this);
    cxDBTextEditItemQty2 = Named(new QLineEdit(this), "cxDBTextEditItemQty2");
    cxDBLabelItemUom = Named(new QLabel(this), "cxDBLabelItemUom");
    cxDBLookupComboBoxSource = MakeLookupCombo("cxDBLookupComboBoxSource", this);
    cxDBLabelSourceDescription = MakeDescriptionLabel("cxDBLabelSourceDescription", this);
    cxLookupComboBoxTicketTable = Named(new QComboBox(this), "cxLookupComboBoxTicketTable");
    cxDBLookupComboBoxUnitID = MakeLookupCombo("cxDBLookupComboBoxUnitID", this);
    cxDBLookupComboBoxZoneID = MakeLookupCombo("cxDBLookupComboBoxZoneID", this);
    cxDBLabelZoneDescription = MakeDescriptionLabel("cxDBLabelZoneDescription", this);
    cxDBLookupComboBoxPlacedAt = MakeLookupCombo("cxDBLookupComboBoxPlacedAt", this);
    cxDBLookupComboBoxStation = MakeLookupCombo("cxDBLookupComboBoxStation", this);
    cxDBMemoNote = Named(new QPlainTextEdit(this), "cxDBMemoNote");
    // Room for five lines of text plus 10 pixels: with a line spacing of 16 the height is 16 * 5 +
    // 10 = 90. It is worked out once from the font at creation, so a later font change does not
    // resize the box.
    cxDBMemoNote->setFixedHeight(cxDBMemoNote->fontMetrics().lineSpacing() * 5 + 10);

    // This box decides which table the list of waiting tickets is read from.
    // GetLookupListTableName takes the name from the current row of the source in the box's
    // "listSource" property, or else from the current item's data. While that gives an empty name,
    // openInboundList leaves the query as it is and the print action does nothing.
    cxLookupComboBoxTicketInboundTableName = Named(new QComboBox(this), "cxLookupComboBoxTicketInboundTableName");
    cxButtonPrintInbound = Named(new QPushButton(ActionPrintInboundTickets->text(), this), "cxButtonPrintInbound");
    connect(cxButtonPrintInbound, &QPushButton::clicked, ActionPrintInboundTickets, &QAction::trigger);
    // The button shows only a sign, so its meaning comes from the action's tooltip, copied here
    // once. The action must have its tooltip by now.
    cxButtonIncompleteExpandAll = Named(new QPushButton(QStringLiteral("+"), this), "cxButtonIncompleteExpandAll");
    cxButtonIncompleteExpandAll->setToolTip(ActionIncompleteExpandAll->toolTip());
    connect(cxButtonIncompleteExpandAll, &QPushButton::clicked, ActionIncompleteExpandAll, &QAction::trigger);
    cxButtonIncompleteCollapseAll = Named(new QPushButton(QStringLiteral("-"), this), "cxButtonIncompleteCollapseAll");
    cxButtonIncompleteCollapseAll->setToolTip(ActionIncompleteCollapseAll->toolTip());
    connect(cxButtonIncompleteCollapseAll, &QPushButton::clicked, ActionIncompleteCollapseAll, &QAction::trigger);
    cxButtonViewInboundImages = Named(new QPushButton(QStringLiteral("Images"), this), "cxButtonViewInboundImages");
    cxButtonViewInboundAttachments = Named(new QPushButton(QStringLiteral("Attachments"), this), "cxButtonViewInboundAttachments");
    cxButtonWeighOut = menuButton("cxButtonWeighOut", this);
    // The button keeps its own caption; the action it runs is captioned for the Print button.
    cxButtonWeighOut->setText(QStringLiteral("Complete Ticket"));
    // The click is connected by hand because a default action would replace the caption set above
    // with the action's own text.
    connect(cxButtonWeighOut, &QToolButton::clicked, ActionCompleteInboundTicket, &QAction::trigger);
    // Without a default action the button does not follow the action's enabled state, so this
    // connection carries it over. DataSourceTicketInboundStateChange enables the action when the
    // list is browsed and holds a row, or when a weigh-in is loaded; the change signal then
    // updates the button. Naming the button as context ends the connection with it.
    connect(ActionCompleteInboundTicket, &QAction::changed, cxButtonWeighOut,
            [this] { Ui::LayoutControl::setControlEnabled(cxButtonWeighOut, ActionCompleteInboundTicket->isEnabled()); });
    // Records on the button which action it stands for, since no default action tells that. The
    // pointer is stored as a QObject pointer, so a reader should ask for that type and cast.
    cxButtonWeighOut->setProperty(Ui::LayoutControl::BoundActionProperty, QVariant::fromValue<QObject *>(ActionCompleteInboundTicket));
    cxButtonWeighOut->setMenu(dxBarPopupMenuCompleteTicket);
    // The text is more than a placeholder: buildIncompleteGrid reads it as the settings name. It
    // becomes the settings subfolder and the start of the file names, giving
    // "FFrameQGridIncomplete_grid.ini" and "FFrameQGridIncomplete_print.bin". Changing it would
    // cut the list off from layouts already saved under the old name. The label must also outlive
    // the swap, because each rebuild reads it again.
    LabelIncompleteGridPlace = Named(new QLabel(QStringLiteral("FFrameQGridIncomplete"), this), "LabelIncompleteGridPlace");
    LabelTransOutGridPlace = Named(new QLabel(QStringLiteral("FFrameQGridTransOut"), this), "LabelTransOutGridPlace");
    LabelRecordInspectors = Named(new QLabel(this), "LabelRecordInspectors");
    cxLookupComboBoxDailyTotalsTableName = Named(new QComboBox(this), "cxLookupComboBoxDailyTotalsTableName");
    cxComboBoxDailyTotalsGroupByName = Named(new QComboBox(this), "cxComboBoxDailyTotalsGroupByName");
    // Starts on the day the screen is created. Nothing here moves it on at midnight, so a screen
    // left open keeps that date until it is set again.
    cxDateEditDailyTotalsFilterDate = Named(new QDateEdit(QDate::currentDate(), this), "cxDateEditDailyTotalsFilterDate");
    cxDateEditDailyTotalsFilterDate->setCalendarPopup(true);
    createDailyTotalsControls();

    for (QComboBox *table : {cxLookupComboBoxTicketTable, cxLookupComboBoxTicketInboundTableName, cxLookupComboBoxDailyTotalsTableName,
                             cxComboBoxDailyTotalsGroupByName}) {
        // Sizes the box by the minimum length set below and not by its longest entry, so a long
        // table name cannot widen the side of the screen it sits on.
        table->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        table->setMinimumContentsLength(10);
    }
    // These captions are short or a single sign. The cap keeps the three buttons narrow and leaves
    // the row's width to the Images and Attachments buttons.
    for (QPushButton *small : {cxButtonPrintInbound, cxButtonIncompleteExpandAll, cxButtonIncompleteCollapseAll})
        small->setMaximumWidth(60);
    for (QLineEdit *tare : {cxDBTextEditTare, cxDBTextEditTrailer1Tare, cxDBTextEditTrailer2Tare})
        tare->setMaximumWidth(110);
    // The textEdited signal comes only from the operator's typing, not from setText. A tare that
    // the program fills in therefore does not run the handler, which would otherwise take it for a
    // manual change.
    for (QLineEdit *tare : {cxDBTextEditTare, cxDBTextEditTrailer1Tare, cxDBTextEditTrailer2Tare})
        connect(tare, &QLineEdit::textEdited, this, &TFrameTicket::cxDBTextEditTarePropertiesChange);
}

// Builds the tree of groups under the layout control's root: one horizontal main group with the
// left side and then the right side in it. Call it once createControls has run. The groups and
// items are made here with their starting visibility, and arrangeLeftSide later switches some of
// them for two-pass weighing.
void TFrameTicket::createLayout()
{
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    dxLayoutGroupMain = plainGroup(root, "dxLayoutGroupMain", QStringLiteral("New Group"), Ui::LayoutGroup::Direction::Horizontal);
    dxLayoutGroupMain->setCaptionVisible(false);
    // The containers that only arrange the two sides and the weight panel carry no frame of
    // their own: the rows inside them do, and the frames would cost the screen its width.
    dxLayoutGroupMain->setShowBorder(false);
    // The sides go into the main group in the order they are to appear, so swapping these calls
    // would swap the screen's halves.
    createLeftSide();
    createRightSide();
}

// Stacks three blocks: the inspector with the incomplete tickets, the terminal's transactions, and
// the daily totals. It then registers what the operator may fold or choose with the properties
// store. The registration comes last because it needs the groups and the chart to exist.
void TFrameTicket::createLeftSide()
{
    dxLayoutGroupLeft = plainGroup(dxLayoutGroupMain, "dxLayoutGroupLeft", QStringLiteral("New Group"));
    dxLayoutGroupLeft->setCaptionVisible(false);
    dxLayoutGroupLeft->setShowBorder(false);
    // Holds the two groups that arrangeLeftSide turns into tabbed pages when two-pass weighing is
    // on. That method selects page 0, so the incomplete tickets must be added before the inspector
    // to be the page that opens.
    dxLayoutGroupInspectorInbound = plainGroup(dxLayoutGroupLeft, "dxLayoutGroupInspectorInbound", QStringLiteral("New Group"));
    dxLayoutGroupInspectorInbound->setCaptionVisible(false);
    dxLayoutGroupInspectorInbound->setShowBorder(false);
    // As pages: "Incomplete Tickets" first, "Inspector" second.
    dxLayoutGroupInbound = plainGroup(dxLayoutGroupInspectorInbound, "dxLayoutGroupInbound", QStringLiteral("Incomplete Tickets"));
    // The operator can fold the list away. InitIncompleteTicketGrid unfolds it again when two-pass
    // weighing is on and at least one ticket is waiting, even if it was stored as folded.
    dxLayoutGroupInbound->setExpandButton(true);
    // Its real caption keeps the frame on for now. arrangeLeftSide hides both caption and frame
    // when the group becomes a page, and shows them when the inspector stands alone.
    dxLayoutGroupInspector = plainGroup(dxLayoutGroupInspectorInbound, "dxLayoutGroupInspector", QStringLiteral("Inspector"));
    // The label has no text when it is created, so the item's caption serves as the message while
    // no inspector has taken this place.
    dxLayoutItemVerticalGrid = dxLayoutGroupInspector->addItem(
        QStringLiteral("dxLayoutItemVerticalGrid"), QStringLiteral("An Inspector is not available for the current table."), LabelRecordInspectors);
    Ui::LayoutGroup *inboundBar =
        plainGroup(dxLayoutGroupInbound, "dxLayoutGroupInboundBar", QStringLiteral("New Group"), Ui::LayoutGroup::Direction::Horizontal);
    inboundBar->setCaptionVisible(false);
    inboundBar->addItem(QStringLiteral("dxLayoutItemInboundTableName"), QStringLiteral("Table:"), cxLookupComboBoxTicketInboundTableName);
    // The caption is hidden because the button carries its own text, but it still gives the item a
    // readable title.
    inboundBar->addItem(QStringLiteral("dxLayoutItemWeighOut"), QStringLiteral("Complete Ticket"), cxButtonWeighOut)->setCaptionVisible(false);
    Ui::LayoutGroup *inboundButtons =
        plainGroup(dxLayoutGroupInbound, "dxLayoutGroupInboundButtons", QStringLiteral("New Group"), Ui::LayoutGroup::Direction::Horizontal);
    inboundButtons->setCaptionVisible(false);
    // The order here is the order of the buttons in the row. The second value is the title of the
    // layout item, not the text on the button.
    const std::pair<QPushButton *, const char *> inboundActions[] = {
        {cxButtonPrintInbound, "Print Incomplete Tickets"}, {cxButtonIncompleteExpandAll, "Expand All"},
        {cxButtonIncompleteCollapseAll, "Collapse All"}, {cxButtonViewInboundImages, "Images"},
        {cxButtonViewInboundAttachments, "Attachments"}};
    // Item names are built from the buttons' object names, for example "dxLayoutItem" +
    // "cxButtonPrintInbound" gives "dxLayoutItemcxButtonPrintInbound". Renaming a button in
    // createControls therefore renames its layout item too.
    for (auto [button, caption] : inboundActions)
        inboundButtons->addItem(QStringLiteral("dxLayoutItem") + button->objectName(), QLatin1String(caption), button)->setCaptionVisible(false);
    // The label only holds the place. buildIncompleteGrid takes it out and puts the grid into this
    // same item, so the item has to be kept in a member and the list can be rebuilt without
    // touching the layout around it.
    dxLayoutItemIncompleteGrid = AddBareItem(dxLayoutGroupInbound, "dxLayoutItemIncompleteGrid", "Incomplete Tickets List", LabelIncompleteGridPlace);
    dxLayoutGroupTransOut = plainGroup(dxLayoutGroupLeft, "dxLayoutGroupTransOut", QStringLiteral("RZV6000"));
    // Here too a label stands in the item where a grid belongs, and the whole group starts hidden.
    dxLayoutItemTransOutGrid = AddBareItem(dxLayoutGroupTransOut, "dxLayoutItemTransOutGrid", "Terminal Transactions List", LabelTransOutGridPlace);
    dxLayoutGroupTransOut->setVisible(false);
    dxLayoutGroupTodaysTotals = plainGroup(dxLayoutGroupLeft, "dxLayoutGroupTodaysTotals", QStringLiteral("Daily Totals"));
    dxLayoutGroupTodaysTotals->setExpandButton(true);
    Ui::LayoutGroup *totalsBar =
        plainGroup(dxLayoutGroupTodaysTotals, "dxLayoutGroupTodaysTotalsBar", QStringLiteral("New Group"), Ui::LayoutGroup::Direction::Horizontal);
    totalsBar->setCaptionVisible(false);
    totalsBar->addItem(QStringLiteral("dxLayoutItemDailyTotalsTableName"), QStringLiteral("Table:"), cxLookupComboBoxDailyTotalsTableName);
    totalsBar->addItem(QStringLiteral("dxLayoutItemDailyTotalsGroupBy"), QStringLiteral("Group by:"), cxComboBoxDailyTotalsGroupByName);
    // The totals' own layout goes below the bar with the table and grouping boxes. It has to be
    // finished before the chart is used below.
    createDailyTotalsLayout(dxLayoutGroupTodaysTotals);
    // The lists the operator folds away stay folded at the next start.
    for (Ui::LayoutGroup *group : {dxLayoutGroupInbound, dxLayoutGroupTodaysTotals})
        cxPropertiesStoreFrameLayout->addProperty(group, group->objectName() + QStringLiteral(".Expanded"), "expanded");
    // What the operator chose through the chart's toolbox: its diagram and the series it shows.
    Ui::GridChartView *chart = cxGridTotalsByDateDBChartView1;
    // The diagram is stored as the number of its enum value, so renumbering the enum would change
    // the meaning of stored settings. The lambdas run long after this method has returned, which
    // is why they hold a copy of the chart pointer and not a reference to the local variable.
    cxPropertiesStoreFrameLayout->addProperty(
        chart, QStringLiteral("ActiveDiagram"), [chart] { return QVariant(int(chart->activeDiagram())); },
        [chart](const QVariant &value) {
            // A stored value that is not a number becomes 0 here and then has to pass the same
            // range check as any other.
            const int diagram = value.toInt();
            // A number outside the known diagrams is ignored and the chart keeps the one it has.
            // The check relies on Area being the lowest and StackedColumn the highest value of the
            // enum.
            if (diagram >= int(Ui::GridChartView::Diagram::Area) && diagram <= int(Ui::GridChartView::Diagram::StackedColumn))
                chart->setActiveDiagram(Ui::GridChartView::Diagram(diagram));
        });
    // Keys count from 1 and series from 0, so series 0 is stored as "Series1.Visible". Only series
    // that exist at this moment are registered. The key holds the position and not the series'
    // name, so reordering the series would apply a stored choice to a different one. Each lambda
    // copies its own index, because the loop variable is gone when they run.
    for (int index = 0; index < chart->series.size(); ++index)
        cxPropertiesStoreFrameLayout->addProperty(
            chart, QStringLiteral("Series%1.Visible").arg(index + 1), [chart, index] { return QVariant(chart->isSeriesVisible(index)); },
            [chart, index](const QVariant &value) { chart->setSeriesVisible(index, value.toBool()); });
}

// Builds the ticket side from top to bottom: commands, ticket number, weight panel, header rows,
// note and cameras. Rows appear in the order they are added. Parts that not every setup uses are
// created all the same and start hidden, so other code can show them without building anything.
// Items kept in members are the ones other methods can switch directly.
void TFrameTicket::createRightSide()
{
    using Direction = Ui::LayoutGroup::Direction;
    dxLayoutGroupRight = plainGroup(dxLayoutGroupMain, "dxLayoutGroupRight", QStringLiteral("New Group"));
    dxLayoutGroupRight->setCaptionVisible(false);
    dxLayoutGroupRight->setShowBorder(false);
    dxLayoutControl1Group14 = plainGroup(dxLayoutGroupRight, "dxLayoutControl1Group14", QStringLiteral("New Group"), Direction::Horizontal);
    dxLayoutControl1Group14->setCaptionVisible(false);
    dxLayoutGroupScaleName = plainGroup(dxLayoutControl1Group14, "dxLayoutGroupScaleName", QStringLiteral("New Group"), Direction::Horizontal);
    dxLayoutGroupScaleName->setCaptionVisible(false);
    // The selector's place: the scale module's own editor takes it once the module exists.
    auto *scaleNameHolder = new QWidget(this);
    auto *holderLayout = new QHBoxLayout(scaleNameHolder);
    // Without margins the holder takes no more room than the selector inside it, and the row keeps
    // its height.
    holderLayout->setContentsMargins(0, 0, 0, 0);
    cxLookupComboBoxScaleName->setParent(scaleNameHolder);
    holderLayout->addWidget(cxLookupComboBoxScaleName);
    // The layout item owns the place of the holder and not of the combo box. The editor inside can
    // then be exchanged without changing the layout.
    dxLayoutGroupScaleName->addItem(QStringLiteral("dxLayoutItemScaleName"), QStringLiteral("Scale name:"), scaleNameHolder);
    dxLayoutGroupScaleName->setVisible(false);
    // An item without a control is just blank space in the row. It starts hidden, as does the
    // scale selector before it.
    dxLayoutEmptySpaceScaleName = AddBareItem(dxLayoutControl1Group14, "dxLayoutEmptySpaceScaleName", "Empty Space", nullptr);
    dxLayoutEmptySpaceScaleName->setVisible(false);
    dxLayoutItemWeighedBy =
        dxLayoutControl1Group14->addItem(QStringLiteral("dxLayoutItemWeighedBy"), QStringLiteral("Weighed by:"), cxDBLookupComboBoxWeighedBy);
    dxLayoutItemWeighedBy->setVisible(false);
    // Weighing in makes sense only with two-pass weighing, so the item starts hidden and
    // arrangeLeftSide shows it when that mode is on.
    dxLayoutItemWeighIn = AddBareItem(dxLayoutControl1Group14, "dxLayoutItemWeighIn", "Weigh In", cxButtonWeighIn);
    dxLayoutItemWeighIn->setVisible(false);
    AddBareItem(dxLayoutControl1Group14, "dxLayoutItemTare", "Tare", cxButtonTare);
    AddBareItem(dxLayoutControl1Group14, "dxLayoutItemTicketNew", "New Ticket", cxButtonTicketNew);
    AddBareItem(dxLayoutControl1Group14, "dxLayoutItemPrint", "Print", cxButtonPrint);

    // Under the ticket's commands, on every variant of the screen (some hide the ticket number).
    new TPadWaitNote(this, dxLayoutGroupRight);
    // arrangeLeftSide shows this row with two-pass weighing and hides it without. Until that
    // method has run, the row is visible.
    dxLayoutGroupTicketInfo = plainGroup(dxLayoutGroupRight, "dxLayoutGroupTicketInfo", QStringLiteral("New Group"), Direction::Horizontal);
    dxLayoutGroupTicketInfo->setCaptionVisible(false);
    dxLayoutGroupTicketInfo->addItem(QStringLiteral("dxLayoutItemTicketNumber"), QStringLiteral("Ticket #"), dxFormattedLabelTicketNumber);

    dxLayoutGroupWeight = AddWeightPanel(dxLayoutGroupRight);
    // The weight panel is split in two: this column has the gauge with its row of controls, and
    // the one further down has the calculated figures.
    Ui::LayoutGroup *gauge = AddPlainColumn(dxLayoutGroupWeight, "dxLayoutGroupGauge");
    AddBareItem(gauge, "dxLayoutItemGauge", "Weight Gauge", dxGaugeControl1);
    Ui::LayoutGroup *gaugeBar = AddPlainRow(gauge, "dxLayoutGroupGaugeBar");
    AddBareItem(gaugeBar, "dxLayoutItemScaleLockWeight", "Lock Weight", cxButtonScaleLockWeight);
    dxLayoutItemImageManualWeightWarning = AddBareItem(gaugeBar, "dxLayoutItemImageManualWeightWarning", "Manual Weight", cxCheckBoxManualScaleWeight);
    AddBareItem(gaugeBar, "dxLayoutItemUnits", "Weight Unit", cxLabelUnits);
    // Kept in a member and hidden at first, so the note takes no room in the bar until it is
    // needed.
    dxLayoutItemNoData = AddBareItem(gaugeBar, "dxLayoutItemNoData", "No Data", cxLabelNoData);
    dxLayoutItemNoData->setVisible(false);
    Ui::LayoutGroup *values = AddPlainColumn(dxLayoutGroupWeight, "dxLayoutGroupWeightValues");
    dxLayoutItemTotalTare = values->addItem(QStringLiteral("dxLayoutItemTotalTare"), QStringLiteral("Tare:"), LabelTareValue);
    dxLayoutItemNet = values->addItem(QStringLiteral("dxLayoutItemNet"), QStringLiteral("Net:"), LabelNetWtValue);
    dxLayoutItemAllowed = values->addItem(QStringLiteral("dxLayoutItemAllowed"), QStringLiteral("Allowed:"), LabelAllowed);
    dxLayoutItemOverUnder = values->addItem(QStringLiteral("dxLayoutItemOverUnder"), QStringLiteral("Over/Under:"), LabelOverUnderValue);
    // A separate gross figure for the ticket's unit. It starts hidden, unlike the four figures
    // above it.
    dxLayoutLabeledItemGross3 = values->addItem(QStringLiteral("dxLayoutLabeledItemGross3"), QStringLiteral("Gross:"), grossInTicketUnitLabel);
    dxLayoutLabeledItemGross3->setVisible(false);

    // The row itself is only a local variable. Later code reaches it through FHeaderRows, while
    // its items are kept in members so they can be shown one by one.
    Ui::LayoutGroup *truck = plainGroup(dxLayoutGroupRight, "dxLayoutGroupTruck", QStringLiteral("New Group"), Direction::Horizontal);
    truck->setCaptionVisible(false);
    dxLayoutItemTruckID = truck->addItem(QStringLiteral("dxLayoutItemTruckID"), QStringLiteral("Truck ID:"), cxDBLookupComboBoxTruckID);
    dxLayoutItemVehicleType = truck->addItem(QStringLiteral("dxLayoutItemVehicleType"), QStringLiteral("Type:"), cxDBLookupComboBoxVehicleType);
    dxLayoutItemOwner = truck->addItem(QStringLiteral("dxLayoutItemOwner"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxOwner);
    dxLayoutItemDriver = truck->addItem(QStringLiteral("dxLayoutItemDriver"), QStringLiteral("Driver:"), cxDBLookupComboBoxDriver);
    dxLayoutItemTextEditTare = truck->addItem(QStringLiteral("dxLayoutItemTextEditTare"), QStringLiteral("Tare:"), cxDBTextEditTare);
    // Only the truck ID and the tare are visible at the start; the type, carrier and driver are
    // switched on separately.
    for (Ui::LayoutItem *hidden : {dxLayoutItemVehicleType, dxLayoutItemOwner, dxLayoutItemDriver})
        hidden->setVisible(false);
    dxLayoutGroupTrailer11 = plainGroup(dxLayoutGroupRight, "dxLayoutGroupTrailer11", QStringLiteral("New Group"), Direction::Horizontal);
    dxLayoutGroupTrailer11->setCaptionVisible(false);
    dxLayoutGroupTrailer11->addItem(QStringLiteral("dxLayoutItemTrailer1"), QStringLiteral("Trailer 1:"), cxDBLookupComboBoxTrailer1);
    dxLayoutGroupTrailer11->addItem(QStringLiteral("dxLayoutItemCarrierTrailer1"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierTrailer1);
    dxLayoutItemTrailer1Tare = dxLayoutGroupTrailer11->addItem(QStringLiteral("dxLayoutItemTrailer1Tare"), QStringLiteral("Tare:"), cxDBTextEditTrailer1Tare);
    // Hiding the group hides the trailer's ID, carrier and tare together, so a screen without
    // trailers loses the whole row. The second trailer's row below follows the same rule.
    dxLayoutGroupTrailer11->setVisible(false);
    dxLayoutGroupTrailer21 = plainGroup(dxLayoutGroupRight, "dxLayoutGroupTrailer21", QStringLiteral("New Group"), Direction::Horizontal);
    dxLayoutGroupTrailer21->setCaptionVisible(false);
    dxLayoutGroupTrailer21->addItem(QStringLiteral("dxLayoutItemTrailer2"), QStringLiteral("Trailer 2:"), cxDBLookupComboBoxTrailer2);
    dxLayoutGroupTrailer21->addItem(QStringLiteral("dxLayoutItemCarrierTrailer2"), QStringLiteral("Carrier/Owner:"), cxDBLookupComboBoxCarrierTrailer2);
    dxLayoutItemTrailer2Tare = dxLayoutGroupTrailer21->addItem(QStringLiteral("dxLayoutItemTrailer2Tare"), QStringLiteral("Tare:"), cxDBTextEditTrailer2Tare);
    dxLayoutGroupTrailer21->setVisible(false);
    // The three tare boxes and the total tare all start with the mark for a stored tare. The casts
    // give the braced list one common element type, which the loop needs.
    for (Ui::LayoutItemBase *marked : {static_cast<Ui::LayoutItemBase *>(dxLayoutItemTextEditTare), static_cast<Ui::LayoutItemBase *>(dxLayoutItemTrailer1Tare),
                                       static_cast<Ui::LayoutItemBase *>(dxLayoutItemTrailer2Tare), static_cast<Ui::LayoutItemBase *>(dxLayoutItemTotalTare)})
        SetItemImageIndex(marked, TareMarkStored);

    Ui::LayoutGroup *customer = plainGroup(dxLayoutGroupRight, "dxLayoutGroupCustomer", QStringLiteral("New Group"), Direction::Horizontal);
    customer->setCaptionVisible(false);
    dxLayoutItem3 = customer->addItem(QStringLiteral("dxLayoutItem3"), QStringLiteral("Customer:"), cxDBLookupComboBoxCustomerID);
    dxLayoutItemContractID = customer->addItem(QStringLiteral("dxLayoutItemContractID"), QStringLiteral("Order:"), cxDBLookupComboBoxContractID);
    // The order box starts disabled through its layout item, so it must be enabled through the
    // item as well.
    dxLayoutItemContractID->setEnabled(false);
    Ui::LayoutGroup *company = plainGroup(dxLayoutGroupRight, "dxLayoutGroupCompany", QStringLiteral("New Group"), Direction::Horizontal);
    company->setCaptionVisible(false);
    company->addItem(QStringLiteral("dxLayoutItemCompanyID"), QStringLiteral("Company ID:"), cxDBLookupComboBoxCompanyID);
    company->addItem(QStringLiteral("dxLayoutItemPurchaseOrder"), QStringLiteral("Purchase Order:"), cxDBLookupComboBoxPurchaseOrder);

    Ui::LayoutGroup *tabs = plainGroup(dxLayoutGroupRight, "dxLayoutGroupItemsMaterialsRow", QStringLiteral("New Group"), Direction::Horizontal);
    tabs->setCaptionVisible(false);
    dxLayoutEmptySpaceItemOrderItemsNewItem = AddBareItem(tabs, "dxLayoutEmptySpaceItemOrderItemsNewItem", "Empty Space", nullptr);
    // The spacer lines the tabs up under the header captions only when the operator places it.
    dxLayoutEmptySpaceItemOrderItemsNewItem->setVisible(false);
    // Holds the two ways to name what is being weighed: an item of an existing order, added first,
    // and a new item by its material.
    dxLayoutGroupItemsMaterials = plainGroup(tabs, "dxLayoutGroupItemsMaterials", QStringLiteral("New Group"));
    dxLayoutGroupItemsMaterials->setCaptionVisible(false);
    dxLayoutGroupOrderItems = plainGroup(dxLayoutGroupItemsMaterials, "dxLayoutGroupOrderItems", QStringLiteral("Order Item"));
    Ui::LayoutGroup *itemRow = plainGroup(dxLayoutGroupOrderItems, "dxLayoutGroupOrderItemRow", QStringLiteral("New Group"), Direction::Horizontal);
    itemRow->setCaptionVisible(false);
    itemRow->addItem(QStringLiteral("dxLayoutItemItemID"), QStringLiteral("Item:"), cxDBLookupComboBoxItemID);
    AddBareItem(itemRow, "dxLayoutItemItemDescription", "Item Description", cxDBLabelItemDescription);
    // Two items in this row are captioned "Quantity:". The first belongs to today's loads and the
    // second to the loads to date, so only their names tell them apart.
    Ui::LayoutGroup *totals = plainGroup(dxLayoutGroupOrderItems, "dxLayoutGroupOrderTotals", QStringLiteral("New Group"), Direction::Horizontal);
    totals->setCaptionVisible(false);
    totals->addItem(QStringLiteral("dxLayoutItemLoadsToday"), QStringLiteral("Today:"), cxDBLabelLoadsToday);
    totals->addItem(QStringLiteral("dxLayoutItemQuantityToday"), QStringLiteral("Quantity:"), cxDBLabelQuantityToday);
    totals->addItem(QStringLiteral("dxLayoutItemPlanQuantity"), QStringLiteral("Ordered:"), cxDBLabelPlanQuantity);
    totals->addItem(QStringLiteral("dxLayoutItemLoadsToDate"), QStringLiteral("To Date:"), cxDBLabelLoadsToDate);
    totals->addItem(QStringLiteral("dxLayoutItemQuantityToDate"), QStringLiteral("Quantity:"), cxDBLabelQuantityToDate);
    totals->addItem(QStringLiteral("dxLayoutItemBalance"), QStringLiteral("Balance:"), cxDBLabelBalance);
    dxLayoutGroupOrderItems->addItem(QStringLiteral("dxLayoutItemPctComplete"), QStringLiteral("% Complete"), cxDBProgressBarPctComplete);
    // "New Item" is a real caption and not the "New Group" marker, so this group keeps its frame
    // although it is laid out as a row.
    dxLayoutGroupNewItems = plainGroup(dxLayoutGroupItemsMaterials, "dxLayoutGroupNewItems", QStringLiteral("New Item"), Direction::Horizontal);
    dxLayoutGroupNewItems->addItem(QStringLiteral("dxLayoutItemMaterialCode"), QStringLiteral("Material:"), cxDBLookupComboBoxMaterialCode);
    AddBareItem(dxLayoutGroupNewItems, "dxLayoutItemMaterialDescription", "Material Description", cxDBLabelMaterialDescription);
    dxLayoutItemQty2 = dxLayoutGroupNewItems->addItem(QStringLiteral("dxLayoutItemQty2"), QStringLiteral("Quantity:"), cxDBTextEditItemQty2);
    dxLayoutItemItemUom2 = dxLayoutGroupNewItems->addItem(QStringLiteral("dxLayoutItemItemUom2"), QStringLiteral("Sell unit:"), cxDBLabelItemUom);
    // The first pair of quantity items sits in the scratch-pad group the design keeps out of view.
    dxLayoutItemQty1 = AddBareItem(dxLayoutGroupNewItems, "dxLayoutItemQty1", "Quantity (Scratch Pad)", nullptr);
    // Like the item above it, this one has no control. The pair exists so that code addressing the
    // first pair has items to work on.
    dxLayoutItemItemUom1 = AddBareItem(dxLayoutGroupNewItems, "dxLayoutItemItemUom1", "Sell Unit (Scratch Pad)", nullptr);
    // Both quantity pairs start hidden, including the second one, which does hold controls.
    for (Ui::LayoutItem *quantity : {dxLayoutItemQty1, dxLayoutItemItemUom1, dxLayoutItemQty2, dxLayoutItemItemUom2})
        quantity->setVisible(false);

    Ui::LayoutGroup *destination = plainGroup(dxLayoutGroupRight, "dxLayoutGroupDestination", QStringLiteral("New Group"), Direction::Horizontal);
    destination->setCaptionVisible(false);
    destination->addItem(QStringLiteral("dxLayoutItemSource"), QStringLiteral("Source:"), cxDBLookupComboBoxSource);
    AddBareItem(destination, "dxLayoutItemSourceDescription", "Source Description", cxDBLabelSourceDescription);
    dxLayoutControl1ItemTicketTable = destination->addItem(QStringLiteral("dxLayoutControl1ItemTicketTable"), QStringLiteral("Ticket Table:"), cxLookupComboBoxTicketTable);
    destination->addItem(QStringLiteral("dxLayoutItemUnitID"), QStringLiteral("Ticket Unit:"), cxDBLookupComboBoxUnitID);
    Ui::LayoutGroup *zone = plainGroup(dxLayoutGroupRight, "dxLayoutGroupZone", QStringLiteral("New Group"), Direction::Horizontal);
    zone->setCaptionVisible(false);
    zone->addItem(QStringLiteral("dxLayoutItemZoneID"), QStringLiteral("Zone:"), cxDBLookupComboBoxZoneID);
    AddBareItem(zone, "dxLayoutItemZoneDescription", "Zone Description", cxDBLabelZoneDescription);
    zone->addItem(QStringLiteral("dxLayoutItemPlacedAt"), QStringLiteral("Location 1:"), cxDBLookupComboBoxPlacedAt);
    zone->addItem(QStringLiteral("dxLayoutItemStation"), QStringLiteral("Location 2:"), cxDBLookupComboBoxStation);
    // Collects the rows that hold the ticket's header fields, so other code can treat them alike.
    // It must come after the last of them is created. For the order item only its field row is
    // listed, not the group around it with the totals. The trailer rows are included although they
    // start hidden. A new header row has to be added here as well.
    FHeaderRows = {truck, dxLayoutGroupTrailer11, dxLayoutGroupTrailer21, customer, company, itemRow, dxLayoutGroupNewItems, destination, zone};
    // The note goes straight into the right side and not into a row, so it does not share its
    // width with other fields.
    dxLayoutGroupRight->addItem(QStringLiteral("dxLayoutItemNote"), QStringLiteral("Note:"), cxDBMemoNote);
    dxLayoutGroupDevExCamera = plainGroup(dxLayoutGroupRight, "dxLayoutGroupDevExCamera", QStringLiteral("Cameras"));
    // The item is created empty and kept in a member, so a camera view can be put into it later.
    dxLayoutItemDevExCamera = AddBareItem(dxLayoutGroupDevExCamera, "dxLayoutItemDevExCamera", "Camera", nullptr);
}
