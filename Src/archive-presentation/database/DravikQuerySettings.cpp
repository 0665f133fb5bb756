/*
 * Binds each setting to one of two owners and leaves loading and saving to the owners, so a
 * property constructed with either of them needs no line of its own here.
 */
#include "archive-presentation/database/DravikQuerySettings.h"

// Both owners are declared before the properties, so they exist when the properties are
// constructed with them.
CDravikQuerySettings::CDravikQuerySettings(const CString& prefix)
    : m_owner(prefix, nullptr), m_standardOwner(L"Standard_DravDlg", nullptr), m_autoQuery(L"AutoQuery", m_owner, true),
      m_autoQueryTimeout(L"AutoQueryTimeout", m_owner, 1500), m_autoDisplayMax(L"AutoDisplayMax", m_owner, 300),
      m_quickAndDirtyQueries(L"QuickAndDirtyQueries", m_owner, false),
      m_queryForBaseTypes(L"QueryForBaseTypes", m_owner, false),
      m_autoCloseQueryDialog(L"AutoCloseQueryDialog", m_standardOwner, true),
      m_protokollwerteLadenMax(L"ProtokollwerteLadenMax", m_standardOwner, 50) {}

void CDravikQuerySettings::LoadSettings() {
    m_owner.LoadSettings();
    m_standardOwner.LoadSettings();
}

void CDravikQuerySettings::SaveSettings() {
    m_owner.SaveSettings();
    m_standardOwner.SaveSettings();
}
