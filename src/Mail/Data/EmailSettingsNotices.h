#pragma once

#include <QObject>

// Tells whoever follows this computer's mail settings that sending was switched on or off, as
// the settings are stored: a screen built while mail was off offers its Email once it is on,
// without being opened again.
class EmailSettingsNotices : public QObject {
    Q_OBJECT
public:
    static EmailSettingsNotices &instance();

signals:
    void emailEnabledChanged(bool enabled);

private:
    EmailSettingsNotices() = default;
};
