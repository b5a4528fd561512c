#pragma once

#include <QSize>

class QWidget;

// What the source files of the database module share and nobody else needs.
namespace DMDatabasePrivate {

// A window size in tenths of the screen that the owner is on (the primary screen without one).
QSize tenthsOfScreen(const QWidget *owner, double factorHeight, double factorWidth);

} // namespace DMDatabasePrivate
