#include "evaluation-modules/ShiftForceRecorder.h"

#include "evaluation-modules/ShiftForceDialogs.h"
#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "Sibrant/DzPulsListe.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SystemControlState.h"

#include <bit>
#include <cmath>

IMPLEMENT_DYNCREATE(CSchaltkraftErfasser, CProcModuleBase)

namespace {

unsigned const kSpeedUnit = 10;

}  // namespace

CSchaltkraftErfasser::CSchaltkraftErfasser() : CProcModuleBase(input_required | output_required) {
    own_dialog = true;
    m_dialog = std::make_unique<CSchaltkraftErfasserDlg>(*this);
    CDescription description;
    description.XDims(1);
    description.YDims(5);
    description.X(0).size(m_maximumPoints);
    description.X(0).delta(m_live.resolution);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    description.Y(4).unit() = CMeasuringUnit(kSpeedUnit, 0, 1, 1.0f, 0);
    m_output = CSignalieee32(description);
    m_output.reshape_array();
    m_write = m_output.begin();
    m_outputTrain.couple(m_output);
}

CSchaltkraftErfasser::~CSchaltkraftErfasser() = default;

void CSchaltkraftErfasser::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    m_dialog->title = name;
    m_dialog->Load();
    scs_client.Register(CSgwEgwMachine::SgwEgwMachine());
}

void CSchaltkraftErfasser::OnPopupDialog() { m_dialog->Show(); }

void CSchaltkraftErfasser::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    Values& values = m_dialogValues;
    CString const sources = Name() + L"-Quellen";
    CString const recording = Name() + L"-Erfassung";
    CString const output = Name() + L"-Spezifikation";
    // The settings line keeps the speed in its third column.
    sea->LookupInt(mode, sources, values.sources[position_gear], 0);
    sea->LookupInt(mode, sources, values.sources[force_gear], 1);
    sea->LookupInt(mode, sources, values.sources[speed], 2);
    sea->LookupInt(mode, sources, values.sources[position_select], 3);
    sea->LookupInt(mode, sources, values.sources[force_select], 4);
    sea->LookupFloat(mode, recording, values.resolution, 0);
    sea->LookupFloat(mode, recording, values.maximumTime, 1);
    sea->LookupInt(mode, output, values.outputMode, 0);
    sea->LookupInt(mode, output, values.outputInstrument, 1);
}

CSchaltkraftErfasser::Values CSchaltkraftErfasser::DialogValues() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_dialogValues;
}

void CSchaltkraftErfasser::ApplyDialogValues(Values const& values) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_dialogValues = values;
    m_restartPending = true;
}

CSchaltkraftErfasser::Progress CSchaltkraftErfasser::LastProgress() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_progress;
}

void CSchaltkraftErfasser::SendProgress(int points, int state, float const* values) {
    CSimpleParameterPacket packet(m_packet, 4, 2, 0);
    packet.SetInt(0, points);
    packet.SetInt(1, state);
    for (unsigned i = 0; i < 4; ++i)
        packet.SetFloat(i, values != nullptr ? values[i] : 0.0f);
    SendeDatenAnMainThread(m_packet);
}

void CSchaltkraftErfasser::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NInts() < 2 || packet.NFloats() < 4)
        return;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_progress.points = packet.IValue(0);
        m_progress.state = packet.IValue(1);
        m_progress.measuring = m_progress.state == 0;
        for (unsigned i = 0; i < 4; ++i)
            m_progress.values[i] = packet.FValue(i);
        if (m_progress.state != 0) {
            m_progress.gearFrom = m_gearFrom;
            m_progress.gearTo = m_gearTo;
        }
    }
    m_dialog->ShowProgress();
}

void CSchaltkraftErfasser::OnTrainData(CTrain const& train) {
    if (ostrel::HasWagon(train, MarshalingYard::ID<CThreadSynch::Key>::id())) {
        CSCSClient::result_t const shift = scs_client.State(CSgwEgwMachine::SgwEgwMachine());
        if (shift.valid && CSgwEgwMachine::IsSGW(shift.state)) {
            m_gearFrom = CSgwEgwMachine::PhysMode1FromCode(shift.state);
            m_gearTo = CSgwEgwMachine::PhysMode2FromCode(shift.state);
            m_active = true;
            {
                std::lock_guard<std::mutex> lock(m_lock);
                m_restartPending = true;
            }
            SendProgress(0, 2, nullptr);
        } else if (shift.valid && CSgwEgwMachine::IsEGW(shift.state) && m_active)
            EndRecording();
        SendOutputData(train);
    }
    if (!m_active)
        return;
    CTypedSignal<uint32_t> const* input = FindWagonObject(train, m_scratch);
    if (input == nullptr)
        return;
    bool restart = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        restart = m_restartPending;
    }
    if (input->id() != m_inputId || restart) {
        SetUp(*input);
        if (!m_active)
            return;
    }
    if (!m_sourcesValid)
        return;
    unsigned n = 0;
    unsigned k = 0;
    if (!ostrel::MuxGeometry(*input, n, k)) {
        PrWin::Output(PrWin::CatInternal, L"%s: a block's samples do not fill its channels: block skipped\n",
                      UserIfName().GetString());
        return;
    }
    if (m_points < m_maximumPoints)
        Record(train, *input, n, k);
    else {
        PrWin::Output(PrWin::CatCommunication, L"%s: max. measurement time %4.1fs exceeded!\n",
                      UserIfName().GetString(), m_live.maximumTime);
        PrWin::Output(PrWin::CatInternal, L"%s: max. measurement time %4.1fs exceeded!\n", UserIfName().GetString(),
                      m_live.maximumTime);
        EndRecording();
    }
}

void CSchaltkraftErfasser::Refuse(wchar_t const* format, double a, double b) {
    PrWin::Output(PrWin::CatInternal, format, UserIfName().GetString(), a, b);
    m_sourcesValid = false;
    m_active = false;
    SendProgress(0, 1, nullptr);
}

void CSchaltkraftErfasser::SetUp(CTypedSignal<uint32_t> const& input) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_restartPending = false;
        m_live = m_dialogValues;
    }
    m_inputId = input.id();
    CDescription const& description = input.description();
    m_inputPeriod = description.XDims() > 0 ? description.X(0).delta() : 0.0f;
    m_sourcesValid = true;
    for (unsigned i = 0; i < 4; ++i) {
        int const found = m_live.sources[i] == -1 ? -1 : input.FindAppSigId(m_live.sources[i], 0);
        m_channels[i] = found < 0 ? 0 : found;
        if (found < 0 && (i == position_gear || i == force_gear))
            m_sourcesValid = false;
    }
    if (!m_sourcesValid) {
        m_active = false;
        SendProgress(0, 1, nullptr);
        return;
    }
    float const resolution = m_live.resolution;
    if (!std::isfinite(m_inputPeriod) || m_inputPeriod <= 0.0f)
        return Refuse(L"%s: input period %g s unusable (resolution %g s): no recording\n", m_inputPeriod, resolution);
    // A resolution of 0 would divide by zero, one below half the input period gives blocks of no
    // sample, which never complete.
    double const samples = std::isfinite(resolution) ? resolution / m_inputPeriod + 0.5 : 0.0;
    if (!(resolution > 0.0f) || samples < 1.0 || samples > 1e9)
        return Refuse(L"%s: time resolution %g s does not fit the input period %g s: no recording\n", resolution,
                      m_inputPeriod);
    double const points = std::isfinite(m_live.maximumTime) ? m_live.maximumTime / resolution + 0.5 : -1.0;
    if (points < 1.0 || points > kMostPoints)
        return Refuse(L"%s: max. time %g s at a resolution of %g s gives no usable capacity: no recording\n",
                      m_live.maximumTime, resolution);
    m_blockLength = static_cast<int>(samples);
    m_countdown = m_blockLength;
    int const m = static_cast<int>(points);
    CDescription& out = m_output.description();
    out.X(0).size(m);
    if (m != m_maximumPoints) {
        m_maximumPoints = m;
        m_output.reshape_array();
        m_output.touch();
    }
    out.X(0).delta(resolution);
    for (unsigned i = 0; i < 5; ++i)
        out.Y(i).AppSigId(m_live.sources[i]);
    for (unsigned i = 0; i < 4; ++i)
        if (i < position_select || m_live.sources[i] != -1)
            out.Y(i).unit() = description.Y(static_cast<unsigned>(m_channels[i])).unit();
    out.Y(4).unit() = CMeasuringUnit(kSpeedUnit, 0, 1, 1.0f, 0);
    m_output.clavis().Mode(m_live.outputMode);
    m_output.clavis().Instrument(m_live.outputInstrument);
    m_output.clavis().Channel(m_gearFrom);
    m_output.clavis().Location(m_gearTo);
    m_output.clavis().Sensor(m_live.sources[position_gear]);
    m_points = 0;
    m_write = m_output.begin();
    m_sums = {};
}

void CSchaltkraftErfasser::Record(CTrain const& train, CTypedSignal<uint32_t> const& input, unsigned n, unsigned k) {
    CDzPulsListe const* list =
        m_live.sources[speed] != -1 ? ostrel::FindList(train, m_live.sources[speed], m_pulses) : nullptr;
    float const scale = 1.0f / static_cast<float>(m_blockLength);
    unsigned const length = static_cast<unsigned>(m_blockLength);
    float speedValue = list != nullptr ? list->LocalSpeed(0, length) : 0.0f;
    std::array<float, 4> const before = m_sums;
    uint32_t const* samples = input.begin();
    bool completed = false;
    for (unsigned i = 0; i < n && m_points < m_maximumPoints; ++i) {
        uint32_t const* sample = samples + static_cast<size_t>(i) * k;
        for (unsigned c = 0; c < 4; ++c)
            m_sums[c] += std::bit_cast<float>(sample[m_channels[c]]);
        if (--m_countdown > 0)
            continue;
        for (unsigned c = 0; c < 4; ++c)
            *m_write++ = m_sums[c] * scale;
        *m_write++ = speedValue;
        ++m_points;
        completed = true;
        m_sums = {};
        m_countdown = m_blockLength;
        if (list != nullptr)
            speedValue = list->LocalSpeed(i + 1, length);
    }
    float const* shown = completed ? m_write - 5 : before.data();
    SendProgress(m_points, 0, shown);
}

void CSchaltkraftErfasser::EndRecording() {
    m_output.description().X(0).size(m_points);
    if (m_points > 0)
        SendOutputData(m_outputTrain);
    m_active = false;
    SendProgress(m_points, 1, nullptr);
}
