// Digital audio input modules.

#include "acquisition-box/VyrSpdif.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrCommandIo.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps the line termination and the input connection of the digital audio modules in step between
// the channels' grid parameters, the stored settings and the box registers. The module holds each
// value once and its two channels get the address of it, so both work on one shared setting.
// Loading settings or editing a parameter compares the new value with the held one and sets a
// to-write flag on a difference. SendSettings then writes the flagged registers, while ReadStatus
// polls the receiver separately and changes no setting.
int const kConnectionIds[] = {1, 2};
wchar_t const* const kConnectionTexts[] = {L"Electrical", L"Optical"};

}  // namespace

// ---- channels ----

CVyrSpdifBaseChannel::CVyrSpdifBaseChannel(unsigned& counter, unsigned index, CString const& className,
                                           unsigned columns)
    : CVyrAdcBaseChannel(fenwick::DigitalAudioKind, counter, index, className, columns) {}

// Gives null when the channel has no parent or the parent is another kind of module, so callers
// test the result.
CVyrSpdifBase* CVyrSpdifBaseChannel::Module() const { return dynamic_cast<CVyrSpdifBase*>(Parent()); }

void CVyrSpdifBaseChannel::DefineFamilyParameters() {
    // With a module the parameter gets the address of m_terminated, which both channels share;
    // without one it starts from a plain false.
    if (CVyrSpdifBase* module = Module())
        m_termination.DefineFlag(this, L"Termination", module->TerminatedValue());
    else
        m_termination.DefineFlag(this, L"Termination", false);
    Parameters().push_back(&m_termination);
    // The size is tested first because index 2 needs at least three column titles.
    if (ColumnTitles().size() > 2)
        ColumnTitles()[2] = FenwickLoadString(fenwick_text::ColumnTermination);
}

CVyrSpdifChannel::CVyrSpdifChannel(unsigned& counter, unsigned index)
    : CVyrSpdifBaseChannel(counter, index, L"CVyrSpdifChannel", 3) {}

CVyrSporxChannel::CVyrSporxChannel(unsigned& counter, unsigned index)
    : CVyrSpdifBaseChannel(counter, index, L"CVyrSporxChannel", 4) {}

void CVyrSporxChannel::DefineFamilyParameters() {
    // The base goes first so that Termination comes before Coupling in the parameter list.
    CVyrSpdifBaseChannel::DefineFamilyParameters();
    auto* module = dynamic_cast<CVyrSporx*>(Module());
    m_coupling.DefineList(this, L"Coupling", 2, kConnectionIds, kConnectionTexts,
                          module != nullptr ? module->ConnectionShown() : nullptr);
    // The selection starts from m_connection, the value that is stored and sent, or from Optical
    // when there is no module.
    m_coupling.Select(module != nullptr ? module->ConnectionValue() : CVyrSporx::Optical);
    Parameters().push_back(&m_coupling);
    if (ColumnTitles().size() > 3)
        ColumnTitles()[3] = FenwickLoadString(fenwick_text::ColumnCoupling);
}

void CVyrSporxChannel::RevertToDefaults() {
    CVyrSpdifBaseChannel::RevertToDefaults();
    m_coupling.Select(CVyrSporx::Optical);
}

bool CVyrSporxChannel::SetByName(CString const& name, CString const& text) {
    if (name == L"Coupling") {
        // The name alone decides the result: true is returned whatever the text holds.
        m_coupling.SetText(text);
        return true;
    }
    return CVyrSpdifBaseChannel::SetByName(name, text);
}

// ---- modules ----

CVyrSpdifBase::CVyrSpdifBase(CVyrCommandIo* io, unsigned slot, int address, int typeCode, bool statusReadable)
    : CVyrAdcBase(io, slot, address, typeCode), m_statusReadable(statusReadable) {}

void CVyrSpdifBase::RevertToDefaults() {
    m_terminated = false;
    CVyrAdcBase::RevertToDefaults();
}

int CVyrSpdifBase::ReadParams() {
    bool terminated = m_terminated;
    // The value is read into a copy, so m_terminated changes only when the read returns 1 and the
    // value differs.
    int const own = fenwick::ReadSeaBool(KeyPrefix() + L"-Terminated", terminated);
    if (own == 1 && terminated != m_terminated) {
        m_terminated = terminated;
        m_terminationToWrite = true;
    }
    int const children = CVyrAdcBase::ReadParams();
    // A result of the base other than 1 wins; otherwise the termination's own result counts. With
    // 0 from the base and 1 here the result is 0, and with 1 from the base and 0 here it is 0 as
    // well.
    return children != 1 ? children : own;
}

xmlnode CVyrSpdifBase::ReadXml(xmlnode node) {
    xmlnode element = CVyrAdcBase::ReadXml(node);
    bool terminated = m_terminated;
    // A missing attribute leaves the setting alone, and an unreadable one is reported and leaves
    // it alone too. An equal value does not set the to-write flag.
    if (fenwick::HasAttribute(element, L"Terminated")) {
        if (!fenwick::BoolAttribute(element, L"Terminated", terminated))
            fenwick::ReportBadSetting(Name() + L" Terminated", fenwick::AttributeText(element, L"Terminated"));
        else if (terminated != m_terminated) {
            m_terminated = terminated;
            m_terminationToWrite = true;
        }
    }
    return element;
}

xmlnode CVyrSpdifBase::WriteXml(xmlnode node) {
    xmlnode element = CVyrAdcBase::WriteXml(node);
    element.Attribute(L"Terminated") = m_terminated;
    return element;
}

bool CVyrSpdifBase::OnParamChanged(CGridParameter* parameter) {
    bool const parent = CVyrAdcBase::OnParamChanged(parameter);
    m_terminationToWrite = false;
    bool marked = false;
    if (parameter != nullptr && parameter->Name() == L"Termination" && parameter->GetKind() == CGridParameter::Flag) {
        bool const value = parameter->OwnFlag();
        // The comparison must come before the assignment; afterwards both values would be equal
        // and the register write would be lost.
        m_terminationToWrite = value != m_terminated;
        m_terminated = value;
        marked = m_terminationToWrite;
    }
    // ConnectionChanged stands left of the operator so that it runs even when the termination has
    // already marked a change.
    marked = ConnectionChanged(parameter) || marked;
    return parent || marked;
}

void CVyrSpdifBase::SendSettings() {
    // The connection goes out first, then the termination, then the active bits.
    SendConnection();
    if (m_terminationToWrite && CommandIo() != nullptr) {
        uint8_t const value = m_terminated ? 1 : 0;
        CommandIo()->WriteRegisterValues(Address(), 208, &value, 1);
    }
    SendActiveBits();
    // The box is asked for only when the module has a parent; without a box the frequency counts
    // as 0.
    CVyrBox* box = Parent() != nullptr ? Box() : nullptr;
    float const frequency = box != nullptr ? static_cast<float>(box->SamplingFrequency()) : 0.0f;
    // The delay grows linearly with the sampling frequency: 48 gives 20.7 + 8 = 28.7, 96 gives
    // 41.4 + 8 = 49.4, and no box gives 8.
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrAdcBaseChannel* channel = Channel(i))
            channel->SetDelayValue(frequency * 20.7f / 48.0f + 8.0f);
}

void CVyrSpdifBase::InvalidateSettings() {
    CVyrAdcBase::InvalidateSettings();
    // Forces the next SendSettings to write the termination although its value has not changed.
    m_terminationToWrite = true;
}

std::optional<SpdifStatus> CVyrSpdifBase::ReadStatus() {
    if (!m_statusReadable || CommandIo() == nullptr)
        return std::nullopt;
    uint8_t receiver = 0;
    if (CommandIo()->ReadRegister(Address(), 203, &receiver, 1) != 1)
        return std::nullopt;
    // Stored at once, so m_status keeps the new receiver byte even if the next read fails and the
    // caller gets nothing.
    m_status.receiver = receiver;
    uint8_t status[5] = {};
    if (CommandIo()->ReadRegister(Address(), 205, status, 5) != 5)
        return std::nullopt;
    m_status.error = status[0];
    // The high byte comes first: bytes 1 and 0 make 256, which gives about 3.47.
    m_status.voltage = static_cast<float>((status[1] * 256 + status[2]) * 5.5454545 * 0.00244140625);
    m_status.uptime = status[3] * 256 + status[4];
    uint8_t identification[5] = {};
    // The identification is optional: after a short read, or when its bytes equal those of
    // register 205, the earlier one stays and the status is still returned.
    if (CommandIo()->ReadRegister(Address(), 206, identification, 5) == 5 &&
        std::memcmp(identification, status, 5) != 0)
        std::memcpy(m_status.identification, identification, 5);
    return m_status;
}

CVyrSpdif::CVyrSpdif(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter, bool statusReadable)
    : CVyrSpdifBase(io, slot, address, SpdifType, statusReadable) {
    // SendSettings addresses channels 0 and 1, so exactly these two indices are made; both
    // constructors get the same counter by reference.
    AddChild(std::make_unique<CVyrSpdifChannel>(counter, 0));
    AddChild(std::make_unique<CVyrSpdifChannel>(counter, 1));
}

CVyrSporx::CVyrSporx(CVyrCommandIo* io, unsigned slot, int address, unsigned& counter)
    : CVyrSpdifBase(io, slot, address, SporxType, true) {
    AddChild(std::make_unique<CVyrSporxChannel>(counter, 0));
    AddChild(std::make_unique<CVyrSporxChannel>(counter, 1));
}

void CVyrSporx::RevertToDefaults() {
    // Both members are set together, because ConnectionChanged takes its new value from m_shown.
    m_connection = Optical;
    m_shown = Optical;
    CVyrSpdifBase::RevertToDefaults();
}

xmlnode CVyrSporx::ReadXml(xmlnode node) {
    xmlnode element = CVyrSpdifBase::ReadXml(node);
    if (fenwick::HasAttribute(element, L"Connection")) {
        long long value = 0;
        // The range is tested on the wide value before it is narrowed to int. A value of 3 is
        // reported and the present connection stays.
        if (!fenwick::IntAttribute(element, L"Connection", value) || (value != Electrical && value != Optical))
            fenwick::ReportBadSetting(Name() + L" Connection", fenwick::AttributeText(element, L"Connection"));
        else if (value != m_connection) {
            m_connection = static_cast<int>(value);
            m_shown = m_connection;
            m_connectionToWrite = true;
        }
    }
    // The lists are refreshed even when the attribute was missing or equal, so they follow m_shown
    // after every load.
    for (unsigned i = 0; i < 2; ++i)
        if (auto* channel = dynamic_cast<CVyrSporxChannel*>(Channel(i)))
            channel->CouplingParameter().SyncFromBound();
    return element;
}

xmlnode CVyrSporx::WriteXml(xmlnode node) {
    xmlnode element = CVyrSpdifBase::WriteXml(node);
    element.Attribute(L"Connection") = m_connection;
    return element;
}

void CVyrSporx::InvalidateSettings() {
    CVyrSpdifBase::InvalidateSettings();
    m_connectionToWrite = true;
}

void CVyrSporx::SendConnection() {
    if (!m_connectionToWrite || CommandIo() == nullptr)
        return;
    // The register takes 0 for Electrical and 1 for Optical, not the stored values 1 and 2.
    uint8_t const value = m_connection != Electrical ? 1 : 0;
    CommandIo()->WriteRegisterValues(Address(), 211, &value, 1);
}

bool CVyrSporx::ConnectionChanged(CGridParameter* parameter) {
    m_connectionToWrite = false;
    if (parameter == nullptr || parameter->Name() != L"Coupling" || parameter->GetKind() != CGridParameter::List)
        return false;
    int const value = m_shown;
    if (value != Electrical && value != Optical)
        return false;
    // With Optical (2) held and Electrical (1) in m_shown, the flag becomes true and m_connection
    // becomes 1. Assigning first would hide the difference.
    m_connectionToWrite = value != m_connection;
    m_connection = value;
    // The edit came through one channel; this brings the other channel's list to the same value.
    for (unsigned i = 0; i < 2; ++i)
        if (auto* channel = dynamic_cast<CVyrSporxChannel*>(Channel(i)))
            channel->CouplingParameter().SyncFromBound();
    return m_connectionToWrite;
}
