#pragma once

#include <QWidget>

class TFrameTrafficSignal;
namespace Ui {
class PropertiesStore;
}

// The small always-on-top window of the traffic signal beside a weighing screen. It cannot be
// closed by the user: it goes when the screen that made it frees it. Its size and place are
// kept in "FormTrafficSignal_settings.ini" in the settings folder.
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

public slots:
    void FormShow();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TFrameTrafficSignal *FFrame = nullptr;
    // Whether the window has a place: a saved one, or the one of its first show.
    bool FPlaced = false;
};
