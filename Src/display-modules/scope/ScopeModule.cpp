/*
 * Shows the signals of chosen data sources as curves or grids in a scope window and keeps colour,
 * pane and visibility for each curve. Input wires pass trains to OnTrainData, which follows the
 * test step and gives readable signals to Datenverarbeitung; the samples go into m_curveItem or
 * m_gridItem and through KurveZeichnen to the view. m_registry ties a clavis to its settings and
 * to the curve's number in the view. FindeKurve returns copies, so a change counts only after
 * SetzeKurve. The registered ScopeWindows opens the window, and m_viewReady lets trains through
 * once it is set up.
 */
#include "display-modules/scope/ScopeModule.h"

#include "display-modules/PanoretStrings.h"

#include "module-framework/BufferWire.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/TestRunState.h"
#include "module-framework/TrainWires.h"
#include "module-framework/WindowSlots.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CScopeModule, CModule)

namespace {

// Null while no window library is registered. Nothing here owns the object, so it has to outlive
// its registration.
std::atomic<panoret::ScopeWindows*> g_scopeWindows{nullptr};

constexpr int kScopeBitmapId = 12;
constexpr int kWireBitmapId = 73;
constexpr unsigned kNameBuffer = 200;
wchar_t const kWireClass[] = L"CtMultitrackWire";
wchar_t const kWireName[] = L"DynInput";

// X units whose scale factor is the reciprocal of the train's: s, rev, degree and radian.
bool ReciprocalUnit(unsigned unit) {
    return unit == CMeasuringUnit::muSecond || unit == CMeasuringUnit::muRevolution ||
           unit == CMeasuringUnit::muDegree || unit == CMeasuringUnit::muRadian;
}

// A null name becomes an empty one. wcsncpy writes no closing null when the name fills the space,
// so the last character is set by hand and longer names are cut.
void CopyName(CScopeModule::KvEintrag_t& entry, wchar_t const* name) {
    std::wcsncpy(entry.name, name != nullptr ? name : L"", CScopeModule::kNameCapacity - 1);
    entry.name[CScopeModule::kNameCapacity - 1] = L'\0';
}

template <class T>
T const* WagonObject(CTrain const& train, T& scratch) {
    // The result is null when the train has no wagon of this type. Callers pass a member as
    // scratch, so an object read into it outlives the call.
    CTrain::SWagon const* cursor = train.begin();
    CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<T>::id(), cursor);
    return wagon != train.end() ? CWagonBuffer<T>::Get(wagon, scratch) : nullptr;
}

bool HasWagon(CTrain const& train, uint32_t id) {
    CTrain::SWagon const* cursor = train.begin();
    return train.find_id(id, cursor) != train.end();
}

// The part's name, empty when the parameter tables have none.
void AppendPart(wchar_t* buffer, wchar_t const* part) {
    if (part == nullptr || *part == L'\0')
        return;
    size_t length = std::wcslen(buffer);
    // A blank separates the parts. The buffer has 200 characters, so at most 199 are filled and
    // the rest of a long name is cut, which leaves room for the closing null.
    if (length > 0 && length < kNameBuffer - 1)
        buffer[length++] = L' ';
    for (; *part != L'\0' && length < kNameBuffer - 1; ++part)
        buffer[length++] = *part;
    buffer[length] = L'\0';
}

void Warn(CString const& text) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s\n", static_cast<wchar_t const*>(text));
}

}  // namespace

namespace panoret {

ScopeFrameOwner::~ScopeFrameOwner() = default;
ScopeView::~ScopeView() = default;
ScopeWindows::~ScopeWindows() = default;

void RegisterScopeWindows(ScopeWindows* windows) { g_scopeWindows = windows; }

ScopeWindows* GetScopeWindows() { return g_scopeWindows.load(); }

void PopUpScopeWindow(ScopeFrameOwner& owner, bool frameOpen, std::function<void()> const& open) {
    nodara::PopUpWindow(GetScopeWindows(), owner, frameOpen, open);
}

void ToggleScopeWindow(ScopeFrameOwner& owner, bool frameOpen, std::function<void()> const& open) {
    nodara::ToggleWindow(GetScopeWindows(), owner, frameOpen, open);
}

void CheckScopeWindow(CCmdUI* ui, bool frameOpen) { nodara::CheckWindow(GetScopeWindows(), ui, frameOpen); }

// Returns the number of items added, 0 or 1. That one item is offset 1 in ProcessContextMenu, and
// the level limit is the same as in ZeigeDatenquellenDialog.
int AddSourcesMenuItem(CMenu* menu, int userLevel) {
    ScopeWindows* windows = GetScopeWindows();
    if (menu == nullptr || windows == nullptr || userLevel < 2)
        return 0;
    windows->AddSourcesMenuItem(menu, PanoretLoadString(panoret_text::DataSourcesMenu));
    return 1;
}

}  // namespace panoret

// OnTrainData later asks m_state for the state of the machine registered here.
CScopeModule::CScopeModule() : CModule(L"", kScopeBitmapId) { m_state.Register(CModeMachine::ModeMachine()); }

CScopeModule::~CScopeModule() {
    // The dispatcher goes first, so no command reaches a module that is half gone.
    // m_registeredWith is set only when Create found a dispatcher.
    if (m_registeredWith != nullptr)
        m_registeredWith->RemoveClient(this);
    if (panoret::ScopeWindows* windows = panoret::GetScopeWindows())
        windows->Forget(*this);
    // With these flags down OnTrainData returns at once, should a train still arrive before the
    // wires are suspended.
    m_view = nullptr;
    m_frameOpen = false;
    m_viewReady = false;
    // The wires go with the sub-modules after this object's members: none passes a train on.
    CModuleList& subModules = SubModules();
    for (POSITION position = subModules.GetHeadPosition(); position != nullptr;)
        if (auto* wire = dynamic_cast<CtInputWire*>(subModules.GetNextModule(position)))
            wire->SuspendTraffic(true);
}

void CScopeModule::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    Informieren(lookup::readonly);
    InformierenKurven(lookup::readonly);
    CCommandDispatcher* dispatcher = CommandDispatcher();
    // Without a dispatcher the module gets its settings but no commands, so its inputs are not
    // restored and its settings are not saved by a special mode.
    if (dispatcher == nullptr)
        return;
    CString const client = ClientName();
    auto const remove = AsCommandHandler(&CScopeModule::OnRemoveCandidate);
    dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CScopeModule::OnSpecialMode), client, nullptr);
    dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CScopeModule::OnInsertCandidate), client, nullptr);
    dispatcher->AddClient(mcRemoveCandidate, this, remove, client, nullptr);
    // An aborted run ends in the same way as a removed candidate: both lead to BeiPrueflaufEnde.
    dispatcher->AddClient(mcAbortTestRun, this, remove, client, nullptr);
    dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CScopeModule::OnRefreshReport), client, nullptr);
    dispatcher->AddClient(mcPreferencesChanging, this, AsCommandHandler(&CScopeModule::OnPreferencesSwitched), client,
                          nullptr);
    dispatcher->AddClient(mcFreezeScopes, this, AsCommandHandler(&CScopeModule::OnFreezeScopes), client, nullptr);
    m_registeredWith = dispatcher;
}

void CScopeModule::OnPopupDialog() {
    panoret::PopUpScopeWindow(*this, m_frameOpen, [this] { ViewZeigen(); });
}

void CScopeModule::OnUserIfCommand(int) {
    panoret::ToggleScopeWindow(*this, m_frameOpen, [this] { ViewZeigen(); });
}

void CScopeModule::OnUpdateUserIfCommand(int, CCmdUI* ui) { panoret::CheckScopeWindow(ui, m_frameOpen); }

int CScopeModule::BuildContextMenu(CMenu* menu) { return panoret::AddSourcesMenuItem(menu, CurrentUserLevel()); }

void CScopeModule::ProcessContextMenu(int offset) {
    if (offset == 1)
        ZeigeDatenquellenDialog();
}

void CScopeModule::ZeigeDatenquellenDialog() {
    if (CurrentUserLevel() <= 1)
        return;
    if (panoret::ScopeWindows* windows = panoret::GetScopeWindows()) {
        CString title;
        title.Format(L"%s %s", static_cast<wchar_t const*>(UserIfName()),
                     static_cast<wchar_t const*>(PanoretLoadString(panoret_text::DataSources)));
        windows->ShowSources(*this, title);
    }
}

// ---- Life cycle and test run --------------------------------------------------------------------

long CScopeModule::OnSpecialMode(unsigned long number, void const*, wchar_t const*, void const*) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    // Number 1 restores the inputs and perhaps the window, 3 and 4 save the settings, and other
    // numbers do nothing. Only 4 also saves the position and whether the window is open.
    if (number == 1) {
        // The names are copied out first, because KabelAnschliessen sends commands and may ask the
        // user while it runs; the resource list is not walked during that time.
        std::vector<CString> inputs;
        if (application != nullptr) {
            CResourceList list(static_cast<CResourceSea const*>(application), Key(L"-Input"));
            for (list.GotoHead(); list.IsValid(); list.GotoNext())
                inputs.push_back(list.GetCurrentLine()->GetString(0));
        }
        for (CString const& input : inputs)
            KabelAnschliessen(input, false);
        // The window comes after the wires: they start suspended while m_viewReady is false, and
        // ViewZeigen then releases them together.
        if (preferences != nullptr && preferences->LookupGetBool(Key(L"-BeimStartOffen"), 0, false))
            ViewZeigen();
        return 0;
    }
    if (number != 3 && number != 4)
        return 0;
    // The view holds the current colour and pane of a registered curve, so both are copied back
    // into the registry before it is written.
    if (m_frameOpen && m_view != nullptr) {
        m_view->EinstellungenSpeichern(Name());
        for (auto& [key, entry] : m_registry)
            if (entry.curve >= 0) {
                entry.colour = m_view->KurvenFarbe(entry.curve);
                entry.pane = m_view->KurvenPane(entry.curve);
            }
        InformierenKurven(lookup::write);
    }
    if (number == 4 && preferences != nullptr) {
        preferences->LookupSetBool(Key(L"-BeimStartOffen"), m_frameOpen, 0);
        if (m_frameOpen)
            if (panoret::ScopeWindows* windows = panoret::GetScopeWindows())
                windows->SavePosition(*this);
    }
    if (application != nullptr) {
        CString const key = Key(L"-Input");
        CResourceList list(application, key);
        // A list with another status than 1 is created through a filler line and opened again;
        // RemoveAll then takes the filler out.
        if (list.Status() != 1) {
            application->AddListLine(key, L"x");
            list = CResourceList(application, key);
        }
        list.RemoveAll();
        CModuleList const& subModules = SubModules();
        for (POSITION position = subModules.GetHeadPosition(); position != nullptr;) {
            CModule* module = subModules.GetNextModule(position);
            // Wires made by KabelAnschliessen share one module name. Their user interface name is
            // that of the source, and number 1 connects by it.
            if (module->Name() == kWireName)
                if (CResourceEntry* line = list.AddLineTail())
                    line->SetText(module->UserIfName(), 0);
        }
    }
    Informieren(lookup::write);
    return 0;
}

long CScopeModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // Reset before ViewTextSetzen, which prints the name of the step in m_testState.
    m_testState = 0;
    if (m_frameOpen) {
        if (m_view != nullptr)
            m_view->Einfrieren(false);
        ViewTextSetzen();
    }
    BeiPrueflaufBeginn();
    return 0;
}

long CScopeModule::OnRemoveCandidate(unsigned long number, void const*, wchar_t const*, void const*) {
    BeiPrueflaufEnde(static_cast<unsigned>(number));
    return 0;
}

long CScopeModule::OnRefreshReport(unsigned long number, void const*, wchar_t const*, void const*) {
    // The number is taken over as the test step before the hook runs, so a derived class already
    // sees the new value there.
    m_testState = static_cast<int>(number);
    BeiNeuemBericht();
    return 0;
}

long CScopeModule::OnFreezeScopes(unsigned long, void const*, wchar_t const*, void const*) { return 0; }

long CScopeModule::OnPreferencesSwitched(unsigned long number, void const*, wchar_t const*, void const*) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    panoret::ScopeWindows* windows = panoret::GetScopeWindows();
    // Number 0 writes window state, position and curves to the preferences, and number 1 reads
    // them back and then keeps, opens or closes the window to match.
    if (number == 0) {
        // Stops the drawing until number 1 has loaded the settings and raises the flag again.
        m_viewReady = false;
        if (preferences != nullptr)
            preferences->LookupSetBool(Key(L"-BeimStartOffen"), m_frameOpen, 0);
        if (m_frameOpen) {
            if (windows != nullptr)
                windows->SavePosition(*this);
            if (m_view != nullptr)
                m_view->EinstellungenSpeichern(Name());
            InformierenKurven(lookup::write);
        }
    } else if (number == 1) {
        bool const open = preferences != nullptr && preferences->LookupGetBool(Key(L"-BeimStartOffen"), 0, false);
        if (open && m_frameOpen) {
            if (windows != nullptr)
                windows->LoadPosition(*this);
            if (m_view != nullptr)
                m_view->EinstellungenLaden(Name());
            // lookup::read merges the stored lines into the registry. lookup::readonly would clear
            // it first and lose the numbers of curves that are still on view.
            InformierenKurven(lookup::read);
            m_viewReady = m_view != nullptr;
        } else if (open) {
            ViewZeigen();
        } else if (m_frameOpen && windows != nullptr) {
            windows->Close(*this);
        }
    }
    return 0;
}

void CScopeModule::NeuenPruefzustandVorbereiten(int mode) {
    m_testState = mode;
    ViewTextSetzen();
}

// ---- Trains -------------------------------------------------------------------------------------

void CScopeModule::OnTrainData(CTrain const& train) {
    // Without a ready window the whole train is dropped, so changes of the test step are not
    // followed either.
    if (!m_viewReady || !m_frameOpen)
        return;
    // The step is taken before the signal of the same train, so that signal is already drawn for
    // the new step. A state of 0 or less, or the step already set, changes nothing.
    if (HasWagon(train, MarshalingYard::ID<CThreadSynch::Key>::id())) {
        CThreadSynch::Key const* key = WagonObject(train, m_key);
        if (key != nullptr && m_state.Process(*key)) {
            CSCSClient::result_t const mode = m_state.State(CModeMachine::ModeMachine());
            if (mode.changed && mode.state > 0 && mode.state != m_testState)
                NeuenPruefzustandVorbereiten(mode.state);
        }
    }
    if (!HasWagon(train, MarshalingYard::ID<CSignalieee32>::id()))
        return;
    // A fresh record for each wagon: one that viewed a longer signal would refuse a shorter one.
    m_signal = std::make_unique<CSignalieee32>();
    CSignalieee32 const* signal = WagonObject(train, *m_signal);
    if (signal == nullptr) {
        ReportMalformed(L"a signal wagon that cannot be read");
        return;
    }
    // The window may have gone while the test step was taken.
    if (m_viewReady)
        Datenverarbeitung(signal, train);
}

void CScopeModule::Datenverarbeitung(CSignalieee32 const* signal, CTrain const& train) {
    if (signal == nullptr || m_view == nullptr)
        return;
    // The measured curve is registered under mode 0 whatever mode the signal carries, so one curve
    // serves a quantity through the steps. Naming gets the unchanged clavis.
    CClavis key(signal->clavis());
    key.Mode(0);
    // Zero means not yet worked out. SkalierungsfaktorFinden fills it once for this train, and
    // later calls for the same train reuse it.
    m_scaleFactor = 0.0f;
    KvEintrag_t entry = FindeKurve(key, kMeasuredColour);
    if (entry.hidden)
        return;
    if (!AnzeigeKurveFuellen(*signal, train))
        return;
    // A new result id leads to the rename path, which also stores the id; otherwise only the
    // samples are exchanged.
    entry.changed = entry.changed || signal->id() != entry.resultId;
    KurveZeichnen(key, entry, entry.changed, signal->id(), CClavis(signal->clavis()), nullptr);
}

// Brings m_current to the view in one of three ways: a curve without a number is registered, a
// rename exchanges name and data, and otherwise only the data change. m_view and m_current must be
// set. The first two ways write the entry back to the registry; the last leaves it as it is. When
// the view throws an int, the curve and its entry are removed and the result is false.
bool CScopeModule::KurveZeichnen(CClavis const& key, KvEintrag_t& entry, bool rename, unsigned resultId,
                                 CClavis const& nameKey, wchar_t const* suffix) {
    try {
        if (entry.curve < 0) {
            AnzeigeKurveTaufen(nameKey, suffix);
            entry.curve = m_view->NeueKurveAnmelden(m_current, true, entry.colour, entry.pane, -1);
            entry.resultId = resultId;
            entry.changed = false;
            CopyName(entry, m_current->Name());
            SetzeKurve(key, entry);
            return true;
        }
        if (rename) {
            AnzeigeKurveTaufen(nameKey, suffix);
            // Makes a curve visible again that was hidden in the view but kept its number.
            m_view->KurveAusblenden(entry.curve, false);
            m_view->NeueDaten(entry.curve, m_current, true);
            entry.resultId = resultId;
            entry.changed = false;
            CopyName(entry, m_current->Name());
            SetzeKurve(key, entry);
            return true;
        }
        // The display item is shared by several curves and may still bear the name of another one,
        // so the stored name is put back.
        m_current->SetName(entry.name);
        m_view->KurveAusblenden(entry.curve, false);
        m_view->NeueDaten(entry.curve, m_current, false);
        return true;
    } catch (int code) {
        // Codes other than these two give no message, but the curve is removed just the same. The
        // next signal makes a new entry through FindeKurve.
        if (code == panoret::kNoDataException)
            AfxMessageBox(L"Scope: Null data exception", MB_ICONERROR);
        else if (code == panoret::kIllegalOperationException)
            AfxMessageBox(L"Scope: illegal data copy operation", MB_ICONERROR);
        EineKurveAbmelden(entry, key, true);
        return false;
    }
}

void CScopeModule::ReportMalformed(CString const& what) {
    // One flag serves the different kinds of fault, so only the first is reported; a faulty source
    // would otherwise warn at each train.
    if (m_malformedReported)
        return;
    m_malformedReported = true;
    Warn(Name() + L": " + what + L" is drawn as far as the signal holds data (reported once).");
}

// Copies the samples into the grid item for two X dimensions and into the curve item otherwise,
// then points m_current at it. The announced size is cut to the samples the signal holds, so the
// copy stays inside them. On false there is nothing to draw and m_current is unchanged.
bool CScopeModule::AnzeigeKurveFuellen(CSignalieee32 const& signal, CTrain const& train) {
    CDescription const& description = signal.description();
    if (description.XDims() == 0 || description.YDims() == 0) {
        ReportMalformed(L"a signal without X or Y description");
        return false;
    }
    CXChannelDescription const& x0 = description.X(0);
    CYChannelDescription const& y0 = description.Y(0);
    // Widened before the subtraction, so an end before the start gives a negative count that the
    // test below can catch.
    long long n0 = static_cast<long long>(x0.end()) - x0.begin();
    // Turns the first index into an X value: begin 10, delta 0.5 and origin 2 give 10 * 0.5 + 2 =
    // 7.
    float const first0 = static_cast<float>(x0.begin()) * x0.delta() + x0.origin();
    float factor = SkalierungsfaktorFinden(train);
    // For these units the factor is turned round, so 4 becomes 0.25. Zero has no reciprocal and
    // becomes 1.
    if (ReciprocalUnit(x0.unit().unit()))
        factor = factor == 0.0f ? 1.0f : 1.0f / factor;
    auto const held = static_cast<long long>(signal.samples());
    if (n0 <= 0) {
        ReportMalformed(L"a signal whose X end lies at or before its first point");
        return false;
    }
    if (description.XDims() == 2) {
        CXChannelDescription const& x1 = description.X(1);
        long long n1 = static_cast<long long>(x1.end()) - x1.begin();
        if (n1 <= 0) {
            ReportMalformed(L"a grid whose second X end lies at or before its first point");
            return false;
        }
        // Dividing avoids the product n0 * n1, which could overflow. With 1000 samples, n0 = 300
        // and n1 = 5, 1000 / 300 = 3, so three full runs of 300 points are drawn. If n0 alone
        // exceeds the samples, n1 becomes 0 and nothing is drawn.
        if (n0 > held || n1 > held / n0) {
            ReportMalformed(L"a grid that announces more points than the signal holds");
            n1 = held / n0;
            if (n1 == 0)
                return false;
        }
        float const first1 = static_cast<float>(x1.begin()) * x1.delta() + x1.origin();
        m_gridItem.XUnit() = x0.unit();
        m_gridItem.YUnit() = x1.unit();
        m_gridItem.ZUnit() = y0.unit();
        if (!m_gridItem.Prepare(static_cast<unsigned>(n0), static_cast<unsigned>(n1)))
            return false;
        // The range ends one delta past the last point: 100 points from 7 with delta 0.5 give 7 to
        // 57, while the last point lies at 56.5.
        m_gridItem.SetXRange(first0, first0 + x0.delta() * static_cast<float>(n0));
        m_gridItem.SetYRange(first1, first1 + x1.delta() * static_cast<float>(n1));
        m_gridItem.SetScaleFactor(factor);
        // The length comes from the prepared grid, so Prepare must have succeeded with the counts
        // already cut to the samples held.
        std::memcpy(m_gridItem.FDataA(), signal.begin(), sizeof(float) * m_gridItem.DLen());
        m_gridItem.GridCompleted();
        m_current = &m_gridItem;
        return true;
    }
    if (n0 > held) {
        ReportMalformed(L"a curve that announces more points than the signal holds");
        n0 = held;
        if (n0 == 0)
            return false;
    }
    m_curveItem.XUnit() = x0.unit();
    m_curveItem.YUnit() = y0.unit();
    // One pass over the samples: the copy, then the X range of the points it holds.
    if (!m_curveItem.CopyCurveData(signal.begin(), static_cast<unsigned>(n0)))
        return false;
    // Uses the count after the cut, so a shortened curve is not stretched over the announced
    // range.
    m_curveItem.SetXMinMax(first0, first0 + x0.delta() * static_cast<float>(n0));
    m_curveItem.SetScaleFactor(factor);
    m_current = &m_curveItem;
    return true;
}

// Works out the X factor from the train's resampling data: the ratio, divided by the reference
// ratio when there is a reference. Ratio 6 with reference ratio 4 gives 1.5. Without such data, or
// when IsFxResamp() is true, it is 1. The value is kept until Datenverarbeitung sets m_scaleFactor
// back to 0.
float CScopeModule::SkalierungsfaktorFinden(CTrain const& train) {
    if (m_scaleFactor != 0.0f)
        return m_scaleFactor;
    float factor = 1.0f;
    if (HasWagon(train, MarshalingYard::ID<CResampInfo>::id())) {
        CResampInfo const* info = WagonObject(train, m_resampling);
        if (info != nullptr && !info->IsFxResamp()) {
            factor = info->Ratio();
            if (info->RefRotLocId() != -1 && info->RefRotRatio() != 0.0f)
                factor /= info->RefRotRatio();
        }
    }
    // An infinite factor or one that is not a number would spoil the X axis, so 1 takes its place.
    if (!std::isfinite(factor)) {
        ReportMalformed(L"a resampling ratio that is not a number");
        factor = 1.0f;
    }
    m_scaleFactor = factor;
    return factor;
}

// Joins the parts chosen in m_namingBits: instrument, location, parameter, sensor. The channel
// stands before the location with nameMix, and is then left out for a sync channel; without
// nameMix it follows the location.
void CScopeModule::AnzeigeKurveTaufen(CClavis const& key, wchar_t const* suffix) {
    wchar_t buffer[kNameBuffer] = {};
    int const bits = m_namingBits;
    bool const mix = (bits & nameMix) != 0;
    if ((bits & nameInstrument) != 0)
        AppendPart(buffer, m_instance.InstrumentName(key.Instrument()));
    if ((bits & nameChannel) != 0 && mix && !m_instance.ChannelIsSync(key.Channel()))
        AppendPart(buffer, m_instance.ChannelName(key.Channel()));
    if ((bits & nameLocation) != 0)
        AppendPart(buffer, m_instance.LocationName(key.Location()));
    if ((bits & nameChannel) != 0 && !mix)
        AppendPart(buffer, m_instance.ChannelName(key.Channel()));
    if ((bits & nameParameter) != 0)
        AppendPart(buffer, m_instance.InstrumentParamName(key.Parameter()));
    if ((bits & nameSensor) != 0)
        AppendPart(buffer, m_instance.ApplicationSignalName(key.Sensor()));
    // When no chosen part gave any text, the location name stands in.
    if (buffer[0] == L'\0')
        AppendPart(buffer, m_instance.LocationName(key.Location()));
    if (suffix != nullptr) {
        // The suffix is added without a blank, unlike the parts, so callers bring their own, as in
        // " lim".
        size_t length = std::wcslen(buffer);
        for (; *suffix != L'\0' && length < kNameBuffer - 1; ++suffix)
            buffer[length++] = *suffix;
        buffer[length] = L'\0';
    }
    // Both items get the name and the key, because m_current may point to either.
    for (CVisDataItem* item : {static_cast<CVisDataItem*>(&m_curveItem), static_cast<CVisDataItem*>(&m_gridItem)}) {
        item->SetName(buffer);
        item->SetClavis6Data(key.Field());
    }
}

// ---- Curve registry -----------------------------------------------------------------------------

CScopeModule::KvEintrag_t CScopeModule::FindeKurve(CClavis const& key, int colour) {
    auto const found = m_registry.find(key);
    if (found != m_registry.end())
        return found->second;
    KvEintrag_t entry;
    // Colour and pane kept by AlleKurvenEntfernen(true) win over the caller's default, so a curve
    // that returns looks as it did before.
    auto const remembered = m_remembered.find(key);
    if (remembered != m_remembered.end()) {
        entry.colour = remembered->second.colour;
        entry.pane = remembered->second.pane;
    } else {
        entry.colour = colour;
    }
    // A new curve shows only when m_newCurvesOn is set and its mode is below 10: mode 1 can start
    // visible, while mode 10 starts hidden.
    entry.hidden = !(m_newCurvesOn && key.Mode() < 10);
    m_registry.emplace(key, entry);
    return entry;
}

void CScopeModule::SetzeKurve(CClavis const& key, KvEintrag_t const& entry) { m_registry[key] = entry; }

// Hiding takes the curve off the view at once. Showing only marks the entry, since there are no
// samples at hand; the curve appears with its next data.
void CScopeModule::KurveAnzeigen(CClavis const& key, bool show) {
    auto const found = m_registry.find(key);
    if (found == m_registry.end())
        return;
    KvEintrag_t& entry = found->second;
    entry.hidden = !show;
    entry.changed = true;
    if (show)
        return;
    int const curve = entry.curve;
    // Cleared even without a window, so showing the curve later registers it anew.
    entry.curve = kNotRegistered;
    if (curve >= 0 && m_frameOpen && m_view != nullptr) {
        entry.colour = m_view->KurvenFarbe(curve);
        entry.pane = m_view->KurvenPane(curve);
        m_view->KurveAbmelden(curve);
    }
}

void CScopeModule::KurvenFarbeSetzen(CClavis const& key, int colour, int pane) {
    auto const found = m_registry.find(key);
    if (found == m_registry.end())
        return;
    KvEintrag_t& entry = found->second;
    entry.colour = colour;
    entry.pane = pane;
    // The values are already in the registry, so a hidden or unregistered curve takes them up when
    // it is next registered.
    if (!entry.hidden && entry.curve >= 0 && m_frameOpen && m_view != nullptr) {
        m_view->KurvenFarbeSetzen(entry.curve, colour);
        m_view->KurvenPaneSetzen(entry.curve, pane);
    }
}

// Withdraws a curve from the view. With remove its entry is erased; otherwise the entry stays as
// kWithdrawn and unmarked, which keeps a derived class from fetching it again until it is marked.
// The key must be the one under which the entry is registered.
void CScopeModule::EineKurveAbmelden(KvEintrag_t& entry, CClavis const& key, bool remove) {
    if (entry.curve >= 0 && m_view != nullptr) {
        // Colour and pane are read before the curve is withdrawn, while its number still counts in
        // the view.
        entry.colour = m_view->KurvenFarbe(entry.curve);
        entry.pane = m_view->KurvenPane(entry.curve);
        m_view->KurveAbmelden(entry.curve);
    }
    if (remove) {
        m_registry.erase(key);
        return;
    }
    entry.curve = kWithdrawn;
    entry.changed = false;
    SetzeKurve(key, entry);
}

void CScopeModule::AlleFarbenMerken(bool unregister) {
    for (auto& [key, entry] : m_registry) {
        // Also cleared for entries without a curve number, so that they no longer count as fetched
        // for a step.
        entry.resultId = 0;
        if (entry.curve < 0)
            continue;
        if (m_view != nullptr) {
            entry.colour = m_view->KurvenFarbe(entry.curve);
            entry.pane = m_view->KurvenPane(entry.curve);
            if (unregister && m_frameOpen)
                m_view->KurveAbmelden(entry.curve);
        }
        // The number belongs to the view that gave it, so the next drawing must register the curve
        // again.
        entry.curve = kNotRegistered;
    }
}

void CScopeModule::AlleKurvenEntfernen(bool forget) {
    AlleFarbenMerken(true);
    if (!forget)
        return;
    // Clearing before the swap leaves the registry empty and m_remembered with the latest
    // settings, where FindeKurve looks them up.
    m_remembered.clear();
    m_registry.swap(m_remembered);
}

void CScopeModule::AlleKurvenGeaendert() {
    // The next signal of such a curve takes the rename path of KurveZeichnen, which builds its
    // name afresh.
    for (auto& [key, entry] : m_registry)
        if (entry.curve >= 0)
            entry.changed = true;
}

// ---- Window -------------------------------------------------------------------------------------

void CScopeModule::ViewZeigen() {
    panoret::ScopeWindows* windows = panoret::GetScopeWindows();
    if (windows == nullptr) {
        Warn(Name() + L": no window library loaded (PanoretUi); the scope window cannot open.");
        return;
    }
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
    // Set before the calls below, because ViewTextSetzen does nothing without an open frame and a
    // view.
    m_frameOpen = true;
    m_view = view;
    m_view->EinstellungenLaden(Name());
    m_view->BesitzerMenuepunktSetzen([this] { ZeigeDatenquellenDialog(); },
                                     PanoretLoadString(panoret_text::DataSourcesMenu));
    m_view->BesitzerAbsXAchseMoeglich(true);
    ViewTextSetzen();
    windows->PumpPaintMessages();
    // The frame may have gone while its paint messages ran.
    if (!m_frameOpen)
        return;
    // The flag goes up before the wires are released, as OnTrainData would drop their first trains
    // otherwise.
    m_viewReady = true;
    AlleKabelPausieren(false);
}

// Clears up after the window in a fixed order: the wires pause first, then the flags fall, and
// colours and settings are taken from the view before m_view is cleared. The curves are not
// withdrawn one by one, since the view goes with its frame.
void CScopeModule::BeiFrameAbleben() {
    AlleKabelPausieren(true);
    m_viewReady = false;
    m_frameOpen = false;
    AlleFarbenMerken(false);
    InformierenKurven(lookup::write);
    panoret::ScopeWindows* windows = panoret::GetScopeWindows();
    // The setting becomes true only when NowExit() says so; a window that closes at another time
    // is not opened again by special mode 1.
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(Key(L"-BeimStartOffen"), windows != nullptr && windows->NowExit(), 0);
    if (m_view != nullptr)
        m_view->EinstellungenSpeichern(Name());
    m_view = nullptr;
}

void CScopeModule::ViewTextSetzen() {
    if (!m_frameOpen || m_view == nullptr)
        return;
    CString subtitle;
    subtitle.Format(L"%s %s", static_cast<wchar_t const*>(McGetType()), static_cast<wchar_t const*>(McGetSerial()));
    wchar_t const* mode = m_instance.ModeName(m_testState);
    m_view->DruckTexteSetzen(UserIfName(), subtitle, CString(mode != nullptr ? mode : L""));
}

void CScopeModule::ViewDrucken() {
    if (m_frameOpen && m_view != nullptr)
        m_view->DirektDrucken(true);
}

// ---- Wires --------------------------------------------------------------------------------------

bool CScopeModule::KabelAnschliessen(CString name, bool fromDialog) {
    // Looks up the source by its user interface name in the whole tree and gives this module a new
    // input wire for it. A name already in use among the own sub-modules is refused, and so is one
    // whose first match is not an output wire.
    CModuleList own(true);
    if (SubModules().FindModulesByUIName(own, name, nullptr, -1) > 0)
        return false;
    CModule* top = TopModule() != nullptr ? TopModule() : this;
    CModuleList found(true);
    if (top->SubModules().FindModulesByUIName(found, name, nullptr, -1) == 0)
        return false;
    POSITION head = found.GetHeadPosition();
    if (dynamic_cast<CtOutputWire*>(found.GetNextModule(head)) == nullptr)
        return false;
    CModule* created = CModuleMaker::CreateModule(kWireClass, kWireName, name, name, kWireBitmapId, this, nullptr);
    auto* wire = dynamic_cast<CtBufferWire*>(created);
    if (wire == nullptr) {
        // created may be null or of another type; deleting a null pointer does nothing.
        delete created;
        return false;
    }
    AddModule(wire);
    wire->Connect([this](CTrain const& train) { OnTrainData(train); });
    wire->SetToScopeMode();
    // While the window is not ready a new wire starts suspended like the others, and ViewZeigen
    // releases it.
    if (!m_viewReady)
        wire->SuspendTraffic(true);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(L"AddModuleToTreeView", fromDialog ? 1 : 0, wire, nullptr);
    if (wire->IsConnected())
        return true;
    CString question;
    PanoretFormatStringInto(question, panoret_text::WireNotConnected, name);
    // On Yes the unconnected wire stays in the module, otherwise it is deleted. The result is
    // false in both cases, so false does not mean that no wire was added.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        KabelAbtrennen(wire);
    return false;
}

void CScopeModule::KabelAbtrennen(CModule* module) {
    auto* wire = dynamic_cast<CtInputWire*>(module);
    if (wire == nullptr)
        return;
    // Traffic stops before anything is taken down, so no train arrives on a wire that is going
    // away.
    wire->SuspendTraffic(true);
    wire->Disconnect();
    // The curves of the other wires leave the view too. Their entries stay in the registry, so
    // they return with the same colours at their next signals.
    AlleKurvenEntfernen(false);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->ProcessCommand(L"RemoveModuleFromTreeView", 0, wire, nullptr);
    // Taken out of the module's list before the delete, or the list would keep a pointer to a
    // deleted wire.
    RemoveModule(wire);
    delete wire;
}

void CScopeModule::AlleKabelPausieren(bool pause) {
    CModuleList& subModules = SubModules();
    for (POSITION position = subModules.GetHeadPosition(); position != nullptr;)
        if (auto* wire = dynamic_cast<CtBufferWire*>(subModules.GetNextModule(position)))
            wire->SuspendTraffic(pause);
}

// ---- Settings -----------------------------------------------------------------------------------

void CScopeModule::Informieren(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    // The lookup reads or writes the variable depending on the mode, so one path serves both. The
    // switch passes through an int, where any value but 0 counts as on.
    int bits = m_namingBits;
    application->LookupInt(mode, Key(L"-NamenBildenAus"), bits, 0);
    m_namingBits = bits;
    int on = m_newCurvesOn ? 1 : 0;
    application->LookupInt(mode, Key(L"-NeueKurvenImmerAn"), on, 0);
    m_newCurvesOn = on != 0;
}

// Stores one line per registry entry: the clavis in columns 0 to 5, then hidden, colour and pane.
// Writing replaces the whole list. Reading with readonly replaces the registry, but only when the
// list is there; reading with read adds to it and overwrites entries of the same clavis.
void CScopeModule::InformierenKurven(lookup::mode mode) {
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences == nullptr)
        return;
    CString const key = Key(L"-Clavis");
    if (mode == lookup::write) {
        CResourceList list(preferences, key);
        if (list.Status() != 1) {
            preferences->AddListLine(key, L"0");
            list = CResourceList(preferences, key);
        }
        list.RemoveAll();
        for (auto const& [clavis, entry] : m_registry) {
            // Adding at the head turns the order round, which does not matter because each line
            // carries its full key.
            CResourceEntry* line = list.AddLineHead();
            if (line == nullptr)
                continue;
            line->SetInt(clavis.Instrument(), 0);
            line->SetInt(clavis.Channel(), 1);
            line->SetInt(clavis.Location(), 2);
            line->SetInt(clavis.Parameter(), 3);
            line->SetInt(clavis.Sensor(), 4);
            line->SetInt(clavis.Mode(), 5);
            line->SetBool(entry.hidden, 6);
            line->SetInt(entry.colour, 7);
            line->SetInt(entry.pane, 8);
        }
        return;
    }
    CResourceList list(static_cast<CResourceSea const*>(preferences), key);
    if (mode == lookup::readonly && list.Status() != 1)
        return;
    if (mode == lookup::readonly)
        m_registry.clear();
    bool faulty = false;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        // The mode is stored in column 5 but is the first argument of the constructor.
        CClavis const clavis(line->GetInt(5), line->GetInt(0), line->GetInt(1), line->GetInt(2), line->GetInt(3),
                             line->GetInt(4));
        KvEintrag_t entry;
        entry.hidden = line->GetBool(6);
        entry.colour = line->GetInt(7);
        entry.pane = line->GetInt(8);
        if (entry.colour < 0 || entry.colour >= kColours || entry.pane < 0 || entry.pane >= kPanes) {
            faulty = true;
            // A value outside goes to the nearest end of its range, so colour 40 becomes 28 and
            // pane -2 becomes 0. The line itself is kept.
            entry.colour = std::clamp(entry.colour, 0, kColours - 1);
            entry.pane = std::clamp(entry.pane, 0, kPanes - 1);
        }
        // A curve the view still shows keeps its number (a read after a preference switch).
        auto const registered = m_registry.find(clavis);
        if (registered != m_registry.end() && registered->second.curve >= 0)
            entry.curve = registered->second.curve;
        SetzeKurve(clavis, entry);
    }
    if (faulty)
        Warn(key + L": colours lie from 0 to 28 and panes from 0 to 11; lines outside were brought into range.");
}
