/*
 * Builds the form for typing in a weight by hand and runs it as a modal dialog.
 * ShowManualWeightDialog copies the caller's TManualWeight into the frame, waits for the dialog to
 * close and writes the rounded weight and the manual mark back only after OK. In between, each
 * change of the text decides through EditWeightPropertiesChange whether OK can be pressed and
 * which button is the default. The frame does not close anything itself: its buttons pass a result
 * to the window that hosts it.
 */
#include "Tickets/Screen/Dialogs/FrameLayoutManualWeight.h"

#include <QCheckBox>
#include <QDialog>
#include <QDoubleValidator>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "Devices/Scale/ManualWeight.h"
#include "Helper/Ui/FormHelpers.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/Component.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

// Builds the widgets before the layout groups that take them in. The editor gets its "0" before
// its signal is connected, so the change handler does not run during construction.
TFrameLayoutManualWeight::TFrameLayoutManualWeight(QWidget *owner)
    : TFrameLayout(owner, QStringLiteral("FrameLayoutManualWeight"))
{
    resize(400, 480);
    dxLayoutImageItem1 = new QLabel(this);
    dxLayoutImageItem1->setObjectName(QStringLiteral("dxLayoutImageItem1"));
    dxLayoutImageItem1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    dxLayoutImageItem1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    dxFormattedLabelWarning = new Ui::MarkupLabel(
        QStringLiteral("Failing to record that a weight has been entered manually [B][I]may [/B][/I]be considered an act of fraud."), this);
    dxFormattedLabelWarning->setObjectName(QStringLiteral("dxFormattedLabelWarning"));
    dxFormattedLabelWarning->setWordWrap(true);
    dxFormattedLabelWarning->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    dxFormattedLabelInstructions = new Ui::MarkupLabel(
        QStringLiteral("Use this form to enter a manual scale weight. \n\nYou can choose [B][I]not[/B][/I] to record that the "
                       "weight was entered manually by unchecking the [B]Manual[/B] check box."),
        this);
    dxFormattedLabelInstructions->setObjectName(QStringLiteral("dxFormattedLabelInstructions"));
    dxFormattedLabelInstructions->setWordWrap(true);
    dxFormattedLabelInstructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Expanding lets the instructions take the group's spare height, and the top alignment keeps
    // their text next to the warning.
    dxFormattedLabelInstructions->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    EditWeight = new QLineEdit(QStringLiteral("0"), this);
    EditWeight->setObjectName(QStringLiteral("EditWeight"));
    EditWeight->setAlignment(Qt::AlignRight);
    // The C locale makes the point the decimal sign whatever the system's language, which matches
    // how ShowManualWeightDialog parses the text. Standard notation keeps exponents such as "1e5"
    // out.
    auto *numbers = new QDoubleValidator(EditWeight);
    numbers->setLocale(QLocale::c());
    numbers->setNotation(QDoubleValidator::StandardNotation);
    EditWeight->setValidator(numbers);
    connect(EditWeight, &QLineEdit::textChanged, this, [this] { EditWeightPropertiesChange(EditWeight); });
    cxCheckBoxManual = new QCheckBox(QStringLiteral("Manual"), this);
    cxCheckBoxManual->setObjectName(QStringLiteral("cxCheckBoxManual"));
    cxCheckBoxManual->setChecked(true);
    cxButtonOk = new QPushButton(QStringLiteral("OK"), this);
    cxButtonOk->setObjectName(QStringLiteral("cxButtonOk"));
    cxButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cxButtonCancel->setObjectName(QStringLiteral("cxButtonCancel"));
    for (QPushButton *closing : {cxButtonOk, cxButtonCancel})
        closing->setFixedSize(100, 25);
    // This result comes out of host.exec() in ShowManualWeightDialog, where mrOk alone lets the
    // weight through.
    connect(cxButtonOk, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, Ui::mrOk); });
    connect(cxButtonCancel, &QPushButton::clicked, this, [this] { CloseFormWithResult(this, Ui::mrCancel); });

    Ui::LayoutGroup *root = dxLayoutControlFrameLayoutGroup_Root;
    Ui::LayoutGroup *top = root->addGroup(QStringLiteral("dxLayoutGroupTop"), QStringLiteral("New Group"));
    top->setCaptionVisible(false);
    // The window is as tall as the monitor's shape makes it, more than the items need: the top
    // group takes what is left, below the instructions, so that the weight, the line and the
    // buttons stand at the window's foot.
    top->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    Ui::LayoutGroup *warning = top->addGroup(QStringLiteral("dxLayoutGroupWarning"), QStringLiteral("New Group"));
    warning->setCaptionVisible(false);
    warning->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    warning->addItem(QStringLiteral("dxLayoutItemImage"), QString(), dxLayoutImageItem1)->setCaptionVisible(false);
    warning->addItem(QStringLiteral("dxLayoutItemWarning"), QString(), dxFormattedLabelWarning)->setCaptionVisible(false);
    top->addItem(QStringLiteral("dxLayoutItemInstructions"), QString(), dxFormattedLabelInstructions)->setCaptionVisible(false);
    top->addItem(QStringLiteral("dxLayoutItemWeight"), QStringLiteral("Weight:"), EditWeight);
    top->addItem(QStringLiteral("dxLayoutItemManual"), QString(), cxCheckBoxManual)->setCaptionVisible(false);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    root->addItem(QStringLiteral("dxLayoutSeparatorItem1"), QString(), line)->setCaptionVisible(false);
    Ui::LayoutGroup *buttons = root->addGroup(QStringLiteral("dxLayoutGroupButtons"), QStringLiteral("New Group"));
    buttons->setCaptionVisible(false);
    buttons->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    buttons->addItem(QStringLiteral("dxLayoutItemOk"), QString(), cxButtonOk)->setCaptionVisible(false);
    buttons->addItem(QStringLiteral("dxLayoutItemCancel"), QString(), cxButtonCancel)->setCaptionVisible(false);
    for (Ui::LayoutGroup *group : {top, warning, buttons})
        group->setShowBorder(false);
    if (QLayout *content = dxLayoutControlFrameLayout->widget()->layout())
        content->setContentsMargins(8, 8, 8, 8);
}

void TFrameLayoutManualWeight::AfterConstruction()
{
    // The base class finishes its own set-up first. Cancel then starts as the default button and
    // stays so until the text changes, even though the editor already shows a number.
    TFrameLayout::AfterConstruction();
    cxButtonCancel->setDefault(true);
    cxButtonOk->setDefault(false);
}

void TFrameLayoutManualWeight::EditWeightPropertiesChange(QObject *sender)
{
    // A sender that is not a line edit gives null here and is treated like an empty field.
    auto *editor = qobject_cast<QLineEdit *>(sender);
    // Any character counts as typed, "0" too; whether the text is a number is settled only when
    // the dialog has closed.
    const bool typed = editor && !editor->text().isEmpty();
    // Both flags are set on each change so that the two buttons are never the default together.
    cxButtonCancel->setDefault(!typed);
    cxButtonOk->setDefault(typed);
    Ui::LayoutControl::setControlEnabled(cxButtonOk, typed);
}

// Returns mrOk or mrCancel and nothing else. The caller's weight and manual mark keep their values
// unless the answer is mrOk.
int ShowManualWeightDialog(TManualWeight &manualWeight)
{
    // Made without an owner; adding it to the host's layout below gives it a parent for the time
    // of the dialog.
    auto *frame = Ui::Create<TFrameLayoutManualWeight>(nullptr);
    frame->EditWeight->setText(manualWeight.Weight);
    frame->cxCheckBoxManual->setChecked(manualWeight.RecordAsManual);
    // setText reports only a text that differs. A weight of "0" equals the editor's starting text
    // and leaves the change handler unrun, so the state of OK is set here from the text itself.
    Ui::LayoutControl::setControlEnabled(frame->cxButtonOk, !frame->EditWeight->text().isEmpty());

    // The host is a dialog so that the frame's buttons can close it with their result.
    QDialog host(Ui::DialogOwner(), Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    host.setObjectName(QStringLiteral("FormManualWeight"));
    auto *layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    host.setWindowTitle(QStringLiteral("Manual Weight"));
    // The size has to be final before the window is centred, so the width comes first, then the
    // height, then the place.
    host.resize(640, host.height());
    ResizeHeightToAspectRatio(&host);
    Ui::CentreOnOwnersScreen(&host);
    // Blocks until the window closes; the frame outlives the call, so its fields can still be read
    // below.
    const int result = host.exec();
    if (result == Ui::mrOk) {
        bool ok = false;
        // The validator lets unfinished input such as "-" stand in the field. That does not parse,
        // and the weight becomes 0.
        const double value = QLocale::c().toDouble(frame->EditWeight->text().trimmed(), &ok);
        // Halves round away from zero: "12500.5" is stored as "12501". Going through qint64 writes
        // plain digits, without a fraction or an exponent.
        manualWeight.Weight = QString::number(qint64(std::round(ok ? value : 0.0)));
        manualWeight.RecordAsManual = frame->cxCheckBoxManual->isChecked();
    }
    // Must come after the last read of the frame's fields. The host deletes the children it still
    // has when it goes out of scope, so the frame is taken out of it and deleted here.
    layout->removeWidget(frame);
    frame->setParent(nullptr);
    delete frame;
    // Closing the window by its title bar gives a result that is neither button's; it is reported
    // as mrCancel.
    return result == Ui::mrOk ? Ui::mrOk : Ui::mrCancel;
}
