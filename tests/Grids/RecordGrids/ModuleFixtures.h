#pragma once

#include <QObject>

// Stand-ins for data modules that the inspectors recognise by class but that the program does
// not have yet; they hold what the tests give them as child components. When the real module
// of one of these names joins vendrel_core, its stand-in must go (two classes of one name will
// not link) and the tests use the real module, as they do for the trucks or the tickets.
class TDMOrder : public QObject {
    Q_OBJECT
};
