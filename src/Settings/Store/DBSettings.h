#pragma once

#include <memory>

#include "Settings/Store/DBBehaviourKeys.h"

class TDMAppSettings;
class TSettingsGroup;

// The database behaviour settings of this computer, group "DB" of the settings store: loaded at
// construction (defaults stored for missing keys). Only Save writes, and only the members changed
// since this object read or wrote them.
class TDBSettings : public TDBBehaviourKeys {
public:
    TDBSettings();
    ~TDBSettings();
    TDBSettings(const TDBSettings &) = delete;
    TDBSettings &operator=(const TDBSettings &) = delete;

    void Load();
    void Save();

private:
    std::unique_ptr<TDMAppSettings> m_store;
    std::unique_ptr<TSettingsGroup> m_group;
};
