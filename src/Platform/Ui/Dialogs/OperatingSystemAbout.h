#pragma once

#include <QString>

class QMessageBox;
class QWidget;

// The operating system's About: its name and version, its kernel, the processor architecture
// and the computer's name, under the program's icon. Windows has a box of its own for this; on
// the other systems the program shows the same facts in one of its own.
namespace Ui {

QString OperatingSystemAboutTitle();
QString OperatingSystemAboutText();

// Opens the box over the owner, or over the main window where none is given, and returns at
// once: the box goes when it is closed.
QMessageBox *ShowOperatingSystemAbout(QWidget *owner = nullptr);

} // namespace Ui
