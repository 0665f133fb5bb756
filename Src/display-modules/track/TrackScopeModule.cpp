/*
 * Keeps a map of track entries and draws them as curves in a plot window: measured tracks, limits
 * and learned means. Packets carry a key and perhaps an index, not the values; those are read from
 * the evaluation stores, built into a polygon, grid or array and handed to the view. A step change
 * clears the curves and redraws limits and means for the new mode, and later packets fill the
 * measured tracks. While a curve is registered the view holds its current colour and pane, so both
 * are copied back into the entry before the curve, the window or the saved settings depend on
 * them. Packets are ignored until the window is open and marked ready.
 */
#include "display-modules/track/TrackScopeModule.h"

#include "display-modules/PanoretStrings.h"
#include "display-modules/scope/ScopeModule.h"

#include "display-modules/PanoretStores.h"

#include "evaluation/QEvLearnStore.h"
#include "evaluation/QEvLimitShop.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SimpleDataPacket.h"

#include <algorithm>
#include <cwchar>

namespace panoret {

// Unpacks the key and the optional index from the packet's integers. Returns false, with `out`
// untouched, when there are too few integers for a whole key.
bool ReadTrackPacket(CSimpleDataPacket const& packet, TrackPacket& out) {
    CSimpleParameterPacket const view(packet);
    unsigned const ints = view.NInts();
    if (ints < CClavis::elements)
        return false;
    int six[CClavis::elements];
    for (unsigned i = 0; i < CClavis::elements; ++i)
        six[i] = view.IValue(i);
    out.key = CClavis(six);
    // One integer beyond the key is the index. Only its low 16 bits count, so 0x10005 gives index
    // 5; without that integer the index is 0 and hasIndex tells the two cases apart.
    out.hasIndex = ints > CClavis::elements;
    out.index = out.hasIndex ? (view.IValue(CClavis::elements) & 0xFFFF) : 0;
    return true;
}

}  // namespace panoret

IMPLEMENT_DYNCREATE(CTrackScopeModule, CModule)

namespace {

constexpr int kTrackScopeBitmapId = 12;
// Upper and lower limit bits of the limit shop's evaluation mode.
constexpr int kUpperFound = 2;
constexpr int kLowerFound = 1;

void CopyName(STrackKurve& entry, wchar_t const* name) {
    // wcsncpy writes no terminator when the source fills the given length, so the last element is
    // set by hand. A null name becomes an empty one.
    std::wcsncpy(entry.name, name != nullptr ? name : L"", STrackKurve::kNameCapacity - 1);
    entry.name[STrackKurve::kNameCapacity - 1] = L'\0';
}

void WarnTrackSetting(CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", static_cast<wchar_t const*>(text));
}

// Joins name parts with single blanks. Null and empty parts are skipped before the blank is added,
// so a missing table name leaves no double or leading blank.
void AppendName(CString& name, wchar_t const* part) {
    if (part == nullptr || *part == L'\0')
        return;
    if (!name.IsEmpty())
        name += L" ";
    name += part;
}

}  // namespace

CTrackScopeModule::CTrackScopeModule() : CModule(L"", kTrackScopeBitmapId) {
    // Gives the one curve buffer its size once; HandleTrackPacket has it filled again for each
    // curve it appends.
    m_curveVector.FormatCurve(kCurvePoints, 0.0f, 1.0f);
}

CTrackScopeModule::~CTrackScopeModule() {
    // Set only when Create found a dispatcher and registered the handlers. Without this removal
    // the dispatcher would keep a client that no longer exists.
    if (m_registeredWith != nullptr)
        m_registeredWith->RemoveClient(this);
    if (panoret::ScopeWindows* windows = panoret::GetScopeWindows())
        windows->Forget(*this);
    m_view = nullptr;
    m_frameOpen = false;
    m_ready = false;
}

int CTrackScopeModule::DefaultColour(int type) {
    if (type == typeMeasured)
        return CScopeModule::kMeasuredColour;
    if (type == typeLimit)
        return CScopeModule::kLimitColour;
    return 6;
}

// The mode part of a key has two uses. In the keys of m_tracks it holds the curve type (measured,
// limit, mean), while in keys for the evaluation stores it holds the test mode. This converts
// between them: a packet key takes typeMeasured to find its entry, and an entry key takes the
// current mode to ask a store. The key is passed by value, so the caller's key stays as it was.
CClavis CTrackScopeModule::EntryKey(CClavis key, int type) {
    key.Mode(type);
    return key;
}

// Entries marked removed count as absent. `copy` may be null when only the presence matters, and
// it is written only on success.
bool CTrackScopeModule::FindTrack(CClavis const& key, STrackKurve* copy) const {
    auto const found = m_tracks.find(key);
    if (found == m_tracks.end() || found->second.removed)
        return false;
    if (copy != nullptr)
        *copy = found->second;
    return true;
}

void CTrackScopeModule::AddTrack(CClavis const& key, bool curveTrack) {
    // A default colour is given only to a new entry. One that was merely marked removed still has
    // its colour and pane, so adding it again brings the track back looking as before.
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
    // The view must be asked for colour and pane before the curve is unregistered, as the curve
    // number means nothing to it afterwards.
    if (m_frameOpen && m_view != nullptr && found->second.curve >= 0) {
        found->second.colour = m_view->KurvenFarbe(found->second.curve);
        found->second.pane = m_view->KurvenPane(found->second.curve);
        m_view->KurveAbmelden(found->second.curve);
    }
    found->second.curve = -1;
    // Without `erase` the entry stays in the map as a marker that keeps colour and pane for a
    // later AddTrack. Such entries are skipped when drawing and when the settings are written.
    if (erase)
        m_tracks.erase(found);
    else
        found->second.removed = true;
}

// Makes the next packet of each measured track do a full rebuild (interval, units, name) instead
// of relying on what was stored for earlier data.
void CTrackScopeModule::MarkAllForReload() {
    for (auto& [key, entry] : m_tracks)
        entry.reload = true;
}

// Builds the name from the parts chosen in m_nameFlags, in the fixed order instrument, location,
// channel, parameter, signal. The mode part is not used, so a measured track and its limit differ
// only by suffix: parts "A" and "B" give "A B", and with suffix "lim" "A B lim".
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
    // If the flags choose nothing, or the chosen names are all empty, the location name stands in
    // so that the curve still has a label.
    if (name.IsEmpty())
        AppendName(name, m_instance.LocationName(key.Location()));
    if (suffix != nullptr && *suffix != L'\0') {
        name += L" ";
        name += suffix;
    }
    // Cut to what fits into STrackKurve::name with its terminator. The cut comes after the suffix
    // is added, so a very long name loses its suffix first.
    if (static_cast<unsigned>(name.GetLength()) >= STrackKurve::kNameCapacity)
        name = name.Left(STrackKurve::kNameCapacity - 1);
    return name;
}

// Loads or stores the settings through the same lookup calls, depending on `mode`. The flags that
// are bool members pass through int locals because the lookup works on an int. Without an
// application sea nothing changes.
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
    // The store number is later used as an index, so a negative one is replaced by the default
    // store here, with a warning.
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
        // The list must exist in the sea before lines can be added. If it does not, a line is
        // created under its key and the list is opened a second time.
        if (list.Status() != 1) {
            application->AddListLine(inputKey, L"0");
            list = CResourceList(application, inputKey);
        }
        // The list is rebuilt from the map on each write, so tracks marked removed vanish from the
        // settings. The column numbers used here must match those of the reading loop below.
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
        // The curve type stands in column 6 of the line but is the first part of the key, so the
        // columns are read out of order. If two lines give the same key, the later one replaces
        // the earlier.
        CClavis const key(line->GetInt(6), line->GetInt(0), line->GetInt(1), line->GetInt(2), line->GetInt(3),
                          line->GetInt(4));
        STrackKurve entry;
        entry.curveTrack = line->GetBool(5);
        entry.colour = line->GetInt(7);
        entry.pane = line->GetInt(8);
        // Colour 0 in a line means that none was chosen, and the default of the curve type is
        // used. This comes before the range check, so an empty colour raises no warning.
        if (entry.colour == 0)
            entry.colour = DefaultColour(key.Mode());
        // Values out of range are brought to the nearest limit rather than dropping the track:
        // colour 35 becomes 28 and pane -1 becomes 0. The flag collects all such lines into one
        // warning after the loop.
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

// ---- Module slots -------------------------------------------------------------------------------

void CTrackScopeModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    // The settings are read before the dispatcher is looked up, so the tracks are known even if no
    // commands can be received.
    Informieren(lookup::readonly);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr)
        return;
    CString const client = ClientName();
    dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CTrackScopeModule::OnSetSpecialMode), client,
                          nullptr);
    dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CTrackScopeModule::OnInsertCandidate), client,
                          nullptr);
    dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CTrackScopeModule::OnRefreshReport), client,
                          nullptr);
    dispatcher->AddClient(mcPreferencesChanging, this, AsCommandHandler(&CTrackScopeModule::OnPreferencesChanging),
                          client, nullptr);
    // Remembered so that the destructor removes the client from the same dispatcher it was added
    // to.
    m_registeredWith = dispatcher;
}

void CTrackScopeModule::OnPopupDialog() {
    panoret::PopUpScopeWindow(*this, m_frameOpen, [this] { ViewZeigen(); });
}

void CTrackScopeModule::OnUserIfCommand(int) {
    panoret::ToggleScopeWindow(*this, m_frameOpen, [this] { ViewZeigen(); });
}

void CTrackScopeModule::OnUpdateUserIfCommand(int, CCmdUI* ui) { panoret::CheckScopeWindow(ui, m_frameOpen); }

int CTrackScopeModule::BuildContextMenu(CMenu* menu) { return panoret::AddSourcesMenuItem(menu, CurrentUserLevel()); }

void CTrackScopeModule::ProcessContextMenu(int offset) {
    if (offset == 1)
        ShowDialog();
}

void CTrackScopeModule::ShowDialog() {
    // The dialog changes the tracks of the module, so it opens only from user level 2 upwards. The
    // check stands here because both the context menu and the menu item given to the view end in
    // this method.
    if (CurrentUserLevel() < 2)
        return;
    if (panoret::ScopeWindows* windows = panoret::GetScopeWindows())
        windows->ShowTrackChoice(*this);
    else
        WarnTrackSetting(Name() + L": no window library loaded (PanoretUi); the track-choice dialog cannot open.");
}

// ---- Commands -----------------------------------------------------------------------------------

long CTrackScopeModule::OnSetSpecialMode(unsigned long number, void const*, wchar_t const*, void const*) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    // Number 1 connects the data input and opens the window if the preferences ask for it. Numbers
    // 3 and 4 both save the settings, and 4 also stores the window's open state and position.
    // Other numbers do nothing.
    if (number == 1) {
        if (auto* wire = dynamic_cast<CModuleInputWire*>(SubModules().FindModule(L"Input", nullptr, 0)))
            wire->Connect(this, AsCommandHandler(&CTrackScopeModule::OnTrackData), UserIfName(), nullptr);
        if (preferences != nullptr && preferences->LookupGetBool(Key(L"-BeimStartOffen"), 0, false))
            ViewZeigen();
        return 0;
    }
    if (number != 3 && number != 4)
        return 0;
    if (m_frameOpen && m_view != nullptr) {
        m_view->EinstellungenSpeichern(Name());
        // Must come before Informieren writes the list below, or colours and panes changed in the
        // plot would be lost. The curves go on living, so their numbers are kept.
        ReadBackColours(false);
    }
    if (number == 4) {
        if (preferences != nullptr)
            preferences->LookupSetBool(Key(L"-BeimStartOffen"), m_frameOpen, 0);
        if (m_frameOpen)
            if (panoret::ScopeWindows* windows = panoret::GetScopeWindows())
                windows->SavePosition(*this);
    }
    Informieren(lookup::write);
    return 0;
}

long CTrackScopeModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // A new candidate starts with empty curves. The print texts are set again without a mode name,
    // as no step of it has been reported yet.
    ClearCurves();
    if (m_frameOpen)
        SetPrintTexts(false);
    return 0;
}

long CTrackScopeModule::OnRefreshReport(unsigned long number, void const*, wchar_t const*, void const*) {
    // A report on another mode than the one on display is ignored.
    if (static_cast<int>(number) != m_currentMode)
        return 0;
    if (!m_frameOpen || m_view == nullptr) {
        // With no window there is nothing to draw on; the entries are marked so that they are
        // rebuilt once data arrives in an open window.
        MarkAllForReload();
        return 0;
    }
    CQEvValueStore* values = panoret::DefaultStore<CQEvValueStore>();
    // Showing a limit or mean may change the map's values but never its keys.
    for (auto& [key, entry] : m_tracks) {
        int const type = key.Mode();
        if (entry.removed)
            continue;
        // Measured scalar tracks are not redrawn here; they are drawn as their packets arrive.
        // Curve tracks are built anew from the whole store contents, and an empty result leaves
        // the present curve alone.
        if (type == typeMeasured && entry.curveTrack) {
            if (values == nullptr)
                continue;
            CClavis const current = EntryKey(key, m_currentMode);
            CVisDataArray& array = ArrayOf(key);
            if (values->TrackCurveStore().GenerateCurveArray(QClavis(current.Base()), array) < 1)
                continue;
            array.SetName(BuildCurveName(key, nullptr));
            ShowCurve(entry, array, true);
        } else if (type == typeLimit || type == typeLimit2) {
            ShowLimit(key, m_currentMode, false);
        } else if (type == typeMean) {
            ShowLearnMean(key, m_currentMode);
        }
    }
    if (m_frameOpen)
        SetPrintTexts(true);
    return 0;
}

long CTrackScopeModule::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    panoret::ScopeWindows* windows = panoret::GetScopeWindows();
    // Number 0 comes before the preferences change and number 1 after it. First the open state,
    // position and view settings are saved under the old preferences and packets are held off by
    // m_ready; then the new preferences decide whether the window is reloaded, opened or closed.
    if (number == 0) {
        m_ready = false;
        if (preferences != nullptr)
            preferences->LookupSetBool(Key(L"-BeimStartOffen"), m_frameOpen, 0);
        if (m_frameOpen) {
            if (windows != nullptr)
                windows->SavePosition(*this);
            if (m_view != nullptr)
                m_view->EinstellungenSpeichern(Name());
        }
    } else if (number == 1) {
        bool const open = preferences != nullptr && preferences->LookupGetBool(Key(L"-BeimStartOffen"), 0, false);
        if (open && m_frameOpen) {
            if (windows != nullptr)
                windows->LoadPosition(*this);
            if (m_view != nullptr)
                m_view->EinstellungenLaden(Name());
            // Data that came while m_ready was off was not drawn, so each track must be rebuilt in
            // full before packets may append to it again.
            MarkAllForReload();
            m_ready = m_view != nullptr;
        } else if (open) {
            ViewZeigen();
        } else if (m_frameOpen && windows != nullptr) {
            windows->Close(*this);
        }
    }
    return 0;
}

// ---- Packets ------------------------------------------------------------------------------------

long CTrackScopeModule::OnTrackData(unsigned long, void const* data, wchar_t const*, void const*) {
    // Returns 0 when there is no data or the packet holds no whole key. A 1 means that the packet
    // was readable, not that something was drawn.
    if (data == nullptr)
        return 0;
    panoret::TrackPacket packet;
    if (!panoret::ReadTrackPacket(*static_cast<CSimpleDataPacket const*>(data), packet))
        return 0;
    HandleTrackPacket(packet);
    return 1;
}

void CTrackScopeModule::HandleTrackPacket(panoret::TrackPacket const& packet) {
    if (!m_ready || !m_frameOpen || m_view == nullptr)
        return;
    CClavis const& key = packet.key;
    int const mode = key.Mode();
    if (packet.StepChange()) {
        // A repeated report of the current mode must not wipe curves that are already filling.
        if (mode == m_currentMode)
            return;
        m_currentMode = mode;
        ClearCurves();
        // The x axis waits for the first scalar track of the new step, because its interval is not
        // known before data arrives.
        m_autoXPending = m_autoX;
        // The keys are gathered first and drawn afterwards, so no drawing runs inside the loop
        // over the map.
        std::vector<CClavis> limits, means;
        for (auto const& [entryKey, entry] : m_tracks) {
            if (entryKey.Mode() == typeLimit || entryKey.Mode() == typeLimit2)
                limits.push_back(entryKey);
            else if (entryKey.Mode() == typeMean)
                means.push_back(entryKey);
        }
        for (CClavis const& limit : limits)
            ShowLimit(limit, m_currentMode, true);
        for (CClavis const& mean : means)
            ShowLearnMean(mean, m_currentMode);
        return;
    }
    // Packets carry the test mode in their key but the map is sorted by curve type, hence the
    // exchange of the mode part. Tracks that nobody added end here.
    auto const found = m_tracks.find(EntryKey(key, typeMeasured));
    if (found == m_tracks.end() || found->second.removed)
        return;
    STrackKurve& entry = found->second;
    CQEvValueStore* values = panoret::DefaultStore<CQEvValueStore>();
    if (values == nullptr)
        return;
    // A full rebuild is needed after a reload mark, when the view has no curve for the entry, or
    // when the entry was last drawn for another mode. Otherwise the stored interval still holds
    // and curve tracks need only the new curve.
    bool const rebuild = entry.reload || entry.curve < 0 || entry.mode != mode;
    if (entry.curveTrack) {
        CQEvTrackCurveStore const& store = values->TrackCurveStore();
        CVisDataArray& array = ArrayOf(found->first);
        QClavis const trackKey(key.Base());
        if (rebuild) {
            if (store.GenerateCurveArray(trackKey, array) < 1)
                return;
            array.SetName(BuildCurveName(key, nullptr));
            CTriggerStore::CInterval interval;
            // The interval only serves the stored range, the name and the axis. If it cannot be
            // had, the array is still drawn and the entry keeps its old range.
            if (store.GetTrackInterval(trackKey, interval) >= 0) {
                entry.xStart = interval.start();
                entry.xStep = interval.step();
                entry.xStop = interval.stop();
                CopyName(entry, array.Name());
                if (m_autoX)
                    m_view->SkalierungSetzen(2, entry.xStart, entry.xStop);
            }
            ShowCurve(entry, array, true);
        } else {
            // Adds just the curve named by the packet's index. The array has to hold the earlier
            // curves for this, which is why each curve track owns its array instead of sharing a
            // buffer.
            float position = 0.0f;
            if (!store.GetCurve(trackKey, packet.index, m_curveVector, position))
                return;
            array.AddVector(m_curveVector, position);
            array.ArrayCompleted();
            ShowCurve(entry, array, false);
        }
        entry.mode = mode;
        entry.reload = false;
        return;
    }
    // The build works on a copy, which carries the name and the multidimensional mark to
    // ShowScalarTrack. When the build fails, nothing is drawn and the entry keeps its reload mark,
    // so the next packet tries again.
    STrackKurve copy = entry;
    if (!BuildScalarTrack(key, rebuild, copy))
        return;
    ShowScalarTrack(entry, copy, false);
    // Only the first scalar track drawn after a step change sets the axis; later tracks leave it,
    // so that the scale does not jump with each packet. The range in `entry` is current because
    // BuildScalarTrack writes it into the map as well.
    if (m_autoXPending) {
        m_view->SkalierungSetzen(1, entry.xStart, entry.xStop);
        m_autoXPending = false;
    }
    entry.mode = mode;
    entry.reload = false;
}

// Fills m_grid for a track of more than one dimension, else m_trackPolygon, and describes the
// result in `copy`. `key` carries the test mode. Both buffers are shared by all tracks, so the
// result must be drawn before the next build. Returns false when the store has nothing to draw.
bool CTrackScopeModule::BuildScalarTrack(CClavis const& key, bool rebuild, STrackKurve& copy) {
    CQEvValueStore* values = panoret::DefaultStore<CQEvValueStore>();
    if (values == nullptr)
        return false;
    CQEvTrackScalarStore const& store = values->TrackScalarStore();
    QClavis const trackKey(key.Base());
    auto const found = m_tracks.find(EntryKey(key, typeMeasured));
    if (store.GetTrackDimension(trackKey) > 1) {
        if (store.GenerateArrayData(trackKey, 0, m_grid) < 1)
            return false;
        copy.multidimensional = true;
        m_grid.SetName(BuildCurveName(key, nullptr));
        copy.xStart = m_grid.XRange().first;
        copy.xStop = m_grid.XRange().second;
        // A grid of no columns keeps the step it had.
        if (m_grid.XLen() > 0)
            copy.xStep = (copy.xStop - copy.xStart) / static_cast<float>(m_grid.XLen());
        CopyName(copy, m_grid.Name());
        if (found != m_tracks.end()) {
            found->second.xStart = copy.xStart;
            found->second.xStep = copy.xStep;
            found->second.xStop = copy.xStop;
            CopyName(found->second, m_grid.Name());
        }
        return true;
    }
    // Only interval, units and name depend on `rebuild`; the points are read from the store each
    // time. Without a rebuild the start and step come from the map entry, so a track that has no
    // entry cannot be built that way.
    if (rebuild) {
        CTriggerStore::CInterval interval;
        if (store.GetTrackInterval(trackKey, interval) < 0)
            return false;
        store.SetTrackPolygonUnits(trackKey, m_trackPolygon);
        m_trackPolygon.SetName(BuildCurveName(key, nullptr));
        copy.xStart = interval.start();
        copy.xStep = interval.step();
        copy.xStop = interval.stop();
        CopyName(copy, m_trackPolygon.Name());
        if (found != m_tracks.end()) {
            found->second.xStart = copy.xStart;
            found->second.xStep = copy.xStep;
            found->second.xStop = copy.xStop;
            CopyName(found->second, m_trackPolygon.Name());
        }
    } else {
        if (found == m_tracks.end())
            return false;
        copy.xStart = found->second.xStart;
        copy.xStep = found->second.xStep;
    }
    return store.GeneratePolygonData(trackKey, 0, m_trackPolygon) >= 1;
}

// ---- Drawing ------------------------------------------------------------------------------------

void CTrackScopeModule::ShowScalarTrack(STrackKurve& entry, STrackKurve const& built, bool flag) {
    // The items carry the name the build just made (a new track has no other yet).
    m_trackPolygon.SetName(built.name);
    if (!built.multidimensional) {
        ShowCurve(entry, m_trackPolygon, flag);
        return;
    }
    // A track of more dimensions has no line: without grids it shows nothing.
    if (m_multidim) {
        m_grid.SetName(built.name);
        ShowCurve(entry, m_grid, flag);
    }
}

void CTrackScopeModule::ShowCurve(STrackKurve& entry, CVisDataItem const& data, bool flag) {
    if (m_view == nullptr)
        return;
    // A curve number below 0 means that the view does not know the curve yet, so it is registered
    // with the entry's colour and pane; after that only new data is sent. The view reports data it
    // cannot plot by throwing an int. If registering throws, the number is still below 0 and
    // Withdraw just leaves it so.
    try {
        if (entry.curve < 0)
            entry.curve = m_view->NeueKurveAnmelden(&data, true, entry.colour, entry.pane, -1);
        else
            m_view->NeueDaten(entry.curve, &data, flag);
    } catch (int) {
        // The plot cannot show it: the curve starts afresh with the next data.
        Withdraw(entry);
    }
}

// Takes the curve out of the view but keeps the entry, with the colour and pane the curve last
// had. The next ShowCurve registers it again with these. Calling it for an entry without a curve
// does no harm.
void CTrackScopeModule::Withdraw(STrackKurve& entry) {
    if (entry.curve >= 0 && m_view != nullptr) {
        entry.colour = m_view->KurvenFarbe(entry.curve);
        entry.pane = m_view->KurvenPane(entry.curve);
        m_view->KurveAbmelden(entry.curve);
    }
    entry.curve = -1;
}

void CTrackScopeModule::ShowLimit(CClavis const& key, int mode, bool afterStepChange) {
    auto const found = m_tracks.find(key);
    // Curve tracks have no limits, so such an entry is left as it is.
    if (found == m_tracks.end() || found->second.removed || found->second.curveTrack)
        return;
    STrackKurve& entry = found->second;
    CQEvValueStore* values = panoret::DefaultStore<CQEvValueStore>();
    CQEvLearnStore* learn = panoret::DefaultStore<CQEvLearnStore>();
    int result = 0;
    if (values != nullptr && learn != nullptr) {
        CQEvLimitShop const shop(*values, *learn);
        result = shop.RetrieveSvTrackLimit(QClavis(EntryKey(key, mode).Base()), m_upperPolygon, m_lowerPolygon,
                                           afterStepChange);
        QClavis const trackKey(EntryKey(key, mode).Base());
        // The result is a sum of bits: 3 means that both limits were found, 2 only the upper, 1
        // only the lower and 0 none. Each polygon is prepared only if its bit is set, since it may
        // otherwise hold points of another track.
        if ((result & kUpperFound) != 0) {
            values->TrackScalarStore().SetTrackPolygonUnits(trackKey, m_upperPolygon);
            m_upperPolygon.SetName(BuildCurveName(key, L"lim"));
        }
        if ((result & kLowerFound) != 0) {
            values->TrackScalarStore().SetTrackPolygonUnits(trackKey, m_lowerPolygon);
            m_lowerPolygon.SetName(BuildCurveName(key, L"llim"));
        }
    }
    int const type = key.Mode();
    if (type == typeLimit || type == typeLimit2) {
        // The upper limit when the track has one, else the lower; a limit of no points is no curve.
        CVisDataPolygon const* limit = (result & kUpperFound) != 0   ? &m_upperPolygon
                                       : (result & kLowerFound) != 0 ? &m_lowerPolygon
                                                                     : nullptr;
        if (limit != nullptr && limit->NPoints() > 0)
            ShowCurve(entry, *limit, true);
        else
            Withdraw(entry);
    }
    entry.mode = mode;
    entry.reload = false;
}

void CTrackScopeModule::ShowLearnMean(CClavis const& key, int mode) {
    auto const found = m_tracks.find(key);
    if (found == m_tracks.end() || found->second.removed)
        return;
    STrackKurve& entry = found->second;
    // The store number is a setting and may lie beyond the stores that exist. In that case the
    // curve is left as it is.
    auto& server = CEvStoreServer<CQEvLearnStore>::Object();
    CQEvLearnStore* learn =
        static_cast<unsigned>(m_meanStore) < server.MaxIndex() ? server.Store(m_meanStore) : nullptr;
    if (learn != nullptr) {
        // m_lowerPolygon serves as a scratch buffer here too, so it is emptied first to drop the
        // points of a limit or another mean.
        m_lowerPolygon.StartPolygon(0);
        if (learn->ScalarTrackLearnMachine().GeneratePolygon(QClavis(EntryKey(key, mode).Base()), &m_lowerPolygon, 0) &&
            m_lowerPolygon.NPoints() > 0) {
            // Store 0 gives the plain suffix "mean"; for any other store its own name shows where
            // the mean comes from.
            CString const suffix = m_meanStore != 0 ? server.StoreName(m_meanStore) : CString(L"mean");
            m_lowerPolygon.SetName(BuildCurveName(key, suffix));
            ShowCurve(entry, m_lowerPolygon, true);
        } else {
            Withdraw(entry);
        }
    }
    entry.mode = mode;
    entry.reload = false;
}

// Draws one entry from the stores at once, without waiting for its next packet. A negative `mode`
// stands for the current one. Curve tracks are left to HandleTrackPacket and OnRefreshReport.
void CTrackScopeModule::ShowTrackNow(CClavis const& key, int mode) {
    auto const found = m_tracks.find(key);
    if (found == m_tracks.end() || found->second.removed || found->second.curveTrack)
        return;
    int const shown = mode < 0 ? m_currentMode : mode;
    int const type = key.Mode();
    if (type == typeMeasured) {
        STrackKurve& entry = found->second;
        STrackKurve copy = entry;
        if (m_frameOpen && BuildScalarTrack(EntryKey(key, shown), entry.reload, copy))
            ShowScalarTrack(entry, copy, true);
    } else if (type == typeLimit || type == typeLimit2) {
        if (m_frameOpen)
            ShowLimit(key, m_currentMode, false);
    } else if (type == typeMean) {
        if (m_frameOpen)
            ShowLearnMean(key, m_currentMode);
    }
    // The entry may have been the one drawn: look it up again.
    auto const again = m_tracks.find(key);
    if (again != m_tracks.end()) {
        again->second.mode = shown;
        again->second.reload = false;
    }
}

// Empties the curves but leaves them registered, so that they keep their numbers, colours and
// panes for the next data. A scalar curve is given a polygon without points and a curve track is
// wiped through its pane. Without a window only the reload marks are set.
void CTrackScopeModule::ClearCurves() {
    if (!m_frameOpen || m_view == nullptr) {
        MarkAllForReload();
        return;
    }
    CVisDataPolygon const empty;
    for (auto& [key, entry] : m_tracks) {
        if (entry.curve < 0)
            continue;
        entry.colour = m_view->KurvenFarbe(entry.curve);
        entry.pane = m_view->KurvenPane(entry.curve);
        if (entry.curveTrack) {
            m_view->KurvenPaneWischen(entry.curve);
        } else {
            try {
                m_view->NeueDaten(entry.curve, &empty, false);
            } catch (int) {
                // If the view refuses even the empty polygon, the curve is withdrawn and
                // registered afresh with its next data.
                Withdraw(entry);
            }
        }
    }
    MarkAllForReload();
}

// Copies colour and pane from the view into the entries. `forget` is for a window that is going
// away: curve numbers belong to that view, so they are reset and a later window registers the
// curves anew.
void CTrackScopeModule::ReadBackColours(bool forget) {
    for (auto& [key, entry] : m_tracks) {
        if (entry.curve < 0)
            continue;
        if (m_view != nullptr) {
            entry.colour = m_view->KurvenFarbe(entry.curve);
            entry.pane = m_view->KurvenPane(entry.curve);
        }
        if (forget)
            entry.curve = -1;
    }
}

CVisDataArray& CTrackScopeModule::ArrayOf(CClavis const& key) {
    // The array is filed under the measured key, whatever mode `key` carries, so packets of
    // different modes share one array per track. It is created on first use.
    auto& array = m_arrays[EntryKey(key, typeMeasured)];
    if (!array)
        array = std::make_unique<CVisDataArray>();
    return *array;
}

// ---- Window -------------------------------------------------------------------------------------

void CTrackScopeModule::SetPrintTexts(bool withMode) {
    if (!m_frameOpen || m_view == nullptr)
        return;
    CString subtitle;
    subtitle.Format(L"%s %s", static_cast<wchar_t const*>(McGetType()), static_cast<wchar_t const*>(McGetSerial()));
    // The mode name is left out for a new candidate, and a mode without a name in the tables gives
    // an empty text instead of a null pointer.
    wchar_t const* mode = withMode ? m_instance.ModeName(m_currentMode) : nullptr;
    m_view->DruckTexteSetzen(UserIfName(), subtitle, CString(mode != nullptr ? mode : L""));
}

void CTrackScopeModule::ViewZeigen() {
    panoret::ScopeWindows* windows = panoret::GetScopeWindows();
    if (windows == nullptr) {
        WarnTrackSetting(Name() + L": no window library loaded (PanoretUi); the track scope window cannot open.");
        return;
    }
    // At most one window exists per module; a second call brings the open one to the front.
    if (m_frameOpen) {
        windows->BringToFront(*this);
        return;
    }
    panoret::ScopeView* view = windows->Open(*this, UserIfName());
    if (view == nullptr) {
        m_frameOpen = false;
        m_view = nullptr;
        return;
    }
    // Both members must be set before SetPrintTexts, which returns at once without them. m_ready
    // stays false until the end, so packets that arrive during the set-up are not drawn into a
    // half-prepared view.
    m_frameOpen = true;
    m_view = view;
    SetPrintTexts(true);
    m_view->EinstellungenLaden(Name());
    m_view->BesitzerMenuepunktSetzen([this] { ShowDialog(); }, PanoretLoadString(panoret_text::DataSourcesMenu));
    m_view->VorbereitenFuerTracks();
    windows->PumpPaintMessages();
    // The frame may have gone while its paint messages ran.
    if (!m_frameOpen)
        return;
    m_ready = true;
}

// Must be called while the view still exists, since colours, panes and settings are read from it
// before the pointer is dropped. m_ready goes first so that no packet is drawn meanwhile.
void CTrackScopeModule::BeiFrameAbleben() {
    m_ready = false;
    m_frameOpen = false;
    ReadBackColours(true);
    panoret::ScopeWindows* windows = panoret::GetScopeWindows();
    // If the window goes because the program ends, it is to open again at the next start and 1 is
    // stored; if it was closed while the program runs on, 0 is stored.
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetInt(Key(L"-BeimStartOffen"), windows != nullptr && windows->NowExit() ? 1 : 0, 0);
    if (m_view != nullptr)
        m_view->EinstellungenSpeichern(Name());
    m_view = nullptr;
}
