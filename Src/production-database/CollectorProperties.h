#pragma once
// Single settings bound to entries of a configuration sea. A holder declares one
// CPropertyOwner (a group name and a sea, the application sea for none) and, after it, one
// property per setting; each property registers with its owner and keeps its value in the entry
// "<group>-<name>". The sea holds the value: Value reads the entry again every time, assigning
// writes it at once; the conversion operators give the last value read or written. A missing
// entry reads as the value held before (an empty text for a string property).
//
// The owner outlives its properties; it does not own them.
//
// Threads: an owner, its properties and its sea belong to one thread.

#include "platform/core/CString.h"

#include <list>
#include "production-database/HolletExport.h"

class CResourceSea;
class CPropertyBase;

class HOLLET_EXPORT CPropertyOwner {
public:
    CPropertyOwner(const CString& name, CResourceSea* sea);
    ~CPropertyOwner();
    CPropertyOwner(const CPropertyOwner&) = delete;
    CPropertyOwner& operator=(const CPropertyOwner&) = delete;

    void SetName(const CString& name) { m_name = name; }
    const CString& Name() const { return m_name; }
    CResourceSea* Sea() const { return m_sea; }

    void Add(CPropertyBase& property);
    void Remove(CPropertyBase& property);
    void LoadSettings();
    void SaveSettings();
    void ClearSettings();

private:
    CString m_name;
    CResourceSea* m_sea;
    std::list<CPropertyBase*> m_properties;
};

class HOLLET_EXPORT CPropertyBase {
public:
    CPropertyBase(const CString& name, CPropertyOwner& owner);
    // The other's name, registered with the given owner.
    CPropertyBase(CPropertyOwner& owner, const CPropertyBase& other);
    CPropertyBase(const CPropertyBase&) = delete;
    CPropertyBase& operator=(const CPropertyBase&) = delete;

    const CString& Name() const { return m_name; }
    // Deletes the entry; true.
    virtual bool ClearSetting() const;
    virtual bool SaveSetting() const = 0;
    virtual bool LoadSetting() const = 0;

protected:
    ~CPropertyBase();
    CString Resname() const;
    CResourceSea* Sea() const { return m_owner->Sea(); }

private:
    CString m_name;
    CPropertyOwner* m_owner;
};

template <class T>
class CValueProperty : public CPropertyBase {
public:
    CValueProperty(const CString& name, CPropertyOwner& owner, const T& initial)
        : CPropertyBase(name, owner), m_value(initial) {}
    CValueProperty(CPropertyOwner& owner, const CValueProperty& other)
        : CPropertyBase(owner, other), m_value(other.Value()) {}

    // The entry's value (read again now).
    const T& Value() const {
        LoadSetting();
        return m_value;
    }
    const T& Assign(const T& value) {
        m_value = value;
        SaveSetting();
        return Value();
    }

protected:
    ~CValueProperty() = default;
    mutable T m_value;
};

namespace BrenloProperties {
// Writes the integer under the key; nothing without a sea.
HOLLET_EXPORT void SaveToResSea(const CString& key, int* value, CResourceSea* sea);
// Replaces the integer by the entry of the key, keeping it when the key is missing.
HOLLET_EXPORT void LoadFromResSea(const CString& key, int* value, CResourceSea* sea);
}  // namespace BrenloProperties

class HOLLET_EXPORT CBoolProperty final : public CValueProperty<bool> {
public:
    CBoolProperty(const CString& name, CPropertyOwner& owner, bool initial) : CValueProperty(name, owner, initial) {}
    CBoolProperty(CPropertyOwner& owner, const CBoolProperty& other) : CValueProperty(owner, other) {}
    ~CBoolProperty();
    bool operator=(bool value) { return Assign(value); }
    operator const bool&() const { return m_value; }
    bool SaveSetting() const override;
    bool LoadSetting() const override;
};

class HOLLET_EXPORT CFloatProperty final : public CValueProperty<float> {
public:
    CFloatProperty(const CString& name, CPropertyOwner& owner, float initial) : CValueProperty(name, owner, initial) {}
    CFloatProperty(CPropertyOwner& owner, const CFloatProperty& other) : CValueProperty(owner, other) {}
    ~CFloatProperty();
    float operator=(float value) { return Assign(value); }
    operator const float&() const { return m_value; }
    bool SaveSetting() const override;
    bool LoadSetting() const override;
};

class HOLLET_EXPORT CStringProperty final : public CValueProperty<CString> {
public:
    CStringProperty(const CString& name, CPropertyOwner& owner, const CString& initial)
        : CValueProperty(name, owner, initial) {}
    CStringProperty(CPropertyOwner& owner, const CStringProperty& other) : CValueProperty(owner, other) {}
    ~CStringProperty();
    const CString& operator=(const CString& value) { return Assign(value); }
    bool SaveSetting() const override;
    bool LoadSetting() const override;
};

// Integers kept through BrenloProperties; an unsigned value stands in the sea as the signed
// integer of the same bits.
template <class T>
class _CIntLikeProperty : public CValueProperty<T> {
public:
    using CValueProperty<T>::CValueProperty;
    bool SaveSetting() const override {
        int value = static_cast<int>(this->m_value);
        BrenloProperties::SaveToResSea(this->Resname(), &value, this->Sea());
        return true;
    }
    bool LoadSetting() const override {
        int value = static_cast<int>(this->m_value);
        BrenloProperties::LoadFromResSea(this->Resname(), &value, this->Sea());
        this->m_value = static_cast<T>(value);
        return true;
    }

protected:
    ~_CIntLikeProperty() = default;
};

class HOLLET_EXPORT CIntProperty final : public _CIntLikeProperty<int> {
public:
    CIntProperty(const CString& name, CPropertyOwner& owner, int initial) : _CIntLikeProperty(name, owner, initial) {}
    ~CIntProperty();
    int operator=(int value) { return Assign(value); }
    operator const int&() const { return m_value; }
};

class HOLLET_EXPORT CUIntProperty final : public _CIntLikeProperty<unsigned int> {
public:
    CUIntProperty(const CString& name, CPropertyOwner& owner, unsigned int initial)
        : _CIntLikeProperty(name, owner, initial) {}
    ~CUIntProperty();
    unsigned int operator=(unsigned int value) { return Assign(value); }
    operator const unsigned int&() const { return m_value; }
};

// A size kept in 32 bits: a larger size is kept as the largest 32-bit one.
class HOLLET_EXPORT CSize_tProperty final : public _CIntLikeProperty<unsigned int> {
public:
    CSize_tProperty(const CString& name, CPropertyOwner& owner, size_t initial)
        : _CIntLikeProperty(name, owner, Fitted(initial)) {}
    ~CSize_tProperty();
    unsigned int operator=(size_t value) { return Assign(Fitted(value)); }
    operator const unsigned int&() const { return m_value; }

private:
    static unsigned int Fitted(size_t value) {
        return value > static_cast<size_t>(~0u) ? ~0u : static_cast<unsigned int>(value);
    }
};
