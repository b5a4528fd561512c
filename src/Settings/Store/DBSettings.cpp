/*
 * Binds the behaviour values to the group "DB" of a settings store that the object owns, and loads
 * them during construction.
 */
#include "Settings/Store/DBSettings.h"

#include "Settings/Store/DMAppSettings.h"
#include "Settings/Store/SettingsGroup.h"

TDBSettings::TDBSettings()
    : m_store(std::make_unique<TDMAppSettings>()), m_group(std::make_unique<TSettingsGroup>(*m_store, QStringLiteral("DB")))
{
    Load();
}

// Defined here because unique_ptr needs the complete types, which the header only declares.
TDBSettings::~TDBSettings() = default;

void TDBSettings::Load()
{
    LoadBehaviourKeys(*m_group);
}

void TDBSettings::Save()
{
    SaveBehaviourKeys(*m_group);
}
