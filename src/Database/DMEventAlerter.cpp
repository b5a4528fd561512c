#include "Database/DMEventAlerter.h"

#include "Platform/Data/Connection.h"

TDMEventAlerter::TDMEventAlerter(QObject *owner) : QObject(owner) {}

void TDMEventAlerter::SetConnection(Data::Connection *connection)
{
    SetActive(false);
    m_connection = connection;
}

void TDMEventAlerter::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!enabled)
        SetActive(false);
}

void TDMEventAlerter::SetActive(bool active)
{
    m_active = active && m_enabled && m_connection && m_connection->isConnected();
}
