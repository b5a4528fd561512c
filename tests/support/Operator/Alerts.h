#pragma once

#include <QStringList>

// The texts of every message in the program's alert windows, "caption: text", oldest first.
QStringList ShownAlertTexts();
