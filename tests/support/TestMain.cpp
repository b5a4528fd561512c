#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/TestEnvironment.h"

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
    return RUN_ALL_TESTS();
}
