#pragma once

#include <QDialog>

class TFrameSkinGallery;

// The "Skin Gallery" window of the main window's appearance command: the skin gallery frame with
// its OK button, sized to the work area of its screen.
class TFormSkinGallery : public QDialog {
    Q_OBJECT
public:
    explicit TFormSkinGallery(QWidget *owner = nullptr);
    ~TFormSkinGallery() override;

    TFrameSkinGallery *FrameSkinGallery;

    // Four fifths of a work area taller than 768 pixels, else the whole work area.
    static QSize SizeForWorkArea(const QSize &workArea);

public slots:
    void dxFormShow();

protected:
    void showEvent(QShowEvent *event) override;
};
