/*
 * Measures monitors and fits windows to them, hosts controls in dialogs, and closes those dialogs.
 * The sizing calls first settle on one screen through monitorOf, then pass its dimensions to small
 * calculations that touch no widget, and finally resize the widget with the result.
 */
#include "Platform/Ui/Core/WindowPlacement.h"
#include "Helper/Ui/FormHelpers.h"

#include <QDialog>

#include <QApplication>
#include <QGuiApplication>
#include <QInputDevice>
#include <QMainWindow>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>

namespace {

QWidget *mainWindow()
{
    // The first QMainWindow found is taken, shown or hidden; before one has been created the
    // result is null.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}

QScreen *monitorOf(QWidget *window)
{
    if (!window)
        window = mainWindow();
    QScreen *screen = window ? window->screen() : nullptr;
    // Null comes back only when the application has no screen at all, which is why the callers
    // still test for it.
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QSize SizeToWorkAreaPercent(QSize workArea, int scaleFactorPercent, unsigned heightPercent, unsigned widthPercent)
{
    double height = heightPercent / 100.0 * workArea.height();
    double width = widthPercent / 100.0 * workArea.width();
    if (scaleFactorPercent > 100) {
        // Half of the excess over 100 % is taken off. At 150 % the reduction is 0.25, so 80 % of a
        // work area 1000 high gives 800 and then 600.
        const double reduction = (scaleFactorPercent - 100) / 100.0 * 0.5;
        height -= height * reduction;
        width -= width * reduction;
    }
    return QSize(int(std::round(width)), int(std::round(height)));
}

void SetSizeToWorkAreaPercent(QWidget *control, unsigned heightPercent, unsigned widthPercent, QWidget *window)
{
    // The monitor is the one showing window, not control; with window left null the main window's
    // monitor sets the size.
    QScreen *screen = monitorOf(window);
    if (!control || !screen)
        return;
    const QSize size = SizeToWorkAreaPercent(screen->availableGeometry().size(), GetScaleFactorForWindow(window), heightPercent, widthPercent);
    control->resize(control->width(), size.height());
    // A window of its own is made to fit the work area with its frame (all of its height leaves
    // no room for the title bar) and kept on its owner's screen as every such window is.
    if (control->isWindow())
        Ui::ResizeWithinWorkArea(control, size);
    else
        control->resize(size.width(), size.height());
}

int GetScaleFactorForWindow(QWidget *window)
{
    QScreen *screen = monitorOf(window);
    // Qt gives the ratio as a fraction, 1.25 for 125 %; rounding keeps an inexact product from
    // losing a whole percent.
    return screen ? int(std::lround(screen->devicePixelRatio() * 100.0)) : 100;
}

int GetMonitorWidth(QWidget *window)
{
    QScreen *screen = monitorOf(window);
    return screen ? screen->geometry().width() : 0;
}

QDialog *CreateHostForm(QWidget *control, QWidget *owner)
{
    auto *form = new QDialog(owner, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    form->setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the dialog the control's parent, so freeing the dialog frees the control
    // too unless it is taken out first.
    if (control)
        layout->addWidget(control);
    form->adjustSize();
    // In the middle of the monitor that shows the owner, at the size the caller gives it then.
    Ui::CentreOnOwnersScreen(form, owner);
    return form;
}

int HeightForAspectRatio(int width, QSize monitor)
{
    // On a 1920 x 1080 monitor a width of 1000 gives 562.5, cut to 562. A monitor without width
    // returns the width itself, which avoids a division by zero.
    return monitor.width() > 0 ? int(double(width) * monitor.height() / monitor.width()) : width;
}

int WidthForAspectRatio(int height, QSize monitor)
{
    return monitor.height() > 0 ? int(double(height) * monitor.width() / monitor.height()) : height;
}

void ResizeHeightToAspectRatio(QWidget *form)
{
    // A null form does nothing here; it does not stand for the main window as it does in
    // monitorOf.
    if (QScreen *screen = form ? monitorOf(form) : nullptr)
        form->resize(form->width(), HeightForAspectRatio(form->width(), screen->geometry().size()));
}

void ResizeWidthToAspectRatio(QWidget *form)
{
    if (QScreen *screen = form ? monitorOf(form) : nullptr)
        form->resize(WidthForAspectRatio(form->height(), screen->geometry().size()), form->height());
}

bool IsFormOnTouchMonitor(QWidget *form)
{
    QScreen *screen = form ? monitorOf(form) : nullptr;
    if (!screen)
        return false;
    for (const QInputDevice *device : QInputDevice::devices()) {
        const auto type = device->type();
        if (type != QInputDevice::DeviceType::TouchScreen && type != QInputDevice::DeviceType::TouchPad
            && type != QInputDevice::DeviceType::Stylus && type != QInputDevice::DeviceType::Airbrush)
            continue;
        // A device that does not say where it points counts for every monitor.
        const QRect reach = device->availableVirtualGeometry();
        if (reach.isEmpty() || reach.intersects(screen->geometry()))
            return true;
    }
    return false;
}

void CloseFormWithResult(QWidget *frame, int result)
{
    // The lookup starts from the top-level window, so a frame nested deep inside other widgets
    // still reaches its dialog. done() also ends a running exec(), which returns the result.
    if (auto *dialog = frame ? qobject_cast<QDialog *>(frame->window()) : nullptr)
        dialog->done(result);
}
