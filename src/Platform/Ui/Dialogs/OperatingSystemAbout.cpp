/*
 * Gathers facts about the system into lines of text and shows them in a message box that does not
 * block the caller.
 */
#include "Platform/Ui/Dialogs/OperatingSystemAbout.h"

#include <QApplication>
#include <QMessageBox>
#include <QSysInfo>

#include "Platform/Sys/Desktop/ComputerInfo.h"
#include "Platform/Ui/Core/Application.h"
#include "Platform/Ui/Dialogs/MessageBoxTitleWhole.h"

namespace Ui {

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
    // Turns "linux" into "Linux"; an empty name has no first letter to change.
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
    // Computer and user names are shown as written, even where they look like markup.
    box->setTextFormat(Qt::PlainText);
    box->setStandardButtons(QMessageBox::Ok);
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        box->setIconPixmap(icon.pixmap(64, 64));
    else
        box->setIcon(QMessageBox::Information);
    // Needs the title set above, and comes before the box is shown and takes its size.
    MessageBoxTitleWhole::widen(box);
    // Returns at once, and the box deletes itself on closing, so a caller must not keep the plain
    // pointer beyond that.
    box->open();
    return box;
}

} // namespace Ui
