#pragma once

#include <QString>

class QPushButton;
class QWidget;
namespace Ui {
class MarkupLabel;
}

// The page a station shows while the scale returns to zero: what the driver is asked to do and
// why, the words of a completed operation in the same place (hidden until one is done), and the
// staff's Zero button (hidden until the scale is open), one below the other.
class TStationZeroPage {
public:
    struct Parts {
        QWidget *page = nullptr;
        Ui::MarkupLabel *instructions = nullptr;
        Ui::MarkupLabel *completed = nullptr;
        QPushButton *zeroButton = nullptr;
    };
    // The labels take the object names the station's design gives them.
    static Parts Build(QWidget *owner, const char *instructionsName, const char *completedName, const QString &completedText);
};
