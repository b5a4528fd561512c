#pragma once

#include <QObject>

// Stand-ins for data modules that the inspectors recognise by class name; they hold what the
// tests give them as child components. They live in a namespace of their own, apart from the
// program's modules of the same names.
namespace Standin {

class TDMTruck : public QObject {
    Q_OBJECT
};

class TDMOrder : public QObject {
    Q_OBJECT
};

class TDMTicketSettings : public QObject {
    Q_OBJECT
};

class TDMTickets : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE bool GetAllowTrailer1() const { return allowTrailer1; }
    Q_INVOKABLE bool GetAllowTrailer2() const { return allowTrailer2; }
    bool allowTrailer1 = false;
    bool allowTrailer2 = false;
};

class TDMTicketsPrint : public QObject {
    Q_OBJECT
};

class TDMCustomer : public QObject {
    Q_OBJECT
};

class TDMMaterial : public QObject {
    Q_OBJECT
};

class TDMSource : public QObject {
    Q_OBJECT
};

class TDMZone : public QObject {
    Q_OBJECT
};

class TDMTicketNumber : public QObject {
    Q_OBJECT
};

class TDMCarrier : public QObject {
    Q_OBJECT
};

} // namespace Standin

using namespace Standin;
