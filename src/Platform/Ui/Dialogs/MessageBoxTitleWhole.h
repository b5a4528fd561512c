#pragma once

#include <QObject>

class QMessageBox;

namespace Ui {

// A message box is as wide as its text, and the toolkit leaves room for its title only in the
// plain face and without the program's name the window manager is handed after it: the title bar
// cut the title of the file dialog's "... already exists. Do you want to replace it?" ("Export -
// Custo... ble — Vendrel") on a screen of 1024 x 600. Every box the program or the toolkit shows
// (the file and print dialogs ask with such boxes) is made wide enough for its whole title.
class MessageBoxTitleWhole : public QObject {
    Q_OBJECT
public:
    // Watches every window of the application from now on; a second call adds nothing.
    static void install();
    // Room in the box for its whole title bar; a box widened once is left as it is.
    static void widen(QMessageBox *box);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};

} // namespace Ui
