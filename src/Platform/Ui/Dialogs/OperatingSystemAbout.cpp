#include "Platform/Ui/Dialogs/OperatingSystemAbout.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSysInfo>

#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Core/Application.h"

namespace Ui {

namespace {

// A message box is as wide as its text; the window manager's title bar would cut the title
// (with the program's name it adds) on a box that narrow. Room for the window's buttons is kept.
void widenForItsTitle(QMessageBox *box)
{
    auto *grid = qobject_cast<QGridLayout *>(box->layout());
    if (!grid)
        return;
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const QString shown = box->windowTitle() + QStringLiteral(" \u2014 ") + QApplication::applicationDisplayName();
    const QFontMetrics metrics(titleFont);
    // The title bar's icon and its three buttons, each about two lines of text wide.
    const int titleBarButtons = 8 * metrics.height();
    const int wanted = metrics.horizontalAdvance(shown) + titleBarButtons;
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

QString OperatingSystemAboutTitle()
{
    // The system's full name stands first in the box: a title that long would be cut.
    return QStringLiteral("About the Operating System");
}

QString OperatingSystemAboutText()
{
    QStringList lines;
    lines << QSysInfo::prettyProductName();
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    lines << QStringLiteral("Kernel: %1 %2").arg(kernel, QSysInfo::kernelVersion());
    lines << QStringLiteral("Architecture: %1").arg(QSysInfo::currentCpuArchitecture());
    const QString computer = Sys::ComputerName();
    if (!computer.isEmpty())
        lines << QStringLiteral("Computer name: %1").arg(computer);
    const QString user = Sys::CurrentUserName();
    if (!user.isEmpty())
        lines << QStringLiteral("User: %1").arg(user);
    return lines.join(QLatin1Char('\n'));
}

QMessageBox *ShowOperatingSystemAbout(QWidget *owner)
{
    auto *box = new QMessageBox(owner ? owner->window() : MainForm());
    box->setObjectName(QStringLiteral("OperatingSystemAbout"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(OperatingSystemAboutTitle());
    box->setText(OperatingSystemAboutText());
    box->setTextFormat(Qt::PlainText);
    box->setStandardButtons(QMessageBox::Ok);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        box->setIconPixmap(icon.pixmap(64, 64));
    else
        box->setIcon(QMessageBox::Information);
    widenForItsTitle(box);
    box->open();
    return box;
}

} // namespace Ui
