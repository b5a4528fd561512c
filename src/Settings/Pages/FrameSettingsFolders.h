#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class TDMFolderUtils;

namespace Ui {
class LayoutControl;
class LayoutGroup;
class MarkupLabel;
} // namespace Ui

// The "Folders" page of the settings window: the six folders the program uses, each a link that
// opens it, and a button that deletes the saved screen layouts. It changes no setting.
class TFrameSettingsFolders : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSettingsFolders(QWidget *owner = nullptr);
    ~TFrameSettingsFolders() override;
    void AfterConstruction();

    // The folder a row's link opens (whole, also where the row shows it cut).
    static QString FolderOf(const Ui::MarkupLabel *label);

    // The frame's root layout; every group and item below sits in it.
    Ui::LayoutControl *dxLayoutControl1;
    QLabel *cxLabelTitle;
    Ui::LayoutGroup *dxLayoutGroupFolders;
    Ui::MarkupLabel *dxFormattedLabelPersonalFolderName;
    Ui::MarkupLabel *dxFormattedLabelAppSharedDocumentsPath;
    Ui::MarkupLabel *dxFormattedLabelAppDataFolderName;
    Ui::MarkupLabel *dxFormattedLabelLayoutFolder;
    Ui::MarkupLabel *dxFormattedLabelSettingsFolder;
    Ui::MarkupLabel *dxFormattedLabelLogFolder;
    QPushButton *cxButtonDeleteFolderLayout;

private:
    std::unique_ptr<TDMFolderUtils> FFolderUtils;
};
