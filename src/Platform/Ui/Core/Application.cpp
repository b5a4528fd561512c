#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Core/ErrorsToldAlready.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Sys/Files/KnownFolders.h"

#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Ui {
namespace {

struct ApplicationState {
    QPointer<QWidget> mainForm;
    QString helpFile;
    bool terminating = false;
};

ApplicationState &state()
{
    static ApplicationState instance;
    return instance;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    connect(this, &QCoreApplication::aboutToQuit, this, [] { SetTerminating(true); });
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        ShowException(error);
    } catch (...) {
        ShowErrorMessage(QString());
    }
    return false;
}

void ShowException(const std::exception &error)
{
    // A silent abort: whoever refused the work has told the user why (a save refused with "You
    // must specify a Vehicle Type"); a second box saying "Operation aborted" tells nothing.
    if (dynamic_cast<const Data::AbortError *>(&error))
        return;
    const QString message = ErrorMessage(error);
    // The box may be closed unread (or never painted, on a held screen); the console keeps it.
    qWarning().noquote() << "Unhandled error:" << message;
    ShowErrorMessage(message);
}

bool ShowUnlessToldAlready(const std::exception &error)
{
    if (dynamic_cast<const Data::AbortError *>(&error))
        return true;
    ShowErrorMessage(ErrorMessage(error));
    return false;
}

QString ErrorMessage(const std::exception &error)
{
    const auto *own = dynamic_cast<const VdError *>(&error);
    return own ? own->message() : QString::fromLocal8Bit(error.what());
}

namespace {
int workTellingItsErrors = 0;
} // namespace

WorkTellingItsErrors::WorkTellingItsErrors()
{
    ++workTellingItsErrors;
}

WorkTellingItsErrors::~WorkTellingItsErrors()
{
    --workTellingItsErrors;
}

bool WorkTellingItsErrors::Running()
{
    return workTellingItsErrors > 0;
}

void RunShowingErrors(const std::function<void()> &work)
{
    const WorkTellingItsErrors telling;
    try {
        work();
    } catch (const std::exception &error) {
        ShowException(error);
    }
}

void ShowErrorMessage(const QString &message)
{
    MessageDlg(message, MsgDlgType::Error, mbOK);
}

void SetMainForm(QWidget *form)
{
    state().mainForm = form;
}

QWidget *MainForm()
{
    return state().mainForm;
}

namespace {
constexpr const char *PassingWindowProperty = "vendrelPassingWindow";
} // namespace

QWidget *DialogOwner()
{
    QWidget *active = QApplication::activeWindow();
    if (active && !active->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) && !active->property(PassingWindowProperty).toBool())
        return active;
    return MainForm();
}

void MarkPassingWindow(QWidget *window)
{
    window->setProperty(PassingWindowProperty, true);
}

void SetHelpFile(const QString &fileName)
{
    state().helpFile = fileName;
}

QString HelpFile()
{
    return state().helpFile;
}

QString HelpLocation()
{
    const QString file = HelpFile().isEmpty() ? QStringLiteral("help") : HelpFile();
    return QFileInfo(QDir(Sys::ProgramFolder()), file).absolutePath();
}

bool IsTerminating()
{
    return state().terminating;
}

void SetTerminating(bool terminating)
{
    state().terminating = terminating;
}

} // namespace Ui
