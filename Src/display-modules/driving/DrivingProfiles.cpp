/*
 * Moves driving profiles between a list in the sea and a name-ordered map, and answers indicator
 * queries from that map. The map holds plain pointers into the record pool, which owns the
 * records, so both are emptied together at the start of each read. The static helpers translate
 * between view columns, cell text and record fields and do not touch the stored profiles. A
 * pointer got from a lookup is good only until the next read, which hands the same records out
 * again.
 */
#include "display-modules/driving/DrivingProfiles.h"

#include "display-modules/PanoretStrings.h"

#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include <cmath>
#include <cwchar>

namespace panoret {

ProfileRecordPool::ProfileRecordPool() { m_slots.reserve(kInitialRoom); }

// A reused record comes back with its old contents, so the caller must fill it. Records are
// allocated one by one, so growing the vector moves only the owning pointers and addresses already
// given out stay valid. With 16 slots in use, the 17th call asks for room for 32.
FueGroeAnzeigeInfo* ProfileRecordPool::Take() {
    if (m_used == m_slots.size()) {
        if (m_slots.size() == m_slots.capacity())
            m_slots.reserve(m_slots.capacity() * 2);
        m_slots.push_back(nullptr);
    }
    std::unique_ptr<FueGroeAnzeigeInfo>& slot = m_slots[m_used++];
    if (!slot)
        slot = std::make_unique<FueGroeAnzeigeInfo>();
    return slot.get();
}

size_t ProfileRecordPool::Made() const {
    size_t made = 0;
    for (auto const& slot : m_slots)
        made += slot ? 1 : 0;
    return made;
}

void DrivingProfiles::Read(CResourceSea& sea, CString const& listName) {
    m_profiles.clear();
    m_pool.Reset();
    CString const key = listName + kListSuffix;
    if (!sea.IsListEntry(key))
        return;
    CResourceList list(static_cast<CResourceSea const*>(&sea), key);
    for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CString const name = line->GetString(0);
        // Tested before a record is taken, so a repeated name uses up no slot.
        if (m_profiles.count(name) != 0)
            continue;
        FueGroeAnzeigeInfo* record = m_pool.Take();
        record->range1[0] = line->GetFloatFb(1, kDefaults[0]);
        record->range1[1] = line->GetFloatFb(2, kDefaults[1]);
        record->range2[0] = line->GetFloatFb(3, kDefaults[2]);
        record->range2[1] = line->GetFloatFb(4, kDefaults[3]);
        record->range3[0] = line->GetFloatFb(5, kDefaults[4]);
        record->range3[1] = line->GetFloatFb(6, kDefaults[5]);
        // The indicator reads the given mask from the first flags, the display mask from the second.
        record->flags1 = kGivenMask;
        record->flags2 = kDisplayMask;
        m_profiles.emplace(name, record);
    }
}

void DrivingProfiles::Write(CResourceSea& sea, CString const& listName) const {
    CString const key = listName + kListSuffix;
    if (m_profiles.empty()) {
        sea.Delete(key);
        return;
    }
    // An entry of another kind under this key is replaced by a list. The line "x" only brings the
    // list into being and goes again with RemoveAll.
    if (!sea.IsListEntry(key)) {
        sea.Delete(key);
        sea.AddListLine(key, L"x");
    }
    CResourceList list(&sea, key);
    list.RemoveAll();
    for (auto const& [name, record] : m_profiles) {
        CResourceEntry* line = list.AddLineTail();
        if (line == nullptr)
            continue;
        line->SetText(name, 0);
        float const values[6] = {record->range1[0], record->range1[1], record->range2[0],
                                 record->range2[1], record->range3[0], record->range3[1]};
        // Column 0 holds the name, so value i goes to column i + 1, where Read looks for it.
        for (unsigned i = 0; i < 6; ++i)
            line->SetFloat(values[i], i + 1);
    }
}

FueGroeAnzeigeInfo* DrivingProfiles::Find(CString const& name) const {
    auto const found = m_profiles.find(name);
    return found != m_profiles.end() ? found->second : nullptr;
}

// The view orders columns by size, the record by pairs: view column 3 is range3[0], which the sea
// line keeps in column 5.
float* DrivingProfiles::Field(FueGroeAnzeigeInfo& record, int column) {
    switch (column) {
    case colScaleMin: return &record.range1[0];
    case colLimitLow: return &record.range3[0];
    case colMarkLow: return &record.range2[0];
    case colMarkHigh: return &record.range2[1];
    case colLimitHigh: return &record.range3[1];
    case colScaleMax: return &record.range1[1];
    default: return nullptr;
    }
}

bool DrivingProfiles::ParseCell(CString const& text, float& value) {
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty()) {
        value = 0.0f;
        return true;
    }
    float read = 0.0f;
    // The scan accepts "inf" and "nan" as numbers, so finiteness is tested separately.
    if (std::swscanf(trimmed.GetString(), L"%f", &read) != 1 || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

CString DrivingProfiles::CellText(float value) {
    CString text;
    text.Format(L"%g", static_cast<double>(value));
    return text;
}

CString DrivingProfiles::RefusedListName(CResourceSea const& sea, CString const& listName) {
    CString reason;
    if (listName.IsEmpty()) {
        reason = PanoretLoadString(panoret_text::ListNameEmpty);
    } else if (listName.GetLength() > kMaxListName) {
        CString most;
        most.Format(L"%d", kMaxListName);
        PanoretFormatStringInto(reason, panoret_text::ListNameTooLong, most);
    } else if (!sea.IsListEntry(listName + kListSuffix) && sea.FindEntry(listName) != nullptr) {
        // Its current profile would overwrite that setting.
        PanoretFormatStringInto(reason, panoret_text::ListNameTaken, listName);
    }
    return reason;
}

void DrivingProfiles::Answer(FueGroeAnzeigeInfo& info, CString const& currentProfile, int controlValueId) const {
    if (FueGroeAnzeigeInfo const* record = Find(currentProfile))
        info = *record;
    // Set after the copy, which overwrites the whole structure. Without a record the caller's
    // ranges stay as they were.
    info.flags1 |= 1u;
    info.id = controlValueId;
}

}  // namespace panoret
