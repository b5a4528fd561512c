/*
 * Runs the common frame around one record source: navigator, edit controls, inspector and grid,
 * with their layout, fonts, refresh timer and mail actions. The constructor builds the parts,
 * AfterConstruction then reads the saved layout and view switches, and SetDataSource binds the
 * records. File actions are offered to the grid first and otherwise go to the navigator. Before a
 * page is left, AskToSaveChangesBeforeLeaving can still keep it open; BeforeDestruction is the
 * last chance to post, and the destructor runs it if nobody has.
 */
#include "MasterData/Editors/Base/FrameEditor.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include "Accounting/DMImportExport.h"
#include "Database/DMDatabase.h"
#include "Database/DMDbMessages.h"
#include "Grids/InitVerticalGrid.h"
#include "Helper/Ui/LayoutControlHelpers.h"
#include "Helper/Ui/MenuImages.h"
#include "MasterData/Editors/Base/RefusedRecordKeeper.h"
#include "Mail/Data/DMSendMail.h"
#include "Mail/Screens/SendEmailShortcuts.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Security/Privileges.h"
#include "Platform/Sys/Program/WindowMessages.h"
#include "Platform/Ui/Core/ActionList.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/DataControls/NewRowActions.h"
#include "Platform/Ui/DataControls/PendingEditActions.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/FontDialog.h"
#include "Platform/Ui/Layout/LayoutControl.h"
#include "Platform/Ui/Controls/MarkupLabel.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"
#include "Platform/Ui/Core/PropertiesStore.h"
#include "Platform/Ui/Core/TypedValueHandOver.h"
#include "Platform/Ui/VerticalGrid/VerticalGrid.h"
#include "Settings/Store/AppSettings.h"
#include "Settings/Folders/DMFolderUtils.h"
#include "Settings/Store/FDConnectionSettings.h"
#include "Platform/Ui/VerticalGrid/CaptionColumn.h"

namespace {

// The system setting change after which the frame takes the main window's font again.
constexpr int SPI_SETLOGICALDPIOVERRIDE = 0x9F;

// A font set in pixels reports no point size (-1), so it is converted at 96 dots to the inch: 16
// pixels give 16 * 72 / 96 = 12 points. The result is at least 1, which setPointSize needs.
int pointSizeOf(const QFont &font)
{
    if (font.pointSize() > 0)
        return font.pointSize();
    return qMax(1, qRound(font.pixelSize() * 72.0 / 96.0));
}

struct TEditorConnectionSettings {
    bool ConfirmDelete = true;
    int EditorRefreshInterval = 0;
};

// Without a database module or its settings the defaults stand: deletions are confirmed and the
// interval is 0, which the constructor takes as no auto refresh.
TEditorConnectionSettings connectionSettings()
{
    TEditorConnectionSettings result;
    if (DMDatabase && DMDatabase->GetConnectionSettings()) {
        result.ConfirmDelete = DMDatabase->GetConnectionSettings()->ConfirmDelete;
        result.EditorRefreshInterval = DMDatabase->GetConnectionSettings()->EditorRefreshInterval;
    }
    return result;
}

bool userMayDesign()
{
    return Sys::IsUserInAdministratorsGroup() || Sys::IsProcessElevated();
}

} // namespace

// Gives out a reference to the one static pointer, so assigning to the result replaces the check
// for all editors from then on. Until then it is userMayDesign.
bool (*&TFrameEditor::DesignerRightsCheck())()
{
    static bool (*check)() = userMayDesign;
    return check;
}

TFrameEditor::TFrameEditor(QWidget *owner, const QString &name) : QFrame(owner)
{
    setObjectName(name);
    FRefusedRecordKeeper = new TRefusedRecordKeeper(this);
    createComponents();
    createActions();
    ActionListFrameEditor->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    ActionListLayout->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    ActionListQGrid->setImages(MenuImages ? MenuImages->cxImageListFrameEditorNavBar : nullptr);
    ActionListUser->setImages(MenuImages ? MenuImages->MainMenu : nullptr);
    createLayout();
    createMenus();
    connectHandlers();
    createImportExport();

    FSettingsFolder = QDir(TDMFolderUtils().GetLayoutFolder()).filePath(name);
    // The saved layout is read in AfterConstruction, once the page has made its own groups: read
    // here, its groups would be taken for ones the user made and stand twice, with what the
    // file held when it was saved in place of the page's captions.
    FLayoutFileName = QDir(FSettingsFolder).filePath(name + QStringLiteral("_layout.ini"));
    SetUIFileName(name + QStringLiteral("_ui.ini"));

    const TEditorConnectionSettings settings = connectionSettings();
    createGridFrame();
    cxDBNavigatorFrameEditor->setConfirmDelete(settings.ConfirmDelete);

    TimerDataSourceRefresh->setInterval(settings.EditorRefreshInterval);
    // An interval of 0 means that refreshing is off; a QTimer started with it would fire on each
    // pass of the event loop.
    ActionAutoRefreshEnabled->setEnabled(settings.EditorRefreshInterval != 0);
    ShowGroupsFromActions();
    for (QAction *action : {ActionLayoutVisibleEditControls, ActionLayoutVisibleInspector, ActionLayoutVisibleGrid})
        SetViewActionHint(action);
    if (ActionAutoRefreshEnabled->isEnabled())
        ActionAutoRefreshEnabled->trigger();
    {
        TAppSettings appSettings;
        ActionLayoutAllowCustomization->setChecked(appSettings.LayoutAllowCustomization);
    }
    ActionLayoutAllowCustomizationExecute();
    cxDBVerticalGridFrameEditor->alwaysShowEditor = true;
}

TFrameEditor::~TFrameEditor()
{
    // The call names the class because overrides in derived classes can no longer be reached from
    // this destructor. A page that wants its own override to run must have BeforeDestruction
    // called before the deletion starts; the flag then keeps the question from being asked twice.
    if (!FBeforeDestructionDone) {
        try {
            TFrameEditor::BeforeDestruction();
        } catch (const std::exception &error) {
            // A destructor cannot raise; the user sees why the record was not saved.
            Ui::ShowException(error);
        }
    }
    // These go while the frame's members still exist. Child widgets left to Qt would be deleted
    // only in the QWidget destructor, after the members are gone.
    freeGridFrame();
    delete FImportExport;
    FImportExport = nullptr;
    delete dxLayoutControl1;
    dxLayoutControl1 = nullptr;
}

// The order matters: the layout is restored first, then the view switches, and only then are the
// groups shown by those switches. The borders and the first tab are set last, so they hold
// whatever the files contained.
void TFrameEditor::AfterConstruction()
{
    RestoreLayout();
    RestoreUI();
    ShowGroupsFromActions();
    HideLayoutGroupBorders(dxLayoutControl1);
    dxLayoutControl1GroupEditControls->setShowBorder(false);
    if (dxLayoutControl1GroupEditControls->isTabbed())
        dxLayoutControl1GroupEditControls->setItemIndex(0);
    for (Ui::LayoutGroup *group : {dxLayoutControl1GroupGridControls, dxLayoutControl1GroupInspector, dxLayoutControl1GroupGrid})
        group->setShowBorder(false);
}

namespace {

bool isEditing(const Data::Dataset *dataset)
{
    return dataset && (dataset->state() == Data::DatasetState::Edit || dataset->state() == Data::DatasetState::Insert);
}

// Keeps the order given and drops nulls and repeats, so that a dataset listed twice is posted or
// cancelled once.
QList<Data::Dataset *> editingOf(const QList<Data::Dataset *> &datasets)
{
    QList<Data::Dataset *> editing;
    for (Data::Dataset *dataset : datasets)
        if (isEditing(dataset) && !editing.contains(dataset))
            editing << dataset;
    return editing;
}

} // namespace

// True means that the caller may go on: nothing was being edited, the changes were posted, or they
// were thrown away. False means that the user cancelled or a row could not be stored.
bool AskToSaveChanges(const QList<Data::Dataset *> &datasets, TSaveQuestion question)
{
    const QList<Data::Dataset *> editing = editingOf(datasets);
    if (editing.isEmpty())
        return true;
    const Ui::MsgDlgButtons buttons = Ui::mbYes | Ui::mbNo | (question == TSaveQuestion::YesNoCancel ? Ui::mbCancel : 0u);
    const int answer = Ui::MessageDlg(QStringLiteral("Save changes?"), Ui::MsgDlgType::Confirmation, buttons);
    // Closing the box is no answer: with Cancel offered the screen stays as it is.
    if (answer == Ui::mrCancel && question == TSaveQuestion::YesNoCancel)
        return false;
    // With only Yes and No offered, closing the box also lands here and discards the changes like
    // No.
    if (answer != Ui::mrYes) {
        for (Data::Dataset *dataset : editing)
            dataset->cancel();
        return true;
    }
    // The rows are posted one by one and the first failure ends the loop: of three rows with the
    // second refused, the first stays stored and the third is still being edited.
    for (Data::Dataset *dataset : editing) {
        try {
            dataset->post();
        } catch (const std::exception &error) {
            Ui::MessageDlg(QString::fromUtf8(error.what()), Ui::MsgDlgType::Error, Ui::mbOK);
            return false;
        }
        // A store the database refused leaves the row being edited (the module told why).
        if (isEditing(dataset))
            return false;
    }
    return true;
}

bool TFrameEditor::AskToSaveChangesBeforeLeaving()
{
    Ui::HandTypedValuesToTheirRows(this);
    return AskToSaveChanges(editedRows(), TSaveQuestion::YesNoCancel);
}

// A page that is no TFrameEditor, or a null one, has nothing to ask about and may be left.
bool TFrameEditor::AskToSaveChangesOf(QWidget *page)
{
    auto *editor = qobject_cast<TFrameEditor *>(page);
    return !editor || editor->AskToSaveChangesBeforeLeaving();
}

// Unlike the question on leaving, this one offers no Cancel, as the editor is going in either
// case. The flag is set first, so that a failed post that leaves here as an exception does not
// make the destructor ask again.
void TFrameEditor::BeforeDestruction()
{
    FBeforeDestructionDone = true;
    TimerDataSourceRefresh->stop();
    std::exception_ptr postFailure;
    // A value still in its cell or box makes its row an edit before the rows are looked at.
    Ui::HandTypedValuesToTheirRows(this);
    if (const QList<Data::Dataset *> editing = editingOf(editedRows()); !editing.isEmpty()) {
        if (Ui::MessageDlg(QStringLiteral("Save changes?"), Ui::MsgDlgType::Confirmation, Ui::mbYes | Ui::mbNo) == Ui::mrYes) {
            try {
                for (Data::Dataset *dataset : editing)
                    dataset->post();
            } catch (...) {
                // The failure is held back until the view settings are stored, then raised again
                // at the end; rows after the failing one are not posted.
                postFailure = std::current_exception();
            }
        }
    }
    if (!FUIFileName.isEmpty()) {
        QDir().mkpath(FSettingsFolder);
        cxPropertiesStore1->StoreToQuietly();
    }
    if (postFailure)
        std::rethrow_exception(postFailure);
}

void TFrameEditor::MessageHandler(Sys::WindowMessage &message)
{
    switch (message.msg) {
    case WM_DB_LOST:
    case WM_DB_RECOVER:
    case WM_DB_RESTORED:
        // The main window deals with the connection; the editor keeps its record as it is.
        return;
    default:
        DefaultHandler(message);
    }
}

void TFrameEditor::DefaultHandler(Sys::WindowMessage &) {}

Data::DataSource *TFrameEditor::GetDataSource() const
{
    return FDataSource;
}

// Runs setUp at once and, if the bound dataset is still closed, a second time after its first
// opening, so setUp must bear being run twice. Without a dataset it runs only once.
void TFrameEditor::SetUpViewsFromTheRecords(const std::function<void()> &setUp)
{
    setUp();
    Data::Dataset *records = BoundDataSet();
    if (!records || records->isActive())
        return;
    // The handler has to disconnect itself, but its connection exists only once connect has
    // returned; the shared pointer lets it read the value filled in afterwards.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(records, &Data::Dataset::afterOpen, this, [once, setUp] {
        QObject::disconnect(*once);
        setUp();
    });
}

Data::Dataset *TFrameEditor::BoundDataSet() const
{
    return FDataSource ? FDataSource->dataSet() : nullptr;
}

QList<Data::Dataset *> TFrameEditor::editedRows() const
{
    QList<Data::Dataset *> rows = FRefusedRecordKeeper->Watched();
    // The bound record first, also where the keeper's is another (an editor that binds its own).
    if (Data::Dataset *record = BoundDataSet(); record && !rows.contains(record))
        rows.prepend(record);
    return rows;
}

// Binds the navigator and the frame's own data source first, then the grid's row, the
// refused-record keeper and the page's DataSourceChanged, so that these find the new records in
// place.
void TFrameEditor::SetDataSource(Data::DataSource *dataSource)
{
    FDataSource = dataSource;
    cxDBNavigatorFrameEditor->setDataSource(dataSource);
    if (auto *query = dataSource ? qobject_cast<Data::Query *>(dataSource->dataSet()) : nullptr) {
        // A read-only query loses the buttons that change records. For a dataset of another kind
        // the buttons stay as they are.
        const bool writable = !query->updateOptions().readOnly;
        using B = Ui::DBNavigator::Button;
        for (B button : {B::Insert, B::Append, B::Delete, B::Edit, B::Post, B::Cancel})
            cxDBNavigatorFrameEditor->setButtonVisible(button, writable);
        update();
    }
    if (dataSource)
        DataSourceFrameEditor->setDataSet(dataSource->dataSet());
    // Each move of the row is checked against the rows the grid shows.
    disconnect(FRowMoves);
    // A record withheld under the previous source is shown again before followShownRow judges the
    // row of the new one.
    if (FRecordHidden)
        withholdRecord(false);
    if (dataSource)
        FRowMoves = connect(dataSource, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *field) {
            if (!field)
                followShownRow();
        });
    followShownRow();
    FRefusedRecordKeeper->Watch(dataSource ? dataSource->dataSet() : nullptr);
    DataSourceChanged(dataSource);
    FPendingEdit->refresh();
    FNewRowActions->refresh();
}

void TFrameEditor::DataSourceChanged(Data::DataSource *) {}

void TFrameEditor::NavigatorButtonClick(QObject *, int, bool &) {}

void TFrameEditor::InitInspectorFromFields()
{
    InitVerticalGridFromFields(cxDBVerticalGridFrameEditor, FDataSource);
}

// A toolbar button or shortcut can act while the focus stays in the box, so the typed text would
// not have reached its field yet. Sending editingFinished by hand does what Return or leaving the
// box would do. A focus outside this frame is left alone.
void TFrameEditor::CommitFocusedEditor()
{
    Ui::CommitOpenCellsWithin(this);
    QWidget *focused = QApplication::focusWidget();
    if (!focused || !isAncestorOf(focused))
        return;
    // A box with a list to pick from holds the focus itself, its text in the line inside it.
    if (auto *combo = qobject_cast<QComboBox *>(focused); combo && combo->lineEdit())
        focused = combo->lineEdit();
    if (auto *edit = qobject_cast<QLineEdit *>(focused))
        emit edit->editingFinished();
}

void TFrameEditor::cxDBNavigatorFrameEditorButtonsButtonClick(QObject *sender, int buttonIndex, bool &done)
{
    CommitFocusedEditor();
    if ((buttonIndex == 6 || buttonIndex == 7) && GroupHasVisibleItem(dxLayoutControl1GroupEditControls) &&
        dxLayoutControl1GroupEditControls->isVisible())
        FocusFirstLayoutControl(dxLayoutControl1);
    // The grid's selection is tried first; if it was deleted, done is already true when
    // NavigatorButtonClick gets it.
    if (buttonIndex == 8 && deleteGridSelection())
        done = true;
    NavigatorButtonClick(sender, buttonIndex, done);
}

// While a record is edited or inserted the grid opens its cell editors immediately, whatever the
// user chose; back in Browse the action's tick decides again.
void TFrameEditor::DataSourceFrameEditorStateChange()
{
    Data::Dataset *dataset = DataSourceFrameEditor->dataSet();
    if (!dataset)
        return;
    switch (dataset->state()) {
    case Data::DatasetState::Browse:
        gridBestFit();
        setGridImmediateEditor(ActionQGridImmediateEditor->isChecked());
        break;
    case Data::DatasetState::Edit:
    case Data::DatasetState::Insert:
        setGridImmediateEditor(true);
        break;
    default:
        break;
    }
}

void TFrameEditor::DataSourceFrameEditorDataChange(Data::Field *) {}

void TFrameEditor::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    FrameResize();
}

void TFrameEditor::FrameResize()
{
    const int inspectorWidth = width() / 2;
    // Half the frame, but never more than 420: a frame 600 wide asks for 300, one 1000 wide for
    // 420.
    cxDBVerticalGridFrameEditor->setMinimumWidth(qMin(inspectorWidth, 420));
    cxDBVerticalGridFrameEditorResize();
}

void TFrameEditor::cxDBVerticalGridFrameEditorResize()
{
    // The captions take the room they need and leave the rest to the values: at half the
    // inspector they broke over lines beside values with room to spare.
    Ui::FitCaptionColumn(cxDBVerticalGridFrameEditor);
}

void TFrameEditor::ActionFileNewExecute()
{
    if (!gridRecordAction(ActionFileNew))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Insert);
}

void TFrameEditor::ActionFileSaveExecute()
{
    // The typed value must be in its row before either the grid or the navigator posts it.
    CommitFocusedEditor();
    if (!gridRecordAction(ActionFileSave))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Post);
}

void TFrameEditor::ActionFileCancelExecute()
{
    if (!gridRecordAction(ActionFileCancel))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Cancel);
}

void TFrameEditor::ActionFileDeleteExecute()
{
    if (!gridRecordAction(ActionFileDelete))
        cxDBNavigatorFrameEditor->clickButton(Ui::DBNavigator::Button::Delete);
}

void TFrameEditor::ActionUndoExecute()
{
    ActionFileCancel->trigger();
}

void TFrameEditor::ActionAutoRefreshEnabledExecute()
{
    if (ActionAutoRefreshEnabled->isChecked())
        TimerDataSourceRefresh->start();
    else
        TimerDataSourceRefresh->stop();
    // The interval is in milliseconds and the division drops the rest: 30000 reads as 30 seconds.
    ActionAutoRefreshEnabled->setToolTip(TimerDataSourceRefresh->isActive()
                                             ? QStringLiteral("Auto Refresh every %1 seconds").arg(unsigned(TimerDataSourceRefresh->interval()) / 1000)
                                             : QStringLiteral("Auto Refresh disabled"));
}

void TFrameEditor::TimerDataSourceRefreshTimer()
{
    Data::Dataset *dataset = BoundDataSet();
    // Only a record at rest is refreshed; one being edited or inserted is left alone, and so is a
    // grid being customized. The timer keeps running and tries again at its next tick.
    if (!dataset || dataset->state() != Data::DatasetState::Browse || gridCustomizing())
        return;
    dataset->refresh();
}

void TFrameEditor::ActionZoomInExecute()
{
    dxLayoutControl1->beginUpdate();
    setFramePointSize(pointSizeOf(font()) + 1);
    gridBestFit();
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::ActionZoomOutExecute()
{
    dxLayoutControl1->beginUpdate();
    const int size = pointSizeOf(font());
    // The size stops at 1 point, as QFont takes no point size of 0 or less.
    if (size > 1) {
        setFramePointSize(size - 1);
        gridBestFit();
    }
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::ActionZoomResetExecute()
{
    dxLayoutControl1->beginUpdate();
    takeMainWindowFont();
    gridBestFit();
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::setFramePointSize(int points)
{
    // Works on a copy of the current font, so family and style stay; setting points also replaces
    // a size given in pixels.
    QFont changed = font();
    changed.setPointSize(points);
    setFont(changed);
}

void TFrameEditor::ActionFontChooseExecute()
{
    Ui::FontDialog dialog(QString(), font(), nullptr);
    if (!dialog.execute(this))
        return;
    dxLayoutControl1->beginUpdate();
    setFont(dialog.font());
    dxLayoutControl1->endUpdate();
}

void TFrameEditor::ApplicationEvents1SettingChange(int flag)
{
    if (flag == SPI_SETLOGICALDPIOVERRIDE)
        takeMainWindowFont();
}

// Uses a mail module of its own just for this check, with message dialogs on so that the user can
// be told. The two handlers below go on to mail only when it returns true.
bool TFrameEditor::mailSetUpOrTold()
{
    TDMSendMail mail(this);
    mail.UseMessageDialogs = true;
    return mail.SetUpOrTold();
}

void TFrameEditor::emailChosen()
{
    if (mailSetUpOrTold())
        ActionEmailExecute();
}

void TFrameEditor::gridEmailChosen()
{
    if (mailSetUpOrTold())
        ActionQGridEmailExecute();
}

void TFrameEditor::ActionEmailExecute()
{
    ActionQGridEmail->trigger();
}

void TFrameEditor::cxEditRepositoryFrameEditorButtonSendEmailPropertiesButtonClick(QWidget *editor)
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (edit)
        ComposeEmailTo(edit->text());
}

void TFrameEditor::cxCheckBoxQGridModeClick()
{
    setGridMode(cxCheckBoxQGridMode->isChecked());
}

void TFrameEditor::Gridmode1Click()
{
    setGridMode(gridModeMenuAction->isChecked());
}

void TFrameEditor::ActionQGridLayoutExecute() {}
