#pragma once

#include <QObject>
#include <QString>

namespace Ui {
class AlertWindowManager;
class ImageList;
}

// The one module that shows alerts: small windows that need no answer and close by themselves,
// or, when asked, a desktop notification with the same text.
class TDMAlertWindowHelpers : public QObject {
    Q_OBJECT
public:
    // The image indexes callers pass.
    enum Image { ImageError = 0, ImageInformation, ImageWarning, ImageDatabase, ImageEditConnection,
                 ImageAddDataSource, ImageEditDataSource, ImageDeleteDataSource };

    explicit TDMAlertWindowHelpers(QObject *owner = nullptr);

    void ShowAlert(const QString &caption, const QString &text, int imageIndex, bool systemNotification);
    // An empty caption becomes "Database".
    void ShowMessage(const QString &caption, const QString &text, int imageIndex, bool systemNotification);
    // An empty caption becomes "Error"; the image is the error image.
    void ShowError(const QString &caption, const QString &text, bool systemNotification);
    // The alerts showing now stay until the user closes them.
    void KeepAlertsOpen();

    // Shows the module's pop-up alerts in the corner of the screen.
    Ui::AlertWindowManager *dxAlertWindowManager1;
    // The icons of the alerts.
    Ui::ImageList *cxImageList1;
};

extern TDMAlertWindowHelpers *DMAlertWindowHelpers;
void FreeDMAlertWindowHelpers();
