#include "Helper/Ui/MenuImages.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include "Platform/Ui/Core/ImageList.h"

TMenuImages *MenuImages = nullptr;

namespace {

constexpr int mainMenuCount = 307;
constexpr int frameEditorNavBarCount = 108;

constexpr QRgb blue = 0x2b579a;
constexpr QRgb green = 0x217346;
constexpr QRgb red = 0xc0392b;
constexpr QRgb grey = 0x555555;
constexpr QRgb amber = 0xd68910;

// The drawn images of the indexes that the program's actions use; the other places stay empty.
void fillMainMenu(Ui::ImageList &list)
{
    Ui::AddGlyphs(list, {
        {2, "\u25a5", grey},   {3, "\u25a5", grey},   {6, "\u2193", blue},   {7, "\u21ca", blue},
        {12, "\u2295", grey},  {13, "\u2296", grey},  {14, "\u2299", grey},  {17, "A", grey},
        {20, "\u270e", blue},  {21, "\u21b6", grey},  {33, "\u25a4", amber}, {42, "\u25a4", amber},
        {51, "\u26c1", blue},  {57, "\u2715", red},   {59, "\u2699", grey},  {61, "\u2709", blue},
        {64, "\u25f7", grey},  {163, "\u26a0", amber}, {184, "\u2714", green}, {191, "\u2690", blue}, {247, "\u2922", grey}, {248, "\u25a3", grey},
        {279, "\u25a4", amber}, {291, "\u25a0", amber}, {292, "\u25a1", amber},
        // The accounts page: its actions, the tree's roots and users, the password's visibility.
        {4, "\u21b6", grey},   {32, "\u2714", green}, {45, "\u271a", green}, {46, "\u2716", red},
        {48, "\u263a", blue},  {49, "\u25a4", amber}, {280, "\u25cc", grey}, {281, "\u25c9", grey},
        {285, "\u271a", green}, {286, "\u2716", red},
        // The tare marks of the weighing screens: weighed or stored, and keyed by hand.
        {259, "\u25cf", grey}, {260, "\u270e", amber},
        // The over/under marks: within the allowed weight, and over it with overloads allowed
        // (over it with overloads refused is the warning, 163).
        {261, "\u2714", green}, {67, "\u25b2", amber},
        // The grids' navigator buttons: export, grid and card view, expand and collapse all
        // groups, grid lines.
        {276, "\u21ea", blue}, {275, "\u25a6", grey}, {274, "\u2637", grey}, {155, "\u229e", grey},
        {154, "\u229f", grey}, {265, "#", grey},
    });
    // Every place of the list exists, drawn or not.
    list.setIcon(mainMenuCount - 1, list.icon(mainMenuCount - 1));
}

void fillFrameEditorNavBar(Ui::ImageList &list)
{
    Ui::AddGlyphs(list, {
        {3, "\u25a5", grey},  {5, "\u271a", green}, {6, "\u2193", blue}, {7, "\u21ca", blue},
        {12, "\u2295", grey}, {13, "\u2296", grey}, {14, "\u2299", grey}, {17, "A", grey},
        {18, "\u2716", red},  {20, "\u270e", blue}, {21, "\u21b6", grey}, {25, "\u2298", red},
        {42, "\u25a4", amber},
        // The view buttons of the record editors.
        {30, "\u2315", grey}, {31, "\u25bd", grey}, {32, "\u229e", grey}, {33, "\u229f", grey},
        {34, "\u21ea", blue}, {35, "\u25a6", grey}, {36, "#", grey}, {37, "\u2709", blue},
        {38, "\u27f3", green}, {44, "\u2194", grey}, {95, "\u270e", grey}, {96, "\u2637", grey},
        {97, "\u25a6", blue},
        // The mark of the list being edited.
        {94, "\u25c0", blue},
    });
    // Every place of the list exists, drawn or not.
    list.setIcon(frameEditorNavBarCount - 1, list.icon(frameEditorNavBarCount - 1));
}

void fillDBNavigator(Ui::ImageList &list)
{
    Ui::AddGlyphs(list, {
        {0, "\u25c0", grey}, {1, "\u21e4", grey}, {2, "\u21e5", grey},
        {3, "\u25b6", grey}, {4, "\u25eb", grey}, {5, "\u2630", grey},
    });
}

// Each image drawn enabled on the window colour, so that its transparent parts take that colour.
void fillBitmapCopy(Ui::ImageList &copy, const Ui::ImageList &source)
{
    copy.clear();
    const QColor window = QApplication::palette().color(QPalette::Window);
    for (int i = 0; i < source.count(); ++i) {
        QPixmap bitmap(source.imageSize());
        bitmap.fill(window);
        const QIcon icon = source.icon(i);
        if (!icon.isNull()) {
            QPainter painter(&bitmap);
            icon.paint(&painter, bitmap.rect(), Qt::AlignCenter, QIcon::Normal);
        }
        copy.add(QIcon(bitmap));
    }
}

} // namespace

TMenuImages::TMenuImages(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("MenuImages"));
    MainMenu = new Ui::ImageList(QSize(16, 16), this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    cxImageListMainMenu = new Ui::ImageList(QSize(16, 16), this);
    cxImageListMainMenu->setObjectName(QStringLiteral("cxImageListMainMenu"));
    cxImageListFrameEditorNavBar = new Ui::ImageList(QSize(16, 16), this);
    cxImageListFrameEditorNavBar->setObjectName(QStringLiteral("cxImageListFrameEditorNavBar"));
    cxImageListDBNavigator = new Ui::ImageList(QSize(24, 24), this);
    cxImageListDBNavigator->setObjectName(QStringLiteral("cxImageListDBNavigator"));

    fillMainMenu(*MainMenu);
    fillFrameEditorNavBar(*cxImageListFrameEditorNavBar);
    fillDBNavigator(*cxImageListDBNavigator);
    fillBitmapCopy(*cxImageListMainMenu, *MainMenu);
}
