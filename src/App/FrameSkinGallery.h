#pragma once

#include <QFrame>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace Ui {
class GalleryControl;
class MarkupLabel;
}

// The appearance chooser: a gallery of the skins by family, the colour palettes of the chosen
// skin, and the touch-mode and system-style switches. Every choice goes to the skin controller
// at once. Inside the skin gallery window it shows an OK button; as a page of the settings
// window its own title instead.
class TFrameSkinGallery : public QFrame {
    Q_OBJECT
public:
    explicit TFrameSkinGallery(QWidget *owner = nullptr);
    void AfterConstruction();

    void FillPaletteList(QListWidget *listBox);
    void UpdatePaletteGroup(QListWidget *listBox, QWidget *layoutGroup);

    QWidget *dxLayoutGroupTitle;
    QLabel *cxLabelTitle;
    Ui::MarkupLabel *dxFormattedLabel1;
    QCheckBox *dxLayoutCheckBoxTouchMode;
    QCheckBox *dxLayoutCheckBoxNativeStyle;
    QGroupBox *dxLayoutGroupSkins;
    Ui::GalleryControl *dxGalleryControlSkinNames;
    QGroupBox *dxLayoutGroupPalleteNames;
    QListWidget *cxListBoxPaletteName;
    QWidget *dxLayoutGroupButtons;
    QPushButton *cxButtonOK;
    QAction *ActionTouchMode;
    QAction *ActionNativeStyle;

public slots:
    void dxGalleryControlSkinNamesItemClick(const QString &caption);
    void cxListBoxPaletteNameClick();
    void ActionTouchModeExecute();
    void ActionNativeStyleExecute();
    void cxButtonOKClick();
};
