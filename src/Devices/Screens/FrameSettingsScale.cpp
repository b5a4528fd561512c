/*
 * Runs the settings page for weighing scales, on which a scale can be set up, previewed and tried
 * out on its real port. DMScale owns the settings datasets and the port, and the page watches
 * those datasets through its own data sources. Their change signals pass through guard and then
 * show or hide form rows, rebuild the gauge preview or copy single columns into it. The open/close
 * switch drives the port, and the port's real state is written back to the switch, the locked
 * widgets and the labels. The constructor builds the layout before it enables the sources, and the
 * destructor stores or hands over pending edits before it deletes DMScale.
 */
#include "Devices/Screens/FrameSettingsScale.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "Devices/PortOpening.h"
#include "Devices/Scale/DMScale.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/Screens/PortDataLog.h"
#include "Devices/SettingsStoreCore.h"
#include "Devices/Scale/ScaleFields.h"
#include "Helper/Services/DMSystem.h"
#include "Helper/Ui/GaugeHelpers.h"
#include "Platform/Data/Dataset/DatasetModel.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/FieldLink.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Controls/Gauge.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

using namespace ScaleFields;

namespace {

// Turns the stored rotation code into degrees, so code 2 gives -90. Code 0 and codes not listed
// mean no rotation.
double rotationDegrees(int code)
{
    switch (code) {
    case 1: return 90;
    case 2: return -90;
    case 3: return 180;
    default: return 0;
    }
}

} // namespace

// The order matters here: DMScale comes first because the sources need its datasets, then the
// actions and the layout, then the signal reactions, and only after those are the sources enabled.
// Row selection and the first refresh of labels and tabs come last, when the handlers have widgets
// to work on.
TFrameSettingsScale::TFrameSettingsScale(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettingsScale"));
    // The store a page before this one left with changes the file refused: shown as typed.
    DMScale = new TDMScale(nullptr, nullptr, nullptr, SettingsStoreCore::TakeKeptStore<TDMScaleSettings>());
    DMScale->EnableDataSources();
    TDMScaleSettings *settings = Settings();
    // Sources start disabled so that changes to the datasets don't reach reactions whose widgets
    // don't exist yet. They are collected in m_sources, which the constructor enables,
    // PendingEditActions looks at and the destructor detaches.
    auto watch = [this](Data::Dataset *dataset) {
        auto *source = new Data::DataSource(this);
        source->setEnabled(false);
        source->setDataSet(dataset);
        m_sources << source;
        return source;
    };
    DataSourceScaleGeneral = watch(settings->QueryScaleGeneral);
    DataSourceScalePort = watch(settings->QueryScalePort);
    DataSourceScaleDisplay = watch(settings->QueryScaleDisplay);
    DataSourceScaleDisplayCaption = watch(settings->QueryScaleDisplayCaption);
    DataSourceScaleDisplayLayout = watch(settings->QueryScaleDisplayLayout);
    DataSourceScaleDisplayAnimation = watch(settings->QueryScaleDisplayAnimation);
    DataSourceScaleRemoteDisplayPort = watch(settings->QueryScaleRemoteDisplayPort);
    DataSourceScaleDataPacket = watch(settings->QueryScaleDataPacket);
    DataSourceScaleCondition = watch(settings->QueryScaleCondition);
    DataSourceScaleServer = watch(settings->QueryScaleServer);

    saveScaleDataDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Save, QStringLiteral("SaveDialog1"), this);
    saveScaleDataDialog->setFilter(QStringLiteral("Text files (*.txt)|*.txt"));
    saveScaleDataDialog->setProperty("DefaultExt", QStringLiteral("txt"));
    saveScaleDataDialog->setTitle(QStringLiteral("Save Scale Data As"));
    // A null slot leaves the action unconnected, for those that are forwarded below to the
    // matching action of DMScale.
    auto action = [this](const char *name, const char *caption, const char *hint, void (TFrameSettingsScale::*slot)()) {
        auto *a = new QAction(QLatin1String(caption), this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QLatin1String(hint));
        if (slot)
            connect(a, &QAction::triggered, this, slot);
        return a;
    };
    PortConnect = action("PortConnect", "PortConnect", "", &TFrameSettingsScale::PortConnectExecute);
    PortDisconnect = action("PortDisconnect", "PortDisconnect", "", &TFrameSettingsScale::PortDisconnectExecute);
    ScaleNew = action("ScaleNew", "New", "", nullptr);
    connect(ScaleNew, &QAction::triggered, DMScale->ScaleNew, &QAction::trigger);
    ScaleSave = action("ScaleSave", "Save", "", nullptr);
    // What the focused box holds goes to its setting first.
    connect(ScaleSave, &QAction::triggered, this, [this] { Ui::HandTypedValuesToTheirRows(this); });
    // Qt calls the slots of one signal in the order they were connected, so this must stay after
    // the hand-over above. Connected first, it would save without the text still sitting in the
    // focused box.
    connect(ScaleSave, &QAction::triggered, DMScale->ScaleSave, &QAction::trigger);
    ScaleDelete = action("ScaleDelete", "Delete", "", nullptr);
    connect(ScaleDelete, &QAction::triggered, DMScale->ScaleDelete, &QAction::trigger);
    ScaleUndo = action("ScaleUndo", "Refresh", "Drop the changes not saved yet", nullptr);
    connect(ScaleUndo, &QAction::triggered, DMScale->ScaleUndo, &QAction::trigger);
    ActionSaveAs = action("ActionSaveAs", "Save As...", "Save Scale data", &TFrameSettingsScale::ActionSaveAsExecute);
    ActionPrint = action("ActionPrint", "Print", "Print Scale data", &TFrameSettingsScale::ActionPrintExecute);

    buildLayout();
    // Save and Refresh have something to do only while a scale's setting is edited, a
    // condition typed into, or a change the file refused waits for the next Save: every other
    // change is stored as it is made.
    new Ui::PendingEditActions(this, {ScaleSave, ScaleUndo}, [this] { return m_sources; }, Ui::PendingEditActions::Unwritten::ToSave);

    connect(DataSourceScaleGeneral, &Data::DataSource::stateChange, this, [this] { updatePropertyTabs(); updateNavigator(); });
    // The counter says the list as it is at once: a refused New's row is gone from it before
    // the refusal is told.
    connect(DataSourceScaleGeneral, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *field) {
        // A null field means the row or the list changed as a whole. A change of one column can't
        // move the position or the count, so it is skipped.
        if (!field)
            updateNavigator();
    });
    connect(DataSourceScalePort, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *source, Data::Field *field) {
                if (!guard(source, field))
                    return;
                showPortFields(field);
                // Only a whole-row change can lead to reopening the port. An edit of a single
                // column just updates which rows are shown.
                if (!field)
                    keepTheTestReading();
            });
    connect(DataSourceScaleRemoteDisplayPort, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *source, Data::Field *field) { if (guard(source, field)) showRemoteFields(field); });
    connect(DataSourceScaleDisplay, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *source, Data::Field *field) { if (guard(source, field)) DataSourceScaleDisplayDataChange(field); });
    connect(DataSourceScaleDisplayCaption, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *source, Data::Field *field) { if (guard(source, field)) DataSourceScaleDisplayCaptionDataChange(field); });
    connect(DataSourceScaleDisplayLayout, &Data::DataSource::dataChange, this,
            [this](Data::DataSource *source, Data::Field *field) { if (guard(source, field)) DataSourceScaleDisplayLayoutDataChange(field); });
    // Moving to another scale switches the test off, so the port isn't left open with the settings
    // of the scale just left.
    connect(settings->QueryScaleGeneral, &Data::Dataset::afterScroll, this, [this] {
        updateNavigator();
        if (dxToggleSwitchPortOpenClose->isChecked())
            dxToggleSwitchPortOpenClose->setChecked(false);
    });
    // Enabled only now, since the reactions reach into forms, tabs and the gauge that buildLayout
    // made.
    for (Data::DataSource *source : std::as_const(m_sources))
        source->setEnabled(true);

    {
        TDMSystem system;
        m_ipAddress = system.JvComputerInfoEx1.LocalIPAddress();
    }
    cxLabelMyIpAddress->setText(m_ipAddress);
    settings->FillPortNames();
    // The links are refreshed after FillPortNames so that the editors show their stored values
    // against the filled port list.
    for (Ui::FieldLink *l : std::as_const(m_links))
        l->refresh();
    // pointSize() is -1 for a font sized in pixels, in which case the box starts at 9. It has to
    // be read before the log font below is given a pixel size.
    cxSpinEdit1->setValue(cxMemo1->font().pointSize() > 0 ? cxMemo1->font().pointSize() : 9);
    cxCheckBox1->setChecked(true);
    DMScale->ShowControlCharacters = true;

    // A kept store stays on the scale its refused changes were typed for.
    if (!SettingsStoreCore::HoldsUnwrittenChanges(settings->Queries()))
        settings->QueryScaleGeneral->first();
    // With no scale in the list the property tabs would be disabled, so one row is inserted and
    // posted to give the page something to edit.
    if (settings->QueryScaleGeneral->isEmpty()) {
        settings->QueryScaleGeneral->insert();
        settings->QueryScaleGeneral->post();
    }
    showTestValue();
    updatePropertyTabs();
    updateNavigator();
    cxPageControlProperties->setCurrentIndex(0);
    cxPageControlDisplay->setCurrentIndex(0);
    cxLabelServerLink->setMarkup(QStringLiteral("[URL=http://%1]%1[/URL]").arg(m_ipAddress));
    cxFontNameComboBox1->setCurrentFont(QFont(QStringLiteral("Fixedsys")));
    QFont logFont = cxMemo1->font();
    logFont.setFamily(QStringLiteral("Fixedsys"));
    // The hint makes Qt look for a typewriter-style substitute where Fixedsys is not installed.
    logFont.setStyleHint(QFont::TypeWriter);
    logFont.setPixelSize(11);
    cxMemo1->setFont(logFont);
}

// Takes the page down in a fixed order: typed text is stored, the sources let go of their
// datasets, refused changes are handed on, and the gauge and log are detached before DMScale is
// deleted. Child widgets are destroyed only after this body, so DMScale must not refer to them,
// nor they to it, by then.
TFrameSettingsScale::~TFrameSettingsScale()
{
    // A destructor must not let an exception out, as that would end the program, so a refused
    // write stops here.
    try {
        // What is typed and not yet ended is kept as the page goes, written with the rest.
        Settings()->StoreOnLeaving([this] {
            // The box that holds the focus (a description, a certificate number) as well: a link
            // of the settings clicked leaves the focus in it.
            Ui::HandTypedValuesToTheirRows(this);
            // Sends the signal these boxes give when editing ends, so that text typed without
            // leaving the box is taken as well. devicePortName has to stay an editable combo,
            // because lineEdit() is null for one that is not.
            for (QLineEdit *edit : {deviceIpAddress, devicePortNumber, serverPort, cxDBMaskEditCaptionFormat, devicePortName->lineEdit()})
                emit edit->editingFinished();
            DMScale->DisableDataSources();
        });
    } catch (const VdError &) {
        // What the file refused has been shown; the page goes regardless.
    }
    // The sources are children of the page and outlive DMScale, so they are detached while the
    // datasets still exist.
    for (Data::DataSource *source : std::as_const(m_sources))
        source->setDataSet(nullptr);
    // What the file refused (another program holds it) is not lost with the page: the next
    // scale page shows it, and its Save stores it.
    if (const QString file = Settings()->SettingsFileName(); SettingsStoreCore::HoldsUnwrittenChanges(Settings()->Queries())) {
        // ReleaseSettings takes the settings out of DMScale, so deleting DMScale below leaves them
        // for the next page. The file name is read beforehand because Settings() goes through
        // DMScale. The lambda captures only the kept pointer, never the page, since it can run
        // after the page is gone, and it returns true once no unwritten change is left.
        TDMScaleSettings *kept = DMScale->ReleaseSettings();
        SettingsStoreCore::KeepForNextPage(kept, file, {QStringLiteral("scale settings"), [kept] {
                                               kept->StoreOnLeaving([] {});
                                               return !SettingsStoreCore::HoldsUnwrittenChanges(kept->Queries());
                                           }});
    }
    DMScale->SetGaugeScale(nullptr);
    DMScale->LogControl = nullptr;
    delete DMScale;
    // guard tests this pointer, so a data change arriving while the child objects are destroyed is
    // ignored.
    DMScale = nullptr;
}

// Shows or hides one tab and hides the whole tab control once no tab in it is visible, bringing it
// back when one is. A widget that is not a tab of this control changes nothing.
void TFrameSettingsScale::SetDisplayTabVisible(QWidget *tab, bool visible)
{
    const int index = cxPageControlDisplay->indexOf(tab);
    if (index < 0)
        return;
    cxPageControlDisplay->setTabVisible(index, visible);
    bool any = false;
    for (int i = 0; i < cxPageControlDisplay->count() && !any; ++i)
        any = cxPageControlDisplay->isTabVisible(i);
    cxPageControlDisplay->setVisible(any);
}

// Goes through DMScale without a check, so it may be called only between the creation of DMScale
// in the constructor and its deletion in the destructor.
TDMScaleSettings *TFrameSettingsScale::Settings() const
{
    return DMScale->GetSettings();
}

// Binds an editor to one column and records the link in m_links, which lets the constructor
// refresh them together and the display reaction find the link of one editor.
Ui::FieldLink *TFrameSettingsScale::link(QWidget *editor, Data::DataSource *source, const char *field)
{
    auto *l = new Ui::FieldLink(editor, source, QLatin1String(field));
    m_links << l;
    return l;
}

// Builds a combo bound to a column and filled from a list dataset. The column holds the list's ID
// by default; with byDescription it holds the description text itself.
QComboBox *TFrameSettingsScale::lookup(Data::DataSource *source, const char *field, Data::Dataset *list, bool byDescription)
{
    auto *combo = new QComboBox;
    Ui::FieldLink *l = link(combo, source, field);
    l->setLookup(list, byDescription ? QStringLiteral("Description") : QStringLiteral("ID"), QStringLiteral("Description"));
    return combo;
}

// Makes a button that shows a colour column of the display row and lets the user change it. The
// lambdas keep the field pointer, not a copy of the text, so pass a string literal.
QPushButton *TFrameSettingsScale::colourButton(const char *field)
{
    auto *button = new QPushButton;
    button->setObjectName(QLatin1String(field));
    button->setMinimumWidth(90);
    auto show = [this, button, field] {
        const Data::Dataset *display = Settings()->QueryScaleDisplay;
        // Without an active row there is nothing to read, so the colour for 0 is shown.
        const QColor colour = colorOf(display->isActive() && !display->isEmpty() ? integerOf(display, field) : 0);
        button->setStyleSheet(QStringLiteral("background-color: %1").arg(colour.name()));
        button->setText(colour.name());
    };
    connect(DMScale->DataSourceScaleDisplay, &Data::DataSource::dataChange, button, show);
    connect(button, &QPushButton::clicked, this, [this, field, show] {
        Data::Dataset *display = Settings()->QueryScaleDisplay;
        if (!display->isActive() || display->isEmpty())
            return;
        const QColor chosen = QColorDialog::getColor(colorOf(integerOf(display, field)), this);
        if (!chosen.isValid())
            return;
        // edit() is called only from Browse, so a row already being edited or inserted keeps its
        // state. The post below then writes the whole row, including other columns changed in it.
        if (display->state() == Data::DatasetState::Browse)
            display->edit();
        // Red goes into the low byte, green into the next and blue into the third. Red 255, green
        // 128, blue 0 is stored as 255 + 128 * 256 = 33023.
        display->fieldByName(QLatin1String(field))->setValue(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
        display->post();
        show();
    });
    show();
    return button;
}

// The serial line settings, alike for the scale's port and the remote display's.
void TFrameSettingsScale::addLineFields(QFormLayout *form, Data::DataSource *source, QComboBox *&baudRate, QComboBox *&dataBits,
                                        QComboBox *&parity, QComboBox *&stopBits)
{
    // The combos are returned through the reference parameters, so each form fills its own
    // members, while both draw on the same lists of choices.
    TDMScaleSettings *settings = Settings();
    baudRate = lookup(source, "baud_rate", settings->FDMemTablePortBaudRate);
    form->addRow(QStringLiteral("Baud rate:"), baudRate);
    dataBits = lookup(source, "data_bits", settings->FDMemTablePortDataBits);
    form->addRow(QStringLiteral("Data bits:"), dataBits);
    parity = lookup(source, "parity", settings->FDMemTablePortParity);
    form->addRow(QStringLiteral("Parity:"), parity);
    stopBits = lookup(source, "stop_bits", settings->FDMemTablePortStopBits);
    form->addRow(QStringLiteral("Stop bits:"), stopBits);
}

// Hides or shows the whole form row, its label included, which hiding the field alone would not
// do.
void TFrameSettingsScale::setRowShown(QFormLayout *form, QWidget *field, bool shown)
{
    form->setRowVisible(field, shown);
}

// ---- reactions ----

bool TFrameSettingsScale::guard(Data::DataSource *source, Data::Field *field) const
{
    // DMScale is null once the destructor has deleted it. This test must come first, before the
    // source is used.
    if (!DMScale || !isInputState(source))
        return false;
    // A named column passes in whichever input state the row is. A whole-row signal is dropped
    // while the row is in Edit, so a half-made change doesn't trigger a full refresh or a preview
    // rebuild.
    return field || source->dataSet()->state() != Data::DatasetState::Edit;
}

// Fits the port form to device_layer. Layer 0 shows the port name and the serial settings, layer 1
// the IP address and port number, and other values the port number alone. A null field means the
// whole row changed; columns other than device_layer don't affect the rows.
void TFrameSettingsScale::showPortFields(Data::Field *field)
{
    if (field && field->fieldName() != QLatin1String("device_layer"))
        return;
    const Data::Dataset *port = Settings()->QueryScalePort;
    // Where the dataset has no device_layer column, the type row is hidden and the form behaves as
    // for layer 0.
    const bool hasLayer = port->findField(QStringLiteral("device_layer")) != nullptr;
    const int layer = hasLayer ? integerOf(port, "device_layer") : 0;
    setRowShown(m_deviceForm, deviceType, hasLayer);
    setRowShown(m_deviceForm, devicePortName, layer == 0);
    setRowShown(m_deviceForm, deviceIpAddress, layer == 1);
    setRowShown(m_deviceForm, devicePortNumber, layer != 0);
    for (QWidget *serial : {static_cast<QWidget *>(deviceBaudRate), static_cast<QWidget *>(deviceDataBits),
                            static_cast<QWidget *>(deviceStopBits), static_cast<QWidget *>(deviceParity), static_cast<QWidget *>(deviceDelay)})
        setRowShown(m_deviceForm, serial, layer == 0);
}

// Does the same for the remote display's form, but with two cases only: layer 0 shows the name and
// serial settings, and other values show both address and port.
void TFrameSettingsScale::showRemoteFields(Data::Field *field)
{
    if (field && field->fieldName() != QLatin1String("device_layer"))
        return;
    const int layer = integerOf(Settings()->QueryScaleRemoteDisplayPort, "device_layer");
    setRowShown(m_remoteForm, remoteName, layer == 0);
    setRowShown(m_remoteForm, remoteIpAddress, layer != 0);
    setRowShown(m_remoteForm, remotePort, layer != 0);
    for (QWidget *serial : {static_cast<QWidget *>(remoteBaudRate), static_cast<QWidget *>(remoteDataBits),
                            static_cast<QWidget *>(remoteParity), static_cast<QWidget *>(remoteStopBits), static_cast<QWidget *>(remoteDelay)})
        setRowShown(m_remoteForm, serial, layer == 0);
}

// Brings the display tab and the preview in line with the display row. A null field or a new
// scale_type redoes everything, while the other columns handled here touch only the part they
// concern.
void TFrameSettingsScale::DataSourceScaleDisplayDataChange(Data::Field *field)
{
    const Data::Dataset *display = Settings()->QueryScaleDisplay;
    const QString column = field ? field->fieldName() : QString();
    const int type = integerOf(display, "scale_type");
    // Types outside 0 to 7 count as digital, so 9 is treated like 1, while 0 and 2 to 7 are not
    // digital. rebuildPreview falls back to 1 in the same way, and the two must agree or the tabs
    // would not fit the gauge.
    const bool digital = type == 1 || type < 0 || type > 7;
    if (!field || column == QLatin1String("scale_type")) {
        QStringList styles;
        GetGaugeStyleNames(quint8(digital ? 1 : type), styles);
        {
            // Emptying and refilling the combo moves its current index. With its signals blocked,
            // that isn't taken for a choice made by the user.
            const QSignalBlocker blocker(displayStyle);
            displayStyle->clear();
            displayStyle->addItems(styles);
        }
        setRowShown(m_displayForm, displayMode, digital);
        displayColours->setVisible(digital && integerOf(display, "background_visible") == 0);
        SetDisplayTabVisible(cxPageControlDisplay->widget(1), !digital);
        SetDisplayTabVisible(cxPageControlDisplay->widget(2), !digital);
        setRowShown(m_displayForm, displayRotation, type == 2);
        // Only when the type itself was changed is a style the new type lacks replaced by the
        // first in the list. Merely showing a row leaves its stored style untouched. first() needs
        // a non-empty list.
        if (field && !styles.contains(textOf(display, "style_name")))
            Settings()->QueryScaleDisplay->fieldByName(QStringLiteral("style_name"))->setValue(styles.first());
        // Refilling the combo lost its selection, so its link is refreshed to show the stored
        // style again.
        for (Ui::FieldLink *l : std::as_const(m_links))
            if (l->editor() == displayStyle)
                l->refresh();
        rebuildPreview(field != nullptr);
    } else if (column == QLatin1String("background_visible")) {
        displayColours->setVisible(field->asInteger() == 0 && type == 1);
    } else if (column == QLatin1String("rotation_angle")) {
        // Only a linear gauge is turned. On other kinds the new angle is stored without changing
        // the preview.
        const QList<Ui::GaugeScale *> scales = dxGaugeControl1->scales();
        if (!scales.isEmpty() && scales.first()->kind() == Ui::GaugeScaleKind::Linear)
            scales.first()->setRotationAngle(rotationDegrees(field->asInteger()));
    } else if (column == QLatin1String("background_color")) {
        dxGaugeControl1->update();
    }
}

// A display of the chosen kind, showing the test value while the port is closed.
void TFrameSettingsScale::rebuildPreview(bool typeChanged)
{
    const Data::Dataset *display = Settings()->QueryScaleDisplay;
    const int type = integerOf(display, "scale_type");
    // DMScale lets go of the old gauge before clear() removes it, so it never holds a pointer to a
    // scale that is gone.
    DMScale->SetGaugeScale(nullptr);
    dxGaugeControl1->clear();
    Ui::GaugeScale *scale = AddGaugeScale(type >= 0 && type <= 7 ? quint8(type) : quint8(1), dxGaugeControl1);
    if (typeChanged && scale->kind() == Ui::GaugeScaleKind::Linear)
        scale->setRotationAngle(rotationDegrees(integerOf(display, "rotation_angle")));
    // A new gauge that took a caption starts without the row's placement, so both reactions run
    // with a null field, which applies all the columns they handle.
    if (AddGaugeScaleCaption(scale)) {
        DataSourceScaleDisplayCaptionDataChange(nullptr);
        DataSourceScaleDisplayLayoutDataChange(nullptr);
    }
    DMScale->SetGaugeScale(scale);
    DMScale->LogControl = cxMemo1;
    DMScale->SetIdleWeightText(cxMaskEditTestValue->text());
    // Triggering the disconnect would close a port under test, so it is left out while the switch
    // is on. The idle text is set first, ready for the closed state.
    if (!dxToggleSwitchPortOpenClose->isChecked())
        DMScale->PortDisconnect->trigger();
}

// Copies the caption row into the first caption of the previewed gauge. A named field changes just
// that property; a null field applies them all. Nothing happens for a digital gauge, a gauge
// without captions or an empty row.
void TFrameSettingsScale::DataSourceScaleDisplayCaptionDataChange(Data::Field *field)
{
    const QList<Ui::GaugeScale *> scales = dxGaugeControl1->scales();
    QList<Ui::GaugeCaption> *captions = scales.isEmpty() || scales.first()->isDigital() ? nullptr : GetGaugeScaleCaptions(scales.first());
    if (!captions || captions->isEmpty())
        return;
    const Data::Dataset *row = Settings()->QueryScaleDisplayCaption;
    if (!row->isActive() || row->isEmpty())
        return;
    Ui::GaugeCaption &caption = captions->first();
    const QString column = field ? field->fieldName() : QString();
    if (!field || column == QLatin1String("pos_factor_x"))
        caption.centerFactor.setX(realOf(row, "pos_factor_x"));
    if (!field || column == QLatin1String("pos_factor_y"))
        caption.centerFactor.setY(realOf(row, "pos_factor_y"));
    if (!field || column == QLatin1String("font_color"))
        caption.color = colorOf(integerOf(row, "font_color"));
    if (!field || column == QLatin1String("font_name"))
        caption.font.setFamily(textOf(row, "font_name"));
    // Qt accepts only point sizes above zero, so a stored size of 0 leaves the caption's current
    // size.
    if ((!field || column == QLatin1String("font_size")) && integerOf(row, "font_size") > 0)
        caption.font.setPointSize(integerOf(row, "font_size"));
    if (!field || column == QLatin1String("rotation_angle"))
        caption.rotationAngle = realOf(row, "rotation_angle");
    if (!field || column == QLatin1String("visible"))
        caption.visible = integerOf(row, "visible") != 0;
    dxGaugeControl1->update();
}

// Applies the stored centre to the previewed gauge and shows the position rows that suit pos_type.
// The form part also runs without a gauge or a row, in which case the factor rows are shown.
void TFrameSettingsScale::DataSourceScaleDisplayLayoutDataChange(Data::Field *field)
{
    const Data::Dataset *row = Settings()->QueryScaleDisplayLayout;
    const bool pixels = row->isActive() && !row->isEmpty() && integerOf(row, "pos_type") != 0;
    // The preview's scale takes the centre the row places it at.
    const QList<Ui::GaugeScale *> scales = dxGaugeControl1->scales();
    Ui::GaugeRectangularLayout *layout = scales.isEmpty() || scales.first()->isDigital() ? nullptr : GetGaugeRectangularLayout(scales.first());
    if (layout && row->isActive() && !row->isEmpty()) {
        const QString column = field ? field->fieldName() : QString();
        if (!field || column == QLatin1String("pos_factor_x"))
            layout->centerPositionFactor.setX(realOf(row, "pos_factor_x"));
        if (!field || column == QLatin1String("pos_factor_y"))
            layout->centerPositionFactor.setY(realOf(row, "pos_factor_y"));
        dxGaugeControl1->update();
    }
    // Depends on the order of rows in the form: row 0 stays visible, rows 1 and 2 show when
    // pos_type is 0, and rows from 3 on when it is not. A row added or moved in that form needs
    // this test adjusted. Rows without a field widget are passed over.
    for (int r = 1; r < m_layoutForm->rowCount(); ++r) {
        QLayoutItem *item = m_layoutForm->itemAt(r, QFormLayout::FieldRole);
        if (item && item->widget())
            setRowShown(m_layoutForm, item->widget(), r <= 2 ? !pixels : pixels);
    }
}

// Writes the test value straight onto a digital gauge. It does nothing while no gauge is set or
// when the gauge is of another kind.
void TFrameSettingsScale::showTestValue()
{
    if (DMScale->GaugeScale && DMScale->GaugeScale->isDigital())
        DMScale->GaugeScale->setText(cxMaskEditTestValue->text());
}

void TFrameSettingsScale::cxMaskEditTestValuePropertiesChange()
{
    // While the switch is on the display belongs to the live reading, and the disconnect below
    // would close the port.
    if (dxToggleSwitchPortOpenClose->isChecked())
        return;
    showTestValue();
    DMScale->SetIdleWeightText(cxMaskEditTestValue->text());
    DMScale->PortDisconnect->trigger();
}

void TFrameSettingsScale::updatePropertyTabs()
{
    // The property tabs need a current scale to write to, so they are disabled as a whole while
    // the list is closed or empty.
    const Data::Dataset *list = Settings()->QueryScaleGeneral;
    cxPageControlProperties->setEnabled(list->isActive() && !list->isEmpty());
}

void TFrameSettingsScale::updateNavigator()
{
    const Data::Dataset *list = Settings()->QueryScaleGeneral;
    cxDBNavigatorInfo->setText(Ui::DBNavigator::placeText(list->recNo(), list->recordCount()));
}

// ---- the test bench ----

void TFrameSettingsScale::setLockedOut(bool open)
{
    // Widgets registered in m_lockOut can't be used while the port is open and come back when it
    // closes.
    for (QWidget *widget : std::as_const(m_lockOut))
        widget->setEnabled(!open);
}

void TFrameSettingsScale::PortConnectExecute()
{
    bool open = false;
    // The guard runs on every way out, exceptions included. As open starts as false, a connect
    // that throws leaves the widgets unlocked.
    auto update = qScopeGuard([&] { setLockedOut(open); });
    DMScale->PortConnect->trigger();
    open = DMScale->IsPortOpen();
    // The link is set only for an open port with a server port other than 0. Otherwise the label
    // keeps its text.
    if (open && Settings()->GetServerPort() != 0) {
        const QString address = DMScale->GetServerAddress();
        cxLabelServerLink->setMarkup(QStringLiteral("[URL=http://%1]%1[/URL]").arg(address));
    }
}

// A saved port row is applied whole, which closes the scale's port (a new baud rate, parity or
// device takes effect only on a port opened with it). While the switch says Opened the site is
// watching the indicator's frames, as when it has just picked the indicator's type: the port is
// opened again with the saved settings, after the scale module has applied them. A switch put
// back to Closed meanwhile (another scale chosen in the list) opens nothing.
void TFrameSettingsScale::keepTheTestReading()
{
    if (!dxToggleSwitchPortOpenClose->isChecked())
        return;
    // A zero timer runs once control is back in the event loop, after the handlers of the current
    // change. With the page as its context, it is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!dxToggleSwitchPortOpenClose->isChecked() || DMScale->IsPortOpen())
            return;
        PortConnectExecute();
        // The reopening failed, so the switch goes back to Closed instead of claiming a port that
        // isn't open.
        if (!DMScale->IsPortOpen())
            dxToggleSwitchPortOpenClose->setChecked(false);
    });
}

void TFrameSettingsScale::PortDisconnectExecute()
{
    bool open = false;
    auto update = qScopeGuard([&] { setLockedOut(open); });
    DMScale->PortDisconnect->trigger();
    // The test value is put back after the port is closed, replacing the last live reading on a
    // digital gauge.
    showTestValue();
    open = DMScale->IsPortOpen();
    cxLabelServerLink->setMarkup(DMScale->GetServerAddress());
}

// Handles both directions of the switch and then follows the port, not the switch. If an open
// fails, the switch is still on while the port is closed; turning it off enters this method again
// with opening false, the disconnect runs, both agree and the recursion ends.
void TFrameSettingsScale::dxToggleSwitch1PropertiesChange()
{
    const bool opening = dxToggleSwitchPortOpenClose->isChecked();
    try {
        if (opening)
            PortConnectExecute();
        else
            PortDisconnectExecute();
    } catch (...) {
        // The switch is turned off before the exception travels on, so whoever reports it finds
        // the page in its closed state.
        dxToggleSwitchPortOpenClose->setChecked(false);
        throw;
    }
    const bool open = DMScale->IsPortOpen();
    dxToggleSwitchPortOpenClose->setText(open ? QStringLiteral("Opened") : QStringLiteral("Closed"));
    LabelDisplayPreview->setVisible(!open);
    // A failed open brings the switch back, which runs the disconnect; so does one that went on
    // beside the window (a busy disk) and failed there.
    if (dxToggleSwitchPortOpenClose->isChecked() != open)
        dxToggleSwitchPortOpenClose->setChecked(open);
    // An open may still be under way when this method returns, so its result is also awaited here.
    // The callback checks the switch again because the user may have turned it off in the
    // meantime.
    if (opening)
        WhenOpenEnds(DMScale->ApdWinsockPort1, dxToggleSwitchPortOpenClose, [this](bool opened) {
            if (!opened && dxToggleSwitchPortOpenClose->isChecked())
                dxToggleSwitchPortOpenClose->setChecked(false);
        });
}

// ---- the data log ----

void TFrameSettingsScale::ActionSaveAsExecute()
{
    // Works on cxMemo1, the same box that rebuildPreview gives to DMScale as its log, so what is
    // saved is the log shown on the page.
    TPortDataLog::SaveLogAs(this, saveScaleDataDialog, cxMemo1, QStringLiteral("Scale data.txt"));
}

void TFrameSettingsScale::ActionPrintExecute()
{
    TPortDataLog::PrintLog(this, cxMemo1, QStringLiteral("Scale data"));
}
