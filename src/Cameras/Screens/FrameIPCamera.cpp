/*
 * Turns the camera rows of the data module into live views with a capture button and a switch,
 * takes their pictures for a weighing and watches that their streams keep coming. A refresh makes
 * one view per row and then one layout group per view; row, view, group and camera tag share one
 * index, by which the stream signals find their view again. Choosing a scale merely filters the
 * rows, so a refresh has to follow before the views change. A timer checks the active views once a
 * second, restarts the silent ones and sends changes to the log and the status note.
 */
#include "Cameras/Screens/FrameIPCamera.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <algorithm>
#include <utility>
#include <QVBoxLayout>

#include "Database/Log/DMLog.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/CameraStatusNote.h"
#include "Cameras/Screens/VdRVCameraView.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/ToggleSwitch.h"
#include "Platform/Video/Camera.h"
#include "Platform/Video/CameraSettings.h"
#include "Platform/Video/CameraView.h"
#include "Platform/Video/Snapshot.h"

namespace {

constexpr int ViewSize = 120;
constexpr int GroupOffset = 8;
constexpr int WebCamera = int(Video::DeviceType::WebCamera);
// A stream just started has this long to bring its first picture before the camera counts as
// lost; a lost one is started again after 2 s, then after twice as long each time, up to 10 s.
constexpr int StartGraceMs = 5000;
constexpr int FirstReconnectMs = 2000;
constexpr int LongestReconnectMs = 10000;
constexpr int BackNoteMs = 10000;

} // namespace

// The frame owns the data module, whether it was handed in or made here, until ReleaseCameraModule
// gives it away. No views are made yet: they come with the first run of ActionCamerasRefresh, and
// the watch timer finds nothing to do before that.
TFrameIPCamera::TFrameIPCamera(QWidget *owner, TDMRVMedia *keptModule) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameIPCamera"));
    resize(460, 124);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    dxLayoutControl1 = new Ui::LayoutControl(this);
    dxLayoutControl1->setObjectName(QStringLiteral("dxLayoutControl1"));
    layout->addWidget(dxLayoutControl1);
    dxLayoutControl1->root()->setHidden(true);
    dxLayoutControl1->root()->setShowBorder(false);
    dxLayoutGroupCameraGroups = dxLayoutControl1->root()->addGroup(QStringLiteral("dxLayoutGroupCameraGroups"), QStringLiteral("New Group"));
    dxLayoutGroupCameraGroups->setCaptionVisible(false);
    // The actions must exist before the module is set up, for two of them are handed to it below.
    createActions();

    CameraModule = keptModule ? keptModule : new TDMRVMedia();
    HideLayoutGroupBorders(dxLayoutControl1);
    DataSource1 = new Data::DataSource(CameraModule->DataSourceIPCameraGeneral->dataSet(), this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    CameraModule->AfterDeleteAction = ActionAfterDelete;
    CameraModule->AfterPostAction = ActionAfterPost;
    TimerCameraWatch = new QTimer(this);
    TimerCameraWatch->setObjectName(QStringLiteral("TimerCameraWatch"));
    // One tick a second is also the precision of the watch: a time-out of 5 s may be noticed up to
    // about a second late.
    TimerCameraWatch->setInterval(1000);
    connect(TimerCameraWatch, &QTimer::timeout, this, &TFrameIPCamera::TimerCameraWatchTimer);
    TimerCameraWatch->start();
}

TFrameIPCamera::~TFrameIPCamera()
{
    Images.clear();
    Views.clear();
    // Null after ReleaseCameraModule, and deleting null does nothing, so a module given away is
    // not freed here.
    delete CameraModule;
}

// Hands the module and its ownership to the caller, first cutting its ties to this frame's data
// source and actions, which die with the frame. SetScaleName and the refresh read through
// CameraModule, so neither may run afterwards.
TDMRVMedia *TFrameIPCamera::ReleaseCameraModule()
{
    DataSource1->setDataSet(nullptr);
    CameraModule->AfterDeleteAction = nullptr;
    CameraModule->AfterPostAction = nullptr;
    return std::exchange(CameraModule, nullptr);
}

void TFrameIPCamera::createActions()
{
    ActionList1 = new Ui::ActionList(QStringLiteral("ActionList1"), this);
    if (MenuImages)
        ActionList1->setImages(MenuImages->cxImageListFrameEditorNavBar);
    ActionImageCapture = ActionList1->add(QStringLiteral("ActionImageCapture"), QStringLiteral("Capture"), QStringLiteral("Capture"), 88);
    ActionCamerasRefresh = ActionList1->add(QStringLiteral("ActionCamerasRefresh"), QStringLiteral("Refresh"), QString(), 89);
    ActionCameraAllOn = ActionList1->add(QStringLiteral("ActionCameraAllOn"), QStringLiteral("ActionCameraAllOn"), QString(), 90);
    ActionCameraAllOff = ActionList1->add(QStringLiteral("ActionCameraAllOff"), QStringLiteral("ActionCameraAllOff"), QString(), 91);
    ActionCameraAllOnIfEnabled = ActionList1->add(QStringLiteral("ActionCameraAllOnIfEnabled"), QStringLiteral("ActionCameraAllOnIfEnabled"));
    ActionCameraOnOff = ActionList1->add(QStringLiteral("ActionCameraOnOff"), QStringLiteral("ActionCameraOnOff"));
    ActionLayoutCustomize = ActionList1->add(QStringLiteral("ActionLayoutCustomize"), QStringLiteral("ActionLayoutCustomize"), QString(), 20,
                                             QKeySequence(QStringLiteral("Ctrl+Alt+D")));
    ActionFileNew = ActionList1->add(QStringLiteral("ActionFileNew"), QStringLiteral("ActionFileNew"), QString(), 5);
    ActionFileSave = ActionList1->add(QStringLiteral("ActionFileSave"), QStringLiteral("ActionFileSave"), QString(), 6);
    ActionFileCancel = ActionList1->add(QStringLiteral("ActionFileCancel"), QStringLiteral("ActionFileCancel"), QString(), 25);
    ActionFileDelete = ActionList1->add(QStringLiteral("ActionFileDelete"), QStringLiteral("ActionFileDelete"), QString(), 18);
    ActionAfterDelete = ActionList1->add(QStringLiteral("ActionAfterDelete"), QStringLiteral("ActionAfterDelete"));
    ActionAfterPost = ActionList1->add(QStringLiteral("ActionAfterPost"), QStringLiteral("ActionAfterPost"));
    ActionAfterRefresh = ActionList1->add(QStringLiteral("ActionAfterRefresh"), QStringLiteral("Refresh"), QStringLiteral("Refresh"), 19);
    // A shortcut of this context works while the keyboard focus is in the widget the action was
    // added to or in one of its children, so the frame itself has to carry the action.
    addAction(ActionLayoutCustomize);
    ActionLayoutCustomize->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    Ui::ConnectShowingErrors(ActionCamerasRefresh, this, &TFrameIPCamera::ActionCamerasRefreshExecute);
    Ui::ConnectShowingErrors(ActionCameraAllOn, this, &TFrameIPCamera::ActionCameraAllOnExecute);
    Ui::ConnectShowingErrors(ActionCameraAllOff, this, &TFrameIPCamera::ActionCameraAllOffExecute);
    Ui::ConnectShowingErrors(ActionCameraAllOnIfEnabled, this, &TFrameIPCamera::ActionCameraAllOnIfEnabledExecute);
    connect(ActionLayoutCustomize, &QAction::triggered, this, [this] { dxLayoutControl1->setCustomization(true); });
}

// Narrows the rows to one scale, together with the rows that name no scale. The old filter is
// switched off first, so an empty name simply leaves all rows showing. The views stay as they are
// until the next refresh.
void TFrameIPCamera::SetScaleName(const QString &name)
{
    Data::Dataset *rows = CameraModule->QueryIPCameraGeneral;
    rows->setFiltered(false);
    if (name.isEmpty())
        return;
    // A quote in the name is doubled so that it does not end the text in the filter: Gate 'A' is
    // asked for as 'Gate ''A'''.
    QString quoted = name;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    // A null is equal to nothing in the filter, so the rows without a scale are asked for by
    // both an empty text and a null.
    rows->setFilter(QStringLiteral("scale_name = '' OR scale_name IS NULL OR scale_name = '%1'").arg(quoted));
    rows->setFiltered(true);
}

// Reads the dataset's current row, so the caller must have moved to the row that belongs to this
// view. The tag must be the view's position in Views, because the signal handlers and the capture
// button look the view up by it.
void TFrameIPCamera::setUpCamera(TVdRVCameraView &view, int tag)
{
    TDMRVMedia &rows = *CameraModule;
    Video::Camera *camera = view.Camera;
    camera->setTag(tag);
    camera->setObjectName(rows.GetCameraName());
    Video::CameraSettings settings;
    settings.deviceType = rows.GetDeviceType();
    // A web camera is found by its device index, any other by its address and login; the fields of
    // the other kind keep their defaults.
    if (settings.deviceType == WebCamera) {
        settings.videoDeviceIndex = rows.GetVideoDeviceIndex();
    } else {
        settings.url = rows.GetURL();
        settings.userName = rows.GetUserName();
        settings.password = rows.GetPassword();
        settings.videoFormat = rows.GetVideoFormat();
    }
    settings.scaledSize = Video::ResolutionSize(rows.GetVideoResolution());
    camera->setSettings(settings);
    connect(camera, &Video::Camera::error, this, &TFrameIPCamera::RVCamera1Error);
    connect(camera, &Video::Camera::startVideoStream, this, &TFrameIPCamera::RVCamera1StartVideoStream);
    connect(camera, &Video::Camera::endVideoStream, this, &TFrameIPCamera::RVCamera1EndVideoStream);

    QPushButton *button = view.CaptureButton;
    button->setText(ActionImageCapture->text());
    button->setToolTip(ActionImageCapture->toolTip());
    button->setIcon(ActionImageCapture->icon());
    button->setProperty("Tag", tag);
    // The button stays off until the stream reports its start, as there is nothing to capture
    // before.
    view.SetCaptureEnabled(false);
    Ui::ConnectShowingErrors(button, &QPushButton::clicked, this, [this, button] { ActionImageCaptureExecute(button); });
    Ui::ToggleSwitch *toggle = view.OnOffSwitch;
    // Set before the signal is connected, so that putting the switch in its first position does
    // not run the on/off action.
    toggle->setChecked(false);
    toggle->setText(QString());
    toggle->setProperty("Tag", tag);
    Ui::ConnectShowingErrors(toggle, &Ui::ToggleSwitch::toggled, this, [this, toggle] { ActionCameraOnOffExecute(toggle); });

    view.Enabled = rows.GetEnabled();
    view.View->setEnabled(view.Enabled);
    view.CaptureOperation = rows.GetCaptureOperation();
    view.ScaleName = rows.GetScaleName();
    view.Description = rows.GetDescription();
    view.ShowState();
}

void TFrameIPCamera::CreateCameraViews()
{
    // Groups of the last layout belong to the views that go here, so both lists are emptied
    // together; LayoutCameraViews fills ViewGroups again.
    Views.clear();
    ViewGroups.clear();
    Data::Dataset *rows = CameraModule->QueryIPCameraGeneral;
    rows->first();
    for (int i = 0; i < rows->recordCount(); ++i) {
        // The view enters the list before its camera is set up, so that viewAt(i) already finds it
        // should a signal arrive early.
        Views.push_back(std::make_unique<TVdRVCameraView>(nullptr, ViewSize, ViewSize));
        setUpCamera(*Views.back(), i);
        rows->next();
    }
    rows->first();
}

// Appends to ViewGroups without emptying it, so CreateCameraViews must have run just before; a
// second call alone would leave two groups per view and break the shared index.
void TFrameIPCamera::LayoutCameraViews(Ui::LayoutControl *layoutControl, Ui::LayoutGroup *group)
{
    layoutControl->beginUpdate();
    group->setVisible(false);
    ClearLayoutGroup(group);
    group->setWrapItems(true);
    group->setDirection(Ui::LayoutGroup::Direction::Horizontal);
    group->setShowBorder(false);
    group->setItemSpacing(GroupOffset);
    for (size_t i = 0; i < Views.size(); ++i) {
        TVdRVCameraView &view = *Views[i];
        const QString name = view.Camera->objectName();
        const QString suffix = QString::number(i);
        Ui::LayoutGroup *cameraGroup = group->addGroup(QStringLiteral("dxLayoutGroupCamera") + suffix, name);
        ViewGroups.append(cameraGroup);
        cameraGroup->setShowBorder(ShowGroupFrames);
        cameraGroup->setCaptionVisible(ShowGroupFrames);
        // The same tag as the camera's, so the group can be matched to its view.
        cameraGroup->setProperty("Tag", view.Camera->tag());
        Ui::LayoutItem *viewItem = cameraGroup->addItem(QStringLiteral("dxLayoutItemCameraView") + suffix, name, view.View);
        viewItem->setCaptionVisible(false);
        viewItem->setEnabled(view.Enabled);
        Ui::LayoutGroup *controls = cameraGroup->addGroup(QStringLiteral("dxLayoutGroupControls") + suffix, QStringLiteral("Controls"));
        controls->setShowBorder(false);
        controls->setCaptionVisible(false);
        controls->setDirection(Ui::LayoutGroup::Direction::Horizontal);
        Ui::LayoutItem *captureItem = controls->addItem(QStringLiteral("dxLayoutItemCapture") + suffix, QStringLiteral("Capture"), view.CaptureButton);
        captureItem->setCaptionVisible(false);
        // Button and switch are hidden rather than left out, so the switch still works for the
        // actions that set it.
        captureItem->setVisible(ShowViewControls);
        Ui::LayoutItem *switchItem = controls->addItem(QStringLiteral("dxLayoutItemOnOff") + suffix, QStringLiteral("On/Off"), view.OnOffSwitch);
        switchItem->setCaptionVisible(false);
        switchItem->setVisible(ShowViewControls);
        // A description equal to the name would say the same twice: a camera "Gate" described as
        // "Gate" gets no extra line.
        if (view.Description != name)
            cameraGroup->addItem(QStringLiteral("dxLayoutItemDescription") + suffix, view.Description, nullptr);
    }
    group->setVisible(true);
    // A rebuild of the layout enables what its items enable; the capture buttons keep to their
    // streams.
    connect(layoutControl, &Ui::LayoutControl::layoutChanged, this, &TFrameIPCamera::ApplyCaptureStates, Qt::UniqueConnection);
    // The update ends after the connection is made, so a layoutChanged it brings is already
    // answered.
    layoutControl->endUpdate();
}

// Gives each button back the state its view remembers in CaptureReady. Each refresh connects this
// slot again, and Qt::UniqueConnection keeps it to one call per signal; that works for a member
// function but not for a lambda.
void TFrameIPCamera::ApplyCaptureStates()
{
    for (const auto &view : Views)
        view->SetCaptureEnabled(view->CaptureReady);
}

// Guards the tags that come back from cameras and buttons: with two views 0 and 1 pass, and 2 or
// -1 throws VdError.
TVdRVCameraView &TFrameIPCamera::viewAt(int index) const
{
    if (index < 0 || index >= int(Views.size()))
        throw VdError(QStringLiteral("List index out of bounds (%1).").arg(index));
    return *Views[size_t(index)];
}

// ViewGroups is filled by the layout, not with the views, so between the two steps, or in a frame
// without a parent, an index that is good for viewAt throws here.
Ui::LayoutGroup *TFrameIPCamera::viewGroupAt(int index) const
{
    if (index < 0 || index >= ViewGroups.size())
        throw VdError(QStringLiteral("List index out of bounds (%1).").arg(index));
    return ViewGroups.at(index);
}

void TFrameIPCamera::CaptureImages(int operation, int num, int den)
{
    // Emptied first, so that a weighing cannot carry pictures of the one before. The list may end
    // up shorter than Views, and a place in it does not tell which camera the picture is from.
    Images.clear();
    for (const auto &view : Views) {
        // Both values are bit masks: a camera set to 3 takes part in operations 1 and 2, one set
        // to 1 is passed over for operation 2.
        if (!view->Enabled || (view->CaptureOperation & operation) == 0)
            continue;
        // An enabled view that is switched off adds no picture and no log entry, for both branches
        // below ask for Active.
        view->TakeSnapshot();
        if (!(num == 1 && den == 1))
            view->Image = Video::ScaledSnapshot(view->Image, num, den);
        // A view without a current frame has no picture to give: the weighing goes on without
        // it, and the log says which camera left the ticket without its snapshot.
        if (view->Active && !view->Image.isNull())
            Images.append(Video::JpegBytes(view->Image));
        else if (view->Active)
            logCamera(*view, QStringLiteral("Snapshot"), QStringLiteral("No current picture: the weighing is stored without it."));
    }
}

void TFrameIPCamera::TimerCameraWatchTimer()
{
    // Returns are gathered as they happen, since watchCamera reports each of them once; losses are
    // read from the views' flags afterwards, so that a camera lost minutes ago stays in the note
    // beside one lost now.
    QStringList back;
    for (const auto &view : Views) {
        if (watchCamera(*view) == QLatin1String("Back"))
            back << view->Camera->objectName();
        view->ShowState();
    }
    QStringList lost;
    for (const auto &view : Views)
        if (view->Active && view->LostTold)
            lost << view->Camera->objectName();
    // A camera switched off while lost takes its note with it.
    if (lost == m_lostTold && back.isEmpty())
        return;
    // Remembering the names told keeps an unchanged state from sending the same note every second.
    m_lostTold = lost;
    tellCameraStates(lost, back);
}

// Moves one camera between two states, kept in LostTold, and returns "Lost" or "Back" on the tick
// where it changes, otherwise an empty text. While the camera is lost, each tick may start it
// again once the current delay has passed.
QString TFrameIPCamera::watchCamera(TVdRVCameraView &view)
{
    if (!view.Active)
        return QString();
    if (view.HasCurrentPicture()) {
        if (!view.LostTold)
            return QString();
        view.LostTold = false;
        logCamera(view, QStringLiteral("Back"), QStringLiteral("The camera sends pictures again."));
        return QStringLiteral("Back");
    }
    if (!view.LostTold) {
        // The first start of the program's streaming support is no fault of the camera: its
        // time begins once that is over.
        if (view.Camera->waitsToStart()) {
            // Set anew at each tick spent waiting, so the 5 s begin with the last tick before the
            // start.
            view.PlayClock.start();
            return QString();
        }
        if (view.SincePlayMs() < StartGraceMs)
            return QString();
        // Read before the reconnect, so that it describes the stream that failed. A negative age
        // means no picture at all; otherwise whole seconds are told, 7400 ms as 7 s.
        const qint64 age = view.Camera->frameAgeMs();
        view.LostTold = true;
        view.ReconnectDelayMs = FirstReconnectMs;
        logCamera(view, QStringLiteral("Lost"),
                  age < 0 ? QStringLiteral("The camera sends no picture.")
                          : QStringLiteral("The camera has sent no new picture for %1 s.").arg(age / 1000));
        // The first new start follows at once; the delay of 2 s counts for the next one.
        view.Reconnect();
        return QStringLiteral("Lost");
    }
    if (view.SincePlayMs() >= view.ReconnectDelayMs) {
        // The delay grows from 2000 to 4000 and 8000, and then stays at 10000, as the minimum cuts
        // 16000 down. It goes back to 2000 at the next loss, not at the return.
        view.ReconnectDelayMs = std::min(view.ReconnectDelayMs * 2, LongestReconnectMs);
        view.Reconnect();
    }
    return QString();
}

// Each loss and return goes to the disk at once: a power cut must not take the day's camera
// faults with it.
void TFrameIPCamera::logCamera(const TVdRVCameraView &view, const QString &type, const QString &text) const
{
    // Without a log nothing is written, and a VdError from it is swallowed below, so neither the
    // watch nor a weighing stops over a log entry.
    if (!DMLog)
        return;
    try {
        // The address is logged without its user name and password, which a camera's URL may
        // contain.
        DMLog->Add(QStringLiteral("Cameras"), type, view.Camera->objectName(), Video::UrlWithoutCredentials(view.Camera->settings().url), text);
        DMLog->Flush();
    } catch (const VdError &) {
        // The log cannot take it; the status bar still tells.
    }
}

// Losses go before returns: if Gate comes back while Yard is still lost, the note reads "Camera
// lost: Yard". A loss stays until the next note, a return goes after 10 s, and with both lists
// empty an empty text replaces the note of a lost camera that was switched off.
void TFrameIPCamera::tellCameraStates(const QStringList &lost, const QStringList &back) const
{
    if (!lost.isEmpty())
        TCameraStatusNote::call((lost.size() == 1 ? QStringLiteral("Camera lost: ") : QStringLiteral("Cameras lost: ")) + lost.join(QStringLiteral(", ")), 0);
    else if (!back.isEmpty())
        TCameraStatusNote::call((back.size() == 1 ? QStringLiteral("Camera back: ") : QStringLiteral("Cameras back: ")) + back.join(QStringLiteral(", ")),
                                BackNoteMs);
    else
        TCameraStatusNote::call(QString(), 0);
}

void TFrameIPCamera::ActionCamerasRefreshExecute()
{
    CreateCameraViews();
    // A frame without a parent gets its views but no layout, so the actions that need a view's
    // group cannot be used on it.
    if (parentWidget())
        LayoutCameraViews(dxLayoutControl1, dxLayoutGroupCameraGroups);
}

void TFrameIPCamera::ActionCameraOnOffExecute(QObject *sender)
{
    auto *toggle = qobject_cast<Ui::ToggleSwitch *>(sender);
    if (!toggle)
        return;
    // The switch is found by its identity, not by its tag; one that belongs to no current view
    // changes nothing.
    for (const auto &view : Views) {
        if (view->OnOffSwitch == toggle) {
            view->SetActive(toggle->isChecked());
            return;
        }
    }
}

// Starts every camera that is not a web camera, even one not enabled in its row, and does so
// directly, without going through the switches. ActionCameraAllOffExecute, by contrast, stops web
// cameras too.
void TFrameIPCamera::ActionCameraAllOnExecute()
{
    for (const auto &view : Views) {
        if (view->Camera->settings().deviceType != WebCamera)
            view->SetActive(true);
    }
}

void TFrameIPCamera::ActionCameraAllOffExecute()
{
    for (const auto &view : Views)
        view->SetActive(false);
}

// Also switches off the cameras that are not enabled, since the switch takes the value of Enabled
// either way. It needs the layout of a refresh, because viewGroupAt throws for a view without a
// group.
void TFrameIPCamera::ActionCameraAllOnIfEnabledExecute()
{
    for (size_t i = 0; i < Views.size(); ++i) {
        TVdRVCameraView &view = *Views[i];
        if (view.Camera->settings().deviceType == WebCamera)
            continue;
        Ui::LayoutGroup *group = viewGroupAt(int(i));
        if (group->hasCaptionCheckBox())
            group->setCaptionChecked(view.Enabled);
        // A switch that changes runs the on/off action; one already so changes nothing.
        if (view.OnOffSwitch)
            view.OnOffSwitch->setChecked(view.Enabled);
    }
}

void TFrameIPCamera::RVCamera1Error(int tag, const QString &message)
{
    // A camera that fails asks nothing of the operator; the log tells once per start which
    // camera it was, so that a dead camera at the scale can be found.
    TVdRVCameraView &view = viewAt(tag);
    view.ShowState();
    if (view.ErrorLogged || !DMLog)
        return;
    // Set before the entry is written, so a log that fails is not tried again for each further
    // error. Without a log the flag stays clear.
    view.ErrorLogged = true;
    try {
        DMLog->Add(QStringLiteral("Cameras"), QStringLiteral("Error"), view.Camera->objectName(),
                   Video::UrlWithoutCredentials(view.Camera->settings().url), message);
    } catch (const VdError &) {
        // The log cannot take it; the camera still stays silent.
    }
}

void TFrameIPCamera::RVCamera1StartVideoStream(int tag)
{
    viewAt(tag).SetCaptureEnabled(true);
    viewAt(tag).ShowState();
}

void TFrameIPCamera::RVCamera1EndVideoStream(int tag)
{
    // The button is switched off before the group is looked up, so this is done even where the
    // view has no group and viewGroupAt throws.
    viewAt(tag).SetCaptureEnabled(false);
    viewAt(tag).ShowState();
    Ui::LayoutGroup *group = viewGroupAt(tag);
    if (group->hasCaptionCheckBox())
        group->setCaptionChecked(false);
}

void TFrameIPCamera::ActionImageCaptureExecute(QObject *sender)
{
    auto *button = qobject_cast<QPushButton *>(sender);
    if (!button)
        return;
    // The tag was stored on the button by setUpCamera and is the view's index.
    TVdRVCameraView &view = viewAt(button->property("Tag").toInt());
    view.TakeSnapshot();
    // The picture goes through JPEG as the weighing's pictures do, so the preview shows the
    // compressed result and its size. It does not enter Images.
    const QByteArray jpeg = Video::JpegBytes(view.Image);
    ShowPreview(view, jpeg);
    view.Image = QImage();
}

void TFrameIPCamera::ShowPreview(TVdRVCameraView &view, const QByteArray &jpeg)
{
    // An empty or unreadable JPEG gives a null picture: the viewer still opens, without an image
    // and with a size of 0 x 0.
    QImage picture = QImage::fromData(jpeg, "JPEG");
    QDialog viewer(window());
    viewer.setObjectName(QStringLiteral("FormImageViewer"));
    viewer.setWindowTitle(QStringLiteral("Image Viewer: ") + view.Description);
    auto *rows = new QVBoxLayout(&viewer);
    auto *area = new QScrollArea(&viewer);
    area->setAlignment(Qt::AlignCenter);
    area->setFrameShape(QFrame::NoFrame);
    auto *image = new QLabel(area);
    image->setObjectName(QStringLiteral("PreviewImage"));
    area->setWidget(image);
    rows->addWidget(area, 1);
    auto *zoom = new QSlider(Qt::Horizontal, &viewer);
    zoom->setObjectName(QStringLiteral("PreviewZoom"));
    zoom->setRange(10, 400);
    zoom->setValue(100);
    rows->addWidget(zoom);
    PreviewInfoLabel = new QLabel(&viewer);
    PreviewInfoLabel->setAlignment(Qt::AlignCenter);
    rows->addWidget(PreviewInfoLabel);
    // Every zoom step scales the full picture kept in the lambda, not the pixmap on show, so
    // zooming out and in again loses nothing. At 50 a picture of 1920 x 1080 is shown as 960 x
    // 540.
    auto show = [image, picture](int percent) {
        if (picture.isNull())
            return;
        image->setPixmap(QPixmap::fromImage(picture.scaled(picture.size() * percent / 100, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        image->adjustSize();
    };
    connect(zoom, &QSlider::valueChanged, &viewer, show);
    // The slider got its 100 before it was connected, so the first picture has to be drawn by
    // hand.
    show(100);
    PreviewInfoLabel->setText(QStringLiteral("Size: %1 x %2 (%3 KB)").arg(picture.width()).arg(picture.height()).arg(jpeg.size() / 1024));
    // Leaves room around the picture for the slider and the text: 640 x 480 gives a window of 680
    // x 570, and a null picture the least size, 320 x 240.
    viewer.resize(qMax(320, picture.width() + 40), qMax(240, picture.height() + 90));
    // Centred on the main window, past the tool windows that hold the frame.
    QWidget *main = window();
    // Climbs from window to owning window until one has no parent; a frame in a tool window thus
    // ends at the window that owns the tool window.
    while (main->parentWidget())
        main = main->parentWidget()->window();
    Ui::CentreOnOwner(&viewer, main);
    viewer.exec();
    // The label belongs to the viewer, which is destroyed on return, so the member must not keep
    // pointing to it.
    PreviewInfoLabel = nullptr;
}
