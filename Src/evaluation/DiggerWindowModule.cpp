/*
 * Presents the quantities of a test object as a tree and, for the selected tree item, as a mosaic
 * of tiles coloured by their distance to the limit, or as a detail view for a leaf. The module
 * holds the whole state (tree, tiles, selection, focus key, error rows) and pushes it to the
 * registered window interface while the window is open; user actions come back as tile, frame and
 * menu events. The tree is built from the parameter data, the mosaic from the tree, and the
 * figures from the value store, so a refresh must keep that order. Tree items and tiles refer to
 * one another by index or key, not by pointer.
 */
#include "evaluation/DiggerWindowModule.h"

#include "platform/core/LibraryStrings.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"
#include "evaluation/ResultShop.h"
#include "evaluation/VerdanStrings.h"
#include "evaluation/VerdanWindows.h"
#include "evaluation/internal/ViewTexts.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/WindowSlots.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/Formatting.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>

IMPLEMENT_DYNCREATE(CDiggerWindowModule, CSpecialModeClient)

namespace {

using view_texts::OrEmpty;
using view_texts::Warn;
using view_texts::WindowsOrWarn;

CModuleRegister g_diggerWindowModuleRegister(RUNTIME_CLASS(CDiggerWindowModule), L"CDiggerWindowModule");

// Null as long as no window implementation is registered; every use has to allow for that.
std::atomic<verdan::DiggerWindows*> g_diggerWindows{nullptr};

using namespace verdan::digger_level;

constexpr std::array<int, verdan::kDiggerLevelSlots> kDefaultLevels{4, 16, 14, 18, 2, 6, 8, 10, 12, -1};
// The number of leading slots of the default order that are in use; the tenth slot lies beyond it.
constexpr int kDefaultLevelCount = 9;
constexpr unsigned kCtrlFlag = 8;

wchar_t const kInspectorCommand[] = L"HalloInspektorQ";

// The key parts a level carries.
std::vector<int> const& LevelParts(int level) {
    // Static, because a reference is handed out. Location and channel (3 and 2) go together, as do
    // instrument and parameter (1 and 4); five levels share part 0, as they all derive from the
    // test step.
    static std::vector<int> const none, step{0}, rotor{2, 3}, instrument{1, 4}, sensor{5};
    switch (level) {
    case kTestStep:
    case kPhysicalState:
    case kLeading1:
    case kLeading2:
    case kLeading3: return step;
    case kRotorChannel: return rotor;
    case kInstrument: return instrument;
    case kSensor: return sensor;
    default: return none;
    }
}

// Leaves the other parts of the target alone, so calling it for one level after another composes a
// key.
void CopyParts(int level, QClavis const& from, QClavis& to) {
    for (int part : LevelParts(level))
        to.part[part] = from.part[part];
}

// The capacity counts a terminating zero: with 300, a text of 299 characters stays whole and one
// of 300 loses its last.
CString Cut(CString const& text, int capacity) { return text.GetLength() < capacity ? text : text.Left(capacity - 1); }

// Puts two key parts into one comparable number: 3 and 2 give 2 * 65536 + 3 = 131075. Parts from 0
// to 65535 stay distinct. A low part of -1 sets all bits, so the result is -1 whatever the high
// part, which EbenenWert takes as "no value".
int Pack(int low, int high) {
    return static_cast<int>(static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16));
}

CString Formatted(float value) { return Formatting::format(value, 2, 6); }

// A margin that never passes: non-finite figures are beyond every limit.
float Finite(float x) { return std::isfinite(x) ? x : -std::numeric_limits<float>::infinity(); }

// Whether no key at or after `entry` in key order can match `key`: the set parts of the key
// before its first unset one are its prefix, and the entry has left that prefix upwards.
bool PastMatches(QClavis const& entry, QClavis const& key) {
    // Relies on keys being ordered part by part from 0 to 5. For a key that starts 2, 5, unset,
    // the entry 2, 4 is not past, 2, 6 is, and so is anything starting with 3. If part 0 is unset
    // there is no prefix, and a scan runs to the end of the map.
    for (size_t j = 0; j < 6; ++j) {
        if (key.part[j] < 0)
            return false;
        if (entry.part[j] != key.part[j])
            return entry.part[j] > key.part[j];
    }
    return false;
}

}  // namespace

namespace verdan {

// The pointer is kept but not owned; passing null takes the windows out of use.
void RegisterDiggerWindows(DiggerWindows* windows) { g_diggerWindows = windows; }

DiggerWindows* GetDiggerWindows() { return g_diggerWindows.load(); }

// The margin is 1 at the learned mean, 0 on the limit and negative beyond it, for upper and lower
// limits alike. Limit 10, mean 6 and value 8 give (10 - 8) / (10 - 6) = 0.5; value 12 gives -0.5.
// For a lower limit of 2 with the same mean, value 4 gives (2 - 4) / (2 - 6) = 0.5.
DiggerMargin Bewertungsabstand(QEvStoreSValue const& value) {
    if (value.LimitState == QVInstrumentParam::evalNone)
        return {false, 0.0f};
    float const limit = value.Limit;
    float const mean = value.Reference;
    // A value that cannot be judged counts as the worst failure, not as one without a limit.
    if (!std::isfinite(value.Value) || !std::isfinite(limit) || !std::isfinite(mean))
        return {true, -std::numeric_limits<float>::infinity()};
    // With the limit on the mean there is no span to divide by, and the margin is 0, as on the
    // limit. The corrections below use strict comparisons and leave this case alone.
    float x = limit == mean ? 0.0f : (limit - value.Value) / (limit - mean);
    // A limit on the far side of the learned mean would flip the sign: the distance in the
    // quantity's units then, positive inside the limit.
    if (value.LimitState == QVInstrumentParam::evalLower && limit > mean)
        x = value.Value - limit;
    else if (value.LimitState == QVInstrumentParam::evalUpper && limit < mean)
        x = limit - value.Value;
    // Finite figures can still overflow in the subtractions; Finite turns such a result into the
    // worst margin.
    return {true, Finite(x)};
}

// Maps a margin to a colour index that rises as the value gets worse. Margin 1 or more gives 0,
// 0.5 gives 24 - 12 = 12, 0 gives 31 - 8 = 23, -0.5 gives 31 - 4 = 27 and -1 gives 31. Below -1 it
// is the separate worst colour.
int Farbcode(DiggerMargin margin) {
    if (!margin.valid)
        return digger_colour::kNoDirection;
    float const x = margin.x;
    // Must come before the arithmetic: minus infinity ends here and is never converted to int.
    if (std::isnan(x) || x < -1.0f)
        return digger_colour::kWorst;
    if (x <= 0.0f)
        return 31 - static_cast<int>(8.0f * (x + 1.0f));
    if (x < 1.0f)  // never worse than on the limit
        return std::min(23, 24 - static_cast<int>(24.0f * x));
    return 0;
}

// Moves the level at `dragged` in front of the one at `target`, or to the end for -1. From A B C
// D, dragging 0 to 2 gives B A C D. On false the order is untouched.
bool DiggerDropLevel(std::array<int, kDiggerLevelSlots>& order, int count, int dragged, int target) {
    if (count < 0 || count > kDiggerLevelSlots || dragged < 0 || dragged >= count || target >= count || target < -1)
        return false;
    // A level dropped in front of itself or of its successor would land where it already is.
    if (target == dragged || target == dragged + 1)
        return false;
    int const code = order[static_cast<size_t>(dragged)];
    std::vector<int> items(order.begin(), order.begin() + count);
    items.erase(items.begin() + dragged);
    // Taking the dragged level out has moved everything behind it one place forward.
    if (target > dragged)
        --target;
    if (target < 0)
        items.push_back(code);
    else
        items.insert(items.begin() + target, code);
    // Only the used slots are written back; those from `count` on keep their content.
    std::copy(items.begin(), items.end(), order.begin());
    return true;
}

CString DiggerLevelListName(int level) {
    switch (level) {
    case kSeparator: return L"--------------------";
    case kTestStep: return platform::LoadLibraryString(verdan_text::Mode);
    case kPhysicalState: return platform::LoadLibraryString(verdan_text::PhysicalState);
    case kLeading1: return L"F\u00fchrungsgr\u00f6\u00dfe 1...";
    case kLeading2: return L"F\u00fchrungsgr\u00f6\u00dfe 2...";
    case kLeading3: return L"F\u00fchrungsgr\u00f6\u00dfe 3...";
    case kRotorChannel: return platform::LoadLibraryString(verdan_text::RotorChannel);
    case kInstrument: return platform::LoadLibraryString(verdan_text::Instrument);
    case kSensor: return platform::LoadLibraryString(verdan_text::Sensor);
    default: return CString();
    }
}

}  // namespace verdan

using verdan::DiggerTile;
using verdan::DiggerTreeItem;

// A selection of just -1 means "everything"; an empty set would let nothing pass in FilterPasst.
CDiggerWindowModule::CDiggerWindowModule() {
    for (std::set<int>& selection : m_selections)
        selection = {-1};
}

// The window implementation gets the module by reference, so it has to let go before the object is
// gone.
CDiggerWindowModule::~CDiggerWindowModule() {
    if (verdan::DiggerWindows* windows = verdan::GetDiggerWindows())
        windows->Forget(*this);
}

void CDiggerWindowModule::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CDiggerWindowModule::OnInsertCandidate),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CDiggerWindowModule::OnRefreshReport),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcPreferencesChanging, this,
                              AsCommandHandler(&CDiggerWindowModule::OnPreferencesChanging), UserIfName(), nullptr);
    }
    // Index 0 is the measurement and index 1 the limit; DetailsZeigen fills curves and polygons in
    // the same order.
    m_curves[0].SetName(platform::LoadLibraryString(verdan_text::Measurement));
    m_curves[1].SetName(platform::LoadLibraryString(verdan_text::Limit));
    m_polygons[0].SetName(platform::LoadLibraryString(verdan_text::Measurement));
    m_polygons[1].SetName(platform::LoadLibraryString(verdan_text::Limit));
}

void CDiggerWindowModule::PostCreate() {
    CSpecialModeClient::PostCreate();
    // Asked only when registered: the server reports a missing default itself.
    auto& values = CEvStoreServer<CQEvValueStore>::Object();
    auto& shops = CEvStoreServer<CResultShop>::Object();
    // Both stores are borrowed and may stay null. The tree still works then, since it is built
    // from the parameter data, but tiles find no figures and the error list stays empty.
    m_values = values.MaxIndex() > 0 ? values.Store(-1) : nullptr;
    m_shop = shops.MaxIndex() > 0 ? shops.Store(-1) : nullptr;
    if (m_values == nullptr)
        Warn(VerdanFormatString(verdan_text::NoValueStore, Name()));
    if (m_shop == nullptr)
        Warn(VerdanFormatString(verdan_text::NoResultShop, Name()));
}

// Only exchanges the pointers; tiles and error rows on display stay as they are until the next
// refresh.
void CDiggerWindowModule::SetStores(CQEvValueStore* values, CResultShop* shop) {
    m_values = values;
    m_shop = shop;
}

CString CDiggerWindowModule::OpenAtStartKey() const { return Name() + L"-BeimStartOffen"; }

long CDiggerWindowModule::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    if (nodara::OpensAtStart(OpenAtStartKey()))
        FensterOeffnen();
    return 0;
}

// Serves reading, writing and removing alike. It works on copies, so a rejected order leaves the
// current one in force.
void CDiggerWindowModule::ReadLevelOrder(lookup::mode mode, CResourceSea& sea) {
    std::array<int, verdan::kDiggerLevelSlots> levels = m_levels;
    int count = m_levelCount;
    sea.LookupIntVector(mode, Name() + L"-Ebenen", levels.data(), verdan::kDiggerLevelSlots);
    sea.LookupInt(mode, Name() + L"-EbenenVerwendet", count);
    // When writing or removing there is nothing new to check or take over.
    if (mode == lookup::write || mode == lookup::remove)
        return;
    if (count < 0 || count > verdan::kDiggerLevelSlots) {
        Warn(Name() + L": the number of used levels must lie between 0 and 10; it is clamped.");
        count = std::clamp(count, 0, verdan::kDiggerLevelSlots);
    }
    // Only the used slots are tested; repeated numbers behind them do no harm, as UsedLevels never
    // reaches them.
    std::set<int> seen;
    for (int i = 0; i < count; ++i)
        if (!seen.insert(levels[static_cast<size_t>(i)]).second) {
            Warn(Name() + L": the level order names a level twice; the order is kept as it was.");
            return;
        }
    m_levels = levels;
    m_levelCount = count;
}

// The selections are indexed by the key part they filter: 0 for the mode, 1 for the instrument, 3
// for the location.
void CDiggerWindowModule::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    ReadLevelOrder(mode, *application);
    application->LookupIntSet(mode, Name() + L"-ModeAuswahl", m_selections[0]);
    application->LookupIntSet(mode, Name() + L"-InstrumentAuswahl", m_selections[1]);
    application->LookupIntSet(mode, Name() + L"-LocationAuswahl", m_selections[3]);
    OptionenLookup(Name(), mode);
}

// Checks each option for itself: a bad layout falls back to its old value while the others are
// still taken over. The name is the prefix of the entries and need not be the module's own.
void CDiggerWindowModule::OptionenLookup(CString const& name, lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    verdan::DiggerOptions options = m_options;
    int sortKey = m_sortKey;
    application->LookupInt(mode, name + L"-MosaikAufbau", options.layout, 0);
    application->LookupInt(mode, name + L"-MosaikOptionen", options.valuesShown, 0);
    application->LookupFloat(mode, name + L"-MosaikOptionen", options.sensitivity, 1);
    application->LookupInt(mode, name + L"-BerichtsOptionen", options.sensorColumn, 0);
    application->LookupInt(mode, name + L"-BerichtsOptionen", sortKey, 1);
    if (mode == lookup::write || mode == lookup::remove)
        return;
    if (options.layout != 0 && options.layout != 1) {
        Warn(name + L": the layout of the mosaic must be 0 or 1; it stays as it was.");
        options.layout = m_options.layout;
    }
    if (options.valuesShown < 0 || options.valuesShown > 2) {
        Warn(name + L": the values shown must be 0, 1 or 2; they stay as they were.");
        options.valuesShown = m_options.valuesShown;
    }
    // The new sensitivity is taken out and the old one put back before the struct is assigned, so
    // that the new one gets in only through the check in SetSensitivity.
    float const sensitivity = options.sensitivity;
    options.sensitivity = m_options.sensitivity;
    m_options = options;
    SetSensitivity(sensitivity);
    if (sortKey >= 0 && sortKey <= 5)
        m_sortKey = sortKey;
    else
        Warn(name + L": the sort key of the error list must lie between 0 and 5; it stays as it was.");
}

bool CDiggerWindowModule::SetSensitivity(float sensitivity) {
    // Written as a negation so that NaN is refused as well. Zero must not get through: KurveSuchen
    // divides by the sensitivity, and TrackSuchen uses it as the smallest divisor.
    if (!(sensitivity > 0.0f) || !std::isfinite(sensitivity)) {
        Warn(Name() + L": the sensitivity must be a number above 0; it stays as it was.");
        return false;
    }
    m_options.sensitivity = sensitivity;
    return true;
}

bool CDiggerWindowModule::WindowOpen() const { return nodara::IsWindowOpen(verdan::GetDiggerWindows(), *this); }

bool CDiggerWindowModule::FensterOeffnen() {
    verdan::DiggerWindows* windows = WindowsOrWarn(verdan::GetDiggerWindows(), Name());
    if (windows == nullptr)
        return false;
    return nodara::OpenOrRaiseWindow(windows, *this, [this] { Auffrischen(true); });
}

void CDiggerWindowModule::OnPopupDialog() { FensterOeffnen(); }

void CDiggerWindowModule::OnUserIfCommand(int) {
    nodara::ToggleWindow(verdan::GetDiggerWindows(), *this, WindowOpen(), [this] { FensterOeffnen(); });
}

void CDiggerWindowModule::OnUpdateUserIfCommand(int, CCmdUI* command) {
    nodara::CheckWindow(verdan::GetDiggerWindows(), command, WindowOpen());
}

// Returns the number of entries added: 2, matching the two commands handled in ProcessContextMenu,
// or 0 if the user level is too low or the insertion failed.
int CDiggerWindowModule::BuildContextMenu(CMenu* menu) {
    if (CModule::CurrentUserLevel() < 1)
        return 0;
    CString const window = platform::LoadLibraryString(verdan_text::MeasuredValuesPage);
    return verdan::InsertWindowMenuEntries(menu, L"CDiggerWindowModule menu", window) != nullptr ? 2 : 0;
}

void CDiggerWindowModule::ProcessContextMenu(int command) {
    if (command == menuWindow)
        FensterOeffnen();
    else if (command == menuOptions)
        if (verdan::DiggerWindows* windows = verdan::GetDiggerWindows())
            windows->ShowSettings(*this);
}

// Button 0 goes back to the top of the tree. The selection must be cleared first, because the
// mosaic is built from it. Button 1 opens the settings, even with the window closed.
void CDiggerWindowModule::MenueKommando(int button) {
    if (button == 0 && WindowOpen()) {
        BaumItemWaehlen(-1);
        MosaikAufbauen();
        WerteEintragen();
    } else if (button == 1) {
        if (verdan::DiggerWindows* windows = verdan::GetDiggerWindows())
            windows->ShowSettings(*this);
    }
}

// For event 1 the number is a row of the error list, for event 0 a tree item.
void CDiggerWindowModule::FrameEreignis(int event, unsigned long number, void const*, wchar_t const*) {
    if (event == 1 && WindowOpen())
        FehlerZeigen(static_cast<int>(number));
    if (event != 0 || !WindowOpen())
        return;
    int const item = static_cast<int>(number);
    // A number outside the tree, such as -1, selects the top level. The member is set directly,
    // since BaumItemWaehlen would send the selection back to the window it came from and drop the
    // focus key.
    m_selected = item >= 0 && item < static_cast<int>(m_tree.size()) ? item : -1;
    MosaikAufbauen();
    WerteEintragen();
}

void CDiggerWindowModule::BeiFrameAbleben() { nodara::StoreOpenAtExit(verdan::GetDiggerWindows(), OpenAtStartKey()); }

long CDiggerWindowModule::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    Auffrischen(true);
    return 0;
}

long CDiggerWindowModule::OnRefreshReport(unsigned long, void const*, wchar_t const*, void const*) {
    Auffrischen(false);
    return 0;
}

long CDiggerWindowModule::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    nodara::SwitchWindowPreferences(number, verdan::GetDiggerWindows(), *this, WindowOpen(), OpenAtStartKey(),
                                    [this] { FensterOeffnen(); });
    return 0;
}

// A full refresh rebuilds everything and loses the selection; otherwise the tree only grows, and
// the mosaic is rebuilt just when items were added. With the window closed nothing is brought up
// to date, which is why opening it hands over a full refresh.
void CDiggerWindowModule::Auffrischen(bool full) {
    if (!WindowOpen())
        return;
    if (full) {
        FehlerlisteSpalten();
        BaumFuellen(true);
        MosaikAufbauen();
    } else if (BaumFuellen(false)) {
        MosaikAufbauen();
    }
    FehlerlisteFuellen();
    WerteEintragen();
}

// The levels in force, from the top down: the order ends at the used count or at the first
// separator, whichever comes first. The clamp keeps the index inside the array.
std::vector<int> CDiggerWindowModule::UsedLevels() const {
    std::vector<int> used;
    for (int i = 0; i < std::clamp(m_levelCount, 0, verdan::kDiggerLevelSlots); ++i) {
        int const level = m_levels[static_cast<size_t>(i)];
        if (level == kSeparator)
            break;
        used.push_back(level);
    }
    return used;
}

// Decides whether a quantity passes the user's selection for one level. Levels without a selection
// let everything pass, and the rotor level tests only the location, not the channel.
bool CDiggerWindowModule::FilterPasst(QClavis const& key, int level) const {
    std::set<int> const* selection = nullptr;
    int part = 0;
    if (level == kTestStep) {
        selection = &m_selections[0];
        part = 0;
    } else if (level == kRotorChannel) {
        selection = &m_selections[3];
        part = 3;
    } else if (level == kInstrument) {
        selection = &m_selections[1];
        part = 1;
    } else {
        return true;
    }
    if (selection->empty())
        return false;
    // The set is sorted, so -1 for "everything" stands at its beginning. With the selection {2, 5}
    // a key part 5 passes and 3 does not.
    return *selection->begin() == -1 || selection->count(key.part[part]) != 0;
}

// Gives the number that tells tree items of one level apart and, if asked, the name to show. A
// value of -1 means the key has nothing at this level, and the name is empty then.
int CDiggerWindowModule::EbenenWert(int level, QClavis const& key, CString* name) const {
    int value = -1;
    CString text;
    auto const* p = key.part;
    switch (level) {
    case kTestStep:
        value = p[0];
        if (name != nullptr)
            text = OrEmpty(m_instance.ModeName(p[0]));
        break;
    // The physical state is not in the key but is looked up through the test step, so steps with
    // the same physical mode share one item under the same parent.
    case kPhysicalState: {
        auto const found = m_instance.ModeProperty().find(QIdx1(p[0]));
        if (found != m_instance.ModeProperty().end())
            value = found->second.PhysModeId;
        if (value != -1 && name != nullptr)
            text = OrEmpty(m_instance.PhysModeName(value));
        break;
    }
    case kRotorChannel:
        value = Pack(p[3], p[2]);
        if (name != nullptr)
            text.Format(L"%s %s", OrEmpty(m_instance.LocationName(p[3])), OrEmpty(m_instance.ChannelName(p[2])));
        break;
    case kInstrument: {
        value = Pack(p[1], p[4]);
        if (name == nullptr)
            break;
        text = OrEmpty(m_instance.InstrumentName(p[1]));
        // The parameter's name is added only for an instrument that has more than one; counting
        // stops at the second. The value holds the parameter in either case.
        int parameters = 0;
        for (auto const& entry : m_instance.InstrumentParam())
            if (entry.second.InstrumentId == p[1] && ++parameters == 2)
                break;
        if (parameters >= 2)
            text.Format(L"%s %s", OrEmpty(m_instance.InstrumentName(p[1])),
                        OrEmpty(m_instance.InstrumentParamName(p[4])));
        break;
    }
    case kSensor:
        value = p[5];
        if (name != nullptr)
            text = OrEmpty(m_instance.ApplicationSignalName(p[5]));
        break;
    default: break;
    }
    if (name != nullptr)
        *name = value == -1 ? CString() : Cut(text, verdan::kDiggerNameSize);
    return value;
}

// A negative item stands for the invisible root. The result refers into the tree and ends to be
// valid once m_tree grows, so copy it before adding items.
std::vector<int> const& CDiggerWindowModule::ChildrenOf(int item) const {
    return item < 0 ? m_topItems : m_tree[static_cast<size_t>(item)].children;
}

int CDiggerWindowModule::ChildWith(int parent, int level, int value) const {
    for (int child : ChildrenOf(parent)) {
        DiggerTreeItem const& item = m_tree[static_cast<size_t>(child)];
        if (item.level == level && item.value == value)
            return child;
    }
    return -1;
}

// Sends each quantity that passes the filters down the used levels, creating the items it misses.
// With the levels step and instrument, the quantities 1/10, 1/11 and 2/10 give five items: two
// steps and three instruments below them. Since each quantity walks through all levels, all leaves
// lie at the same depth. Returns whether items were added.
bool CDiggerWindowModule::BaumFuellen(bool reset) {
    verdan::DiggerWindows* windows = verdan::GetDiggerWindows();
    // Indices into the tree become void here. Without a reset items are only appended, so the
    // selection and other indices stay good.
    if (reset) {
        m_tree.clear();
        m_topItems.clear();
        m_selected = -1;
        ++m_treeResets;
    }
    std::vector<int> const used = UsedLevels();
    bool created = false;
    if (!used.empty()) {
        for (auto const& entry : m_instance.IpParamAndStore()) {
            QClavis const& k = entry.first;
            if (!std::all_of(used.begin(), used.end(), [&](int level) { return FilterPasst(k, level); }))
                continue;
            // Collects the key parts on the way down, so each item's key holds those of its
            // ancestors as well.
            QClavis a;
            int parent = -1;
            for (int level : used) {
                CopyParts(level, k, a);
                int const value = EbenenWert(level, a, nullptr);
                int child = ChildWith(parent, level, value);
                if (child < 0) {
                    DiggerTreeItem item;
                    item.level = level;
                    item.value = value;
                    item.key = a;
                    EbenenWert(level, a, &item.text);
                    item.parent = parent;
                    // The new item's index is the size before the insertion. Parent and child are
                    // linked by index because push_back may move all items.
                    child = static_cast<int>(m_tree.size());
                    m_tree.push_back(std::move(item));
                    if (parent < 0)
                        m_topItems.push_back(child);
                    else
                        m_tree[static_cast<size_t>(parent)].children.push_back(child);
                    created = true;
                }
                parent = child;
            }
        }
    }
    if ((reset || created) && windows != nullptr && windows->IsOpen(*this))
        windows->ShowTree(*this);
    return created;
}

// Follows a key from the top through the used levels and gives -1 as soon as an item is missing.
// With the separator as level it returns the leaf.
int CDiggerWindowModule::BaumItemSuchen(int level, QClavis const& key) const {
    std::vector<int> const used = UsedLevels();
    int item = -1;
    for (size_t j = 0; j < used.size(); ++j) {
        int const found = ChildWith(item, used[j], EbenenWert(used[j], key, nullptr));
        if (found < 0)
            return -1;
        item = found;
        // A tile carries the level two below the item to open: in the topmost mosaic tiles have
        // the third level, so the search ends at the item of the first. The bound keeps the index
        // within the slots.
        if (level != kSeparator && j + 2 < m_levels.size() && m_levels[j + 2] == level)
            return item;
    }
    return level == kSeparator ? item : -1;
}

// An index outside the tree, -1 included, clears the selection and the focus key together. An open
// window is told in both cases.
void CDiggerWindowModule::BaumItemWaehlen(int item) {
    if (item < 0 || item >= static_cast<int>(m_tree.size())) {
        m_focusKey = QClavis();
        item = -1;
    }
    m_selected = item;
    verdan::DiggerWindows* windows = verdan::GetDiggerWindows();
    if (windows != nullptr && windows->IsOpen(*this))
        windows->SelectTreeItem(*this, item);
}

// Joins the names from the top down to the item with slashes. Each step cuts at the end, so in a
// path that is too long the item's own name is lost before those of its ancestors.
CString CDiggerWindowModule::ItemPath(int item) const {
    if (item < 0 || item >= static_cast<int>(m_tree.size()))
        return CString();
    CString path = m_tree[static_cast<size_t>(item)].text;
    for (int up = m_tree[static_cast<size_t>(item)].parent; up >= 0; up = m_tree[static_cast<size_t>(up)].parent) {
        CString joined;
        joined.Format(L"%s / %s", static_cast<wchar_t const*>(m_tree[static_cast<size_t>(up)].text),
                      static_cast<wchar_t const*>(path));
        path = Cut(joined, 300);
    }
    return path;
}

// Lists mode, instrument, parameter, location, channel and sensor, with "x" for an unset part.
// This is an order for reading, not the order of the key parts.
CString CDiggerWindowModule::ClavisText(QClavis const& key) const {
    auto const* p = key.part;
    auto name = [&](int part, wchar_t const* text) -> CString { return CString(p[part] == -1 ? L"x" : OrEmpty(text)); };
    CString text = name(0, m_instance.ModeName(p[0])) + L"  " + name(1, m_instance.InstrumentName(p[1])) + L"  " +
                   name(4, m_instance.InstrumentParamName(p[4])) + L"  " + name(3, m_instance.LocationName(p[3])) +
                   L"  " + name(2, m_instance.ChannelName(p[2])) + L"  " +
                   name(5, m_instance.ApplicationSignalName(p[5]));
    return Cut(Cut(text, 300), verdan::kDiggerTipSize);
}

// Returns an index because a further tile may move the vector; a reference taken through it holds
// only until the next AddTile.
int CDiggerWindowModule::AddTile(int column, int row, int level, int value, QClavis const& key, int colour) {
    DiggerTile tile;
    tile.column = column;
    tile.row = row;
    tile.level = level;
    tile.value = value;
    tile.key = key;
    tile.colour = colour;
    m_tiles.push_back(std::move(tile));
    return static_cast<int>(m_tiles.size()) - 1;
}

int CDiggerWindowModule::TileAt(int column, int row) const {
    for (size_t i = 0; i < m_tiles.size(); ++i)
        if (m_tiles[i].column == column && m_tiles[i].row == row)
            return static_cast<int>(i);
    return -1;
}

// The header of a value in column 0 (rows from 1) or row 0 (columns from 1): the corner is no
// header, also when its value happens to match.
int CDiggerWindowModule::HeaderWithValue(bool inColumn0, int value) const {
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        DiggerTile const& tile = m_tiles[i];
        bool const placed = inColumn0 ? tile.column == 0 && tile.row >= 1 : tile.row == 0 && tile.column >= 1;
        if (placed && tile.value == value)
            return static_cast<int>(i);
    }
    return -1;
}

bool CDiggerWindowModule::FindQuantity(QClavis const& key) const {
    auto const& quantities = m_instance.IpParamAndStore();
    // Starts at the first key that can match and stops once the key's set prefix has been left.
    // Behind an unset part entries may or may not match, so each one in between is tested.
    for (auto it = quantities.lower_bound(key); it != quantities.end() && !PastMatches(it->first, key); ++it)
        if (it->first & key)
            return true;
    return false;
}

// Builds the grid for the selected item: its children along one edge, its grandchildren along the
// other, and a tile where both meet in a known quantity. A leaf leads to the detail view instead.
void CDiggerWindowModule::MosaikAufbauen() {
    int const s = m_selected;
    std::vector<int> const children = ChildrenOf(s);
    if (s >= 0 && children.empty()) {
        DetailsZeigen();
        return;
    }
    // With only leaves below, the item has no grandchildren for a second axis, so its parent is
    // selected instead. Looking at the first child is enough, as all leaves lie equally deep. The
    // tiles are not touched in this case.
    if (s >= 0 && m_tree[static_cast<size_t>(children.front())].children.empty()) {
        BaumItemWaehlen(m_tree[static_cast<size_t>(s)].parent);
        return;
    }
    m_tiles.clear();
    m_scopeTile = -1;
    m_plot = verdan::DiggerPlot::none;
    QClavis const base = s >= 0 ? m_tree[static_cast<size_t>(s)].key : QClavis();
    if (s >= 0) {
        DiggerTile& corner = m_tiles[static_cast<size_t>(
            AddTile(0, 0, m_tree[static_cast<size_t>(s)].level, 0, base, verdan::digger_colour::kCorner))];
        corner.text = Cut(ItemPath(s), verdan::kDiggerTileTextSize);
    }
    // Layout 0 puts the children across the top and the grandchildren down the side; layout 1
    // swaps them.
    bool const columnsFirst = m_options.layout == 0;
    int columns = 0;
    int rows = 0;
    auto header = [&](int column, int row, DiggerTreeItem const& item, QClavis const& key) {
        DiggerTile& tile = m_tiles[static_cast<size_t>(
            AddTile(column, row, item.level, item.value, key, verdan::digger_colour::kHeader))];
        tile.header = true;
        tile.text = Cut(item.text, verdan::kDiggerTileTextSize);
        tile.tip = ClavisText(key);
    };
    bool grandchildren = false;
    for (int c : children) {
        DiggerTreeItem const& child = m_tree[static_cast<size_t>(c)];
        QClavis key = base;
        CopyParts(child.level, child.key, key);
        if (columnsFirst)
            header(++columns, 0, child, key);
        else
            header(0, ++rows, child, key);
        for (int g : child.children) {
            grandchildren = true;
            DiggerTreeItem const& grandchild = m_tree[static_cast<size_t>(g)];
            // Grandchildren with the same value under different children share one header. If
            // child X has 1 and 2 and child Y has 2 and 3, three headers result, not four.
            if (HeaderWithValue(columnsFirst, grandchild.value) >= 0)
                continue;
            // Built from the selected item's key and not from the child's, because the header
            // stands for this grandchild under every child.
            QClavis gkey = base;
            CopyParts(grandchild.level, grandchild.key, gkey);
            if (columnsFirst)
                header(0, ++rows, grandchild, gkey);
            else
                header(++columns, 0, grandchild, gkey);
        }
    }
    // The code of the level below the grandchildren.
    std::vector<int> const used = UsedLevels();
    int depth = 0;
    for (int up = s; up >= 0; up = m_tree[static_cast<size_t>(up)].parent)
        ++depth;
    // For an item of the first level the depth is 1: its children have used[1], its grandchildren
    // used[2] and the tiles used[3]. If no such level is left, the separator marks tiles that show
    // the figure itself.
    size_t const below = static_cast<size_t>(depth) + 2;
    int const next = grandchildren && below < used.size() ? used[below] : kSeparator;
    if (rows > 0 && columns > 0) {
        for (int l = 1; l <= rows; ++l) {
            for (int m = 1; m <= columns; ++m) {
                int const rowHeader = TileAt(0, l);
                int const columnHeader = TileAt(m, 0);
                if (rowHeader < 0 || columnHeader < 0)
                    continue;
                QClavis key = base;
                CopyParts(m_tiles[static_cast<size_t>(rowHeader)].level, m_tiles[static_cast<size_t>(rowHeader)].key,
                          key);
                CopyParts(m_tiles[static_cast<size_t>(columnHeader)].level,
                          m_tiles[static_cast<size_t>(columnHeader)].key, key);
                // A combination that no known quantity matches stays an empty place without a
                // tile.
                if (!FindQuantity(key))
                    continue;
                DiggerTile& tile =
                    m_tiles[static_cast<size_t>(AddTile(m, l, next, 0, key, verdan::digger_colour::kNotFound))];
                tile.tip = ClavisText(key);
            }
        }
    } else {
        // Only one axis is filled, as happens at the top when a single level is in use. Each
        // header then gets one tile beside or below it; an empty tree gives none.
        auto const& quantities = m_instance.IpParamAndStore();
        for (int n = 1; n <= std::max(rows, columns); ++n) {
            int const h = columns > 0 ? TileAt(n, 0) : TileAt(0, n);
            if (h < 0)
                continue;
            QClavis key = base;
            CopyParts(m_tiles[static_cast<size_t>(h)].level, m_tiles[static_cast<size_t>(h)].key, key);
            auto it = quantities.lower_bound(key);
            while (it != quantities.end() && !PastMatches(it->first, key) && !(it->first & key))
                ++it;
            if (it == quantities.end() || !(it->first & key))
                continue;
            int const t = columns > 0 ? AddTile(n, 1, next, 0, key, verdan::digger_colour::kNotFound)
                                      : AddTile(1, n, next, 0, key, verdan::digger_colour::kNotFound);
            // The tip names the first matching quantity, while the tile keeps the wider key for
            // the search of the worst value.
            m_tiles[static_cast<size_t>(t)].tip = ClavisText(it->first);
        }
    }
    m_firstRowFixed = true;
    m_firstColumnFixed = true;
    WerteEintragen();
}

// Setting 2 always shows the figure as a second line, setting 1 only beyond the limit, setting 0
// not at all. Without a second line, a tile of the separator level has the figure as its main
// text, since no further level gives it a name.
void CDiggerWindowModule::PlaceText(DiggerTile& tile, CString const& text, bool beyond) const {
    CString const shown = Cut(text, verdan::kDiggerTileTextSize);
    if (m_options.valuesShown == 2 || (m_options.valuesShown == 1 && beyond)) {
        tile.text2 = shown;
    } else {
        tile.text2.Empty();
        if (tile.level == kSeparator)
            tile.text = shown;
    }
}

// Looks among the single values matching the tile for the one closest to or furthest beyond its
// limit. An evaluated value always goes before one without evaluation, however bad the latter is.
bool CDiggerWindowModule::EinzelwertSuchen(DiggerTile& tile, QClavis& found) const {
    if (m_values == nullptr)
        return false;
    auto const& values = m_values->SingleValueMap();
    auto const& limits = m_instance.LimSValue();
    verdan::DiggerMargin bestEvaluated;
    verdan::DiggerMargin bestReference;
    bool evaluatedFound = false;
    bool referenceFound = false;
    auto chosen = values.end();
    for (auto it = values.lower_bound(tile.key); it != values.end() && !PastMatches(it->first, tile.key); ++it) {
        QClavis const& k = it->first;
        if (!FilterPasst(k, kInstrument) || !(k & tile.key))
            continue;
        verdan::DiggerMargin const m = verdan::Bewertungsabstand(it->second);
        auto const limit = limits.find(k);
        bool const evaluated = limit != limits.end() && limit->second.EvalOn == 1;
        if (evaluated) {
            // A first hit or one without a valid margin gives way to the next; after that only a
            // smaller valid margin wins. Of 0.4, -0.2 and 0.1 the second is chosen.
            if (!evaluatedFound || !bestEvaluated.valid || (m.valid && m.x < bestEvaluated.x)) {
                bestEvaluated = m;
                evaluatedFound = true;
                chosen = it;
            }
        } else if (!referenceFound || !bestReference.valid || (m.valid && m.x < bestReference.x)) {
            bestReference = m;
            referenceFound = true;
            // Once an evaluated value is found, the others no longer change the choice.
            if (!evaluatedFound)
                chosen = it;
        }
    }
    if (chosen == values.end())
        return false;
    found = chosen->first;
    CString text = Formatted(chosen->second.Value);
    if (!evaluatedFound)
        text += L" (Ref)";
    // Only an evaluated value can count as beyond its limit; a reference value has its own colour
    // whatever its margin.
    PlaceText(tile, text, evaluatedFound && bestEvaluated.valid && bestEvaluated.x < 0.0f);
    tile.colour = evaluatedFound ? verdan::Farbcode(bestEvaluated) : verdan::digger_colour::kReference;
    tile.tip = ClavisText(tile.key);
    return true;
}

namespace {

// The point of the curve's least limit distance: value, limit and position.
struct CurvePoint {
    float value = 0.0f;
    float limit = 0.0f;
    float position = 0.0f;
};

// An index outside the curve leaves value and limit at 0, though the position is still computed.
// Index 40 with a step of 0.25 lies at position 10.
CurvePoint PointOf(QEvSigLimitCurve const& curve) {
    CurvePoint point;
    unsigned const i = std::get<1>(curve.MinLimDist());
    float const* data = curve.CurveData();
    float const* limit = curve.LimitData();
    if (i < curve.size()) {
        point.value = data != nullptr ? data[i] : 0.0f;
        point.limit = limit != nullptr ? limit[i] : 0.0f;
    }
    point.position = static_cast<float>(i) * curve.delta(0);
    return point;
}

CString Tip(wchar_t const* format, float a, float b, float c) {
    CString text;
    text.Format(format, static_cast<double>(a), static_cast<double>(b), static_cast<double>(c));
    return Cut(text, verdan::kDiggerTipSize);
}

}  // namespace

// Finds the matching curve with the least limit distance and fills the tile from its critical
// point. Curves whose distance is not marked as usable are passed over.
bool CDiggerWindowModule::KurveSuchen(DiggerTile& tile, QClavis& found) const {
    if (m_values == nullptr)
        return false;
    auto const& curves = m_values->SigCurveLimitMap();
    float const factor = 1.0f / m_options.sensitivity;
    auto chosen = curves.end();
    float best = 0.0f;
    for (auto it = curves.lower_bound(tile.key); it != curves.end() && !PastMatches(it->first, tile.key); ++it) {
        QClavis const& k = it->first;
        // Unlike single values and tracks, curves pass no selection filter.
        if (!std::get<2>(it->second.MinLimDist()) || !(k & tile.key))
            continue;
        // The sensitivity scales the distance before it is coloured: 0.5 at sensitivity 2 becomes
        // 0.25, colour 24 - 6 = 18 instead of 12. The sign, and so the verdict on the limit,
        // stays.
        float const d = Finite(std::get<0>(it->second.MinLimDist()) * factor);
        if (chosen == curves.end() || d < best) {
            chosen = it;
            best = d;
        }
    }
    if (chosen == curves.end())
        return false;
    found = chosen->first;
    CurvePoint const point = PointOf(chosen->second);
    PlaceText(tile, Formatted(point.value), best < 0.0f);
    tile.colour = verdan::Farbcode({true, best});
    tile.tip = Tip(L"%5.2f / %5.2f @ %5.2f", point.value, point.limit, point.position);
    return true;
}

bool CDiggerWindowModule::TrackSuchen(DiggerTile& tile, QClavis& found) const {
    if (m_values == nullptr)
        return false;
    CQEvTrackScalarStore const& tracks = m_values->TrackScalarStore();
    bool any = false;
    float best = 0.0f;
    QClavis chosen;
    // This map is not keyed by QClavis, so there is no range to start from: every track's key is
    // converted and tested.
    for (auto const& track : tracks.ValueMap()) {
        QClavis const& k = tracks.QuinterOfKey(track.first);
        if (!FilterPasst(k, kInstrument) || !(k & tile.key))
            continue;
        float h = 0.0f;
        if (!tracks.FindMaximum(k, 1, h))
            continue;
        h = Finite(h);
        // In spite of the method's name the smallest result wins: it is used as a margin, negative
        // beyond the limit.
        if (!any || h < best) {
            any = true;
            best = h;
            chosen = k;
        }
    }
    if (!any)
        return false;
    found = chosen;
    PlaceText(tile, Formatted(best), best < 0.0f);
    float h = 0.0f;
    float position = 0.0f;
    QEvStoreTrackPoint point;
    tracks.FindMaximum(chosen, 1, h, nullptr, &point);
    tracks.FindMaximum(chosen, 1, h, &position);
    float const mean = point.Reference;
    // The margin is set in relation to the learned mean, but never to less than the sensitivity,
    // which keeps small or zero means from inflating it. With margin 0.5 and sensitivity 1, a mean
    // of 2 gives 0.25 and a mean of 0 gives 0.5.
    float const margin = best / (mean > m_options.sensitivity ? mean : m_options.sensitivity);
    tile.colour = verdan::Farbcode({true, Finite(margin)});
    tile.tip = Tip(L"%5.2f / %5.2f @ %6.1f", point.Value, point.UpperLimit, position);
    return true;
}

// Fills the value tiles from the store and marks the one that holds the focus key, then shows the
// mosaic. It can run again at any time on the tiles present.
void CDiggerWindowModule::WerteEintragen() {
    int focus = -1;
    bool const anyFocus = !m_focusKey.IsEmpty();
    for (size_t i = 0; i < m_tiles.size(); ++i) {
        DiggerTile& tile = m_tiles[i];
        tile.focus = false;
        // Headers, the corner and tiles of level 0 keep what the builders wrote.
        if (tile.header || tile.level == 0 || (tile.column == 0 && tile.row == 0))
            continue;
        QClavis found;
        // The order ranks the sources: a single value hides a curve, and a curve hides a track.
        // Each search writes into the tile when it succeeds, so the following ones must not run.
        if (EinzelwertSuchen(tile, found) || KurveSuchen(tile, found) || TrackSuchen(tile, found)) {
            // From here on the tile stands for the quantity found; clicks and later fills use this
            // narrower key until the mosaic is built anew.
            tile.key = found;
            CString name;
            // The tile is named after its next level. For the separator level there is no value,
            // so the figure from PlaceText remains.
            if (EbenenWert(tile.level, found, &name) != -1)
                tile.text = Cut(name, verdan::kDiggerTileTextSize);
            if (anyFocus && (m_focusKey & found))
                focus = static_cast<int>(i);
        } else {
            tile.text.Empty();
            tile.text2.Empty();
            tile.colour = verdan::digger_colour::kNotFound;
        }
    }
    // Set after the loop so that at most one tile has the focus; if several match, it is the last.
    if (focus >= 0)
        m_tiles[static_cast<size_t>(focus)].focus = true;
    verdan::DiggerWindows* windows = verdan::GetDiggerWindows();
    if (windows != nullptr && windows->IsOpen(*this))
        windows->ShowMosaic(*this);
}

// Shows one leaf: a corner with its path, then the figures of a single value or a plot for a curve
// or track. The key refers into the tree, so clearing the tiles does not affect it.
void CDiggerWindowModule::DetailsZeigen() {
    int const s = m_selected;
    if (s < 0 || s >= static_cast<int>(m_tree.size()))
        return;
    DiggerTreeItem const& item = m_tree[static_cast<size_t>(s)];
    QClavis const& key = item.key;
    m_tiles.clear();
    m_scopeTile = -1;
    m_plot = verdan::DiggerPlot::none;
    m_firstRowFixed = false;
    m_firstColumnFixed = false;
    int const corner = AddTile(0, 0, item.level, 0, key, verdan::digger_colour::kHeader);
    m_tiles[static_cast<size_t>(corner)].text = Cut(ItemPath(s), verdan::kDiggerTileTextSize);
    m_tiles[static_cast<size_t>(corner)].text2 = platform::LoadLibraryString(verdan_text::Details);
    m_tiles[static_cast<size_t>(corner)].tip = ClavisText(key);
    bool shown = false;
    // Shared by curve and track: a headline tile and below it the level 0 tile that takes the
    // plot, whose index goes to m_scopeTile.
    auto plotTiles = [&](CString const& text) {
        m_tiles[static_cast<size_t>(corner)].text2.Empty();
        int const top = AddTile(1, 0, kSeparator, 0, key, 0);
        m_tiles[static_cast<size_t>(top)].text = Cut(text, verdan::kDiggerTileTextSize);
        m_tiles[static_cast<size_t>(top)].header = true;
        int const plot = AddTile(1, 1, 0, 0, key, verdan::digger_colour::kHeader);
        m_tiles[static_cast<size_t>(plot)].text = Cut(text, verdan::kDiggerTileTextSize);
        m_scopeTile = plot;
        m_firstRowFixed = true;
        m_firstColumnFixed = true;
        m_plotSelector = key.part[1];
        shown = true;
    };
    // The entry of exactly the key, else the only one that matches it.
    auto single = [&](auto const& map, auto&& usable) {
        // An exact hit is taken without the further test. Otherwise the match must be unique: the
        // scan stops at the second one, and the result is the same as for none.
        auto exact = map.find(key);
        if (exact != map.end())
            return exact;
        auto only = map.end();
        int count = 0;
        for (auto it = map.lower_bound(key); it != map.end() && count < 2 && !PastMatches(it->first, key); ++it)
            if (usable(*it) && (it->first & key)) {
                only = it;
                ++count;
            }
        return count == 1 ? only : map.end();
    };
    if (m_values != nullptr) {
        auto const& values = m_values->SingleValueMap();
        auto const value = single(values, [&](auto const& entry) { return FilterPasst(entry.first, kInstrument); });
        if (value != values.end()) {
            QEvStoreSValue const& v = value->second;
            // Level 0 keeps WerteEintragen away, so limit, mean and position stay as written here.
            struct Row {
                UINT label;
                float figure;
                int level;
            } const rows[] = {{verdan_text::Value, v.Value, kSeparator},
                              {verdan_text::Limit, v.Limit, 0},
                              {verdan_text::LearnedMean, v.Reference, 0},
                              {verdan_text::Position, v.Position, 0}};
            int row = 1;
            for (Row const& r : rows) {
                int const label = AddTile(0, row, 0, 0, key, 0);
                m_tiles[static_cast<size_t>(label)].header = true;
                m_tiles[static_cast<size_t>(label)].text = platform::LoadLibraryString(r.label);
                int const figure = AddTile(1, row, r.level, 0, key, verdan::digger_colour::kHeader);
                m_tiles[static_cast<size_t>(figure)].text.Format(L"%g", static_cast<double>(r.figure));
                ++row;
            }
            shown = true;
        }
        auto const& curves = m_values->SigCurveLimitMap();
        auto const curve = single(curves, [](auto const& entry) { return std::get<2>(entry.second.MinLimDist()); });
        if (curve != curves.end()) {
            CurvePoint const point = PointOf(curve->second);
            CString text;
            text.Format(L"%s / %s: %5.2f / %5.2f @ %6.2f",
                        static_cast<wchar_t const*>(platform::LoadLibraryString(verdan_text::Value)),
                        static_cast<wchar_t const*>(platform::LoadLibraryString(verdan_text::Limit)),
                        static_cast<double>(point.value), static_cast<double>(point.limit),
                        static_cast<double>(point.position));
            plotTiles(text);
            curve->second.CopyToCurve(&m_curves[0]);
            curve->second.CopyLimitToCurve(&m_curves[1]);
            m_plot = verdan::DiggerPlot::curve;
        }
        CQEvTrackScalarStore const& tracks = m_values->TrackScalarStore();
        // A track must have exactly this key; unlike values and curves, no single wider match is
        // accepted.
        if (tracks.ValueMap().find(tracks.KeyOfQuinter(key)) != tracks.ValueMap().end()) {
            float h = 0.0f;
            float position = 0.0f;
            QEvStoreTrackPoint point;
            tracks.FindMaximum(key, 1, h, nullptr, &point);
            tracks.FindMaximum(key, 1, h, &position);
            CString text;
            text.Format(L"%s / %s: %5.2f / %5.2f @ %6.1f",
                        static_cast<wchar_t const*>(platform::LoadLibraryString(verdan_text::Value)),
                        static_cast<wchar_t const*>(platform::LoadLibraryString(verdan_text::Limit)),
                        static_cast<double>(point.Value), static_cast<double>(point.UpperLimit),
                        static_cast<double>(position));
            plotTiles(text);
            // Selector 0 gives the measured line and 1 the limit line, in keeping with the polygon
            // names set in Create.
            tracks.GeneratePolygonData(key, 0, m_polygons[0]);
            tracks.GeneratePolygonData(key, 1, m_polygons[1]);
            m_plot = verdan::DiggerPlot::track;
        }
    }
    // Nothing matched: the corner says so and names the key.
    if (!shown)
        m_tiles[static_cast<size_t>(corner)].text2 =
            Cut(VerdanFormatString(verdan_text::NotFound, ClavisText(key)), verdan::kDiggerTileTextSize);
    verdan::DiggerWindows* windows = verdan::GetDiggerWindows();
    if (windows != nullptr && windows->IsOpen(*this))
        windows->ShowMosaic(*this);
}

// Event 0 zooms a tile, or with Ctrl passes its key to the inspector; event 1 moves through the
// tree; event 2 only remembers the key as focus, which shows at the next fill.
void CDiggerWindowModule::SteinEreignis(int index, unsigned event, unsigned flags) {
    if (index < 0 || index >= static_cast<int>(m_tiles.size()))
        return;
    // A copy, because the calls below leave the module, and a rebuild of the tiles meanwhile would
    // end a reference.
    DiggerTile const tile = m_tiles[static_cast<size_t>(index)];
    if (event == 0) {
        if ((flags & kCtrlFlag) != 0) {
            if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
                // The array lives on the stack, so the pointer is good only while the command is
                // being processed.
                int parts[6];
                std::copy(std::begin(tile.key.part), std::end(tile.key.part), parts);
                dispatcher->ProcessCommand(kInspectorCommand, 1, parts, nullptr);
            }
        } else if (tile.level != 0) {
            if (verdan::DiggerWindows* windows = verdan::GetDiggerWindows())
                windows->ZoomTile(*this, index);
        }
    } else if (event == 1) {
        if (tile.column == 0 && tile.row == 0) {
            // The corner leads one level up, and from a first-level item or the top to the top.
            BaumItemWaehlen(m_selected >= 0 ? m_tree[static_cast<size_t>(m_selected)].parent : -1);
        } else {
            // Set before the selection, because BaumItemWaehlen clears the focus key again when no
            // item is found.
            m_focusKey = tile.key;
            BaumItemWaehlen(BaumItemSuchen(tile.level, m_focusKey));
        }
    } else if (event == 2) {
        if (tile.column != 0 && tile.row != 0)
            m_focusKey = tile.key;
    }
}
