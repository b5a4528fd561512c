// The scale module's gauge: styled from the display row of the current scale, showing the
// weight as the module's events set it.

#include <QLocale>

#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Scale/ScaleFields.h"
#include "Helper/Ui/GaugeHelpers.h"
#include "Platform/Ui/Controls/Gauge.h"

using namespace ScaleFields;

namespace {

// Digit cells of a caption format: its characters, a "." not counted.
int digitCountOf(const QString &format)
{
    return int(format.size()) - (format.contains(QLatin1Char('.')) ? 1 : 0);
}

// The weight as a display shows it. An indicator that pads its weight field with zeros sends
// "041060" or "-000120": shown as sent, the zeros fill the display's cells and push the sign off
// its left end, so that 120 below zero reads as 120. A text that is no whole number (a typed
// weight with decimals) is shown as it is.
QString shownWeightOf(const QString &weightText)
{
    bool ok = false;
    const qlonglong value = weightText.toLongLong(&ok);
    return ok ? QString::number(value) : weightText;
}

} // namespace

void TDMScale::ApplySegmentColors(Ui::GaugeScale *scale, TDMScaleSettings *settings)
{
    if (scale->showBackground()) {
        // The segments take the colours of the style.
        scale->setSegmentColorOn(QColor());
        scale->setSegmentColorOff(QColor());
        return;
    }
    scale->setSegmentColorOn(colorOf(settings->GetPixelColorOn()));
    scale->setSegmentColorOff(colorOf(settings->GetPixelColorOff()));
}

void TDMScale::ApplyGaugeBackground(TDMScaleSettings *settings, Ui::GaugeScale *scale)
{
    Ui::GaugeControl *gauge = scale->control();
    if (!gauge)
        return;
    gauge->setColor(colorOf(settings->GetBackgroundColor()));
    gauge->setTransparent(scale->showBackground());
}

// A whole row (no field) or one column of the display row, onto the attached scale.
void TDMScale::applyDisplayRow(const Data::Field *field)
{
    Ui::GaugeScale *scale = GaugeScale;
    if (!scale)
        return;
    const QString column = field ? field->fieldName() : QString();
    const bool all = field == nullptr;
    if (scale->isDigital()) {
        if (all || column == QLatin1String("caption_format"))
            scale->setDigitCount(digitCountOf(Settings->GetCaptionFormat()));
        if (all || column == QLatin1String("style_name"))
            scale->setStyleName(Settings->GetStyleName());
        if (all || column == QLatin1String("display_mode"))
            scale->setDisplayMode(Ui::DigitalDisplayMode(Settings->GetDisplayMode()));
        if (all || column == QLatin1String("background_visible"))
            scale->setShowBackground(Settings->GetBackgroundVisible() != 0);
        ApplySegmentColors(scale, Settings);
        ApplyGaugeBackground(Settings, scale);
        return;
    }
    if (all || column == QLatin1String("style_name"))
        scale->setStyleName(Settings->GetStyleName());
    if (all || column == QLatin1String("background_visible"))
        scale->setShowBackground(Settings->GetBackgroundVisible() != 0);
}

void TDMScale::DataSourceScaleDisplayDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source) || !GaugeScale)
        return;
    applyDisplayRow(field);
}

void TDMScale::SetGaugeScale(Ui::GaugeScale *scale)
{
    GaugeScale = scale;
    if (scale)
        applyDisplayRow(nullptr);
}

void TDMScale::ActionSkinFormExecute()
{
    if (DataSourceScaleDisplay->dataSet())
        DataSourceScaleDisplayDataChange(DataSourceScaleDisplay, nullptr);
}

void TDMScale::DataSourceScaleDisplayCaptionDataChange(Data::DataSource *source, Data::Field *field)
{
    if (!isInputState(source))
        return;
    const Data::Dataset *caption = source->dataSet();
    if (!field && caption->state() == Data::DatasetState::Edit)
        return;
    const QString column = field ? field->fieldName() : QString();
    const bool all = field == nullptr;
    if (all || column == QLatin1String("font_name"))
        CaptionFont.setFamily(textOf(caption, "font_name"));
    if (all || column == QLatin1String("font_size")) {
        const int size = integerOf(caption, "font_size");
        if (size > 0)
            CaptionFont.setPointSize(size);
    }
    if (all || column == QLatin1String("font_style")) {
        const int style = integerOf(caption, "font_style");
        CaptionFont.setBold(style & 1);
        CaptionFont.setItalic(style & 2);
        CaptionFont.setUnderline(style & 4);
        CaptionFont.setStrikeOut(style & 8);
    }
    if (all || column == QLatin1String("pos_factor_x"))
        CaptionPosFactorX = caption->findField(QStringLiteral("pos_factor_x")) ? caption->fieldByName(QStringLiteral("pos_factor_x"))->asFloat() : 0.5;
    if (all || column == QLatin1String("pos_factor_y"))
        CaptionPosFactorY = caption->findField(QStringLiteral("pos_factor_y")) ? caption->fieldByName(QStringLiteral("pos_factor_y"))->asFloat() : 0.5;
    if (all || column == QLatin1String("rotation_angle"))
        CaptionRotationAngle = caption->findField(QStringLiteral("rotation_angle")) ? caption->fieldByName(QStringLiteral("rotation_angle"))->asFloat() : 0;
    if (all || column == QLatin1String("visible"))
        CaptionVisible = integerOf(caption, "visible") != 0;
}

void TDMScale::ShowWeightDigital()
{
    Ui::GaugeScale *scale = GaugeScale;
    if (!scale)
        return;
    if (!WeightLocked)
        scale->setText(shownWeightOf(WeightText));
    // The lit colour follows the motion bit also while the weight is locked; a display that
    // draws its style's background keeps the style's colours, moving or not.
    if (scale->showBackground())
        return;
    const bool moving = (Status & ScaleStatusMotion) != 0;
    scale->setSegmentColorOn(colorOf(moving ? Settings->GetPixelColorMotion() : Settings->GetPixelColorOn()));
}

void TDMScale::ShowWeightQuantitative()
{
    Ui::GaugeScale *scale = GaugeScale;
    if (!scale || scale->isDigital() || WeightLocked)
        return;
    bool ok = false;
    const double value = QLocale().toDouble(WeightText, &ok);
    if (ok)
        SetGaugeScaleValue(scale, float(value / 1000));
    if (!scale->captions().isEmpty())
        scale->setCaptionText(0, shownWeightOf(WeightText));
}

void TDMScale::blankGaugeForTimeOut()
{
    Ui::GaugeScale *scale = GaugeScale;
    if (!scale)
        return;
    if (scale->isDigital())
        scale->setText(QString());
    else if (scale->kind() == Ui::GaugeScaleKind::Linear || scale->kind() == Ui::GaugeScaleKind::Circular)
        scale->setValue(0);
}

void TDMScale::showIdleOnGauge()
{
    Ui::GaugeScale *scale = GaugeScale;
    if (!scale)
        return;
    if (scale->isDigital()) {
        scale->setText(WeightText);
        return;
    }
    bool ok = false;
    const double value = QLocale().toDouble(WeightText, &ok);
    if (!ok)
        return;
    SetGaugeScaleValue(scale, float(value / 1000));
    if (!scale->captions().isEmpty())
        scale->setCaptionText(0, WeightText);
}
