/*
 * Collects scale readings into partial weights with a running total and prints them as a text
 * table. A reading enters at AddWeight, which takes it as a part, as one axle or as everything on
 * the scale so far, depending on the chosen mode and on ActionScaleWeightIsAxleWeight. FWeightList
 * and the rows of cxListBox1 run in parallel, while the total has no variable of its own: it lives
 * as text in cxLabelTotal and is parsed back when needed. Changing the mode clears all three. The
 * constructor restores the settings file and the destructor writes it.
 */
#include "Tickets/Screen/Dialogs/FormSplitWeigh.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/SkinHelpers.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/OwnWindowPlacement.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Settings/Folders/DMFolderUtils.h"

namespace {

// Text that is not a whole decimal number within the range of int counts as 0, so callers need no
// error path: " 1200 " gives 1200, while an empty text or "12.5" gives 0.
int numberOf(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

// Right-aligned fields padded with blanks and never cut, as printf's "%-6s%2s%8s" pads them.
QString tableLine(const QString &word, const QString &number, const QString &weight, const QString &unit)
{
    // "Axle", "1", "5000" and "kg" take 6 + 2 + 8 characters, then a blank and the unit: 19 in
    // all. An empty number still fills its two places, which keeps the total under the weights. A
    // line number from 100 up widens its line instead of losing a digit.
    return word.leftJustified(6, QLatin1Char(' ')) + number.rightJustified(2, QLatin1Char(' '))
           + weight.rightJustified(8, QLatin1Char(' ')) + QLatin1Char(' ') + unit;
}

// Weight lines stand right-aligned under the total.
class RightAlignedLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base call fills the option from the item, alignment included, so the override has to
    // come after it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The fixed 20 pixels hold the 19 pixel weight font. The constructor counts on the same 20
        // for its least list height, so the two figures change together.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 20};
    }
};

// A fixed-pitch face gives every digit the same width; the list and the total share it so that
// their digits stand in columns.
QFont weightFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    font.setPixelSize(19);
    return font;
}

} // namespace

// CustomizeWindowHint leaves the title bar with just the hints named here, and a close button is
// not among them. The body builds the widgets and their layout first, because the properties store
// below works on those widgets.
TFormSplitWeigh::TFormSplitWeigh(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint
                         | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormSplitWeigh"));
    setWindowTitle(QStringLiteral("Split Weigh"));
    resize(304, 321);

    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    ActionClear = ActionList1->add(QStringLiteral("ActionClear"), QStringLiteral("Clear"), QStringLiteral("Clear"));
    ActionCalcTotal = ActionList1->add(QStringLiteral("ActionCalcTotal"), QStringLiteral("ActionCalcTotal"));
    // Holds an answer instead of running anything: checked means that a reading is an axle's own
    // weight, enabled means that the question is still open.
    ActionScaleWeightIsAxleWeight = ActionList1->add(QStringLiteral("ActionScaleWeightIsAxleWeight"),
                                                     QStringLiteral("ActionScaleWeightIsAxleWeight"));
    ActionScaleWeightIsAxleWeight->setCheckable(true);
    connect(ActionClear, &QAction::triggered, this, &TFormSplitWeigh::ActionClearExecute);
    connect(ActionCalcTotal, &QAction::triggered, this, &TFormSplitWeigh::ActionCalcTotalExecute);

    cxListBox1 = new QListWidget(this);
    cxListBox1->setObjectName(QStringLiteral("cxListBox1"));
    Ui::LayoutControl::setControlEnabled(cxListBox1, false);
    cxListBox1->setFocusPolicy(Qt::NoFocus);
    cxListBox1->setFont(weightFont());
    cxListBox1->setUniformItemSizes(true);
    cxListBox1->setItemDelegate(new RightAlignedLineDelegate(cxListBox1));
    cxLabelTotal = new QLabel(QStringLiteral("0"), this);
    cxLabelTotal->setObjectName(QStringLiteral("cxLabelTotal"));
    cxLabelTotal->setFont(weightFont());
    cxLabelTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cxButton1 = new QPushButton(this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton1->setDefault(true);
    cxButton1->setAutoDefault(true);
    cxButton2 = new QPushButton(ActionClear->text(), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    connect(cxButton2, &QPushButton::clicked, ActionClear, &QAction::trigger);
    dxLayoutRadioButtonAxleWeigh = new QRadioButton(QStringLiteral("Axle Weigh"), this);
    dxLayoutRadioButtonAxleWeigh->setObjectName(QStringLiteral("dxLayoutRadioButtonAxleWeigh"));
    dxLayoutRadioButtonSplitWeigh = new QRadioButton(QStringLiteral("Split Weigh"), this);
    dxLayoutRadioButtonSplitWeigh->setObjectName(QStringLiteral("dxLayoutRadioButtonSplitWeigh"));
    dxLayoutRadioButtonSplitWeigh->setChecked(true);
    auto *modes = new QButtonGroup(this);
    modes->addButton(dxLayoutRadioButtonAxleWeigh);
    modes->addButton(dxLayoutRadioButtonSplitWeigh);
    // A click on the mode already chosen changes nothing.
    connect(dxLayoutRadioButtonAxleWeigh, &QRadioButton::clicked, this, [this] {
        // clicked arrives after the button has changed its own state, so isChecked could not tell
        // a new choice from a repeated one.
        if (FAxleChosen != true)
            dxLayoutRadioButtonAxleWeighClick();
    });
    connect(dxLayoutRadioButtonSplitWeigh, &QRadioButton::clicked, this, [this] {
        if (FAxleChosen != false)
            dxLayoutRadioButtonSplitWeighClick();
    });

    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    Ui::LayoutGroup *weights = root->addGroup(QStringLiteral("dxLayoutGroup1"), QStringLiteral("New Group"));
    weights->addItem(QStringLiteral("dxLayoutItem1"), QString(), cxListBox1)->setCaptionVisible(false);
    weights->addItem(QStringLiteral("dxLayoutItemTotal"), QStringLiteral("Total:"), cxLabelTotal);
    Ui::LayoutGroup *buttons = root->addGroup(QStringLiteral("dxLayoutGroup2"), QStringLiteral("New Group"));
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    buttons->addItem(QStringLiteral("dxLayoutItem3"), QString(), cxButton2)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItem2"), QString(), cxButton1)->setCaptionVisible(false);
    cxButton1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Ui::LayoutGroup *modeRow = root->addGroup(QStringLiteral("dxLayoutGroup3"), QStringLiteral("New Group"));
    modeRow->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    modeRow->addItem(QStringLiteral("dxLayoutItemAxleWeigh"), QString(), dxLayoutRadioButtonAxleWeigh)->setCaptionVisible(false);
    modeRow->addItem(QStringLiteral("dxLayoutItemSplitWeigh"), QString(), dxLayoutRadioButtonSplitWeigh)->setCaptionVisible(false);
    for (Ui::LayoutGroup *group : {weights, buttons, modeRow}) {
        group->setCaptionVisible(false);
        group->setShowBorder(false);
    }
    if (QLayout *content = dxLayoutControl1->widget()->layout())
        content->setContentsMargins(8, 8, 8, 8);
    auto *frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(dxLayoutControl1);

    cxPropertiesStore1 = new Ui::PropertiesStore(this);
    cxPropertiesStore1->setObjectName(QStringLiteral("cxPropertiesStore1"));
    // Without the stored enabled state the question would come back in the next run, even though
    // its answer was kept.
    cxPropertiesStore1->addProperties(ActionScaleWeightIsAxleWeight, {QStringLiteral("checked"), QStringLiteral("enabled")});
    // Only a checked mode is restored: unchecking one of two exclusive choices does nothing.
    for (QRadioButton *mode : {dxLayoutRadioButtonAxleWeigh, dxLayoutRadioButtonSplitWeigh})
        cxPropertiesStore1->addProperty(
            mode, QStringLiteral("Checked"), [mode] { return QVariant(mode->isChecked()); },
            [mode](const QVariant &checked) {
                if (checked.toBool())
                    mode->setChecked(true);
            });
    cxPropertiesStore1->addWindowBounds(this);
    cxPropertiesStore1->addWindowState(this);

    // Without a place of its own (or a place given by the screen that opens it) the window opens
    // at the top right of its owner's screen, clear of the cameras and the signal below.
    Placement = new Ui::OwnWindowPlacement(this, Ui::DefaultPlace::TopRightCorner);
    // A small screen has no room for it beside the weights and the screen's buttons: its list
    // of weights gives up rows first.
    Placement->SetShorterForAClearPlace([this] {
        // The least height is everything but the list, plus three rows. With rows of 20 and a
        // frame of 1 the list needs 3 * 20 + 2 = 62, so a window of 321 whose list is 200 high may
        // shrink to 183. An empty list has no row to measure, and the floor of 60 takes over.
        constexpr int leastWeights = 3;
        const int list = leastWeights * cxListBox1->sizeHintForRow(0) + 2 * cxListBox1->frameWidth();
        return height() - cxListBox1->height() + qMax(list, leastWeights * 20);
    });
    // Its minimise hides it alone (a window minimised without a taskbar is out of reach); its
    // screen shows it again.
    Placement->SetMinimisedAlone();
    // The name has to be set before the file is looked for and read. Without a file the defaults
    // set above stay.
    cxPropertiesStore1->setStorageName(SettingsFileName());
    if (QFile::exists(cxPropertiesStore1->storageName())) {
        // Restoring checks the radio button through setChecked, which emits no clicked, so the
        // click handler is called by hand for the title and caption. It has to follow the restore,
        // since it looks at the action's restored enabled state.
        cxPropertiesStore1->RestoreFrom();
        // A restored Axle Weigh is a choice of it; the question was asked when it was stored.
        if (dxLayoutRadioButtonAxleWeigh->isChecked())
            dxLayoutRadioButtonAxleWeighClick();
    }
    // Read from the button so that it also holds where no handler ran: without a settings file, or
    // with Split Weigh restored.
    FAxleChosen = dxLayoutRadioButtonAxleWeigh->isChecked();
    HideLayoutGroupBorders(dxLayoutControl1);
    cxListBox1->clear();
}

TFormSplitWeigh::~TFormSplitWeigh()
{
    // The child widgets still exist here; QWidget's destructor deletes them only after this body.
    cxPropertiesStore1->StoreToQuietly();
}

QString TFormSplitWeigh::SettingsFileName() const
{
    return QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("TFormSplitWeigh_settings.ini"));
}

void TFormSplitWeigh::SetWeightUnitFunction(std::function<QString()> unit)
{
    // Whatever the function captures must stay valid for as long as a table can be asked for.
    // Setting an empty function brings "kg" back.
    FWeightUnit = std::move(unit);
}

bool TFormSplitWeigh::isAxleWeigh() const
{
    return dxLayoutRadioButtonAxleWeigh->isChecked();
}

int TFormSplitWeigh::WeightCount() const
{
    return cxListBox1->count();
}

int TFormSplitWeigh::Total() const
{
    // The label is the store of the total, so whatever writes it must write a whole number; other
    // text would read as 0.
    return numberOf(cxLabelTotal->text());
}

void TFormSplitWeigh::setTotal(int total)
{
    cxLabelTotal->setText(QString::number(total));
}

void TFormSplitWeigh::SetGetWeightAction(QAction *action)
{
    // Drops the click connection to the earlier action, so that one click triggers one action even
    // if the same action is bound twice.
    if (FGetWeightAction)
        disconnect(cxButton1, nullptr, FGetWeightAction, nullptr);
    FGetWeightAction = action;
    if (action) {
        connect(cxButton1, &QPushButton::clicked, action, &QAction::trigger);
        // The lambda reads the member, not the parameter: the QPointer turns null when the action
        // is deleted and follows a later binding.
        connect(action, &QAction::changed, cxButton1, [this] {
            if (FGetWeightAction)
                cxButton1->setText(FGetWeightAction->text());
        });
        cxButton1->setText(action->text());
    }
    UpdateGetWeightCaption();
}

void TFormSplitWeigh::UpdateGetWeightCaption()
{
    // Rows are counted from 0 and axles from 1: with two rows taken the caption is "Get Axle 3".
    const QString caption =
        isAxleWeigh() ? QStringLiteral("Get Axle %1").arg(WeightCount() + 1) : QStringLiteral("Get Weight");
    if (FGetWeightAction)
        FGetWeightAction->setText(caption);
    // A bound action passes a changed text on by itself; this line serves the button when no
    // action is bound or the action already had this caption.
    cxButton1->setText(caption);
}

void TFormSplitWeigh::AddWeight(const QString &weightText)
{
    const int reading = numberOf(weightText);
    const int total = Total();
    // In split mode the reading is listed as it was given, a 0 included, and the total is summed
    // anew from the list. The caption does not depend on the count here, so it needs no update.
    if (!isAxleWeigh()) {
        FWeightList.append(weightText);
        cxListBox1->addItem(weightText);
        ActionCalcTotal->trigger();
        return;
    }
    // Here each reading stands alone: 5000 and then 7000 give those two rows and a total of 12000.
    // An empty scale adds no row, so the axle number does not move on.
    if (ActionScaleWeightIsAxleWeight->isChecked()) {
        if (reading <= 0)
            return;
        FWeightList.append(QString::number(reading));
        cxListBox1->addItem(QString::number(reading));
        setTotal(total + reading);
    } else {
        // The scale shows everything on it so far: the new part is what came on since.
        if (reading <= total)
            return;
        // Readings of 5000 and then 12000 give the rows 5000 and 7000. Taking 12000 a second time
        // was turned away above, since nothing had come onto the scale.
        FWeightList.append(QString::number(reading - total));
        cxListBox1->addItem(QString::number(reading - total));
        // The reading is itself the new total, and the next one is measured against it.
        cxLabelTotal->setText(weightText);
    }
    UpdateGetWeightCaption();
}

void TFormSplitWeigh::ActionClearExecute()
{
    // List and rows go together to stay parallel; the caption comes last because it counts the
    // rows, and so returns to the first axle.
    FWeightList.clear();
    cxListBox1->clear();
    setTotal(0);
    UpdateGetWeightCaption();
}

void TFormSplitWeigh::ActionCalcTotalExecute()
{
    // Starts from 0 over the whole list, so running it twice does not count a weight twice.
    int total = 0;
    for (const QString &weight : FWeightList)
        total += numberOf(weight);
    setTotal(total);
}

QString TFormSplitWeigh::GetWeightTableText() const
{
    if (cxListBox1->count() == 0)
        return QString();
    // Asked once per table, so its lines all name the same unit.
    const QString unit = FWeightUnit ? FWeightUnit() : QStringLiteral("kg");
    const QString word = isAxleWeigh() ? QStringLiteral("Axle") : QStringLiteral("Weight");
    QString table;
    for (int line = 0; line < cxListBox1->count(); ++line)
        table += tableLine(word, QString::number(line + 1), cxListBox1->item(line)->text(), unit) + QLatin1Char('\n');
    table += QLatin1Char('\n');
    // The total is the label's text, not a new sum, and no line break follows it.
    table += tableLine(QStringLiteral("Total"), QString(), cxLabelTotal->text(), unit);
    return table;
}

// Also called by the constructor after a restore, so it sets the button itself; setChecked emits
// no clicked and the handler does not run again.
void TFormSplitWeigh::dxLayoutRadioButtonAxleWeighClick()
{
    FAxleChosen = true;
    dxLayoutRadioButtonAxleWeigh->setChecked(true);
    setWindowTitle(QStringLiteral("Axle Weigh"));
    // Has to follow the choice of the button, because clearing renews the caption from the mode.
    // Weights of the other mode must go: a total left over would be subtracted from the first
    // cumulative reading.
    ActionClear->trigger();
    UpdateGetWeightCaption();
    if (!ActionScaleWeightIsAxleWeight->isEnabled())
        return;
    const int answer = Ui::MessageDlg(QStringLiteral("Are you using a scale that weighs single axles and/or groups of axles?"),
                                      Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo);
    // An answer other than Yes means a scale that shows everything on it so far. Disabling the
    // action closes the question, and its checked state can still be read.
    ActionScaleWeightIsAxleWeight->setChecked(answer == Ui::mrYes);
    ActionScaleWeightIsAxleWeight->setEnabled(false);
}

void TFormSplitWeigh::dxLayoutRadioButtonSplitWeighClick()
{
    // The axle-scale answer is left alone, so a later return to Axle Weigh does not ask again.
    FAxleChosen = false;
    dxLayoutRadioButtonSplitWeigh->setChecked(true);
    setWindowTitle(QStringLiteral("Split Weigh"));
    ActionClear->trigger();
    UpdateGetWeightCaption();
}

void TFormSplitWeigh::showEvent(QShowEvent *event)
{
    // The list is disabled; under a skin it keeps the skin's content text colour to stay readable.
    const QColor text = GetSkinColor(QStringLiteral("Common"), QStringLiteral("ContentTextColor"), QColor());
    if (text.isValid() && Ui::SkinController::currentSkin()) {
        for (QWidget *shown : {static_cast<QWidget *>(cxListBox1), static_cast<QWidget *>(cxLabelTotal)}) {
            QPalette palette = shown->palette();
            // The disabled list paints from the Disabled group's Text, the total label from
            // WindowText; both roles are set on both widgets.
            palette.setColor(QPalette::Disabled, QPalette::Text, text);
            palette.setColor(QPalette::WindowText, text);
            shown->setPalette(palette);
        }
    }
    // Puts the weigh caption back on the bound action each time the window is shown.
    UpdateGetWeightCaption();
    QWidget::showEvent(event);
}
