// The designed components of the agricultural weighing screen: actions, menus, controls and the
// arrangement of the layout control.
#include <QAction>
#include <QIcon>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Print/ComponentPrinter.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Grid/Grid.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutSplitterPanes.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Agri/Screens/FrameTicketAgri.h"
#include "Tickets/Screen/Shared/ContainerGrid.h"
#include "Tickets/Screen/Shared/PadWaitNote.h"
#include "Tickets/Screen/Shared/WeighingControls.h"
#include "Tickets/Screen/Shared/WeightDisplay.h"
#include "Tickets/Screen/Shared/WeightPanel.h"

namespace {

// A figure of the weight panel, "0" until a ticket is weighed, its hint saying which it is; where
// "Courier New" is not installed, in the system's fixed-width font (the standard screen takes the
// face the system puts in Courier New's place, a larger one).
QLabel *weightLabel(const char *name, const QString &hint, QWidget *parent)
{
    // Builds one figure on top of MakeWeightFigure, adjusting only what this screen needs: the
    // fallback font, the starting text and the tooltip. The label belongs to parent, so the
    // callers keep the returned pointer without owning it.
    QLabel *label = MakeWeightFigure(name, parent);
    // The font is worked on as a copy; the style hint has no effect on the label until setFont
    // hands the copy back.
    QFont font = label->font();
    font.setStyleHint(QFont::Monospace);
    label->setFont(font);
    // This is a starting text for all four figures made in createControls, which then blanks the
    // two that should begin empty.
    label->setText(QStringLiteral("0"));
    label->setToolTip(hint);
    return label;
}

// A group whose children are stacked from top to bottom. The caption stays visible unless the
// caller turns it off, so the purely structural columns, such as dxLayoutGroupLeft and
// dxLayoutGroupRight, hide caption and border themselves. The name goes through QLatin1String and
// so has to be plain Latin-1.
Ui::LayoutGroup *column(Ui::LayoutGroup *parent, const char *name, const QString &caption)
{
    Ui::LayoutGroup *group = parent->addGroup(QLatin1String(name), caption);
    group->setDirection(Ui::LayoutGroup::Direction::Vertical);
    return group;
}

} // namespace

// Makes the screen's actions and wires part of them to handlers. It has to run before createMenus
// and createControls, which put these pointers into menus and buttons. It also uses
// ActionListFrameLayout, the zoom and font actions and cxPropertiesStoreFrameLayout without making
// them, so those must exist beforehand.
void TFrameTicketAgri::createActions()
{
    // The timer is only prepared here, not started. Being single-shot, one start gives one call of
    // TimerOpenScaleTimer 2000 ms later; a further call needs a further start, and starting it
    // again while it runs begins the wait anew.
    TimerOpenScale = Named(new QTimer(this), "TimerOpenScale");
    TimerOpenScale->setInterval(2000);
    TimerOpenScale->setSingleShot(true);
    connect(TimerOpenScale, &QTimer::timeout, this, &TFrameTicketAgri::TimerOpenScaleTimer);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    // Shorthand for adding to ActionList1. Hint and shortcut may be left out: a null shortcut
    // becomes an empty QKeySequence, which Qt takes as no keys at all.
    const auto add = [this](const char *name, const QString &caption, const QString &hint = QString(), const char *shortcut = nullptr) {
        return ActionList1->add(QLatin1String(name), caption, hint, -1, shortcut ? QKeySequence(QLatin1String(shortcut)) : QKeySequence());
    };
    // Checkable comes first because only a checkable action can be checked. The starting state is
    // set while the action is being made, before the handlers are connected further down.
    const auto check = [](QAction *action, bool checked) {
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    };
    ActionPrintTicket = add("ActionPrintTicket", QStringLiteral("Print"), QStringLiteral("Print"), "Ctrl+P");
    // Ctrl+P stores and prints the ticket: the layout's own print of the screen keeps its menu
    // entry but not the keys, which two actions would share and neither run.
    if (ActionFilePrint)
        ActionFilePrint->setShortcut(QKeySequence());
    // Starts disabled. cxButtonWeighIn takes this action as its default action, so enabling the
    // action later is enough to enable the button as well.
    ActionWeighIn = add("ActionWeighIn", QStringLiteral("Weigh In"), QStringLiteral("Start a new Ticket"));
    ActionWeighIn->setEnabled(false);
    ActionTareIn = add("ActionTareIn", QStringLiteral("Tare"), QStringLiteral("Update the current Truck's tare weight"));
    ActionManualWeightEnter = add("ActionManualWeightEnter", QStringLiteral("Enter Manual Weight"), QStringLiteral("Enter Manual Weight"), "Ctrl+Alt+M");
    ActionManualWeightClear = add("ActionManualWeightClear", QStringLiteral("Clear Manual Weight"), QStringLiteral("Clear Manual Weight"), "Ctrl+Alt+C");
    ActionManualWeightClear->setEnabled(false);
    // Tare editing begins switched off and is not among the actions whose checked state is stored
    // at the end of this method, unlike the gross/tare detection below, which begins switched on
    // and is stored.
    ActionEnableTareEditing = check(add("ActionEnableTareEditing", QStringLiteral("Enable Tare Editing"), QStringLiteral("Enable Tare Editing")), false);
    ActionEnableGrossTareDetection = check(
        add("ActionEnableGrossTareDetection", QStringLiteral("Enable Gross/Tare Detection"), QStringLiteral("Enable Gross/Tare Detection")), true);
    // Starts disabled, and its enabled state carries more than the button: createControls connects
    // it to cxButtonWeighOut and to a recalculation of the weight panel. Switching it on or off
    // therefore also changes which tare and net are shown.
    ActionPrintWeighedInTicket = add("ActionPrintWeighedInTicket", QStringLiteral("Weigh Out"), QStringLiteral("Print"));
    ActionPrintWeighedInTicket->setEnabled(false);
    ActionPrintLastTicket = add("ActionPrintLastTicket", QStringLiteral("Last Ticket"), QStringLiteral("Last Ticket"));
    ActionPrintLastTicket->setEnabled(false);
    // Made without caption, hint or keys, and createMenus puts it in neither of its menus.
    ActionPrintTicketByNumber = add("ActionPrintTicketByNumber", QString());
    ActionPrintTodaysTotals = add("ActionPrintTodaysTotals", QStringLiteral("Print..."), QStringLiteral("Print..."));
    ActionSplitWeighAdd = add("ActionSplitWeighAdd", QStringLiteral("Get Weight"), QStringLiteral("Get Weight"));
    ActionDebug = check(add("ActionDebug", QStringLiteral("Debug"), QStringLiteral("Debug"), "Ctrl+Alt+D"), false);
    // The update actions share one pattern: no caption and disabled from the start, so they stay
    // out of reach until other code enables them. Capturing add by reference is fine because this
    // lambda is used only within this method.
    const auto update = [&add](const char *name) {
        QAction *action = add(name, QString());
        action->setEnabled(false);
        return action;
    };
    ActionUpdateTruck = update("ActionUpdateTruck");
    ActionUpdateTrailer1 = update("ActionUpdateTrailer1");
    ActionUpdateTrailer2 = update("ActionUpdateTrailer2");
    ActionUpdateCustomer = update("ActionUpdateCustomer");
    ActionUpdateContract = update("ActionUpdateContract");
    ActionUpdateItem = update("ActionUpdateItem");
    ActionUpdateMaterial = update("ActionUpdateMaterial");
    // Ctrl+N belongs to this action. ActionFileNew below has the same caption but no keys; giving
    // it the same ones would make the shortcut ambiguous, and Qt would then trigger neither.
    ActionTicketNew = add("ActionTicketNew", QStringLiteral("New"), QStringLiteral("New"), "Ctrl+N");
    ActionEmailTodaysTotals = add("ActionEmailTodaysTotals", QStringLiteral("email..."), QStringLiteral("email..."));
    // Its button beside the daily totals reads as the Print beside it and the other screens' do.
    ActionEmailTodaysTotals->setIconText(QStringLiteral("Email"));
    ActionEmailTicket = add("ActionEmailTicket", QStringLiteral("email..."), QStringLiteral("Save and email Ticket"));
    // Nothing runs it: it shows disabled, as an action without a handler does.
    ActionPrintEmailTicket = add("ActionPrintEmailTicket", QStringLiteral("Print and email..."), QStringLiteral("Save, print and email Ticket"));
    ActionPrintEmailTicket->setEnabled(false);
    ActionFileNew = add("ActionFileNew", QStringLiteral("New"));
    ActionFileSave = add("ActionFileSave", QStringLiteral("Save"), QString(), "Ctrl+S");
    ActionFileDelete = add("ActionFileDelete", QStringLiteral("Delete"));
    ActionFileCancel = add("ActionFileCancel", QStringLiteral("Cancel"));
    ActionUndo = add("ActionUndo", QStringLiteral("Undo"));
    // This one goes into ActionListFrameLayout, beside the layout's other actions, and not into
    // ActionList1. The addActions call below therefore does not cover it; the operator reaches it
    // through the context menu built in createMenus.
    ActionLayoutKeepCentered = check(ActionListFrameLayout->add(QStringLiteral("ActionLayoutKeepCentered"), QStringLiteral("Keep Centered")), true);
    // Qt honours an action's shortcut only when the action is attached to a widget.
    // ActionFileSave, for one, is in none of the menus made here, so its Ctrl+S depends on this
    // call. The list is read at this moment: an action added to ActionList1 further down would be
    // left out.
    addActions(ActionList1->actions());

    // Pairs each action with the member function that runs it, so that one loop can connect them
    // all. Actions outside the table, such as ActionPrintTicket and ActionWeighIn, are not
    // connected in this method.
    const std::pair<QAction *, void (TFrameTicketAgri::*)()> handlers[] = {
        {ActionEnableTareEditing, &TFrameTicketAgri::ActionEnableTareEditingExecute},
        {ActionManualWeightEnter, &TFrameTicketAgri::ActionManualWeightEnterExecute},
        {ActionManualWeightClear, &TFrameTicketAgri::ActionManualWeightClearExecute},
        {ActionEnableGrossTareDetection, &TFrameTicketAgri::ActionEnableGrossTareDetectionExecute},
        {ActionFileNew, &TFrameTicketAgri::ActionFileNewExecute},
        {ActionFileSave, &TFrameTicketAgri::ActionFileSaveExecute},
        {ActionFileDelete, &TFrameTicketAgri::ActionFileDeleteExecute},
        {ActionFileCancel, &TFrameTicketAgri::ActionFileCancelExecute},
        {ActionUndo, &TFrameTicketAgri::ActionUndoExecute},
        {ActionLayoutKeepCentered, &TFrameTicketAgri::ActionLayoutKeepCenteredExecute},
        // The base frame zooms first; the bold totals and the spacer follow.
        {ActionZoomIn, &TFrameTicketAgri::ActionFontZoomInExecute},
        {ActionZoomOut, &TFrameTicketAgri::ActionFontZoomOutExecute},
        {ActionZoomReset, &TFrameTicketAgri::ActionFontZoomResetExecute},
    };
    // Qt calls the slots of a signal in the order they were connected. The zoom handlers rely on
    // this: the base frame's own connections were made earlier, so its zoom has already happened
    // when these run.
    for (const auto &[action, handler] : handlers)
        connectHandler(action, handler);
    // Unlike the zoom actions, choosing a font replaces the earlier handling instead of adding to
    // it. The null slot cuts every connection from this signal to this frame, so the call has to
    // stay before connectHandler; after it, the new handler would be cut too and the action would
    // do nothing.
    disconnect(ActionFontChoose, &QAction::triggered, this, nullptr);
    connectHandler(ActionFontChoose, &TFrameTicketAgri::ActionFontChooseExecute);
    // Registers the checked state of these three with the properties store, so that the operator's
    // choice is kept along with the layout. The other checkable action, ActionEnableTareEditing,
    // is left out.
    for (QAction *kept : {ActionDebug, ActionEnableGrossTareDetection, ActionLayoutKeepCentered})
        cxPropertiesStoreFrameLayout->addProperties(kept, {QStringLiteral("checked")});
}

// Builds the drop-down of the print button and the context menu of the layout. It reads the
// actions, so it follows createActions, and createControls hands dxBarPopupMenuPrint to
// cxButtonPrint, so it has to come before that. A menu entry takes caption and enabled state from
// its action: ActionPrintLastTicket and ActionPrintEmailTicket show greyed from the start.
void TFrameTicketAgri::createMenus()
{
    dxBarPopupMenuPrint = Named(new QMenu(this), "dxBarPopupMenuPrint");
    dxBarPopupMenuPrint->addAction(ActionPrintLastTicket);
    dxBarPopupMenuPrint->addAction(ActionEmailTicket);
    dxBarPopupMenuPrint->addAction(ActionPrintEmailTicket);
    // The submenu is created empty. It belongs to dxBarPopupMenuPrint, and the member is kept so
    // that entries can be put into it later.
    dxBarSubItemTicketTable = Named(dxBarPopupMenuPrint->addMenu(QStringLiteral("By Number")), "dxBarSubItemTicketTable");
    dxBarPopupMenuPrint->addSeparator();
    dxBarPopupMenuPrint->addAction(ActionTicketNew);

    // One context menu serves two subjects, the arrangement of the screen and the weighing
    // options. The section titles part them; how a title is drawn depends on the style, and some
    // styles show just a separator.
    dxBarPopupMenu2 = Named(new QMenu(this), "dxBarPopupMenu2");
    dxBarPopupMenu2->addSection(QStringLiteral("Layout"));
    for (QAction *action : {ActionLayoutSave, ActionLayoutCustomize, ActionLayoutReset, ActionFontChoose})
        dxBarPopupMenu2->addAction(action);
    dxBarPopupMenu2->addAction(ActionLayoutAllowCustomization);
    dxBarPopupMenu2->addAction(ActionLayoutKeepCentered);
    dxBarPopupMenu2->addSection(QStringLiteral("Weighing"));
    for (QAction *action : {ActionManualWeightClear, ActionManualWeightEnter, ActionEnableTareEditing, ActionEnableGrossTareDetection})
        dxBarPopupMenu2->addAction(action);
    // With this policy the widget handles no context menu of its own and emits
    // customContextMenuRequested instead, which is what the connection below needs.
    dxLayoutControlFrameLayout->setContextMenuPolicy(Qt::CustomContextMenu);
    // The null receiver removes every listener of this signal, whichever object it belongs to; the
    // disconnect in createActions was limited to this frame. A listener left over would open a
    // second menu on the same click. It has to come before the connect below, or it would remove
    // that one too.
    disconnect(dxLayoutControlFrameLayout, &QWidget::customContextMenuRequested, nullptr, nullptr);
    // The signal gives a point in widget coordinates while popup wants screen coordinates: (10,
    // 20) in a control whose corner is at (300, 200) on the screen becomes (310, 220). popup
    // returns at once and does not wait for a choice. With this frame as context, the connection
    // ends when the frame is destroyed.
    connect(dxLayoutControlFrameLayout, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { dxBarPopupMenu2->popup(dxLayoutControlFrameLayout->mapToGlobal(at)); });
}

// Makes the data sources and widgets but places none of them; that is left to createLayout, which
// must run afterwards. The actions and the print menu must already exist, since buttons take them
// here. Everything is given this frame as parent, so Qt destroys it with the frame and the members
// are plain pointers that must not be deleted a second time.
void TFrameTicketAgri::createControls()
{
    // The sources are made and named only; no dataset is attached to them in this method.
    const auto source = [this](const char *name) { return Named(new Data::DataSource(this), name); };
    _DataSourceTruck = source("_DataSourceTruck");
    _DataSourceTrailer1 = source("_DataSourceTrailer1");
    _DataSourceTrailer2 = source("_DataSourceTrailer2");
    _DataSourceCustomer = source("_DataSourceCustomer");
    _DataSourceContract = source("_DataSourceContract");
    _DataSourceItems = source("_DataSourceItems");
    _DataSourceItemTotals = source("_DataSourceItemTotals");
    _DataSourceMaterial = source("_DataSourceMaterial");
    _DataSourcePlacedAt = source("_DataSourcePlacedAt");
    _DataSourceStation = source("_DataSourceStation");
    _DataSourceZone = source("_DataSourceZone");
    _DataSourceWeighedIn = source("_DataSourceWeighedIn");
    DataSourceTicketScratchPad = source("DataSourceTicketScratchPad");
    DataSourceTodaysTotalsByMaterial = source("DataSourceTodaysTotalsByMaterial");

    cxLookupComboBoxScaleName = Named(new QComboBox(this), "cxLookupComboBoxScaleName");
    cxLabelNoData = MakeScaleNoteLabel(this);
    // Editable, so a scale name can be typed as well as chosen. createRightSide hides the item
    // holding this box at the start.
    cxLookupComboBoxScaleName->setEditable(true);
    cxLookupComboBoxScaleName->setMinimumWidth(160);
    cxDBLookupComboBoxWeighedBy = MakeLookupCombo("cxDBLookupComboBoxWeighedBy", this);
    // A tool button with a default action follows that action: text, tooltip and enabled state
    // change along with it, and a click triggers it. Nothing else has to be connected.
    cxButtonWeighIn = Named(new QToolButton(this), "cxButtonWeighIn");
    cxButtonWeighIn->setDefaultAction(ActionWeighIn);
    // A push button has no default action, so the caption is copied once, here, and the click is
    // passed on by hand. A later change to the text of ActionTareIn does not reach this button.
    cxButtonTare = Named(new QPushButton(ActionTareIn->text(), this), "cxButtonTare");
    connect(cxButtonTare, &QPushButton::clicked, ActionTareIn, &QAction::trigger);
    cxButtonPrint = Named(new QToolButton(this), "cxButtonPrint");
    // The button is split in two: the main part runs ActionPrintTicket, while the arrow opens the
    // menu with the last ticket, the emails and the other entries.
    cxButtonPrint->setPopupMode(QToolButton::MenuButtonPopup);
    cxButtonPrint->setDefaultAction(ActionPrintTicket);
    cxButtonPrint->setMenu(dxBarPopupMenuPrint);
    cxButtonPrint->setMinimumSize(90, 28);
    cxButtonScaleLockWeight = Named(new QPushButton(QStringLiteral("Lock Weight"), this), "cxButtonScaleLockWeight");
    // Checkable makes this a switch: it stays down after a click until it is clicked again, and
    // the checked state tells whether the weight is locked.
    cxButtonScaleLockWeight->setCheckable(true);
    cxComboBoxPrinters = Named(new QComboBox(this), "cxComboBoxPrinters");
    // The width asked for comes from the 12 characters set below, not from the longest entry.
    // Printer names can be long, and sized by its contents the box would widen the row of
    // commands.
    cxComboBoxPrinters->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cxComboBoxPrinters->setMinimumContentsLength(12);

    dxGaugeControl1DigitalScale1 = MakeWeightGauge(dxGaugeControl1, this);
    LabelNetWtValue = weightLabel("LabelNetWtValue", QStringLiteral("Net"), this);
    LabelTareValue = weightLabel("LabelTareValue", QStringLiteral("Tare"), this);
    LabelAllowed = weightLabel("LabelAllowed", QStringLiteral("Allowed"), this);
    LabelOverUnderValue = weightLabel("LabelOverUnderValue", QStringLiteral("Over/Under Amount"), this);
    // weightLabel has just put "0" into these two. They are blanked because a zero would read as a
    // real limit or a real difference before there is one to show.
    LabelOverUnderValue->clear();
    LabelAllowed->clear();
    // The object names differ from the member names here: code or stored settings that look these
    // widgets up by name have to use LabelNet3 and LabelGross3. Their text is empty until
    // createRightSide fills it.
    netInTicketUnitLabel = Named(new Ui::MarkupLabel(QString(), this), "LabelNet3");
    grossInTicketUnitLabel = Named(new Ui::MarkupLabel(QString(), this), "LabelGross3");
    // An indicator rather than an input: it shows whether the weight was entered by hand, takes no
    // focus while the operator tabs through the fields, and starts disabled.
    cxCheckBoxManualScaleWeight = Named(new QCheckBox(QStringLiteral("M"), this), "cxCheckBoxManualScaleWeight");
    cxCheckBoxManualScaleWeight->setToolTip(QStringLiteral("A=Auto, M=Manual"));
    cxCheckBoxManualScaleWeight->setFocusPolicy(Qt::NoFocus);
    Ui::LayoutControl::setControlEnabled(cxCheckBoxManualScaleWeight, false);

    cxDBLookupComboBoxTruckID = MakeLookupCombo("cxDBLookupComboBoxTruckID", this);
    cxDBLookupComboBoxTrailer1 = MakeLookupCombo("cxDBLookupComboBoxTrailer1", this);
    cxDBLookupComboBoxTrailer2 = MakeLookupCombo("cxDBLookupComboBoxTrailer2", this);
    cxDBLookupComboBoxCompanyID = MakeLookupCombo("cxDBLookupComboBoxCompanyID", this);
    cxDBLookupComboBoxCustomerID = MakeLookupCombo("cxDBLookupComboBoxCustomerID", this);
    cxDBLookupComboBoxContractID = MakeLookupCombo("cxDBLookupComboBoxContractID", this);
    cxDBLookupComboBoxPurchaseOrder = MakeLookupCombo("cxDBLookupComboBoxPurchaseOrder", this);
    cxDBLookupComboBoxItemID = MakeLookupCombo("cxDBLookupComboBoxItemID", this);
    cxDBLookupComboBoxMaterialCode = MakeLookupCombo("cxDBLookupComboBoxMaterialCode", this);
    cxDBLookupComboBoxSource1 = MakeLookupCombo("cxDBLookupComboBoxSource1", this);
    cxDBLookupComboBoxSource2 = MakeLookupCombo("cxDBLookupComboBoxSource2", this);
    cxDBLookupComboBoxPlacedAt = MakeLookupCombo("cxDBLookupComboBoxPlacedAt", this);
    cxDBLookupComboBoxStation = MakeLookupCombo("cxDBLookupComboBoxStation", this);
    cxDBLookupComboBoxZoneID = MakeLookupCombo("cxDBLookupComboBoxZoneID", this);
    cxDBLookupComboBoxUnitID = MakeLookupCombo("cxDBLookupComboBoxUnitID", this);
    cxLookupComboBoxTicketTable = Named(new QComboBox(this), "cxLookupComboBoxTicketTable");
    // The numbers of these two run against those of the tabs. createItemTabs uses
    // cxDBLookupComboBox2 as the moisture of the Order Item tab, whose layout items end in 1, and
    // cxDBLookupComboBox1 as that of the New Item tab, whose items end in 2. Mixing them up puts a
    // grade on the wrong tab.
    cxDBLookupComboBox2 = MakeLookupCombo("cxDBLookupComboBox2", this);
    cxDBLookupComboBox1 = MakeLookupCombo("cxDBLookupComboBox1", this);
    // A moisture is the sample's number: the box does not complete "1" to the first grade that
    // starts with it, which would grade the load at a step nobody typed.
    for (QComboBox *moisture : {cxDBLookupComboBox1, cxDBLookupComboBox2})
        moisture->setCompleter(nullptr);
    // The short number fields share an upper limit of 110 pixels, so that they do not stretch
    // across the rows they stand in.
    const auto edit = [this](const char *name) {
        auto *made = Named(new QLineEdit(this), name);
        made->setMaximumWidth(110);
        return made;
    };
    cxDBTextEditTare = edit("cxDBTextEditTare");
    cxDBTextEditTrailer1Tare = edit("cxDBTextEditTrailer1Tare");
    cxDBTextEditTrailer2Tare = edit("cxDBTextEditTrailer2Tare");
    cxDBTextEditItemQty1 = edit("cxDBTextEditItemQty1");
    cxDBTextEditItemQty2 = edit("cxDBTextEditItemQty2");
    // These eight are the grading fields, split unevenly over the tabs. Edits 1, 2, 5 and 6 are
    // shrinkage, drying cost, test weight and fines on the Order Item tab; 3, 4, 7 and 8 are the
    // same four on the New Item tab.
    cxDBTextEdit1 = edit("cxDBTextEdit1");
    cxDBTextEdit2 = edit("cxDBTextEdit2");
    cxDBTextEdit5 = edit("cxDBTextEdit5");
    cxDBTextEdit6 = edit("cxDBTextEdit6");
    cxDBTextEdit3 = edit("cxDBTextEdit3");
    cxDBTextEdit4 = edit("cxDBTextEdit4");
    cxDBTextEdit7 = edit("cxDBTextEdit7");
    cxDBTextEdit8 = edit("cxDBTextEdit8");
    const auto label = [this](const char *name) { return Named(new QLabel(this), name); };
    // createItemTabs shows these two as the sell unit: cxDBLabel1 on the Order Item tab and
    // cxDBLabel4 on the New Item tab.
    cxDBLabel1 = label("cxDBLabel1");
    cxDBLabel4 = label("cxDBLabel4");
    cxDBLabelItemDescription = MakeDescriptionLabel("cxDBLabelItemDescription", this);
    cxDBLabelMaterialDescription = MakeDescriptionLabel("cxDBLabelMaterialDescription", this);
    cxDBLabelLoadsToday = label("cxDBLabelLoadsToday");
    cxDBLabelQuantityToday = label("cxDBLabelQuantityToday");
    cxDBLabelPlanQuantity = label("cxDBLabelPlanQuantity");
    cxDBLabelLoadsToDate = label("cxDBLabelLoadsToDate");
    cxDBLabelQuantityToDate = label("cxDBLabelQuantityToDate");
    cxDBLabelBalance = label("cxDBLabelBalance");
    cxDBLabelZoneDescription = MakeDescriptionLabel("cxDBLabelZoneDescription", this);
    cxDBLabelTicketUnit = label("cxDBLabelTicketUnit");
    cxDBProgressBarPctComplete = Named(new QProgressBar(this), "cxDBProgressBarPctComplete");
    cxDBMemoNote = Named(new QPlainTextEdit(this), "cxDBMemoNote");
    // Room for three lines of text plus 10 pixels: with a line spacing of 16 pixels that is 3 * 16
    // + 10 = 58. The height is worked out once, from the font the box has at this moment, and is
    // fixed from then on.
    cxDBMemoNote->setFixedHeight(cxDBMemoNote->fontMetrics().lineSpacing() * 3 + 10);

    // This label and the two below fill the places of the inspector and of two lists.
    // createLeftSide keeps the layout items around them as members, so those places can be reached
    // later.
    LabelRecordInspectors = Named(new QLabel(this), "LabelRecordInspectors");
    cxLabelFFrameQGridWeighedIn = Named(new QLabel(QStringLiteral("FFrameQGridWeighedIn"), this), "cxLabelFFrameQGridWeighedIn");
    cxLabelFFrameQGridTransOut = Named(new QLabel(QStringLiteral("FFrameQGridTransOut"), this), "cxLabelFFrameQGridTransOut");
    cxLookupComboBoxDailyTotalsTableName = Named(new QComboBox(this), "cxLookupComboBoxDailyTotalsTableName");
    cxComboBoxDailyTotalsGroupByName = Named(new QComboBox(this), "cxComboBoxDailyTotalsGroupByName");
    // The order here is not that of the grid's levels in createTotalsGrid. "Customer" is entry 0
    // here but level 1 there, and "Ticket List" is entry 6 here but level 4 there, so an index of
    // this box must not be used as a level index without translating it.
    cxComboBoxDailyTotalsGroupByName->addItems({QStringLiteral("Customer"), QStringLiteral("Material"), QStringLiteral("Order"), QStringLiteral("Truck"),
                                                QStringLiteral("Location 1"), QStringLiteral("Location 2"), QStringLiteral("Ticket List")});
    // The starting choice agrees with the grid's first level, "Daily Total By Material". The text
    // has to match an entry exactly, since a box that is not editable ignores a text it does not
    // hold.
    cxComboBoxDailyTotalsGroupByName->setCurrentText(QStringLiteral("Material"));
    // Sized like the printer box, here for 10 characters, so that a long table name cannot widen
    // the rows these boxes stand in.
    for (QComboBox *table : {cxLookupComboBoxTicketTable, cxLookupComboBoxDailyTotalsTableName, cxComboBoxDailyTotalsGroupByName}) {
        table->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        table->setMinimumContentsLength(10);
    }
    cxDateEditDailyTotalsFilterDate = Named(new QDateEdit(this), "cxDateEditDailyTotalsFilterDate");
    cxDateEditDailyTotalsFilterDate->setCalendarPopup(true);
    cxButtonDailyTotalsPrint = Named(new QToolButton(this), "cxButtonDailyTotalsPrint");
    cxButtonDailyTotalsPrint->setDefaultAction(ActionPrintTodaysTotals);
    cxButtonDailyTotalsEmail = Named(new QToolButton(this), "cxButtonDailyTotalsEmail");
    cxButtonDailyTotalsEmail->setDefaultAction(ActionEmailTodaysTotals);
    // As with the Tare button, the caption is copied once and the click is passed on. This button
    // must also follow the action's enabled state, which the next connection takes care of.
    cxButtonWeighOut = Named(new QPushButton(ActionPrintWeighedInTicket->text(), this), "cxButtonWeighOut");
    connect(cxButtonWeighOut, &QPushButton::clicked, ActionPrintWeighedInTicket, &QAction::trigger);
    // The changed signal comes for any change of the action, not just for enabling, so the lambda
    // reads isEnabled afresh and applies it. With the button as context, the connection goes when
    // the button does.
    connect(ActionPrintWeighedInTicket, &QAction::changed, cxButtonWeighOut,
            [this] { Ui::LayoutControl::setControlEnabled(cxButtonWeighOut, ActionPrintWeighedInTicket->isEnabled()); });
    // The action was already disabled in createActions, before the connection above existed, so no
    // signal will report that state. Without this line the button would look usable until the
    // action changed for the first time.
    Ui::LayoutControl::setControlEnabled(cxButtonWeighOut, false);
    // The weight panel's tare and net are the weigh-out's while Weigh Out is offered for a load,
    // and the ticket's against its tares once it is not.
    connect(ActionPrintWeighedInTicket, &QAction::enabledChanged, this, [this] { SetCurrentWeight(CurrentWeight); });
    // Notes on the button which action it stands for, as a push button cannot be asked for one.
    // The value is stored as a QObject pointer, so a reader has to fetch it as that type and cast
    // it back to QAction.
    cxButtonWeighOut->setProperty(Ui::LayoutControl::BoundActionProperty, QVariant::fromValue<QObject *>(ActionPrintWeighedInTicket));
    // Called from here because createLeftSide places cxGridTotalsByDate, which must exist by then
    // like the other controls.
    createTotalsGrid();

    // The grid of containers obtains the text of its footer summary through a handler of this
    // frame. createRightSide places the grid in a group that is hidden at the start.
    cxGridContainer = Named(new TContainerGrid(this), "cxGridContainer");
    connect(cxGridContainer, &TContainerGrid::FooterSummaryGetText, this,
            &TFrameTicketAgri::cxGrid1TableView1TcxGridDataControllerTcxDataSummaryFooterSummaryItems0GetText);
    // An in-memory table, made without fields or rows here.
    FDMemTableContainer = Named(new Data::MemTable(this), "FDMemTableContainer");
}

// Makes the grid of the daily totals with one view for each way of grouping, and the printer link
// that prints this grid. The position in the captions' array, the index in
// cxGridTotalsByDateDBTableView and the level number of the grid are all the same number, so a
// change of order has to be made for all of them together.
void TFrameTicketAgri::createTotalsGrid()
{
    cxGridTotalsByDate = Named(new Ui::Grid(this), "cxGridTotalsByDate");
    // No width of its own: the grid asks for what its views show (the totals' columns fitted to
    // the day's figures), and the left column takes that on the smallest screen.
    cxGridTotalsByDate->setMinimumHeight(160);
    // The order decides the level numbers, and the first caption also becomes the page header at
    // the end of this method. Code that addresses a level by number, like the setLevelVisible call
    // below, depends on it.
    const char *levels[] = {"Daily Total By Material", "Daily Total By Customer", "Daily Total By Order", "Daily Total By Truck",
                            "Ticket List", "Daily Total By Location 1", "Daily Total By Location 2"};
    // The 7 has to agree with the number of captions above and with the room in the member array.
    // Adding a level means changing all three.
    for (int level = 0; level < 7; ++level) {
        auto *view = new Ui::GridTableView(cxGridTotalsByDate);
        // Object names count from 1 while the array counts from 0: index 4, "Ticket List", is
        // named cxGridTotalsByDateDBTableView5.
        view->setObjectName(QStringLiteral("cxGridTotalsByDateDBTableView%1").arg(level + 1));
        cxGridTotalsByDateDBTableView[level] = view;
        cxGridTotalsByDate->addLevel(QLatin1String(levels[level]), view);
    }
    // Level 1 is "Daily Total By Customer"; it is hidden at the start.
    cxGridTotalsByDate->setLevelVisible(1, false);

    dxComponentPrinter1 = Named(new Ui::ComponentPrinter(this), "dxComponentPrinter1");
    dxComponentPrinter1Link1 = dxComponentPrinter1->addLink(cxGridTotalsByDate);
    dxComponentPrinter1->setCurrentLink(dxComponentPrinter1Link1);
    // Taken by reference, so the assignments below change the link's own settings. With a copy
    // they would be lost at the end of the method.
    Ui::GridPrintSettings &print = dxComponentPrinter1Link1->settings;
    print.paperName = QStringLiteral("Letter");
    print.orientation = QPageLayout::Landscape;
    print.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    print.headerDistance = 2.54;
    print.footerDistance = 5.08;
    print.pageFooterRight = {QStringLiteral("[Page # of Pages #]")};
    print.filterBar = false;
    // The header's left title is the first level's caption.
    print.pageHeaderLeft = {QLatin1String(levels[0])};
}

// Arranges the widgets from createControls in the layout control and so has to run after it. The
// root group is used here without being made, so it must exist already.
void TFrameTicketAgri::createLayout()
{
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    dxLayoutGroupMain = AddPlainRow(root, "dxLayoutGroupMain");
    // Stacked on a narrow page, the ticket's side takes the height of its wrapped header rows and
    // descriptions; the page scrolls to the rest.
    dxLayoutGroupMain->setProperty(Ui::LayoutSplitterPanes::KeepsWrappedHeights, true);
    // The order of these three calls is the order on the screen: the lists, the splitter, then the
    // ticket. The splitter has to be added between the two sides to lie between them. Both methods
    // add to dxLayoutGroupMain, so it is made before they are called.
    createLeftSide();
    dxLayoutGroupMain->addSplitter(QStringLiteral("dxLayoutSplitterMain"));
    createRightSide();
}

// Stacks the lists from top to bottom: inspector, daily totals, weighed-in tickets and terminal
// transactions, with a splitter before each of the last three. The last two groups begin hidden.
// Children appear in the order they are added, so moving a block here moves it on the screen.
void TFrameTicketAgri::createLeftSide()
{
    dxLayoutGroupLeft = column(dxLayoutGroupMain, "dxLayoutGroupLeft", QStringLiteral("Lists"));
    // Without caption and border this group is just a container; the groups inside it carry their
    // own titles.
    dxLayoutGroupLeft->setCaptionVisible(false);
    dxLayoutGroupLeft->setShowBorder(false);
    dxLayoutGroupInspector = column(dxLayoutGroupLeft, "dxLayoutGroupInspector", QStringLiteral("Inspector"));
    dxLayoutGroupInspector->setExpandButton(true);
    // The inspector keeps the height set on the next line instead of growing with the column,
    // which leaves the remaining height to the lists below it.
    dxLayoutGroupInspector->setAlignVert(Ui::LayoutGroup::AlignVert::Fixed);
    dxLayoutGroupInspector->setHeight(InspectorHeight);
    dxLayoutItemVerticalGrid = AddBareItem(dxLayoutGroupInspector, "dxLayoutItemVerticalGrid", "Inspector", LabelRecordInspectors);

    dxLayoutSplitterTodaysTotals = dxLayoutGroupLeft->addSplitter(QStringLiteral("dxLayoutSplitterTodaysTotals"));
    dxLayoutSplitterTodaysTotals->setCaption(QStringLiteral("Splitter above Daily Totals"));
    dxLayoutGroupTodaysTotals = column(dxLayoutGroupLeft, "dxLayoutGroupTodaysTotals", QStringLiteral("Daily Totals"));
    dxLayoutGroupTodaysTotals->setExpandButton(true);
    // The filters take two rows, table and grouping first, then date, print and email. In a single
    // row the five controls would set a much larger minimum width for the whole left column.
    Ui::LayoutGroup *bar = AddPlainRow(dxLayoutGroupTodaysTotals, "dxLayoutGroupTodaysTotalsBar");
    bar->addItem(QStringLiteral("dxLayoutItemDailyTotalsTableName"), QStringLiteral("Table:"), cxLookupComboBoxDailyTotalsTableName);
    bar->addItem(QStringLiteral("dxLayoutItemDailyTotalsGroupBy"), QStringLiteral("Group by:"), cxComboBoxDailyTotalsGroupByName);
    Ui::LayoutGroup *dateBar = AddPlainRow(dxLayoutGroupTodaysTotals, "dxLayoutGroupTodaysTotalsDateBar");
    dateBar->addItem(QStringLiteral("dxLayoutItemDailyTotalsDate"), QStringLiteral("Date:"), cxDateEditDailyTotalsFilterDate);
    AddBareItem(dateBar, "dxLayoutItemDailyTotalsPrint", "Print Daily Totals", cxButtonDailyTotalsPrint);
    AddBareItem(dateBar, "dxLayoutItemDailyTotalsEmail", "Email Daily Totals", cxButtonDailyTotalsEmail);
    AddBareItem(dxLayoutGroupTodaysTotals, "dxLayoutItemGridTotalsByDate", "Daily Totals List", cxGridTotalsByDate);

    dxLayoutSplitterWeighedIn = dxLayoutGroupLeft->addSplitter(QStringLiteral("dxLayoutSplitterWeighedIn"));
    dxLayoutSplitterWeighedIn->setCaption(QStringLiteral("Splitter above Weighed In"));
    dxLayoutGroupWeighedIn = column(dxLayoutGroupLeft, "dxLayoutGroupWeighedIn", QStringLiteral("Weighed In"));
    dxLayoutGroupWeighedIn->setExpandButton(true);
    dxLayoutItemFFrameQGridWeighedIn = AddBareItem(dxLayoutGroupWeighedIn, "dxLayoutItemFFrameQGridWeighedIn", "Weighed In List", cxLabelFFrameQGridWeighedIn);
    AddBareItem(dxLayoutGroupWeighedIn, "dxLayoutItemWeighOut", "Weigh Out", cxButtonWeighOut);
    // Hiding the group takes the list and the Weigh Out button off the screen together. The
    // button's enabled state is a separate matter and still follows its action.
    dxLayoutGroupWeighedIn->setVisible(false);
    dxLayoutSplitterItemTransOut = dxLayoutGroupLeft->addSplitter(QStringLiteral("dxLayoutSplitterItemTransOut"));
    dxLayoutSplitterItemTransOut->setCaption(QStringLiteral("Splitter above Terminal Transactions"));
    // The splitter is hidden apart from its group, which is hidden a few lines below. Code that
    // brings the terminal transactions up has to show both, or the list appears without its
    // divider.
    dxLayoutSplitterItemTransOut->setVisible(false);
    dxLayoutGroupTransOut = column(dxLayoutGroupLeft, "dxLayoutGroupTransOut", QStringLiteral("RZV6000"));
    dxLayoutItemFFrameQGridTransOut = AddBareItem(dxLayoutGroupTransOut, "dxLayoutItemFFrameQGridTransOut", "Terminal Transactions List", cxLabelFFrameQGridTransOut);
    dxLayoutGroupTransOut->setVisible(false);
    // The lists the operator folds away stay folded at the next start.
    for (Ui::LayoutGroup *group : {dxLayoutGroupInspector, dxLayoutGroupTodaysTotals, dxLayoutGroupWeighedIn})
        cxPropertiesStoreFrameLayout->addProperty(group, group->objectName() + QStringLiteral(".Expanded"), "expanded");
}

// Stacks the ticket's side from top to bottom: commands, weights, truck and order, locations,
// note, item tabs, and the hidden cameras and containers. Many items are kept as members so that
// they can be shown, hidden or renamed later; those added without keeping the result stay as they
// are made here.
void TFrameTicketAgri::createRightSide()
{
    dxLayoutGroupRight = column(dxLayoutGroupMain, "dxLayoutGroupRight", QStringLiteral("Ticket"));
    dxLayoutGroupRight->setCaptionVisible(false);
    dxLayoutGroupRight->setShowBorder(false);

    dxLayoutControl1Group14 = AddPlainRow(dxLayoutGroupRight, "dxLayoutControl1Group14");
    dxLayoutItemScaleName = dxLayoutControl1Group14->addItem(QStringLiteral("dxLayoutItemScaleName"), QStringLiteral("Scale name:"), cxLookupComboBoxScaleName);
    // Hidden at first, as is the note item made below. The row is set to wrap further down, so
    // showing them later can move fields to another line instead of widening the side.
    dxLayoutItemScaleName->setVisible(false);
    dxLayoutItemNoData = AddBareItem(dxLayoutControl1Group14, "dxLayoutItemNoData", "No Data", cxLabelNoData);
    dxLayoutItemNoData->setVisible(false);
    dxLayoutItemWeighedBy = dxLayoutControl1Group14->addItem(QStringLiteral("dxLayoutItemWeighedBy"), QStringLiteral("Weighed by:"), cxDBLookupComboBoxWeighedBy);
    dxLayoutItemBtnWeighIn = AddBareItem(dxLayoutControl1Group14, "dxLayoutItemBtnWeighIn", "Weigh In", cxButtonWeighIn);
    AddBareItem(dxLayoutControl1Group14, "dxLayoutItemBtnTare", "Tare", cxButtonTare);
    AddBareItem(dxLayoutControl1Group14, "dxLayoutItemBtnPrint", "Print", cxButtonPrint);
    AddBareItem(dxLayoutControl1Group14, "dxLayoutItemLockWeight", "Lock Weight", cxButtonScaleLockWeight);
    dxLayoutControl1Group14->addItem(QStringLiteral("dxLayoutItemPrinters"), QStringLiteral("Printer:"), cxComboBoxPrinters);
    // A row of its own under the ticket's commands, as wide as the ticket's side.
    new TPadWaitNote(this, dxLayoutGroupRight);

    dxLayoutGroupWeight = AddWeightPanel(dxLayoutGroupRight);
    dxLayoutGroupWeight->addItem(QStringLiteral("dxLayoutItemGauge"), QStringLiteral("Scale weight:"), dxGaugeControl1);
    Ui::LayoutGroup *figures = AddPlainColumn(dxLayoutGroupWeight, "dxLayoutGroupWeightFigures", QStringLiteral("Weights"));
    // Lines up the figures behind their captions, so that net, tare, over/under and allowed stand
    // under one another although the captions differ in length.
    figures->setAlignCaptions(true);
    dxLayoutLabeledItemGross3 = figures->addItem(QStringLiteral("dxLayoutLabeledItemGross3"), QString(), grossInTicketUnitLabel);
    dxLayoutLabeledItemNet3 = figures->addItem(QStringLiteral("dxLayoutLabeledItemNet3"), QString(), netInTicketUnitLabel);
    // Sets both figures in the ticket's unit in the same way, with 88.88 as the first gross text
    // and 0.00 as the first net text. The two tuples must have exactly the same types, or the
    // compiler cannot deduce the type of the list.
    for (auto [item, label, text] : {std::tuple{dxLayoutLabeledItemGross3, grossInTicketUnitLabel, "88.88"}, std::tuple{dxLayoutLabeledItemNet3, netInTicketUnitLabel, "0.00"}}) {
        item->setCaption(QStringLiteral("[B][SIZE=14][FONT=Courier New]%1[/FONT][/SIZE][/B]").arg(QLatin1String(text)));
        // The formatted text is kept in the item's caption and the label gets a copy of it. The
        // caption is then hidden, so the figure does not appear twice, and the whole item stays
        // hidden until it is wanted.
        label->setMarkup(item->caption());
        item->setCaptionVisible(false);
        item->setVisible(false);
    }
    figures->addItem(QStringLiteral("dxLayoutItemNet"), QStringLiteral("Net:"), LabelNetWtValue);
    dxLayoutItemTotalTare = figures->addItem(QStringLiteral("dxLayoutItemTotalTare"), QStringLiteral("Tare:"), LabelTareValue);
    dxLayoutItemOverUnder = figures->addItem(QStringLiteral("dxLayoutItemOverUnder"), QStringLiteral("Over/Under:"), LabelOverUnderValue);
    // The place of its mark is made now: made at the first reading, it would lay the whole screen
    // out again under the operator's hands (an open drop-down closes).
    dxLayoutItemOverUnder->setImage(QIcon());
    figures->addItem(QStringLiteral("dxLayoutItemAllowed"), QStringLiteral("Allowed:"), LabelAllowed);
    // The item's name speaks of an image, but what it holds is the "M" check box made in
    // createControls.
    dxLayoutItemImageManualWeightWarning = AddBareItem(figures, "dxLayoutItemImageManualWeightWarning", "Manual Weight", cxCheckBoxManualScaleWeight);

    Ui::LayoutGroup *order = column(dxLayoutGroupRight, "dxLayoutGroupOrder", QStringLiteral("Truck and Order"));
    order->setCaptionVisible(false);
    Ui::LayoutGroup *truck = AddPlainRow(order, "dxLayoutGroupTruck");
    truck->addItem(QStringLiteral("dxLayoutItemTruckID"), QStringLiteral("Truck ID:"), cxDBLookupComboBoxTruckID);
    dxLayoutItemTextEditTare = truck->addItem(QStringLiteral("dxLayoutItemTextEditTare"), QStringLiteral("Tare:"), cxDBTextEditTare);
    // Each trailer has its own tare beside it. All four items are kept as members, so a trailer
    // and its tare can be shown or hidden apart from the truck's row above.
    Ui::LayoutGroup *trailers = AddPlainRow(order, "dxLayoutGroupTrailers");
    dxLayoutItemTrailer1 = trailers->addItem(QStringLiteral("dxLayoutItemTrailer1"), QStringLiteral("Trailer 1:"), cxDBLookupComboBoxTrailer1);
    dxLayoutItemTrailer1Tare = trailers->addItem(QStringLiteral("dxLayoutItemTrailer1Tare"), QStringLiteral("Tare:"), cxDBTextEditTrailer1Tare);
    dxLayoutItemTrailer2 = trailers->addItem(QStringLiteral("dxLayoutItemTrailer2"), QStringLiteral("Trailer 2:"), cxDBLookupComboBoxTrailer2);
    dxLayoutItemTrailer2Tare = trailers->addItem(QStringLiteral("dxLayoutItemTrailer2Tare"), QStringLiteral("Tare:"), cxDBTextEditTrailer2Tare);
    Ui::LayoutGroup *customer = AddPlainRow(order, "dxLayoutGroupCustomer");
    customer->addItem(QStringLiteral("dxLayoutItemCompanyID"), QStringLiteral("Company ID:"), cxDBLookupComboBoxCompanyID);
    customer->addItem(QStringLiteral("dxLayoutItemCustomerID"), QStringLiteral("Customer:"), cxDBLookupComboBoxCustomerID);
    Ui::LayoutGroup *contract = AddPlainRow(order, "dxLayoutGroupContract");
    dxLayoutItemContractID = contract->addItem(QStringLiteral("dxLayoutItemContractID"), QStringLiteral("Order:"), cxDBLookupComboBoxContractID);
    contract->addItem(QStringLiteral("dxLayoutItemPurchaseOrder"), QStringLiteral("Purchase Order:"), cxDBLookupComboBoxPurchaseOrder);

    Ui::LayoutGroup *places = AddPlainRow(dxLayoutGroupRight, "dxLayoutGroupLocations");
    places->addItem(QStringLiteral("dxLayoutItemPlacedAt"), QStringLiteral("Location 1:"), cxDBLookupComboBoxPlacedAt);
    places->addItem(QStringLiteral("dxLayoutItemStation"), QStringLiteral("Location 2:"), cxDBLookupComboBoxStation);
    places->addItem(QStringLiteral("dxLayoutItemZoneID"), QStringLiteral("Zone:"), cxDBLookupComboBoxZoneID);
    AddBareItem(places, "dxLayoutItemZoneDescription", "Zone Description", cxDBLabelZoneDescription);
    // The header's rows go on in a further line where their fields, as wide as a site's long ids
    // and names need, are wider together than the screen.
    // The row of the ticket's commands too: the scale's chooser, its note and Weighed by, shown on
    // a site of two scales or users, go on in a further line rather than widen the ticket's side
    // and narrow the lists beside it.
    for (Ui::LayoutGroup *fields : {dxLayoutControl1Group14, truck, trailers, customer, contract, places})
        fields->setWrapItems(true);
    dxLayoutGroupRight->addItem(QStringLiteral("dxLayoutItemNote"), QStringLiteral("Note:"), cxDBMemoNote);
    // Called at this point and not at the end because the tabs are appended to the same column:
    // this places them below the note and above the cameras.
    createItemTabs();

    dxLayoutGroupDevExCamera = column(dxLayoutGroupRight, "dxLayoutGroupDevExCamera", QStringLiteral("Cameras"));
    // An item without a control, which only reserves the place. Code that asks this item for its
    // control has to expect none until one is put in.
    dxLayoutItemDevExCamera = AddBareItem(dxLayoutGroupDevExCamera, "dxLayoutItemDevExCamera", "Camera", nullptr);
    dxLayoutGroupDevExCamera->setVisible(false);
    // Available to the operator's own arrangement only.
    dxLayoutGroupContainers = column(dxLayoutGroupRight, "dxLayoutGroupContainers", QStringLiteral("Containers"));
    AddBareItem(dxLayoutGroupContainers, "dxLayoutItemContainers", "Containers List", cxGridContainer);
    dxLayoutGroupContainers->setVisible(false);
    // The ticket keeps to the top: what height the lists on the left give the column is left
    // below it.
    Ui::LayoutGroup *rest = column(dxLayoutGroupRight, "dxLayoutGroupRightRest", QStringLiteral("Space Below the Ticket"));
    // This filler has to remain the last child of the column. A group added after it would land
    // beneath the empty space, at the bottom of the page, and no longer next to the ticket.
    rest->setCaptionVisible(false);
    rest->setShowBorder(false);
    rest->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
}

// Builds two tabs with parallel fields: one for an item of the order, its items numbered 1, and
// one for a material entered without it, numbered 2. Each tab has widgets of its own, since a
// widget can stand in one place only, so a change to a field usually has to be made on both tabs.
void TFrameTicketAgri::createItemTabs()
{
    Ui::LayoutGroup *tabsRow = AddPlainRow(dxLayoutGroupRight, "dxLayoutGroupItemsMaterialsRow");
    // Has no control and stands before the tabs in the same row. Shown, it takes up space beside
    // them; it is hidden at the start.
    dxLayoutEmptySpaceItemOrderItemsNewItem = AddBareItem(tabsRow, "dxLayoutEmptySpaceItemOrderItemsNewItem", "Empty Space", nullptr);
    dxLayoutEmptySpaceItemOrderItemsNewItem->setVisible(false);
    dxLayoutGroupItemsMaterials = column(tabsRow, "dxLayoutGroupItemsMaterials", QStringLiteral("Items/Materials"));
    // Turns the child groups into pages, with their captions as the titles of the tabs. They come
    // in the order they are added: "Order Item", then "New Item".
    dxLayoutGroupItemsMaterials->setTabbed(true);
    // The grading line of a tab: moisture, shrinkage, drying cost (named with the tab's number, as
    // the sell unit's type shows or hides them), test weight and fines.
    const auto grading = [](Ui::LayoutGroup *tab, const char *prefix, int number, QComboBox *moisture, std::initializer_list<QLineEdit *> edits,
                            std::initializer_list<Ui::LayoutItem **> named) {
        // The grade on two lines, what it takes off the load first: on the smallest screen the
        // day's totals beside it keep their columns whole.
        Ui::LayoutGroup *line = AddPlainRow(tab, prefix);
        // The second row's name is the first one's with "Sample" added, for example
        // dxLayoutGroupGradingOrderSample. The temporary QByteArray lives until the end of this
        // statement, so the pointer from constData is valid for the call and not beyond it.
        Ui::LayoutGroup *sample = AddPlainRow(tab, (QByteArray(prefix) + "Sample").constData());
        const QString suffix = QString::number(number);
        Ui::LayoutItem *moistureItem = line->addItem(QStringLiteral("dxLayoutItemMoisture") + suffix, QStringLiteral("Moisture (%):"), moisture);
        // Names, captions and the edits passed in are matched by position alone: shrinkage, drying
        // cost, test weight, fines. Nothing checks the count, so more than four edits would read
        // past the end of both arrays, and edits in another order would get the wrong captions.
        const char *names[] = {"dxLayoutItemShrinkage", "dxLayoutItemDryingCost", "dxLayoutItemTestWeight", "dxLayoutItemFines"};
        const char *captions[] = {"Shrinkage (%):", "Drying cost:", "Test weight:", "Fines (%):"};
        // Moisture is put in first, so the finished list is shifted by one against the edits: 0 is
        // moisture, 1 shrinkage, 2 drying cost, 3 test weight and 4 fines.
        QList<Ui::LayoutItem *> made{moistureItem};
        int index = 0;
        for (QLineEdit *edit : edits) {
            // The first two edits join moisture on the upper row, the others go to the sample row.
            // For the Order Item tab, cxDBTextEdit2 has index 1 and becomes
            // dxLayoutItemDryingCost1 above, while cxDBTextEdit5 has index 2 and becomes
            // dxLayoutItemTestWeight1 below.
            made << (index < 2 ? line : sample)->addItem(QLatin1String(names[index]) + suffix, QLatin1String(captions[index]), edit);
            ++index;
        }
        // Hands the first items of the list back through the addresses of the frame's members.
        // Both calls pass three, so moisture, shrinkage and drying cost are kept, while test
        // weight and fines are not. For a position past the end, value gives a null pointer
        // instead of reading outside the list.
        int at = 0;
        for (Ui::LayoutItem **item : named)
            *item = made.value(at++);
    };
    dxLayoutGroupOrderItems = column(dxLayoutGroupItemsMaterials, "dxLayoutGroupOrderItems", QStringLiteral("Order Item"));
    Ui::LayoutGroup *item = AddPlainRow(dxLayoutGroupOrderItems, "dxLayoutGroupOrderItemRow");
    dxLayoutItemItemID = item->addItem(QStringLiteral("dxLayoutItemItemID"), QStringLiteral("Item:"), cxDBLookupComboBoxItemID);
    AddBareItem(item, "dxLayoutItemItemDescription", "Item Description", cxDBLabelItemDescription);
    AddBareItem(item, "dxLayoutItemTicketUnit", "Ticket Unit", cxDBLabelTicketUnit);
    item->addItem(QStringLiteral("dxLayoutItemSource1"), QStringLiteral("Source:"), cxDBLookupComboBoxSource1);
    // The order of the arguments carries the meaning: the edits go by the positions in the
    // lambda's arrays, and the three members receive moisture, shrinkage and drying cost in turn.
    grading(dxLayoutGroupOrderItems, "dxLayoutGroupGradingOrder", 1, cxDBLookupComboBox2, {cxDBTextEdit1, cxDBTextEdit2, cxDBTextEdit5, cxDBTextEdit6},
            {&dxLayoutItemMoisture1, &dxLayoutItemShrinkage1, &dxLayoutItemDryingCost1});
    Ui::LayoutGroup *quantity1 = AddPlainRow(dxLayoutGroupOrderItems, "dxLayoutGroupQty1");
    dxLayoutItemQty1 = quantity1->addItem(QStringLiteral("dxLayoutItemQty1"), QStringLiteral("Quantity:"), cxDBTextEditItemQty1);
    dxLayoutItemItemUom1 = quantity1->addItem(QStringLiteral("dxLayoutItemItemUom1"), QStringLiteral("Sell unit:"), cxDBLabel1);
    // Quantity and sell unit are two separate items, both hidden at the start, and the New Item
    // tab treats its pair the same way. Code that shows one of them has to show the other too if
    // they are to appear together.
    dxLayoutItemQty1->setVisible(false);
    dxLayoutItemItemUom1->setVisible(false);
    Ui::LayoutGroup *totals = AddPlainRow(dxLayoutGroupOrderItems, "dxLayoutGroupOrderTotals");
    // Set here because the loop in createRightSide covers the header's rows only. Seven figures
    // side by side would otherwise force the ticket's side to the width of them all.
    totals->setWrapItems(true);
    totals->addItem(QStringLiteral("dxLayoutItemPctComplete"), QStringLiteral("% Complete"), cxDBProgressBarPctComplete);
    // The caption "Quantity:" occurs twice in this row and is told apart by its neighbour alone:
    // the first belongs to "Today:", the second to "To Date:". Keep each directly behind its
    // partner when rearranging.
    totals->addItem(QStringLiteral("dxLayoutItemLoadsToday"), QStringLiteral("Today:"), cxDBLabelLoadsToday);
    totals->addItem(QStringLiteral("dxLayoutItemQuantityToday"), QStringLiteral("Quantity:"), cxDBLabelQuantityToday);
    totals->addItem(QStringLiteral("dxLayoutItemPlanQuantity"), QStringLiteral("Ordered:"), cxDBLabelPlanQuantity);
    totals->addItem(QStringLiteral("dxLayoutItemLoadsToDate"), QStringLiteral("To Date:"), cxDBLabelLoadsToDate);
    totals->addItem(QStringLiteral("dxLayoutItemQuantityToDate"), QStringLiteral("Quantity:"), cxDBLabelQuantityToDate);
    totals->addItem(QStringLiteral("dxLayoutItemBalance"), QStringLiteral("Balance:"), cxDBLabelBalance);

    // The counterpart of the Order Item tab: here the load is described by a material code, and
    // the ticket table and ticket unit are chosen by the operator, where the other tab merely
    // displays the unit in a label.
    dxLayoutGroupNewItems = column(dxLayoutGroupItemsMaterials, "dxLayoutGroupNewItems", QStringLiteral("New Item"));
    Ui::LayoutGroup *material = AddPlainRow(dxLayoutGroupNewItems, "dxLayoutGroupMaterialRow");
    dxLayoutItemMaterialCode = material->addItem(QStringLiteral("dxLayoutItemMaterialCode"), QStringLiteral("Material:"), cxDBLookupComboBoxMaterialCode);
    AddBareItem(material, "dxLayoutItemMaterialDescription", "Material Description", cxDBLabelMaterialDescription);
    material->addItem(QStringLiteral("dxLayoutItemSource2"), QStringLiteral("Source:"), cxDBLookupComboBoxSource2);
    Ui::LayoutGroup *table = AddPlainRow(dxLayoutGroupNewItems, "dxLayoutGroupTicketTableRow");
    table->addItem(QStringLiteral("dxLayoutControl1ItemTicketTable"), QStringLiteral("Ticket Table:"), cxLookupComboBoxTicketTable);
    table->addItem(QStringLiteral("dxLayoutItemUnitID"), QStringLiteral("Ticket Unit:"), cxDBLookupComboBoxUnitID);
    // The same grading lines with the suffix 2, for example dxLayoutItemMoisture2, so the object
    // names stay distinct from those of the first tab.
    grading(dxLayoutGroupNewItems, "dxLayoutGroupGradingNew", 2, cxDBLookupComboBox1, {cxDBTextEdit3, cxDBTextEdit4, cxDBTextEdit7, cxDBTextEdit8},
            {&dxLayoutItemMoisture2, &dxLayoutItemShrinkage2, &dxLayoutItemDryingCost2});
    Ui::LayoutGroup *quantity2 = AddPlainRow(dxLayoutGroupNewItems, "dxLayoutGroupQty2");
    dxLayoutItemQty2 = quantity2->addItem(QStringLiteral("dxLayoutItemQty2"), QStringLiteral("Quantity:"), cxDBTextEditItemQty2);
    dxLayoutItemItemUom2 = quantity2->addItem(QStringLiteral("dxLayoutItemItemUom2"), QStringLiteral("Sell unit:"), cxDBLabel4);
    dxLayoutItemQty2->setVisible(false);
    dxLayoutItemItemUom2->setVisible(false);
}
