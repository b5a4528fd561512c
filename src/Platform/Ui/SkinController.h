#pragma once

#include <QObject>
#include <QString>

// The program-wide look and feel: which skin and palette draw the windows, whether the
// desktop's own style draws them instead (native style), touch-friendly sizing, and the scroll
// bar mode. There is one look and feel per program; every SkinController reads and changes it.
// Changes inside one update are applied once, at its end.
namespace Ui {

class Skin;

enum class ScrollbarMode { Default = 0, Classic, Touch, Hybrid };

class SkinController : public QObject {
    Q_OBJECT
    Q_PROPERTY(int FormCorners READ formCorners WRITE setFormCorners)
    Q_PROPERTY(bool NativeStyle READ nativeStyle WRITE setNativeStyle)
    Q_PROPERTY(int ScrollbarMode READ scrollbarModeValue WRITE setScrollbarModeValue)
    Q_PROPERTY(QString SkinName READ skinName WRITE setSkinName)
    Q_PROPERTY(QString SkinPaletteName READ skinPaletteName WRITE setSkinPaletteName)
    Q_PROPERTY(bool TouchMode READ touchMode WRITE setTouchMode)
    Q_PROPERTY(bool UseSkins READ useSkins WRITE setUseSkins)
    Q_PROPERTY(bool UseSkinsInPopupMenus READ useSkinsInPopupMenus WRITE setUseSkinsInPopupMenus)
public:
    explicit SkinController(QObject *parent = nullptr);

    // The project defaults, applied while the application starts, before any window exists.
    static void ApplyProjectDefaults();

    int formCorners() const;
    void setFormCorners(int corners);
    bool nativeStyle() const;
    void setNativeStyle(bool on);
    ScrollbarMode scrollbarMode() const;
    void setScrollbarMode(ScrollbarMode mode);
    int scrollbarModeValue() const { return int(scrollbarMode()); }
    void setScrollbarModeValue(int mode) { setScrollbarMode(ScrollbarMode(qBound(0, mode, 3))); }
    QString skinName() const;
    void setSkinName(const QString &name);
    QString skinPaletteName() const;
    void setSkinPaletteName(const QString &name);
    bool touchMode() const;
    void setTouchMode(bool on);
    bool useSkins() const;
    void setUseSkins(bool on);
    bool useSkinsInPopupMenus() const;
    void setUseSkinsInPopupMenus(bool on);

    void beginUpdate();
    void endUpdate();

    // The skin that draws the windows now: none while skins are off or the native style is on.
    static Skin *currentSkin();
    // Whether the program's look and feel is the native style, read without a controller.
    static bool usesNativeStyle();
    // The skin named by the look and feel, whether or not it draws now.
    static Skin *chosenSkin();
};

} // namespace Ui
