/*
 * Asks for a ticket's serial number in a modal dialog and hands the answer back as an int. The
 * constructor builds the widgets and starts with Cancel as the default button; from then on each
 * change of the text is parsed into SerialNumber, and makeDefault moves the default between Cancel
 * and OK to match. The buttons just end the dialog, since the number is stored by then.
 * InstallSerialNumberQuestion registers the function that runs the dialog and turns its result
 * into the number, or 0 on cancel.
 */
#include "Tickets/Screen/Dialogs/SerialNumber.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Core/WindowPlacement.h"

namespace {

QPushButton *dialogButton(const QString &caption, const char *name, const QString &hint)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(100, 25);
    button->setToolTip(hint);
    return button;
}

Ui::MarkupLabel *wrappedLabel(const char *name, const QString &markup)
{
    auto *label = new Ui::MarkupLabel(markup);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

TSerialNumber::TSerialNumber(QWidget *owner) : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SerialNumber"));
    setWindowTitle(QStringLiteral("Print Ticket by Number"));
    resize(464, 334);

    dxFormattedLabel1 = wrappedLabel(
        "dxFormattedLabel1", QStringLiteral("Specify the[B] Serial Number[/B] of the Ticket you want to print and then click OK."));
    TextEditSerialNumber = new QLineEdit;
    TextEditSerialNumber->setObjectName(QStringLiteral("TextEditSerialNumber"));
    TextEditSerialNumber->setFixedWidth(108);
    connect(TextEditSerialNumber, &QLineEdit::textChanged, this, &TSerialNumber::TextEditSerialNumberPropertiesChange);
    auto *hint = new QLabel(QStringLiteral("e.g. 1, 6-9"));
    hint->setObjectName(QStringLiteral("dxLayoutLabeledItemHint"));
    dxFormattedLabel2 = wrappedLabel("dxFormattedLabel2",
                                     QStringLiteral("The Serial Number may be located in the bottom right corner of the ticket and it may not "
                                                    "be the same value as the Ticket Number."));
    cxButtonOk = dialogButton(QStringLiteral("OK"), "cxButtonOk", QStringLiteral("Yes"));
    cxButtonCancel = dialogButton(QStringLiteral("Cancel"), "cxButtonCancel", QStringLiteral("No"));
    cxButtonCancel->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(cxButtonOk, &QPushButton::clicked, this, &TSerialNumber::cxButtonOkClick);
    connect(cxButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    dxLayoutControl1->setFrameShape(QFrame::NoFrame);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    root->addItem(QStringLiteral("dxLayoutItemLabel1"), QString(), dxFormattedLabel1)->setCaptionVisible(false);
    Ui::LayoutGroup *number = root->addGroup(QStringLiteral("dxLayoutGroupSerialNumber"), QStringLiteral("New Group"));
    number->setCaptionVisible(false);
    number->setShowBorder(false);
    number->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // The edit keeps its width beside its caption.
    auto *edit = new QWidget;
    auto *editRow = new QHBoxLayout(edit);
    editRow->setContentsMargins(0, 0, 0, 0);
    editRow->addWidget(TextEditSerialNumber);
    editRow->addStretch(1);
    number->addItem(QStringLiteral("dxLayoutItemSerialNumber"), QStringLiteral("Serial number:"), edit);
    Ui::LayoutItem *hintItem = number->addItem(QStringLiteral("dxLayoutItemHint"), QString(), hint);
    hintItem->setCaptionVisible(false);
    // The hint is built but hidden: the text is read as one whole number, so typing a list like
    // its example would leave OK disabled.
    hintItem->setVisible(false);
    root->addItem(QStringLiteral("dxLayoutItemLabel2"), QString(), dxFormattedLabel2)->setCaptionVisible(false);
    if (QLayout *content = dxLayoutControl1->widget()->layout())
        content->setContentsMargins(12, 12, 12, 0);
    // The buttons sit at the foot of the dialog, below the texts.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 12);
    buttons->addStretch(1);
    buttons->addWidget(cxButtonOk);
    buttons->addWidget(cxButtonCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dxLayoutControl1, 1);
    layout->addLayout(buttons);

    Ui::CentreOnOwnersScreen(this, owner);

    HideLayoutGroupBorders(dxLayoutControl1);
    makeDefault(cxButtonCancel, false);
    // The number is typed at once; once it is one, Enter prints.
    TextEditSerialNumber->setFocus();
}

// Makes one of the two buttons the one Enter presses and takes that role from the other. When
// Cancel gets it, OK is disabled as well, so an unusable number cannot be accepted by a click
// either; Cancel itself is not disabled when OK takes over.
void TSerialNumber::makeDefault(QPushButton *button, bool enable)
{
    QPushButton *other = button == cxButtonOk ? cxButtonCancel : cxButtonOk;
    other->setDefault(false);
    // An auto-default button becomes the default when it gets the focus, so this has to go too, or
    // tabbing to the other button would undo the choice.
    other->setAutoDefault(false);
    if (other == cxButtonOk)
        cxButtonOk->setEnabled(false);
    if (enable)
        button->setEnabled(true);
    button->setAutoDefault(true);
    button->setDefault(true);
}

void TSerialNumber::TextEditSerialNumberPropertiesChange()
{
    // A direct call has no sender and goes on; a signal from anything but a line edit is ignored.
    if (!qobject_cast<QLineEdit *>(sender()) && sender())
        return;
    bool whole = false;
    const int value = TextEditSerialNumber->text().toInt(&whole);
    // toInt fails on empty text, on "6-9" and on a number too large for an int, which all give 0.
    // "12" gives 12 and enables OK; "-5" is stored as -5 but falls under the limit of 1, so Cancel
    // stays the default.
    SerialNumber = whole ? value : 0;
    if (SerialNumber < 1)
        makeDefault(cxButtonCancel, false);
    else
        makeDefault(cxButtonOk, true);
}

// Has nothing to do, because the last text change has already set SerialNumber; the accept
// connected after it closes the dialog.
void TSerialNumber::cxButtonOkClick() {}

// Each question gets a fresh dialog without an owner, so no earlier number is carried over. The
// result 0 can stand for cancel because OK needs at least 1.
void InstallSerialNumberQuestion()
{
    TSerialNumberDialog::install([] {
        TSerialNumber dialog;
        return dialog.exec() == QDialog::Accepted ? dialog.SerialNumber : 0;
    });
}
