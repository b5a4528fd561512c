#pragma once

#include <QByteArrayView>
#include <QString>

#include "Platform/Sys/Program/VdError.h"

// The control-string notation in which the scale and device settings keep texts that hold
// control characters: quoted text ('abc'), character codes (#13, #$0D, #0) and control letters
// (^M, ^@ for NUL), mixed freely with plain characters. "^B'123'^M" stands for STX 1 2 3 CR.

// A notation text that breaks the rules.
class CtrlStrError : public VdError {
public:
    using VdError::VdError;
};

// The text a notation stands for. Texts shorter than two characters are taken as they are.
// Raises CtrlStrError on bad notation; no partial result is returned.
QString CtrlStrToStr(const QString &notation);

// The notation of a text: the text itself when it holds only printable ASCII and no "#" or "^",
// else quoted runs and control letters (NUL as ^@); codes above 127 are left out.
QString StrToCtrlStr(const QString &text);

// "COM" followed by the number.
QString ComPortNoToStr(unsigned portNumber);

// The bytes as Latin-1 text, written into `text`'s own room when it has it to itself: a reader
// that receives a packet every few milliseconds keeps one string for them instead of making one
// for each.
void Latin1IntoString(QByteArrayView bytes, QString &text);
