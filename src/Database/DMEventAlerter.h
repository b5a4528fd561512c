#pragma once

#include <QObject>
#include <QPointer>

#include "Platform/Data/Connection.h"

// A module's interest in named database events, bound to a connection. Here: the binding and
// the enabled and active states that the database module switches as the connection comes and
// goes; registering event names and delivering them builds on these.
class TDMEventAlerter : public QObject {
    Q_OBJECT
public:
    explicit TDMEventAlerter(QObject *owner = nullptr);

    Data::Connection *GetConnection() const { return m_connection; }
    // Binding to another connection (or none) deactivates the alerter.
    void SetConnection(Data::Connection *connection);
    bool GetEnabled() const { return m_enabled; }
    // Switching it off deactivates the alerter.
    void SetEnabled(bool enabled);
    bool GetActive() const { return m_active; }
    // Goes active only while enabled and bound to a connected connection.
    void SetActive(bool active);

private:
    QPointer<Data::Connection> m_connection;
    bool m_enabled = false;
    bool m_active = false;
};
