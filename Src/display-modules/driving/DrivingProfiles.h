#pragma once
// The driving assistant's table of driving profiles: each profile a name with a scale range, two
// marks and two limits, kept in the application sea as the list "<list name>_|_ValueList" and
// handed to a control-value indicator as its display settings. The records come from a pool
// that keeps them for reuse. The current profile is the string entry named by the list name.
// Main thread only.

#include "Sibrant/FueGroeHop.h"

#include "platform/core/CString.h"

#include <map>
#include <memory>
#include <vector>

#include "display-modules/PanoretEngineExport.h"

class CResourceSea;

namespace panoret {

// Profile records, handed out in order; reset without freeing.
class PANORETENGINE_EXPORT ProfileRecordPool {
public:
    static constexpr size_t kInitialRoom = 16;
    ProfileRecordPool();
    // The next record (made on the first use of its slot); the room doubles when full.
    FueGroeAnzeigeInfo* Take();
    void Reset() { m_used = 0; }
    size_t Used() const { return m_used; }
    size_t Room() const { return m_slots.capacity(); }
    size_t Made() const;

private:
    std::vector<std::unique_ptr<FueGroeAnzeigeInfo>> m_slots;
    size_t m_used = 0;
};

class PANORETENGINE_EXPORT DrivingProfiles {
public:
    static constexpr wchar_t const* kListSuffix = L"_|_ValueList";
    static constexpr wchar_t const* kDefaultListName = L"Fahrstufe";
    // Keys are formed in buffers of 100 characters: list name and suffix stay below 100.
    static constexpr int kMaxListName = 99 - 12;
    static constexpr uint32_t kDisplayMask = 126;
    static constexpr uint32_t kGivenMask = 127;
    // Columns of the profile view; 2 to 7 are the values, in the order they must keep.
    enum Column : int {
        colName = 0,
        colCurrent = 1,
        colScaleMin = 2,
        colLimitLow = 3,
        colMarkLow = 4,
        colMarkHigh = 5,
        colLimitHigh = 6,
        colScaleMax = 7
    };
    // The six values of a sea line's columns 1 to 6, and their defaults.
    static constexpr float kDefaults[6] = {0.0f, 100.0f, 30.0f, 70.0f, 20.0f, 80.0f};

    using Map = std::map<CString, FueGroeAnzeigeInfo*>;

    // Clears the profiles and reads the list of the name (none when it is not there); the first
    // line of a name counts.
    void Read(CResourceSea& sea, CString const& listName);
    // Writes the profiles in name order; without profiles the list entry is deleted.
    void Write(CResourceSea& sea, CString const& listName) const;
    Map const& Profiles() const { return m_profiles; }
    FueGroeAnzeigeInfo* Find(CString const& name) const;
    bool Empty() const { return m_profiles.empty(); }
    ProfileRecordPool const& Pool() const { return m_pool; }

    // The record field of a value column (2 to 7); null for another column.
    static float* Field(FueGroeAnzeigeInfo& record, int column);
    // A cell's text as a value: empty is 0; false (value untouched) for text that is no finite
    // number.
    static bool ParseCell(CString const& text, float& value);
    // The cell's text of a value ("%g").
    static CString CellText(float value);

    // Why a typed list name cannot be used (empty when it can): too long for its keys, or its
    // bare key is another setting of the sea.
    static CString RefusedListName(CResourceSea const& sea, CString const& listName);

    // The answer to an indicator's query: the current profile's whole record when there is one,
    // then bit 0 of the given mask and the control value's id.
    void Answer(FueGroeAnzeigeInfo& info, CString const& currentProfile, int controlValueId) const;

private:
    Map m_profiles;
    ProfileRecordPool m_pool;
};

}  // namespace panoret
