#include "Cameras/Screens/FrameSettingsRVMedia.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QSettings>

#include "Cameras/Data/DMIPCameraSettings.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Devices/SettingsStoreCore.h"
#include "Grids/InitQGrid.h"
#include "Grids/QGridHelpers.h"
#include "Grids/Screens/FrameQGrid.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Cameras/Data/DMRVMedia.h"
#include "Cameras/Screens/FrameIPCamera.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridColumn.h"
#include "Platform/Ui/Controls/WholeRowsList.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/Markup.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Pages/SettingsPageTitle.h"

namespace {

const QString GridSettingsName = QStringLiteral("FFrameQGridIPCamera");

using Nav = Ui::DBNavigator::Button;

} // namespace

TFrameSettingsRVMedia::TFrameSettingsRVMedia(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("FrameSettingsRVMedia"));
    // The cameras a page before this one left with changes the file refused: shown as typed.
    FFrameIPCamera = std::make_unique<TFrameIPCamera>(nullptr, SettingsStoreCore::TakeKeptStore<TDMRVMedia>());
    dxLayoutControl1 = CreateSettingsPageLayout(this, QStringLiteral("dxLayoutControl1"), QStringLiteral("IP Camera"), &cxLabelTitle);
    Ui::LayoutGroup *root = dxLayoutControl1->root();
    dxFormattedLabelHelp = new Ui::MarkupLabel(this);
    dxFormattedLabelHelp->setObjectName(QStringLiteral("dxFormattedLabelHelp"));
    dxFormattedLabelHelp->setWordWrap(true);
    dxFormattedLabelHelp->setText(helpText());
    Ui::LayoutItem *help = root->addItem(QStringLiteral("dxLayoutItemHelp"), QString(), dxFormattedLabelHelp);
    help->setCaptionVisible(false);

    Ui::LayoutGroup *gridGroup = root->addGroup(QStringLiteral("dxLayoutGroupGrid"), QStringLiteral("New Group"));
    gridGroup->setOffsetTop(8);
    cxLabelFFrameQGrid = new QLabel(GridSettingsName, this);
    cxLabelFFrameQGrid->setObjectName(QStringLiteral("cxLabelFFrameQGrid"));
    dxLayoutItemGrid = gridGroup->addItem(QStringLiteral("dxLayoutItemGrid"), QString(), cxLabelFFrameQGrid);
    dxLayoutItemGrid->setCaptionVisible(false);

    dxLayoutGroupHint = root->addGroup(QStringLiteral("dxLayoutGroupHint"), QStringLiteral("New Group"));
    dxLayoutGroupHint->setOffsetTop(16);
    // The camera views here carry no check box of their own: a camera is switched on and off in
    // the grid, and the hint says so.
    auto *hint = new QLabel(QStringLiteral("A camera is enabled or disabled in the Enabled column of the grid above."), this);
    hint->setObjectName(QStringLiteral("cxLabelHint"));
    hint->setWordWrap(true);
    dxLayoutGroupHint->addItem(QStringLiteral("dxLayoutItemHint"), QString(), hint)->setCaptionVisible(false);
    dxLayoutGroupHint->setVisible(false);

    dxLayoutGroupCameraView = root->addGroup(QStringLiteral("dxLayoutGroupCameraView"), QStringLiteral("New Group"));
    dxLayoutGroupCameraView->setAlignVert(Ui::LayoutGroup::AlignVert::Client);
    dxLayoutGroupCameraView->setOffsetTop(16);

    cxEditRepositoryPage = new Ui::EditRepository(this);
    cxEditRepositoryPassword = cxEditRepositoryPage->createItem(Ui::EditRepositoryItem::Kind::MaskEdit, QStringLiteral("cxEditRepositoryPassword"));
    cxEditRepositoryPassword->echoMode = QLineEdit::Password;
    cxEditRepositoryScaleName = cxEditRepositoryPage->createItem(Ui::EditRepositoryItem::Kind::ComboBox, QStringLiteral("cxEditRepositoryScaleName"));

    FFrameQGrid = new TFrameQGrid(this, GridSettingsName);
    FFrameQGrid->setObjectName(GridSettingsName);
    createActions();
}

TFrameSettingsRVMedia::~TFrameSettingsRVMedia()
{
    // What is typed into a cell and not yet ended is kept as the page goes. The grid goes first:
    // its cells, closing, would hand their text to the row again after it was posted.
    Ui::CommitOpenCellsWithin(this);
    delete FFrameQGrid.data();
    TDMRVMedia *module = FFrameIPCamera->CameraModule;
    storeCameras(module);
    ScaleNames.clear();
    // What the file refused (another program holds it) is not lost with the page: the next
    // camera page shows it, and its Save stores it.
    if (SettingsStoreCore::HoldsUnwrittenChanges({module->QueryIPCameraGeneral})) {
        TDMRVMedia *kept = FFrameIPCamera->ReleaseCameraModule();
        SettingsStoreCore::KeepForNextPage(kept, module->Settings()->SettingsFileName(), {TDMRVMedia::SettingsSubject(), [kept] {
                                               storeCameras(kept);
                                               return !SettingsStoreCore::HoldsUnwrittenChanges({kept->QueryIPCameraGeneral});
                                           }});
    }
    FFrameIPCamera.reset();
}

void TFrameSettingsRVMedia::storeCameras(TDMRVMedia *module)
{
    Data::Dataset *rows = module->QueryIPCameraGeneral;
    try {
        if (rows->isEditing())
            rows->post();
        else if (rows->updatesPending())
            module->WriteLeftPending();
    } catch (const std::exception &) {
        // The module has shown the refusal.
    }
}

void TFrameSettingsRVMedia::createActions()
{
    auto make = [this](const char *name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    ActionCamerasRefresh = make("ActionCamerasRefresh", QStringLiteral("Refresh"));
    ActionFileNew = make("ActionFileNew", QStringLiteral("New"));
    ActionFileSave = make("ActionFileSave", QStringLiteral("Save"));
    ActionFileCancel = make("ActionFileCancel", QStringLiteral("Cancel"));
    ActionFileDelete = make("ActionFileDelete", QStringLiteral("Delete"));
    ActionAfterDelete = make("ActionAfterDelete", QStringLiteral("ActionAfterDelete"));
    ActionAfterPost = make("ActionAfterPost", QStringLiteral("ActionAfterPost"));
    Ui::ConnectShowingErrors(ActionCamerasRefresh, this, &TFrameSettingsRVMedia::ActionCamerasRefreshExecute);
    connect(ActionFileNew, &QAction::triggered, this, [this] { newOrDelete(int(Nav::Insert)); });
    connect(ActionFileSave, &QAction::triggered, this, [this] { saveOrCancel(int(Nav::Post)); });
    connect(ActionFileCancel, &QAction::triggered, this, [this] { saveOrCancel(int(Nav::Cancel)); });
    connect(ActionFileDelete, &QAction::triggered, this, [this] { newOrDelete(int(Nav::Delete)); });
    Ui::ConnectShowingErrors(ActionAfterPost, this, &TFrameSettingsRVMedia::ActionAfterPostExecute);
    Ui::ConnectShowingErrors(ActionAfterDelete, this, &TFrameSettingsRVMedia::ActionAfterDeleteExecute);
    // Save and Cancel work on the cameras' list: they have something to do while its row is
    // edited, or while an edit the file refused waits to be saved.
    auto *saveAndCancel = new Ui::PendingEditActions(this, {ActionFileSave, ActionFileCancel}, [this] {
        return QList<Data::DataSource *>{FFrameQGrid ? FFrameQGrid->cxGridFrameQGridDBTableView1->dataSource() : nullptr};
    }, Ui::PendingEditActions::Unwritten::ToSave);
    // What New and Delete leave unwritten is known once they have run, as for Save and Cancel.
    for (QAction *step : {ActionFileNew, ActionFileDelete})
        connect(step, &QAction::triggered, saveAndCancel, &Ui::PendingEditActions::refresh);
}

QString TFrameSettingsRVMedia::helpText() const
{
    // No address is shipped; a site may name the generator it uses in the page's settings file.
    const QSettings site(QDir(TDMFolderUtils().GetSettingsFolder()).filePath(QStringLiteral("FrameSettingsRVMedia_settings.ini")),
                         QSettings::IniFormat);
    const QString address = site.value(QStringLiteral("Help/URLGeneratorAddress")).toString().trimmed();
    QString tool = QStringLiteral("an IP camera URL generator");
    if (Ui::LinkTargetUrl(address).isValid() && !address.contains(QLatin1Char(']')) && !address.isEmpty())
        tool = QStringLiteral("[URL=\"%1\"]%2[/URL]").arg(address, tool);
    return QStringLiteral("To find the connection URL of a camera, look up its model in %1. You will need the camera's IP address.").arg(tool);
}

void TFrameSettingsRVMedia::AfterConstruction()
{
    HideSettingsPageGroupFrames(dxLayoutControl1);
    ActionCamerasRefresh->trigger();
    {
        TDMScaleSettings scales;
        scales.GetScaleNames(ScaleNames);
    }
    SetupCameraGrid();
    TDMRVMedia *module = FFrameIPCamera->CameraModule;
    module->AfterDeleteAction = ActionAfterDelete;
    module->AfterPostAction = ActionAfterPost;
}

void TFrameSettingsRVMedia::SetupCameraGrid()
{
    TFrameQGrid *grid = FFrameQGrid;
    dxLayoutItemGrid->replaceControl(nullptr);
    cxLabelFFrameQGrid->hide();
    // As high as the cameras' rows, whole, and no higher: a camera shown in half reads as a cut
    // value, and the room below is the views'.
    Ui::WholeRowsList::keep(grid->cxGridFrameQGridDBTableView1->table());
    grid->setSizePolicy(grid->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    grid->SetSettingsFolder(QDir(TDMFolderUtils().GetLayoutFolder()).filePath(GridSettingsName));
    Ui::GridTableView *view = grid->cxGridFrameQGridDBTableView1;
    view->options.deleting = true;
    view->navigator()->setConfirmDelete(GridConfirmDeleteSetting());
    dxLayoutItemGrid->replaceControl(grid);
    dxLayoutItemGrid->setVisible(true);
    view->setNavigatorVisible(true);
    grid->HideCustomNavigatorButtons();
    // The grid's own Post and Cancel work as the window's Save and Cancel: also on an edit the
    // file refused before, which stays to be posted again once the file is free.
    view->navigator()->setUnwrittenToPost(true);
    connect(view->navigator(), &Ui::DBNavigator::buttonsButtonClick, this, [this](int index, bool *done) {
        const bool post = index == Ui::DBNavigator::indexOf(Nav::Post);
        if (!post && index != Ui::DBNavigator::indexOf(Nav::Cancel))
            return;
        if (post)
            Ui::HandTypedValuesToTheirRows(this);
        const Data::Dataset *rows = FFrameIPCamera->CameraModule->QueryIPCameraGeneral;
        if (rows->isEditing() || !rows->updatesPending())
            return;
        *done = true;
        saveOrCancel(int(post ? Nav::Post : Nav::Cancel));
    });
    InitQGridIPCamera(FFrameIPCamera->CameraModule, view);
    grid->SetDataSource(FFrameIPCamera->CameraModule->DataSourceIPCameraGeneral);
    view->options.groupByBox = false;
    view->optionsChanged();
    grid->RestoreLayout();
}

void TFrameSettingsRVMedia::InitQGridIPCamera(TDMRVMedia *module, Ui::GridTableView *view)
{
    auto *source = module->findChild<Data::DataSource *>(QStringLiteral("DataSourceIPCameraGeneral"));
    if (!source)
        return;
    InitQGridFromFields(module, view, source);
    view->keyFieldNames = QStringLiteral("name");
    // Thirteen columns do not share a settings page's width legibly: each takes what it needs and
    // the grid scrolls sideways.
    view->options.columnAutoWidth = false;
    view->setFooterVisible(false);
    view->options.editButtonsForFocusedRecord = true;
    view->optionsChanged();
    cxEditRepositoryScaleName->items = ScaleNames;
    auto editable = [](Ui::GridColumn *column) {
        column->properties.editing = true;
        column->properties.focusing = true;
        column->properties.showEditButtons = true;
        column->contentStyle = Ui::RowStyle();
    };
    for (Ui::GridColumn *column : view->columns()) {
        const QString &field = column->fieldName;
        if (field == QLatin1String("name")) {
            column->caption = QStringLiteral("Name");
            column->repositoryItem = module->cxEditRepositoryRVMediaMaskDeviceName;
        } else if (field == QLatin1String("device_type")) {
            column->caption = QStringLiteral("Type");
            column->repositoryItem = module->cxEditRepositoryRVMediaLookupComboBoxDeviceType;
        } else if (field == QLatin1String("video_device_index")) {
            column->caption = QStringLiteral("Device Index");
            editable(column);
        } else if (field == QLatin1String("video_device")) {
            column->caption = QStringLiteral("Device Name");
            column->repositoryItem = module->cxEditRepositoryRVMediaLookupComboBoxVideoDevice;
            editable(column);
        } else if (field == QLatin1String("description")) {
            column->caption = QStringLiteral("Description");
        } else if (field == QLatin1String("url")) {
            column->caption = QStringLiteral("URL");
            column->repositoryItem = module->cxEditRepositoryRVMediaButtonEditURL;
        } else if (field == QLatin1String("user_name")) {
            column->caption = QStringLiteral("User");
        } else if (field == QLatin1String("password")) {
            column->caption = QStringLiteral("Password");
            column->repositoryItem = cxEditRepositoryPassword;
        } else if (field == QLatin1String("video_format")) {
            column->caption = QStringLiteral("Format");
            column->repositoryItem = module->cxEditRepositoryRVMediaLookupComboBoxVideoFormat;
        } else if (field == QLatin1String("video_resolution")) {
            column->caption = QStringLiteral("Resolution");
            column->repositoryItem = module->cxEditRepositoryRVMediaLookupComboBoxVideoResolution;
        } else if (field.compare(QLatin1String("enabled"), Qt::CaseInsensitive) == 0) {
            column->caption = QStringLiteral("Enabled");
            column->repositoryItem = nullptr;
            column->properties.editClass = Ui::EditPropertiesClass::CheckBox;
            column->properties.allowGrayed = false;
            column->properties.valueChecked = 1;
            column->properties.valueUnchecked = 0;
            column->properties.immediatePost = true;
        } else if (field == QLatin1String("capture_operation")) {
            column->caption = QStringLiteral("Operation");
            column->repositoryItem = module->cxEditRepositoryRVMediaLookupComboBoxCaptureOperation;
        } else if (field == QLatin1String("scale_name")) {
            column->caption = QStringLiteral("Scale Name");
            column->repositoryItem = cxEditRepositoryScaleName;
        }
    }
    view->columnsChanged();
    ApplyGridBestFit(view);
}

void TFrameSettingsRVMedia::clickNavigator(int button)
{
    if (FFrameQGrid)
        FFrameQGrid->cxGridFrameQGridDBTableView1->navigator()->clickButton(Nav(button));
}

void TFrameSettingsRVMedia::newOrDelete(int button)
{
    Data::Dataset *rows = FFrameIPCamera->CameraModule->QueryIPCameraGeneral;
    // The row being edited (a cell typed into included) is posted first, on its own: when the
    // file refuses it, that refusal is the one box of the click, and no New follows it.
    if (button == int(Nav::Insert))
        Ui::HandTypedValuesToTheirRows(this);
    if (button == int(Nav::Insert) && rows->isEditing()) {
        Ui::RunShowingErrors([rows] { rows->post(); });
        if (rows->isEditing() || rows->updatesPending())
            return;
    }
    clickNavigator(button);
}

void TFrameSettingsRVMedia::saveOrCancel(int button)
{
    TDMRVMedia *module = FFrameIPCamera->CameraModule;
    Data::Dataset *rows = module->QueryIPCameraGeneral;
    // With no row edited, what Save or Cancel has to do is an edit the file refused before: the
    // navigator has nothing to post or cancel then.
    if (rows->isEditing() || !rows->updatesPending()) {
        clickNavigator(button);
        return;
    }
    Ui::RunShowingErrors([module, button] {
        if (button == int(Nav::Post))
            module->WriteLeftPending();
        else
            module->CancelLeftPending();
    });
}

void TFrameSettingsRVMedia::ActionCamerasRefreshExecute()
{
    FFrameIPCamera->ActionCamerasRefresh->trigger();
    FFrameIPCamera->LayoutCameraViews(dxLayoutControl1, dxLayoutGroupCameraView);
    // The rebuilt views start off; the page shows each enabled camera live, as the weighing
    // screens' Cameras window does, so that the site sees at once whether a camera it set up
    // answers (and an Enabled ticked in the grid starts its camera).
    FFrameIPCamera->ActionCameraAllOnIfEnabled->trigger();
    const bool views = !FFrameIPCamera->Views.empty();
    dxLayoutGroupHint->setVisible(views);
    dxLayoutGroupCameraView->setOffsetTop(views ? 8 : 16);
}

void TFrameSettingsRVMedia::ActionAfterPostExecute()
{
    TDMRVMedia *module = FFrameIPCamera->CameraModule;
    const QString name = module->GetCameraName();
    ActionCamerasRefresh->trigger();
    if (module->GetCameraName() != name)
        module->LocateCamera(name);
    if (FFrameQGrid)
        ApplyGridBestFit(FFrameQGrid->cxGridFrameQGridDBTableView1);
}

void TFrameSettingsRVMedia::ActionAfterDeleteExecute()
{
    ActionCamerasRefresh->trigger();
    if (FFrameQGrid)
        ApplyGridBestFit(FFrameQGrid->cxGridFrameQGridDBTableView1);
}
