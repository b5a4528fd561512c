#pragma once

#include <QFrame>
#include <memory>

#include "Helper/System/VersionHelpers.h"

class QLabel;
class QPushButton;

namespace Ui {
class MarkupLabel;
}

// The "About" page of the settings window: the program's icon, name and version, copyright,
// comments and build from its own version information, links to the project's documentation,
// the component and database badges with the versions in use, the database engine in use and its
// trademark notices.
class TFrameAbout : public QFrame {
    Q_OBJECT
public:
    explicit TFrameAbout(QWidget *owner = nullptr);
    ~TFrameAbout() override;

    QLabel *cxLabelTitle;
    QPushButton *ImageAppIcon;
    QLabel *LabelProductName;
    QLabel *LabelLegalCopyright;
    QLabel *LabelComments;
    QLabel *LabelFileVersion;
    Ui::MarkupLabel *dxFormattedLabelURLUpdate;
    Ui::MarkupLabel *dxFormattedLabelURLOnlineDocs;
    Ui::MarkupLabel *dxFormattedLabelURLSupportForum;
    QLabel *dxLayoutImageDevExpress;
    QLabel *dxLayoutImageSQLite;
    // Names the engine of this computer's data source; the notices are that engine's.
    QLabel *LabelDatabaseInUse;
    QList<Ui::MarkupLabel *> Notices;

    QString ProductText() const { return FProductText; }
    // One and a half times the page's font size (whole points).
    void UpdateProductFont();

public slots:
    void ImageAppIconClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<VersionInfoBlock> FVersionInfo;
    QString FProductText;
};
