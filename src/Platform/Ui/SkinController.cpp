/*
 * Keeps one look and feel for the whole program and draws the application with it. The controllers
 * hold no state of their own: their setters write the shared record, and those that affect drawing
 * go through change() to apply(), which sets the application's style, palette and style sheet.
 * Between beginUpdate() and endUpdate() apply() only notes that it was wanted, and the last
 * endUpdate() runs it once.
 */
#include "Platform/Ui/SkinController.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include "Platform/Ui/Skins.h"

namespace Ui {

namespace {

struct LookAndFeel {
    int formCorners = 0;
    bool nativeStyle = true;
    ScrollbarMode scrollbarMode = ScrollbarMode::Default;
    QString skinName = QStringLiteral("WXICompact");
    QString paletteName = QStringLiteral("Default");
    bool touchMode = false;
    bool useSkins = true;
    bool useSkinsInPopupMenus = true;
    int updateCount = 0;
    bool applyPending = false;
    // What the desktop draws with, kept from before the first skin was applied.
    QString desktopStyle;
    QPalette desktopPalette;
    bool desktopKept = false;
};

// Made on first use, so it can be called before any controller or application object exists.
LookAndFeel &root()
{
    static LookAndFeel lookAndFeel;
    return lookAndFeel;
}

const char *touchStyleSheet =
    "QPushButton, QToolButton, QLineEdit, QComboBox, QSpinBox, QDateEdit, QDateTimeEdit { min-height: 34px; }"
    "QCheckBox::indicator, QRadioButton::indicator { width: 22px; height: 22px; }";

// Does its work once, and only when an application exists. It must come before the first change of
// style or palette, or the skin's own look would be kept as the desktop's.
void keepDesktop(LookAndFeel &lf)
{
    if (lf.desktopKept || !qApp)
        return;
    lf.desktopKept = true;
    lf.desktopStyle = QApplication::style() ? QApplication::style()->name() : QString();
    lf.desktopPalette = QApplication::palette();
}

void apply()
{
    LookAndFeel &lf = root();
    if (lf.updateCount > 0) {
        lf.applyPending = true;
        return;
    }
    // Cleared before the application is looked for: without one the settings stay stored, and a
    // later apply() draws them.
    lf.applyPending = false;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    keepDesktop(lf);
    if (Skin *skin = SkinController::currentSkin()) {
        // Setting a style makes Qt polish every widget again, so it is done only when another
        // style is in use; the style sheet below is compared for the same reason.
        if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(skin->palette(lf.paletteName));
    } else {
        // Without a skin the desktop's kept style and palette come back, so switching skins on and
        // off again ends where it began.
        if (!lf.desktopStyle.isEmpty() && QApplication::style()->name() != lf.desktopStyle)
            QApplication::setStyle(QStyleFactory::create(lf.desktopStyle));
        QApplication::setPalette(lf.desktopPalette);
    }
    const QString sheet = lf.touchMode ? QString::fromLatin1(touchStyleSheet) : QString();
    if (app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
}

// The value is stored before apply() runs, since apply() reads it from the shared record. An equal
// value costs no redraw.
template <typename T>
void change(T &member, const T &value)
{
    if (member == value)
        return;
    member = value;
    apply();
}

} // namespace

SkinController::SkinController(QObject *parent) : QObject(parent) {}

// Writes the record directly instead of through the setters, so eight settings lead to one
// apply(). Inside a caller's own update even that one waits for its end.
void SkinController::ApplyProjectDefaults()
{
    LookAndFeel &lf = root();
    ++lf.updateCount;
    lf.nativeStyle = true;
    lf.scrollbarMode = ScrollbarMode::Default;
    lf.skinName = QStringLiteral("WXICompact");
    lf.touchMode = false;
    lf.formCorners = 0;
    lf.paletteName = QStringLiteral("Default");
    lf.useSkins = true;
    lf.useSkinsInPopupMenus = true;
    --lf.updateCount;
    apply();
}

int SkinController::formCorners() const { return root().formCorners; }
// apply() does not read the corners, the scroll bar mode or the pop-up menu setting, so their
// setters only store.
void SkinController::setFormCorners(int corners) { root().formCorners = corners; }
bool SkinController::nativeStyle() const { return usesNativeStyle(); }
void SkinController::setNativeStyle(bool on) { change(root().nativeStyle, on); }
ScrollbarMode SkinController::scrollbarMode() const { return root().scrollbarMode; }
void SkinController::setScrollbarMode(ScrollbarMode mode) { root().scrollbarMode = mode; }
QString SkinController::skinName() const { return root().skinName; }
void SkinController::setSkinName(const QString &name) { change(root().skinName, name); }
QString SkinController::skinPaletteName() const { return root().paletteName; }
void SkinController::setSkinPaletteName(const QString &name) { change(root().paletteName, name); }
bool SkinController::touchMode() const { return root().touchMode; }
void SkinController::setTouchMode(bool on) { change(root().touchMode, on); }
bool SkinController::useSkins() const { return root().useSkins; }
void SkinController::setUseSkins(bool on) { change(root().useSkins, on); }
bool SkinController::useSkinsInPopupMenus() const { return root().useSkinsInPopupMenus; }
void SkinController::setUseSkinsInPopupMenus(bool on) { root().useSkinsInPopupMenus = on; }

void SkinController::beginUpdate()
{
    ++root().updateCount;
}

void SkinController::endUpdate()
{
    LookAndFeel &lf = root();
    // Updates nest: after two beginUpdate() calls only the second endUpdate() applies, and only if
    // something asked for it. An endUpdate() too many is ignored, so the count never falls below
    // zero.
    if (lf.updateCount > 0 && --lf.updateCount == 0 && lf.applyPending)
        apply();
}

Skin *SkinController::currentSkin()
{
    const LookAndFeel &lf = root();
    // A null result is what makes apply() return to the desktop's look.
    return lf.useSkins && !lf.nativeStyle ? chosenSkin() : nullptr;
}

bool SkinController::usesNativeStyle()
{
    return root().nativeStyle;
}

Skin *SkinController::chosenSkin()
{
    return SkinLibrary::instance().find(root().skinName);
}

} // namespace Ui
