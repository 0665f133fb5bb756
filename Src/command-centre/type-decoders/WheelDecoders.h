#pragma once
// Master wheels of rolling test benches. The usage store (the sea "UsageCount" in a file of its
// own) lists the wheel IDs, the usage cycles of each and, per wheel and cycle, how often it was
// used and may be used. CTypeAbrollDecoderModule counts one use of its mounted wheel per removed
// object; CTypeShaftDecoderModule has two wheel positions and counts by the leading character of
// the test-step names, CTypeAbroll2DecoderModule by the type of each object. All warn beyond the
// maximum count and set an external error more than 100 beyond it. Main thread.

#include "command-centre/type-decoders/TypeDecoders.h"

#include "Bellcove/SeaBase.h"

#include <vector>

class CResourceSea;

namespace pluvet {

// One wheel position: the mounted wheel, its counters and the store entry that names it.
struct PLUVETENGINE_EXPORT WheelPosition {
    enum class NewResult {
        Declared,
        Exists,
        Empty
    };

    CString id;
    CString cycle;
    int count = 0;
    int maximum = 0;
    int errorCode = -1;
    CString currentEntry;

    // Blanks become '_', ':' '.' and ';' ','.
    static CString Clean(CString text);
    static std::vector<CString> Ids(CResourceSea* store);
    static std::vector<CString> Cycles(CResourceSea* store, CString const& id);
    // The mounted wheel (entry fields 0 and 1) and the counters (fields 0 and 1 of "ID_cycle").
    void ExchangeWheel(CResourceSea* store, int mode);
    void ExchangeCounters(CResourceSea* store, int mode);
    // Declares a wheel and mounts it; the store is unchanged when the combination exists.
    NewResult NewWheel(CResourceSea* store, CString newId, CString newCycle);
    // Removes the mounted combination; the first remaining wheel and cycle are mounted.
    void Erase(CResourceSea* store);
    void SelectId(CResourceSea* store, CString const& selected);
    void SelectCycle(CResourceSea* store, CString const& selected);
    // A maximum of 0 is a limit too: the first use is over it.
    bool OverLimit() const { return count > maximum; }
};

// The store's file: "UsageCountSeaPath" against the configuration's folder; without it
// "UsageCount.sea", which is then written to the setting.
PLUVETENGINE_EXPORT CString UsageStorePath();
// The store, opened from its file; a store open on another file moves to this one.
PLUVETENGINE_EXPORT CResourceSea* OpenUsageStore(CSeaBase& seas);

}  // namespace pluvet

class PLUVETENGINE_EXPORT CTypeAbrollDecoderModule : public CTypeDecoderModule {
    DECLARE_DYNCREATE(CTypeAbrollDecoderModule)
public:
    CTypeAbrollDecoderModule();
    void Create(CString const& name, CModule* parent) override;
    void Ok() override;
    virtual void LookupWheelParams(int mode);
    void UsageCheck();

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnStartMeasurement(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    pluvet::WheelPosition& Wheel() { return m_wheel; }
    CResourceSea* Store() const { return m_store; }
    // The counters written (and checked) after "Max. count" was changed.
    void WriteCounters();

private:
    pluvet::WheelPosition m_wheel;
    CResourceSea* m_store = nullptr;
    CSeaBase m_seas;
};

class PLUVETENGINE_EXPORT CTypeShaftDecoderModule : public CTypeDecoderModule {
    DECLARE_DYNCREATE(CTypeShaftDecoderModule)
public:
    static constexpr int kModeNameChars = 39;

    CTypeShaftDecoderModule();
    void Create(CString const& name, CModule* parent) override;
    // False (nothing taken over) when both positions hold the same wheel or, with two types,
    // the type and the second type are the same; the reason is shown.
    bool TryOk();
    void Ok() override { TryOk(); }
    virtual void LookupWheelParams(int mode);
    void UsageCheck();

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRemoveCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnSetNormalMode(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnStartMeasurement(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnShaftCount(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnStopMeasurement(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    pluvet::WheelPosition& Wheel(int position) { return m_wheels[position == 2 ? 1 : 0]; }
    int Increment(int position) const { return m_increments[position == 2 ? 1 : 0]; }
    bool TwoTypes() const { return m_twoTypes; }
    CString const& SecondType() const { return m_secondType; }
    void SetSecondType(CString const& type) { m_secondType = type; }
    CResourceSea* Store() const { return m_store; }

protected:
    bool m_twoTypes = false;

private:
    pluvet::WheelPosition m_wheels[2];
    int m_increments[2] = {0, 0};
    CString m_lastModeName;
    CString m_secondType;
    CString m_lastUnmatchedType;
    CResourceSea* m_store = nullptr;
    CSeaBase m_seas;
};

class PLUVETENGINE_EXPORT CTypeAbroll2DecoderModule : public CTypeShaftDecoderModule {
    DECLARE_DYNCREATE(CTypeAbroll2DecoderModule)
public:
    CTypeAbroll2DecoderModule() { m_twoTypes = true; }
};
