// Analog-family channels and modules.

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrCommandIo.h"

#include <cassert>
#include <iterator>

namespace {

uint8_t const kGainCodes[] = {0, 253, 250, 243, 230, 204, 126, 0, 0};
float const kAmplifications[] = {0.0f, 10.0f, 5.0f, 2.0f, 1.0f, 0.5f, 0.2f, 0.1f, 0.0333333f};
float const kFullScaleFactors[] = {0.0f, 6.8459f, 3.6443f, 1.7452f, 0.8881f, 0.4481f, 0.1799f, 0.091428f, 0.03059f};

int const kInputIds[] = {1, 2};
wchar_t const* const kInputTexts[] = {L"Single Ended", L"Differential"};
int const kCouplingIds[] = {1, 2, 3};
wchar_t const* const kCouplingTexts[] = {L"AC", L"DC", L"ICP"};
int const kIcpIds[] = {1, 2};
wchar_t const* const kIcpTexts[] = {L"Standard", L"Test"};
int const kFullRangeIds[] = {1, 2, 3, 4, 5, 6, 7, 8};
wchar_t const* const kFullRangeTexts[] = {L"100mV", L"200mV", L"500mV", L"1V", L"2V", L"5V", L"10V", L"30V"};
int const kHighEndIds[] = {3, 4, 6, 7, 8};
wchar_t const* const kHighEndTexts[] = {L"500mV", L"1V", L"5V", L"10V", L"30V"};

uint8_t StreamAddressOf(unsigned number) {
    return static_cast<uint8_t>((number % 8) * 8 + ((number & 8u) != 0 ? 128 : 0));
}

unsigned TakeNumber(unsigned& counter) { return counter++; }

template <size_t N>
void DefineListOf(CGridParameter& parameter, CGridParamCollection* collection, wchar_t const* name, int const (&ids)[N],
                  wchar_t const* const (&texts)[N]) {
    parameter.DefineList(collection, name, static_cast<unsigned>(N), ids, texts, nullptr);
}

}  // namespace

// ---- base channel ----

CVyrAdcBaseChannel::CVyrAdcBaseChannel(int kind, unsigned& counter, unsigned index, CString const& className,
                                       unsigned columns)
    : CVyrMuxSrc(index, AnalogSource), CVyrSourceChannel(kind, className, columns), m_number(TakeNumber(counter)),
      m_streamAddress(StreamAddressOf(m_number)) {}

void CVyrAdcBaseChannel::Attach(CVyrItem* parent) {
    assert(parent != nullptr);
    CVyrItem::Attach(parent);
    if (parent == nullptr)
        return;
    RegisterCollection(*this);
    CVyrBox* box = CVyrItem::Box();
    MuxCode();
    if (box != nullptr)
        box->InsertStreamSource(this);
    Parameters().clear();
    DefineSourceParameters(nullptr);
    DefineFamilyParameters();
    m_delay = AttachDelay();
    SettingsTakenOver();
    UpdateAppliedState();
}

void CVyrAdcBaseChannel::UpdateAppliedState() {
    bool const active = ActiveParameter().FlagValue();
    if (active != AppliedState())
        m_activeChanged = true;
    SetAppliedState(active);
}

void CVyrAdcBaseChannel::RevertToDefaults() {
    CVyrMuxSrc::RevertToDefaults();
    CVyrSourceChannel::RevertToDefaults();
    m_initial = true;
    m_activeChanged = true;
}

int CVyrAdcBaseChannel::ReadParams() {
    RebuildSignalList();
    int result = CVyrSourceChannel::ReadParams();
    int const children = CVyrItem::ReadParams();
    if (result == 1)
        result = children;
    SettingsTakenOver();
    UpdateAppliedState();
    return result;
}

xmlnode CVyrAdcBaseChannel::ReadXml(xmlnode node) {
    xmlnode element = FindXmlNode(node);
    if (!element)
        return element;
    RebuildSignalList();
    CVyrSourceChannel::ReadXml(element);
    ReadChildrenXml(element);
    SettingsTakenOver();
    UpdateAppliedState();
    return element;
}

xmlnode CVyrAdcBaseChannel::WriteXml(xmlnode node) {
    xmlnode element = WriteXmlNode(node);
    CVyrItem::WriteXml(element);
    CVyrSourceChannel::WriteXml(element);
    return element;
}

bool CVyrAdcBaseChannel::OnParamChanged(CGridParameter* parameter) {
    CVyrSourceChannel::OnParamChanged(parameter);
    bool const family = FamilyParamChanged(parameter);
    if (!m_initial)
        UpdateAppliedState();
    bool const parent = CVyrItem::OnParamChanged(parameter);
    return family || parent;
}

bool CVyrAdcBaseChannel::SetByName(CString const& name, CString const& text) {
    return CVyrSourceChannel::SetByName(name, text);
}

void CVyrAdcBaseChannel::SettingsSent() {
    m_initial = false;
    m_activeChanged = false;
}

CVyrAdcBaseChannel* CVyrAdcBaseChannel::PartnerChannel() const {
    CVyrItem* module = Parent();
    if (module == nullptr)
        return nullptr;
    return dynamic_cast<CVyrAdcBaseChannel*>(module->Child(Index() == 0 ? 1 : 0));
}

// ---- range channel ----

CVyrAdcChannel::CVyrAdcChannel(int kind, unsigned& counter, unsigned index, CString const& className, bool icpCapable)
    : CVyrAdcBaseChannel(kind, counter, index, className, 6), m_icpCapable(icpCapable) {}

void CVyrAdcChannel::DefineFamilyParameters() {
    DefineListOf(m_input, this, L"Input", kInputIds, kInputTexts);
    m_input.Select(Differential);
    DefineListOf(m_coupling, this, L"Coupling", kCouplingIds, kCouplingTexts);
    m_coupling.Select(CouplingAc);
    DefineSensitivity(m_sensitivity);
    m_sensitivity.Select(4);
    DefineListOf(m_icp, this, L"ICP Check Op", kIcpIds, kIcpTexts);
    m_icp.Select(IcpStandard);
    for (CGridParameter* parameter : {&m_input, &m_coupling, &m_sensitivity, &m_icp})
        Parameters().push_back(parameter);
    std::vector<CString>& titles = ColumnTitles();
    unsigned const ids[] = {fenwick_text::ColumnInput, fenwick_text::ColumnCoupling, fenwick_text::ColumnSensitivity,
                            fenwick_text::ColumnIcpOperation};
    for (size_t i = 0; i < std::size(ids) && i + 2 < titles.size(); ++i)
        titles[i + 2] = FenwickLoadString(ids[i]);
}

int CVyrAdcChannel::Selected(CGridParameter const& parameter) const {
    CGridParameterItem const* selected = parameter.Selected();
    return selected != nullptr ? selected->id : -1;
}

void CVyrAdcChannel::BuildFlags() {
    int const range = Selected(m_sensitivity);
    if (range < 1 || range > kRange30V)
        return;
    uint8_t flags = 0;
    int const coupling = Selected(m_coupling);
    if (coupling == CouplingIcp)
        flags |= 1;
    if (coupling == CouplingAc)
        flags |= 2;
    if (Selected(m_input) == Differential)
        flags |= 4;
    if (Selected(m_icp) == IcpTest)
        flags |= 16;
    uint8_t gain = 0;
    if (range == kRange30V)
        flags |= 8;
    else
        gain = kGainCodes[range];
    if (gain != m_gain || flags != m_flags)
        m_rangeChanged = true;
    m_flags = flags;
    m_gain = gain;
}

bool CVyrAdcChannel::FamilyParamChanged(CGridParameter* parameter) {
    bool altered = false;
    bool restored = false;
    bool const test = Selected(m_icp) == IcpTest;
    bool const icp = Selected(m_coupling) == CouplingIcp;
    if (parameter == &m_icp) {
        if (test) {
            if (m_icpCapable) {
                for (auto [target, value] :
                     {std::pair{&m_coupling, int(CouplingIcp)}, std::pair{&m_input, int(SingleEnded)},
                      std::pair{&m_sensitivity, kRange30V}})
                    if (Selected(*target) != value)
                        altered = target->Select(value) || altered;
            } else {
                restored = m_icp.Select(IcpStandard);
            }
        }
    } else if (parameter == &m_coupling) {
        if (!icp && test)
            restored = m_coupling.Select(CouplingIcp);
        else if (icp && Selected(m_input) != SingleEnded)
            altered = m_input.Select(SingleEnded);
    } else if (parameter == &m_input) {
        if (Selected(m_input) != SingleEnded && icp)
            restored = m_input.Select(SingleEnded);
    } else if (parameter == &m_sensitivity) {
        if (Selected(m_sensitivity) != kRange30V && test)
            restored = m_sensitivity.Select(kRange30V);
    }
    if (!restored && parameter != &ActiveParameter() && !m_initial)
        BuildFlags();
    return altered || restored;
}

void CVyrAdcChannel::RevertToDefaults() {
    CVyrAdcBaseChannel::RevertToDefaults();
    m_flags = 0;
    m_gain = 0;
    m_input.Select(SingleEnded);
    m_coupling.Select(CouplingAc);
    m_sensitivity.Select(7);
    m_icp.Select(IcpStandard);
    BuildFlags();
}

bool CVyrAdcChannel::SetByName(CString const& name, CString const& text) {
    if (name == L"Input")
        return m_input.SetText(text), true;
    if (name == L"Coupling")
        return m_coupling.SetText(text), true;
    if (name == L"Sensitivity")
        return m_sensitivity.SetText(text), true;
    if (name == L"ICP Check Op") {
        if (!m_icpCapable)
            return false;
        m_icp.SetText(text);
        return true;
    }
    return CVyrAdcBaseChannel::SetByName(name, text);
}

void CVyrAdcChannel::SettingsSent() {
    CVyrAdcBaseChannel::SettingsSent();
    m_rangeChanged = false;
}

void CVyrAdcChannel::InvalidateSettings() {
    CVyrAdcBaseChannel::InvalidateSettings();
    m_rangeChanged = true;
}

float CVyrAdcChannel::Amplification() const {
    int const range = Selected(m_sensitivity);
    return range >= 0 && range < static_cast<int>(std::size(kAmplifications)) ? kAmplifications[range] : 0.0f;
}

float CVyrAdcChannel::FullScaleFactor() const {
    int const range = Selected(m_sensitivity);
    return range >= 0 && range < static_cast<int>(std::size(kFullScaleFactors)) ? kFullScaleFactors[range] : 0.0f;
}

bool CVyrAdcChannel::IsDcPath() const {
    int const coupling = Selected(m_coupling);
    return coupling == CouplingDc || (coupling == CouplingIcp && Selected(m_icp) == IcpTest);
}

CVyrAdc96Channel::CVyrAdc96Channel(unsigned& counter, unsigned index, bool icpCapable)
    : CVyrAdcChannel(fenwick::AnalogKind, counter, index, L"VyrAdc96Channel", icpCapable) {}

void CVyrAdc96Channel::DefineSensitivity(CGridParameter& parameter) {
    DefineListOf(parameter, this, L"Sensitivity", kFullRangeIds, kFullRangeTexts);
}

CVyrADS127Channel::CVyrADS127Channel(unsigned& counter, unsigned index)
    : CVyrAdcChannel(fenwick::Ads127Kind, counter, index, L"VyrADS127Channel", true) {}

void CVyrADS127LPChannel::DefineSensitivity(CGridParameter& parameter) {
    DefineListOf(parameter, this, L"Sensitivity", kFullRangeIds, kFullRangeTexts);
}

void CVyrADS127HEChannel::DefineSensitivity(CGridParameter& parameter) {
    DefineListOf(parameter, this, L"Sensitivity", kHighEndIds, kHighEndTexts);
}

// ---- modules ----

CVyrAdcBaseChannel* CVyrAdcBase::Channel(unsigned index) const {
    return dynamic_cast<CVyrAdcBaseChannel*>(Child(index));
}

bool CVyrAdcBase::ChangeConsequences(CVyrChangeConsequence& consequence) {
    bool layout = false;
    bool scaling = false;
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrAdcBaseChannel* channel = Channel(i)) {
            layout = channel->TakeLayoutChanged() || layout;
            scaling = channel->ScalingPending() || scaling;
        }
    bool added = false;
    if (layout)
        added = consequence.SetSystemFlag(CVyrChangeConsequence::SystemLayoutChanged) || added;
    if (scaling)
        added = consequence.SetSystemFlag(CVyrChangeConsequence::SystemScalingChanged) || added;
    return added;
}

void CVyrAdcBase::SendSettings() {
    auto* first = dynamic_cast<CVyrAdcChannel*>(Channel(0));
    auto* second = dynamic_cast<CVyrAdcChannel*>(Channel(1));
    if (first != nullptr && second != nullptr && CommandIo() != nullptr &&
        (first->ScalingPending() || second->ScalingPending())) {
        uint8_t const values[5] = {3, first->RegisterFlags(), second->RegisterFlags(), first->GainCode(),
                                   second->GainCode()};
        CommandIo()->WriteRegisterValues(Address(), 15, values, 5);
    }
    SendActiveBits();
}

void CVyrAdcBase::SendActiveBits() {
    CVyrAdcBaseChannel* first = Channel(0);
    CVyrAdcBaseChannel* second = Channel(1);
    bool pending = false;
    uint8_t value = 0;
    if (first != nullptr) {
        pending = first->ActiveChanged() || first->Initial();
        value |= first->AppliedState() ? 1 : 0;
    }
    if (second != nullptr) {
        pending = pending || second->ActiveChanged() || second->Initial();
        value |= second->AppliedState() ? 2 : 0;
    }
    if (pending && CommandIo() != nullptr)
        CommandIo()->WriteRegister(Address(), 8, value);
    for (CVyrAdcBaseChannel* channel : {first, second})
        if (channel != nullptr)
            channel->SettingsSent();
}

void CVyrAdcBase::InvalidateSettings() {
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrAdcBaseChannel* channel = Channel(i))
            channel->InvalidateSettings();
}

CString CVyrAdcBase::Description() const {
    CVyrAdcBaseChannel* first = Channel(0);
    CVyrAdcBaseChannel* second = Channel(1);
    return CVyrModule::Description() + L"\t" + (first ? first->ParamText() : CString()) + L"\n\t\t" +
           (second ? second->ParamText() : CString());
}

CVyrAdc96::CVyrAdc96(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter, bool icpCapable)
    : CVyrAdcBase(io, slot, address, Adc96Type) {
    AddChild(std::make_unique<CVyrAdc96Channel>(counter, 0, icpCapable));
    AddChild(std::make_unique<CVyrAdc96Channel>(counter, 1, icpCapable));
}

CVyrADS127::CVyrADS127(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter, bool highEnd)
    : CVyrAdcBase(io, slot, address, Ads127Type) {
    for (unsigned i = 0; i < 2; ++i)
        if (highEnd)
            AddChild(std::make_unique<CVyrADS127HEChannel>(counter, i));
        else
            AddChild(std::make_unique<CVyrADS127LPChannel>(counter, i));
}
