// vendrel-show-window <window> [weights...]
//   split-weigh     the split-weigh window holding the given weights
//   manual-weight   the manual weight dialog; prints the weight and the Manual box on OK
//   compact-screen  the compact weighing screen in a main window as wide as the screen
// Pass --settings-folder and --layout-folder to keep the windows' files out of the data folder.
// --click X,Y (repeatable) clicks at that screen point, one click a second; --shot FILE then
// writes a picture of the whole screen and ends the program.
#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

#include "Devices/ManualWeight.h"
#include "Helper/CustomMessageDialogForm.h"
#include "Helper/MenuImages.h"
#include "Platform/Ui/Application.h"
#include "Platform/Ui/Component.h"
#include <QVBoxLayout>
#include "Platform/Sys/CommandLine.h"
#include "Settings/DMFolderUtils.h"
#include "Settings/ShippedFiles.h"
#include "Tickets/FormSplitWeigh.h"
#include "Tickets/FrameTicketCompact.h"

namespace {

void clickAt(const QPoint &screenPoint)
{
    QWidget *target = QApplication::widgetAt(screenPoint);
    if (!target)
        return;
    const QPointF local = target->mapFromGlobal(screenPoint);
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(screenPoint), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(screenPoint), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// The clicks, then the picture, each a second after the one before.
void scheduleDriving(const QStringList &arguments)
{
    int step = 1;
    QString shot;
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--click")) {
            const QStringList xy = arguments.at(i + 1).split(QLatin1Char(','));
            const QPoint point(xy.value(0).toInt(), xy.value(1).toInt());
            QTimer::singleShot(1000 * step++, [point] { clickAt(point); });
        } else if (arguments.at(i) == QLatin1String("--shot")) {
            shot = arguments.at(i + 1);
        }
    }
    if (shot.isEmpty())
        return;
    QTimer::singleShot(1000 * step, [shot] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        QApplication::exit(0);
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList arguments = app.arguments();
    Sys::SetCommandLineArguments(arguments);
    Ui::SetMessageDialogFormClass(TCustomMessageDialogForm::FormClass());
    InstallShippedFiles(QStringLiteral(VENDREL_REPOSITORY_DATA_DIR), TDMFolderUtils().GetDataFolder());
    QStringList plain;
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments.at(i).startsWith(QLatin1String("--"))) {
            ++i;
            continue;
        }
        plain << arguments.at(i);
    }
    scheduleDriving(arguments);
    QTextStream out(stdout);
    const QString window = plain.value(0);
    if (window == QLatin1String("split-weigh")) {
        TFormSplitWeigh form;
        for (const QString &weight : plain.mid(1))
            form.AddWeight(weight);
        form.show();
        return app.exec();
    }
    if (window == QLatin1String("manual-weight")) {
        TManualWeight record;
        record.Weight = QStringLiteral("0.00");
        const int result = ShowManualWeightDialog(record);
        out << result << ' ' << record.Weight << ' ' << (record.RecordAsManual ? "manual" : "scale") << Qt::endl;
        return 0;
    }
    if (window == QLatin1String("compact-screen")) {
        MenuImages = new TMenuImages;
        QWidget main;
        main.setWindowTitle(QStringLiteral("Vendrel"));
        Ui::SetMainForm(&main);
        auto *layout = new QVBoxLayout(&main);
        layout->setContentsMargins(0, 0, 0, 0);
        TFrameTicketCompact *screen = Ui::Create<TFrameTicketCompact>(&main);
        layout->addWidget(screen);
        main.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
        main.show();
        const int result = app.exec();
        Ui::SetMainForm(nullptr);
        delete screen;
        return result;
    }
    out << "vendrel-show-window split-weigh|manual-weight|compact-screen [weights...]" << Qt::endl;
    return 2;
}
