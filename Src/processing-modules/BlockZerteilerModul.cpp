/*
 * Cuts each received block into segments, which may overlap, and sends them as one signal with two
 * x dimensions: the sample within the segment and the segment itself. OnTrainData keeps a record
 * per source with the previous block, because the first segments can reach back before the start
 * of the current one. A new source, a new layout or a newly taken dialog choice leads to
 * BuildOutput, and Fill then writes the rows block by block. The dialog edits a copy of the
 * settings and passes its choice through m_handover. Where both locks are needed, m_sourcesLock is
 * taken before m_settingsLock.
 */
#include "processing-modules/BlockZerteilerModul.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/ChannelModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "Bellcove/PrWin.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <iterator>

IMPLEMENT_DYNCREATE(CBlockZerteilerModul, CProcModuleBase)

// ---- the dialog's state ----

void CBlockZerteilerDialog::TakeFromModule() {
    // Both getters lock on their own and return copies, so the dialog can edit without holding up
    // the trains.
    values = m_module->Settings();
    x_factor = m_module->XFactor();
}

CBlockZerteilerDialog::~CBlockZerteilerDialog() { tessil::ForgetChannelModuleDialog(this); }

void CBlockZerteilerDialog::Show() {
    m_shown = true;
    tessil::ShowChannelModuleWindow(*this);
}

CString CBlockZerteilerDialog::ComboEntry(unsigned samples) const {
    CString entry;
    // Spacing counts revolutions in speed-synchronous mode and seconds otherwise, hence degrees or
    // milliseconds. 256 samples at 1/1024 revolution show as 90 degrees, and at 0.001 s as 256 ms.
    // Adding 0.5 rounds to the nearest integer.
    if (values.speed_sync)
        entry.Format(L"%3u (%3d\u00b0)", samples, static_cast<int>(samples * values.spacing * 360.0f + 0.5f));
    else
        entry.Format(L"%3u (%3dms)", samples, static_cast<int>(samples * values.spacing * 1000.0f + 0.5f));
    return entry;
}

namespace {

// Gives the position of a value in a fixed list, or -1 when the list does not hold it.
template <size_t N>
int BlockZerteilerSelection(unsigned const (&list)[N], int value) {
    auto const found = std::find(std::begin(list), std::end(list), static_cast<unsigned>(value));
    return found == std::end(list) ? -1 : static_cast<int>(found - std::begin(list));
}

// The faults stand in the order SplitFaultOf tests them, and the first one found is reported.
enum class SplitFault {
    none,
    segment_longer_than_block,
    advance_not_in_block,
    advance_longer_than_segment,
    buffer_too_large
};

// The rules of the dialog's OK for segment length, advance and block length; `bytes` gets the
// segment buffer's size once the first three hold.
SplitFault SplitFaultOf(long long length, long long advance, long long blockLength, long long& bytes) {
    bytes = 0;
    if (blockLength < length)
        return SplitFault::segment_longer_than_block;
    // The test for a positive advance has to come first: it guards the modulo here and the
    // division below against zero.
    if (advance <= 0 || blockLength % advance != 0)
        return SplitFault::advance_not_in_block;
    if (length < advance)
        return SplitFault::advance_longer_than_segment;
    // Number of segments times their length at 4 bytes a sample: length 512, advance 256 and block
    // length 1024 give 4 segments and 8192 bytes. The product is formed in long long before the
    // division, where int could overflow.
    bytes = (length * blockLength / advance) * 4;
    // A buffer of exactly kMaxBufferBytes is refused as well.
    return bytes >= CBlockZerteilerModul::kMaxBufferBytes ? SplitFault::buffer_too_large : SplitFault::none;
}

CString SplitFaultText(SplitFault fault, long long bytes) {
    switch (fault) {
    case SplitFault::segment_longer_than_block: return TessilLoadString(tessil_text::SegmentLongerThanBlock);
    case SplitFault::advance_not_in_block: return TessilLoadString(tessil_text::AdvanceNotInBlock);
    case SplitFault::advance_longer_than_segment: return TessilLoadString(tessil_text::AdvanceLongerThanSegment);
    case SplitFault::buffer_too_large: {
        CString text;
        // The loaded string is itself the format and must take one floating-point argument, the
        // size in millions of bytes.
        text.Format(TessilLoadString(tessil_text::SegmentBufferTooLarge).GetString(),
                    static_cast<double>(bytes) * 0.000001);
        return text;
    }
    case SplitFault::none: break;
    }
    return CString();
}

// Why a settings line holds a segment length or advance the dialog could not have chosen: one
// outside its lists, or an advance longer than the segment. Empty when it could. The block
// length of the line is the last one received; the blocks to come decide what fits them.
CString SplitSettingsFault(BlockZerteilerSettings const& settings) {
    auto const& lengths = CBlockZerteilerDialog::kLengths;
    auto const& advances = CBlockZerteilerDialog::kAdvances;
    long long const length = settings.length;
    long long const advance = settings.advance;
    CString reason;
    // The first and last list entries serve as bounds, so a value between two entries passes here,
    // and the dialog's selection for it is then -1.
    if (length < lengths[0] || length > lengths[std::size(lengths) - 1] || advance < advances[0] ||
        advance > advances[std::size(advances) - 1])
        reason.Format(L"segment length and advance must lie within %u to %u and %u to %u samples", lengths[0],
                      lengths[std::size(lengths) - 1], advances[0], advances[std::size(advances) - 1]);
    else if (length < advance)
        reason = SplitFaultText(SplitFault::advance_longer_than_segment, 0);
    return reason;
}

}  // namespace

int CBlockZerteilerDialog::LengthSelection() const { return BlockZerteilerSelection(kLengths, values.length); }

int CBlockZerteilerDialog::AdvanceSelection() const { return BlockZerteilerSelection(kAdvances, values.advance); }

CString CBlockZerteilerDialog::BlockLengthText() const {
    CString text;
    if (values.speed_sync)
        text.Format(L"%d", values.block_length);
    else
        text.Format(L"%d (%d ms)", values.block_length,
                    static_cast<int>(static_cast<float>(values.block_length) * values.spacing * 1000.0f));
    return text;
}

CString CBlockZerteilerDialog::SegmentsText() const {
    // An advance of 0 gives 0 segments instead of a division by zero. A block of 1024 with advance
    // 256 gives 4, which over 2 revolutions makes 2 per revolution; both divisions drop the
    // remainder.
    unsigned const segments = values.advance > 0 ? static_cast<unsigned>(values.block_length / values.advance) : 0;
    CString text;
    if (values.speed_sync)
        text.Format(L"%u (%u/%s)", segments, values.revolutions > 0 ? segments / values.revolutions : 0u,
                    CMeasuringUnit::UnitString(10));
    else
        text.Format(L"%u", segments);
    return text;
}

CString CBlockZerteilerDialog::ResolutionText() const {
    // The resolution is the reciprocal of the time or angle a segment spans: 1000 samples at 0.001
    // s cover 1 s and give 1.00 Hz. While the spacing is 0, the text shows 0 instead of dividing
    // by it.
    float const span = static_cast<float>(values.length) * values.spacing;
    float const resolution = span != 0.0f ? 1.0f / span : 0.0f;
    CString text;
    if (values.speed_sync)
        text.Format(L"%5.2f %s", resolution, CMeasuringUnit::UnitString(11));
    else
        text.Format(L"%5.2f Hz", resolution);
    return text;
}

std::vector<CString> CBlockZerteilerDialog::SourceLines() const {
    std::vector<CString> lines;
    // OnTrainData adds and updates sources under the same lock, so the map cannot change while it
    // is walked.
    std::lock_guard<std::mutex> lock(m_module->m_sourcesLock);
    for (auto const& [key, source] : m_module->m_sources) {
        CString tail;
        if (source.speed_sync)
            tail.Format(L" [%u; %u/b]", static_cast<unsigned>(source.block_length),
                        static_cast<unsigned>(source.revolutions));
        else
            tail.Format(L" [%u]", static_cast<unsigned>(source.block_length));
        lines.push_back(tessil::ReceivedSourceLine(source.count, key, false, tail));
    }
    return lines;
}

bool CBlockZerteilerDialog::Validate() {
    long long bytes = 0;
    // The block length comes from the dialog's copy of the settings, where the module keeps the
    // shortest one learnt since the last restart. While it is 0, any positive segment length is
    // refused.
    SplitFault const fault = SplitFaultOf(values.length, values.advance, values.block_length, bytes);
    if (fault != SplitFault::none) {
        AfxMessageBox(SplitFaultText(fault, bytes), fault == SplitFault::buffer_too_large ? MB_OK : MB_ICONERROR);
        return false;
    }
    // The module's settings do not change yet; they do when TakeChoice next runs, with a train or
    // a settings write.
    m_module->m_handover.Set(CBlockZerteilerModul::ChoiceOf(values));
    return true;
}

void CBlockZerteilerDialog::OnOK() {
    // After a refused choice the dialog stays shown with its values.
    if (Validate())
        m_shown = false;
}

void CBlockZerteilerDialog::OnCancel() { m_shown = false; }

// ---- the module ----

CBlockZerteilerModul::CBlockZerteilerModul() : CProcModuleBase(input_required | output_required), m_dialog(this) {
    own_dialog = true;
}

CBlockZerteilerModul::~CBlockZerteilerModul() = default;

void CBlockZerteilerModul::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog.SetDialogTitle(TessilFormatString(tessil_text::ParameterTitle, UserIfName()));
}

BlockZerteilerSettings CBlockZerteilerModul::Settings() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_settings;
}

CBlockZerteilerModul::Choice CBlockZerteilerModul::ChoiceOf(BlockZerteilerSettings const& settings) {
    // The remaining settings are measured from the blocks. Leaving them out keeps the dialog's
    // older copy from overwriting what the module has learnt in the meantime.
    return {settings.length, settings.advance, settings.absolute_x, settings.ignore};
}

bool CBlockZerteilerModul::TakeChoice() {
    // The caller holds m_settingsLock. The result tells whether a changed choice was taken, on
    // which OnTrainData restarts the sources.
    Choice choice;
    if (!m_handover.TakeIfChanged(choice))
        return false;
    m_settings.length = choice.length;
    m_settings.advance = choice.advance;
    m_settings.absolute_x = choice.absolute_x;
    m_settings.ignore = choice.ignore;
    return true;
}

float CBlockZerteilerModul::XFactor() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_xFactor;
}

void CBlockZerteilerModul::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    // A choice that no train has taken yet still gets into the line being written.
    if (mode == lookup::write)
        TakeChoice();
    CResourceSea* applicationSea = CSeaBase::ApplicationSea();
    if (applicationSea == nullptr)
        return;
    CString key;
    key.Format(L"%s-Parameter", Name().GetString());
    // A line is read into a copy and taken whole, or refused whole.
    bool const reading = mode == lookup::read || mode == lookup::readonly;
    BlockZerteilerSettings read = m_settings;
    // Reading fills the copy and writing uses the live settings. Sharing one set of calls keeps
    // the field numbers 0 to 7 the same in both directions.
    BlockZerteilerSettings& settings = reading ? read : m_settings;
    applicationSea->LookupInt(mode, key, settings.length, 0);
    applicationSea->LookupInt(mode, key, settings.advance, 1);
    applicationSea->LookupInt(mode, key, settings.block_length, 2);
    applicationSea->LookupInt(mode, key, settings.revolutions, 3);
    applicationSea->LookupBool(mode, key, settings.speed_sync, 4);
    applicationSea->LookupFloat(mode, key, settings.spacing, 5);
    applicationSea->LookupBool(mode, key, settings.absolute_x, 6);
    applicationSea->LookupInt(mode, key, settings.ignore, 7);
    if (!reading)
        return;
    CString const reason = SplitSettingsFault(read);
    if (reason.IsEmpty()) {
        m_settings = read;
        m_handover.Store(ChoiceOf(m_settings));
        // Forgetting the refused line lets it be reported again if it returns after a good one.
        m_refusedLine.Empty();
        return;
    }
    CString line;
    applicationSea->GetLine(key, line);
    // The line is read at creation and again when the tree is complete: one message for it.
    if (line != m_refusedLine)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: %s \"%s\" refused, the settings stay: %s\n",
                      Name().GetString(), key.GetString(), line.GetString(), reason.GetString());
    m_refusedLine = line;
}

long CBlockZerteilerModul::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    // The server is fetched only once HasThreadMessageServer has confirmed it; without one the
    // module stays unregistered.
    if (CThreadMessageServer* server = HasThreadMessageServer() ? ThreadMessageServer() : nullptr)
        server->RegisterThreadClient(this);
    return 0;
}

void CBlockZerteilerModul::OnPopupDialog() {
    // The copy is refreshed with each popup, so edits in a dialog already open are replaced by the
    // module's settings.
    m_dialog.TakeFromModule();
    m_dialog.Show();
}

void CBlockZerteilerModul::OnThreadShutdown() {
    std::lock_guard<std::mutex> lock(m_sourcesLock);
    // Drops the stored blocks and outputs; a source that sends again afterwards starts as a new
    // one.
    m_sources.clear();
}

void CBlockZerteilerModul::Restart() {
    // Takes no lock itself, as OnTrainData calls it with both held. A count of 0 makes the next
    // block of a source its first again, which rebuilds the output and restarts the count of
    // ignored blocks.
    for (auto& [key, source] : m_sources)
        source.count = 0;
    // Lets the next block set the learnt block length even if it is longer than the stored one.
    m_relearn = true;
}

bool CBlockZerteilerModul::BuildOutput(Source& source, CSignalieee32 const& block, int length, int advance,
                                       bool absolute) {
    // A block of 1024 with advance 256 gives 4 segments. An advance of 0 or less, or one longer
    // than the block, gives none, and the caller gets false.
    int const segments = advance > 0 ? source.block_length / advance : 0;
    if (segments <= 0 || length <= 0)
        return false;
    // The source's factor applies just when absolute is set, and a factor of 0 counts as 1 so that
    // the spacing does not become 0.
    float const xf = absolute && source.x_factor != 0.0f ? source.x_factor : 1.0f;
    CDescription const& in = block.description();
    CDescription description;
    description.XDims(2);
    description.YDims(1);
    float const spacing = in.X(0).delta();
    // Both x dimensions start as copies of the block's, then get their own size and spacing. At a
    // spacing of 0.001 and advance 256, neighbouring segments lie 0.256 apart before the factor.
    description.X(0) = in.X(0);
    description.X(0).size(length);
    description.X(0).delta(spacing * xf);
    description.X(1) = in.X(0);
    description.X(1).size(segments);
    description.X(1).delta(spacing * static_cast<float>(advance) * xf);
    description.Y(0) = in.Y(0);
    // The output is created once per source and reshaped afterwards. The samples copied from the
    // block here do not matter, since Fill clears the buffer before writing the rows.
    if (!source.output)
        source.output = std::make_unique<CSignalieee32>(block);
    source.output->clavis() = block.clavis();
    source.output->description() = description;
    source.output->reshape_array();
    source.output->touch();
    return true;
}

void CBlockZerteilerModul::Fill(CSignalieee32& output, CSignalieee32 const& previous, CSignalieee32 const& block,
                                int length, int advance) {
    // The smaller of the axis count and the stored samples bounds each block, so one with too few
    // samples is not read past its end.
    size_t const previousLength =
        std::min<size_t>(static_cast<size_t>(previous.description().X(0).count()), previous.samples());
    size_t const blockLength = std::min<size_t>(static_cast<size_t>(block.description().X(0).count()), block.samples());
    // The oldest samples of a row can come from the previous block, so a previous block shorter
    // than the segment shortens the rows. The rest of each row keeps the zeros written below.
    size_t const rowLength = std::min(previousLength, static_cast<size_t>(length));
    size_t const step = std::min(static_cast<size_t>(advance), rowLength);
    size_t const rows = static_cast<size_t>(output.description().X(1).count());
    float* out = output.begin();
    std::fill(out, out + output.samples(), 0.0f);
    // Row r is the window of rowLength samples that ends just before sample (r + 1) * step.
    for (size_t r = 0; r < rows; ++r) {
        // Rows lie a full segment length apart even when rowLength is smaller.
        float* row = out + r * static_cast<size_t>(length);
        // With block length 1024, length 512 and advance 256, row 0 ends at 256 and joins the last
        // 256 samples of the previous block to the first 256 of this one. Row 1 covers samples 0
        // to 511 and row 3 covers 512 to 1023.
        size_t const end = std::min((r + 1) * step, blockLength);
        if (end < rowLength) {
            // older is at most rowLength, which does not exceed previousLength, so the copy starts
            // inside the previous block.
            size_t const older = rowLength - end;
            std::memcpy(row, previous.begin() + (previousLength - older), older * sizeof(float));
            std::memcpy(row + older, block.begin(), end * sizeof(float));
        } else {
            std::memcpy(row, block.begin() + (end - rowLength), rowLength * sizeof(float));
        }
    }
}

void CBlockZerteilerModul::OnTrainData(CTrain const& train) {
    std::unique_ptr<CSignalieee32> scratch;
    CSignalieee32 const* block = FindWagonObject(train, scratch);
    // Held while a source is in use below, because OnThreadShutdown can clear the map.
    std::unique_lock<std::mutex> sourcesLock(m_sourcesLock);
    BlockZerteilerSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        // While a candidate is being inserted, the stored block length is dropped and learnt anew
        // from the blocks.
        if (CandidateInserting()) {
            m_settings.block_length = 0;
            m_relearn = true;
        }
        if (measure_started)
            Restart();
        if (TakeChoice())
            Restart();
        // The rest of the train works on this copy of length, advance and ignore count, so a later
        // change cannot mix two choices within one block.
        settings = m_settings;
    }
    // Trains without a block, or with a parametric one, go on unchanged.
    if (block == nullptr || block->parametric()) {
        sourcesLock.unlock();
        SendOutputData(train);
        return;
    }
    CTrain copy(train);
    CClavis key(block->clavis());
    // With the mode set to one value, blocks whose keys differ in nothing else share a source
    // record.
    key.Mode(-1);
    auto found = m_sources.find(key);
    if (found == m_sources.end()) {
        found = m_sources.emplace(key, Source{}).first;
        found->second.previous = *block;
    }
    Source& source = found->second;
    int const blockLength = block->description().X(0).count();
    ++source.count;
    // The first block after a restart, a new layout id or another block length calls for a new
    // setup. Resetting the count to 1 also makes the ignored blocks start over.
    if (source.count == 1 || block->id() != source.result_id || blockLength != source.block_length) {
        // There is no matching older block yet, so this one serves as its own predecessor:
        // segments that reach back before its start take those samples from its own end.
        source.previous = *block;
        source.count = 1;
        source.result_id = block->id();
        source.block_length = blockLength;
        CResampInfo const* resampling = FindWagonObject(train, m_resampBuffer);
        // These values stand when the train carries no resampling info.
        source.speed_sync = false;
        source.revolutions = 1;
        source.x_factor = 1.0f;
        if (resampling != nullptr) {
            source.speed_sync = !resampling->IsFxResamp();
            source.revolutions = static_cast<int>(resampling->RevPerBlock());
            // A ratio of 2 gives 0.5, and a reference ratio of 3 then makes it 1.5. A ratio of 0
            // gives the factor 1, and a reference id of -1 or a reference ratio of 0 leaves the
            // factor as it is.
            source.x_factor = resampling->Ratio() == 0.0f ? 1.0f : 1.0f / resampling->Ratio();
            if (resampling->RefRotLocId() != -1 && resampling->RefRotRatio() != 0.0f)
                source.x_factor *= resampling->RefRotRatio();
        }
        std::lock_guard<std::mutex> lock(m_settingsLock);
        m_xFactor = source.x_factor;
        // If the block yields no segment, the train goes on unsplit.
        if (!BuildOutput(source, *block, settings.length, settings.advance, settings.absolute_x)) {
            sourcesLock.unlock();
            SendOutputData(train);
            return;
        }
        // The dialog checks against one block length, so the shortest among the sources is kept:
        // 1024 and then 512 leave 512, with the spacing and revolutions of that source. After a
        // restart the first block sets it whatever its length.
        if (m_relearn || source.block_length < m_settings.block_length) {
            m_settings.block_length = source.block_length;
            m_settings.speed_sync = source.speed_sync;
            m_settings.revolutions = source.revolutions;
            float spacing = block->description().X(0).delta();
            // Dividing by 360 turns a spacing in degrees into revolutions, the unit the dialog's
            // texts expect.
            if (resampling != nullptr && resampling->IsAngularResamp())
                spacing /= 360.0f;
            m_settings.spacing = spacing;
            m_relearn = false;
        }
    }
    // Without an output, or with fewer samples than the axis states, there is nothing to cut and
    // the train goes on as received.
    if (!source.output || block->samples() < static_cast<size_t>(blockLength)) {
        sourcesLock.unlock();
        SendOutputData(train);
        return;
    }
    Fill(*source.output, source.previous, *block, settings.length, settings.advance);
    // This has to follow Fill, which still reads the older block.
    source.previous = *block;
    // The count includes this block: with ignore at 2 the first two are withheld and the third is
    // sent. Withheld blocks still become the predecessor of the next one.
    if (static_cast<int>(source.count) > settings.ignore) {
        // BuildOutput does not run for each block, so the set point is carried over here.
        source.output->set_point() = block->set_point();
        copy.replace(*source.output);
        SendOutputData(copy);
        return;
    }
    sourcesLock.unlock();
    WithholdSignal(copy, *this);
}
