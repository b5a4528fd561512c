#pragma once

#include <QWidget>

class TFrameTrafficSignal;
namespace Ui {
class OwnWindowPlacement;
class PropertiesStore;
}

// The small always-on-top window of the traffic signal beside a weighing screen. It cannot be
// closed by the user: it goes when the screen that made it frees it. Its size and place are
// kept in "FormTrafficSignal_settings.ini" in the settings folder (a place used again only while
// it is whole on the screen that shows its owner).
class TFormTrafficSignal : public QWidget {
    Q_OBJECT
public:
    explicit TFormTrafficSignal(QWidget *owner = nullptr);
    ~TFormTrafficSignal() override;

    // Hands the I/O module's address to the frame, which connects to it.
    void OpenDevice(const QString &address);

    TFrameTrafficSignal *FrameTrafficSignal() const { return FFrame; }
    // Which of the window's properties are kept in its settings file between runs.
    Ui::PropertiesStore *cxPropertiesStore1 = nullptr;

    // Keeps it whole on its owner's screen and above its owner's window, as well as above
    // every other.
    Ui::OwnWindowPlacement *Placement = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    TFrameTrafficSignal *FFrame = nullptr;
};
