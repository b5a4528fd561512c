#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A detail list's read that waited in vain for another computer's lock, told once in the site's
// words after what the user did (the master's delete, the pick of a row) is over: that action goes
// on without the details, and where it meets the same lock and tells so itself, or the reads of
// several details wait in vain in one action, the user reads one message, not one for each.
class TDetailBusyTold : public QObject {
    Q_OBJECT
public:
    // Tells the wait in vain once the work beside the window and any dialog open now are over,
    // unless another message was told meanwhile; a tell already waiting takes this one in.
    static void Tell();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TDetailBusyTold();
    void tellWhenOver();

    // The dialog the user works in as the read waited in vain (none over the main window).
    QPointer<QWidget> m_workedIn;
    bool m_toldMeanwhile = false;
};
