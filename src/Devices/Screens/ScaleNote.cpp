/*
 * Tells whether there is a scale to weigh on and a choice between several, and words and sizes the
 * note shown when there is no scale or no weight. The answers come from the scale module's open
 * list or, before a screen shows, from the names in the scale settings.
 */
#include "Devices/Screens/ScaleNote.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/Layout/LayoutControl.h"

namespace {

// Both texts are constants because ScaleNoteWidth measures the same words that ShowScaleNote sets.
const QString NoScaleText = QStringLiteral("No scale is set up");
const QString NoDataText = QStringLiteral("No data");

// A missing source, a missing dataset and a closed one all give null, which both callers below
// answer with false.
Data::Dataset *scaleListOf(TDMScale &scale)
{
    Data::Dataset *scales = scale.DataSourceScaleGeneral ? scale.DataSourceScaleGeneral->dataSet() : nullptr;
    return scales && scales->isActive() ? scales : nullptr;
}

} // namespace

bool HasScale(TDMScale &scale)
{
    const Data::Dataset *scales = scaleListOf(scale);
    return scales && !scales->isEmpty();
}

bool OffersScaleChoice(TDMScale &scale)
{
    const Data::Dataset *scales = scaleListOf(scale);
    return scales && scales->recordCount() > 1;
}

QLabel *MakeScaleNoteLabel(QWidget *parent)
{
    auto *note = new QLabel(parent);
    note->setObjectName(QStringLiteral("cxLabelNoData"));
    note->setStyleSheet(QStringLiteral("font-weight: bold; color: #c0392b;"));
    // Without a layout item this only sets a first text and tooltip; visibility is left alone.
    ShowScaleNote(note, nullptr, ScaleNote::NoData);
    return note;
}

// ScaleNote::None also sets the "No data" text, but hides the item, so the item must be passed for
// the note to go away.
void ShowScaleNote(QLabel *note, Ui::LayoutItemBase *item, ScaleNote shown)
{
    if (shown == ScaleNote::NoScale) {
        note->setText(NoScaleText);
        note->setToolTip(QStringLiteral("Set up the scale in Settings, Devices, Scale."));
    } else {
        note->setText(NoDataText);
        note->setToolTip(QStringLiteral("The scale sends no weight: check that the indicator is on and connected."));
    }
    if (item)
        item->setVisible(shown != ScaleNote::None);
}

void ShowScaleChoiceAsSetUp(Ui::LayoutItemBase *chooser, QLabel *note, Ui::LayoutItemBase *noteItem)
{
    QStringList scales;
    try {
        TDMScaleSettings settings(nullptr);
        settings.GetScaleNames(scales);
    } catch (const std::exception &) {
        // The scale's own opening meets it again and tells it.
        return;
    }
    // No names hide the chooser and show the note, one name hides both, and two or more show the
    // chooser alone. If reading failed, both stay as they were.
    chooser->setVisible(scales.size() > 1);
    ShowScaleNote(note, noteItem, scales.isEmpty() ? ScaleNote::NoScale : ScaleNote::None);
}

int ScaleNoteWidth(const QLabel *note)
{
    // The label's font is its style sheet's (bold) once polished.
    const_cast<QLabel *>(note)->ensurePolished();
    const QFontMetrics metrics(note->font());
    const QMargins margins = note->contentsMargins();
    const int text = std::max(metrics.horizontalAdvance(NoScaleText), metrics.horizontalAdvance(NoDataText));
    return std::max(note->minimumSizeHint().width(), text + margins.left() + margins.right() + 2 * note->margin());
}
