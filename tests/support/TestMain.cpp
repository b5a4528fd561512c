#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "App/ScreenHooks.h"
#include "support/Operator/Alerts.h"
#include "support/TestEnvironment.h"

namespace {

// Windows that close themselves (alerts, dialogs with delete-on-close) are deleted by the event
// loop, which a test may never run again after them: each test's leftovers go at its end, as the
// program's would, so that the leak check sees only real leaks.
class DeferredDeletes : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo &) override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

// Every test program runs headless in a private home, so that the known folders (and with them
// the data folder, the settings store and the key store) are its own and vanish afterwards.
int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vendrel-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    TestEnvironment::usePrivateHome(home.path());

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendrel"));
    // The screens the modules show through their hooks, as the program installs them.
    InstallScreenHooks();
    RecordClosingAlerts();
    testing::UnitTest::GetInstance()->listeners().Append(new DeferredDeletes);
    return RUN_ALL_TESTS();
}
