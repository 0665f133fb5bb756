/*
 * Keeps the input channels of a multiplexed stream at the front of the output and appends the
 * constructed ones behind them. OnTrain drives this: a block with a new id goes through
 * AdoptInputChannels, which enters its channels in the table and requests a setup; SetupResult
 * then lays out the output and decides on pass-through, and ComputeChannels fills the samples for
 * each train. The table, the result and the flags are shared with the dialog and the balance
 * control under m_lock, which those steps expect to be held. The dialog edits its own copy, and
 * applying it requests a new setup.
 */
#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/ChannelModuleWindows.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"
#include "module-framework/TrainWires.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/SeaBase.h"

#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"

#include <algorithm>
#include <set>
#include <sstream>

IMPLEMENT_DYNCREATE(CAddMuxChannels, CRailwayStation)

void AddMuxDestinationParts(int id, std::multiset<int>& parts) {
    // An id can carry a signal in each half: 0x00050003 adds 3 and 5, while 7 adds 7 alone because
    // its high half is 0. An id of -1 adds nothing.
    auto const low = static_cast<int16_t>(id & 0xFFFF);
    auto const high = static_cast<int16_t>((static_cast<uint32_t>(id) >> 16) & 0xFFFF);
    if (low != -1)
        parts.insert(low);
    if (high != 0 && high != -1)
        parts.insert(high);
}

namespace {

CString AddMuxSignalName(CQtParamInstance const& params, int id) {
    wchar_t const* name = params.ApplicationSignalName(id);
    // Null becomes an empty string, so callers can pass the result to a %s format.
    return name != nullptr ? CString(name) : CString();
}

}  // namespace

// ---- the dialog's state ----

CAddMuxChannelsDialog::~CAddMuxChannelsDialog() { tessil::ForgetChannelModuleDialog(this); }

void CAddMuxChannelsDialog::Show() {
    // A second call while the dialog is shown skips the copying, so edits not yet applied survive.
    // OnCancel and an accepted OnOK clear the flag, and the next call starts from the module's
    // table again.
    if (!m_shown) {
        m_shown = true;
        m_table = m_module->ChannelTable();
        filter_virtuality = m_module->FilterVirtuality() != 0;
    }
    tessil::ShowChannelModuleWindow(*this);
}

bool AddMuxAnalogChannel(CDescription const& description, int id) {
    // Both the id and the kind must match, so a table entry whose source is missing from the last
    // adopted input does not count towards the row limit in OnAdd.
    for (unsigned i = 0; i < description.YDims(); ++i)
        if (description.Y(i).AppSigId() == id && description.Y(i).kind() == 2)
            return true;
    return false;
}

bool CAddMuxChannelsDialog::OnAdd(AddMuxChannelTable::iterator like) {
    CDescription const description = m_module->LastDescription();
    auto const rows = std::count_if(m_table.begin(), m_table.end(),
                                    [&](auto const& entry) { return AddMuxAnalogChannel(description, entry.first); });
    if (static_cast<unsigned>(rows) >= kMaxRows) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CAddMuxChannelsDialog::OnBnClickedAdd(): Not more then %d channels per mux stream possible\n",
                      static_cast<int>(kMaxRows));
        return false;
    }
    // The new entry still has -1 as destination and second source, and -1 adds no parts to the
    // duplicate check in OnApply. The table is a multimap, so several entries may share one first
    // source.
    m_table.emplace(like->first, SConstruction{});
    return true;
}

void CAddMuxChannelsDialog::OnDelete(AddMuxChannelTable::iterator entry) {
    // Erasing an input channel would not last, since AdoptInputChannels enters it again with the
    // next new layout that has it.
    if (!entry->second.isInputChannel)
        m_table.erase(entry);
}

bool CAddMuxChannelsDialog::OnApply(int liveBalanceOf) {
    m_module->SetFilterVirtuality(filter_virtuality ? 1 : 0);
    bool inputChannels = false;
    for (auto const& [first, entry] : m_table)
        inputChannels = inputChannels || entry.isInputChannel;
    // Without an input channel there is no layout to check against. The call counts as accepted,
    // but the table is not handed to the module.
    if (!inputChannels)
        return true;
    CQtParamInstance names(nullptr);
    // The parts of all destinations are collected first, input channels included. An input channel
    // 5 and a copy into 5 make the count of 5 two, and so does a single id whose halves are both
    // 5.
    std::multiset<int> used;
    for (auto const& [first, entry] : m_table)
        AddMuxDestinationParts(entry.destination, used);
    for (auto const& [first, entry] : m_table) {
        std::multiset<int> own;
        AddMuxDestinationParts(entry.destination, own);
        for (int part : own)
            if (used.count(part) > 1) {
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"CAddMuxChannelsDialog: Destination signal '%s' is multiply defined. Please change or "
                              L"delete duplicates.",
                              AddMuxSignalName(names, entry.destination).GetString());
                return false;
            }
        // A sum or difference needs two sources; copy and create entries pass without a second
        // one.
        if (entry.Weighted() && entry.source2 == -1) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CAddMuxChannelsDialog: Sources of destination signal '%s' not defined.",
                          AddMuxSignalName(names, entry.destination).GetString());
            return false;
        }
    }
    // The dialog's copy may be older than a balance set through SetBalance while it was open.
    // Taking over the running value keeps the apply from putting the old balance back; -1 skips
    // this step.
    if (liveBalanceOf != -1) {
        AddMuxChannelTable const live = m_module->ChannelTable();
        for (auto const& [source, running] : live)
            if (running.destination == liveBalanceOf) {
                for (auto& [first, entry] : m_table)
                    if (entry.destination == liveBalanceOf)
                        entry.balance = running.balance;
                break;
            }
    }
    m_module->SetChannelTable(m_table);
    return true;
}

void CAddMuxChannelsDialog::OnOK(int liveBalanceOf) {
    // A refused table leaves the dialog shown with its edits, so they can be corrected.
    if (OnApply(liveBalanceOf))
        m_shown = false;
}

void CAddMuxChannelsDialog::OnCancel() { m_shown = false; }

// ---- the module ----

CAddMuxChannels::CAddMuxChannels() : CRailwayStation(false, {}), m_dialog(this), m_params(nullptr) {
    SetupInput([this](CTrain const& train) { OnTrain(train); }, L"Input", true);
    SetupOutput(L"Output", true);
}

CAddMuxChannels::~CAddMuxChannels() = default;

void CAddMuxChannels::Create(CString const& name, CModule* parent) {
    CRailwayStation::Create(name, parent);
    // The table is read when this command arrives, while its writing hangs on Lookup and on the
    // dialog's apply.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CAddMuxChannels::OnInsertCandidate),
                              UserIfName(), nullptr);
    m_dialog.SetDialogTitle(UserIfName());
}

long CAddMuxChannels::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    ReadChannelTable();
    return 0;
}

void CAddMuxChannels::Lookup(lookup::mode mode) {
    CRailwayStation::Lookup(mode);
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        CString key;
        key.Format(L"%s-Params", Name().GetString());
        sea->LookupInt(mode, key, m_filterVirtuality, 0);
    }
    if (mode == lookup::write)
        WriteChannelTable(false);
}

void CAddMuxChannels::OnPopupDialog() { m_dialog.Show(); }

void CAddMuxChannels::ReadChannelTable() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // Without the parameter instance the signal ids cannot be validated, so the table in use is
    // left as it is rather than cleared.
    if (sea == nullptr || !m_params.Initialized())
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    m_table.clear();
    CResourceList list(sea, Name());
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        // Fields come in the order WriteChannelTable puts them: first source, destination, second
        // source, input flag, kind, balance. The line "5 9 7 0 2 0.5" is a sum of 5 and 7 into 9
        // with balance 0.5.
        int const first = line->GetIntFb(0, -1);
        SConstruction entry;
        entry.destination = line->GetIntFb(1, -1);
        entry.source2 = line->GetIntFb(2, -1);
        entry.isInputChannel = line->GetIntFb(3, 0) != 0;
        entry.construction = line->GetIntFb(4, SConstruction::copy);
        entry.balance = line->GetFloatFb(5, 0.0f);
        // A line naming an invalid signal is dropped on its own and the others still load. A
        // second source of -1 means none and is accepted.
        if (!m_params.IsValidApplicationSignal(first) || !m_params.IsValidApplicationSignal(entry.destination) ||
            (entry.source2 != -1 && !m_params.IsValidApplicationSignal(entry.source2)))
            continue;
        // Kinds outside 0 to 3 fall back to a plain copy.
        if (entry.construction < SConstruction::create || entry.construction > SConstruction::subtract)
            entry.construction = SConstruction::copy;
        m_table.emplace(first, entry);
    }
    // The fresh entries have no indices yet. With the id reset, the next block with a nonzero id
    // counts as new, and adoption and setup fill them in.
    m_lastSignalId = 0;
}

void CAddMuxChannels::WriteChannelTable(bool force) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // An unforced write, as from Lookup, needs a result shop whose measuring is complete; the
    // dialog's apply writes regardless.
    if (!force) {
        CResultShop* shop = CEvStoreServer<CResultShop>::Object().Store(-1);
        if (shop == nullptr || !shop->MeasuringComplete())
            return;
    }
    std::lock_guard<std::mutex> lock(m_lock);
    CResourceList list(sea, Name());
    // The list is rewritten as a whole, so entries erased from the table vanish from the resource
    // too.
    list.RemoveAll();
    for (auto const& [first, entry] : m_table) {
        // An input channel with index -1 is not in the adopted input and is left out. Constructed
        // entries are written even when their source is absent.
        if (entry.isInputChannel && entry.sourceIndex < 0)
            continue;
        std::wostringstream line;
        line << first << L' ' << entry.destination << L' ' << entry.source2 << L' ' << (entry.isInputChannel ? 1 : 0)
             << L' ' << entry.construction << L' ' << entry.balance;
        sea->AddListLine(Name(), line.str().c_str());
    }
}

void CAddMuxChannels::SetChannelTable(AddMuxChannelTable const& table) {
    {
        // This scope must end before WriteChannelTable, which locks m_lock itself; a std::mutex is
        // not recursive.
        std::lock_guard<std::mutex> lock(m_lock);
        m_table = table;
    }
    WriteChannelTable(true);
    std::lock_guard<std::mutex> lock(m_lock);
    m_needsSetup = true;
}

AddMuxChannelTable CAddMuxChannels::ChannelTable() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_table;
}

bool CAddMuxChannels::SetBalance(int destination, float balance, bool remix) {
    std::lock_guard<std::mutex> lock(m_lock);
    for (auto& [first, entry] : m_table)
        if (entry.destination == destination) {
            entry.balance = balance;
            if (remix)
                MixSignalProperties(entry, first);
            return true;
        }
    return false;
}

CDescription CAddMuxChannels::LastDescription() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_lastDescription;
}

bool CAddMuxChannels::PassThrough() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_passThrough;
}

void CAddMuxChannels::AdoptInputChannels(CTypedSignal<uint32_t> const& input) {
    // Clearing the indices first leaves input channels that are absent from this layout at -1, and
    // ComputeChannels skips those.
    for (auto& [first, entry] : m_table)
        entry.sourceIndex = -1;
    CDescription const& description = input.description();
    for (unsigned i = 0; i < description.YDims(); ++i) {
        int const id = description.Y(i).AppSigId();
        auto [begin, end] = m_table.equal_range(id);
        auto found = end;
        // An input channel is the entry whose key and destination are both its own id; others
        // under the same key are constructed from it. For channel 5, an entry from 5 to 5 is
        // reused and one from 5 to 9 is passed over.
        for (auto it = begin; it != end; ++it)
            if (it->second.destination == id) {
                found = it;
                break;
            }
        if (found == end) {
            SConstruction entry;
            entry.destination = id;
            found = m_table.emplace(id, entry);
        }
        found->second.isInputChannel = true;
        // Input channels keep their position in the output.
        found->second.outputIndex = static_cast<int>(i);
        found->second.sourceIndex = static_cast<int>(i);
    }
    m_lastSignalId = input.id();
    m_lastDescription = description;
    m_needsSetup = true;
}

// Overwrites the destination's factors and offset in the property map of m_params. If the first
// source or the destination has no entry there, nothing changes and the result is false.
bool CAddMuxChannels::MixSignalProperties(SConstruction const& entry, int source) {
    auto& properties = m_params.AppSignalProperty();
    auto const first = properties.find(QIdx1(source));
    auto const second = properties.find(QIdx1(entry.source2));
    auto const destination = properties.find(QIdx1(entry.destination));
    if (first == properties.end() || destination == properties.end())
        return false;
    // The two weights add up to 1 at any balance: 0.5 gives 0.75 for the first source and 0.25 for
    // the second. Copy and create entries take the first source's values unscaled.
    float const w1 = entry.Weighted() ? (1.0f + entry.balance) * 0.5f : 1.0f;
    QVAppSignalProperty& target = destination->second;
    QVAppSignalProperty const& one = first->second;
    target.CalibrationFactor = w1 * one.CalibrationFactor;
    target.VyrFactor = w1 * one.VyrFactor;
    target.DcOffset = w1 * one.DcOffset;
    if (!entry.Weighted())
        return true;
    if (second == properties.end())
        return false;
    float const w2 = (1.0f - entry.balance) * 0.5f;
    QVAppSignalProperty const& two = second->second;
    target.CalibrationFactor += w2 * two.CalibrationFactor;
    target.VyrFactor += w2 * two.VyrFactor;
    target.DcOffset += w2 * two.DcOffset;
    return true;
}

void CAddMuxChannels::SetupResult(CTypedSignal<uint32_t> const& input) {
    // Pass-through stays on until an entry gets an output channel, so an input with nothing to
    // construct is forwarded unchanged. Clearing the setup request up front also covers the early
    // return, which keeps its message from repeating with each train.
    m_passThrough = true;
    m_needsSetup = false;
    CDescription description = input.description();
    if (description.XDims() != 1) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CAddMuxChannels::SetupResult(): Input has more then one x-dimension. Signal passes "
                      L"unprocessed\n");
        return;
    }
    unsigned next = description.YDims();
    for (auto& [first, entry] : m_table) {
        if (entry.isInputChannel)
            continue;
        // Sources are looked up by id, so constructed entries survive a change of the channel
        // order.
        entry.sourceIndex = input.FindAppSigId(first, 0);
        entry.source2Index = entry.sourceIndex < 0 || entry.source2 == -1 ? -1 : input.FindAppSigId(entry.source2, 0);
        // An entry whose source is not in this input stays in the table but gets no channel.
        if (entry.sourceIndex < 0) {
            entry.outputIndex = -1;
        } else if (next >= kMaxChannels) {
            // The limit counts input channels too: with 30 of them, two entries are added and a
            // third gets this warning.
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CAddMuxChannels::SetupResult(): Maximum number of channels exceeded. Can't add '%s'\n",
                          AddMuxSignalName(m_params, entry.destination).GetString());
            entry.outputIndex = -1;
        } else {
            m_passThrough = false;
            entry.outputIndex = static_cast<int>(next);
            // The new channel inherits the first source's description, then takes the id and unit
            // of its destination.
            description.Y(next) = description.Y(static_cast<unsigned>(entry.sourceIndex));
            description.Y(next).AppSigId(entry.destination);
            description.Y(next).unit() = m_params.ApplicationSignalUnit(entry.destination);
            MixSignalProperties(entry, first);
            ++next;
        }
    }
    description.YDims(next);
    // One result serves the trains until the next setup. Zeros written here last in create
    // channels because ComputeChannels leaves those alone.
    m_result = CTypedSignal<uint32_t>(description);
    m_result.reshape_array();
    // Reserved (create) channels read 0.
    std::fill(m_result.begin(), m_result.begin() + m_result.samples(), 0u);
    m_result.touch();
}

void CAddMuxChannels::ComputeChannels(CTypedSignal<uint32_t> const& input) {
    unsigned const outStride = m_result.description().YDims();
    unsigned const inStride = input.description().YDims();
    if (outStride == 0 || inStride == 0)
        return;
    // A layout of the same id holds as many points; guard against one that does not.
    size_t const points = std::min<size_t>({static_cast<size_t>(input.description().X(0).count()),
                                            input.samples() / inStride, m_result.samples() / outStride});
    unsigned const n = static_cast<unsigned>(points);
    // The 32-bit words carry the bits of floats, so the arithmetic runs on reinterpreted pointers.
    auto const* in = reinterpret_cast<float const*>(input.begin());
    auto* out = reinterpret_cast<float*>(m_result.begin());
    for (auto const& [first, entry] : m_table) {
        if (entry.sourceIndex < 0 || entry.outputIndex < 0 || entry.construction == SConstruction::create)
            continue;
        float* target = out + entry.outputIndex;
        // Channels lie interleaved: with a stride of 8, channel 3 takes the words 3, 11, 19 and so
        // on.
        DVL::Interleave(target, outStride, in + entry.sourceIndex, inStride, n);
        // If the second source is missing from the input, a weighted entry keeps the plain first
        // source copied above.
        if (!entry.Weighted() || entry.source2Index < 0)
            continue;
        // The target already holds the first source, which is weighted by a, and the second source
        // by b. Balance 0 gives the plain sum or difference; 0.5 gives a = 1.5 and b = 0.5, or
        // -0.5 for a difference.
        float const a = 1.0f + entry.balance;
        float const b = entry.construction == SConstruction::add ? 1.0f - entry.balance : entry.balance - 1.0f;
        DVL::VectorWeightedSum(target, outStride, in + entry.source2Index, inStride, n, a, b);
    }
}

void CAddMuxChannels::OnTrain(CTrain const& train) {
    std::unique_ptr<CTypedSignal<uint32_t>> scratch;
    CTypedSignal<uint32_t> const* input = FindWagonObject(train, scratch);
    CtOutputWire* output = OutWire(0);
    if (input == nullptr) {
        if (output != nullptr)
            output->SendData(train);
        return;
    }
    std::unique_lock<std::mutex> lock(m_lock);
    // Adoption has to come before the setup check, because it raises m_needsSetup and sets the
    // input indices that ComputeChannels uses.
    if (input->id() != m_lastSignalId)
        AdoptInputChannels(*input);
    if (m_needsSetup)
        SetupResult(*input);
    if (m_passThrough) {
        // The lock is released before sending, so the dialog and the balance control need not wait
        // for the send.
        lock.unlock();
        if (output != nullptr)
            output->SendData(train);
        return;
    }
    CTrain copy(train);
    if (m_result.samples() > 0) {
        ComputeChannels(*input);
        copy.replace(m_result);
    } else {
        // An empty result is taken out of the train rather than sent on.
        copy.uncouple_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id());
    }
    lock.unlock();
    if (output != nullptr)
        output->SendData(copy);
}
