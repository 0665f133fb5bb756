// Speed input modules.

#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/FenwickStrings.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrSystemLink.h"

#include "Bellcove/PrWin.h"

#include <cmath>
#include <iterator>

namespace {

// Models speed input modules as a tree of one module, two channel sets and two channels per set.
// Values arrive from the sea, from XML or from an edit in the grid, which OnParamChanged passes to
// the set and then to the module. Update and the setters turn them into register values and mark
// what changed; SendSettings writes what is marked and lowers the marks. LEDs and mode belong to
// the module, the active and reference flags to the set, so one channel's edit can alter what its
// neighbours show. QRT26 sets also analyse measured words into a status guarded by a lock.
int const kLedIds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
// Parallel to kLedIds, so both must keep the same length and order. An id v from 1 to 16 means a
// divider of 2 to the power v - 1: id 5 is "1/16".
wchar_t const* const kLedTexts[] = {L"Off",    L"1/1",    L"1/2",    L"1/4",     L"1/8",     L"1/16",
                                    L"1/32",   L"1/64",   L"1/128",  L"1/256",   L"1/512",   L"1/1024",
                                    L"1/2048", L"1/4096", L"1/8192", L"1/16384", L"1/32768", L"-"};
int const kEdgeIds[] = {0, 1};
int const kModeIds[] = {0, 1, 2};
int const kErrorIds[] = {0, 1, 2};

// Set in an LED byte while the LED is off. Otherwise the high four bits hold the channel number
// and the low four the divider id less one.
constexpr uint8_t kLedOffBit = 0x40;

void DefineTextList(CGridParameter& parameter, CGridParamCollection* collection, wchar_t const* name, unsigned count,
                    int const* ids, std::initializer_list<unsigned> textIds, int* bound) {
    std::vector<CString> texts;
    // Id 0 stands for the entry "-".
    for (unsigned id : textIds)
        texts.push_back(id == 0 ? CString(L"-") : FenwickLoadString(id));
    // The pointers lead into `texts`, so they are taken once that list is complete and hold no
    // longer than this method runs. `textIds` needs one entry for each of the `count` ids.
    std::vector<wchar_t const*> pointers;
    for (CString const& text : texts)
        pointers.push_back(text.GetString());
    parameter.DefineList(collection, name, count, ids, pointers.data(), bound);
}

// Answers -1 when nothing is selected, which UpdateLeds takes as a reason to leave that LED alone.
int SelectedId(CGridParameter const& parameter) {
    CGridParameterItem const* selected = parameter.Selected();
    return selected != nullptr ? selected->id : -1;
}

void WriteWord(CVyrCommandIo* io, int address, int reg, uint16_t word) {
    if (io == nullptr)
        return;
    // High byte first: 0x8003 goes out as 0x80, 0x03. Without an io nothing is written and nothing
    // is reported.
    uint8_t const bytes[2] = {static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word & 0xFF)};
    io->WriteRegisterValues(address, reg, bytes, 2);
}

// The set's and the module's sea flags: read into `value`; a changed value sets `mark`.
int ReadFlag(CString const& key, bool& value, bool& mark) {
    bool read = value;
    int const result = fenwick::ReadSeaBool(key, read);
    // A result other than 1 leaves both value and mark as they were. The mark is only ever raised
    // here, so one mark can gather the changes of several flags.
    if (result == 1 && read != value) {
        value = read;
        mark = true;
    }
    return result;
}

void ReadFlagAttribute(xmlnode const& element, CString const& where, wchar_t const* name, bool& value, bool& mark) {
    // A missing attribute keeps the present value without a report; one that cannot be read as a
    // flag is reported and keeps it too.
    if (!fenwick::HasAttribute(element, name))
        return;
    bool read = value;
    if (!fenwick::BoolAttribute(element, name, read)) {
        fenwick::ReportBadSetting(where + L" " + name, fenwick::AttributeText(element, name));
        return;
    }
    if (read != value) {
        value = read;
        mark = true;
    }
}

}  // namespace

// ---- channels ----

CVyrRpmQrtChannel::CVyrRpmQrtChannel(unsigned index, int family, unsigned columns)
    : CVyrItem(index), CVyrSourceChannel(fenwick::SpeedKind, L"CVyrRpmQrtChannel", columns), m_family(family) {}

CVyrRpmQrtChannelSet* CVyrRpmQrtChannel::Set() const { return dynamic_cast<CVyrRpmQrtChannelSet*>(Parent()); }

CVyrRpmQrtBase* CVyrRpmQrtChannel::Module() const {
    CVyrRpmQrtChannelSet* set = Set();
    return set != nullptr ? set->Module() : nullptr;
}

unsigned CVyrRpmQrtChannel::Number() const {
    CVyrRpmQrtChannelSet* set = Set();
    // Two channels per set: channel 0 of set 1 is number 2. Without a set the channel's own index
    // is the number.
    return (set != nullptr ? set->Index() * 2 : 0) + Index();
}

void CVyrRpmQrtChannel::Attach(CVyrItem* parent) {
    CVyrRpmQrtChannelSet* set = dynamic_cast<CVyrRpmQrtChannelSet*>(parent);
    CVyrRpmQrtBase* module = set != nullptr ? set->Module() : nullptr;
    // An existing name survives being attached again. The names count from 1 within the module:
    // set 1, channel 1 gives (1 * 2 + 1) + 1 = 4.
    if (module != nullptr && Name().IsEmpty())
        SetName(ChildName(module, ((set->Index() & 1) * 2 + (Index() & 1)) + 1));
    CVyrItem::Attach(parent);
    // Detaching ends here; parameters are defined only under a parent.
    if (parent == nullptr)
        return;
    if (module != nullptr && module->Parent() != nullptr)
        RegisterCollection(*this);
    else
        Register(~0u, Name());
    // Attaching again defines the parameters afresh; without clearing, the list would hold them
    // twice.
    Parameters().clear();
    // The flag comes from the set, so both channels of a set are given the same active value.
    DefineSourceParameters(set != nullptr ? set->ActiveValue() : nullptr);
    m_divider.DefineInteger(this, L"PulsDivider", 1, 1, 65534);
    m_ledA.DefineList(this, L"Led A", static_cast<unsigned>(std::size(kLedIds)), kLedIds, kLedTexts, nullptr);
    m_ledA.Select(kLedOff);
    m_ledB.DefineList(this, L"Led B", static_cast<unsigned>(std::size(kLedIds)), kLedIds, kLedTexts, nullptr);
    m_ledB.Select(kLedOff);
    DefineTextList(m_edge, this, L"EdgeDetect", 2, kEdgeIds, {fenwick_text::EdgeRising, fenwick_text::EdgeFalling},
                   nullptr);
    m_edge.Select(0);
    // A module without dead time gets the range 0 to 0, which leaves zero as the sole value.
    // RevertToDefaults repeats this rule and must stay in step with it.
    float const longest = module != nullptr && module->DeadTimeSupported() ? 5000.0f : 0.0f;
    m_deadPositiveTime.DefineReal(this, L"DeadTimePositiveEdge", 0.0f, 0.0f, longest);
    m_deadNegativeTime.DefineReal(this, L"DeadTimeNegativeEdge", 0.0f, 0.0f, longest);
    for (CGridParameter* parameter : {&m_divider, &m_ledA, &m_ledB, &m_edge, &m_deadPositiveTime, &m_deadNegativeTime})
        Parameters().push_back(parameter);
    // Same order as the parameters pushed above: a title finds its column by position alone, here
    // and in the two family blocks below.
    std::vector<unsigned> titles = {fenwick_text::ColumnPulsDivider,
                                    fenwick_text::ColumnLedA,
                                    fenwick_text::ColumnLedB,
                                    fenwick_text::ColumnEdgeDetect,
                                    fenwick_text::ColumnDeadTimePositive,
                                    fenwick_text::ColumnDeadTimeNegative};
    if (m_family >= 25) {
        // The cast gives null for a set of another type or for none; the flags are then defined
        // without a bound value.
        auto* referenceSet = dynamic_cast<CVyrRpmQrt25ChannelSet*>(set);
        m_attenuation.DefineFlag(this, L"Attenuation", referenceSet ? referenceSet->AttenuationValue() : nullptr);
        m_reference.DefineFlag(this, L"Reference", referenceSet ? referenceSet->HighReferenceValue() : nullptr);
        Parameters().push_back(&m_attenuation);
        Parameters().push_back(&m_reference);
        titles.push_back(fenwick_text::ColumnAttenuation);
        titles.push_back(fenwick_text::ColumnHighReference);
    }
    if (m_family >= 26) {
        // Mode and error handling are bound to values of the module, so the four channels show one
        // common setting. Without a QRT26 module they start as rotary and 0.
        auto* qrt26 = dynamic_cast<CVyrRpmQrt26*>(module);
        DefineTextList(m_mode, this, L"Mode", 3, kModeIds, {0, fenwick_text::ModeRotary, fenwick_text::ModeLinear},
                       qrt26 ? qrt26->ModeShown() : nullptr);
        m_mode.Select(qrt26 ? qrt26->ModeValue() : CVyrRpmQrt26::RotaryMode);
        DefineTextList(m_errorHandling, this, L"IeErrorHandling", 3, kErrorIds,
                       {fenwick_text::ErrorInactive, fenwick_text::ErrorActiveHigh, fenwick_text::ErrorActiveLow},
                       qrt26 ? qrt26->ErrorHandlingShown() : nullptr);
        m_errorHandling.Select(qrt26 ? qrt26->ErrorHandlingValue() : 0);
        Parameters().push_back(&m_mode);
        Parameters().push_back(&m_errorHandling);
        titles.push_back(fenwick_text::ColumnMode);
        titles.push_back(fenwick_text::ColumnErrorHandling);
    }
    // The first two column titles are left as they are. The counts fit the columns CreateChannel
    // asks for: 6 titles and 8 columns for family 24, 8 and 10 for 25, 10 and 12 for 26. The size
    // test ends the loop if there are fewer columns.
    for (size_t i = 0; i < titles.size() && i + 2 < ColumnTitles().size(); ++i)
        ColumnTitles()[i + 2] = FenwickLoadString(titles[i]);
    if (module != nullptr)
        module->EnterChannel(this);
}

int CVyrRpmQrtChannel::SignalKindMask() const {
    if (m_family < 26)
        return 2;
    CVyrRpmQrtChannelSet* set = Set();
    // From family 26 on the mask depends on the mode, fetched from the module through the set.
    // Without a set the channel counts as mode 1, which gives the same mask as the older families.
    int const mode = set != nullptr ? set->OperationMode() : 1;
    return mode == 1 ? 2 : mode == 2 ? -5 : 0;
}

void CVyrRpmQrtChannel::RevertToDefaults() {
    CVyrSourceChannel::RevertToDefaults();
    // While this is set, OnParamChanged leaves out Update. The call at the end of this method
    // derives the register words once from the complete defaults, and SendSettings lowers the
    // flag.
    m_initial = true;
    m_divider.DefineInteger(this, L"PulsDivider", 1, 1, 65534);
    m_ledA.Select(kLedOff);
    m_ledB.Select(kLedOff);
    m_edge.Select(0);
    float const longest = Module() != nullptr && Module()->DeadTimeSupported() ? 5000.0f : 0.0f;
    m_deadPositiveTime.DefineReal(this, L"DeadTimePositiveEdge", 0.0f, 0.0f, longest);
    m_deadNegativeTime.DefineReal(this, L"DeadTimeNegativeEdge", 0.0f, 0.0f, longest);
    if (m_family >= 26) {
        m_mode.Select(CVyrRpmQrt26::RotaryMode);
        m_errorHandling.Select(0);
    }
    Update();
}

int CVyrRpmQrtChannel::ReadParams() {
    // The signal list is rebuilt before the base reads, so whatever signal it restores meets the
    // current list. Update comes last because it derives the register words from the values just
    // read.
    RebuildSignalList();
    int const result = CVyrSourceChannel::ReadParams();
    Update();
    return result;
}

xmlnode CVyrRpmQrtChannel::ReadXml(xmlnode node) {
    xmlnode element = FindXmlNode(node);
    if (!element)
        return element;
    RebuildSignalList();
    CVyrSourceChannel::ReadXml(element);
    Update();
    return element;
}

xmlnode CVyrRpmQrtChannel::WriteXml(xmlnode node) {
    xmlnode element = WriteXmlNode(node);
    CVyrSourceChannel::WriteXml(element);
    return element;
}

bool CVyrRpmQrtChannel::SetByName(CString const& name, CString const& text) {
    for (CGridParameter* parameter : Parameters())
        if (parameter->Name() == name && parameter != &ActiveParameter() && parameter != &SignalParameter()) {
            if (parameter->GetKind() == CGridParameter::Flag)
                parameter->SetFlag(text == L"true");
            else
                parameter->SetText(text);
            // Tells that the name was found, not that the text was accepted.
            return true;
        }
    return CVyrSourceChannel::SetByName(name, text);
}

bool CVyrRpmQrtChannel::OnParamChanged(CGridParameter* parameter) {
    CVyrSourceChannel::OnParamChanged(parameter);
    bool answer = false;
    if (parameter == &m_divider) {
        int const value = m_divider.IntValue();
        // The control word stores half the divider, so an odd one above 1 is lowered to the even
        // number below it: 7 becomes 6. The divider 1 is allowed as it is.
        if (value != 1 && (value & 1) != 0) {
            m_divider.DefineInteger(this, L"PulsDivider", value & ~1, 1, 65534);
            answer = true;
        }
    } else if (parameter == &m_ledA || parameter == &m_ledB) {
        answer = true;
    }
    CVyrRpmQrtChannelSet* set = Set();
    // The calls stand before `|| answer`, here and for the module, so that they run even when the
    // answer is already true.
    if (set != nullptr)
        answer = set->SetParamChanged(*this, parameter) || answer;
    if (CVyrRpmQrtBase* module = Module())
        answer = module->ModuleParamChanged(*this, parameter) || answer;
    if (!m_initial)
        Update();
    return answer;
}

void CVyrRpmQrtChannel::Update() {
    // Bit 15 is set for edge id 0, the rising edge, and the other 15 bits hold half the divider.
    // Rising with divider 6 gives 0x8003; divider 1 halves to 0. The largest divider, 65534, gives
    // 0x7FFF and just fits.
    uint16_t const control =
        static_cast<uint16_t>((SelectedId(m_edge) == 0 ? 0x8000 : 0) | ((m_divider.IntValue() / 2) & 0x7FFF));
    // The mark is raised on a difference and not lowered again here: a value changed and changed
    // back before sending is still written.
    if (control != m_control)
        m_controlToWrite = true;
    m_control = control;
    CVyrRpmQrtBase* module = Module();
    if (module == nullptr)
        return;
    module->UpdateLeds(Number());
    if (module->DeadTimeSupported()) {
        double const factor = module->DeadTimeFactor();
        auto word = [factor](float microseconds) {
            double const value = static_cast<double>(microseconds) * factor;
            // Clamped before the cast, since converting a double outside the range of the target
            // is undefined. With a master frequency of 48 the factor is about 13.33, so 5000
            // becomes 66666 and is held at 65535; with 50 it is 12.8 and gives 64000.
            return static_cast<uint16_t>(std::isfinite(value) ? std::clamp(value, 0.0, 65535.0) : 0.0);
        };
        uint16_t const negative = word(m_deadNegativeTime.RealValue());
        uint16_t const positive = word(m_deadPositiveTime.RealValue());
        if (negative != m_deadNegative)
            m_deadNegativeToWrite = true;
        if (positive != m_deadPositive)
            m_deadPositiveToWrite = true;
        m_deadNegative = negative;
        m_deadPositive = positive;
    }
    // Runs on each channel update under a module, because the active bits are gathered from the
    // sets and not from the channel that changed.
    module->UpdateActiveBits();
}

void CVyrRpmQrtChannel::SendSettings() {
    CVyrRpmQrtBase* module = Module();
    CVyrCommandIo* io = module != nullptr ? module->CommandIo() : nullptr;
    int const address = module != nullptr ? module->Address() : 0;
    unsigned const n = Number();
    // Each channel takes two registers per word. Channel 3 writes its control word from 199, its
    // negative dead time from 222 and its positive one from 214.
    if (m_controlToWrite)
        WriteWord(io, address, 193 + 2 * static_cast<int>(n), m_control);
    // Lowered even without an io, when WriteWord had nothing to write to. InvalidateSettings is
    // the way to have the words sent again.
    m_controlToWrite = false;
    if (module != nullptr && module->DeadTimeSupported()) {
        if (m_deadNegativeToWrite)
            WriteWord(io, address, 216 + 2 * static_cast<int>(n), m_deadNegative);
        if (m_deadPositiveToWrite)
            WriteWord(io, address, 208 + 2 * static_cast<int>(n), m_deadPositive);
        m_deadNegativeToWrite = false;
        m_deadPositiveToWrite = false;
    }
    // The first send ends the initial phase: from now on a parameter change runs Update at once.
    m_initial = false;
}

void CVyrRpmQrtChannel::InvalidateSettings() {
    // The words themselves stay; the marks alone make the next SendSettings write them unchanged.
    m_controlToWrite = true;
    m_deadNegativeToWrite = true;
    m_deadPositiveToWrite = true;
}

// ---- channel sets ----

CVyrRpmQrtBase* CVyrRpmQrtChannelSet::Module() const { return dynamic_cast<CVyrRpmQrtBase*>(Parent()); }

void CVyrRpmQrtChannelSet::Attach(CVyrItem* parent) {
    // The channels are created on the first attach and not in a constructor, since CreateChannel
    // is overridden per family and a base constructor cannot reach an override. Later attaches
    // keep the existing channels.
    if (Children().empty())
        for (unsigned i = 0; i < 2; ++i)
            AddChild(CreateChannel(i));
    CVyrItem::Attach(parent);
    if (parent == nullptr)
        return;
    MuxCode();
    // A module that has no parent yet has no box to ask for, so the set is entered as a stream
    // source only under a placed module.
    CVyrBox* box = parent->Parent() != nullptr ? Box() : nullptr;
    if (box != nullptr)
        box->InsertStreamSource(this);
}

int CVyrRpmQrtChannelSet::ReadParams() {
    bool mark = false;
    bool active = m_applied;
    int const own = ReadFlag(KeyPrefix() + L"-Active", active, mark);
    // Applied before the channels are read: their Update makes the module gather the active bits,
    // which must see the new flag.
    SetAppliedState(active);
    int const children = CVyrItem::ReadParams();
    // The set's own failure takes precedence over the result of its channels; 1 stands for
    // success.
    return own != 1 ? own : children;
}

xmlnode CVyrRpmQrtChannelSet::ReadXml(xmlnode node) {
    xmlnode element = FindXmlNode(node);
    if (!element)
        return element;
    bool mark = false;
    // Read ahead of the channels for the same reason as in ReadParams. A missing or unreadable
    // attribute keeps the present flag.
    ReadFlagAttribute(element, Name(), L"Active", m_applied, mark);
    ReadChildrenXml(element);
    return element;
}

xmlnode CVyrRpmQrtChannelSet::WriteXml(xmlnode node) {
    xmlnode element = WriteXmlNode(node);
    element.Attribute(L"Active") = m_applied;
    CVyrItem::WriteXml(element);
    return element;
}

void CVyrRpmQrtChannelSet::SendSettings() {
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrRpmQrtChannel* channel = Channel(i))
            channel->SendSettings();
}

void CVyrRpmQrtChannelSet::InvalidateSettings() {
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrRpmQrtChannel* channel = Channel(i))
            channel->InvalidateSettings();
}

CString CVyrRpmQrtChannelSet::Description() const {
    CString text;
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrRpmQrtChannel* channel = Channel(i))
            text += (i > 0 ? L"\n\t\t" : L"") + channel->ParamText();
    return text;
}

bool CVyrRpmQrtChannelSet::SetParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter) {
    // The active flag is the set's, whichever of its two channels was edited. The answer is true
    // only if the flag really changed.
    if (parameter != &channel.ActiveParameter())
        return false;
    bool const value = parameter->OwnFlag();
    bool const differs = value != m_applied;
    SetAppliedState(value);
    return differs;
}

std::unique_ptr<CVyrRpmQrtChannel> CVyrRpmQrt24ChannelSet::CreateChannel(unsigned index) {
    return std::make_unique<CVyrRpmQrtChannel>(index, 24, 8);
}

std::unique_ptr<CVyrRpmQrtChannel> CVyrRpmQrt25ChannelSet::CreateChannel(unsigned index) {
    return std::make_unique<CVyrRpmQrtChannel>(index, 25, 10);
}

void CVyrRpmQrt25ChannelSet::RevertToDefaults() {
    m_attenuation = false;
    m_highReference = false;
    // Raised without a comparison, so the register is written even if both flags were already off.
    m_referenceToWrite = true;
    CVyrRpmQrt24ChannelSet::RevertToDefaults();
}

int CVyrRpmQrt25ChannelSet::ReadParams() {
    int result = CVyrRpmQrt24ChannelSet::ReadParams();
    // Both flags are tried even if the first fails. A success does not cover up an earlier
    // failure, while a later failure replaces it.
    for (auto [suffix, value] : {std::pair{L"-Attenuation", &m_attenuation}, std::pair{L"-HiRef", &m_highReference}}) {
        int const read = ReadFlag(KeyPrefix() + suffix, *value, m_referenceToWrite);
        if (read != 1)
            result = read;
    }
    return result;
}

xmlnode CVyrRpmQrt25ChannelSet::ReadXml(xmlnode node) {
    xmlnode element = CVyrRpmQrt24ChannelSet::ReadXml(node);
    if (!element)
        return element;
    ReadFlagAttribute(element, Name(), L"Attenuation", m_attenuation, m_referenceToWrite);
    ReadFlagAttribute(element, Name(), L"HiRef", m_highReference, m_referenceToWrite);
    return element;
}

xmlnode CVyrRpmQrt25ChannelSet::WriteXml(xmlnode node) {
    xmlnode element = CVyrRpmQrt24ChannelSet::WriteXml(node);
    element.Attribute(L"Attenuation") = m_attenuation;
    element.Attribute(L"HiRef") = m_highReference;
    return element;
}

bool CVyrRpmQrt25ChannelSet::SetParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter) {
    if (parameter == &channel.Attenuation() || parameter == &channel.Reference()) {
        bool& value = parameter == &channel.Attenuation() ? m_attenuation : m_highReference;
        bool const read = parameter->OwnFlag();
        // Attenuation and reference travel in one register and share one mark; setting a flag to
        // the value it already has raises nothing.
        if (read != value)
            m_referenceToWrite = true;
        value = read;
        return false;
    }
    return CVyrRpmQrt24ChannelSet::SetParamChanged(channel, parameter);
}

// ---- QRT26 sets ----

double Qrt26Averages::Sigma() const {
    // Mean of the squares less the square of the mean. Frequencies of 10 and 14 give 148 - 144 = 4
    // and so a sigma of 2. Rounding can push the difference slightly below zero, which counts as
    // no spread.
    double const variance = meanSquare - meanFrequency * meanFrequency;
    return variance > 0.0 && std::isfinite(variance) ? std::sqrt(variance) : 0.0;
}

std::unique_ptr<CVyrRpmQrtChannel> CVyrRpmQrt26ChannelSet::CreateChannel(unsigned index) {
    return std::make_unique<CVyrRpmQrtChannel>(index, 26, 12);
}

int CVyrRpmQrt26ChannelSet::OperationMode() const {
    auto* module = dynamic_cast<CVyrRpmQrt26*>(Module());
    return module != nullptr ? module->ModeValue() : CVyrRpmQrt26::RotaryMode;
}

void CVyrRpmQrt26ChannelSet::RevertToDefaults() {
    ResetAverages();
    // Zero means that no common source has been chosen yet; CoupleSources then takes over that of
    // the first channel.
    m_commonSource = 0;
    CVyrRpmQrt25ChannelSet::RevertToDefaults();
}

void CVyrRpmQrt26ChannelSet::ResetAverages() {
    std::lock_guard<std::mutex> guard(m_lock);
    // Replaces the whole status, so position and collected errors are reset along with the
    // averages.
    m_status = Qrt26Status();
}

void CVyrRpmQrt26ChannelSet::ClearPosition() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_status.position = 0;
    m_status.changed = true;
}

Qrt26Status CVyrRpmQrt26ChannelSet::Snapshot() const {
    // The copy is made under the lock the analysis holds, so means, counts and position in it
    // belong together.
    std::lock_guard<std::mutex> guard(m_lock);
    return m_status;
}

void CVyrRpmQrt26ChannelSet::CoupleSources() {
    CVyrRpmQrtChannel* first = Channel(0);
    CVyrRpmQrtChannel* second = Channel(1);
    if (first == nullptr || second == nullptr)
        return;
    if (m_commonSource == 0)
        m_commonSource = std::max(first->SignalSource(), 0);
    // The common source is kept even if a channel's list does not offer it; that channel then
    // falls back to 0. A negative source has been raised to 0 before.
    for (CVyrRpmQrtChannel* channel : {first, second})
        if (!channel->SignalParameter().Select(m_commonSource))
            channel->SignalParameter().Select(0);
}

bool CVyrRpmQrt26ChannelSet::SetParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter) {
    // No return here: a change of the active flag still has to reach the base below, and a change
    // of mode goes on to the module.
    if (parameter == &channel.ActiveParameter() || parameter == &channel.Mode())
        ClearPosition();
    if (parameter == &channel.SignalParameter() && OperationMode() == CVyrRpmQrt26::LinearMode) {
        m_commonSource = std::max(channel.SignalSource(), 0);
        // In linear mode both channels work on one source, so a choice in one is carried over to
        // the other, or 0 if the other cannot select it.
        CVyrRpmQrtChannel* other = Channel(channel.Index() == 0 ? 1 : 0);
        if (other != nullptr && !other->SignalParameter().Select(m_commonSource))
            other->SignalParameter().Select(0);
        return true;
    }
    return CVyrRpmQrt25ChannelSet::SetParamChanged(channel, parameter);
}

void CVyrRpmQrt26ChannelSet::TakeAnalysisSettings(int mode, int frequency) {
    // Stored as atomics, so that AnalyseData can take them without the lock and without reaching
    // for module or box.
    m_analysisMode.store(mode);
    m_analysisFrequency.store(frequency);
}

void CVyrRpmQrt26ChannelSet::AnalyseData(int const* words, unsigned count, int stride) {
    // AnalyseLinear reads words[0] without a test of its own and relies on this check for a count
    // above zero. With a mode that is neither rotary nor linear the status is left untouched.
    if (!AnalysisEnabled() || words == nullptr || count == 0 || stride <= 0)
        return;
    int const mode = m_analysisMode.load();
    if (mode == CVyrRpmQrt26::RotaryMode)
        AnalyseRotary(words, count, stride, m_analysisFrequency.load());
    else if (mode == CVyrRpmQrt26::LinearMode)
        AnalyseLinear(words, count, stride);
}

void CVyrRpmQrt26ChannelSet::AnalyseRotary(int const* words, unsigned count, int stride, int frequency) {
    // The frequency comes in kHz. `divisor` is the number of steps into which one sample period is
    // split for the edge position: 256 up to 50 kHz, 128 above.
    double const fs = frequency * 1000.0;
    double const divisor = fs <= 50000.0 ? 256.0 : 128.0;
    std::lock_guard<std::mutex> guard(m_lock);
    for (int c = 0; c < 2; ++c) {
        Qrt26Averages& block = m_status.channels[c];
        long long mark = 0;
        // The distance since the last edge is carried over from the previous block, so a period
        // may span blocks.
        long long samples = block.samplesSinceEdge;
        for (unsigned k = 0; k < count; ++k) {
            uint32_t const word = static_cast<uint32_t>(words[static_cast<size_t>(k) * static_cast<size_t>(stride)]);
            // Channel 0 sits in the upper 16 bits of a word, channel 1 in the lower 16.
            uint32_t const half = c == 0 ? word >> 16 : word & 0xFFFF;
            // Both bits of 0xA0 must be set for the word to mark an edge. A word that is skipped
            // still counts as elapsed time, because the distance is taken from the index k.
            if ((half & 0xA0) != 0xA0)
                continue;
            int const position = static_cast<int>((half >> 8) & 0xFF);
            samples += static_cast<long long>(k) - mark;
            mark = k;
            // An edge without a known predecessor yields no period and only starts the
            // measurement.
            if (block.skipNextEdge) {
                block.skipNextEdge = false;
            } else {
                // Whole samples plus the shift between the two edge positions. With 5 samples,
                // positions 0 and then 128 and a divisor of 256 the period is 5.5 samples, which
                // at 50 kHz is about 9091 Hz.
                double const period = static_cast<double>(samples) + (position - block.lastPosition) / divisor;
                double const f = fs / period;
                // Leaves out periods of zero or less and stops before the counter would overflow;
                // from then on the means stay as they are.
                if (period > 0.0 && std::isfinite(f) && block.periods < 0x7FFFFFFF) {
                    int const n = ++block.periods;
                    // Running mean without a stored sum: a mean of 100 after one period and a new
                    // value of 110 give 100 * 1 / 2 + 110 / 2 = 105.
                    block.meanFrequency = block.meanFrequency * (n - 1) / n + f / n;
                    block.meanSquare = block.meanSquare * (n - 1) / n + f * f / n;
                }
            }
            samples = 0;
            block.lastPosition = position;
        }
        // Adds the rest of the block behind its last edge. In a block of 100 words with the last
        // edge at 97 that is 3; an edge at index 2 of the next block then makes 5 samples.
        samples += static_cast<long long>(count) - mark;
        // Without edges the distance keeps growing, so it is capped at the largest int before
        // being stored.
        block.samplesSinceEdge = static_cast<int>(std::min<long long>(samples, 0x7FFFFFFF));
    }
}

void CVyrRpmQrt26ChannelSet::AnalyseLinear(int const* words, unsigned count, int stride) {
    std::lock_guard<std::mutex> guard(m_lock);
    // The position is the word without its low 8 bits, taken from the first word of the block
    // only; the low bits carry the error flags checked below.
    int const position = words[0] >> 8;
    bool errors[4];
    // Starts from the errors already known, so an error once seen stays until ResetAverages, even
    // if later blocks do not show it.
    std::copy(std::begin(m_status.errors), std::end(m_status.errors), errors);
    for (unsigned k = 0; k < count; ++k) {
        uint32_t const word = static_cast<uint32_t>(words[static_cast<size_t>(k) * static_cast<size_t>(stride)]);
        errors[0] = errors[0] || (word & 0x80) != 0;
        errors[1] = errors[1] || (word & 0x40) != 0;
        // Either of the two bits in 0x28 raises this error.
        errors[2] = errors[2] || (word & 0x28) != 0;
        errors[3] = errors[3] || (word & 0x10) != 0;
    }
    // Raised only if position or errors differ from the last block, and not lowered here.
    if (position != m_status.position || !std::equal(std::begin(errors), std::end(errors), m_status.errors))
        m_status.changed = true;
    m_status.position = position;
    std::copy(std::begin(errors), std::end(errors), m_status.errors);
}

// ---- modules ----

CVyrRpmQrtBase::CVyrRpmQrtBase(CVyrCommandIo* io, unsigned slot, int address, int typeCode, bool deadTimeSupported)
    : CVyrSrcModule(io, slot, address, typeCode), m_deadTimeSupported(deadTimeSupported) {}

void CVyrRpmQrtBase::Attach(CVyrItem* parent) {
    // Built on the first attach, as the channels are in their set, because CreateSet too depends
    // on the derived module.
    if (Children().empty())
        for (unsigned i = 0; i < 2; ++i)
            AddChild(CreateSet(i));
    CVyrModule::Attach(parent);
}

void CVyrRpmQrtBase::EnterChannel(CVyrRpmQrtChannel* channel) {
    // A channel attached again keeps its place. A new one takes the first empty place; if there is
    // none, it is not entered.
    for (CVyrRpmQrtChannel* entry : m_channels)
        if (entry == channel)
            return;
    for (CVyrRpmQrtChannel*& entry : m_channels)
        if (entry == nullptr) {
            entry = channel;
            return;
        }
}

double CVyrRpmQrtBase::DeadTimeFactor() const {
    // Steps per microsecond after the factor 0.1 below: 12.8 for 50, 100 and 200, about 6.67 for
    // 24. For an unlisted master frequency the result is 0, which turns both dead time words into
    // 0.
    double m = 0.0;
    switch (fenwick::SystemMasterFrequency()) {
    case 24: m = 64 * 1.0416666; break;
    case 25: m = 64; break;
    case 48:
    case 96:
    case 192: m = 128 * 1.0416666; break;
    case 50:
    case 100:
    case 200: m = 128; break;
    default: m = 0.0; break;
    }
    return 0.1 * m;
}

void CVyrRpmQrtBase::ShowLedValue(unsigned number, int led, int value) {
    if (CVyrRpmQrtChannel* channel = TableChannel(number))
        channel->Led(led).Select(value);
}

void CVyrRpmQrtBase::UpdateLeds(unsigned number) {
    CVyrRpmQrtChannel* channel = TableChannel(number);
    if (channel == nullptr)
        return;
    for (int led = 0; led < 2; ++led) {
        // The four channels share two LEDs, and each LED follows one channel. The selection just
        // made decides between switching off, taking over the LED and restoring the display.
        int const v = SelectedId(channel->Led(led));
        if (v < 0)
            continue;
        uint8_t const before = m_ledBytes[led];
        if (v == CVyrRpmQrtChannel::kLedOff) {
            // Off counts for the whole module: the LED loses its owner and the other channels show
            // off as well.
            m_ledBytes[led] = kLedOffBit;
            m_ledOwners[led] = -1;
            for (unsigned other = 0; other < 4; ++other)
                ShowLedValue(other, led, CVyrRpmQrtChannel::kLedOff);
        } else if (v >= 1 && v <= 16) {
            // Channel 2 with "1/8", id 4, gives 2 * 16 + 3 = 0x23. The channel becomes the owner
            // and the others change to none.
            m_ledBytes[led] = static_cast<uint8_t>(number * 16 + static_cast<unsigned>(v - 1));
            m_ledOwners[led] = static_cast<int>(number);
            for (unsigned other = 0; other < 4; ++other)
                if (other != number)
                    ShowLedValue(other, led, CVyrRpmQrtChannel::kLedNone);
        } else if (m_ledOwners[led] == static_cast<int>(number) || m_ledOwners[led] < 0) {
            // The owner cannot give up an LED by selecting none: its display is put back to what
            // the byte says, 0x23 giving id 3 + 1 = 4. For a channel that is not the owner, none
            // is the normal state and nothing happens.
            bool const off = (m_ledBytes[led] & kLedOffBit) != 0;
            int const current = off ? CVyrRpmQrtChannel::kLedOff : (m_ledBytes[led] & 0x0F) + 1;
            for (unsigned other = 0; other < 4; ++other)
                ShowLedValue(other, led,
                             other == number ? current
                                             : (off ? CVyrRpmQrtChannel::kLedOff : CVyrRpmQrtChannel::kLedNone));
        }
        if (m_ledBytes[led] != before)
            m_ledsChanged = true;
    }
}

void CVyrRpmQrtBase::UpdateActiveBits() {
    // Bit 0 stands for set 0 and bit 1 for set 1, so two active sets give 3.
    uint8_t bits = 0;
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrRpmQrtChannelSet* set = Set(i); set != nullptr && set->AppliedState())
            bits |= static_cast<uint8_t>(1u << i);
    if (bits != m_activeBits)
        m_activeBitsToWrite = true;
    m_activeBits = bits;
}

bool CVyrRpmQrtBase::ModuleParamChanged(CVyrRpmQrtChannel&, CGridParameter*) { return false; }

void CVyrRpmQrtBase::RevertToDefaults() {
    m_ledOwners[0] = 0;
    m_ledOwners[1] = 1;
    // The marks are raised without a comparison, so the next SendSettings does not depend on what
    // was sent before.
    m_ledsChanged = true;
    m_ledWritingEnabled = true;
    m_activeBits = 0;
    m_activeBitsToWrite = true;
    CVyrModule::RevertToDefaults();
}

int CVyrRpmQrtBase::ReadParams() {
    // The channels come first: their Update passes through UpdateLeds, which could otherwise
    // overwrite the LED state restored below.
    int const children = CVyrModule::ReadParams();
    int own = 1;
    wchar_t const* const suffixes[] = {L"-Led A", L"-Led B"};
    for (int led = 0; led < 2; ++led) {
        CString const key = KeyPrefix() + suffixes[led];
        long long owner = m_ledOwners[led];
        long long byte = m_ledBytes[led];
        // One key holds two numbers: the owner, -1 to 3, and the LED byte, 0 to 0x7F. Unless both
        // are read, the LED keeps its present state and the failure becomes the result.
        int const first = fenwick::ReadSeaNumber(key, 0, -1, 3, owner);
        int const second = first == 1 ? fenwick::ReadSeaNumber(key, 1, 0, 0x7F, byte) : first;
        if (first != 1 || second != 1) {
            own = first != 1 ? first : second;
            continue;
        }
        if (fenwick::SystemConfigurationSea() == nullptr)
            continue;
        m_ledOwners[led] = static_cast<int>(owner);
        if (static_cast<uint8_t>(byte) != m_ledBytes[led])
            m_ledsChanged = true;
        m_ledBytes[led] = static_cast<uint8_t>(byte);
        bool const off = (byte & kLedOffBit) != 0;
        // Without an owner, channel 0 shows the value. Byte 0x23 with owner 2 makes channel 2 show
        // id 4 and the others none.
        unsigned const shown = owner < 0 ? 0u : static_cast<unsigned>(owner);
        for (unsigned other = 0; other < 4; ++other)
            ShowLedValue(other, led,
                         other == shown ? (off ? CVyrRpmQrtChannel::kLedOff : static_cast<int>(byte & 0x0F) + 1)
                                        : (off ? CVyrRpmQrtChannel::kLedOff : CVyrRpmQrtChannel::kLedNone));
    }
    UpdateActiveBits();
    return own != 1 ? own : children;
}

bool CVyrRpmQrtBase::ChangeConsequences(CVyrChangeConsequence& consequence) {
    bool layout = false;
    for (CVyrRpmQrtChannel* channel : m_channels)
        if (channel != nullptr)
            layout = channel->TakeLayoutChanged() || layout;
    return layout && consequence.SetSystemFlag(CVyrChangeConsequence::SystemLayoutChanged);
}

void CVyrRpmQrtBase::SendSettings() {
    // Has to come first: it decides whether the LED bytes may be written, which is tested further
    // down.
    SendMode();
    CVyrCommandIo* io = CommandIo();
    if (m_activeBitsToWrite && io != nullptr)
        io->WriteRegister(Address(), 8, m_activeBits);
    m_activeBitsToWrite = false;
    if (m_ledsChanged && m_ledWritingEnabled && io != nullptr)
        io->WriteRegisterValues(Address(), 15, m_ledBytes, 2);
    m_ledsChanged = false;
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrRpmQrtChannelSet* set = Set(i))
            set->SendSettings();
    SendReference();
}

void CVyrRpmQrtBase::InvalidateSettings() {
    m_activeBitsToWrite = true;
    m_ledsChanged = true;
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrRpmQrtChannelSet* set = Set(i))
            set->InvalidateSettings();
}

CString CVyrRpmQrtBase::Description() const {
    CString text = CVyrModule::Description();
    for (unsigned i = 0; i < 2; ++i)
        if (CVyrRpmQrtChannelSet* set = Set(i))
            text += (i == 0 ? L"\t" : L"\n\t\t") + set->Description();
    return text;
}

void CVyrRpmQrt25Family::SendReference() {
    auto* first = dynamic_cast<CVyrRpmQrt25ChannelSet*>(Set(0));
    auto* second = dynamic_cast<CVyrRpmQrt25ChannelSet*>(Set(1));
    if (first == nullptr || second == nullptr)
        return;
    // Both sets share register 205, so a change in one writes the flags of both. Reference on in
    // set 1 and attenuation on in set 0 give 2 + 4 = 6.
    if (first->ReferenceToBeWritten() || second->ReferenceToBeWritten()) {
        uint8_t const value =
            static_cast<uint8_t>((first->HighReferenceOn() ? 1 : 0) | (second->HighReferenceOn() ? 2 : 0) |
                                 (first->AttenuationOn() ? 4 : 0) | (second->AttenuationOn() ? 8 : 0));
        if (CommandIo() != nullptr)
            CommandIo()->WriteRegister(Address(), 205, value);
    }
    // Both marks are lowered together, since one write covers both sets.
    first->ReferenceWritten();
    second->ReferenceWritten();
}

// ---- QRT26 ----

CVyrRpmQrt26::CVyrRpmQrt26(CVyrCommandIo* io, unsigned slot, int address)
    : CVyrRpmQrt25Base(io, slot, address, Qrt26Type, true) {}

uint8_t CVyrRpmQrt26::ModeByte() const {
    // Linear with the encoder and error handling 2 gives 1 + 4 + 8 = 0x0D. The bit of value 2 is
    // left free for ResetPulse.
    uint8_t value = 0;
    if (m_mode == LinearMode)
        value |= 1;
    if (m_encoder)
        value |= 4;
    if (m_errorHandling == 1)
        value |= 0x18;
    else if (m_errorHandling == 2)
        value |= 0x08;
    return value;
}

void CVyrRpmQrt26::ShowModeValues() {
    // The shown values are set first, because the channels then refresh their display from them.
    m_modeShown = m_mode;
    m_errorShown = m_errorHandling;
    for (unsigned n = 0; n < 4; ++n)
        if (CVyrRpmQrtChannel* channel = TableChannel(n)) {
            channel->Mode().SyncFromBound();
            channel->ErrorHandling().SyncFromBound();
        }
}

void CVyrRpmQrt26::HandOverAnalysisSettings() {
    CVyrBox* box = Parent() != nullptr ? Box() : nullptr;
    // Without a box the analysis is given a frequency of 0.
    int const frequency = box != nullptr ? box->SamplingFrequency() : 0;
    for (unsigned i = 0; i < 2; ++i)
        if (auto* set = dynamic_cast<CVyrRpmQrt26ChannelSet*>(Set(i)))
            set->TakeAnalysisSettings(m_mode, frequency);
}

void CVyrRpmQrt26::TakeMode(int mode) {
    // The order matters: the signal lists depend on the new mode, the common source must be
    // selected from the rebuilt lists, and the display follows last.
    m_mode = mode;
    HandOverAnalysisSettings();
    for (unsigned i = 0; i < 2; ++i)
        if (auto* set = dynamic_cast<CVyrRpmQrt26ChannelSet*>(Set(i))) {
            for (unsigned c = 0; c < 2; ++c)
                if (CVyrRpmQrtChannel* channel = set->Channel(c))
                    channel->RebuildSignalList();
            if (mode == LinearMode)
                set->CoupleSources();
        }
    ShowModeValues();
}

bool CVyrRpmQrt26::ModuleParamChanged(CVyrRpmQrtChannel& channel, CGridParameter* parameter) {
    if (parameter == &channel.Mode()) {
        // The edited channel has already written its choice to the shared shown value. Outside 0
        // to 2 it is put back to the mode in force.
        int const mode = m_modeShown;
        if (mode < 0 || mode > 2) {
            ShowModeValues();
            return true;
        }
        // Compared before TakeMode, which overwrites m_mode.
        if (mode != m_mode)
            m_modeToWrite = true;
        TakeMode(mode);
        return true;
    }
    if (parameter == &channel.ErrorHandling()) {
        int const handling = m_errorShown;
        if (handling >= 0 && handling <= 2) {
            if (handling != m_errorHandling)
                m_modeToWrite = true;
            m_errorHandling = handling;
        }
        // Also reached with a value out of range; the display then returns to the setting in
        // force.
        ShowModeValues();
        return true;
    }
    return false;
}

void CVyrRpmQrt26::RevertToDefaults() {
    m_mode = RotaryMode;
    m_errorHandling = 0;
    m_modeToWrite = true;
    ShowModeValues();
    CVyrRpmQrt25Base::RevertToDefaults();
}

void CVyrRpmQrt26::ResetModule() {
    ResetPulse();
    CVyrRpmQrt25Base::ResetModule();
}

void CVyrRpmQrt26::ResetPulse() {
    if (CommandIo() == nullptr)
        return;
    uint8_t const mode = ModeByte();
    // Raises and lowers the bit of value 2 while the other mode bits stay: a mode byte of 0x05
    // goes out as 0x07 and then as 0x05.
    CommandIo()->WriteRegister(Address(), 206, static_cast<uint8_t>(mode | 2));
    CommandIo()->WriteRegister(Address(), 206, static_cast<uint8_t>(mode & ~2));
}

int CVyrRpmQrt26::ReadParams() {
    int const result = CVyrRpmQrt25Base::ReadParams();
    long long mode = m_mode;
    int const own = fenwick::ReadSeaNumber(KeyPrefix() + L"-Mode", 0, 0, 2, mode);
    // `mode` starts as the current one, so TakeMode and the write mark follow only a stored mode
    // that is new.
    if (own == 1 && mode != m_mode) {
        m_modeToWrite = true;
        TakeMode(static_cast<int>(mode));
    }
    return own != 1 ? own : result;
}

xmlnode CVyrRpmQrt26::ReadXml(xmlnode node) {
    xmlnode element = CVyrRpmQrt25Base::ReadXml(node);
    if (!element)
        return element;
    for (auto [name, value] : {std::pair{L"Mode", &m_mode}, std::pair{L"ErrorHandling", &m_errorHandling}}) {
        if (!fenwick::HasAttribute(element, name))
            continue;
        long long read = 0;
        // A value outside 0 to 2 is reported like unreadable text, and the present setting stays.
        // The other attribute is still read.
        if (!fenwick::IntAttribute(element, name, read) || read < 0 || read > 2) {
            fenwick::ReportBadSetting(Name() + L" " + name, fenwick::AttributeText(element, name));
            continue;
        }
        if (read != *value) {
            *value = static_cast<int>(read);
            m_modeToWrite = true;
        }
    }
    // Called even if the mode is unchanged, so that coupling and display fit what the base has
    // just read into the channels.
    TakeMode(m_mode);
    return element;
}

xmlnode CVyrRpmQrt26::WriteXml(xmlnode node) {
    xmlnode element = CVyrRpmQrt25Base::WriteXml(node);
    element.Attribute(L"Mode") = m_mode;
    element.Attribute(L"ErrorHandling") = m_errorHandling;
    return element;
}

bool CVyrRpmQrt26::ChangeConsequences(CVyrChangeConsequence& consequence) {
    bool added = CVyrRpmQrt25Base::ChangeConsequences(consequence);
    // A mode that has not been sent yet counts as a change of layout. SetSystemFlag stands before
    // `|| added` so that the flag is set in either case.
    if (m_modeToWrite)
        added = consequence.SetSystemFlag(CVyrChangeConsequence::SystemLayoutChanged) || added;
    return added;
}

void CVyrRpmQrt26::InvalidateSettings() {
    CVyrRpmQrt25Base::InvalidateSettings();
    m_modeToWrite = true;
}

void CVyrRpmQrt26::SendMode() {
    // Done even with no mode to write, since the sampling frequency may have changed since the
    // last send.
    HandOverAnalysisSettings();
    if (!m_modeToWrite)
        return;
    CVyrCommandIo* io = CommandIo();
    if (m_mode == RotaryMode) {
        m_ledWritingEnabled = true;
        if (io != nullptr)
            io->WriteRegister(Address(), 206, 0);
    } else if (m_mode == LinearMode) {
        CVyrBox* box = Parent() != nullptr ? Box() : nullptr;
        // Only a warning: the mode is written all the same. A missing box, whose frequency cannot
        // be checked, is warned about too.
        if (box == nullptr || box->SamplingFrequency() < 50)
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                          L"CVyrRpmQrt26::SendSettings(): Sampling frequency should be at least 50kHz for secure IE "
                          L"operation\n");
        // In linear mode SendSettings writes the LED bytes only with the encoder on; rotary mode
        // allows them again.
        m_ledWritingEnabled = m_encoder;
        if (m_encoder && io != nullptr) {
            // Replaces the two channel bits by 0 for the first LED and 1 for the second, keeping
            // divider and off bit. An LED byte of 0x23 becomes 0x03 here and 0x13 in the next
            // line.
            io->WriteRegister(Address(), 201, static_cast<uint8_t>((LedByte(0) & ~0x30) | 0x00));
            io->WriteRegister(Address(), 202, static_cast<uint8_t>((LedByte(1) & ~0x30) | 0x10));
        }
        if (io != nullptr)
            io->WriteRegister(Address(), 206, ModeByte());
    } else {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrRpmQrt26::SendSettings(): Unknown operation mode\n");
        if (io != nullptr)
            io->WriteRegister(Address(), 206, 0);
    }
    // Lowered for an unknown mode as well, so its warning is not repeated with each send.
    m_modeToWrite = false;
}
