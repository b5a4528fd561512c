#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "Platform/Data/Sql/Connection.h"

namespace Data {
class EventAlerter;
}

// An event name a module listens for, with the window message its window gets for it.
struct TEventName {
    QString Name;
    quint32 Message = 0;
    bool operator==(const TEventName &other) const { return Name == other.Name && Message == other.Message; }
};
using TEventNameList = QList<TEventName>;

// What a change event says happened, by how its lower-case name begins: "add..." added (alert
// image 5), "update..." updated (6), "delete..." deleted (7); null for any other name.
struct TChangeEventVerb {
    const char *text;
    int image;
};
const TChangeEventVerb *ChangeEventVerb(const QString &lowerCaseName);

// A module's interest in the named events that the database's triggers raise ("AddCustomer",
// "UpdateTicket" ...): windows register names, each with a message number, and every event that
// arrives is posted to each window that registered its name, with 0 in both parameters. The
// alerter listens while it is bound to a connection, enabled and active; the database module
// binds and releases the alerters as the connection comes and goes.
class TDMEventAlerter : public QObject {
    Q_OBJECT
public:
    explicit TDMEventAlerter(QObject *owner = nullptr);
    ~TDMEventAlerter() override;

    // Registers the names for the window; returns how many names the alerter did not listen for
    // yet (0 when the window registered the same list before, which then stays one registration).
    // New names end the listening until the alerter is activated again.
    int RegisterNames(QObject *window, const TEventNameList &names);
    // The window gets no more messages; its names are still listened for.
    void UnregisterWindow(QObject *window);

    Data::Connection *GetConnection() const { return FConnection; }
    // Stores the connection and takes its engine's kind; the listening starts only at the next
    // activation. No connection ends the listening.
    void SetConnection(Data::Connection *connection);
    bool GetEnabled() const { return FEnabled; }
    // Sets the flag only; activation requires it.
    void SetEnabled(bool enabled);
    bool GetActive() const;
    // Listens exactly when asked, bound to a connection and enabled; when the listening cannot
    // start (an engine without events, a refusing server) the alerter stays inactive, silently.
    void SetActive(bool active);
    // The kind for the connected engine; empty without a connection or while it is closed.
    QString GetAlerterKind() const;
    // The names listened for, each once.
    QStringList GetNames() const;
    // Posts every registered message once to its window, as if each event had arrived: after a
    // lost session came back, what changed meanwhile was heard by nobody.
    void AnnounceAll();

    Data::EventAlerter *FDEventAlerter;

public slots:
    void OnAlert(Data::EventAlerter *sender, const QString &eventName, const QVariant &argument);

private:
    struct Registration {
        QObject *Window = nullptr;
        QPointer<QObject> LiveWindow;
        TEventNameList Names;
    };
    void loadChangeTableStatements();

    QPointer<Data::Connection> FConnection;
    bool FEnabled = false;
    QList<Registration> FRegistrations;
};
