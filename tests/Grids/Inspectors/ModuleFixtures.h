#pragma once

#include <QObject>

// Stand-ins for data modules that the inspectors recognise by class; they hold what the
// tests give them as child components.
class TDMTruck : public QObject {
    Q_OBJECT
};

class TDMOrder : public QObject {
    Q_OBJECT
};
