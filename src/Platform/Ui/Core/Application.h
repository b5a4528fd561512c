#pragma once

#include <QApplication>
#include <QPointer>
#include <QString>
#include <exception>
#include <functional>

// The application object of the program: it shows an exception that escapes an event handler
// in the standard error box and goes on with the event loop, and it knows the program's main
// form and help file.
namespace Ui {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The standard error box with the exception's message.
void ShowException(const std::exception &error);
void ShowErrorMessage(const QString &message);
// The error's message in the site's words: the program's own errors carry them whole.
QString ErrorMessage(const std::exception &error);
// Runs the work of a handler that Qt calls (an action's trigger, a button's click) and shows an
// error it raises in the standard error box. Passed on, the error would cross Qt's own code,
// which is built without exceptions and leaves behind what its frames hold.
void RunShowingErrors(const std::function<void()> &work);

// Held while work runs that tells its errors in a box where the user works (a control's routine,
// RunShowingErrors): a note that would tell the same fault on its own, such as the connection's
// corner note, then waits to see whether the box told it.
class WorkTellingItsErrors {
public:
    WorkTellingItsErrors();
    ~WorkTellingItsErrors();
    WorkTellingItsErrors(const WorkTellingItsErrors &) = delete;
    WorkTellingItsErrors &operator=(const WorkTellingItsErrors &) = delete;
    static bool Running();
};

// The first form the program creates; view commands and dialogs act on it.
void SetMainForm(QWidget *form);
QWidget *MainForm();
// The window a dialog opened now is to stand over: the active window (the one the user works
// in), else the main form. A dialog of no owner can fall behind a maximised main window. A
// window that closes by itself is no owner, for it would take what it owned with it: one that
// takes no input (an alert popping up in the corner) and one marked as passing.
QWidget *DialogOwner();
// Marks a window that may be active for a while but closes by itself (the progress window of
// steps beside the window's thread): DialogOwner passes over it.
void MarkPassingWindow(QWidget *window);

void SetHelpFile(const QString &fileName);
QString HelpFile();
// The folder of the help file, where the help's own relative links lead; a relative help file
// lies in the program's folder.
QString HelpLocation();

// True once the program has begun to end (the event loop has been asked to quit); handlers
// that would repaint or refresh skip their work then.
bool IsTerminating();
void SetTerminating(bool terminating);

} // namespace Ui
