/*
 * Lets the user pick a skin, a palette, touch mode or the system style, and passes each choice to
 * DMSkinController as it is made. The constructor only builds and wires the widgets;
 * AfterConstruction must follow to fill the gallery and palette list and copy the controller's
 * state into the frame's two actions. Those actions belong to the frame and mirror the
 * controller's own, with the check boxes driven through them. Choosing a skin or toggling the
 * system style updates the palette group again, since the palettes shown depend on both. Without a
 * controller the clicks change no skin.
 */
#include "App/FrameSkinGallery.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "Helper/Services/DMSkinController.h"
#include "Platform/Ui/Controls/GalleryControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Platform/Ui/Core/Skins.h"

namespace {

// A check box that shows and drives an action, as the layout's check-box items do.
void bindCheckBox(QCheckBox *box, QAction *action)
{
    box->setText(action->text());
    box->setChecked(action->isChecked());
    box->setEnabled(action->isEnabled());
    // Connected to clicked, which setChecked does not emit, so the handler below can copy the
    // action's state into the box without triggering the action again.
    QObject::connect(box, &QCheckBox::clicked, action, [action](bool) { action->trigger(); });
    QObject::connect(action, &QAction::changed, box, [box, action] {
        box->setChecked(action->isChecked());
        box->setEnabled(action->isEnabled());
    });
}

// True for the four listed skins, whatever the case of the name; callers pass the opposite to
// setTransparent, so an empty or unlisted name makes the gallery transparent.
bool drawsOpaque(const QString &skin)
{
    for (const char *name : {"Blueprint", "HighContrast", "Office2019DarkGray", "SharpPlus"}) {
        if (skin.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

TFrameSkinGallery::TFrameSkinGallery(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("FrameSkinGallery"));
    resize(900, 600);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 8);

    dxLayoutGroupTitle = new QWidget(this);
    auto *titleLayout = new QVBoxLayout(dxLayoutGroupTitle);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    cxLabelTitle = new QLabel(QStringLiteral("Appearance"), dxLayoutGroupTitle);
    QFont titleFont(QStringLiteral("Segoe UI"));
    titleFont.setPixelSize(16);
    cxLabelTitle->setFont(titleFont);
    auto *separator = new QFrame(dxLayoutGroupTitle);
    separator->setFrameShape(QFrame::HLine);
    titleLayout->addWidget(cxLabelTitle);
    titleLayout->addWidget(separator);
    root->addWidget(dxLayoutGroupTitle);

    ActionTouchMode = new QAction(QStringLiteral("Touch Mode"), this);
    ActionTouchMode->setObjectName(QStringLiteral("ActionTouchMode"));
    ActionTouchMode->setCheckable(true);
    ActionNativeStyle = new QAction(QStringLiteral("System Style"), this);
    ActionNativeStyle->setObjectName(QStringLiteral("ActionNativeStyle"));
    ActionNativeStyle->setCheckable(true);
    connect(ActionTouchMode, &QAction::triggered, this, &TFrameSkinGallery::ActionTouchModeExecute);
    connect(ActionNativeStyle, &QAction::triggered, this, &TFrameSkinGallery::ActionNativeStyleExecute);

    auto *intro = new QHBoxLayout;
    dxFormattedLabel1 = new Ui::MarkupLabel(
        QStringLiteral("Change the appearance of this application by choosing one of the available "
                       "[URL=https://www.orvane.com/support/software/vendrel/docs/3.2/webhelp/skin_support.htm]Skins[/URL]."),
        this);
    dxFormattedLabel1->setWordWrap(true);
    dxLayoutCheckBoxTouchMode = new QCheckBox(this);
    dxLayoutCheckBoxNativeStyle = new QCheckBox(this);
    bindCheckBox(dxLayoutCheckBoxTouchMode, ActionTouchMode);
    bindCheckBox(dxLayoutCheckBoxNativeStyle, ActionNativeStyle);
    intro->addWidget(dxFormattedLabel1, 1);
    intro->addWidget(dxLayoutCheckBoxTouchMode);
    intro->addWidget(dxLayoutCheckBoxNativeStyle);
    root->addLayout(intro);

    auto *choices = new QHBoxLayout;
    dxLayoutGroupSkins = new QGroupBox(QStringLiteral("Skins"), this);
    auto *skinsLayout = new QVBoxLayout(dxLayoutGroupSkins);
    auto *scroll = new QScrollArea(dxLayoutGroupSkins);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget hands ownership to the scroll area.
    dxGalleryControlSkinNames = new Ui::GalleryControl;
    dxGalleryControlSkinNames->setObjectName(QStringLiteral("dxGalleryControlSkinNames"));
    scroll->setWidget(dxGalleryControlSkinNames);
    skinsLayout->addWidget(scroll);
    connect(dxGalleryControlSkinNames, &Ui::GalleryControl::itemClicked, this,
            &TFrameSkinGallery::dxGalleryControlSkinNamesItemClick);
    dxLayoutGroupPalleteNames = new QGroupBox(QStringLiteral("Color Palette"), this);
    auto *paletteLayout = new QVBoxLayout(dxLayoutGroupPalleteNames);
    cxListBoxPaletteName = new QListWidget(dxLayoutGroupPalleteNames);
    cxListBoxPaletteName->setObjectName(QStringLiteral("cxListBoxPaletteName"));
    paletteLayout->addWidget(cxListBoxPaletteName);
    dxLayoutGroupPalleteNames->setMaximumWidth(220);
    dxLayoutGroupPalleteNames->hide();
    // itemClicked answers the mouse only, so setting the current row in code does not send a
    // palette to the controller.
    connect(cxListBoxPaletteName, &QListWidget::itemClicked, this, &TFrameSkinGallery::cxListBoxPaletteNameClick);
    choices->addWidget(dxLayoutGroupSkins, 1);
    choices->addWidget(dxLayoutGroupPalleteNames);
    root->addLayout(choices, 1);

    dxLayoutGroupButtons = new QWidget(this);
    auto *buttons = new QHBoxLayout(dxLayoutGroupButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    cxButtonOK = new QPushButton(QStringLiteral("OK"), dxLayoutGroupButtons);
    cxButtonOK->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cxButtonOK);
    dxLayoutGroupButtons->hide();
    root->addWidget(dxLayoutGroupButtons);
    connect(cxButtonOK, &QPushButton::clicked, this, &TFrameSkinGallery::cxButtonOKClick);
}

// Call once, after the constructor and with the parent already set: a second call would run
// addGroup and addItem for the same skins again, and the parent decides between title and OK
// button.
void TFrameSkinGallery::AfterConstruction()
{
    const bool nativeStyle = DMSkinController && DMSkinController->ActionNativeStyle->isChecked();
    const QString current = DMSkinController ? DMSkinController->GetSkinName() : QString();
    QStringList groups;
    for (const auto &skin : Ui::SkinLibrary::instance().skins()) {
        if (!groups.contains(skin->group())) {
            groups << skin->group();
            dxGalleryControlSkinNames->addGroup(skin->group());
        }
    }
    // A skin's position in groups is used as its gallery group index, so the groups must be added
    // in the order first met: skins of families A, B, A go to 0, 1, 0. indexOf finds each one, as
    // the first pass listed every group.
    for (const auto &skin : Ui::SkinLibrary::instance().skins())
        dxGalleryControlSkinNames->addItem(int(groups.indexOf(skin->group())), skin->name(), skin->icon(48));
    if (!nativeStyle && !current.isEmpty())
        dxGalleryControlSkinNames->setCheckedItem(current);
    dxGalleryControlSkinNames->setTransparent(!drawsOpaque(current));

    // The list is filled first because UpdatePaletteGroup looks for the current palette among its
    // items.
    FillPaletteList(cxListBoxPaletteName);
    UpdatePaletteGroup(cxListBoxPaletteName, dxLayoutGroupPalleteNames);

    // The gallery window owns the frame as its only child; a settings page has no form of its own.
    const bool inForm = parentWidget() && parentWidget()->isWindow() && parentWidget()->inherits("TFormSkinGallery");
    dxLayoutGroupTitle->setVisible(!inForm);
    dxLayoutGroupButtons->setVisible(inForm);

    ActionTouchMode->setEnabled(false);
    ActionNativeStyle->setEnabled(false);
    // setChecked does not emit triggered, so copying the controller's state does not run the
    // Execute slots or write back to the controller, while the check boxes still follow through
    // changed.
    if (DMSkinController) {
        ActionTouchMode->setChecked(DMSkinController->ActionTouchMode->isChecked());
        ActionNativeStyle->setChecked(DMSkinController->ActionNativeStyle->isChecked());
    }
    ActionTouchMode->setEnabled(!ActionNativeStyle->isChecked());
    ActionNativeStyle->setEnabled(true);
}

void TFrameSkinGallery::FillPaletteList(QListWidget *listBox)
{
    listBox->clear();
    if (!DMSkinController)
        return;
    const QStringList names = DMSkinController->GetSkinPaletteNames();
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QListWidgetItem(names.at(i), listBox);
        item->setData(Qt::UserRole, i);
    }
}

void TFrameSkinGallery::UpdatePaletteGroup(QListWidget *listBox, QWidget *layoutGroup)
{
    // A lone palette is no choice, so the group needs at least two, as well as a controller and
    // the system style off.
    const bool visible = DMSkinController && !DMSkinController->ActionNativeStyle->isChecked() &&
                         DMSkinController->GetSkinPaletteNames().size() > 1;
    layoutGroup->setVisible(visible);
    if (!visible)
        return;
    const QList<QListWidgetItem *> current = listBox->findItems(DMSkinController->GetSkinPaletteName(), Qt::MatchExactly);
    // A palette name missing from the list leaves nothing current or selected, rather than marking
    // a wrong row.
    listBox->setCurrentItem(current.isEmpty() ? nullptr : current.first());
    if (current.isEmpty())
        listBox->clearSelection();
}

void TFrameSkinGallery::dxGalleryControlSkinNamesItemClick(const QString &caption)
{
    if (!DMSkinController)
        return;
    // trigger() flips the checked action to off and runs ActionNativeStyleExecute before
    // returning, so the controller has been told to leave the system style by the time it gets the
    // skin name.
    if (ActionNativeStyle->isChecked())
        ActionNativeStyle->trigger();
    DMSkinController->SetSkinName(caption);
    dxGalleryControlSkinNames->setCheckedItem(caption);
    dxGalleryControlSkinNames->setTransparent(!drawsOpaque(caption));
    FillPaletteList(cxListBoxPaletteName);
    UpdatePaletteGroup(cxListBoxPaletteName, dxLayoutGroupPalleteNames);
}

void TFrameSkinGallery::cxListBoxPaletteNameClick()
{
    // An item can be current without being selected; a click that leaves it unselected picks no
    // palette.
    QListWidgetItem *item = cxListBoxPaletteName->currentItem();
    if (DMSkinController && item && item->isSelected())
        DMSkinController->SetSkinPaletteName(item->text());
}

void TFrameSkinGallery::ActionTouchModeExecute()
{
    if (!DMSkinController)
        return;
    // The frame's action was already flipped by the trigger. Its state is copied over before the
    // controller's method runs, and that method is called directly because setChecked does not
    // emit triggered.
    DMSkinController->ActionTouchMode->setChecked(ActionTouchMode->isChecked());
    DMSkinController->ActionTouchModeExecute();
}

void TFrameSkinGallery::ActionNativeStyleExecute()
{
    if (!DMSkinController)
        return;
    DMSkinController->ActionNativeStyle->setChecked(ActionNativeStyle->isChecked());
    DMSkinController->ActionNativeStyleExecute();
    // Read back from the controller after its method has run, so touch mode follows the state the
    // controller ended up with.
    ActionTouchMode->setEnabled(!DMSkinController->ActionNativeStyle->isChecked());
    if (ActionNativeStyle->isChecked())
        dxGalleryControlSkinNames->setCheckedItem(QString());
    else
        dxGalleryControlSkinNames->setCheckedItem(DMSkinController->GetSkinName());
    UpdatePaletteGroup(cxListBoxPaletteName, dxLayoutGroupPalleteNames);
}

void TFrameSkinGallery::cxButtonOKClick()
{
    // window() returns the frame itself when it has no parent window; it is then left open.
    if (QWidget *form = window(); form && form != this)
        form->close();
}
