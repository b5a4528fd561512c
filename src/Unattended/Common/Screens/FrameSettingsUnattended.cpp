/*
 * Shows the unattended terminal's settings in one page of controls and stores them when the page
 * goes. The constructor builds the controls and connects the sliders, AfterConstruction then fills
 * them from TWeighOutSettings, and BeforeDestruction copies them back and saves. That order
 * matters, because saving takes whatever the controls hold at that moment. The search for I/O
 * modules spans the same life: it starts with the loading and ends after the saving. There is no
 * cancel path here, so closing the page stores what it shows.
 */
#include "Unattended/Common/Screens/FrameSettingsUnattended.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QSpinBox>

#include "Devices/DigitalIO/Seamaxhelpers.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Pages/SettingsPageTitle.h"
#include "Tickets/Settings/WeighOutSettings.h"

namespace {

// The step serves the arrow keys, the page keys and the tick marks alike. It does not round the
// value: a dragged handle can rest between ticks, so a slider with step 200 can still give 1130.
// The range starts at 0, which is also a new slider's value.
QSlider *trackBar(QWidget *page, const char *name, int maximum, int step)
{
    auto *bar = new QSlider(Qt::Horizontal, page);
    bar->setObjectName(QLatin1String(name));
    bar->setRange(0, maximum);
    bar->setSingleStep(step);
    bar->setPageStep(step);
    bar->setTickInterval(step);
    bar->setTickPosition(QSlider::TicksBelow);
    bar->setMinimumWidth(260);
    return bar;
}

// QSpinBox allows only 0 to 99 until told otherwise, so the range must be set before a value is
// loaded. Values outside it are pulled to the nearer end.
QSpinBox *spinEdit(QWidget *page, const char *name, int minimum, int maximum)
{
    auto *spin = new QSpinBox(page);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(minimum, maximum);
    return spin;
}

// The list is not editable, and callers store the index of the chosen entry and not its text. The
// order of items is therefore part of the stored setting.
QComboBox *fixedList(QWidget *page, const char *name, const QStringList &items)
{
    auto *combo = new QComboBox(page);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

QCheckBox *checkBox(QWidget *page, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, page);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

// The sliders exist only after createLayout, so the connections follow it. They are in place
// before AfterConstruction sets the values, which is how the loaded numbers reach the two labels.
TFrameSettingsUnattended::TFrameSettingsUnattended(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettingsUnattended"));
    createLayout();
    connect(cxTrackBarMinimumWeight, &QSlider::valueChanged, this, &TFrameSettingsUnattended::cxTrackBarMinimumWeightPropertiesChange);
    connect(cxTrackBarZeroRange, &QSlider::valueChanged, this, &TFrameSettingsUnattended::cxTrackBarZeroRangePropertiesChange);
}

// The child controls are still alive in this body, as QWidget deletes them only afterwards, so
// their values can still be read here.
TFrameSettingsUnattended::~TFrameSettingsUnattended()
{
    BeforeDestruction();
}

// Every control is made with the page as its parent, so Qt deletes it with the page. The object
// names are given by hand and match the member names.
void TFrameSettingsUnattended::createLayout()
{
    dxLayoutControl1 = CreateSettingsPageLayout(this, QStringLiteral("dxLayoutControl1"), QStringLiteral("Unattended Kiosk"), &cxLabelTitle);
    Ui::LayoutGroup *columns = dxLayoutControl1->root()->addGroup(QStringLiteral("dxLayoutGroupColumns"), QStringLiteral("New Group"));
    columns->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // On a page narrower than both (a 1024 px monitor) the carousel's column goes below.
    columns->setWrapItems(true);
    // Groups stand in the order they are added: this column comes first, the carousel's second,
    // which is also the order in which they wrap.
    Ui::LayoutGroup *left = columns->addGroup(QStringLiteral("dxLayoutGroupLeft"), QStringLiteral("New Group"));

    dxLayoutGroupWeights = left->addGroup(QStringLiteral("dxLayoutGroupWeights"), QStringLiteral("New Group"));
    // 0 to 5000 in steps of 200 gives 25 intervals; the zero range below, 0 to 100 in steps of 10,
    // gives 10.
    cxTrackBarMinimumWeight = trackBar(this, "cxTrackBarMinimumWeight", 5000, 200);
    // The label starts empty. Its text comes from the slider's change slot, or from
    // AfterConstruction when the stored weight is 0.
    cxLabelMinimumWeight = new QLabel(this);
    cxLabelMinimumWeight->setObjectName(QStringLiteral("cxLabelMinimumWeight"));
    cxTrackBarZeroRange = trackBar(this, "cxTrackBarZeroRange", 100, 10);
    cxLabelZeroRange = new QLabel(this);
    cxLabelZeroRange->setObjectName(QStringLiteral("cxLabelZeroRange"));
    dxLayoutGroupWeights->addItem(QStringLiteral("dxLayoutItemMinimumWeightLabel"), QStringLiteral("Minimum weight:"), cxLabelMinimumWeight);
    dxLayoutGroupWeights->addItem(QStringLiteral("dxLayoutItemMinimumWeight"), QString(), cxTrackBarMinimumWeight)->setCaptionVisible(false);
    dxLayoutGroupWeights->addItem(QStringLiteral("dxLayoutItemZeroRangeLabel"), QStringLiteral("Zero range:"), cxLabelZeroRange);
    dxLayoutGroupWeights->addItem(QStringLiteral("dxLayoutItemZeroRange"), QString(), cxTrackBarZeroRange)->setCaptionVisible(false);

    Ui::LayoutGroup *options = left->addGroup(QStringLiteral("dxLayoutGroupOptions"), QStringLiteral("New Group"));
    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    // The address can be typed as well as picked, since a module may not be found by the search.
    // NoInsert keeps a typed address from being added to the list when Enter is pressed.
    cxComboBox1->setEditable(true);
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    options->addItem(QStringLiteral("dxLayoutItemIODevice"), QStringLiteral("I/O device address:"), cxComboBox1);
    // Zero has to stay within the range, as it is the value that turns the time-out off.
    SpinEditOperationTimeout = spinEdit(this, "SpinEditOperationTimeout", 0, 10);
    options->addItem(QStringLiteral("dxLayoutItemOperationTimeout"), QStringLiteral("Operation incomplete timeout (minutes):"),
                     SpinEditOperationTimeout);
    options->addItem(QStringLiteral("dxLayoutItemOperationTimeoutNote"), QString(), new QLabel(QStringLiteral("(Use 0 to disable timeout)"), this))
        ->setCaptionVisible(false);
    // The lower bound is 1, so unlike the time-out above this duration cannot be set to 0.
    cxSpinEditOperationCompleteDuration = spinEdit(this, "cxSpinEditOperationCompleteDuration", 1, 300);
    options->addItem(QStringLiteral("dxLayoutItemCompleteDuration"), QStringLiteral("Operation complete message duration (seconds):"),
                     cxSpinEditOperationCompleteDuration);
    options->addItem(QStringLiteral("dxLayoutItemCompleteDurationNote"), QString(), new QLabel(QStringLiteral("(1 to 300)"), this))
        ->setCaptionVisible(false);
    // The saved number is the position in this list: Default is 0, None 1, Fade 2 and Slide 3. A
    // new effect belongs at the end, or stored choices would come to mean another one.
    cxComboBoxPageTransitionEffect =
        fixedList(this, "cxComboBoxPageTransitionEffect", {QStringLiteral("Default"), QStringLiteral("None"), QStringLiteral("Fade"), QStringLiteral("Slide")});
    options->addItem(QStringLiteral("dxLayoutItemTransition"), QStringLiteral("Transition effect:"), cxComboBoxPageTransitionEffect);
    // Stored by position as well: None is 0, Horizontal 1, Vertical 2 and Both 3.
    cxComboBoxScrollBars =
        fixedList(this, "cxComboBoxScrollBars", {QStringLiteral("None"), QStringLiteral("Horizontal"), QStringLiteral("Vertical"), QStringLiteral("Both")});
    options->addItem(QStringLiteral("dxLayoutItemScrollBars"), QStringLiteral("Scroll bars:"), cxComboBoxScrollBars);
    cxCheckBoxCheckOnOffScaleDetectors = checkBox(this, "cxCheckBoxCheckOnOffScaleDetectors", QStringLiteral("Enable on/off scale detection"));
    cxCheckBoxAllowReprint = checkBox(this, "cxCheckBoxAllowReprint", QStringLiteral("Enable Ticket Re-print"));
    cxCheckBoxCheckVehiclePosition = checkBox(this, "cxCheckBoxCheckVehiclePosition", QStringLiteral("Start in Unattended mode"));
    cxCheckBoxUnattendedTestMode = checkBox(this, "cxCheckBoxUnattendedTestMode", QStringLiteral("Operate in test mode"));
    cxCheckBoxUnattendedNewWindow = checkBox(this, "cxCheckBoxUnattendedNewWindow", QStringLiteral("Open in new window"));
    cxCheckBoxProcessNewCard = checkBox(this, "cxCheckBoxProcessNewCard", QStringLiteral("Process new cards"));
    // Each layout item takes its name from its box, so cxCheckBoxAllowReprint sits in
    // cxCheckBoxAllowReprintItem. The box carries its own text, hence the hidden item caption. A
    // further check box must be added to this list to appear in the layout.
    for (QCheckBox *box : {cxCheckBoxCheckOnOffScaleDetectors, cxCheckBoxAllowReprint, cxCheckBoxCheckVehiclePosition, cxCheckBoxUnattendedTestMode,
                           cxCheckBoxUnattendedNewWindow, cxCheckBoxProcessNewCard})
        options->addItem(box->objectName() + QStringLiteral("Item"), QString(), box)->setCaptionVisible(false);

    Ui::LayoutGroup *carousel = columns->addGroup(QStringLiteral("dxLayoutGroupCarousel"), QStringLiteral("Carousel Properties"));
    cxSpinEditCarouselRecordCount = spinEdit(this, "cxSpinEditCarouselRecordCount", 1, 15);
    cxSpinEditCarouselRecordCount->setSingleStep(1);
    carousel->addItem(QStringLiteral("dxLayoutItemRecordCount"), QStringLiteral("Record count:"), cxSpinEditCarouselRecordCount);
    auto *alphaNote = new Ui::MarkupLabel(
        QStringLiteral("The value of Alpha level ranges from 0 (transparent) to 255 (fully opaque). It specifies the transparency level of "
                       "the lowest background cards (the farthest visible cards in the carousel). All other background cards gradually "
                       "increase their transparency level up to the foreground card, whose transparency level is always 255."),
        this);
    // Wrapping together with the width limit keeps the long sentence from stretching the
    // carousel's column.
    alphaNote->setWordWrap(true);
    alphaNote->setMaximumWidth(360);
    carousel->addItem(QStringLiteral("dxLayoutItemAlphaNote"), QString(), alphaNote)->setCaptionVisible(false);
    cxSpinEditCarouselAlphaLevel = spinEdit(this, "cxSpinEditCarouselAlphaLevel", 0, 255);
    carousel->addItem(QStringLiteral("dxLayoutItemAlphaLevel"), QStringLiteral("Alpha level:"), cxSpinEditCarouselAlphaLevel);
    auto *scaleNote = new Ui::MarkupLabel(
        QStringLiteral("The scale factor of background cards gradually decreases from Start scale (applies to the cards that are painted "
                       "immediately below the foreground card) down to End scale (applies to the lowest cards)."),
        this);
    scaleNote->setWordWrap(true);
    scaleNote->setMaximumWidth(360);
    carousel->addItem(QStringLiteral("dxLayoutItemScaleNote"), QString(), scaleNote)->setCaptionVisible(false);
    Ui::LayoutGroup *scales = carousel->addGroup(QStringLiteral("dxLayoutGroupScales"), QStringLiteral("New Group"));
    scales->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    // Both scales are whole percentages from 1 to 100. Each spin box is bounded on its own, and
    // neither follows the other.
    cxSpinEditCarouselStartScale = spinEdit(this, "cxSpinEditCarouselStartScale", 1, 100);
    cxSpinEditCarouselEndScale = spinEdit(this, "cxSpinEditCarouselEndScale", 1, 100);
    scales->addItem(QStringLiteral("dxLayoutItemStartScale"), QStringLiteral("Start scale (%):"), cxSpinEditCarouselStartScale);
    scales->addItem(QStringLiteral("dxLayoutItemEndScale"), QStringLiteral("End scale (%):"), cxSpinEditCarouselEndScale);
}

// Loading goes through the controls' own ranges: a stored zero range of 250 would show as 100, and
// 100 is what would be saved when the page goes.
void TFrameSettingsUnattended::AfterConstruction()
{
    const TWeighOutSettings settings;
    cxTrackBarMinimumWeight->setValue(settings.MinimumWeight);
    // A position that does not change raises no change event.
    if (settings.MinimumWeight == 0)
        cxLabelMinimumWeight->setText(QStringLiteral("0"));
    cxTrackBarZeroRange->setValue(settings.ZeroRange);
    if (settings.ZeroRange == 0)
        cxLabelZeroRange->setText(QStringLiteral("0"));
    SpinEditOperationTimeout->setValue(settings.OperationTimeout);
    cxSpinEditOperationCompleteDuration->setValue(settings.OperationCompleteMessageDuration);
    cxComboBoxPageTransitionEffect->setCurrentIndex(settings.PageTransitionEffect);
    cxComboBoxScrollBars->setCurrentIndex(settings.ScrollBars);
    // The modules a search finds at the configured and the further search addresses.
    SeaMAXStartSearch();
    // An empty search result leaves the list empty, and the stored address can still be shown and
    // edited.
    QStringList found;
    if (SeaMAXEnumerateDevices(&found) > 0)
        cxComboBox1->addItems(found);
    // This must come after the found addresses are added. Adding entries to an empty combo box
    // selects the first one, which would otherwise replace the configured address in the edit
    // field and then be saved. In an editable box the text need not be among the entries.
    cxComboBox1->setCurrentText(settings.IODeviceIPAddress);
    // These four settings are numbers, and any value but 0 counts as on. Saving writes 1 or 0, so
    // a stored 2 comes back as 1.
    cxCheckBoxCheckOnOffScaleDetectors->setChecked(settings.DetectOnOffScale != 0);
    cxCheckBoxCheckVehiclePosition->setChecked(settings.DetectVehiclePosition != 0);
    cxCheckBoxUnattendedTestMode->setChecked(settings.UnattendedTestMode != 0);
    cxCheckBoxAllowReprint->setChecked(settings.AllowReprint != 0);
    cxCheckBoxUnattendedNewWindow->setChecked(settings.UnattendedNewWindow);
    cxCheckBoxProcessNewCard->setChecked(settings.ProcessNewCard);
    cxSpinEditCarouselAlphaLevel->setValue(settings.CarouselAlphaLevel);
    cxSpinEditCarouselEndScale->setValue(settings.CarouselEndScale);
    cxSpinEditCarouselStartScale->setValue(settings.CarouselStartScale);
    cxSpinEditCarouselRecordCount->setValue(settings.CarouselRecordCount);
    HideLayoutGroupBorders(dxLayoutControl1);
    HideSettingsPageGroupFrames(dxLayoutControl1);
    // Comes after the two calls that strip borders and frames from the whole layout, so that the
    // weights group alone gets its border back.
    dxLayoutGroupWeights->setShowBorder(true);
}

// May be called directly and again by the destructor; FSaved lets only the first call save and
// close the search. Edits made after that first call are not stored.
void TFrameSettingsUnattended::BeforeDestruction()
{
    if (FSaved)
        return;
    FSaved = true;
    // A new settings object starts from the stored values, so fields without a control on this
    // page, such as IPCameraCaptureEnabled, still hold them when Save runs.
    TWeighOutSettings settings;
    settings.MinimumWeight = cxTrackBarMinimumWeight->value();
    settings.ZeroRange = cxTrackBarZeroRange->value();
    settings.OperationTimeout = SpinEditOperationTimeout->value();
    settings.OperationCompleteMessageDuration = cxSpinEditOperationCompleteDuration->value();
    settings.PageTransitionEffect = cxComboBoxPageTransitionEffect->currentIndex();
    settings.ScrollBars = cxComboBoxScrollBars->currentIndex();
    // Takes the text in the edit field, whether it was typed or picked, and not the selected
    // entry.
    settings.IODeviceIPAddress = cxComboBox1->currentText();
    settings.DetectOnOffScale = cxCheckBoxCheckOnOffScaleDetectors->isChecked() ? 1 : 0;
    settings.DetectVehiclePosition = cxCheckBoxCheckVehiclePosition->isChecked() ? 1 : 0;
    settings.UnattendedTestMode = cxCheckBoxUnattendedTestMode->isChecked() ? 1 : 0;
    settings.AllowReprint = cxCheckBoxAllowReprint->isChecked() ? 1 : 0;
    settings.UnattendedNewWindow = cxCheckBoxUnattendedNewWindow->isChecked();
    settings.ProcessNewCard = cxCheckBoxProcessNewCard->isChecked();
    settings.CarouselAlphaLevel = cxSpinEditCarouselAlphaLevel->value();
    settings.CarouselEndScale = cxSpinEditCarouselEndScale->value();
    settings.CarouselStartScale = cxSpinEditCarouselStartScale->value();
    settings.CarouselRecordCount = cxSpinEditCarouselRecordCount->value();
    settings.Save();
    // Ends what AfterConstruction began with SeaMAXStartSearch; the device is closed before the
    // search is ended.
    SeaMAXCloseDevice();
    SeaMAXEndSearch();
}

// Runs for loaded values as well as for the user's moves. The number is shown bare, with no unit.
void TFrameSettingsUnattended::cxTrackBarMinimumWeightPropertiesChange()
{
    cxLabelMinimumWeight->setText(QString::asprintf("%i", cxTrackBarMinimumWeight->value()));
}

void TFrameSettingsUnattended::cxTrackBarZeroRangePropertiesChange()
{
    cxLabelZeroRange->setText(QString::asprintf("%i", cxTrackBarZeroRange->value()));
}
