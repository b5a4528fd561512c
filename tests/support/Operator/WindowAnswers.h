#pragma once

#include <QTemporaryDir>

#include "App/UiProbe.h"

// The program's own measure of whether its window answers, as the built program's roads take
// it: the test probe listens on a folder of the test's own, and says how long the window's
// thread went without running its events (the time it waited for a processor left out) while a
// window showed.
class WindowAnswers {
public:
    WindowAnswers() : m_listening(m_probe.Listen(m_folder.filePath(QStringLiteral("probe")))) {}
    bool listening() const { return m_listening; }
    QString error() const { return m_probe.ErrorText(); }
    // The longest such stall since the last question, in milliseconds; each question starts the
    // figure again.
    static qint64 longestStallMs() { return UiProbe::Answer(R"({"q":"stall"})").value(QStringLiteral("longestOwnMs")).toInteger(-1); }

private:
    QTemporaryDir m_folder;
    UiProbe m_probe;
    bool m_listening;
};
