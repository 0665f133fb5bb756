#include "processing-modules/BlockZerteilerModul.h"

#include "processing-modules/ChannelModuleSupport.h"
#include "processing-modules/ChannelModuleWindows.h"
#include "processing-modules/SignalWagons.h"
#include "processing-modules/TessilStrings.h"

#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <iterator>

IMPLEMENT_DYNCREATE(CBlockZerteilerModul, CProcModuleBase)

// ---- the dialog's state ----

void CBlockZerteilerDialog::TakeFromModule() {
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
    if (values.speed_sync)
        entry.Format(L"%3u (%3d\u00b0)", samples, static_cast<int>(samples * values.spacing * 360.0f + 0.5f));
    else
        entry.Format(L"%3u (%3dms)", samples, static_cast<int>(samples * values.spacing * 1000.0f + 0.5f));
    return entry;
}

namespace {

template <size_t N>
int BlockZerteilerSelection(unsigned const (&list)[N], int value) {
    auto const found = std::find(std::begin(list), std::end(list), static_cast<unsigned>(value));
    return found == std::end(list) ? -1 : static_cast<int>(found - std::begin(list));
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
    long long const length = values.length;
    long long const advance = values.advance;
    long long const blockLength = values.block_length;
    if (blockLength < length) {
        AfxMessageBox(TessilLoadString(tessil_text::SegmentLongerThanBlock), MB_ICONERROR);
        return false;
    }
    if (advance <= 0 || blockLength % advance != 0) {
        AfxMessageBox(TessilLoadString(tessil_text::AdvanceNotInBlock), MB_ICONERROR);
        return false;
    }
    if (length < advance) {
        AfxMessageBox(TessilLoadString(tessil_text::AdvanceLongerThanSegment), MB_ICONERROR);
        return false;
    }
    long long const bytes = (length * blockLength / advance) * 4;
    if (bytes >= CBlockZerteilerModul::kMaxBufferBytes) {
        CString message;
        message.Format(TessilLoadString(tessil_text::SegmentBufferTooLarge).GetString(),
                       static_cast<double>(bytes) * 0.000001);
        AfxMessageBox(message, MB_OK);
        return false;
    }
    CBlockZerteilerModul& module = *m_module;
    std::lock_guard<std::mutex> lock(module.m_settingsLock);
    BlockZerteilerSettings const& current = module.m_settings;
    module.m_pending = values;
    if (values.length != current.length || values.advance != current.advance ||
        values.absolute_x != current.absolute_x || values.ignore != current.ignore)
        module.m_settingsChanged.store(true, std::memory_order_release);
    return true;
}

void CBlockZerteilerDialog::OnOK() {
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

float CBlockZerteilerModul::XFactor() const {
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_xFactor;
}

void CBlockZerteilerModul::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    std::lock_guard<std::mutex> lock(m_settingsLock);
    if (m_settingsChanged.load(std::memory_order_acquire) && mode == lookup::write) {
        m_settings.length = m_pending.length;
        m_settings.advance = m_pending.advance;
        m_settings.absolute_x = m_pending.absolute_x;
        m_settings.ignore = m_pending.ignore;
        m_settingsChanged.store(false, std::memory_order_release);
    }
    CResourceSea* applicationSea = CSeaBase::ApplicationSea();
    if (applicationSea == nullptr || !tessil::SettingsNameFits(Name(), kMaxNameLength, m_longNameReported))
        return;
    CString key;
    key.Format(L"%s-Parameter", Name().GetString());
    applicationSea->LookupInt(mode, key, m_settings.length, 0);
    applicationSea->LookupInt(mode, key, m_settings.advance, 1);
    applicationSea->LookupInt(mode, key, m_settings.block_length, 2);
    applicationSea->LookupInt(mode, key, m_settings.revolutions, 3);
    applicationSea->LookupBool(mode, key, m_settings.speed_sync, 4);
    applicationSea->LookupFloat(mode, key, m_settings.spacing, 5);
    applicationSea->LookupBool(mode, key, m_settings.absolute_x, 6);
    applicationSea->LookupInt(mode, key, m_settings.ignore, 7);
}

long CBlockZerteilerModul::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    if (CThreadMessageServer* server = HasThreadMessageServer() ? ThreadMessageServer() : nullptr)
        server->RegisterThreadClient(this);
    return 0;
}

void CBlockZerteilerModul::OnPopupDialog() {
    m_dialog.TakeFromModule();
    m_dialog.Show();
}

void CBlockZerteilerModul::OnThreadShutdown() {
    std::lock_guard<std::mutex> lock(m_sourcesLock);
    m_sources.clear();
}

void CBlockZerteilerModul::Restart() {
    for (auto& [key, source] : m_sources)
        source.count = 0;
    m_relearn = true;
}

bool CBlockZerteilerModul::BuildOutput(Source& source, CSignalieee32 const& block, int length, int advance,
                                       bool absolute) {
    int const segments = advance > 0 ? source.block_length / advance : 0;
    if (segments <= 0 || length <= 0)
        return false;
    float const xf = absolute && source.x_factor != 0.0f ? source.x_factor : 1.0f;
    CDescription const& in = block.description();
    CDescription description;
    description.XDims(2);
    description.YDims(1);
    float const spacing = in.X(0).delta();
    description.X(0) = in.X(0);
    description.X(0).size(length);
    description.X(0).delta(spacing * xf);
    description.X(1) = in.X(0);
    description.X(1).size(segments);
    description.X(1).delta(spacing * static_cast<float>(advance) * xf);
    description.Y(0) = in.Y(0);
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
    size_t const previousLength =
        std::min<size_t>(static_cast<size_t>(previous.description().X(0).count()), previous.samples());
    size_t const blockLength = std::min<size_t>(static_cast<size_t>(block.description().X(0).count()), block.samples());
    size_t const rowLength = std::min(previousLength, static_cast<size_t>(length));
    size_t const step = std::min(static_cast<size_t>(advance), rowLength);
    size_t const rows = static_cast<size_t>(output.description().X(1).count());
    float* out = output.begin();
    std::fill(out, out + output.samples(), 0.0f);
    // Row r is the window of rowLength samples that ends just before sample (r + 1) * step.
    for (size_t r = 0; r < rows; ++r) {
        float* row = out + r * static_cast<size_t>(length);
        size_t const end = std::min((r + 1) * step, blockLength);
        if (end < rowLength) {
            size_t const older = rowLength - end;
            std::memcpy(row, previous.begin() + (previousLength - older), older * sizeof(float));
            std::memcpy(row + older, block.begin(), end * sizeof(float));
        } else {
            std::memcpy(row, block.begin() + (end - rowLength), rowLength * sizeof(float));
        }
    }
}

void CBlockZerteilerModul::OnTrainData(CTrain const& train) {
    CSignalieee32 scratch;
    CSignalieee32 const* block = FindWagonObject(train, scratch);
    std::unique_lock<std::mutex> sourcesLock(m_sourcesLock);
    BlockZerteilerSettings settings;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        if (CandidateInserting()) {
            m_settings.block_length = 0;
            m_relearn = true;
        }
        if (measure_started)
            Restart();
        if (m_settingsChanged.load(std::memory_order_acquire)) {
            m_settings.length = m_pending.length;
            m_settings.advance = m_pending.advance;
            m_settings.absolute_x = m_pending.absolute_x;
            m_settings.ignore = m_pending.ignore;
            m_settingsChanged.store(false, std::memory_order_release);
            Restart();
        }
        settings = m_settings;
    }
    if (block == nullptr || block->parametric()) {
        sourcesLock.unlock();
        SendOutputData(train);
        return;
    }
    CTrain copy(train);
    CClavis key(block->clavis());
    key.Mode(-1);
    auto found = m_sources.find(key);
    if (found == m_sources.end()) {
        found = m_sources.emplace(key, Source{}).first;
        found->second.previous = *block;
    }
    Source& source = found->second;
    int const blockLength = block->description().X(0).count();
    ++source.count;
    if (source.count == 1 || block->id() != source.result_id || blockLength != source.block_length) {
        source.previous = *block;
        source.count = 1;
        source.result_id = block->id();
        source.block_length = blockLength;
        CResampInfo const* resampling = FindWagonObject(train, m_resampBuffer);
        source.speed_sync = false;
        source.revolutions = 1;
        source.x_factor = 1.0f;
        if (resampling != nullptr) {
            source.speed_sync = !resampling->IsFxResamp();
            source.revolutions = static_cast<int>(resampling->RevPerBlock());
            source.x_factor = resampling->Ratio() == 0.0f ? 1.0f : 1.0f / resampling->Ratio();
            if (resampling->RefRotLocId() != -1 && resampling->RefRotRatio() != 0.0f)
                source.x_factor *= resampling->RefRotRatio();
        }
        std::lock_guard<std::mutex> lock(m_settingsLock);
        m_xFactor = source.x_factor;
        if (!BuildOutput(source, *block, settings.length, settings.advance, settings.absolute_x)) {
            sourcesLock.unlock();
            SendOutputData(train);
            return;
        }
        if (m_relearn || source.block_length < m_settings.block_length) {
            m_settings.block_length = source.block_length;
            m_settings.speed_sync = source.speed_sync;
            m_settings.revolutions = source.revolutions;
            float spacing = block->description().X(0).delta();
            if (resampling != nullptr && resampling->IsAngularResamp())
                spacing /= 360.0f;
            m_settings.spacing = spacing;
            m_relearn = false;
        }
    }
    if (!source.output || block->samples() < static_cast<size_t>(blockLength)) {
        sourcesLock.unlock();
        SendOutputData(train);
        return;
    }
    Fill(*source.output, source.previous, *block, settings.length, settings.advance);
    source.previous = *block;
    if (static_cast<int>(source.count) > settings.ignore) {
        source.output->set_point() = block->set_point();
        copy.replace(*source.output);
        SendOutputData(copy);
        return;
    }
    sourcesLock.unlock();
    WithholdSignal(copy, *this);
}
