// Key texts of the parameter instance: compact and readable forms of keys and part names.

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "platform/core/WinTypes.h"

namespace {

constexpr const wchar_t* kNil = L"(Nil)";
constexpr const wchar_t* kShowIdsSwitch = L"ShowIdsInDialogs";
constexpr unsigned kChannelMix = 2;
constexpr unsigned kChannelFix = 4;
constexpr unsigned kLocationFlagFix = 4;

// The id in brackets after the name, as the display mode asks.
CString PartText(int id, const wchar_t* name, CQtParamInstance::show_id_t show) {
    CString text = id == -1 ? kNil : name;
    if (show == CQtParamInstance::show_id_auto)
        show = text.IsEmpty() ? CQtParamInstance::show_id_always : CQtParamInstance::show_id_never;
    if (show != CQtParamInstance::show_id_always)
        return text;
    if (!text.IsEmpty())
        text += L' ';
    text.AppendFormat(L"[%d]", id);
    return text;
}

}  // namespace

bool CQtParamInstance::ShowIdsInDialogs() {
    CResourceSea* sea = CSeaBase::MessagesSea();
    return sea != nullptr && sea->LookupGetBool(kShowIdsSwitch, 0, false);
}

void CQtParamInstance::ShowIdsInDialogs(bool show) {
    if (CResourceSea* sea = CSeaBase::MessagesSea())
        sea->LookupBool(2, kShowIdsSwitch, show);
}

CString CQtParamInstance::FormatClavisText(const CClavis& key, std::bitset<6> parts) const {
    return FormatClavisText(QClavis(key.Field()), parts);
}

CString CQtParamInstance::FormatClavisText(const QClavis& key, std::bitset<6> parts) const {
    return FormatClavisText(key, ShowIdsInDialogs() ? show_id_always : show_id_auto, parts);
}

CString CQtParamInstance::FormatClavisText(const CClavis& key, show_id_t show, std::bitset<6> parts) const {
    return FormatClavisText(QClavis(key.Field()), show, parts);
}

CString CQtParamInstance::FormatClavisText(const QClavis& key, show_id_t show, std::bitset<6> parts) const {
    CString text;
    for (int part = 0; part < 6; ++part) {
        if (!parts.test(static_cast<size_t>(part)))
            continue;
        const CString partText = PartText(key.part[part], ClavisElementName(part, key.part[part]), show);
        if (!text.IsEmpty())
            text += L" / ";
        text += partText;
    }
    return text;
}

CString CQtParamInstance::FormatClavisTextNice(const CClavis& key, const wchar_t* sep) const {
    return FormatClavisTextNice(QClavis(key.Field()), sep);
}

CString CQtParamInstance::FormatClavisTextNice(const QClavis& key, const wchar_t* sep) const {
    CString instrParam;
    CString locaChan;
    FormatInstrParamText(instrParam, key);
    FormatLocaChanText(locaChan, key);
    CString text = key.part[0] == -1 ? kNil : ModeName(key.part[0]);
    text.AppendFormat(L" %ls %ls %ls %ls %ls ", sep, instrParam.GetString(), sep, locaChan.GetString(), sep);
    text += key.part[5] == -1 ? kNil : ApplicationSignalName(key.part[5]);
    return text;
}

const CString& CQtParamInstance::FormatInstrParamText(CString& out, int instrument, int parameter) const {
    if (instrument == -1)
        instrument = InstrumentParameterToInstrument(parameter);
    unsigned count = 0;
    for (const auto& row : InstrumentParam())
        if (row.second.InstrumentId == instrument)
            ++count;
    if (count < 2)
        out = InstrumentName(instrument);
    else
        out.Format(L"%ls %ls", InstrumentName(instrument), InstrumentParamName(parameter));
    return out;
}

const CString& CQtParamInstance::FormatInstrParamText(CString& out, const QClavis& key) const {
    return FormatInstrParamText(out, key.part[1], key.part[4]);
}

const CString& CQtParamInstance::FormatLocaChanText(CString& out, int location, int channel) const {
    const wchar_t* locationName = LocationName(location);
    const wchar_t* channelName = ChannelName(channel);
    const unsigned flags = ChannelResamplingType(channel);
    unsigned count = 0;
    for (const auto& row : ChannelProperty())
        if (row.second.ResamplingType == flags)
            ++count;

    if ((flags & kChannelFix) != 0 || flags == 0) {
        if (count >= 2)
            out.Format(L"%ls (%ls)", locationName, channelName);
        else {
            const auto property = LocationProperty().find(QIdx1(location));
            const bool namedByChannel = property != LocationProperty().end() &&
                                        (static_cast<unsigned>(property->second.LocationFlags) & kLocationFlagFix) == 0;
            out = namedByChannel ? channelName : locationName;
        }
    } else if ((flags & kChannelMix) != 0) {
        if (count >= 2)
            out.Format(L"%ls (%ls)", channelName, locationName);
        else
            out = channelName;
    } else
        out.Format(L"%ls %ls", locationName, channelName);
    return out;
}

const CString& CQtParamInstance::FormatLocaChanText(CString& out, const QClavis& key) const {
    return FormatLocaChanText(out, key.part[3], key.part[2]);
}

const wchar_t* CQtParamInstance::ClavisElementName(int part, int id) const {
    switch (part) {
    case 0: return ModeName(id);
    case 1: return InstrumentName(id);
    case 2: return ChannelName(id);
    case 3: return LocationName(id);
    case 4: return InstrumentParamName(id);
    case 5: return ApplicationSignalName(id);
    default: ASSERT(false); return nullptr;
    }
}
