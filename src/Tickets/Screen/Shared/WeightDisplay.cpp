/*
 * Works out what a weighing screen shows around a weight: the mark on a tare, the over or under
 * amount with its colour and image, the unit caption, the split-weighing total and the scale
 * selector. Most functions take their state as arguments; the split-weighing ones reach through
 * the global window and find its parts by object name. InstallScaleSelector may replace the combo
 * it is given, so ChooseScale has to get the pointer it returned.
 */
#include "Tickets/Screen/Shared/WeightDisplay.h"

#include <QAction>
#include <QComboBox>
#include <QLayout>
#include <QLabel>
#include <QPalette>
#include <QPointer>

#include "Devices/Scale/DMScale.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Decimal.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Core/SkinController.h"
#include "Tickets/Screen/Frame/FrameTicket.h"

void ApplyCaptionImage(Ui::LayoutItemBase *item, int imageIndex)
{
    // The layout control shows captions as text: the image is kept on the item for whoever
    // draws or reads it.
    if (item)
        item->setCaptionImageIndex(imageIndex);
}

namespace {

// Null, blank, fractional or other unreadable text all give 0: " 7500 " is 7500, "75.5" is 0.
int wholeNumberOf(const QVariant &value)
{
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok);
    return ok ? number : 0;
}

} // namespace

// The tests run from strongest to weakest: no tare, then a match with the stored tare, then
// typing, else the mark stays. With 7500 stored and its manual flag 1, a value of 7500 is marked
// manual even without focus; 7600 is marked manual only while the edit has the focus.
int TareMarkFor(const QVariant &value, const QVariant &storedTare, const QVariant &storedManualTare, bool focused, int current)
{
    const int tare = wholeNumberOf(value);
    if (value.isNull() || tare == 0)
        return TareMarkStored;
    if (!storedTare.isNull() && wholeNumberOf(storedTare) == tare)
        return wholeNumberOf(storedManualTare) != 0 ? TareMarkManual : TareMarkStored;
    if (focused)
        return TareMarkManual;
    return current;
}

bool UsesNativeLook()
{
    // The look and feel's own switch, not the style's name: the desktop's style on Linux is
    // often the same one that draws the skins.
    return Ui::SkinController::usesNativeStyle();
}

// The amount alone picks the side, and shownAmount is only printed: amount 0 is within the limit,
// while amount 1 with shownAmount 20 reads "+20" in red. Returns the image index, -1 without a
// limit.
int ShowOverUnderAmount(QLabel *label, Ui::LayoutItemBase *item, int amount, int shownAmount, int allowedWeight, bool overloadsAllowed)
{
    QString text;
    int image = -1;
    QColor colour;
    if (allowedWeight <= 0) {
        // No limit: nothing to tell.
    } else if (amount < 1) {
        text = QString::number(shownAmount);
        image = WithinAllowedImage;
        colour = QColor(0, 128, 0);
    } else {
        text = QStringLiteral("+") + QString::number(shownAmount);
        image = overloadsAllowed ? OverloadAllowedImage : OverloadRefusedImage;
        colour = QColor(255, 0, 0);
    }
    label->setText(text);
    ApplyCaptionImage(item, image);
    // Every reading comes here: the palette is touched only when the colour changes.
    if (colour.isValid() && label->palette().color(QPalette::WindowText) != colour && UsesNativeLook()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    }
    return image;
}

QString TicketUnitCaption(const Data::Decimal &weight)
{
    // Halves round away from zero: 12.345 is shown as 12.35, -12.345 as -12.35.
    return QStringLiteral("[B][SIZE=14][FONT=Courier New]%1[/FONT][/SIZE][/B]")
        .arg(weight.rounded(2, Data::RoundingMode::HalfAwayFromZero).toString());
}

QString TicketUnitCaption(int weight, double conversionFactor)
{
    return TicketUnitCaption(Data::Decimal(weight) * Data::Decimal::fromDouble(conversionFactor));
}

int SplitWeighTotal()
{
    if (!SplitWeighWindow)
        return 0;
    const auto *total = SplitWeighWindow->findChild<QLabel *>(QStringLiteral("cxLabelTotal"));
    if (!total)
        return 0;
    // Text that is no whole number gives 0, the same answer as no window or no label, so callers
    // cannot tell these apart.
    bool ok = false;
    const int value = total->text().trimmed().toInt(&ok);
    return ok ? value : 0;
}

void ClearSplitWeighing()
{
    if (SplitWeighWindow)
        if (auto *clear = SplitWeighWindow->findChild<QAction *>(QStringLiteral("ActionClear")))
            clear->trigger();
}

QComboBox *InstallScaleSelector(TDMScale &scale, QComboBox *combo)
{
    // The property marks a selector installed earlier, so a repeated call hands it back unchanged.
    if (combo->property("scaleLookup").toBool())
        return combo;
    QWidget *holder = combo->parentWidget();
    auto *editor = qobject_cast<QComboBox *>(scale.cxEditRepositoryScaleLookupComboBoxScaleName->createEditor(holder));
    if (!editor || !holder || !holder->layout())
        return combo;
    // The new editor takes over the name, so lookups by object name still find the selector.
    editor->setObjectName(combo->objectName());
    editor->setProperty("scaleLookup", true);
    editor->setMinimumWidth(combo->minimumWidth());
    // replaceWidget hands back the old widget's layout item, which is the caller's to delete; the
    // combo itself goes separately. Pointers to the old combo are dead from here on.
    delete holder->layout()->replaceWidget(combo, editor);
    delete combo;
    return editor;
}

void ChooseScale(TDMScale &scale, QComboBox *selector, const QString &description)
{
    const int index = selector->findText(description);
    // Setting the index already current would emit no signal, so in that case the item's change is
    // emitted by hand. A description not in the list goes in as text if the selector is editable,
    // else nothing happens.
    if (index >= 0 && index != selector->currentIndex())
        selector->setCurrentIndex(index);
    else if (index >= 0)
        emit scale.cxEditRepositoryScaleLookupComboBoxScaleName->change(selector);
    else if (selector->isEditable())
        selector->setEditText(description);
}

