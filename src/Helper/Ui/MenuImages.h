#pragma once

#include <QObject>

namespace Ui {
class ImageList;
}

// The shared image lists that action lists, navigation bars and record editors refer to by
// index. One instance lives for the whole run.
class TMenuImages : public QObject {
    Q_OBJECT
public:
    explicit TMenuImages(QObject *owner = nullptr);

    Ui::ImageList *MainMenu;
    // A bitmap copy of MainMenu on the window colour, for controls that cannot draw
    // transparent or vector images.
    Ui::ImageList *cxImageListMainMenu;
    Ui::ImageList *cxImageListFrameEditorNavBar;
    Ui::ImageList *cxImageListDBNavigator;
};

extern TMenuImages *MenuImages;
