#include "display-modules/track/TrackScopeModule.h"

#include "display-modules/scope/ScopeModule.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SimpleDataPacket.h"

#include <algorithm>
#include <cwchar>

namespace panoret {

bool ReadTrackPacket(CSimpleDataPacket const& packet, TrackPacket& out) {
    CSimpleParameterPacket const view(packet);
    unsigned const ints = view.NInts();
    if (ints < CClavis::elements)
        return false;
    int six[CClavis::elements];
    for (unsigned i = 0; i < CClavis::elements; ++i)
        six[i] = view.IValue(i);
    out.key = CClavis(six);
    out.hasIndex = ints > CClavis::elements;
    out.index = out.hasIndex ? (view.IValue(CClavis::elements) & 0xFFFF) : 0;
    return true;
}

}  // namespace panoret

namespace {

void WarnTrackSetting(CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", static_cast<wchar_t const*>(text));
}

void AppendName(CString& name, wchar_t const* part) {
    if (part == nullptr || *part == L'\0')
        return;
    if (!name.IsEmpty())
        name += L" ";
    name += part;
}

}  // namespace

CTrackScopeModule::CTrackScopeModule() = default;
CTrackScopeModule::~CTrackScopeModule() = default;

int CTrackScopeModule::DefaultColour(int type) {
    if (type == typeMeasured)
        return CScopeModule::kMeasuredColour;
    if (type == typeLimit)
        return CScopeModule::kLimitColour;
    return 6;
}

CClavis CTrackScopeModule::EntryKey(CClavis key, int type) {
    key.Mode(type);
    return key;
}

bool CTrackScopeModule::FindTrack(CClavis const& key, STrackKurve* copy) const {
    auto const found = m_tracks.find(key);
    if (found == m_tracks.end() || found->second.removed)
        return false;
    if (copy != nullptr)
        *copy = found->second;
    return true;
}

void CTrackScopeModule::AddTrack(CClavis const& key, bool curveTrack) {
    auto [at, made] = m_tracks.try_emplace(key);
    if (made)
        at->second.colour = DefaultColour(key.Mode());
    at->second.curveTrack = curveTrack;
    at->second.removed = false;
}

void CTrackScopeModule::RemoveTrack(CClavis const& key, bool erase) {
    auto const found = m_tracks.find(key);
    if (found == m_tracks.end())
        return;
    found->second.curve = -1;
    if (erase)
        m_tracks.erase(found);
    else
        found->second.removed = true;
}

void CTrackScopeModule::MarkAllForReload() {
    for (auto& [key, entry] : m_tracks)
        entry.reload = true;
}

CString CTrackScopeModule::BuildCurveName(CClavis const& key, wchar_t const* suffix) const {
    CString name;
    if ((m_nameFlags & nameInstrument) != 0)
        AppendName(name, m_instance.InstrumentName(key.Instrument()));
    if ((m_nameFlags & nameLocation) != 0)
        AppendName(name, m_instance.LocationName(key.Location()));
    if ((m_nameFlags & nameChannel) != 0)
        AppendName(name, m_instance.ChannelName(key.Channel()));
    if ((m_nameFlags & nameParameter) != 0)
        AppendName(name, m_instance.InstrumentParamName(key.Parameter()));
    if ((m_nameFlags & nameSensor) != 0)
        AppendName(name, m_instance.ApplicationSignalName(key.Sensor()));
    name.Trim();
    if (name.IsEmpty())
        AppendName(name, m_instance.LocationName(key.Location()));
    if (suffix != nullptr && *suffix != L'\0') {
        name += L" ";
        name += suffix;
    }
    if (static_cast<unsigned>(name.GetLength()) >= STrackKurve::kNameCapacity)
        name = name.Left(STrackKurve::kNameCapacity - 1);
    return name;
}

void CTrackScopeModule::Informieren(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    int flags = m_nameFlags;
    application->LookupInt(mode, Key(L"-NamenBildenAus"), flags, 0);
    m_nameFlags = flags;
    int autoX = m_autoX ? 1 : 0;
    application->LookupInt(mode, Key(L"-AutoXAchse"), autoX, 0);
    m_autoX = autoX != 0;
    application->LookupInt(mode, Key(L"-WelcherMittelwert"), m_meanStore, 0);
    if (m_meanStore < 0) {
        WarnTrackSetting(Key(L"-WelcherMittelwert") + L": a negative learn store; the default store is used.");
        m_meanStore = 0;
    }
    int multidim = m_multidim ? 1 : 0;
    application->LookupInt(mode, Key(L"-ZeigeMehrdimTracks"), multidim, 0);
    m_multidim = multidim != 0;

    CString const inputKey = Key(L"-Input");
    if (mode == lookup::write) {
        CResourceList list(application, inputKey);
        if (list.Status() != 1) {
            application->AddListLine(inputKey, L"0");
            list = CResourceList(application, inputKey);
        }
        list.RemoveAll();
        for (auto const& [key, entry] : m_tracks) {
            if (entry.removed)
                continue;
            CResourceEntry* line = list.AddLineHead();
            if (line == nullptr)
                continue;
            line->SetInt(key.Instrument(), 0);
            line->SetInt(key.Channel(), 1);
            line->SetInt(key.Location(), 2);
            line->SetInt(key.Parameter(), 3);
            line->SetInt(key.Sensor(), 4);
            line->SetBool(entry.curveTrack, 5);
            line->SetInt(key.Mode(), 6);
            line->SetInt(entry.colour, 7);
            line->SetInt(entry.pane, 8);
        }
        if (CResourceEntry* comment = list.AddLineHead())
            comment->SetToComment(kInputComment);
        return;
    }
    CResourceList list(static_cast<CResourceSea const*>(application), inputKey);
    bool faulty = false;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CClavis const key(line->GetInt(6), line->GetInt(0), line->GetInt(1), line->GetInt(2), line->GetInt(3),
                          line->GetInt(4));
        STrackKurve entry;
        entry.curveTrack = line->GetBool(5);
        entry.colour = line->GetInt(7);
        entry.pane = line->GetInt(8);
        if (entry.colour == 0)
            entry.colour = DefaultColour(key.Mode());
        if (entry.colour < 0 || entry.colour >= CScopeModule::kColours || entry.pane < 0 ||
            entry.pane >= CScopeModule::kPanes) {
            faulty = true;
            entry.colour = std::clamp(entry.colour, 0, CScopeModule::kColours - 1);
            entry.pane = std::clamp(entry.pane, 0, CScopeModule::kPanes - 1);
        }
        m_tracks[key] = entry;
    }
    if (faulty)
        WarnTrackSetting(inputKey +
                         L": colours lie from 0 to 28 and panes from 0 to 11; lines outside were brought into range.");
}
