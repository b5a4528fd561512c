/*
 * Builds the frame and modal window in which the operator picks the weights to carry into a new
 * sale line, and hands the picks back as a TRetailCopyChoice. Four of the check boxes are each
 * tied to an action in one exclusive group; a toggle of any of those actions decides whether the
 * other two boxes are open, and a click on one of the four also clears those two. The installed
 * function creates the frame, runs the dialog, reads the choice and destroys the frame, so only
 * the stored properties outlive a use.
 */
#include "Retail/Screens/FrameLayoutRetailSelectQty.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "Helper/Ui/FormHelpers.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Core/WindowPlacement.h"

// The action list, layout control and properties store used below come with the base class. The
// controls are made first, then placed in the layout, and then registered with the store.
TFrameLayoutRetailSelectQty::TFrameLayoutRetailSelectQty(QWidget *owner)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutRetailSelectQty"))
{
    resize(522, 482);
    dxFormattedLabel1 = new Ui::MarkupLabel(
        QStringLiteral("Choose which weight values from the previous Sale Item you would like to copy to the new Sale Item."), this);
    dxFormattedLabel1->setObjectName(QStringLiteral("dxFormattedLabel1"));
    dxFormattedLabel1->setWordWrap(true);
    FChoiceGroup = new QActionGroup(this);
    // ExclusiveOptional lets the operator uncheck the current choice as well as switch to another.
    // With plain exclusivity one of the four would stay checked after the first pick, and the two
    // independent boxes could not be opened again.
    FChoiceGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    dxLayoutCheckBoxGrossToTare = groupedChoice("GrossToTare", QStringLiteral("Gross/Quantity -> Tare"), ActionGrossToTare,
                                                &TFrameLayoutRetailSelectQty::ActionGrossToTareExecute);
    dxLayoutCheckBoxTareToGross = groupedChoice("TareToGross", QStringLiteral("Tare -> Gross/Quantity"), ActionTareToGross,
                                                &TFrameLayoutRetailSelectQty::ActionTareToGrossExecute);
    dxLayoutCheckBoxNetToGross = groupedChoice("NetToGross", QStringLiteral("Net -> Gross/Quantity"), ActionNetToGross,
                                               &TFrameLayoutRetailSelectQty::ActionNetToGrossExecute);
    dxLayoutCheckBoxDoNotCopyWeights = groupedChoice("DoNotCopyWeights", QStringLiteral("Do not copy weights"), ActionDoNotCopyWeights,
                                                     &TFrameLayoutRetailSelectQty::ActionDoNotCopyWeightsExecute);
    dxLayoutCheckBoxGrossToGross = new QCheckBox(QStringLiteral("Gross/Quantity -> Gross/Quantity"), this);
    dxLayoutCheckBoxGrossToGross->setObjectName(QStringLiteral("dxLayoutCheckBoxGrossToGross"));
    dxLayoutCheckBoxTareToTare = new QCheckBox(QStringLiteral("Tare -> Tare"), this);
    dxLayoutCheckBoxTareToTare->setObjectName(QStringLiteral("dxLayoutCheckBoxTareToTare"));
    // The starting choice, until stored states are applied. It has to come after all four grouped
    // boxes and both independent ones exist, because the toggle runs ActionListFrameLayoutUpdate
    // at once and that uses every one of them.
    dxLayoutCheckBoxTareToGross->setChecked(true);
    cxButton1 = new QPushButton(QStringLiteral("OK"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    for (QPushButton *button : {cxButton1, cxButton2})
        button->setFixedSize(75, 25);
    cxButton1->setDefault(true);
    connect(cxButton1, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, Ui::mrOk); });
    connect(cxButton2, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, Ui::mrCancel); });

    const auto separator = [this] {
        auto *line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    // Returns the group it was given, so that the call can wrap addGroup directly.
    const auto plain = [](Ui::LayoutGroup *group) {
        group->setCaptionVisible(false);
        group->setShowBorder(false);
        return group;
    };
    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    Ui::LayoutGroup *top = plain(root->addGroup(QStringLiteral("dxLayoutGroupTop"), QString()));
    top->addItem(QStringLiteral("dxLayoutItemLabel"), QString(), dxFormattedLabel1)->setCaptionVisible(false);
    Ui::LayoutGroup *choices = root->addGroup(QStringLiteral("dxLayoutGroupChoices"), QStringLiteral("Copy"));
    // The item captions stay hidden because each check box carries its own text.
    const auto add = [choices](const char *name, QWidget *control) {
        choices->addItem(QString::fromLatin1(name), QString(), control)->setCaptionVisible(false);
    };
    add("dxLayoutItemGrossToTare", dxLayoutCheckBoxGrossToTare);
    add("dxLayoutItemTareToGross", dxLayoutCheckBoxTareToGross);
    add("dxLayoutItemNetToGross", dxLayoutCheckBoxNetToGross);
    add("dxLayoutSeparatorItem3", separator());
    add("dxLayoutItemGrossToGross", dxLayoutCheckBoxGrossToGross);
    add("dxLayoutItemTareToTare", dxLayoutCheckBoxTareToTare);
    add("dxLayoutSeparatorItem1", separator());
    add("dxLayoutItemDoNotCopyWeights", dxLayoutCheckBoxDoNotCopyWeights);
    Ui::LayoutGroup *buttons = plain(root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QString()));
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // An empty widget that takes up the spare width of the row, which pushes OK and Cancel to its
    // far end.
    auto *space = new QWidget(this);
    space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    buttons->addItem(QStringLiteral("dxLayoutItemSpace"), QString(), space)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemOK"), QString(), cxButton1)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemCancel"), QString(), cxButton2)->setCaptionVisible(false);

    if (QLayout *content = dxLayoutControlFrameLayout->widget()->layout())
        content->setContentsMargins(8, 8, 8, 8);
    // All six boxes are registered, the independent ones too, since their marks cannot be derived
    // from the grouped choice. A box added to this frame must be listed here to have its state
    // kept.
    for (QCheckBox *box : {dxLayoutCheckBoxGrossToTare, dxLayoutCheckBoxTareToGross, dxLayoutCheckBoxNetToGross, dxLayoutCheckBoxGrossToGross,
                           dxLayoutCheckBoxTareToTare, dxLayoutCheckBoxDoNotCopyWeights})
        cxPropertiesStoreFrameLayout->addProperty(box, QStringLiteral("Checked"), "checked");
    ActionListFrameLayoutUpdate();
}

void TFrameLayoutRetailSelectQty::AfterConstruction()
{
    TFrameLayout::AfterConstruction();
    // The kept choices are back: the two boxes follow them.
    ActionListFrameLayoutUpdate();
}

// A check box item bound to an action of the choice group: either side follows the other, and
// a click runs the action's handler.
QCheckBox *TFrameLayoutRetailSelectQty::groupedChoice(const char *name, const QString &caption, QAction *&action,
                                                       void (TFrameLayoutRetailSelectQty::*execute)())
{
    // Both object names are built from the one short name: "GrossToTare" gives ActionGrossToTare
    // and dxLayoutCheckBoxGrossToTare. The new action is also written to the caller's member
    // through the reference.
    action = ActionListFrameLayout->add(QStringLiteral("Action") + QLatin1String(name), caption);
    action->setCheckable(true);
    FChoiceGroup->addAction(action);
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QStringLiteral("dxLayoutCheckBox") + QLatin1String(name));
    QAction *bound = action;
    // Box and action each pass their state to the other. The comparison ends the echo: once both
    // sides agree, nothing more is set.
    connect(box, &QCheckBox::toggled, bound, [bound](bool checked) {
        if (bound->isChecked() != checked)
            bound->setChecked(checked);
    });
    connect(bound, &QAction::toggled, box, [this, box](bool checked) {
        if (box->isChecked() != checked)
            box->setChecked(checked);
        // Switching from one choice to another toggles two actions, so this runs once for each;
        // the result depends only on the states at that moment, so the repeat does no harm.
        ActionListFrameLayoutUpdate();
    });
    // Connected to clicked, not toggled: setChecked from code does not emit clicked, so applying
    // stored states or unchecking a box through the group does not wipe the independent boxes.
    connect(box, &QCheckBox::clicked, this, execute);
    return box;
}

// Reads the check marks alone; isChecked takes no account of whether a box is enabled. An
// independent box that is closed but still marked would be reported as chosen, which is why a
// click on a grouped choice clears both.
TRetailCopyChoice TFrameLayoutRetailSelectQty::Choice() const
{
    TRetailCopyChoice choice;
    choice.GrossToTare = dxLayoutCheckBoxGrossToTare->isChecked();
    choice.TareToGross = dxLayoutCheckBoxTareToGross->isChecked();
    choice.NetToGross = dxLayoutCheckBoxNetToGross->isChecked();
    choice.DoNotCopyWeights = dxLayoutCheckBoxDoNotCopyWeights->isChecked();
    choice.GrossToGross = dxLayoutCheckBoxGrossToGross->isChecked();
    choice.TareToTare = dxLayoutCheckBoxTareToTare->isChecked();
    return choice;
}

void TFrameLayoutRetailSelectQty::clearIndependentChoices()
{
    dxLayoutCheckBoxGrossToGross->setChecked(false);
    dxLayoutCheckBoxTareToTare->setChecked(false);
}

// The four handlers share one effect. They run on any click of their box, including one that
// unchecks it, so the independent boxes start out empty when they open.
void TFrameLayoutRetailSelectQty::ActionGrossToTareExecute() { clearIndependentChoices(); }
void TFrameLayoutRetailSelectQty::ActionTareToGrossExecute() { clearIndependentChoices(); }
void TFrameLayoutRetailSelectQty::ActionNetToGrossExecute() { clearIndependentChoices(); }
void TFrameLayoutRetailSelectQty::ActionDoNotCopyWeightsExecute() { clearIndependentChoices(); }

void TFrameLayoutRetailSelectQty::ActionListFrameLayoutUpdate()
{
    // With Net checked this is false and both independent boxes are closed; unchecking Net makes
    // it true and opens them. Only the enabled state changes here, not the marks.
    const bool noneChosen = !ActionGrossToTare->isChecked() && !ActionTareToGross->isChecked() && !ActionNetToGross->isChecked()
                            && !ActionDoNotCopyWeights->isChecked();
    Ui::LayoutControl::setControlEnabled(dxLayoutCheckBoxGrossToGross, noneChosen);
    Ui::LayoutControl::setControlEnabled(dxLayoutCheckBoxTareToTare, noneChosen);
}

// Runs the window modally and returns true only for OK. The choice is filled in after Cancel too,
// so a caller must test the result before using it.
static bool showRetailCopyValuesWindow(TRetailCopyChoice &choice)
{
    QDialog form(nullptr, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    form.setObjectName(QStringLiteral("FormRetailCopyValues"));
    form.setWindowTitle(QStringLiteral("Copy Values"));
    form.setSizeGripEnabled(true);
    auto *frame = Ui::Create<TFrameLayoutRetailSelectQty>(nullptr);
    auto *layout = new QVBoxLayout(&form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    // A quarter of the screen's width and 35 per cent of its height, but never less than the
    // choices and buttons need: on a small screen nothing is cut off.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        const QSize needed = frame->dxLayoutControlFrameLayout->widget()->sizeHint() + QSize(8, 8);
        // On a 1366 by 768 screen the shares are 341 and 268 after the fractions are dropped. If
        // the content needs 300 by 380, the window becomes 341 by 380.
        form.resize(std::max(int(area.width() * 0.25), needed.width()), std::max(int(area.height() * 0.35), needed.height()));
        // Comes after the resize, since the centred position depends on the window's size.
        Ui::CentreOnOwnersScreen(&form);
    }
    const bool confirmed = form.exec() == Ui::mrOk;
    // Must be read before the frame is deleted below, as the states live in its check boxes.
    choice = frame->Choice();
    // Adding the frame to the layout made the dialog its parent. It is detached and deleted here,
    // ahead of the dialog's own destruction.
    layout->removeWidget(frame);
    frame->setParent(nullptr);
    delete frame;
    return confirmed;
}

void InstallRetailCopyValuesWindow()
{
    // Only the function is handed over; the window and its frame are made anew on each call of it.
    TRetailCopyValuesDialog::install(showRetailCopyValuesWindow);
}
