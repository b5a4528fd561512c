#pragma once

#include <QSize>

class QDialog;
class QScreen;
class QWidget;

// Sizing windows to the monitor they are on. A window of nullptr means the application's main
// window; the monitor meant is the one that shows the window (the primary one without a window).

// Sets the control to these percentages of the monitor's work area, reduced on scaled monitors.
void SetSizeToWorkAreaPercent(QWidget *control, unsigned heightPercent, unsigned widthPercent, QWidget *window = nullptr);

// The size the percentages give on a work area at a scale factor: above 100 % both sides shrink
// by (scale - 100) / 200 of themselves (a quarter at 150 %, half at 200 %), rounded half away
// from zero.
QSize SizeToWorkAreaPercent(QSize workArea, int scaleFactorPercent, unsigned heightPercent, unsigned widthPercent);

// The monitor's scale factor in percent (100, 125, 150 ...); 100 when it cannot be told.
int GetScaleFactorForWindow(QWidget *window = nullptr);

// The monitor's width in pixels.
int GetMonitorWidth(QWidget *window = nullptr);

// Closes the dialog that the frame sits on with the result, as a button with a modal result
// does; a frame on no dialog is left alone.
void CloseFormWithResult(QWidget *frame, int result);

// A new window of its own over the owner (the window it is opened from: it stays above it, and a
// maximised owner never hides it), centred on the owner's monitor, with system menu and maximise
// button, sizeable, that holds the control over its whole client area. The caller shows it
// (exec() shows it modally) and frees it.
QDialog *CreateHostForm(QWidget *control, QWidget *owner);

// The form's height (width) follows its width (height) in the proportions of its monitor,
// truncated to whole pixels.
void ResizeHeightToAspectRatio(QWidget *form);
void ResizeWidthToAspectRatio(QWidget *form);
int HeightForAspectRatio(int width, QSize monitor);
int WidthForAspectRatio(int height, QSize monitor);

// Whether a touch screen or pen is attached to the monitor that shows the form.
bool IsFormOnTouchMonitor(QWidget *form);
