/*
 * Rebuilds the list and the map of channel names together on each set, so that both hold the same
 * text for a channel. ChannelName picks the form of the name from the channel's coding flags, and
 * SignalName looks up one id, with a dash for a missing or empty name.
 */
#include "evaluation/SignalNames.h"

#include "Dunmere/QtParamInstance.h"
#include "Sibrant/Description.h"

#include <algorithm>

namespace {

wchar_t const kNoName[] = L"\u2014";
constexpr size_t kReserved = 32;

// A coded half of 0xFFFF stands for the id -1.
int CodedId(unsigned half) { return half == 0xFFFFu ? -1 : static_cast<int>(half); }

CString SignalName(CQtParamInstance const& params, int id) {
    wchar_t const* name = params.ApplicationSignalName(id);
    CString text = (name == nullptr || *name == L'\0') ? CString(kNoName) : CString(name);
    // The id follows the dash too, so a nameless signal 7 reads "— (7)".
    if (CQtParamInstance::ShowIdsInDialogs()) {
        CString suffix;
        suffix.Format(L" (%d)", id);
        text += suffix;
    }
    return text;
}

CString ChannelName(CQtParamInstance const& params, CYChannelDescription const& channel) {
    int const coding = channel.flags();
    // Tested first, so this flag wins when both are set.
    if ((coding & CYChannelDescription::flagNotNamedByAppSig) != 0)
        return CString(L"CAN");
    if ((coding & CYChannelDescription::flagTwoAppSigIds) != 0) {
        auto const pair = static_cast<unsigned>(channel.channel().AppSigId());
        // The upper half is the first signal: 0x0012FFFF gives the ids 18 and -1.
        return SignalName(params, CodedId(pair >> 16)) + L" | " + SignalName(params, CodedId(pair & 0xFFFFu));
    }
    return SignalName(params, channel.channel().AppSigId());
}

}  // namespace

CSignalNames::CSignalNames() { m_names.reserve(kReserved); }

// The entry -1 is absent here, since add_invalid cannot be called before this set.
CSignalNames::CSignalNames(CDescription const& description) : CSignalNames() { set(description); }

CSignalNames::CSignalNames(CSignalNames const& other)
    : m_names(other.m_names), m_map(other.m_map), m_addInvalid(other.m_addInvalid) {
    // Copying a vector need not copy its capacity, so the reserve is repeated.
    m_names.reserve(kReserved);
}

CSignalNames& CSignalNames::operator=(CSignalNames const& other) {
    if (this != &other) {
        m_names = other.m_names;
        m_map = other.m_map;
        m_addInvalid = other.m_addInvalid;
    }
    return *this;
}

CSignalNames::~CSignalNames() = default;

void CSignalNames::set(CDescription const& description) {
    CQtParamInstance const params;
    m_names.clear();
    m_names.reserve(kReserved);
    m_map.clear();
    if (m_addInvalid)
        m_map.emplace(-1, CString(kNoName));
    // The count is a field of the record: never more than its slots.
    unsigned const channels = std::min(description.YDims(), CDescription::POD::slots);
    for (unsigned i = 0; i < channels; ++i) {
        CString const name = ChannelName(params, description.Y(i));
        m_names.push_back(name);
        m_map.emplace(static_cast<int>(i), name);
    }
}
