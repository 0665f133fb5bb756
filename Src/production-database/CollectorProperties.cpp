/*
 * Binds single settings to entries of a resource sea, reached by the key owner name, "-", property
 * name. Constructing a property enters its address in the owner's list and destroying it takes it
 * out, so the owner's bulk load, save and clear reach just the properties alive at that moment.
 * Typed load and save go straight to the sea, and without a sea they leave the value as it is and
 * still report true.
 */
#include "production-database/CollectorProperties.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

// ---- Owner ----

CPropertyOwner::CPropertyOwner(const CString& name, CResourceSea* sea)
    : m_name(name), m_sea(sea ? sea : CSeaBase::ApplicationSea()) {}

CPropertyOwner::~CPropertyOwner() = default;

void CPropertyOwner::Add(CPropertyBase& property) { m_properties.push_back(&property); }

void CPropertyOwner::Remove(CPropertyBase& property) { m_properties.remove(&property); }

void CPropertyOwner::LoadSettings() {
    for (CPropertyBase* property : m_properties)
        property->LoadSetting();
}

void CPropertyOwner::SaveSettings() {
    for (CPropertyBase* property : m_properties)
        property->SaveSetting();
}

void CPropertyOwner::ClearSettings() {
    for (CPropertyBase* property : m_properties)
        property->ClearSetting();
}

// ---- Properties ----

CPropertyBase::CPropertyBase(const CString& name, CPropertyOwner& owner) : m_name(name), m_owner(&owner) {
    // Only the address is stored here; the derived part is not built yet, so no virtual call may
    // be made on it.
    m_owner->Add(*this);
}

CPropertyBase::CPropertyBase(CPropertyOwner& owner, const CPropertyBase& other)
    : m_name(other.m_name), m_owner(&owner) {
    m_owner->Add(*this);
}

// The owner is dereferenced here, so it must still be alive.
CPropertyBase::~CPropertyBase() { m_owner->Remove(*this); }

// Built anew on every access, so an owner renamed by SetName sends later loads and saves to other
// entries.
CString CPropertyBase::Resname() const { return m_owner->Name() + L"-" + m_name; }

// The value in memory stays, so a later SaveSetting writes the entry again.
bool CPropertyBase::ClearSetting() const {
    if (CResourceSea* sea = Sea())
        sea->Delete(Resname());
    return true;
}

CBoolProperty::~CBoolProperty() = default;

bool CBoolProperty::SaveSetting() const {
    if (CResourceSea* sea = Sea())
        sea->LookupSetBool(Resname(), m_value);
    return true;
}

bool CBoolProperty::LoadSetting() const {
    // The current value goes in as the default, which is how a missing entry leaves it unchanged.
    if (CResourceSea* sea = Sea())
        m_value = sea->LookupGetBool(Resname(), 0, m_value);
    return true;
}

CFloatProperty::~CFloatProperty() = default;

bool CFloatProperty::SaveSetting() const {
    if (CResourceSea* sea = Sea())
        sea->LookupSetFloat(Resname(), m_value);
    return true;
}

bool CFloatProperty::LoadSetting() const {
    if (CResourceSea* sea = Sea())
        m_value = sea->LookupGetFloat(Resname(), 0, m_value);
    return true;
}

CStringProperty::~CStringProperty() = default;

bool CStringProperty::SaveSetting() const {
    if (CResourceSea* sea = Sea())
        sea->LookupSetString(Resname(), m_value);
    return true;
}

bool CStringProperty::LoadSetting() const {
    // The default is empty here, so a missing entry also discards the initial text.
    if (CResourceSea* sea = Sea())
        m_value = sea->LookupGetString(Resname(), 0, CString());
    return true;
}

CIntProperty::~CIntProperty() = default;
CUIntProperty::~CUIntProperty() = default;
CSize_tProperty::~CSize_tProperty() = default;

// ---- Integer entries ----

namespace BrenloProperties {

void SaveToResSea(const CString& key, int* value, CResourceSea* sea) {
    if (sea && value)
        sea->LookupSetInt(key, *value);
}

void LoadFromResSea(const CString& key, int* value, CResourceSea* sea) {
    if (sea && value)
        *value = sea->LookupGetInt(key, 0, *value);
}

}  // namespace BrenloProperties
