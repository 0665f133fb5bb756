#pragma once
// The information chunks "ChnI" nested in an end spectrum (the rotor of its location, its
// resampling kind, its ratio to the speed source's reference rotor and the wheels on it) and in a
// track (base order, order definition with the orders computed from it, trigger range, data
// name), as derived from the parameter database when the test is archived.

#include "archive/StoreModule.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>
#include "archive/CairnelExport.h"

class CAIRNEL_EXPORT CChannelInfoChunk : public CStoreModule {
    DECLARE_DYNCREATE(CChannelInfoChunk)
public:
    static constexpr unsigned kMaxText = 999;

    CChannelInfoChunk();

    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    float Ratio() const { return m_ratio; }
    float InvRatio() const { return m_invRatio; }
    char RotorTyp() const { return m_rotorType; }
    bool IsSync() const { return m_rotorType == 'S'; }
    bool IsMix() const { return m_rotorType == 'M'; }
    bool IsFx() const { return m_rotorType == 'F'; }
    CString const& RotorName() const { return m_rotorName; }
    unsigned NumRaeder() const { return m_wheelCount; }
    CString const& RadName(unsigned i) const;
    float RadOrdnung(unsigned i) const;
    void FillDataContent();
    CString InfoLines() const;

protected:
    void KanalInfosBeschaffen(CString const& channel, CString const& mode, CString const& location);
    void RadInfosVorbereiten(unsigned short count);
    void ResetFields();

private:
    struct Wheel {
        CString name;
        float order = 0;
    };

    uint16_t m_reserved = 0;
    float m_ratio = 1;
    float m_invRatio = 1;
    char m_rotorType = '?';
    CString m_rotorName;
    uint16_t m_wheelCount = 0;
    std::vector<Wheel> m_wheels;
};

class CAIRNEL_EXPORT CTrackInfoChunk : public CStoreModule {
    DECLARE_DYNCREATE(CTrackInfoChunk)
public:
    static constexpr unsigned kMaxText = 999;
    static constexpr int kMaxOrderItems = 24;

    CTrackInfoChunk();

    void OnPopupDialog() override;
    int ReadChunk(CFile& file) override;
    int WriteChunk(CFile& file, int withSubchunks) override;
    void ResetContent() override;

    CString const& BaseOrderName() const { return m_baseOrderName; }
    float BaseOderValue() const { return m_baseOrderValue; }
    float BaseOderAbsolute() const { return m_baseOrderAbsolute; }
    CString const& RefRotor() const { return m_refRotor; }
    CString const& OrderDef() const { return m_orderDef; }
    CString const& OrderValues() const { return m_orderValues; }
    CString const& OrderValuesIK() const { return m_orderCentres; }
    bool AlsIntervalle() const { return m_asIntervals; }
    CString const& DataName() const { return m_dataName; }
    float TriggerStart() const { return m_triggerStart; }
    float TriggerEnd() const { return m_triggerEnd; }
    void FillDataContent();
    CString InfoLines() const;

    // Sets the fields that the parameter database gives, then computes the orders.
    void SetOrderSource(CString const& baseOrderName, float baseOrderValue, CString const& orderDef, bool asIntervals,
                        CString const& dataName);
    void SetTrigger(float start, float end);
    void SetAbsoluteBaseOrder(float absolute, CString const& refRotor);
    // Order values and centres of the order definition for the base order value.
    void OrdnungenBerechnen();

private:
    void ResetFields();

    uint16_t m_reserved = 0;
    CString m_baseOrderName = L"-";
    float m_baseOrderValue = 1;
    float m_baseOrderAbsolute = 0;
    CString m_refRotor;
    CString m_orderDef;
    CString m_orderValues;
    CString m_orderCentres;
    bool m_asIntervals = false;
    CString m_dataName;
    float m_triggerStart = 0;
    float m_triggerEnd = 0;
};
