#include "App/ProgramStartup.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>

#include "App/FormMain.h"
#include "App/MainFormDMDatabase.h"
#include "Database/DMDatabase.h"
#include "Database/DMFireDACDrivers.h"
#include "Database/DMLookupTables.h"
#include "Helper/CustomMessageDialogForm.h"
#include "Helper/DMAlertWindowHelpers.h"
#include "Helper/DMSystem.h"
#include "Helper/MenuImages.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Component.h"
#include "Platform/Ui/MessageDialog.h"
#include "Settings/AppSettings.h"

namespace {

TFormMain *FormMain = nullptr;

// The default, menu and message fonts: "Segoe UI" where it is installed, and 10 points on a
// screen of 96 dots per inch.
void applyFonts()
{
    QFont font = QApplication::font();
    if (QFontDatabase::families().contains(QStringLiteral("Segoe UI")))
        font.setFamily(QStringLiteral("Segoe UI"));
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && qRound(screen->logicalDotsPerInch()) == 96)
        font.setPointSize(10);
    QApplication::setFont(font);
    QApplication::setFont(font, "QMenu");
    QApplication::setFont(font, "QMessageBox");
    QApplication::setFont(font, "Ui::MessageDialogForm");
}

void runMessageLoop()
{
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    Ui::SetHelpFile(QStringLiteral("./vndrel32.chm"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vendrel"));

    delete DMAlertWindowHelpers;
    DMAlertWindowHelpers = new TDMAlertWindowHelpers(nullptr);
    // The skin controller is made here, before any window, once it is part of the program.
    applyFonts();
    // The instance marker is taken here; a second instance runs all the same.

    MenuImages = new TMenuImages(nullptr);
    DMFireDACDrivers = new TDMFireDACDrivers(nullptr);
    // The log and the printer lists are made here, in this order, once they are part of the
    // program.
    DMLookupTables = new TDMLookupTables(nullptr);
    SetMainFormDatabase(std::make_unique<TMainFormDMDatabase>());
    FormMain = Ui::Create<TFormMain>();
    Ui::SetMainForm(FormMain);
    FormMain->show();
    QApplication::exec();
}

} // namespace

int RunProgram()
{
    bool failed = false;
    try {
        runMessageLoop();
    } catch (const std::exception &error) {
        failed = true;
        Ui::ShowException(error);
    } catch (...) {
        failed = true;
        Ui::ShowErrorMessage(QString());
    }
    // Only the instance that created the marker releases it, and none after a failure.
    Q_UNUSED(failed)
    Ui::SetTerminating(true);
    FreeAppSettings();
    FreeDMSystem();
    delete FormMain;
    FormMain = nullptr;
    Ui::SetMainForm(nullptr);
    // A module that log-out kept (datasets were still open) goes now, its settings saved.
    delete DMDatabase;
    DMDatabase = nullptr;
    SetMainFormDatabase(nullptr);
    delete DMLookupTables;
    DMLookupTables = nullptr;
    FreeLookupEventAlerter();
    delete DMFireDACDrivers;
    DMFireDACDrivers = nullptr;
    delete MenuImages;
    MenuImages = nullptr;
    FreeDMAlertWindowHelpers();
    return 0;
}
