/*
 * Runs the composite action evaluation on the signals of passing trains and connects it with
 * settings, result tables, two dialogs and a scope window. OnTrainData finds or sets up a side car
 * per signal, evaluates its revolutions and sends the means and stored curves when the measurement
 * stops. m_lock guards the side cars, result items, type information and dialog rows; it is not
 * recursive, so methods that take it are called after it is released. Scope updates are scheduled
 * as messages, and dialog refreshes follow a flag polled by a regular callback.
 */
#include "evaluation-modules/CompositeActionTestModule.h"

#include "evaluation-modules/OstrelStrings.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/CentralMessageService.h"

#include "Fundrel/Formatting.h"

#include <bitset>
#include <cerrno>
#include <cmath>
#include <cwchar>
#include <sstream>
#include <string>

IMPLEMENT_DYNCREATE(CCompositeActionTestModule, CProcModuleBase)

using CompositeAction::CRevolutionEvaluation;
using CompositeActionTestModule::STypeInfo;

namespace {

constexpr unsigned kSourceText = 46, kFilteredText = 47, kDeviationText = 48, kRadialText = 49, kToothText = 50,
                   kMarkText = 51;

// The number at the start of the text (blanks before it allowed); false when there is none or
// it is no finite float.
bool LeadingNumber(CString const& text, float& value) {
    // Text after the number is ignored, so "12.5 mm" gives 12.5. The bound of 3.4e38 keeps the
    // conversion to float in range, and value stays untouched on failure.
    wchar_t const* begin = text.GetString();
    wchar_t* end = nullptr;
    errno = 0;
    double const v = std::wcstod(begin, &end);
    if (end == begin || errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 3.4e38)
        return false;
    value = static_cast<float>(v);
    return true;
}

// Reads `count` integers and then the floats from the line; false on anything else.
bool ParseLine(CString const& text, int* ints, unsigned count, float* floats, unsigned floatCount,
               unsigned* naturals = nullptr, unsigned naturalCount = 0) {
    std::wistringstream in{std::wstring(text.GetString())};
    for (unsigned i = 0; i < count; ++i)
        if (!(in >> ints[i]))
            return false;
    for (unsigned i = 0; i < floatCount; ++i)
        if (!(in >> floats[i]) || !std::isfinite(floats[i]))
            return false;
    for (unsigned i = 0; i < naturalCount; ++i) {
        long long v = 0;
        // Reading through a wider signed type lets a negative number be refused; read directly as
        // unsigned, -1 could come out as 4294967295.
        if (!(in >> v) || v < 0 || v > 0xFFFFFFFFLL)
            return false;
        naturals[i] = static_cast<unsigned>(v);
    }
    // Anything but blanks after the last expected number makes the line invalid, so a line with
    // too many fields is not half accepted. The outputs may already be partly filled when false is
    // returned.
    std::wstring rest;
    return !(in >> rest);
}

// Each part is followed by a blank, the last one included, so the writers can append their values
// directly and ParseLine can read the line back.
CString KeyParts(CClavis const& key) {
    CString text;
    for (int i = 0; i < 6; ++i)
        text.AppendFormat(L"%d ", key.Field()[i]);
    return text;
}

// The stream's default precision writes six significant digits, so 12.345678 is stored as 12.3457.
CString FloatText(float value) {
    std::wostringstream out;
    out << value;
    return CString(out.str().c_str());
}

CString ThreeDigits(float value, CString const& unit) { return Formatting::format(value, 3, 6) + unit; }

// The lines of a list entry; empty when the sea has no such list.
std::optional<std::vector<CString>> ListLines(CResourceSea const* sea, CString const& key) {
    if (sea == nullptr)
        return std::nullopt;
    CResourceList list(sea, key);
    if (list.Status() != 1)
        return std::nullopt;
    // A list without lines gives an empty vector, which callers treat differently from a missing
    // list: the first replaces their state, the second leaves it alone. A line without an entry
    // becomes an empty text and keeps its place.
    std::vector<CString> lines;
    for (list.GotoHead(); list.IsValid(); list.GotoNext()) {
        CString text;
        if (CResourceEntry* line = list.GetCurrentLine())
            line->GetLineValuePart(text);
        lines.push_back(text);
    }
    return lines;
}

// The list entry holds the lines, and only them.
void SetListLines(CResourceSea* sea, CString const& key, std::vector<CString> const& lines) {
    if (sea == nullptr)
        return;
    if (CResourceList(sea, key).Status() != 1)
        sea->CreateEntry(key, 0);
    // The list is opened again because the entry may have been created just now. The old lines go
    // first, so a shorter list leaves no remains of a longer one.
    CResourceList list(sea, key);
    list.RemoveAll();
    for (CString const& text : lines)
        if (CResourceEntry* line = list.AddLineTail())
            line->SetSeaLine(text);
}

}  // namespace

// ---- dialog 1005 ----

CCompositeActionTestModuleDlg::~CCompositeActionTestModuleDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CCompositeActionTestModuleDlg::Open() {
    // The flag has to be set before the refresh, since RefreshDialog returns early for a dialog
    // that is not open.
    m_open = true;
    m_module->RefreshDialog();
    // Without a type the refresh leaves the window alone; it still opens with the settings.
    if (!m_module->CurrentType())
        if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
            windows->ShowCompositeDialog(*this);
}

void CCompositeActionTestModuleDlg::Close() {
    m_open = false;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CCompositeActionTestModuleDlg::Apply() {
    // A negative count would turn into a huge unsigned number in the cast below. The field goes
    // back to the module's value, and the two switches are not applied either.
    if (revolutions < 0) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CCompositeActionTestModuleDlg::Apply(): %d revolutions are no count; the settings stay\n",
                      revolutions);
        revolutions = static_cast<int>(m_module->Revolutions());
        return;
    }
    m_module->SetSettings(static_cast<unsigned>(revolutions), sensorReverse, stopStreaming);
}

// The window closes even when Apply refuses the count; the module then keeps its former settings.
void CCompositeActionTestModuleDlg::OnOK() {
    Apply();
    Close();
}

void CCompositeActionTestModuleDlg::OnCancel() { Close(); }

void CCompositeActionTestModuleDlg::OnLinkClicked(int row, int column) {
    if (column == kAdjustColumn)
        m_module->ZeroAdjust(row);
}

void CCompositeActionTestModuleDlg::OnEditEnded(int row, int column, CString const& text) {
    if (column == kCorrectionColumn)
        m_module->EditCorrection(row, text);
}

// The order must match the texts that RefreshDialog puts into a row: location, diameter, run-out,
// radial deviation, tooth-to-tooth deviation, adjust link, correction. String 57 is left out here
// because it is the text of the link cell itself.
std::array<CString, CCompositeActionTestModuleDlg::kColumns> CCompositeActionTestModuleDlg::ColumnTitles() {
    return {Clavis::LocationName(), OstrelLoadString(52), OstrelLoadString(53), OstrelLoadString(54),
            OstrelLoadString(55),   OstrelLoadString(56), OstrelLoadString(58)};
}

// ---- dialog 1006 ----

CCompositeActionTestScopeDlg::~CCompositeActionTestScopeDlg() {
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

void CCompositeActionTestScopeDlg::Open() {
    {
        std::lock_guard<std::mutex> lock(m_module->m_lock);
        if (!m_module->m_sideCars.empty()) {
            // One side car can stand for all of them, because ApplyScopeDialog gives each the same
            // six switches. The lock ends with this block, before the window is shown. Without
            // side cars the dialog keeps the switches it had.
            auto& car = m_module->m_sideCars.begin()->second;
            for (unsigned i = 0; i < kItems; ++i)
                show[i] = car.Item(i).show;
        }
    }
    m_open = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowCompositeScopeDialog(*this);
}

void CCompositeActionTestScopeDlg::Apply() { m_module->ApplyScopeDialog(); }

void CCompositeActionTestScopeDlg::OnOK() {
    Apply();
    OnCancel();
}

void CCompositeActionTestScopeDlg::OnCancel() {
    m_open = false;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

// ---- the module ----

CCompositeActionTestModule::CCompositeActionTestModule()
    : CProcModuleBase(input_required | output_required), m_dialog(this), m_scopeDialog(this) {
    own_dialog = true;
    m_resultOutput = SetupOutput(L"ResultOutput", true);
}

CCompositeActionTestModule::~CCompositeActionTestModule() {
    // Callbacks hold a weak pointer to this token and do nothing once it has expired. It goes
    // first, so a callback that runs during the rest of the destructor no longer reaches the
    // module.
    m_alive.reset();
    if (m_refreshId != 0)
        CCentralMessageService::UnRegisterRegularCallback(m_refreshId);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->RemoveClient(mcInsertCandidate, this);
        dispatcher->RemoveClient(mcPreferencesChanging, this);
    }
    if (m_scope && m_scope->IsOpen()) {
        // The host is moved out of the member before it closes, and the curves are unregistered
        // while the side cars that own their data still exist. The closing callback finds the
        // token expired, so nothing is saved here; OnSpecialShutdown does that.
        std::unique_ptr<ostrel::CompositeScopeHost> scope = std::move(m_scope);
        scope->UnregisterAll();
        scope->Close();
    }
}

void CCompositeActionTestModule::OnPopupDialog() { m_dialog.Open(); }

int CCompositeActionTestModule::BuildContextMenu(CMenu* menu) {
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    return windows != nullptr && menu != nullptr ? windows->AddCompositeEntries(menu, ScopeOpen()) : 0;
}

// Entry 1 toggles the scope window; other numbers are ignored.
void CCompositeActionTestModule::ProcessContextMenu(int item) {
    if (item != 1)
        return;
    if (ScopeOpen())
        CloseScope();
    else
        OpenScope();
}

long CCompositeActionTestModule::OnSpecialPostCreate() {
    long const result = CProcModuleBase::OnSpecialPostCreate();
    // The titles come before RestoreWindows, which asks by title whether the dialog was open.
    // Settings and type information are read before the windows are restored and the dialog is
    // refreshed, so that these show the stored values.
    m_dialog.SetDialogTitle(UserIfName());
    m_scopeDialog.SetDialogTitle(UserIfName());
    ReadSettings();
    ReadTypeInfo();
    RestoreWindows();
    RefreshDialog();
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CCompositeActionTestModule::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcPreferencesChanging, this,
                              AsCommandHandler(&CCompositeActionTestModule::OnPreferencesChanging), UserIfName(),
                              nullptr);
    }
    // The id doubles as the mark that the callback is registered, so a repeated call does not
    // register a second one.
    if (m_refreshId == 0) {
        std::weak_ptr<int> alive = m_alive;
        m_refreshId = CCentralMessageService::RegisterRegularCallback(
            [this, alive] {
                if (!alive.expired())
                    OnRegularRefresh();
            },
            200, true);
    }
    return result;
}

long CCompositeActionTestModule::OnSpecialFileSave() {
    // The scope's position and curve settings can be asked for only while its window is there, so
    // they are saved ahead of the module's own settings.
    if (ScopeOpen()) {
        m_scope->SavePosition();
        SaveScopeSettings();
    }
    WriteSettings();
    return CProcModuleBase::OnSpecialFileSave();
}

long CCompositeActionTestModule::OnSpecialShutdown() {
    if (ScopeOpen()) {
        m_scope->SavePosition();
        SaveScopeSettings();
    }
    WriteSettings();
    return CProcModuleBase::OnSpecialShutdown();
}

void CCompositeActionTestModule::SetSettings(unsigned revolutions, bool reverse, bool stopStreaming) {
    // The count is later stored and shown as a signed int, so it is capped at the largest value
    // that one can hold.
    m_revolutions.store(std::min(revolutions, 0x7FFFFFFFu));
    m_sensorReverse.store(reverse);
    m_stopStreaming.store(stopStreaming);
}

// ---- settings ----

void CCompositeActionTestModule::ReadSettings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const key = Name() + L"-Params";
    CResourceEntry* entry = sea->FindEntry(key);
    if (entry == nullptr)
        return;
    CString text = entry->Get(0);
    if (!text.IsEmpty()) {
        std::wistringstream in{std::wstring(text.GetString())};
        long long v = -1;
        std::wstring rest;
        // The whole text must be one number: "12" is taken, while "12 x" and "-3" are reported and
        // leave the present count. An empty text leaves it without a message.
        if ((in >> v) && !(in >> rest) && v >= 0 && v <= 0x7FFFFFFFLL)
            m_revolutions.store(static_cast<unsigned>(v));
        else
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CCompositeActionTestModule::ReadSettings(): %s: '%s' is no count of revolutions; %u is "
                          L"taken\n",
                          key.GetString(), text.GetString(), m_revolutions.load());
    }
    // The places 0, 1 and 2 of the entry have to agree with WriteSettings. The present value
    // serves as the default, so a missing switch changes nothing.
    m_sensorReverse.store(sea->LookupGetBool(key, 1, m_sensorReverse.load()));
    m_stopStreaming.store(sea->LookupGetBool(key, 2, m_stopStreaming.load()));
}

void CCompositeActionTestModule::WriteSettings() {
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        CString const key = Name() + L"-Params";
        sea->LookupSetInt(key, static_cast<int>(m_revolutions.load()), 0);
        sea->LookupSetBool(key, m_sensorReverse.load(), 1);
        sea->LookupSetBool(key, m_stopStreaming.load(), 2);
    }
    WriteTypeInfo();
}

void CCompositeActionTestModule::ReadTypeInfo() {
    // Set even when no list is stored. WriteTypeInfo does nothing until then, so saving before the
    // first read cannot replace a stored list with an empty one.
    m_typeInfoRead = true;
    CString const key = Name() + L"-TypeParams";
    auto const lines = ListLines(CSeaBase::ApplicationSea(), key);
    if (!lines)
        return;
    TypeInfos infos;
    for (CString const& text : *lines) {
        int parts[6];
        float values[2];
        if (!ParseLine(text, parts, 6, values, 2)) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CCompositeActionTestModule::ReadTypeInfo(): %s: the line '%s' is not six key parts, a "
                          L"zero offset and a correction; it is left out\n",
                          key.GetString(), text.GetString());
            continue;
        }
        // A valid line such as "1 2 3 4 5 6 0.25 10" gives a key, a zero offset of 0.25 and a
        // correction of 10. When a key occurs twice the first line stays, because emplace does not
        // overwrite.
        infos.emplace(CClavis(parts), STypeInfo{values[0], values[1]});
    }
    std::lock_guard<std::mutex> lock(m_lock);
    // Parsing ran without the lock, which is held just for the exchange. The current type is
    // dropped because its key need not exist in the new map.
    m_typeInfo.swap(infos);
    m_currentType.reset();
}

void CCompositeActionTestModule::WriteTypeInfo() {
    if (!m_typeInfoRead)
        return;
    std::vector<CString> lines;
    // TypeInformation returns a copy taken under the lock, so the list is written without holding
    // it.
    for (auto const& [key, info] : TypeInformation())
        lines.push_back(KeyParts(key) + FloatText(info.zeroOffset) + L" " + FloatText(info.correction));
    SetListLines(CSeaBase::ApplicationSea(), Name() + L"-TypeParams", lines);
}

// ---- tables and commands ----

void CCompositeActionTestModule::ReadTables(int tableMode) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_tableMode = tableMode;
    // Slots hold indices into m_resultItems, not pointers, so they must be emptied together with
    // it or they would point at other items. InitSideCar fills them again at the start of the next
    // run.
    m_resultItems.clear();
    for (auto& [key, car] : m_sideCars)
        for (SResultSlot& slot : car.slots)
            slot.items.clear();
    auto const& table = param_instance.IpParamAndStore();
    // The two lower bounds enclose the entries of one table mode: for mode 3 from the first key
    // not below (3, 0, ...) up to the first not below (4, 0, ...), the latter excluded.
    auto const last = table.lower_bound(QClavis(tableMode + 1, 0, 0, 0, 0, 0));
    for (auto it = table.lower_bound(QClavis(tableMode, 0, 0, 0, 0, 0)); it != last; ++it) {
        CClavis const key(it->first.part);
        if (std::find(kSlotInstruments.begin(), kSlotInstruments.end(), key.Instrument()) == kSlotInstruments.end())
            continue;
        SResultItem item;
        item.result.clavis() = key.Base();
        m_resultItems.push_back(item);
    }
}

long CCompositeActionTestModule::OnInsertCandidate(unsigned long number, void const*, wchar_t const*, void const*) {
    int const type = static_cast<int>(number);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto const& types = param_instance.TypeNames();
        // Types no longer among the known names are removed first, so the search below cannot pick
        // one. erase returns the next position, which keeps the loop valid.
        for (auto it = m_typeInfo.begin(); it != m_typeInfo.end();)
            it = types.find(QIdx1(it->first.Mode())) == types.end() ? m_typeInfo.erase(it) : std::next(it);
        // Parts of -1 sort before ordinary ones, so this finds the first entry of the type
        // whatever its other parts are. The mode is checked again because the bound may land on
        // the next type.
        auto const it = m_typeInfo.lower_bound(CClavis(type, -1, -1, -1, -1, -1));
        if (it != m_typeInfo.end() && it->first.Mode() == type)
            m_currentType = it->first;
        else
            m_currentType.reset();
    }
    // Both calls take m_lock themselves, which is why the block above ends before them.
    ResetSideCars();
    RefreshDialog();
    return 0;
}

long CCompositeActionTestModule::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    // 0 saves the scope's state to the old preferences, 1 restores the windows from the new ones.
    if (number == 0) {
        if (ScopeOpen()) {
            m_scope->SavePosition();
            SaveScopeSettings();
        }
    } else if (number == 1)
        RestoreWindows();
    return 0;
}

void CCompositeActionTestModule::ResetSideCars() {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [key, car] : m_sideCars) {
        // A seen of 0 marks the side car as new, so the next signal runs InitSideCar again and
        // picks up the type and tables then in force.
        car.seen = 0.0f;
        car.analysed = 0;
        car.evaluation.ResetMeans();
    }
}

// Side cars are keyed with mode -1 so that they do not depend on the type. Putting in the current
// type's mode gives the key under which m_typeInfo holds the values for the same signal.
CClavis CCompositeActionTestModule::TypeKey(CClavis key) const {
    key.Mode(m_currentType ? m_currentType->Mode() : -1);
    return key;
}

// The pointer leads into m_typeInfo, so the caller must hold m_lock for as long as it uses it.
// Without a current type or an entry the result is empty.
std::optional<STypeInfo*> CCompositeActionTestModule::TypeOf(CClavis const& sideCar) {
    if (!m_currentType)
        return std::nullopt;
    auto const it = m_typeInfo.find(TypeKey(sideCar));
    if (it == m_typeInfo.end())
        return std::nullopt;
    return &it->second;
}

// ---- trains ----

void CCompositeActionTestModule::InitSideCar(SSideCar& car, CClavis const& carKey, CSignalieee32 const& signal) {
    CClavis typeKey = carKey;
    typeKey.Mode(param_instance.TypeAliasId(param_instance.AliasType()));
    // An entry that already exists keeps its zero offset and correction; a type met for the first
    // time starts with the defaults.
    m_typeInfo.emplace(typeKey, STypeInfo{});
    m_currentType = typeKey;

    CString const keyText = param_instance.FormatClavisText(carKey, std::bitset<6>().set(3).set(5));
    CString const deviation = OstrelLoadString(kDeviationText);
    // The order of the names must match the numbering of Item(), as the loop below hands them out
    // by index.
    CString const names[kItems] = {OstrelLoadString(kSourceText),   deviation,
                                   OstrelLoadString(kFilteredText), deviation + L" " + OstrelLoadString(kMarkText),
                                   OstrelLoadString(kRadialText),   OstrelLoadString(kToothText)};
    auto const& description = signal.description();
    CMeasuringUnit const& xUnit = description.X(0).unit();
    CMeasuringUnit const& yUnit = description.Y(0).unit();
    for (unsigned i = 0; i < kItems; ++i) {
        CVisDataItem& data = car.Item(i).Data();
        data.SetName(keyText + L" " + names[i]);
        data.XUnit() = xUnit;
        data.YUnit() = yUnit;
    }
    unsigned const n = static_cast<unsigned>(description.X(0).size());
    float const step = description.X(0).delta();
    CClavis const signalKey(signal.clavis());
    // These are fallbacks, replaced one after the other by the parameters found for the curve
    // instrument. If the table holds just 4 and 9, the three curves get 4, 9 and 2.
    int parameters[3] = {0, 1, 2};
    unsigned found = 0;
    for (auto const& [id, record] : param_instance.InstrumentParam())
        if (record.InstrumentId == kCurveInstrument && found < 3)
            parameters[found++] = id.part[0];
    for (unsigned i = 0; i < 3; ++i) {
        SScopeVector& curve = car.curves[i];
        curve.data.FormatCurve(n, 0.0f, step);
        curve.key = signalKey;
        curve.key.Instrument(kCurveInstrument);
        curve.key.InstrParam(parameters[i]);
        curve.data.SetClavis6Data(curve.key.Field());
        auto const& store = param_instance.IpParamAndStore();
        // A curve is sent at the end of the measurement only if its key is listed in this table.
        curve.store = store.find(QClavis(curve.key.Field())) != store.end();
    }

    bool matched = false;
    for (unsigned s = 0; s < kSlots; ++s) {
        SResultSlot& slot = car.slots[s];
        slot.items.clear();
        for (unsigned i = 0; i < m_resultItems.size(); ++i) {
            SResultItem& item = m_resultItems[i];
            CClavis const key(item.result.clavis());
            // A result item belongs to this signal if instrument, sensor and location agree. The
            // item's location is first translated by OrderSource2Rotor, since the two may be
            // numbered differently.
            if (key.Instrument() != kSlotInstruments[s] || key.Sensor() != signalKey.Sensor() ||
                signalKey.Location() != param_instance.OrderSource2Rotor(key.Mode(), key.Location()))
                continue;
            item.result.unit() = yUnit;
            item.result.set_point() = signal.set_point();
            // Items that CheckForEqualLocations switched off in an earlier run get a new chance
            // here.
            item.active = true;
            slot.unit = yUnit;
            slot.items.push_back(i);
            matched = true;
        }
    }
    // Without a matching item the side car is never evaluated and gets no base order; its trains
    // still pass through.
    car.results = matched;
    if (!matched)
        return;
    int location = CheckForEqualLocations(car);
    if (location == -1)
        location = signalKey.Location();
    // The base order of the common location is later handed to the evaluation as the number of
    // teeth.
    car.baseOrder = param_instance.BaseOrder(mode, location);
    // Hidden until the first successful evaluation, so that no empty curve is registered with the
    // scope.
    for (unsigned i = 0; i < kItems; ++i)
        car.Item(i).hidden = true;
}

// The first active item sets the location, and later ones that differ are switched off, so that
// one base order fits all that remain. With locations 2, 2 and 5 the third is disabled and 2
// returned; -1 means that no active item gave a location.
int CCompositeActionTestModule::CheckForEqualLocations(SSideCar& car) {
    int location = -1;
    for (SResultSlot const& slot : car.slots)
        for (unsigned index : slot.items) {
            SResultItem& item = m_resultItems[index];
            if (!item.active)
                continue;
            int const itemLocation = CClavis(item.result.clavis()).Location();
            if (location == -1)
                location = itemLocation;
            else if (itemLocation != location) {
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"CheckForEqualLocations(): Result locations not equal, disabling calculation\n");
                item.active = false;
            }
        }
    return location;
}

// Expects m_lock to be held. The slot number serves both as index into the side car's slots and as
// the kind of mean, so kSlotInstruments has to follow the order of the Slot enumeration. An empty
// train is not added.
void CCompositeActionTestModule::CollectResults(std::vector<CTrain>& trains) {
    CTrain results;
    for (auto& [key, car] : m_sideCars)
        for (unsigned s = 0; s < kSlots; ++s)
            for (unsigned index : car.slots[s].items) {
                SResultItem& item = m_resultItems[index];
                if (!item.active)
                    continue;
                item.result.value() = car.evaluation.Mean(static_cast<CRevolutionEvaluation::Slot>(s));
                results.couple(item.result);
            }
    if (!results.empty())
        trains.push_back(results);
}

void CCompositeActionTestModule::OnTrainData(CTrain const& train) {
    std::vector<CTrain> results;
    // The stored curves, kept until their trains are sent.
    std::vector<std::unique_ptr<CSignalieee32>> curves;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Trains that pass outside a measurement also add to seen, so the counters have to start
        // from 0 here or the first revolutions would count as used up.
        if (measure_started)
            for (auto& [key, car] : m_sideCars) {
                car.seen = 0.0f;
                car.analysed = 0;
                car.evaluation.ResetMeans();
            }
        if (measure_stopped) {
            CollectResults(results);
            for (auto& [key, car] : m_sideCars) {
                CVisDataVector const* sources[3] = {&car.evaluation.SourceCurve(), &car.evaluation.RunOutCurve(),
                                                    &car.evaluation.FilteredCurve()};
                for (unsigned i = 0; i < 3; ++i) {
                    SScopeVector const& curve = car.curves[i];
                    CVisDataVector const& data = *sources[i];
                    // Skips curves that no table asks for and runs in which no revolution was
                    // evaluated, whose curve data would be left from an earlier run or empty.
                    if (!curve.store || car.analysed == 0 || data.DLen() == 0)
                        continue;
                    CDescription description;
                    description.XDims(1);
                    description.YDims(1);
                    description.X(0).size(static_cast<int>(data.DLen()));
                    description.X(0).delta(data.XDelta());
                    description.X(0).unit() = curve.data.XUnit();
                    description.Y(0).unit() = curve.data.YUnit();
                    description.Y(0).kind(2);
                    description.Y(0).flags(0);
                    description.Y(0).AppSigId(curve.key.Sensor());
                    description.X(0).first_value(0.0f);
                    auto signal = std::make_unique<CSignalieee32>(description);
                    signal->reshape_array();
                    signal->clavis() = curve.key.Base();
                    // The loop is bounded by both lengths, so neither the curve nor the signal is
                    // overrun if they differ.
                    for (unsigned p = 0; p < data.DLen() && p < signal->elements(); ++p)
                        signal->begin()[p] = data[p];
                    curves.push_back(std::move(signal));
                }
            }
        }
    }
    // Sending happens after the lock is released, so modules that receive the data can call back
    // into this one without a deadlock.
    if (OutputExists(m_resultOutput)) {
        for (CTrain const& out : results)
            OutWire(m_resultOutput)->SendData(out);
        for (auto const& signal : curves) {
            CTrain out;
            out.couple(*signal);
            OutWire(m_resultOutput)->SendData(out);
        }
    }

    CSignalieee32 const* signal = FindWagonObject(train, m_receive);
    // Only a signal with one Y channel and an X channel is evaluated. Other trains are passed on
    // unchanged.
    if (signal == nullptr || signal->description().YDims() > 1 || signal->description().YDims() == 0 ||
        signal->description().XDims() == 0) {
        SendOutputData(train);
        return;
    }
    CClavis carKey(signal->clavis());
    carKey.Mode(-1);
    unsigned const n = static_cast<unsigned>(std::max(signal->description().X(0).size(), 0));
    float const step = signal->description().X(0).delta();
    float const span = static_cast<float>(n) * step;

    enum {
        kPass,
        kWithhold
    } pass = kPass;
    bool update = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // operator[] creates the side car when the signal appears for the first time.
        SSideCar& car = m_sideCars[carKey];
        if (car.seen == 0.0f) {
            InitSideCar(car, carKey, *signal);
            update = car.results && m_scopeOpenFlag.load();
        }
        unsigned const revolutions = m_revolutions.load();
        // A limit of 0 means no limit. With a limit of 3 and one revolution per train, the trains
        // arriving at seen 0, 1 and 2 are analysed and the one at 3 is not.
        bool const analyse = measuring && (revolutions == 0 || static_cast<float>(revolutions) > car.seen);
        if (analyse && car.results) {
            // Counted before the evaluation because the running mean needs this revolution's
            // number, starting from 1. A refused revolution is taken off again below, so the next
            // one gets the right weight.
            ++car.analysed;
            float zeroOffset = 0.0f;
            CClavis typeKey = carKey;
            typeKey.Mode(m_currentType ? m_currentType->Mode() : -1);
            auto const found = m_currentType ? m_typeInfo.find(typeKey) : m_typeInfo.end();
            if (found != m_typeInfo.end())
                zeroOffset = found->second.zeroOffset;
            else if (car.analysed == 1)
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"CCompositeActionTestModule::OnTrainData(): %s: no zero adjustment of the test "
                              L"object's type for the signal %s; 0 is taken\n",
                              Name().GetString(), KeyParts(carKey).GetString());
            CompositeAction::SRevolution revolution;
            revolution.step = step;
            revolution.z = car.baseOrder;
            revolution.reverse = m_sensorReverse.load();
            revolution.zeroOffset = zeroOffset;
            revolution.n = car.analysed;
            // The source curve is filled only on request, so it is also asked for when it has to
            // be stored while no scope is open.
            revolution.scope = m_scopeOpenFlag.load() || car.curves[0].store;
            CString error;
            // The sample count comes from the description, so it is compared with the elements
            // really held before the evaluation reads that many.
            if (n > signal->elements() || !car.evaluation.Evaluate(signal->begin(), n, revolution, m_work, error)) {
                --car.analysed;
                if (n > signal->elements())
                    error = L"the signal holds fewer samples than its X channel";
                PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                              L"CCompositeActionTestModule::OnTrainData(): %s: the revolution of %s is not "
                              L"evaluated: %s\n",
                              Name().GetString(), KeyParts(carKey).GetString(), error.GetString());
            } else {
                if (m_scopeOpenFlag.load()) {
                    // From the first good revolution on there is something to show, so the items
                    // are released for registration in UpdateScope.
                    for (unsigned i = 0; i < kItems; ++i)
                        car.Item(i).hidden = false;
                    update = true;
                }
                m_resultAvailable.store(true);
            }
        } else if (!analyse && m_stopStreaming.load())
            pass = kWithhold;
        // Grows by the X length of the signal, analysed or not, so a refused revolution uses up
        // one of the wanted ones too.
        car.seen += span;
    }
    // UpdateScope takes m_lock and works on the window, so it is scheduled as a message after the
    // lock is gone.
    if (update)
        ScheduleScopeUpdate(carKey);
    if (pass == kPass) {
        SendOutputData(train);
        return;
    }
    // The received train is const, so the signal is taken out of a copy.
    CTrain copy(train);
    WithholdSignal(copy, *this);
}

// ---- views of the state ----

CCompositeActionTestModule::TypeInfos CCompositeActionTestModule::TypeInformation() const {
    // The views return copies made under the lock, so the caller can keep them while trains go on
    // changing the state.
    std::lock_guard<std::mutex> lock(m_lock);
    return m_typeInfo;
}

std::optional<CClavis> CCompositeActionTestModule::CurrentType() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_currentType;
}

void CCompositeActionTestModule::SetTypeInformation(CClavis const& key, STypeInfo const& info) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_typeInfo[key] = info;
}

std::optional<std::array<float, CCompositeActionTestModule::kSlots>>
CCompositeActionTestModule::Means(CClavis const& sideCar) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto const it = m_sideCars.find(sideCar);
    if (it == m_sideCars.end())
        return std::nullopt;
    std::array<float, kSlots> means{};
    for (unsigned s = 0; s < kSlots; ++s)
        means[s] = it->second.evaluation.Mean(static_cast<CRevolutionEvaluation::Slot>(s));
    return means;
}

std::optional<uint32_t> CCompositeActionTestModule::Analysed(CClavis const& sideCar) const {
    std::lock_guard<std::mutex> lock(m_lock);
    auto const it = m_sideCars.find(sideCar);
    return it == m_sideCars.end() ? std::nullopt : std::optional<uint32_t>(it->second.analysed);
}

std::vector<CClavis> CCompositeActionTestModule::SideCarKeys() const {
    std::lock_guard<std::mutex> lock(m_lock);
    std::vector<CClavis> keys;
    for (auto const& [key, car] : m_sideCars)
        keys.push_back(key);
    return keys;
}

size_t CCompositeActionTestModule::ResultItemCount() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_resultItems.size();
}

// ---- the scope window ----

void CCompositeActionTestModule::OpenScope() {
    if (ScopeOpen()) {
        m_scope->BringToFront();
        return;
    }
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    if (windows == nullptr)
        return;
    std::unique_ptr<ostrel::CompositeScopeHost> scope = windows->MakeCompositeScope();
    std::weak_ptr<int> alive = m_alive;
    if (!scope || !scope->Open(UserIfName() + L" Scopes", [this, alive](bool programClosing) {
            if (!alive.expired())
                OnScopeClosing(programClosing);
        }))
        return;
    // The host becomes a member only after it has opened, so a failed attempt leaves no half-open
    // scope. OnTrainData reads the atomic flag and does not touch the window object.
    m_scope = std::move(scope);
    m_scopeOpenFlag.store(true);
    m_scope->LoadSettings(Name() + L"-ScopeSettings");
    ReadScopeCurves();
    m_scope->SetPrintTexts(UserIfName(), CString(), CString());
    m_scope->SetOwnerMenu(OstrelLoadString(ostrel_text::Settings), [this, alive] {
        if (!alive.expired())
            m_scopeDialog.Open();
    });
}

void CCompositeActionTestModule::CloseScope() {
    if (ScopeOpen())
        m_scope->Close();
}

void CCompositeActionTestModule::OnScopeClosing(bool programClosing) {
    // Remembers whether the program's end closed the window: then it opens again next time,
    // whereas a window closed by the user stays closed.
    if (CResourceSea* sea = CSeaBase::PreferenceSea())
        sea->LookupSetBool(Name() + L"-FrameOpen", programClosing, 0);
    // Must run before the curve numbers are set to -1 below, as it asks the scope for pane and
    // colour by number. It also takes m_lock itself.
    SaveScopeSettings();
    m_scopeOpenFlag.store(false);
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [key, car] : m_sideCars)
        for (unsigned i = 0; i < kItems; ++i) {
            if (programClosing)
                car.Item(i).show = false;
            car.Item(i).curve = -1;
        }
    if (programClosing && m_scope)
        m_scope->UnregisterAll();
}

void CCompositeActionTestModule::ReadScopeCurves() {
    m_scopeCurvesRead = true;
    CString const key = Name() + L"-ScopeCurveSettings";
    auto const lines = ListLines(CSeaBase::PreferenceSea(), key);
    if (!lines)
        return;
    SideCars cars;
    for (CString const& text : *lines) {
        int parts[6];
        unsigned values[3 * kItems];
        bool valid = ParseLine(text, parts, 6, nullptr, 0, values, 3 * kItems);
        // The numbers come in threes of show, pane and colour. Every third one is a switch and
        // must be 0 or 1; a line holds 6 key parts and 18 such numbers.
        for (unsigned i = 0; valid && i < kItems; ++i)
            valid = values[3 * i] <= 1;
        if (!valid) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CCompositeActionTestModule::ReadScopeCurves(): %s: the line '%s' is not six key parts "
                          L"and show, pane and colour of six items; it is left out\n",
                          key.GetString(), text.GetString());
            continue;
        }
        // If a key occurs twice, the first line counts.
        auto const [it, fresh] = cars.try_emplace(CClavis(parts));
        if (!fresh)
            continue;
        for (unsigned i = 0; i < kItems; ++i) {
            SScopeItem& item = it->second.Item(i);
            item.show = values[3 * i] != 0;
            item.pane = values[3 * i + 1];
            item.colour = values[3 * i + 2];
        }
    }
    // The scope lets go of the old items before they go.
    if (m_scope && m_scope->IsOpen())
        m_scope->UnregisterAll();
    std::lock_guard<std::mutex> lock(m_lock);
    // The exchange replaces the side cars altogether, means and counters included. The former ones
    // are destroyed at the end of the function, after the lock is released.
    m_sideCars.swap(cars);
}

void CCompositeActionTestModule::WriteScopeCurves() {
    // Nothing is written before the stored curves were read, so an early save cannot wipe them
    // out.
    if (!m_scopeCurvesRead)
        return;
    std::vector<CString> lines;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& [carKey, car] : m_sideCars) {
            CString text = KeyParts(carKey);
            for (unsigned i = 0; i < kItems; ++i) {
                SScopeItem const& item = car.Item(i);
                text.AppendFormat(L"%d %u %u ", item.show ? 1 : 0, item.pane, item.colour);
            }
            lines.push_back(text);
        }
    }
    SetListLines(CSeaBase::PreferenceSea(), Name() + L"-ScopeCurveSettings", lines);
}

void CCompositeActionTestModule::SaveScopeSettings() {
    if (!m_scope)
        return;
    m_scope->SaveSettings(Name() + L"-ScopeSettings");
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Without side cars the stored list is left as it is and not replaced by an empty one.
        if (m_sideCars.empty())
            return;
        for (auto& [key, car] : m_sideCars)
            for (unsigned i = 0; i < kItems; ++i) {
                SScopeItem& item = car.Item(i);
                // Only registered items have a pane and colour in the scope; the others keep the
                // values last read or saved.
                if (item.curve >= 0) {
                    item.pane = m_scope->CurvePane(item.curve);
                    item.colour = m_scope->CurveColour(item.curve);
                }
            }
    }
    WriteScopeCurves();
}

// The scope draws from these copies and not from the evaluation's own curves, which the next
// revolution overwrites. The caller holds m_lock, so the copy comes from one revolution.
void CCompositeActionTestModule::CopyToScope(SSideCar& car) {
    CRevolutionEvaluation const& e = car.evaluation;
    CVisDataVector const* vectors[3] = {&e.SourceCurve(), &e.RunOutCurve(), &e.FilteredCurve()};
    for (unsigned i = 0; i < 3; ++i)
        if (vectors[i]->DLen() > 0)
            car.curves[i].data.CopyCurve(vectors[i]->FData(), vectors[i]->DLen(), 0.0f, vectors[i]->XDelta());
    CVisDataPolygon const* polygons[3] = {&e.DeviationMark(), &e.RadialMark(), &e.ToothMark()};
    for (unsigned i = 0; i < 3; ++i) {
        // The assignment replaces the whole polygon, including the name and units set by
        // InitSideCar. They are therefore kept aside and put back.
        CString const name = car.marks[i].data.Name();
        CMeasuringUnit const x = car.marks[i].data.XUnit(), y = car.marks[i].data.YUnit();
        car.marks[i].data = *polygons[i];
        car.marks[i].data.SetName(name);
        car.marks[i].data.XUnit() = x;
        car.marks[i].data.YUnit() = y;
    }
}

void CCompositeActionTestModule::ScheduleScopeUpdate(CClavis const& sideCar) {
    std::weak_ptr<int> alive = m_alive;
    CCentralMessageService::ScheduleMessage([this, alive, sideCar] {
        if (!alive.expired())
            UpdateScope(sideCar);
    });
}

void CCompositeActionTestModule::UpdateScope(CClavis const& sideCar) {
    if (!ScopeOpen())
        return;
    // Held during the whole update, because the side car could otherwise be exchanged or evaluated
    // while its data are handed to the scope.
    std::lock_guard<std::mutex> lock(m_lock);
    auto const it = m_sideCars.find(sideCar);
    if (it == m_sideCars.end())
        return;
    SSideCar& car = it->second;
    CopyToScope(car);
    for (unsigned i = 0; i < kItems; ++i) {
        SScopeItem& item = car.Item(i);
        if (item.show) {
            // A wanted item is registered once it has data. A wanted item that is still hidden and
            // has no number is left alone until its first evaluation.
            if (!item.hidden && item.curve < 0)
                item.curve = m_scope->RegisterCurve(item.Data(), item.colour, item.pane);
            else if (item.curve >= 0) {
                m_scope->HideCurve(item.curve, item.hidden);
                if (item.hidden)
                    m_scope->RedrawCurves();
                m_scope->NewData(item.curve, item.Data(), true);
            }
        } else if (item.curve >= 0) {
            m_scope->UnregisterCurve(item.curve);
            item.curve = -1;
        }
    }
}

void CCompositeActionTestModule::ApplyScopeDialog() {
    std::vector<CClavis> keys;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (auto& [key, car] : m_sideCars) {
            for (unsigned i = 0; i < kItems; ++i)
                car.Item(i).show = m_scopeDialog.show[i];
            // The keys are collected first because UpdateScope takes the lock for each of them. A
            // side car that disappears in between is simply not found there.
            keys.push_back(key);
        }
    }
    for (CClavis const& key : keys)
        UpdateScope(key);
}

void CCompositeActionTestModule::RestoreWindows() {
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    if (windows != nullptr && windows->OpenInitially(m_dialog.DialogTitle()))
        m_dialog.Open();
    else
        m_dialog.Close();
    CResourceSea* sea = CSeaBase::PreferenceSea();
    bool const open = sea != nullptr && sea->LookupGetBool(Name() + L"-FrameOpen", 0, false);
    if (!open)
        CloseScope();
    else if (!ScopeOpen())
        OpenScope();
    else {
        // The window stays open and takes over the position, settings and curves of the
        // preferences now in force.
        m_scope->LoadPosition();
        m_scope->LoadSettings(Name() + L"-ScopeSettings");
        ReadScopeCurves();
    }
}

// ---- dialog 1005's table ----

CString CCompositeActionTestModule::UnitText() const {
    if (m_sideCars.empty())
        return CString();
    return L" " + m_sideCars.begin()->second.slots[CRevolutionEvaluation::kDiameter].unit.prefixunit(false);
}

void CCompositeActionTestModule::OnRegularRefresh() {
    // Reading and clearing in one step merges several revolutions into one refresh, and a result
    // that arrives during the refresh sets the flag for the next round.
    if (m_resultAvailable.exchange(false))
        RefreshDialog();
}

void CCompositeActionTestModule::RefreshDialog() {
    // The settings are copied even for a closed dialog, so that it opens with the current values.
    m_dialog.revolutions = static_cast<int>(std::min(m_revolutions.load(), 0x7FFFFFFFu));
    m_dialog.sensorReverse = m_sensorReverse.load();
    m_dialog.stopStreaming = m_stopStreaming.load();
    if (!m_dialog.IsOpen())
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (!m_currentType)
            return;
        CString const unit = UnitText();
        // Rows and diameters are cleared and filled together, so the same index means the same
        // signal in both. ZeroAdjust relies on that.
        m_dialog.rows.clear();
        m_diameters.clear();
        for (auto& [key, car] : m_sideCars) {
            // Side cars without result items or without data in this run get no row, so a row
            // number is not a side car number.
            if (!car.results || car.seen == 0.0f)
                continue;
            auto const info = TypeOf(key);
            if (!info)
                continue;
            CCompositeActionTestModuleDlg::Row row;
            row.key = key;
            wchar_t const* location = param_instance.LocationName(key.Location());
            row.texts[0] = location != nullptr ? CString(location) : CString();
            int const slots[4] = {CRevolutionEvaluation::kDiameter, CRevolutionEvaluation::kRunOut,
                                  CRevolutionEvaluation::kRadial, CRevolutionEvaluation::kToothToTooth};
            for (int c = 0; c < 4; ++c)
                row.texts[c + 1] =
                    ThreeDigits(car.evaluation.Mean(static_cast<CRevolutionEvaluation::Slot>(slots[c])), unit);
            row.texts[5] = OstrelLoadString(57);
            row.texts[6] = ThreeDigits((*info)->correction, unit);
            m_dialog.rows.push_back(row);
            m_diameters.push_back(car.evaluation.Mean(CRevolutionEvaluation::kDiameter));
        }
        if (!m_resultItems.empty()) {
            wchar_t const* name = param_instance.ModeName(m_tableMode);
            m_dialog.modeName = name != nullptr ? CString(name) : CString();
        }
    }
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowCompositeDialog(m_dialog);
}

void CCompositeActionTestModule::ZeroAdjust(int row) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_currentType || row < 0 || static_cast<size_t>(row) >= m_dialog.rows.size())
        return;
    CCompositeActionTestModuleDlg::Row& line = m_dialog.rows[static_cast<size_t>(row)];
    auto const info = TypeOf(line.key);
    // The row was built at the last refresh, and its side car or type entry may have gone since
    // then.
    if (m_sideCars.find(line.key) == m_sideCars.end() || !info) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CCompositeActionTestModule::ZeroAdjust(): %s: the row's signal %s is gone; nothing is "
                      L"adjusted\n",
                      Name().GetString(), KeyParts(line.key).GetString());
        return;
    }
    // The diameter the row shows, to the last digit (its text holds three).
    float& diameter = m_diameters[static_cast<size_t>(row)];
    STypeInfo& type = **info;
    // The offset moves the diameter one to one, so subtracting the difference brings later
    // revolutions to the correction. With 10.25 shown and a correction of 10 the offset drops by
    // 0.25. The means gathered so far are not recalculated.
    type.zeroOffset -= diameter - type.correction;
    diameter = type.correction;
    line.texts[1] = ThreeDigits(type.correction, UnitText());
}

void CCompositeActionTestModule::EditCorrection(int row, CString const& text) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_currentType || row < 0 || static_cast<size_t>(row) >= m_dialog.rows.size())
        return;
    CCompositeActionTestModuleDlg::Row& line = m_dialog.rows[static_cast<size_t>(row)];
    auto const info = TypeOf(line.key);
    if (!info)
        return;
    float value = 0.0f;
    // Text that is no number leaves the correction alone, and the cell is written anew so that it
    // does not keep the rejected entry. An accepted value does not alter the diameter by itself;
    // ZeroAdjust uses it as its target.
    if (!LeadingNumber(text, value)) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CCompositeActionTestModule::EditCorrection(): '%s' is no diameter; the correction stays\n",
                      text.GetString());
        line.texts[6] = ThreeDigits((*info)->correction, UnitText());
        return;
    }
    (*info)->correction = value;
    line.texts[6] = ThreeDigits(value, UnitText());
}
