/*
 * Replaces a signal by its running kurtosis: for each sample, the fourth-power sum of the
 * deviations in a window around it over the square of their second-power sum, less 3, with the
 * block treated as a circle. The window is set as a number of periods of a chosen order source, or
 * of a fixed fraction of the block, and Setup turns that into samples. Records per quantity are
 * shared by worker, settings and dialog under m_recordsLock. The dialog works on a copy of them
 * and returns its choices through a handover, which TakeChoices merges before the records are
 * used.
 */
#include "processing-modules/MuxKurtosis.h"

#include "processing-modules/ProcModuleWindows.h"
#include "processing-modules/SignalWagons.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "numeric/VectorOps.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CMuxKurtosis, CProcModuleBase)

// Channel (2), location (3) and application signal (5).
CMaskedClavis::Mask const CMuxKurtosis::record_mask(0x2C);

// ---- the dialog's state ----

void CMuxKurtosisDialog::Show() {
    // A second call while open must not rebuild the rows, as that would discard what the user has
    // edited.
    if (m_shown)
        return;
    m_shown = true;
    rows.clear();
    CQtParamInstance names(nullptr);
    // Records merges waiting choices first, so the rows show what was last applied even if no
    // train has come since. It returns a copy, so the loop runs without the lock.
    for (auto const& [key, record] : m_module->Records()) {
        // Nothing can be chosen for such a record, for instance one read from the settings whose
        // signal has not arrived yet.
        if (record.order_values.empty() && !record.fixed_channel)
            continue;
        Row row;
        row.key = key;
        CString locaChan;
        names.FormatLocaChanText(locaChan, record.output.clavis().Location(), record.output.clavis().Channel());
        wchar_t const* sensor = names.ApplicationSignalName(record.output.clavis().Sensor());
        row.channel.Format(L"%s %s", locaChan.GetString(), sensor != nullptr ? sensor : L"");
        row.options[-1] = L"---";
        if (record.fixed_channel) {
            // Fixed channels have no order sources. The fraction is kept as a negative order so
            // that it cannot be mistaken for a source: 1/32 is -32, which Setup turns back into 32
            // periods per block.
            for (int s : {8, 16, 32, 64, 128}) {
                CString text;
                text.Format(L"1/%d", s);
                row.options[-s] = text;
            }
        } else {
            for (auto const& [source, value] : record.order_values) {
                wchar_t const* name = names.LocationName(source);
                row.options[source] = name != nullptr ? name : L"";
            }
        }
        row.order = record.order;
        row.window_periods = record.window_periods;
        row.fixed_channel = record.fixed_channel;
        rows.push_back(row);
    }
    if (tessil::ProcModuleWindows* windows = tessil::GetProcModuleWindows())
        windows->ShowKurtosisDialog(*this);
}

void CMuxKurtosisDialog::OnApply() {
    CMuxKurtosis::Choices choices;
    for (Row const& row : rows)
        choices[row.key] = {row.window_periods, row.order};
    // An apply sets the records up again, changed or not.
    m_module->m_handover.Force(choices);
}

void CMuxKurtosisDialog::OnOK() {
    // Has to come first, because OnCancel empties the rows that OnApply reads.
    OnApply();
    OnCancel();
}

void CMuxKurtosisDialog::OnCancel() {
    m_shown = false;
    rows.clear();
}

// ---- the module ----

CMuxKurtosis::CMuxKurtosis() : CProcModuleBase(input_required | output_required), m_dialog(this) {}

CMuxKurtosis::~CMuxKurtosis() = default;

void CMuxKurtosis::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(UserIfName());
}

void CMuxKurtosis::OnPopupDialog() { m_dialog.Show(); }

// Not const, since waiting choices are merged into the records before the copy is made.
std::map<CMaskedClavis, KurtosisChannel> CMuxKurtosis::Records() {
    std::lock_guard<std::mutex> lock(m_recordsLock);
    TakeChoices();
    return m_records;
}

void CMuxKurtosis::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    if (mode == 1 || mode == 3)
        ReadSettings(*sea);
    else if (mode == 2) {
        {
            // The inner block frees the lock before WriteSettings, which takes the same mutex
            // itself; a std::mutex must not be locked twice by one thread.
            std::lock_guard<std::mutex> lock(m_recordsLock);
            TakeChoices();
        }
        WriteSettings(*sea);
    }
}

// The caller must hold m_recordsLock. Choices for keys without a record are ignored, and records
// without a choice keep their values but are marked as well. The window itself is worked out
// later, by Setup at the next block of the quantity.
void CMuxKurtosis::TakeChoices() {
    Choices choices;
    if (!m_handover.TakeIfChanged(choices))
        return;
    for (auto& [key, record] : m_records) {
        if (auto const choice = choices.find(key); choice != choices.end()) {
            record.window_periods = choice->second.window_periods;
            record.order = choice->second.order;
        }
        record.needs_setup = true;
    }
}

void CMuxKurtosis::ReadSettings(CResourceSea& sea) {
    std::lock_guard<std::mutex> lock(m_recordsLock);
    // The settings replace all records, including those made from signals; a quantity missing from
    // the list gets a new record with its next block.
    m_records.clear();
    CResourceList list(&sea, Name() + L"-Params");
    for (bool more = list.GotoHead(); more && list.IsValid(); more = list.GotoNext()) {
        CResourceEntry* line = list.GetCurrentLine();
        CMaskedClavis key;
        // The key takes up the first columns, and Read returns the one after them; window, order
        // and active flag follow in the order WriteSettings uses.
        unsigned const column = key.Read(*line);
        KurtosisChannel record;
        // A missing value gives 0 periods, which Setup refuses, so the signal passes unchanged. A
        // negative number becomes a huge unsigned one and fails Setup's comparison with the
        // periods per block.
        record.window_periods = static_cast<unsigned>(line->GetIntFb(column, 0));
        record.order = line->GetIntFb(column + 1, -1);
        record.active = line->GetBoolFb(column + 2, false);
        m_records[key] = std::move(record);
    }
}

void CMuxKurtosis::WriteSettings(CResourceSea& sea) const {
    std::lock_guard<std::mutex> lock(m_recordsLock);
    // Before the first signal no record has its order sources, so going on would empty the list
    // and write nothing back.
    if (!m_dataSeen)
        return;
    CResourceList list(&sea, Name() + L"-Params");
    list.RemoveAll();
    for (auto const& [key, record] : m_records) {
        if (record.order_values.empty() && !record.fixed_channel)
            continue;
        CResourceEntry* line = list.AddLineTail();
        if (line == nullptr)
            continue;
        unsigned const column = key.Write(*line);
        line->SetInt(static_cast<int>(record.window_periods), column);
        line->SetInt(record.order, column + 1);
        line->SetBool(record.active, column + 2);
    }
}

// Works out the window for one quantity and prepares its buffers; false means that the signal is
// to pass unchanged. It needs revs_per_block from the caller, except for fixed channels.
bool CMuxKurtosis::Setup(KurtosisChannel& record, CSignalieee32 const& signal) {
    CQtParamInstance params(nullptr);
    record.block_length = static_cast<unsigned>(signal.samples());
    // Noted even if Setup fails later, so that a refused signal is not tried, and warned about,
    // again with every block of the same result.
    record.last_result_id = signal.id();
    record.order_values.clear();
    int const mode = signal.clavis().Mode();
    int const location = signal.clavis().Location();
    int const channel = signal.clavis().Channel();
    record.fixed_channel = params.ChannelIsFix(channel);
    if (record.fixed_channel) {
        // A fixed channel has no revolutions; with 1 here the window check below compares the two
        // period counts directly.
        record.revs_per_block = 1.0f;
        record.periods_per_block = record.order < 0 ? static_cast<unsigned>(-record.order) : 0u;
    } else {
        auto const [first, last] = params.OrderSourceRange(mode, channel, location);
        for (auto it = first; it != last; ++it) {
            int const source = it->second.Ref;
            // The sign of the ratio is dropped, as the period count below must be positive.
            float const value = std::fabs(params.BaseOrder(mode, source) *
                                          params.FrequencyRatioToGeneratingRotor(mode, location, source));
            // An order of zero has no period. Only this source is left out; the others can still
            // be chosen.
            if (value == 0.0f) {
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"CMuxKurtosis::Setup %s\n",
                              L"Illegal Arguments");
                continue;
            }
            record.order_values[source] = value;
        }
        auto const found = record.order_values.find(record.order);
        // Rounded to the nearest whole number: order 23.4 over 4 revolutions is 93.6 and gives 94
        // periods. A source that is not in the list, such as -1 for no choice, gives 0 and is
        // refused below.
        record.periods_per_block = found != record.order_values.end()
                                       ? static_cast<unsigned>(found->second * record.revs_per_block + 0.5f)
                                       : 0u;
    }
    // Also keeps zero out of the division below. The window must be shorter than one revolution:
    // with order 20 and 4 revolutions the block has 80 periods, so 19 periods pass (76 < 80) and
    // 20 do not.
    if (record.periods_per_block == 0 || record.revs_per_block == 0.0f || record.block_length == 0 ||
        record.window_periods == 0 ||
        static_cast<float>(record.window_periods) * record.revs_per_block >=
            static_cast<float>(record.periods_per_block))
        return false;
    record.samples_per_period = static_cast<float>(record.block_length) / static_cast<float>(record.periods_per_block);
    // Half the window in samples, at least 1. A block of 4096 samples with 80 periods has 51.2
    // samples per period; 3 periods give 76.8 + 1, cut to 77, so the window is 154 samples wide.
    unsigned const b =
        static_cast<unsigned>(static_cast<float>(record.window_periods) * record.samples_per_period * 0.5f + 1.0f);
    // The added sample can fill the block although the check above passed: 16 samples, 8 periods,
    // one revolution and a window of 7 give b = 8 and 2b = 16. Kurtosis needs 2b < n, as it starts
    // reading at n - 2b. The wider type keeps the doubling from overflowing.
    if (2 * static_cast<unsigned long long>(b) >= record.block_length) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: window of %u samples does not fit in a block of %u samples\n", Name().GetString(), 2 * b,
                      record.block_length);
        return false;
    }
    record.scratch.assign(record.block_length, 0.0f);
    // Gives the output the size and description of the signal; later blocks overwrite only the
    // values.
    record.output = signal;
    record.output.touch();
    return true;
}

void CMuxKurtosis::OnTrainData(CTrain const& train) {
    CTrain copy(train);
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* signal = FindWagonObject(train, scratch);
    CResampInfo const* resampling = FindWagonObject(train, m_resampBuffer);
    std::unique_lock<std::mutex> lock(m_recordsLock);
    TakeChoices();
    // The orders and ratios Setup looks up depend on the mode, so the values of every record are
    // out of date.
    if (mode_changed)
        for (auto& [key, record] : m_records)
            record.needs_setup = true;
    if (signal != nullptr) {
        m_dataSeen = true;
        CMaskedClavis const key(signal->clavis(), record_mask);
        // Creates the record for a quantity met for the first time.
        KurtosisChannel& record = m_records[key];
        if (signal->id() != record.last_result_id || record.needs_setup) {
            // Set before Setup, which computes with it. Without resampling information the record
            // keeps its former value.
            if (resampling != nullptr)
                record.revs_per_block = resampling->RevPerBlock();
            // With two or more value axes Setup is not run at all and the record becomes inactive.
            record.active = signal->description().YDims() < 2 && Setup(record, *signal);
            record.needs_setup = false;
        }
        // The last condition catches a block of another length under the same result id: scratch
        // and output were sized for the earlier one, so the block passes unchanged.
        if (record.active && record.revs_per_block != 0.0f && record.order != -1 &&
            record.output.samples() == signal->samples()) {
            // Must remain the same formula as in Setup, whose check that the window fits holds for
            // this b only.
            unsigned const b = static_cast<unsigned>(
                static_cast<float>(record.window_periods) * record.samples_per_period * 0.5f + 1.0f);
            Kurtosis(signal->begin(), record.block_length, b, record.scratch.data(), record.output.begin());
            copy.replace(record.output);
            // Released before sending, so the receivers do not run under the lock.
            lock.unlock();
            SendOutputData(copy);
            return;
        }
    }
    lock.unlock();
    SendOutputData(copy);
}

// Requires 0 < 2b < n. The window of position k covers the 2b samples from k - b + 1 to k + b, and
// each deviation is taken from the mean of its own window. The positions of d are made in circular
// order, n - b to n - 1, then 0 to n - b - 1, because each mean continues the sum of the position
// before.
void CMuxKurtosis::Kurtosis(float const* x, unsigned n, unsigned b, float* scratch, float* out) {
    // Three running sums: the window sum of x, and S1 and S2 of the squared deviations d. Each
    // sum is a chain of dependent additions, so the chain of x runs b positions ahead of those of
    // d in one loop, and the three overlap; the wrap of the circular block is taken by ranges,
    // not by a division per index. The order of every addition is that of the plain algorithm:
    // the mean from position n - b on (n - b to n - 1, then 0 to n - b - 1), S1 and S2 from the
    // window of position -1 on.
    unsigned const w = 2 * b;
    float const width = static_cast<float>(w);
    // Summed in double, since an error in the starting value would be carried through all later
    // means. With n = 10 and b = 2 it covers x[6] to x[9], the window of position 7.
    double start = 0.0;
    for (unsigned i = n - w; i < n; ++i)
        start += x[i];
    float sum = width * static_cast<float>(start / w);
    // Must be called for consecutive positions. The value kept is the squared deviation, so s1
    // below adds second powers and s2 fourth powers.
    auto deviation = [&](unsigned k, float entering, float leaving) {
        sum += entering;
        sum -= leaving;
        float const d = sum / width - x[k];
        scratch[k] = d * d;
        return d * d;
    };
    // Positions n - b to n - 1 and 0 to b - 1: the window of position -1, summed as it is made.
    float s1 = 0.0f;
    float s2 = 0.0f;
    auto first = [&](float d) {
        s1 += d;
        s2 += d * d;
    };
    // Here the entering sample lies past the end of the block and wraps to its start; in the next
    // loop it is the leaving one that wraps to the end.
    for (unsigned k = n - b; k < n; ++k)
        first(deviation(k, x[k + b - n], x[k - b]));
    for (unsigned k = 0; k < b; ++k)
        first(deviation(k, x[k + b], x[k + n - b]));
    auto kurtosis = [&](unsigned k, float entering, float leaving) {
        s1 += entering;
        s1 -= leaving;
        s2 += entering * entering;
        s2 -= leaving * leaving;
        // Squared deviations 0, 0, 0 and 4 in a window of 4 give 4 * 16 / 16 - 3 = 1; four equal
        // ones give -2, which the clipping at the end raises to 0. A constant block has both sums
        // 0, and 0/0 is not a number.
        out[k] = width * s2 / (s1 * s1) - 3.0f;
    };
    // Position k of the kurtosis takes in d(k + b), made in the same step.
    unsigned const inner = n - w;
    // For the first b positions the leaving deviation lies at the end of the block. The minimum
    // matters when the window is wide: with n = 10 and b = 4 only 2 positions are left here, and
    // the next loop does not run.
    unsigned const wrapped = std::min(b, inner);
    for (unsigned k = 0; k < wrapped; ++k)
        kurtosis(k, deviation(k + b, x[k + w], x[k]), scratch[k + n - b]);
    for (unsigned k = wrapped; k < inner; ++k)
        kurtosis(k, deviation(k + b, x[k + w], x[k]), scratch[k - b]);
    // The last 2b positions take in deviations made before.
    for (unsigned k = inner; k < n; ++k)
        kurtosis(k, scratch[k + b < n ? k + b : k + b - n], scratch[k < b ? k + n - b : k - b]);
    // The larger of each and 0, and 0 for not a number, in one pass after the sums: a choice per
    // value in their loop would be a branch on the data.
    DVL::ClipVectorIp(out, n, 1, 0.0f, INFINITY);
}
