/*
 * Keeps the camera list in a query with cached updates and sends each post or delete to the
 * settings file at once. Dataset signals drive the work: opening finds the fields the getters
 * read, an insert fills in defaults and posts, and a post protects the password, is applied and is
 * followed by a refresh. Actions assigned from outside are triggered to tell the host. An edit
 * refused because another program holds the file stays pending and is tried again before the next
 * insert or delete. Two field handlers keep device type, video device and device index in step.
 */
#include "Cameras/Data/DMRVMedia.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>

#include "Database/Helpers/Fdhelpers.h"
#include "Database/Log/DMLog.h"
#include "Devices/SettingsStoreCore.h"
#include "Devices/Scale/DMScaleSettings.h"
#include "Cameras/Data/DMIPCameraSettings.h"
#include "Platform/Data/Sql/Connection.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Data/Sql/Query.h"
#include "Platform/Sys/Security/SecretProtection.h"
#include "Platform/Ui/Core/ActionRoutine.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace {

const QString tableName = QStringLiteral("ip_camera_general");
// What a refusal of the file names, in the site's words.
const QString Subject = QStringLiteral("camera settings");
// The same number as the "Web Camera" row in the device type list of TDMIPCameraSettings; the two
// have to change together.
constexpr int WebCamera = 1;
// The highest number NewCameraName tries.
constexpr int LastCameraNumber = 255;

// A missing field and a null value both give the fallback. Callers pass -1 where 0 is a real
// value, such as the first device type or the first video device.
int intOf(const Data::Field *field, int fallback = 0)
{
    return field && !field->isNull() ? field->asInteger() : fallback;
}

QString textOf(const Data::Field *field)
{
    return field ? field->asString() : QString();
}


} // namespace

TDMRVMedia::TDMRVMedia(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DMRVMedia"));
    // Made first, because the query below runs on its connection and the editors take their lists
    // from it.
    m_settings = new TDMIPCameraSettings(this);

    QueryIPCameraGeneral = new Data::Query(this);
    QueryIPCameraGeneral->setObjectName(QStringLiteral("QueryIPCameraGeneral"));
    QueryIPCameraGeneral->setConnection(m_settings->FDConnection1);
    QueryIPCameraGeneral->setSql(QStringLiteral("SELECT\n*\nFROM ip_camera_general\nORDER BY name"));
    // A post stays in memory until applyNow sends it to the file. That is what lets a refused
    // change be either undone with cancelUpdates or kept for another try.
    QueryIPCameraGeneral->setCachedUpdates(true);
    QueryIPCameraGeneral->setIndexFieldNames(QStringLiteral("name"));
    QueryIPCameraGeneral->updateOptions().keyFields = QStringLiteral("name");
    DataSourceIPCameraGeneral = new Data::DataSource(QueryIPCameraGeneral, this);
    DataSourceIPCameraGeneral->setObjectName(QStringLiteral("DataSourceIPCameraGeneral"));
    // Connected before the query is opened below, because the handler for this signal finds the
    // fields that the getters and the other handlers use.
    connect(QueryIPCameraGeneral, &Data::Dataset::afterOpen, this, &TDMRVMedia::QueryIPCameraGeneralAfterOpen);
    connect(QueryIPCameraGeneral, &Data::Dataset::beforeClose, this, &TDMRVMedia::QueryIPCameraGeneralBeforeClose);
    connect(QueryIPCameraGeneral, &Data::Dataset::beforeInsert, this, [this] { QueryIPCameraGeneralBeforeChange(SettingsStoreCore::RefusedStep::Save); });
    connect(QueryIPCameraGeneral, &Data::Dataset::beforeDelete, this, [this] { QueryIPCameraGeneralBeforeChange(SettingsStoreCore::RefusedStep::Delete); });
    connect(QueryIPCameraGeneral, &Data::Dataset::afterInsert, this, &TDMRVMedia::QueryIPCameraGeneralAfterInsert);
    connect(QueryIPCameraGeneral, &Data::Dataset::beforePost, this, &TDMRVMedia::QueryIPCameraGeneralBeforePost);
    connect(QueryIPCameraGeneral, &Data::Dataset::afterPost, this, &TDMRVMedia::QueryIPCameraGeneralAfterPost);
    connect(QueryIPCameraGeneral, &Data::Dataset::afterDelete, this, &TDMRVMedia::QueryIPCameraGeneralAfterDelete);
    connect(QueryIPCameraGeneral, &Data::Dataset::afterRefresh, this, &TDMRVMedia::QueryIPCameraGeneralAfterRefresh);

    ActionURLCopy = new QAction(QStringLiteral("Copy"), this);
    ActionURLCopy->setObjectName(QStringLiteral("ActionURLCopy"));
    ActionURLCopy->setToolTip(QStringLiteral("Copy URL"));
    Ui::ConnectShowingErrors(ActionURLCopy, this, &TDMRVMedia::ActionURLCopyExecute);
    ActionURLPaste = new QAction(QStringLiteral("Paste"), this);
    ActionURLPaste->setObjectName(QStringLiteral("ActionURLPaste"));
    ActionURLPaste->setToolTip(QStringLiteral("Paste URL"));
    Ui::ConnectShowingErrors(ActionURLPaste, this, &TDMRVMedia::ActionURLPasteExecute);
    createEditors();

    // The table is created if needed and altered before the query opens. The query selects every
    // column, so whatever the alter script changes has to be in place by then.
    SettingsStoreCore::ReadSettingsFile(Subject, [this] {
        const QSqlDatabase db = m_settings->FDConnection1->database();
        CreateTableFromSchemaScript(db, tableName);
        RunAlterSchemaScript(db, tableName);
        QueryIPCameraGeneral->open();
    });

    // Used when a camera is added: if there is exactly one scale, the new camera gets it.
    TDMScaleSettings scales;
    scales.GetScaleNames(ScaleNames);
}

TDMRVMedia::~TDMRVMedia()
{
    // Closed in the body, while the settings module and its connection still exist; as child
    // objects they are deleted after it.
    QueryIPCameraGeneral->close();
}

void TDMRVMedia::createEditors()
{
    using Item = Ui::EditRepositoryItem;
    cxEditRepositoryRVMedia = new Ui::EditRepository(this);
    cxEditRepositoryRVMedia->setObjectName(QStringLiteral("cxEditRepositoryRVMedia"));
    cxEditRepositoryRVMediaMaskDeviceName = cxEditRepositoryRVMedia->createItem(Item::Kind::MaskEdit, QStringLiteral("cxEditRepositoryRVMediaMaskDeviceName"));
    // A letter followed by at least one letter, digit or underscore, so the shortest name has two
    // characters: "C1" fits, "C" and "1C" do not. The generated names, such as Camera1, fit too.
    cxEditRepositoryRVMediaMaskDeviceName->maskRegExp = QStringLiteral("[a-zA-Z][a-zA-Z0-9_]+");
    // Builds a drop-down that shows only the Description column. The key names the list column
    // whose value the camera row stores.
    auto lookup = [this](const char *name, Data::DataSource *source, const char *key) {
        Item *item = cxEditRepositoryRVMedia->createItem(Item::Kind::LookupComboBox, QLatin1String(name));
        item->listSource = source;
        item->keyFieldNames = QLatin1String(key);
        Item::ListColumn description;
        description.fieldName = QStringLiteral("Description");
        description.headerVisible = false;
        item->listColumns = {description};
        item->listFieldIndex = 0;
        item->listStyle = Item::ListStyle::Fixed;
        item->gridLines = false;
        return item;
    };
    cxEditRepositoryRVMediaLookupComboBoxDeviceType = lookup("cxEditRepositoryRVMediaLookupComboBoxDeviceType", m_settings->DataSourceIPDeviceType, "ID");
    cxEditRepositoryRVMediaLookupComboBoxDeviceType->immediatePost = true;
    // Keyed by Description, unlike the other lists, so the camera row stores the device's name.
    // Its position goes to video_device_index through the change handler.
    cxEditRepositoryRVMediaLookupComboBoxVideoDevice = lookup("cxEditRepositoryRVMediaLookupComboBoxVideoDevice", m_settings->DataSourceVideoDevice, "Description");
    cxEditRepositoryRVMediaLookupComboBoxVideoDevice->immediatePost = true;
    cxEditRepositoryRVMediaLookupComboBoxVideoDevice->dropDownAutoSize = true;
    cxEditRepositoryRVMediaLookupComboBoxVideoFormat = lookup("cxEditRepositoryRVMediaLookupComboBoxVideoFormat", m_settings->DataSourceVideoFormat, "ID");
    cxEditRepositoryRVMediaLookupComboBoxVideoResolution = lookup("cxEditRepositoryRVMediaLookupComboBoxVideoResolution", m_settings->DataSourceVideoResolution, "ID");
    cxEditRepositoryRVMediaLookupComboBoxCaptureOperation = lookup("cxEditRepositoryRVMediaLookupComboBoxCaptureOperation", m_settings->DataSourceCaptureOperation, "ID");
    cxEditRepositoryRVMediaButtonEditURL = cxEditRepositoryRVMedia->createItem(Item::Kind::ButtonEdit, QStringLiteral("cxEditRepositoryRVMediaButtonEditURL"));
    cxEditRepositoryRVMediaButtonEditURL->buttons = {{QStringLiteral("Copy"), QStringLiteral("Copy URL"), -1, true},
                                                     {QStringLiteral("Paste"), QStringLiteral("Paste URL"), -1, false}};
    // The index follows the order of the buttons given above: 0 is Copy, and anything else is
    // Paste.
    connect(cxEditRepositoryRVMediaButtonEditURL, &Item::buttonClick, this, [this](QWidget *, int index) {
        (index == 0 ? ActionURLCopy : ActionURLPaste)->trigger();
    });
}

// A column the file lacks gives a null pointer, which is why the code tests these fields before
// using them.
void TDMRVMedia::QueryIPCameraGeneralAfterOpen(Data::Dataset *dataset)
{
    auto field = [dataset](const char *name) { return dataset->findField(QLatin1String(name)); };
    m_name = field("name");
    m_deviceType = field("device_type");
    m_videoDeviceIndex = field("video_device_index");
    m_videoDevice = field("video_device");
    m_description = field("description");
    m_url = field("url");
    m_userName = field("user_name");
    m_password = field("password");
    m_videoFormat = field("video_format");
    m_videoResolution = field("video_resolution");
    m_enabled = field("enabled");
    m_captureOperation = field("capture_operation");
    m_scaleName = field("scale_name");
    // A refused name is told by the label the camera list gives it.
    if (m_name)
        m_name->setDisplayLabel(QStringLiteral("Name"));
    if (m_deviceType)
        connect(m_deviceType, &Data::Field::changed, this, &TDMRVMedia::QueryIPCameraGeneraldevice_typeChange);
    if (m_videoDevice)
        connect(m_videoDevice, &Data::Field::changed, this, &TDMRVMedia::QueryIPCameraGeneralvideo_deviceChange);
}

// The change handlers test these three pointers before using them, so a change that arrives during
// the close does not touch a field of the closing query.
void TDMRVMedia::QueryIPCameraGeneralBeforeClose(Data::Dataset *)
{
    m_deviceType = nullptr;
    m_videoDeviceIndex = nullptr;
    m_videoDevice = nullptr;
}

// Reads the stored names through a second query on the same connection, which leaves the list and
// the row being inserted as they are.
QString TDMRVMedia::NewCameraName() const
{
    Data::Query stored;
    stored.setConnection(m_settings->FDConnection1);
    stored.setSql(QueryIPCameraGeneral->sql());
    stored.open();
    QStringList taken;
    const Data::Field *name = stored.fieldByName(QStringLiteral("name"));
    for (int row = 0; row < stored.recordCount(); ++row)
        taken << stored.valueAt(row, name).toString();
    // Takes the lowest free number: with Camera1 and Camera3 stored, 1 is taken and 2 gives
    // Camera2. Case counts, so a stored "camera1" does not occupy Camera1.
    for (int n = 1; n <= LastCameraNumber; ++n) {
        const QString candidate = QStringLiteral("Camera%1").arg(n);
        if (!taken.contains(candidate, Qt::CaseSensitive))
            return candidate;
    }
    // The name without a number tells the insert handler that all 255 are taken.
    return QStringLiteral("Camera");
}

// With nothing pending the change goes ahead. If the earlier edit is refused again, the abort
// stops the insert or delete before it starts.
void TDMRVMedia::QueryIPCameraGeneralBeforeChange(SettingsStoreCore::RefusedStep step)
{
    // What the file refused before goes first: a New or Delete the file refuses then undoes only
    // its own row, and what the user typed stays as typed.
    if (QueryIPCameraGeneral->updatesPending() && !WriteLeftPending(step))
        Data::Abort();
}

void TDMRVMedia::QueryIPCameraGeneralAfterInsert(Data::Dataset *dataset)
{
    QString name;
    try {
        name = NewCameraName();
    } catch (const VdError &error) {
        // The names taken are not readable from a file another program holds: no half-made
        // camera is left in the list, and the refusal is the only box.
        dataset->cancel();
        SettingsStoreCore::ReportRefusedWrite(Subject, error.message());
        Data::Abort();
    }
    {
        // Silences the two change handlers. Otherwise setting device_type to 0 would go on to
        // clear the video device of the new row. The guard below ends the silence even if a value
        // is refused with an exception.
        m_fillingDefaults = true;
        auto restore = qScopeGuard([this] { m_fillingDefaults = false; });
        auto set = [dataset](const char *field, const QVariant &value) {
            if (Data::Field *f = dataset->findField(QLatin1String(field)))
                f->setValue(value);
        };
        set("name", name);
        set("description", name);
        set("device_type", 0);
        set("video_format", 0);
        set("video_resolution", 0);
        set("capture_operation", 3);
        // With no scale or with several the field is left alone, and the user picks one.
        if (ScaleNames.size() == 1)
            set("scale_name", ScaleNames.first());
    }
    // The row stays unposted, so the user can type a name of their own, and AfterInsertAction is
    // not triggered.
    if (name == QLatin1String("Camera")) {
        Ui::MessageDlg(QStringLiteral("The application was unable to generate a unique Camera Name.\n\nYou will need to provide a unique Name."),
                       Ui::MsgDlgType::Information, Ui::mbOK);
        return;
    }
    // Stores the camera with its defaults straight away. The post passes through the before-post
    // and after-post handlers, so the file has already answered when AfterInsertAction is
    // triggered.
    dataset->post();
    run(AfterInsertAction);
}

void TDMRVMedia::QueryIPCameraGeneralBeforePost(Data::Dataset *dataset)
{
    // Noted before the post, because afterwards the dataset is no longer in its insert state.
    // applyNow needs it to tell a new camera, which is undone, from an edit, which is kept.
    m_postingNewRow = dataset->state() == Data::DatasetState::Insert;
    // The password rests protected in the file; the camera still gets it in clear.
    if (m_password && !m_password->isNull() && !m_password->asString().isEmpty() && !Sys::IsProtectedSecret(m_password->asString()))
        m_password->setAsString(Sys::ProtectSecret(m_password->asString()));
}

// Sends the pending changes to the file and returns true when it took them. On false the user has
// already been told, and the change is either undone or, for an edit of a held file, still
// pending.
bool TDMRVMedia::applyNow(SettingsStoreCore::RefusedStep step)
{
    QString message;
    QString code;
    if (ApplyAndCommitUpdates(QueryIPCameraGeneral, 0, &message, &code) == 0)
        return true;
    if (SettingsStoreCore::IsHeldFile(message)) {
        // Another program holds the file: an edit stays as typed, for the Save that stores it
        // once the file is free; a new camera or a deleted one is undone, so that the list shows
        // the cameras the file has.
        if (m_postingNewRow || step == SettingsStoreCore::RefusedStep::Delete)
            QueryIPCameraGeneral->cancelUpdates();
        SettingsStoreCore::ReportRefusedWrite(Subject, message, step);
        return false;
    }
    // A name another camera has (or one left empty) is told in the list's words while the
    // refused row is still the current one; the file's own words go to the log.
    const QString text = Data::RefusalText(QueryIPCameraGeneral, Data::DbError(message, code));
    // Logged only when the user reads other words than the file gave, since the original message
    // would otherwise be lost.
    if (text != message && DMLog) {
        try {
            DMLog->Add(QStringLiteral("Cameras"), QStringLiteral("Refused"), QueryIPCameraGeneral->objectName(), text, message);
        } catch (const std::exception &) {
            // The refusal is told all the same.
        }
    }
    // Undone before the box opens, so the list behind it shows the file's rows again. The text had
    // to be made first, from the refused row.
    QueryIPCameraGeneral->cancelUpdates();
    Ui::MessageDlg(text, Ui::MsgDlgType::Error, Ui::mbOK);
    return false;
}

QString TDMRVMedia::SettingsSubject()
{
    return Subject;
}

// Tries again to store an edit that applyNow kept. False means it could not be stored, and
// QueryIPCameraGeneralBeforeChange then stops the change that was about to follow.
bool TDMRVMedia::WriteLeftPending(SettingsStoreCore::RefusedStep step)
{
    if (!SettingsStoreCore::WriteLeftPending(m_settings->FDConnection1, {QueryIPCameraGeneral}, Subject, step))
        return false;
    // Left out before a delete: a refresh at that moment would reread the rows while one of them
    // is about to be removed.
    if (step == SettingsStoreCore::RefusedStep::Save) {
        run(AfterPostAction);
        QueryIPCameraGeneral->refresh();
    }
    return true;
}

// Gives up the kept edit. The rows go back to what they were, so the host is told just as after an
// undone write.
void TDMRVMedia::CancelLeftPending()
{
    QueryIPCameraGeneral->cancelUpdates();
    run(AfterPostAction);
}

// Three outcomes: a stored row triggers the action and a refresh, a refused and undone one
// triggers the action alone, and an edit kept because the file is held does neither.
void TDMRVMedia::QueryIPCameraGeneralAfterPost(Data::Dataset *dataset)
{
    const bool written = applyNow(SettingsStoreCore::RefusedStep::Save);
    // Cleared only now, because applyNow reads it.
    m_postingNewRow = false;
    // The host hears of rows that changed: written, or undone. An edit kept for the next Save
    // changed nothing the file has, and a host that went over the rows now would post it again.
    if (written || !dataset->updatesPending())
        run(AfterPostAction);
    // A refused write is not followed by a read: the file another program holds gives none.
    if (written && !dataset->updatesPending())
        dataset->refresh();
}

// The result is not needed: applyNow undoes a delete the file refuses, whatever the reason, so the
// host is told either way and finds the rows as they now stand.
void TDMRVMedia::QueryIPCameraGeneralAfterDelete(Data::Dataset *)
{
    applyNow(SettingsStoreCore::RefusedStep::Delete);
    run(AfterDeleteAction);
}

void TDMRVMedia::QueryIPCameraGeneralAfterRefresh(Data::Dataset *)
{
    run(AfterRefreshAction);
}

// Any type but a web camera, an unset one included, has no local device. Clearing it brings in the
// video device handler, which sets the index to -1.
void TDMRVMedia::QueryIPCameraGeneraldevice_typeChange(Data::Field *field)
{
    if (m_fillingDefaults || !m_videoDevice)
        return;
    if (intOf(field, -1) != WebCamera)
        m_videoDevice->clear();
}

void TDMRVMedia::QueryIPCameraGeneralvideo_deviceChange(Data::Field *field)
{
    if (m_fillingDefaults)
        return;
    // No device means index -1, the value GetVideoDeviceIndex also falls back to. The device type
    // is left alone, so the two handlers do not go on calling each other.
    if (field->isNull() || field->asString().isEmpty()) {
        if (m_videoDeviceIndex)
            m_videoDeviceIndex->setAsInteger(-1);
        return;
    }
    // Picking a local device makes the camera a web camera. Changing the type from 0 to 1 calls
    // the type handler, which sees a web camera and keeps the device just picked.
    if (m_deviceType && intOf(m_deviceType, -1) != WebCamera)
        m_deviceType->setAsInteger(WebCamera);
    // The index is read from the current row of the device list and not looked up by name, so it
    // relies on the list standing on the device that was picked.
    if (m_videoDeviceIndex && m_settings->FDMemTableVideoDeviceID)
        m_videoDeviceIndex->setAsInteger(m_settings->FDMemTableVideoDeviceID->asInteger());
}

// Copies the URL of the current camera. A row without one puts empty text on the clipboard.
void TDMRVMedia::ActionURLCopyExecute()
{
    QGuiApplication::clipboard()->setText(GetURL());
}

void TDMRVMedia::ActionURLPasteExecute()
{
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isEmpty() || !m_url)
        return;
    // A row already being edited or inserted is left in that state. The pasted URL is not posted
    // here, so it can still be cancelled.
    if (!QueryIPCameraGeneral->isEditing())
        QueryIPCameraGeneral->edit();
    m_url->setAsString(text);
}

// The guarded pointer turns null when its action is deleted, so an action that was never assigned
// or is already gone is skipped.
void TDMRVMedia::run(const QPointer<QAction> &action)
{
    if (action)
        action->trigger();
}

// These getters read the query's current row, so they follow the list as it moves. A missing or
// null value gives empty text or, for most numbers, 0.
QString TDMRVMedia::GetCameraName() const { return textOf(m_name); }
QString TDMRVMedia::GetDescription() const { return textOf(m_description); }
int TDMRVMedia::GetDeviceType() const { return intOf(m_deviceType); }
// Falls back to -1, because 0 is the first device in the list.
int TDMRVMedia::GetVideoDeviceIndex() const { return intOf(m_videoDeviceIndex, -1); }
QString TDMRVMedia::GetURL() const { return textOf(m_url); }
QString TDMRVMedia::GetUserName() const { return textOf(m_userName); }
int TDMRVMedia::GetVideoFormat() const { return intOf(m_videoFormat); }
int TDMRVMedia::GetVideoResolution() const { return intOf(m_videoResolution); }
// A camera with no value in this field counts as disabled.
bool TDMRVMedia::GetEnabled() const { return intOf(m_enabled) != 0; }
int TDMRVMedia::GetCaptureOperation() const { return intOf(m_captureOperation); }
QString TDMRVMedia::GetScaleName() const { return textOf(m_scaleName); }

QString TDMRVMedia::GetPassword() const
{
    const QString stored = textOf(m_password);
    // A password stored in clear is returned as it is. The next post of its row replaces it with
    // the protected form.
    if (!Sys::IsProtectedSecret(stored))
        return stored;
    try {
        return Sys::UnprotectSecret(stored);
    } catch (const Sys::SecretProtectionError &) {
        // Protected with another computer's key: the camera gets no password, and refuses.
        return QString();
    }
}

// Makes the named camera the current row for the getters. Letter case is ignored, and the caller
// is not told whether a row was found.
void TDMRVMedia::LocateCamera(const QString &name)
{
    QueryIPCameraGeneral->locate(QStringLiteral("name"), name, Data::LocateOption::CaseInsensitive);
}
