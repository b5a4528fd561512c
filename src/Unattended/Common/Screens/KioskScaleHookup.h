#pragma once

#include <QString>

class QPushButton;
class TFrameUnattendedKiosk;

// A kiosk's scale on its status area. Opening binds the scale module to the weight digits and
// to the kiosk's window for its messages, takes the scale the "scale-name" switch names (its name
// then the display's caption) or else connects the scale of the port settings, ties both zero
// buttons (the zero page's and the status area's) to the scale's zero command and shows them
// where the scale can be zeroed. Closing undoes it: the Gross and Motion lamps off, the zero
// buttons hidden and idle, no caption, the port disconnected and the digits blank.
class TKioskScaleHookup {
public:
    // zeroOnPage: the zero button of the kiosk's zero page; unitLabel: what the units label beside
    // the display reads.
    static void Open(TFrameUnattendedKiosk &kiosk, QPushButton *zeroOnPage, const QString &unitLabel);
    static void Close(TFrameUnattendedKiosk &kiosk, QPushButton *zeroOnPage, const QString &unitLabel);
};
