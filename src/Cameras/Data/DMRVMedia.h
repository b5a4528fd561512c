#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "Devices/SettingsStoreCore.h"

class QAction;
class TDMIPCameraSettings;

namespace Data {
class DataSource;
class Dataset;
class Field;
class Query;
} // namespace Data

namespace Ui {
class EditRepository;
class EditRepositoryItem;
} // namespace Ui

// The one way the program reads and edits the cameras of this computer: the camera query over
// `ip_camera_general` of its own store module, a new camera's defaults and unique name, the
// device fields kept consistent, every change written to the file at once, and the editors a
// grid edits the rows with. A host learns of finished changes through the notification actions
// it sets (the module does not own them; an unset one is skipped).
class TDMRVMedia : public QObject {
    Q_OBJECT
public:
    // Opens the store, makes and upgrades the table from its scripts, opens the camera query and
    // reads the configured scales. Raises when the file or the table cannot be had.
    explicit TDMRVMedia(QObject *owner = nullptr);
    ~TDMRVMedia() override;

    // The columns of the row the camera query stands on.
    QString GetCameraName() const;
    QString GetDescription() const;
    int GetDeviceType() const;
    int GetVideoDeviceIndex() const;
    QString GetURL() const;
    QString GetUserName() const;
    // In clear, for the camera's login; a stored clear-text value is taken as it is.
    QString GetPassword() const;
    int GetVideoFormat() const;
    int GetVideoResolution() const;
    bool GetEnabled() const;
    int GetCaptureOperation() const;
    QString GetScaleName() const;

    // Moves the camera query to the first row of that name, letter case aside.
    void LocateCamera(const QString &name);

    TDMIPCameraSettings *Settings() const { return m_settings; }
    // The settings in the site's words ("camera settings"), as a refusal names them.
    static QString SettingsSubject();

    QPointer<QAction> AfterDeleteAction;
    QPointer<QAction> AfterInsertAction;
    QPointer<QAction> AfterPostAction;
    QPointer<QAction> AfterRefreshAction;
    QStringList ScaleNames;

    Data::Query *QueryIPCameraGeneral;
    Data::DataSource *DataSourceIPCameraGeneral;

    Ui::EditRepository *cxEditRepositoryRVMedia;
    Ui::EditRepositoryItem *cxEditRepositoryRVMediaMaskDeviceName;
    Ui::EditRepositoryItem *cxEditRepositoryRVMediaLookupComboBoxDeviceType;
    Ui::EditRepositoryItem *cxEditRepositoryRVMediaLookupComboBoxVideoDevice;
    Ui::EditRepositoryItem *cxEditRepositoryRVMediaLookupComboBoxVideoFormat;
    Ui::EditRepositoryItem *cxEditRepositoryRVMediaLookupComboBoxVideoResolution;
    Ui::EditRepositoryItem *cxEditRepositoryRVMediaLookupComboBoxCaptureOperation;
    Ui::EditRepositoryItem *cxEditRepositoryRVMediaButtonEditURL;

    QAction *ActionURLCopy;
    QAction *ActionURLPaste;

    // Writes the edits a file another program held refused before, still shown as typed; refused
    // again, told once in the words of the step they wait in front of. True when written.
    bool WriteLeftPending(SettingsStoreCore::RefusedStep step = SettingsStoreCore::RefusedStep::Save);
    // Drops those edits: the rows are as the file has them.
    void CancelLeftPending();

    // The name a new camera gets: the first of Camera1 ... Camera255 that no stored row has
    // (letter case counts), or "Camera" when all are taken.
    QString NewCameraName() const;

private:
    void createEditors();
    void QueryIPCameraGeneralAfterOpen(Data::Dataset *dataset);
    void QueryIPCameraGeneralBeforeClose(Data::Dataset *dataset);
    void QueryIPCameraGeneralAfterInsert(Data::Dataset *dataset);
    void QueryIPCameraGeneralBeforePost(Data::Dataset *dataset);
    void QueryIPCameraGeneralAfterPost(Data::Dataset *dataset);
    void QueryIPCameraGeneralAfterDelete(Data::Dataset *dataset);
    void QueryIPCameraGeneralAfterRefresh(Data::Dataset *dataset);
    void QueryIPCameraGeneraldevice_typeChange(Data::Field *field);
    void QueryIPCameraGeneralvideo_deviceChange(Data::Field *field);
    void ActionURLCopyExecute();
    void ActionURLPasteExecute();
    // Writes the pending change to the file; a refusal is shown in the words of the step. The
    // change is undone, except an edit refused by a file another program holds: that stays as
    // typed, for the next Save. True when written.
    bool applyNow(SettingsStoreCore::RefusedStep step);
    void QueryIPCameraGeneralBeforeChange(SettingsStoreCore::RefusedStep step);
    static void run(const QPointer<QAction> &action);

    TDMIPCameraSettings *m_settings;
    Data::Field *m_name = nullptr;
    Data::Field *m_deviceType = nullptr;
    Data::Field *m_videoDeviceIndex = nullptr;
    Data::Field *m_videoDevice = nullptr;
    Data::Field *m_description = nullptr;
    Data::Field *m_url = nullptr;
    Data::Field *m_userName = nullptr;
    Data::Field *m_password = nullptr;
    Data::Field *m_videoFormat = nullptr;
    Data::Field *m_videoResolution = nullptr;
    Data::Field *m_enabled = nullptr;
    Data::Field *m_captureOperation = nullptr;
    Data::Field *m_scaleName = nullptr;
    bool m_fillingDefaults = false;
    bool m_postingNewRow = false; // the row being posted is a new camera's
};
