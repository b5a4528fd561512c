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
    // A database notice of work under way, under "Database": told again by each of its steps
    // ("Updating the database..."), it is paged once, not "28 of 28", and stays on screen while
    // the steps go on.
    void ShowDatabaseProgress(const QString &text, int imageIndex);
    // A list's notice of another computer's change, under the caption as given (none when empty);
    // held like a message while the lists are read again (BeginFolding).
    void ShowChangeNotice(const QString &caption, const QString &text, int imageIndex);
    // An empty caption becomes "Error"; the image is the error image.
    void ShowError(const QString &caption, const QString &text, bool systemNotification);
    // What became of the user's action (printed, filed as PDF, sent, not sent): an alert, whose
    // text the main window also keeps on its status bar until the next result.
    void ShowResult(const QString &caption, const QString &text, int imageIndex);
    // The alerts showing now stay until the user closes them.
    void KeepAlertsOpen();
    // While a lost connection is recovered, every list that follows an event is read again, and
    // each would say so: the messages shown until EndFolding are held, and EndFolding shows the
    // one summary in their place when any was held (none for an empty summary). Errors are
    // shown as ever.
    void BeginFolding();
    void EndFolding(const QString &summary);
    bool IsFolding() const { return FFolding; }
    int FoldedCount() const { return FFolded; }

    // Shows the module's pop-up alerts in the corner of the screen.
    Ui::AlertWindowManager *dxAlertWindowManager1;
    // The icons of the alerts.
    Ui::ImageList *cxImageList1;

private:
    // Counts the notice when the folding holds it.
    bool heldByFolding();

    bool FFolding = false;
    int FFolded = 0;
};

extern TDMAlertWindowHelpers *DMAlertWindowHelpers;
void FreeDMAlertWindowHelpers();
