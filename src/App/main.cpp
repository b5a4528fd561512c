#include <QApplication>
#include <QMainWindow>

#include "BuildInfo.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(VENDREL_PRODUCT_NAME));
    QApplication::setApplicationVersion(QStringLiteral(VENDREL_PRODUCT_VERSION));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral(VENDREL_PRODUCT_NAME));
    window.show();
    return app.exec();
}
