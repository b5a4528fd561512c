#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <memory>

class QAction;
class QLabel;
class TDMRVMedia;
class TFrameIPCamera;
class TFrameQGrid;

namespace Ui {
class EditRepository;
class EditRepositoryItem;
class GridTableView;
class LayoutControl;
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// The settings page of this computer's cameras: a grid over the camera table and, below it,
// every camera's live view, rebuilt after each change so that its effect shows at once. The
// settings window's New, Save, Delete and Cancel run the grid's navigator.
class TFrameSettingsRVMedia : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsRVMedia(QWidget *owner = nullptr);
    // Posts a row still being edited (written to the file by the camera module).
    ~TFrameSettingsRVMedia() override;
    void AfterConstruction();

    TFrameIPCamera *CameraFrame() const { return FFrameIPCamera.get(); }

    QStringList ScaleNames;

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    QLabel *cxLabelTitle;
    Ui::MarkupLabel *dxFormattedLabelHelp;
    QLabel *cxLabelFFrameQGrid;
    Ui::LayoutItem *dxLayoutItemGrid;
    Ui::LayoutGroup *dxLayoutGroupHint;
    Ui::LayoutGroup *dxLayoutGroupCameraView;
    Ui::EditRepository *cxEditRepositoryPage;
    Ui::EditRepositoryItem *cxEditRepositoryPassword;
    Ui::EditRepositoryItem *cxEditRepositoryScaleName;

    QAction *ActionCamerasRefresh;
    QAction *ActionFileNew;
    QAction *ActionFileSave;
    QAction *ActionFileCancel;
    QAction *ActionFileDelete;
    QAction *ActionAfterDelete;
    QAction *ActionAfterPost;

private:
    // Stores the cameras' row being edited, or what the file refused before; a refusal is told.
    static void storeCameras(TDMRVMedia *module);
    void createActions();
    void SetupCameraGrid();
    void InitQGridIPCamera(TDMRVMedia *module, Ui::GridTableView *view);
    void ActionCamerasRefreshExecute();
    void ActionAfterPostExecute();
    void ActionAfterDeleteExecute();
    void clickNavigator(int button);
    // Save (Post) or Cancel: the navigator's, or the module's for what the file refused before.
    void saveOrCancel(int button);
    // New (Insert) or Delete, the row being edited settled first.
    void newOrDelete(int button);
    QString helpText() const;

    std::unique_ptr<TFrameIPCamera> FFrameIPCamera;
    QPointer<TFrameQGrid> FFrameQGrid;
};
