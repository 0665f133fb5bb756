#include "archive/ProtocolItem.h"

#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"

#include <cmath>
#include <string>

namespace {

constexpr uint32_t kProtocolTextBuffer = 200;

template <typename T>
void ProtocolItemSetCopy(std::unique_ptr<T>& held, T const* source) {
    if (source == nullptr)
        held.reset();
    else if (held)
        *held = *source;
    else
        held = std::make_unique<T>(*source, false);
}

void ProtocolItemSetStd(std::unique_ptr<CSigCurveExt>& held, CSigCurve const* source) {
    if (source == nullptr) {
        held.reset();
        return;
    }
    if (!held)
        held = std::make_unique<CSigCurveExt>(source->DLen());
    *held = *source;
}

void ProtocolItemWriteU32(CFile& file, uint32_t value) {
    uint8_t bytes[4];
    platform::le::PutU32(bytes, value);
    file.Write(bytes, 4);
}

void ProtocolItemWriteF32(CFile& file, float value) {
    uint8_t bytes[4];
    platform::le::PutF32(bytes, value);
    file.Write(bytes, 4);
}

void ProtocolItemWriteText(CFile& file, CString const& text) {
    // Cut at a character boundary, so the stored text stays valid UTF-8.
    const std::string utf8 = platform::CutUtf8(platform::WideToUtf8(text.GetString()), CProtocolItem::kMaxRecordText);
    ProtocolItemWriteU32(file, uint32_t(utf8.size()));
    if (!utf8.empty())
        file.Write(utf8.data(), UINT(utf8.size()));
}

bool ProtocolItemReadU32(CFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (file.Read(bytes, 4) < 4)
        return false;
    value = platform::le::GetU32(bytes);
    return true;
}

bool ProtocolItemReadText(CFile& file, CString& text) {
    uint32_t count = 0;
    if (!ProtocolItemReadU32(file, count) || count >= kProtocolTextBuffer)
        return false;
    char buffer[kProtocolTextBuffer];
    if (count > 0 && file.Read(buffer, count) < count)
        return false;
    text = CString(platform::Utf8ToWide(std::string_view(buffer, count)).c_str());
    return true;
}

CString const& EmptyText() {
    static CString const empty;
    return empty;
}

}  // namespace

// ---- CMiniProtocolItem ----

CMiniProtocolItem::CMiniProtocolItem(CProtocolItem const& item)
    : m_value(item.Value()), m_limit(item.Limit()), m_position(item.Position()), m_unit(&item.Unit()),
      m_specification(&item.Specification()), m_key(&item.Quinter()) {}

CMiniProtocolItem::CMiniProtocolItem(CProtocolItem const& texts, CProtocolItem const& values, void* user)
    : m_value(values.Value()), m_limit(values.Limit()), m_position(values.Position()), m_unit(&texts.Unit()),
      m_specification(&texts.Specification()), m_key(&texts.Quinter()), m_user(user) {}

void CMiniProtocolItem::swap(CMiniProtocolItem& other) { std::swap(*this, other); }

CString const& CMiniProtocolItem::Unit() const { return m_unit != nullptr ? *m_unit : EmptyText(); }

CString const& CMiniProtocolItem::Specification() const {
    return m_specification != nullptr ? *m_specification : EmptyText();
}

// ---- CProtocolItem ----

CProtocolItem::CProtocolItem() { CleanEntries(); }

CProtocolItem::CProtocolItem(CProtocolItem const& other) : CObject() {
    CleanEntries();
    *this = other;
}

CProtocolItem::~CProtocolItem() = default;

CProtocolItem& CProtocolItem::operator=(CProtocolItem const& other) {
    if (this == &other)
        return *this;
    m_key = other.m_key;
    m_entryNumber = other.m_entryNumber;
    m_type = other.m_type;
    m_measured = other.m_measured;
    m_label = other.m_label;
    m_longInstName = other.m_longInstName;
    m_value = other.m_value;
    m_limit = other.m_limit;
    m_average = other.m_average;
    m_position = other.m_position;
    m_unit = other.m_unit;
    m_specification = other.m_specification;
    m_evalMode = other.m_evalMode;
    m_defCode = other.m_defCode;
    m_extCode = other.m_extCode;
    m_defGroup = other.m_defGroup;
    m_priority = other.m_priority;
    if (other.m_curve)
        SetCurve(other.m_curve.get());
    if (other.m_curveLimit)
        SetCurveLimit(other.m_curveLimit.get());
    if (other.m_track)
        SetTrack(other.m_track.get());
    if (other.m_trackLimit)
        SetTrackLimit(other.m_trackLimit.get());
    return *this;
}

CProtocolItem& CProtocolItem::operator=(CMiniProtocolItem const& mini) {
    m_key = mini.Key() != nullptr ? *mini.Key() : CQuinterMFC();
    m_value = mini.Value();
    m_limit = mini.Limit();
    m_position = mini.Position();
    m_unit = mini.Unit();
    m_specification = mini.Specification();
    m_label.Empty();
    m_longInstName.Empty();
    m_entryNumber = 0;
    m_measured = false;
    m_type = TypeValue;
    m_evalMode = 0;
    m_average = 0;
    m_defCode = m_extCode = m_defGroup = m_priority = 0;
    return *this;
}

void CProtocolItem::CleanEntries() {
    m_key.clear();
    m_longInstName.Empty();
    m_label.Empty();
    m_entryNumber = 0;
    m_type = TypeValue;
    m_evalMode = 0;
    m_store = 1;
    m_definition.Empty();
    ResetValues();
}

void CProtocolItem::ResetValues() {
    m_measured = false;
    m_value = m_average = m_position = 0;
    m_unit.Empty();
    m_specification.Empty();
    if (m_evalMode == 0 || m_evalMode == 4) {
        m_defCode = 0;
        m_limit = 0;
    }
    m_extCode = m_defGroup = m_priority = 0;
}

void CProtocolItem::SetCurve(CSigCurveExt const* curve) { ProtocolItemSetCopy(m_curve, curve); }
void CProtocolItem::SetCurveLimit(CSigCurveExt const* curve) { ProtocolItemSetCopy(m_curveLimit, curve); }
void CProtocolItem::SetTrack(CSigPairs const* track) { ProtocolItemSetCopy(m_track, track); }
void CProtocolItem::SetTrackLimit(CSigPairs const* track) { ProtocolItemSetCopy(m_trackLimit, track); }
void CProtocolItem::SetStdCurve(CSigCurve const* curve) { ProtocolItemSetStd(m_curve, curve); }
void CProtocolItem::SetStdCurveLimit(CSigCurve const* curve) { ProtocolItemSetStd(m_curveLimit, curve); }

void CProtocolItem::SetValues(float value, float limit, float average, float position, bool measured) {
    m_value = value;
    m_limit = limit;
    m_average = average;
    m_position = position;
    m_measured = measured;
}

void CProtocolItem::SetDefectValues(int defCode, int extCode, int defGroup, int priority) {
    m_defCode = defCode;
    m_extCode = extCode;
    m_defGroup = defGroup;
    m_priority = priority;
}

int CProtocolItem::EvalOK() const {
    int result = -1;
    if (m_evalMode & EvalUpper)
        result = m_limit >= m_value ? 1 : 0;
    if (m_evalMode & EvalLower)
        result = m_value >= m_limit ? 1 : 0;
    return result;
}

CString CProtocolItem::IdentificationString() const {
    wchar_t const* prefix = L"";
    switch (m_type) {
    case TypeValue: prefix = L"V/"; break;
    case TypeSingleCurve: prefix = L"SC/"; break;
    case TypeCurve: prefix = L"C/"; break;
    case TypeNd: prefix = L"ND/"; break;
    case TypeDefect: prefix = L"D/"; break;
    default: break;
    }
    CString text;
    text.Format(L"%s%s/%s/%s/%s/%s", prefix, m_key.Mode(), m_key.Instrument(), m_key.Channel(), m_key.Location(),
                m_key.Parameter());
    // The text is made in a buffer of 150 characters.
    text = text.Left(149);
    for (int i = 1; i < text.GetLength(); ++i)
        if (text[i] == L' ' || text[i] == L':')
            text.SetAt(i, L'_');
    return text;
}

void CProtocolItem::ParseIdentificationString(CString const& text, CString& typeText, CQuinterMFC& key) {
    typeText.Empty();
    key.clear();
    int slash = text.Find(L'/');
    if (slash < 0)
        return;
    typeText = text.Left(slash);
    void (CQuinterMFC::*setters[])(CString const&) = {&CQuinterMFC::Mode, &CQuinterMFC::Instrument,
                                                      &CQuinterMFC::Channel, &CQuinterMFC::Location};
    for (auto setter : setters) {
        const int next = text.Find(L'/', slash + 1);
        if (next < 0)
            return;
        (key.*setter)(text.Mid(slash + 1, next - slash - 1));
        slash = next;
    }
    key.Parameter(text.Mid(slash + 1));
}

CQuinterMFC::Flags CProtocolItem::pattern(CString const& identification) {
    CString typeText;
    CQuinterMFC key;
    ParseIdentificationString(identification, typeText, key);
    return key.pattern();
}

void CProtocolItem::InDateiSchreiben(CFile& file, int layout) const {
    ProtocolItemWriteText(file, m_key.Location());
    ProtocolItemWriteText(file, m_key.Instrument());
    ProtocolItemWriteText(file, m_key.Parameter());
    ProtocolItemWriteText(file, m_key.Mode());
    ProtocolItemWriteText(file, m_key.Channel());
    ProtocolItemWriteU32(file, uint32_t(m_entryNumber));
    ProtocolItemWriteU32(file, uint32_t(m_type));
    if (layout == 0) {
        ProtocolItemWriteU32(file, 0);
        ProtocolItemWriteF32(file, 0);
        ProtocolItemWriteF32(file, 0);
        ProtocolItemWriteU32(file, 0);
    }
    ProtocolItemWriteText(file, m_label);
    ProtocolItemWriteText(file, m_longInstName);
    if (layout == 0) {
        ProtocolItemWriteU32(file, m_measured ? 1 : 0);
        ProtocolItemWriteU32(file, 1);
    } else {
        ProtocolItemWriteU32(file, uint32_t(m_evalMode));
    }
    for (float number : {m_value, m_limit, m_average, m_position})
        ProtocolItemWriteF32(file, number);
    ProtocolItemWriteText(file, m_unit);
    ProtocolItemWriteText(file, m_specification);
    for (int32_t number : {m_defCode, m_extCode, m_defGroup, m_priority})
        ProtocolItemWriteU32(file, uint32_t(number));
}

bool CProtocolItem::AusDateiLesen(CFile& file, int layout) {
    CString location, instrument, parameter, mode, channel;
    for (CString* text : {&location, &instrument, &parameter, &mode, &channel})
        if (!ProtocolItemReadText(file, *text))
            return false;
    m_key.Location(location);
    m_key.Instrument(instrument);
    m_key.Parameter(parameter);
    m_key.Mode(mode);
    m_key.Channel(channel);
    uint32_t words[4];
    if (!ProtocolItemReadU32(file, words[0]) || !ProtocolItemReadU32(file, words[1]))
        return false;
    m_entryNumber = int32_t(words[0]);
    m_type = int32_t(words[1]);
    if (layout == 0)
        for (uint32_t& reserved : words)
            if (!ProtocolItemReadU32(file, reserved))
                return false;
    if (!ProtocolItemReadText(file, m_label) || !ProtocolItemReadText(file, m_longInstName))
        return false;
    if (layout == 0) {
        if (!ProtocolItemReadU32(file, words[0]) || !ProtocolItemReadU32(file, words[1]))
            return false;
        m_measured = words[0] != 0;
    } else {
        if (!ProtocolItemReadU32(file, words[0]))
            return false;
        m_evalMode = int32_t(words[0]);
    }
    for (uint32_t& word : words)
        if (!ProtocolItemReadU32(file, word))
            return false;
    float numbers[4];
    for (int i = 0; i < 4; ++i) {
        uint8_t bytes[4];
        platform::le::PutU32(bytes, words[i]);
        numbers[i] = platform::le::GetF32(bytes);
    }
    m_value = numbers[0];
    m_limit = numbers[1];
    m_average = numbers[2];
    m_position = numbers[3];
    if (!ProtocolItemReadText(file, m_unit) || !ProtocolItemReadText(file, m_specification))
        return false;
    for (uint32_t& word : words)
        if (!ProtocolItemReadU32(file, word))
            return false;
    SetDefectValues(int32_t(words[0]), int32_t(words[1]), int32_t(words[2]), int32_t(words[3]));
    return true;
}

bool CProtocolItem::operator==(CProtocolItem const& other) const {
    return m_type == other.m_type && m_key == other.m_key;
}

bool CProtocolItem::operator<(CProtocolItem const& other) const { return m_type < other.m_type || m_key < other.m_key; }

int CProtocolItem::operator%(CProtocolItem const& other) const {
    if (m_type != other.m_type)
        return m_type > other.m_type ? 1 : -1;
    CString const& (CQuinterMFC::*names[])()
        const = {&CQuinterMFC::Channel, &CQuinterMFC::Instrument, &CQuinterMFC::Location, &CQuinterMFC::Parameter};
    for (auto name : names) {
        const int order = (m_key.*name)().Compare((other.m_key.*name)());
        if (order != 0)
            return order > 0 ? 1 : -1;
    }
    return 0;
}

// ---- CProtocolItemList ----

CProtocolItemList::~CProtocolItemList() {
    for (CProtocolItem* item : m_pool)
        delete item;
    for (auto& group : m_groups)
        for (CProtocolItem* item : group->m_items)
            delete item;
}

CProtocolItem* CProtocolItemList::AddNewItem(CQuinterMFC const& key) {
    CProtocolItem* item = nullptr;
    if (!m_pool.empty()) {
        item = m_pool.back();
        m_pool.pop_back();
    } else {
        item = new CProtocolItem;
    }
    item->CleanEntries();
    item->Quinter(key);
    auto group = m_groups.begin();
    while (group != m_groups.end() && (*group)->m_id != key.Mode())
        ++group;
    if (group == m_groups.end())
        group = m_groups.insert(m_groups.end(), std::make_unique<CIdObList>(key.Mode()));
    (*group)->m_items.push_back(item);
    return item;
}

CProtocolItem* CProtocolItemList::Find(CQuinterMFC const& key) const {
    const bool anyMode = key.Mode() == CQuinterMFC::Asterisk();
    for (auto const& group : m_groups) {
        if (!anyMode && group->m_id != key.Mode())
            continue;
        for (CProtocolItem* item : group->m_items)
            if (item->Quinter().matchesPattern(key))
                return item;
    }
    return nullptr;
}

CProtocolItem* CProtocolItemList::FindOrAdd(CQuinterMFC const& key) {
    if (CProtocolItem* found = Find(key))
        return found;
    return key.isPattern() ? nullptr : AddNewItem(key);
}

bool CProtocolItemList::Passes(CProtocolItem const& item, CQuinterMFC const& patternKey, bool measuredOnly,
                               int typeMask, bool storeOnly, bool testNames) {
    if (measuredOnly && !item.IsMeasured())
        return false;
    if (storeOnly && item.ToStore() == 0)
        return false;
    if ((item.Type() & typeMask) != typeMask)
        return false;
    return !testNames || item.Quinter().matchesPattern(patternKey);
}

void CProtocolItemList::FindItems(std::vector<CProtocolItem const*>& out, CQuinterMFC const& patternKey,
                                  bool measuredOnly, int typeMask, bool storeOnly) const {
    const bool anyMode = patternKey.Mode() == CQuinterMFC::Asterisk();
    for (auto const& group : m_groups) {
        if (!anyMode && group->m_id != patternKey.Mode())
            continue;
        for (CProtocolItem const* item : group->m_items)
            if (Passes(*item, patternKey, measuredOnly, typeMask, storeOnly, true))
                out.push_back(item);
    }
}

CProtocolItemList::Position CProtocolItemList::GetHeadPosition() const {
    Position pos;
    if (m_groups.empty())
        return pos;
    pos.group = m_groups.begin();
    pos.groupSet = true;
    if (!(*pos.group)->m_items.empty()) {
        pos.item = (*pos.group)->m_items.begin();
        pos.itemSet = true;
    }
    NextPositionValid(pos);
    return pos;
}

bool CProtocolItemList::NextPositionValid(Position& pos) const {
    if (pos.groupSet && pos.itemSet)
        return true;
    if (!pos.groupSet)
        return false;
    for (++pos.group; pos.group != m_groups.end(); ++pos.group) {
        if (!(*pos.group)->m_items.empty()) {
            pos.item = (*pos.group)->m_items.begin();
            pos.itemSet = true;
            return true;
        }
    }
    pos.groupSet = false;
    return false;
}

CProtocolItem* CProtocolItemList::GetAt(Position& pos) const {
    return pos.groupSet && pos.itemSet ? *pos.item : nullptr;
}

CProtocolItem* CProtocolItemList::GetNext(Position& pos) const {
    if (!(pos.groupSet && pos.itemSet) && !NextPositionValid(pos))
        return nullptr;
    CProtocolItem* item = *pos.item;
    if (++pos.item == (*pos.group)->m_items.end())
        pos.itemSet = false;
    return item;
}

bool CProtocolItemList::NextPositionLike(Position& pos, CQuinterMFC const& patternKey, bool measuredOnly, int typeMask,
                                         bool storeOnly) const {
    const bool testNames = !patternKey.isTotalPattern();
    while (NextPositionValid(pos)) {
        if (Passes(**pos.item, patternKey, measuredOnly, typeMask, storeOnly, testNames))
            return true;
        GetNext(pos);
    }
    return false;
}

bool CProtocolItemList::RemoveAt(Position& pos, bool deleteItem) {
    if (!pos.groupSet || !pos.itemSet)
        return false;
    CProtocolItem* item = *pos.item;
    pos.item = (*pos.group)->m_items.erase(pos.item);
    if (pos.item == (*pos.group)->m_items.end())
        pos.itemSet = false;
    if (deleteItem)
        delete item;
    else
        m_pool.push_back(item);
    return true;
}

void CProtocolItemList::CleanAll() {
    for (auto& group : m_groups) {
        for (CProtocolItem* item : group->m_items) {
            item->CleanEntries();
            m_pool.push_back(item);
        }
        group->m_items.clear();
    }
}

void CProtocolItemList::ResetAll() {
    for (auto& group : m_groups)
        for (CProtocolItem* item : group->m_items)
            item->ResetValues();
}

int CProtocolItemList::GetCount() const {
    int count = 0;
    for (auto const& group : m_groups)
        count += int(group->m_items.size());
    return count;
}

int CProtocolItemList::GetMeasuredCount() const {
    int count = 0;
    Position pos = GetHeadPosition();
    while (NextPositionLike(pos, CQuinterMFC::TheAsterisks(), true, 0, false)) {
        ++count;
        GetNext(pos);
    }
    return count;
}
