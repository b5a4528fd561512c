#pragma once

#include "Devices/Readers/DMPortSettings.h"

// The card readers of this computer, kept in "cardreader2-settings.sqlite": the same tables as
// the port devices' store, with the picture of each condition row (the lamps of a traffic
// signal), and readers named CardReader1, CardReader2 and so on.
class TDMCardReader2Settings : public TDMPortSettings {
    Q_OBJECT
public:
    explicit TDMCardReader2Settings(QObject *owner = nullptr);

    // Afterwards a reader of exactly that name exists and is the current one; a missing reader
    // is added with the next automatic name as its description.
    void EnsureDevice(const QString &name);
};
