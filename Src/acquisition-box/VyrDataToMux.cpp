// The stream demultiplexer: layout, re-blocking, structure check, scaling and sync stamping.

#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/FenwickWindows.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"
#include "acquisition-box/VyrSyncInterface.h"
#include "acquisition-box/VyrSystem.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"
#include "numeric/SampleConversion.h"
#include "numeric/VectorStatistics.h"
#include "Runcible/CentralMessageService.h"
#include "Sibrant/Description.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <iomanip>
#include <shared_mutex>
#include <sstream>
#include <vector>

// Cuts the interleaved 32-bit word stream of the first box into blocks of whole frames, one word
// per channel and frame, and sends them on as floats. OnStreamData takes each transfer;
// SetupProcessing and AdjustMuxCurve lay out the channels when the size grows or a request is
// pending, and ProcessBlocks fills the block, checks it, passes on the raw words, converts them in
// place and sends. Other code asks for changes through atomic marks that the next transfer picks
// up. Where both locks are held, the model lock is taken before m_scaleLock.
IMPLEMENT_DYNCREATE(CVyrDataToMux, CWiredModule)

namespace {

// This is 1/2^31, so a full-range int lands in -1 to 1: the word 0x40000000 gives 0.5, the most
// negative word gives -1.
constexpr float kWordScale = 1.0f / 2147483648.0f;

// Gives null until the system is configured, so callers test the result. They hold the lock of
// ReadingModel for as long as they use the pointer, since the box could be deleted otherwise.
CVyrBox* FirstBox() {
    CVyrSystem& system = CVyrSystem::Instance();
    return system.Configured() ? system.FindBox(0) : nullptr;
}

// Held while the boxes' model is read: the main thread does not delete a box meanwhile.
std::shared_lock<std::shared_mutex> ReadingModel() {
    return std::shared_lock<std::shared_mutex>(CVyrSystem::Instance().ModelLock());
}

CString ItemName(CVyrItem const& item) { return item.Name(); }

// A dispatch target of -1 counts as no dispatch, as does a missing entry; in both cases the id
// comes back unchanged, so callers can compare the two to see whether a redirection exists.
int DispatchedSignalId(CQtParamInstance& params, int id) {
    auto const& dispatch = params.SignalDispatch();
    auto const found = dispatch.find(QIdx1(id));
    return found != dispatch.end() && found->second.DispatchTarget != -1 ? found->second.DispatchTarget : id;
}

// A reference of exactly 0 is read as not set: a value the dispatched signal already has is kept,
// and nothing is inserted when either signal lacks properties.
void InheritSignalProperty(CQtParamInstance& params, int id, int dispatched) {
    if (id == dispatched)
        return;
    auto& properties = params.AppSignalProperty();
    auto const from = properties.find(QIdx1(id));
    auto to = properties.find(QIdx1(dispatched));
    if (from != properties.end() && to != properties.end() && to->second.DbReference == 0.0f)
        to->second.DbReference = from->second.DbReference;
}

}  // namespace

// ---- re-blocking ----

// The length always goes with the source: a source of no words (a realignment that skips a
// whole transfer) must not be read with the length of the one before.
void CReBlock::SetSource(int const* source, unsigned length) {
    m_source = source;
    m_sourceLength = length;
}

// A capacity of 0 changes the pointer alone and keeps the capacity set before.
void CReBlock::SetDestination(int* destination, unsigned capacity) {
    m_destination = destination;
    if (capacity != 0)
        m_capacity = capacity;
}

// Copies up to the nearer of two ends, that of the source or that of the block, so one transfer
// may need several calls. With transfers of 4096 words and a block of 6000, the first call copies
// 4096, the next transfer gives 1904 to complete the block, and a further call puts its remaining
// 2192 into the next block.
void CReBlock::Step() {
    // Both positions wrap at the start of a call and not after the copy. A full block therefore
    // keeps its position at the capacity until the next call, which is how the caller can tell
    // that it is complete.
    if (m_sourcePosition >= m_sourceLength)
        m_sourcePosition = 0;
    if (m_destinationPosition >= m_capacity)
        m_destinationPosition = 0;
    if (m_source == nullptr || m_destination == nullptr || m_sourceLength == 0 || m_capacity == 0)
        return;
    unsigned const count = std::min(m_sourceLength - m_sourcePosition, m_capacity - m_destinationPosition);
    std::copy_n(m_source + m_sourcePosition, count, m_destination + m_destinationPosition);
    m_sourcePosition += count;
    m_destinationPosition += count;
}

// ---- module ----

CVyrDataToMux::CVyrDataToMux() : m_self(std::make_shared<CVyrDataToMux*>(this)) {
    SetupInput(AsCommandHandler(&CVyrDataToMux::OnStreamData), L"Input", true);
    m_train.couple(m_block);
    if (fenwick::FenwickWindows* windows = fenwick::GetFenwickWindows())
        m_dialog = windows->MakeDemuxDialog(*this);
}

CVyrDataToMux::~CVyrDataToMux() {
    if (m_dialog && m_dialog->Shown())
        m_dialog->Close();
    m_dialog.reset();
}

void CVyrDataToMux::OnPopupDialog() {
    if (!m_dialog)
        if (fenwick::FenwickWindows* windows = fenwick::FenwickWindowsOrReport(L"CVyrDataToMux"))
            m_dialog = windows->MakeDemuxDialog(*this);
    if (m_dialog)
        m_dialog->PopUp();
}

void CVyrDataToMux::OnUserIfCommand(int) {
    if (m_dialog && m_dialog->Shown())
        m_dialog->Close();
    else
        OnPopupDialog();
}

void CVyrDataToMux::OnUpdateUserIfCommand(int, CCmdUI* ui) {
    if (m_dialog && ui != nullptr)
        m_dialog->CheckCommand(ui);
}

// The output wire, the calibrator and the command dispatcher may each be absent, and the code that
// uses them tests for null. The soft high pass keeps its preset value unless the entry exists and
// is read successfully.
long CVyrDataToMux::OnSpecialCreate() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcStartAudioSources, this, AsCommandHandler(&CVyrDataToMux::OnStartAudioSources),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcStopAudioSources, this, AsCommandHandler(&CVyrDataToMux::OnStopAudioSources),
                              UserIfName(), nullptr);
    }
    m_output = CtOutputWire::FindAndConnectOutWire(this, L"Output", 0);
    m_calibrator =
        dynamic_cast<CCalibratorInterface*>(SubModules().FindModule(L"", RUNTIME_CLASS(CCalibratorInterface), -1));
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        bool on = m_softHighPass;
        if (sea->FindEntry(L"Soft-ADC-HP") != nullptr && sea->LookupBool(1, L"Soft-ADC-HP", on) != 0)
            m_softHighPass = on;
    }
    return CWiredModule::OnSpecialCreate();
}

// Modes 1 and 3 read the block length, any other mode writes it. A length that was read takes
// effect at the next SetupProcessing, not in the block being filled.
void CVyrDataToMux::Lookup(lookup::mode mode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CString const key = Name() + L"-Params";
    int const m = static_cast<int>(mode);
    if (m == 1 || m == 3) {
        float length = 0.0f;
        // The limit in the check below is 2^24, up to which a float holds whole numbers without
        // gaps. NaN fails the comparisons, and a refused value becomes 0, which SetupProcessing
        // takes as the default length.
        sea->LookupFloat(1, key, length, 0);
        // A length that is not a finite count of words is not taken.
        m_requestedLength = std::isfinite(length) && length >= 0.0f && length <= 16777216.0f ? length : 0.0f;
        if (!(std::isfinite(length) && length >= 0.0f && length <= 16777216.0f))
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CVyrDataToMux::Lookup(): block length of '%s' refused, 0 used\n", key.GetString());
        if (m_dialog)
            m_dialog->Fill();
    } else {
        float length = m_requestedLength;
        sea->LookupFloat(2, key, length, 0);
    }
}

// Sets a mark alone, because the layout belongs to the stream side. The next transfer with data
// then runs the whole of SetupProcessing, so a new block length is taken over at the same time.
void CVyrDataToMux::OnDialogNotify(CDialog*, int) { m_realign.store(true); }

// Start and stop switch the delivery of blocks, not their filling: while inactive, ProcessBlocks
// still re-blocks and checks the structure, so the frame phase is kept for the next start.
long CVyrDataToMux::OnStartAudioSources(unsigned long, void const*, wchar_t const*, void const*) {
    m_active.store(true);
    return 0;
}

long CVyrDataToMux::OnStopAudioSources(unsigned long, void const*, wchar_t const*, void const*) {
    m_active.store(false);
    return 0;
}

// The gains are not computed here. The mark makes the next full transfer run UpdateChannelScaling
// and then restart the high-pass states from fresh means.
void CVyrDataToMux::OnScalingChanged() {
    if (m_calibrator != nullptr)
        m_calibrator->ResetCalibrationLayout();
    m_scalingUpdate.store(true);
}

// This and the three getters below take m_scaleLock, as the stream side rewrites the values. A
// position out of range gives 0 or false.
float CVyrDataToMux::Gain(unsigned i) const {
    std::lock_guard<std::mutex> guard(m_scaleLock);
    return i < kPositions ? m_gains[i] : 0.0f;
}

float CVyrDataToMux::Offset(unsigned i) const {
    std::lock_guard<std::mutex> guard(m_scaleLock);
    return i < kPositions ? m_offsets[i] : 0.0f;
}

bool CVyrDataToMux::HighPassBit(unsigned i) const {
    std::lock_guard<std::mutex> guard(m_scaleLock);
    return i < kPositions && m_highPass.test(i);
}

bool CVyrDataToMux::ConvertBit(unsigned i) const {
    std::lock_guard<std::mutex> guard(m_scaleLock);
    return i < kPositions && m_convert.test(i);
}

// ---- the stream ----

long CVyrDataToMux::OnStreamData(unsigned long bytes, void const* data, wchar_t const*, void const*) {
    m_dataSeen.store(true);
    m_anyData.store(true);
    int expected = 1;
    // The exchange takes the request and clears it in one step. Paths that cannot carry out the
    // setup store 1 again, so the request survives until a later transfer succeeds.
    bool const setup = m_setupRequest.compare_exchange_strong(expected, 0);
    auto const* words = static_cast<int const*>(data);
    if (words == nullptr)
        bytes = 0;
    // A larger transfer forces a new layout, a smaller one does not: it is dropped below.
    if (bytes > 4ul * m_wordsPerTransfer || setup || m_realign.load()) {
        // An empty transfer has nothing to lay out: the next one sets up.
        if (bytes == 0) {
            if (setup)
                m_setupRequest.store(1);
            m_reblock.ClearSourcePosition();
            m_reblock.ClearDestinationPosition();
            return 0;
        }
        if (!SetupProcessing(words, bytes))
            return 0;
    } else {
        m_reblock.SetSource(words, m_wordsPerTransfer);
    }
    m_reblock.ClearSourcePosition();
    // A short transfer breaks the frame sequence, so it is dropped together with the words already
    // gathered for the current block; the next full transfer starts a block at position 0.
    if (bytes == 0 || bytes < 4ul * m_wordsPerTransfer) {
        m_reblock.ClearSourcePosition();
        m_reblock.ClearDestinationPosition();
        return 0;
    }
    if (m_scalingUpdate.load()) {
        // The shift is the distance from the phase of the block to the next frame start and must
        // be taken before ProcessBlocks moves the position. With 4 channels and position 5 the
        // phase is 1 and the shift 3: word 3 of the transfer belongs to channel 0, word 0 to
        // channel 1.
        unsigned const shift = m_channels - m_reblock.DestinationPosition() % m_channels;
        UpdateChannelScaling();
        MeasureChannelMeans(words, shift);
    }
    ProcessBlocks();
    return 0;
}

// Fits the layout and the block to this transfer size. On false, the request is set again and
// m_wordsPerTransfer is 0, so the next transfer with data tries anew and no block is processed
// with a half-made layout.
bool CVyrDataToMux::SetupProcessing(int const* words, unsigned long bytes) {
    if (bytes > 4ul * m_wordsPerTransfer && m_verbose.load())
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"CVyrDataToMux::SetupProcessing(): First word 0x%08x\n",
                      static_cast<unsigned>(words[0]));
    m_wordsPerTransfer = static_cast<unsigned>(bytes / 4);
    if (!AdjustMuxCurve()) {
        m_setupRequest.store(1);
        m_wordsPerTransfer = 0;
        return false;
    }
    unsigned const c = m_channels;
    // A realignment leaves out the words up to the next frame start, counted from the old
    // destination position. With 4 channels and position 6 the shift is 2, so reading starts at
    // word 2. At phase 0 a whole frame is left out. The position must therefore not be cleared
    // before this point.
    if (m_realign.load()) {
        unsigned const shift = c - m_reblock.DestinationPosition() % c;
        unsigned const skip = std::min(shift, m_wordsPerTransfer);
        m_reblock.SetSource(words + skip, m_wordsPerTransfer - skip);
    } else {
        m_reblock.SetSource(words, m_wordsPerTransfer);
    }
    // The requested length counts words over all channels: 1000 with 6 channels gives 166 samples
    // per channel. With 0, a channel gets as many samples as the transfer has words, so with 8
    // channels a block takes 8 transfers to fill. A request of 4 words with 8 channels holds no
    // frame and is refused.
    float const requested = m_requestedLength;
    m_samplesPerChannel =
        requested == 0.0f ? m_wordsPerTransfer : static_cast<unsigned>(std::floor(requested / static_cast<float>(c)));
    if (m_samplesPerChannel == 0) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrDataToMux::SetupProcessing(): block length %g holds no frame of %u words\n",
                      static_cast<double>(requested), c);
        m_setupRequest.store(1);
        m_wordsPerTransfer = 0;
        return false;
    }
    // The number of samples is set before the array is reshaped, and the destination pointer is
    // fetched after it, as reshaping can change the storage and its size.
    CDescription& description = m_block.description();
    description.X(0).size(static_cast<int>(m_samplesPerChannel));
    description.X(0).begin(0);
    m_block.reshape_array();
    m_block.touch();
    m_reblock.ClearDestinationPosition();
    m_reblock.SetDestination(reinterpret_cast<int*>(m_block.begin()), m_block.elements());
    // Sized for the samples per channel of one transfer; MeasureChannelMeans gives up when this
    // buffer is too small.
    m_means.assign(std::max(1u, m_wordsPerTransfer / c), 0.0f);
    // The dialog is filled later from a message, by which time the module may be gone. The weak
    // pointer then fails to lock and the message does nothing.
    std::weak_ptr<CVyrDataToMux*> const self = m_self;
    CCentralMessageService::ScheduleMessage([self] {
        if (auto module = self.lock())
            if ((*module)->m_dialog)
                (*module)->m_dialog->Fill();
    });
    // The new layout allows one new mix-up report, ends the realignment and has the gains computed
    // before its first block is processed.
    m_mixUpReported.store(false);
    m_realign.store(false);
    m_scalingUpdate.store(true);
    return true;
}

// Gives each applied stream source one position, in the order of StreamSources, after the sync
// position if there is one. It returns false without a box, with too many or no positions, or
// without a clock. Much of the old layout is already cleared by then, so the caller must not
// process data after false.
bool CVyrDataToMux::AdjustMuxCurve() {
    m_structurePosition = -1;
    auto const model = ReadingModel();
    // Read under the model lock, so the generation belongs to the source pointers stored below.
    // ProcessBlocks compares it before it hands those pointers on.
    m_modelGeneration = CVyrSystem::Instance().ModelGeneration();
    CVyrBox* box = FirstBox();
    if (box == nullptr)
        return false;
    {
        std::lock_guard<std::mutex> guard(m_scaleLock);
        m_convert.reset();
        m_highPass.reset();
    }
    m_channels = 0;
    for (ChannelPair& pair : m_pairs)
        pair = ChannelPair();
    std::fill(std::begin(m_sources), std::end(m_sources), nullptr);
    unsigned const first = PrepareForSync(*box) ? 1u : 0u;
    // The applied states read once: a setting changed meanwhile waits for the next layout.
    std::vector<CVyrMuxSrc*> applied;
    for (CVyrMuxSrc* source : box->StreamSources())
        if (source != nullptr && source->AppliedState())
            applied.push_back(source);
    // Counted before any position is written, because m_pairs, m_sources and the scale arrays have
    // kPositions places.
    auto const positions = static_cast<unsigned>(first + applied.size());
    if (positions > kPositions) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrDataToMux::AdjustMuxCurve(): %u stream positions, at most %u fit: layout refused\n",
                      positions, kPositions);
        return false;
    }
    // The sync position was described by PrepareForSync.
    m_block.description().YDims(std::max(positions, 1u));
    if (first == 1) {
        CYChannelDescription& y = m_block.description().Y(0);
        y.kind(7);
        y.AppSigId(-1);
    }
    m_channels = first;
    CQtParamInstance params;
    // First marks every signal as having no acquisition channel; AdjustAdcChannel then enters the
    // delay value for the signals that are in the stream, so values of an older layout do not
    // linger.
    for (auto& [key, property] : params.AppSignalProperty())
        property.AcqChannelValue = -1.0f;
    for (CVyrMuxSrc* source : applied) {
        unsigned const p = m_channels;
        if (auto* channel = dynamic_cast<CVyrAdcBaseChannel*>(source)) {
            AdjustAdcChannel(*channel, p);
            // The first ADC channel alone serves as the reference for StructureCheck. A layout
            // without one leaves -1, which turns the check off.
            if (m_structurePosition == -1) {
                m_structurePosition = static_cast<int>(p);
                m_expectedCode = channel->StreamAddress();
            }
        } else if (auto* set = dynamic_cast<CVyrRpmQrtChannelSet*>(source)) {
            int const mode = set->OperationMode();
            if (mode == 1)
                AdjustQrtReChannels(*set, p);
            else if (mode == 2)
                AdjustQrtIeChannel(*set, p);
            else
                PrWin::Output(L"CVyrDataToMux::AdjustMuxCurve(): Unknown QRT operation mode\n", PrWin::CatInternal,
                              PrWin::StyleWarning);
        }
        m_sources[p] = source;
        ++m_channels;
    }
    if (m_channels == 0)
        return false;
    int const rate = box->SamplingFrequency();
    if (rate <= 0) {
        // Said once until a layout with a clock is made: the refusal repeats at every attempt.
        if (!m_noClockSaid)
            PrWin::Output(L"CVyrDataToMux::AdjustMuxCurve(): the box has no sampling frequency: layout refused\n",
                          PrWin::CatInternal, PrWin::StyleWarning);
        m_noClockSaid = true;
        return false;
    }
    m_noClockSaid = false;
    m_rateKhz = static_cast<unsigned>(rate);
    {
        // With a rate of 48 the coefficient is about 0.0000208. A decay of e^(-1/48000) per sample
        // comes to e^-1 after 48000 samples, so the time constant is one second at any rate.
        std::lock_guard<std::mutex> guard(m_scaleLock);
        // 1 - e^(-1/fs) without the cancellation of single precision.
        m_coefficient = static_cast<float>(-std::expm1(-1.0 / (static_cast<double>(rate) * 1000.0)));
    }
    CDescription& description = m_block.description();
    description.XDims(1);
    description.X(0).origin(0.0f);
    description.X(0).delta(1.0f / (static_cast<float>(rate) * 1000.0f));
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    description.YDims(m_channels);
    return true;
}

// True means that word 0 of each frame is the sync word. The frame time capsule is reset whenever
// sync is requested, even if the channel turns out to be unavailable and no position is reserved.
bool CVyrDataToMux::PrepareForSync(CVyrBox& box) {
    if (!box.SyncRequested())
        return false;
    CVyrSyncInterface::ResetFrameTimeCapsule();
    if (!box.SyncChannelAvailable()) {
        PrWin::Output(L"CVyrDataToMux::PrepareForSync(): Sync channel requested, but not available\n",
                      PrWin::CatInternal, PrWin::StyleWarning);
        return false;
    }
    return true;
}

// The field has a fixed size and must end with a zero, so a longer name is cut to one character
// less than the field holds.
void CVyrDataToMux::WriteChannelName(wchar_t* field, CString const& name) {
    constexpr size_t kField = sizeof(QVAppSignalProperty::VyrChannelName) / sizeof(wchar_t);
    size_t const length = std::min<size_t>(static_cast<size_t>(name.GetLength()), kField - 1);
    if (static_cast<size_t>(name.GetLength()) > length)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                      L"CVyrDataToMux::AdjustMuxCurve(): channel name '%s' cut to %u characters\n", name.GetString(),
                      static_cast<unsigned>(kField - 1));
    std::wmemcpy(field, name.GetString(), length);
    field[length] = L'\0';
}

// Takes m_scaleLock itself, and that mutex is not recursive, so it must be called without it. The
// convert bit is set even for a negative id, while kind, flags and signal id are described only
// for ids from 0 up.
void CVyrDataToMux::AdjustAdcChannel(CVyrAdcBaseChannel& channel, unsigned p) {
    CQtParamInstance params;
    CYChannelDescription& y = m_block.description().Y(p);
    int const id = channel.SignalSource();
    auto& properties = params.AppSignalProperty();
    auto found = properties.find(QIdx1(id));
    if (found != properties.end()) {
        y.unit() = found->second.Unit();
        WriteChannelName(found->second.VyrChannelName, ItemName(channel));
        found->second.AcqChannelValue = channel.DelayValue();
    }
    {
        std::lock_guard<std::mutex> guard(m_scaleLock);
        m_convert.set(p);
    }
    int dispatched = id;
    if (id >= 0) {
        y.kind(2);
        y.flags(0);
        y.AppSigId(id);
        dispatched = DispatchedSignalId(params, id);
        InheritSignalProperty(params, id, dispatched);
    }
    m_pairs[p] = {id, dispatched};
}

// One stream position carries two signals here. No convert bit is set, so ConvertToFloat leaves
// the words as they arrived and the receiver gets integers.
void CVyrDataToMux::AdjustQrtReChannels(CVyrRpmQrtChannelSet& set, unsigned p) {
    CQtParamInstance params;
    CYChannelDescription& y = m_block.description().Y(p);
    int const a = set.Channel(0) != nullptr ? set.Channel(0)->SignalSource() : -1;
    int const b = set.Channel(1) != nullptr ? set.Channel(1)->SignalSource() : -1;
    // The first id goes to the upper 16 bits, the second to the lower: 3 and 4 give 0x00030004.
    // The mask keeps a missing second channel, -1, from overwriting the upper half: 3 and -1 give
    // 0x0003FFFF. Shifting as unsigned avoids shifting a negative number.
    auto const packed = [](int first, int second) {
        return static_cast<int>(static_cast<uint32_t>(first) << 16 | (static_cast<uint32_t>(second) & 0xFFFFu));
    };
    y.kind(3);
    y.flags(1);
    y.AppSigId(packed(a, b));
    y.unit() = CMeasuringUnit(CMeasuringUnit::muRpm, 0, 1, 1.0f, 0);
    auto& properties = params.AppSignalProperty();
    for (int id : {a, b}) {
        auto found = properties.find(QIdx1(id));
        if (found != properties.end())
            WriteChannelName(found->second.VyrChannelName, ItemName(set));
    }
    int const da = DispatchedSignalId(params, a);
    int const db = DispatchedSignalId(params, b);
    InheritSignalProperty(params, a, da);
    InheritSignalProperty(params, b, db);
    m_pairs[p] = {packed(a, b), packed(da, db)};
}

// Unlike the other QRT mode this position is converted to float like an ADC channel and carries
// one signal, that of sub-channel 0. A different id in sub-channel 1 is reported and otherwise
// ignored.
void CVyrDataToMux::AdjustQrtIeChannel(CVyrRpmQrtChannelSet& set, unsigned p) {
    CQtParamInstance params;
    CYChannelDescription& y = m_block.description().Y(p);
    int const a = set.Channel(0) != nullptr ? set.Channel(0)->SignalSource() : -1;
    int const b = set.Channel(1) != nullptr ? set.Channel(1)->SignalSource() : -1;
    if (a != b)
        PrWin::Output(L"CVyrDataToMux::AdjustMuxCurve(): QRT in IE mode with different signal ids in sub channels\n",
                      PrWin::CatDebugging, PrWin::StyleWarning);
    y.kind(2);
    y.flags(0);
    y.AppSigId(a);
    auto& properties = params.AppSignalProperty();
    auto found = properties.find(QIdx1(a));
    if (found != properties.end()) {
        y.unit() = found->second.Unit();
        WriteChannelName(found->second.VyrChannelName, ItemName(set));
    } else {
        y.unit() = CMeasuringUnit(CMeasuringUnit::muMetre, 0, 1, 1.0f, 0);
    }
    {
        std::lock_guard<std::mutex> guard(m_scaleLock);
        m_convert.set(p);
    }
    int const dispatched = DispatchedSignalId(params, a);
    InheritSignalProperty(params, a, dispatched);
    m_pairs[p] = {a, dispatched};
}

// Runs until the transfer is used up, which can complete several blocks or none; an incomplete
// block waits for the next transfer. Calibrator and box get the integer words, so both calls must
// stay ahead of ConvertToFloat, which overwrites them in place.
void CVyrDataToMux::ProcessBlocks() {
    while (!m_reblock.SourceExhausted()) {
        m_reblock.Step();
        if (!m_reblock.DestinationFull())
            continue;
        StructureCheck();
        if (!m_active.load())
            continue;
        if (m_calibrator != nullptr)
            m_calibrator->OnCalibrationBlock(&m_block);
        {
            auto const model = ReadingModel();
            bool const synced = StampSyncTime();
            // The sources kept at the setup went with a deleted box: none get the block, and the
            // next transfer sets up again.
            if (CVyrSystem::Instance().ModelGeneration() != m_modelGeneration)
                m_setupRequest.store(1);
            else if (CVyrBox* box = FirstBox())
                box->DistributeBlockData(static_cast<int>(m_channels), synced ? 1 : 0,
                                         reinterpret_cast<int const*>(m_block.begin()), m_samplesPerChannel, m_sources);
        }
        // Runs after the model lock is released, so neither the conversion nor the receivers of
        // the output hold up a change of the boxes.
        ConvertToFloat();
        CDescription& description = m_block.description();
        // Receivers see the dispatched ids during SendData. The source ids are put back afterwards
        // because the same block and description serve the next block.
        for (unsigned i = 0; i < m_channels; ++i)
            description.Y(i).AppSigId(m_pairs[i].dispatched);
        if (m_output != nullptr)
            m_output->SendData(m_train);
        for (unsigned i = 0; i < m_channels; ++i)
            description.Y(i).AppSigId(m_pairs[i].source);
        if (m_channels > 0 && m_pairs[0].source == -1 && description.Y(0).kind() == 7)
            description.Y(0).AppSigId(-1);
    }
}

// Compares the masked bits of one word in the first frame with the address of the reference
// channel. A mismatch means the words have slipped against the layout. It is reported once, with
// up to two frames of data, and stays silent until the next successful setup; the data still goes
// on.
void CVyrDataToMux::StructureCheck() {
    if (m_structurePosition < 0 || m_mixUpReported.load())
        return;
    uint32_t const* words = m_block.begin();
    uint32_t const seen = words[m_structurePosition] & kStructureMask;
    if (seen == m_expectedCode)
        return;
    std::wostringstream text;
    text << L"CVyrDataToMux::StructureCheck(): channel mix-up detected!\nData:";
    text << std::uppercase << std::hex << std::setfill(L'0');
    for (unsigned frame = 0; frame < 2 && frame < m_samplesPerChannel; ++frame) {
        text << L"\t";
        for (unsigned i = 0; i < m_channels; ++i)
            text << std::setw(8) << words[frame * m_channels + i] << L" ";
        text << L"\n";
    }
    text << L"Expecting " << std::setw(8) << m_expectedCode << L" at position " << std::dec << m_structurePosition
         << L" (with mask " << std::hex << std::setw(8) << kStructureMask << L"), is " << std::setw(8) << seen << L"\n";
    PrWin::Output(text.str().c_str(), PrWin::CatInternal, PrWin::StyleLine);
    m_mixUpReported.store(true);
}

// Runs under the model lock of its caller. With a sync channel, the low 16 bits of the block's
// first word give the frame time; when sync is requested but unavailable, the USB time is used and
// false tells the box that position 0 is an ordinary channel.
bool CVyrDataToMux::StampSyncTime() {
    CVyrBox* box = FirstBox();
    if (box == nullptr || !box->SyncRequested())
        return false;
    if (box->SyncChannelAvailable()) {
        CVyrSyncInterface::SetFrameSyncWord(m_block.begin()[0] & 0xFFFFu);
        return true;
    }
    CVyrSyncInterface::LinkFrameToUsbTime();
    return false;
}

// Treats the block as interleaved: channel i starts at word i and steps by m_channels. Positions
// without a convert bit, such as sync and RPM pairs, keep their integer words. The high-pass
// branch carries its state from block to block in m_states and does not use the offset.
void CVyrDataToMux::ConvertToFloat() {
    std::lock_guard<std::mutex> guard(m_scaleLock);
    int* words = reinterpret_cast<int*>(m_block.begin());
    unsigned const n = m_samplesPerChannel;
    for (unsigned i = 0; i < m_channels; ++i) {
        if (!m_convert.test(i))
            continue;
        float const scale = kWordScale * m_gains[i];
        if (m_highPass.test(i))
            DVL::I2FAcFilterIp(words + i, scale, m_coefficient, 1.0f - m_coefficient, &m_states[i], n, m_channels);
        else
            DVL::I2FOffsetIp(words + i, scale, -m_offsets[i], n, m_channels);
    }
}

// Starts each high-pass state at the mean of the current transfer instead of 0, so that a constant
// part of the signal does not have to settle first. The means use the same scale as
// ConvertToFloat, as the state is in output units. Without a high-pass channel all states are just
// zeroed.
void CVyrDataToMux::MeasureChannelMeans(int const* words, unsigned shift) {
    std::lock_guard<std::mutex> guard(m_scaleLock);
    std::fill(std::begin(m_states), std::end(m_states), 0.0f);
    if (m_highPass.none() || m_channels == 0)
        return;
    unsigned const count = m_wordsPerTransfer / m_channels;
    if (count == 0 || m_means.size() < count)
        return;
    for (unsigned i = 0; i < m_channels; ++i) {
        if (!m_highPass.test(i))
            continue;
        // Turns the channel number into its first word in this transfer: with 4 channels and a
        // shift of 3, channel 2 starts at word 1.
        unsigned const d = (shift + i) % m_channels;
        // The last frame may reach past the transfer when the phase is not 0.
        unsigned const fits = d + (count - 1) * m_channels < m_wordsPerTransfer ? count : count - 1;
        if (fits == 0)
            continue;
        DVL::Int32ToFloat(m_means.data(), 1, words + d, m_channels, fits, kWordScale * m_gains[i]);
        m_states[i] = DVL::VectorMean(m_means.data(), fits, 1);
    }
}

// ---- scaling ----

bool CVyrDataToMux::UseSoftHighPass(CVyrAdcChannel const& channel) const {
    if (!m_softHighPass || channel.IsDcPath())
        return false;
    if (channel.Kind() != fenwick::AnalogKind)
        return true;
    auto const* partner = dynamic_cast<CVyrAdcChannel const*>(channel.PartnerChannel());
    return partner != nullptr && partner->IsDcPath();
}

// The caller holds m_scaleLock and has set gain and offset to 0, so each early return leaves a
// position that gives zeros. The range is stored with the signal but does not enter the gain.
void CVyrDataToMux::SetChannelScaling(unsigned p, int id, float range, float fullScale) {
    CQtParamInstance params;
    int const d = id >= 0 ? DispatchedSignalId(params, id) : id;
    auto& properties = params.AppSignalProperty();
    auto target = properties.find(QIdx1(d));
    if (target == properties.end()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrDataToMux::SetChannelScaling(): signal %d of stream position %u has no signal "
                      L"properties: its samples are 0\n",
                      d, p);
        return;
    }
    // A redirected signal takes over calibration factor and offset from its source signal before
    // they are used, so both convert alike.
    if (d != id) {
        auto const source = properties.find(QIdx1(id));
        if (source != properties.end()) {
            target->second.CalibrationFactor = source->second.CalibrationFactor;
            target->second.DcOffset = source->second.DcOffset;
        }
    }
    target->second.VyrFactor = range;
    // With a full scale of 0.5 and a sensitivity of 0.05 the gain is 40, so a half-range word
    // gives 20; a DC offset of 0.01 becomes 0.2 in output units. A sensitivity of 0 gives no
    // finite gain and is refused below.
    float const sensitivity = target->second.CalibrationFactor;
    float const gain = 1.0f / (fullScale * sensitivity);
    float const offset = target->second.DcOffset / sensitivity;
    // A scale that is not finite is no scale: the position stays at 0.
    if (!std::isfinite(gain) || !std::isfinite(offset)) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrDataToMux::SetChannelScaling(): signal %d of stream position %u has no usable "
                      L"sensitivity: its samples are 0\n",
                      d, p);
        return;
    }
    m_gains[p] = gain;
    m_offsets[p] = offset;
}

// Walks the sources by the same rules as AdjustMuxCurve, sync position included, since a different
// count would put gains on neighbouring channels. On false the update mark stays set and the next
// transfer tries again.
bool CVyrDataToMux::UpdateChannelScaling() {
    auto const model = ReadingModel();
    CVyrBox* box = FirstBox();
    if (box == nullptr || !m_anyData.load())
        return false;
    std::lock_guard<std::mutex> guard(m_scaleLock);
    unsigned p = box->SyncRequested() && box->SyncChannelAvailable() ? 1u : 0u;
    for (CVyrMuxSrc* source : box->StreamSources()) {
        if (source == nullptr || !source->AppliedState())
            continue;
        if (p >= kPositions)
            break;
        m_gains[p] = 0.0f;
        m_offsets[p] = 0.0f;
        // CVyrAdcChannel is tested before CVyrAdcBaseChannel, so a source that is both gets its
        // own amplification and full scale instead of 1.
        if (auto* analog = dynamic_cast<CVyrAdcChannel*>(source)) {
            SetChannelScaling(p, analog->SignalSource(), analog->Amplification(), analog->FullScaleFactor());
            m_highPass.set(p, UseSoftHighPass(*analog));
        } else if (auto* audio = dynamic_cast<CVyrAdcBaseChannel*>(source)) {
            SetChannelScaling(p, audio->SignalSource(), 1.0f, 1.0f);
        } else if (auto* set = dynamic_cast<CVyrRpmQrtChannelSet*>(source)) {
            // In the other QRT modes gain and offset stay 0, which has no effect as those
            // positions are not converted.
            if (set->OperationMode() == 2 && set->Channel(0) != nullptr)
                SetChannelScaling(p, set->Channel(0)->SignalSource(), 1.0f, 1.0f);
        }
        ++p;
    }
    if (p == 0)
        return false;
    m_scalingUpdate.store(false);
    return true;
}

// The result is keyed by source signal id, so of two sources with the same id the later one stays.
// RPM pairs are left out, as they have no scaling to calibrate.
CCalibratorSignalSource::Channels CVyrDataToMux::CalibrationChannels() const {
    Channels result;
    {
        // Released before the model lock is taken: UpdateChannelScaling takes the two in the
        // opposite order, and holding both here could deadlock.
        std::lock_guard<std::mutex> guard(m_scaleLock);
        result.highPassCoefficient = m_coefficient;
    }
    auto const model = ReadingModel();
    CVyrBox* box = FirstBox();
    if (box == nullptr)
        return result;
    for (CVyrMuxSrc* source : box->StreamSources()) {
        if (source == nullptr || !source->AppliedState())
            continue;
        if (auto* analog = dynamic_cast<CVyrAdcChannel*>(source)) {
            result.channels[analog->SignalSource()] = {ItemName(*analog), analog->FullScaleFactor(),
                                                       UseSoftHighPass(*analog)};
        } else if (auto* audio = dynamic_cast<CVyrAdcBaseChannel*>(source)) {
            result.channels[audio->SignalSource()] = {ItemName(*audio), 1.0f, false};
        } else if (auto* set = dynamic_cast<CVyrRpmQrtChannelSet*>(source)) {
            if (set->OperationMode() == 2 && set->Channel(0) != nullptr)
                result.channels[set->Channel(0)->SignalSource()] = {ItemName(*set), 1.0f, false};
        }
    }
    return result;
}
