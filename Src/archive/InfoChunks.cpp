/*
 * Reads, writes, fills and shows two small information chunks, one about the rotor of a channel
 * and its wheels, one about the order definition of a track. In both, the fields go back to
 * defaults first and are then filled either from the file by ReadChunk or from the parameter
 * database by FillDataContent, which takes its names from the curve that contains the chunk.
 * Reading goes through a window that ends with the chunk's own data, and a value missing there
 * leads to OwnDataShort. WriteChunk and ReadChunk must keep the same order of values. The track
 * chunk also derives its order texts from the definition.
 */
#include "archive/InfoChunks.h"

#include "archive/ChunkWindowFile.h"
#include "archive/CurveStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>

// Gives the class its runtime type, which the index's quick walk uses to find the
// channel-information object, and lets it be created without arguments.
IMPLEMENT_DYNCREATE(CChannelInfoChunk, CStoreModule)
IMPLEMENT_DYNCREATE(CTrackInfoChunk, CStoreModule)

namespace {

constexpr int kInfoIconEmpty = 39;
constexpr int kInfoIconFilled = 66;
constexpr wchar_t kInfoArrow = 0x2192;

// Values go out byte by byte in little-endian order, so the file does not depend on the byte order
// of the machine.
void InfoChunkPut16(CFile& file, uint16_t value) {
    uint8_t bytes[2];
    platform::le::PutU16(bytes, value);
    file.Write(bytes, 2);
}

void InfoChunkPutF32(CFile& file, float value) {
    uint8_t bytes[4];
    platform::le::PutF32(bytes, value);
    file.Write(bytes, 4);
}

// On a short read the value is left as it was and the caller decides what to do.
bool InfoChunkGet16(CFile& file, uint16_t& value) {
    uint8_t bytes[2];
    if (file.Read(bytes, 2) < 2)
        return false;
    value = platform::le::GetU16(bytes);
    return true;
}

bool InfoChunkGetF32(CFile& file, float& value) {
    uint8_t bytes[4];
    if (file.Read(bytes, 4) < 4)
        return false;
    value = platform::le::GetF32(bytes);
    return true;
}

CString InfoChunkFormat(wchar_t const* format, double value) {
    CString text;
    text.Format(format, value);
    return text;
}

// One item of an order definition: factor and offset.
struct InfoOrderItem {
    // An item stands for factor * base order + offset: factor 2 and offset 0.5 give 6.5 at a base
    // order of 3.
    double factor = 0;
    double offset = 0;
};

// Reads a number at p ("%f"); the position moves behind the characters it took.
bool InfoReadNumber(wchar_t const*& p, double& value) {
    wchar_t* end = nullptr;
    // wcstod passes over leading white space. Where it finds no number it gives 0 and leaves `end`
    // at the start, so the position stays put.
    value = std::wcstod(p, &end);
    if (end == p)
        return false;
    p = end;
    return true;
}

}  // namespace

// ---- CChannelInfoChunk ----

CChannelInfoChunk::CChannelInfoChunk() : CStoreModule("ChnI") {}

// Leaves m_reserved alone, because ReadChunk has already read it when it calls this. ResetContent
// clears it separately.
void CChannelInfoChunk::ResetFields() {
    m_ratio = 1;
    m_invRatio = 1;
    m_rotorType = '?';
    m_rotorName.Empty();
    m_wheelCount = 0;
    for (Wheel& wheel : m_wheels)
        wheel = Wheel();
}

void CChannelInfoChunk::ResetContent() {
    HabeDatenErhalten(false);
    m_reserved = 0;
    ResetFields();
}

// Returns a reference, so an index outside the wheels in use needs a text that outlives the call.
CString const& CChannelInfoChunk::RadName(unsigned i) const {
    static const CString none;
    return i < m_wheelCount ? m_wheels[i].name : none;
}

float CChannelInfoChunk::RadOrdnung(unsigned i) const { return i < m_wheelCount ? m_wheels[i].order : 0.0f; }

// The vector only grows; m_wheelCount says how many entries count. Entries behind it are blanked
// as well, so a later larger count finds no old wheels.
void CChannelInfoChunk::RadInfosVorbereiten(unsigned short count) {
    if (m_wheels.size() < count)
        m_wheels.resize(count);
    m_wheelCount = count;
    for (Wheel& wheel : m_wheels)
        wheel = Wheel();
}

int CChannelInfoChunk::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    InfoChunkPut16(file, 1);
    InfoChunkPut16(file, m_reserved);
    // The number of floats that follow. Only the ratio is stored; its inverse is worked out again
    // on reading.
    InfoChunkPut16(file, 1);
    InfoChunkPutF32(file, m_ratio);
    const uint8_t type = uint8_t(m_rotorType);
    file.Write(&type, 1);
    TextSchreiben(m_rotorName, file, 0);
    // More than 65000 wheels are written as none. The loop runs on the same number, so the count
    // in the file fits the entries behind it.
    const uint16_t wheels = m_wheelCount > 65000 ? 0 : m_wheelCount;
    InfoChunkPut16(file, wheels);
    for (unsigned i = 0; i < wheels; ++i) {
        TextSchreiben(m_wheels[i].name, file, 0);
        InfoChunkPutF32(file, m_wheels[i].order);
    }
    return withSubchunks ? WriteSubchunks(file) : 1;
}

// KanalInfoPasst in the index's quick walk checks this same layout without an object, so a change
// of the format has to be made in both.
int CChannelInfoChunk::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    CChunkWindowFile own(file, OwnDataEnd());
    uint16_t version = 0;
    if (!InfoChunkGet16(own, version) || !InfoChunkGet16(own, m_reserved))
        return OwnDataShort(file);
    if (version >= 2)
        RaiseUnknownVersion();
    ResetFields();
    uint16_t floats = 0;
    if (!InfoChunkGet16(own, floats))
        return OwnDataShort(file);
    // Floats after the first are read and dropped. They still have to be consumed, or the type
    // byte would be taken from the middle of them.
    for (unsigned i = 0; i < floats; ++i) {
        float value = 0;
        if (!InfoChunkGetF32(own, value))
            return OwnDataShort(file);
        if (i == 0)
            m_ratio = value;
    }
    // A ratio of 0 has no inverse and gets 1; a ratio of 0.5 gives 2.
    m_invRatio = m_ratio != 0 ? 1.0f / m_ratio : 1.0f;
    uint8_t type = 0;
    uint16_t wheels = 0;
    if (own.Read(&type, 1) < 1 || !TextLesenGanz(m_rotorName, own, CP_UTF8) || !InfoChunkGet16(own, wheels))
        return OwnDataShort(file);
    m_rotorType = char(type);
    if (m_rotorName.GetLength() > int(kMaxText))
        m_rotorName = m_rotorName.Left(kMaxText);
    // Each wheel takes at least its text count and its order.
    if (wheels > BytesLeft(own) / 8)
        return OwnDataShort(file);
    // Sizes the vector before the loop writes into it. It comes after the check against the bytes
    // left, so a false count does not allocate wheels the data cannot hold.
    RadInfosVorbereiten(wheels);
    for (unsigned i = 0; i < wheels; ++i) {
        if (!TextLesenGanz(m_wheels[i].name, own, CP_UTF8) || !InfoChunkGetF32(own, m_wheels[i].order))
            return OwnDataShort(file);
        if (m_wheels[i].name.GetLength() > int(kMaxText))
            m_wheels[i].name = m_wheels[i].name.Left(kMaxText);
    }
    // Set only once the own data has been read in full; the returns for short data above do not
    // get here.
    HabeDatenErhalten(true);
    SetBitmapId(m_rotorName.IsEmpty() ? kInfoIconEmpty : kInfoIconFilled);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

// The chunk counts as filled even without a containing curve; its fields then keep their defaults.
void CChannelInfoChunk::FillDataContent() {
    HabeDatenErhalten(true);
    ResetFields();
    auto const* curve = dynamic_cast<CQuinterStore const*>(ContainerModule());
    if (curve != nullptr)
        KanalInfosBeschaffen(curve->Chan(), curve->Mode(), curve->Location());
}

// Looks up the rotor data by the names of channel, mode and location. It may stop at several
// points, and what was set until then stays: a name the database does not know leaves the rotor
// name set, type '?' and ratio 1.
void CChannelInfoChunk::KanalInfosBeschaffen(CString const& channel, CString const& mode, CString const& location) {
    ResetFields();
    CQtParamInstance db;
    const int channelId = db.ChannelId(channel);
    const int modeId = db.ModeId(mode);
    const int locationId = db.LocationId(location);
    m_rotorName = location;
    if (channelId == -1 || modeId == -1 || locationId == -1)
        return;
    const unsigned type = db.ChannelResamplingType(channelId);
    // The bits are tested by rank: 4 wins over the others and gives 'F' with ratio 1 and no
    // wheels, 2 gives 'M' even together with 1, and 1 alone gives 'S'. So 6 is 'F', 3 is 'M', and
    // 0 stays '?'.
    if (type & 4u) {
        m_rotorType = 'F';
        return;
    }
    if ((type & 1u) && !(type & 2u))
        m_rotorType = 'S';
    else if (type & 2u)
        m_rotorType = 'M';
    else
        return;
    m_ratio = std::fabs(db.RotorFrequencyRelativeToSpeedSourceRotor(modeId, locationId));
    // A ratio of 0 is taken as a failed query. The ratio falls back to 1 and no wheels are
    // entered, while the type set above remains.
    if (m_ratio == 0) {
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"Archive ChannelInfoChunk: 'RotorFrequencyRelativeToSpeedSourceRotor' failed for %s [%d] in %s "
                      L"[%d]\n",
                      location, locationId, mode, modeId);
        m_ratio = m_invRatio = 1;
        return;
    }
    const int speedInfo = db.SpeedInfoOfRotor(modeId, locationId);
    if (CResourceSea* application = CSeaBase::ApplicationSea();
        application && application->IsListEntry(L"Drehzahlquellen-Referenzrotoren")) {
        CResourceList list(application, L"Drehzahlquellen-Referenzrotoren");
        // The first line whose column 0 matches the speed information decides; column 2 names the
        // reference rotor, with -1 for none.
        for (bool more = list.GotoHead(); more; more = list.GotoNext()) {
            CResourceEntry& line = *list.GetCurrentLine();
            if (line.GetIntFb(0, -1) != speedInfo)
                continue;
            const int reference = line.GetIntFb(2, -1);
            if (reference != -1) {
                // The ratio is taken relative to the reference rotor: 3.0 for this rotor and 1.5
                // for the reference give 2.0. If the reference yields 0, the ratio stays
                // undivided.
                const float q = std::fabs(db.RotorFrequencyRelativeToSpeedSourceRotor(modeId, reference));
                if (q != 0)
                    m_ratio /= q;
                else
                    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                                  L"Archive ChannelInfoChunk querying ref.ratio: %s\n", L"Illegal Arguments");
            }
            break;
        }
    }
    // Worked out only now, since the division by the reference may have changed the ratio.
    m_invRatio = m_ratio != 0 ? 1.0f / m_ratio : 1.0f;
    const auto range = db.OrderSourceRange(modeId, channelId, locationId);
    const size_t sources = size_t(std::distance(range.first, range.second));
    if (sources == 0)
        return;
    // The wheel count is an unsigned short, so the number of sources is capped before the
    // conversion; the loop below stops at the same count.
    RadInfosVorbereiten(uint16_t(std::min<size_t>(sources, 65535)));
    unsigned i = 0;
    for (auto it = range.first; it != range.second && i < m_wheelCount; ++it, ++i) {
        const int source = it->second.Ref;
        // LocationName may give null for a source, which becomes an empty name.
        m_wheels[i].name = db.LocationName(source) ? db.LocationName(source) : L"";
        m_wheels[i].order = db.BaseOrder(modeId, source);
        if (m_rotorType != 'M')
            continue;
        // For type 'M' the base order is scaled by the ratio to the generating rotor: 30 with a
        // ratio of 0.5 becomes 15. Other types keep the base order unchanged.
        const float g = std::fabs(db.FrequencyRatioToGeneratingRotor(modeId, locationId, source));
        if (g == 0) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"Archive ChannelInfoChunk: No base oder for order source %s [%d] on rotor %s [%d] in %s "
                          L"[%d], %s [%d].\n",
                          m_wheels[i].name, source, location, locationId, mode, modeId, channel, channelId);
            // One missing ratio drops the whole list and not just this wheel. The message comes
            // first because it still uses the wheel's name.
            m_wheelCount = 0;
            return;
        }
        m_wheels[i].order *= g;
    }
}

CString CChannelInfoChunk::InfoLines() const {
    // An empty rotor name is the sign that nothing was loaded, whatever the other fields hold.
    if (m_rotorName.IsEmpty())
        return L"Keine Rotor-Information geladen.";
    CString text;
    if (m_wheelCount == 0)
        text.Format(L"%s: Ratio %6.3f, keine Räder", m_rotorName, double(m_ratio));
    else if (m_wheelCount == 1)
        text.Format(L"%s: Ratio %6.3f, %u Rad", m_rotorName, double(m_ratio), unsigned(m_wheelCount));
    else
        text.Format(L"%s: Ratio %6.3f, %u Räder", m_rotorName, double(m_ratio), unsigned(m_wheelCount));
    for (unsigned i = 0; i < m_wheelCount; ++i) {
        CString line;
        line.Format(L"\n      %s (%6.3f)", m_wheels[i].name, double(m_wheels[i].order));
        text += line;
    }
    return text;
}

void CChannelInfoChunk::OnPopupDialog() { AfxMessageBox(InfoText() + L"\n\n" + InfoLines(), MB_ICONINFORMATION); }

// ---- CTrackInfoChunk ----

CTrackInfoChunk::CTrackInfoChunk() : CStoreModule("ChnI") {}

// Like its counterpart above it does not touch m_reserved, which ReadChunk has read before the
// call. With both trigger values at 0 there is no trigger.
void CTrackInfoChunk::ResetFields() {
    m_baseOrderName = L"-";
    m_baseOrderValue = 1;
    m_baseOrderAbsolute = 0;
    m_refRotor.Empty();
    m_orderDef.Empty();
    m_orderValues.Empty();
    m_orderCentres.Empty();
    m_asIntervals = false;
    m_dataName.Empty();
    m_triggerStart = m_triggerEnd = 0;
}

void CTrackInfoChunk::ResetContent() {
    HabeDatenErhalten(false);
    m_reserved = 0;
    ResetFields();
}

// Sets the inputs and then works out the order texts from them, so the texts always fit the
// definition. The absolute base order and the trigger are not changed here.
void CTrackInfoChunk::SetOrderSource(CString const& baseOrderName, float baseOrderValue, CString const& orderDef,
                                     bool asIntervals, CString const& dataName) {
    m_baseOrderName = baseOrderName;
    m_baseOrderValue = baseOrderValue;
    // Cut before the calculation, so the texts are derived from the same definition that is
    // stored.
    m_orderDef = orderDef.Left(kMaxText);
    m_asIntervals = asIntervals;
    m_dataName = dataName;
    OrdnungenBerechnen();
}

void CTrackInfoChunk::SetTrigger(float start, float end) {
    m_triggerStart = start;
    m_triggerEnd = end;
}

void CTrackInfoChunk::SetAbsoluteBaseOrder(float absolute, CString const& refRotor) {
    m_baseOrderAbsolute = absolute;
    m_refRotor = refRotor;
}

// Splits the definition at ';' into items of the form H, factor, sign, letter, offset, and writes
// the resulting orders as text. "H1-O0.5;H1+O0.5" at a base order of 10 gives the items (1, -0.5)
// and (1, +0.5), hence the band from 9.50 to 10.50 with its centre at 10.00.
void CTrackInfoChunk::OrdnungenBerechnen() {
    const double base = m_baseOrderValue;
    std::vector<InfoOrderItem> items;
    bool harmonic = false;
    wchar_t const* p = m_orderDef.GetString();
    // Leading blanks are passed before the loop, so a definition of blanks alone yields no item
    // and ends in the default text below.
    while (std::iswspace(*p))
        ++p;
    while (*p && int(items.size()) < kMaxOrderItems) {
        while (std::iswspace(*p))
            ++p;
        InfoOrderItem item;
        double sign = 1;
        if (*p == L'H') {
            ++p;
            // "Hx" stands for a series of harmonics: the factor is 1 and the flag makes the output
            // below repeat.
            if (*p == L'x' || *p == L'X') {
                item.factor = 1;
                harmonic = true;
                ++p;
            } else {
                InfoReadNumber(p, item.factor);
            }
            if (*p == L'-')
                sign = -1;
            // The character behind the factor is taken as the sign and passed, so an offset
            // letter needs a sign in front of it.
            if (*p && *p != L';')
                ++p;
        }
        // The letter may also stand without an H part: "O5" gives factor 0 and offset 5, an order
        // that does not depend on the base.
        if (*p == L'O' || *p == L'M' || *p == L'F') {
            ++p;
            double offset = 0;
            if (InfoReadNumber(p, offset))
                item.offset = offset * sign;
        }
        // An item in which nothing was recognised is added too, as 0 and 0, and so keeps its place
        // in the pairing below.
        items.push_back(item);
        while (*p && *p != L';')
            ++p;
        if (*p == L';')
            ++p;
    }
    m_orderValues.Empty();
    m_orderCentres.Empty();
    if (items.empty()) {
        m_orderValues = InfoChunkFormat(L"H1 = %4.1f", base);
        m_orderCentres = m_orderValues;
        return;
    }
    if (items.size() == 1) {
        const double v = items[0].factor * base + items[0].offset;
        // A single harmonic item lists the multiples 0 to 5: "Hx" at a base order of 2 gives 0, 2,
        // 4, 6, 8 and 10.
        if (harmonic)
            for (int j = 0; j <= 5; ++j)
                m_orderValues += InfoChunkFormat(L"%5.2f; ", j * v);
        else
            m_orderValues = InfoChunkFormat(L"%5.2f", v);
        m_orderCentres = m_orderValues;
        return;
    }
    // Items are taken in pairs as lower and upper limit, and an odd last one is left out: 5 items
    // make 2 bands. For harmonics the repeats are bounded by 12 items in all, so one pair runs 6
    // times and two pairs 3 times.
    const size_t used = items.size() / 2 * 2;
    const int repeats = harmonic ? int(12 / used) : 1;
    for (int k = 1; k <= repeats; ++k) {
        for (size_t i = 0; i < used; i += 2) {
            // Only the factor part grows with k; the offset is the same for each harmonic.
            const double lower = items[i].factor * base * k + items[i].offset;
            const double upper = items[i + 1].factor * base * k + items[i + 1].offset;
            CString band;
            band.Format(L"[%5.2f; %5.2f] ", lower, upper);
            m_orderValues += band;
            m_orderCentres += InfoChunkFormat(L"%5.2f; ", (lower + upper) * 0.5);
        }
    }
}

int CTrackInfoChunk::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    // Version 2 differs only by the two trigger values at the end. Without a trigger version 1 is
    // written.
    const bool trigger = m_triggerStart != 0 || m_triggerEnd != 0;
    InfoChunkPut16(file, trigger ? 2 : 1);
    InfoChunkPut16(file, m_reserved);
    TextSchreiben(m_baseOrderName, file, 0);
    InfoChunkPutF32(file, m_baseOrderValue);
    TextSchreiben(m_orderDef, file, 0);
    const uint8_t intervals = m_asIntervals ? 1 : 0;
    file.Write(&intervals, 1);
    TextSchreiben(m_orderValues, file, 0);
    CString centres = m_orderCentres;
    // The format has no field of its own for the absolute base order and its rotor, so they travel
    // as a suffix of the centres text. It goes on a copy, so the member stays without it and a
    // second writing does not add it twice.
    if (m_baseOrderAbsolute != 0) {
        CString suffix;
        suffix.Format(L" (\u2192 %g @ %s)", double(m_baseOrderAbsolute), m_refRotor);
        centres += suffix;
    }
    TextSchreiben(centres, file, 0);
    TextSchreiben(m_dataName, file, 0);
    if (trigger) {
        InfoChunkPutF32(file, m_triggerStart);
        InfoChunkPutF32(file, m_triggerEnd);
    }
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CTrackInfoChunk::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    CChunkWindowFile own(file, OwnDataEnd());
    uint16_t version = 0;
    if (!InfoChunkGet16(own, version) || !InfoChunkGet16(own, m_reserved))
        return OwnDataShort(file);
    if (version > 2)
        RaiseUnknownVersion();
    ResetFields();
    uint8_t intervals = 0;
    if (!TextLesenGanz(m_baseOrderName, own, CP_UTF8) || !InfoChunkGetF32(own, m_baseOrderValue) ||
        !TextLesenGanz(m_orderDef, own, CP_UTF8) || own.Read(&intervals, 1) < 1 ||
        !TextLesenGanz(m_orderValues, own, CP_UTF8) || !TextLesenGanz(m_orderCentres, own, CP_UTF8) ||
        !TextLesenGanz(m_dataName, own, CP_UTF8))
        return OwnDataShort(file);
    // Version 1 ends before these values, and the trigger then keeps the zeros from ResetFields.
    if (version >= 2 && (!InfoChunkGetF32(own, m_triggerStart) || !InfoChunkGetF32(own, m_triggerEnd)))
        return OwnDataShort(file);
    m_asIntervals = intervals != 0;
    for (CString* text : {&m_baseOrderName, &m_orderDef, &m_orderValues, &m_orderCentres, &m_dataName})
        *text = text->Left(kMaxText);
    const int arrow = m_orderCentres.Find(kInfoArrow);
    // Takes the suffix from WriteChunk apart again. In " 6.00 (→ 2.5 @ R1)" the arrow is at index
    // 7: the number behind it gives 2.5, the text two places after the '@' without its closing
    // bracket gives "R1", and the first 7 - 2 = 5 characters give back " 6.00". An arrow nearer
    // the start is left in the text.
    if (arrow > 3) {
        double absolute = 0;
        wchar_t const* number = m_orderCentres.GetString() + arrow + 1;
        if (InfoReadNumber(number, absolute))
            m_baseOrderAbsolute = float(absolute);
        const int at = m_orderCentres.Find(L'@', arrow);
        if (at >= 0) {
            m_refRotor = m_orderCentres.Mid(at + 2);
            m_refRotor = m_refRotor.Left(std::max(0, m_refRotor.GetLength() - 1));
        }
        m_orderCentres = m_orderCentres.Left(arrow - 2);
    }
    HabeDatenErhalten(true);
    SetBitmapId(m_orderDef.IsEmpty() ? kInfoIconEmpty : kInfoIconFilled);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

void CTrackInfoChunk::FillDataContent() {
    ResetFields();
    HabeDatenErhalten(true);
    auto const* curve = dynamic_cast<CQuinterStore const*>(ContainerModule());
    if (curve == nullptr)
        return;
    CQtParamInstance db;
    const int modeId = db.ModeId(curve->Mode());
    const int channelId = db.ChannelId(curve->Chan());
    const int locationId = db.LocationId(curve->Location());
    const int instrumentId = db.InstrumentId(curve->Instrument());
    const int parameterId = db.InstrumentParamId(curve->Parameter(), instrumentId);
    // An unknown channel counts as type 0, and the data name then begins with the location.
    const unsigned type = channelId >= 0 ? db.ChannelResamplingType(channelId) : 0u;
    CString baseName = curve->Location();
    float baseValue = db.BaseOrder(modeId, locationId);
    CString dataName;
    dataName.Format(L"%s %s", (type & 6u) ? curve->Chan() : curve->Location(), curve->Parameter());
    // Gives an empty text where the parameter has no entry under the index, so the callers need no
    // test of their own.
    auto calc = [&](int index) -> CString {
        const auto entry = db.IpCalcParameter().find(QIdx2(parameterId, index));
        return entry == db.IpCalcParameter().end() ? CString() : CString(entry->second.Val);
    };
    const CString orderDef = calc(3);
    int intervals = 0;
    // With an empty text swscanf assigns nothing, so the flag stays 0. The temporary text lives
    // until the call is over.
    std::swscanf(calc(2).GetString(), L"%d", &intervals);
    int rotor = -1;
    // A rotor given by the parameter replaces the curve's location as the source of the base
    // order; without one, or with -1, the location stays.
    if (std::swscanf(calc(4).GetString(), L"%d", &rotor) == 1 && rotor != -1) {
        baseName = db.LocationName(rotor) ? db.LocationName(rotor) : L"";
        baseValue = db.BaseOrder(modeId, rotor);
    }
    // Called last because it works out the order texts from the values gathered above.
    SetOrderSource(baseName, baseValue, orderDef, intervals != 0, dataName);
}

CString CTrackInfoChunk::InfoLines() const {
    CString trigger;
    if (m_triggerStart != 0 || m_triggerEnd != 0)
        trigger.Format(L"Trigger %g --> %g", double(m_triggerStart), double(m_triggerEnd));
    // Without an order definition only the trigger can be shown, or the note that there is
    // nothing.
    if (m_orderDef.IsEmpty())
        return trigger.IsEmpty() ? CString(L"Keine Pegelverlaufs-Zusatzinformationen vorhanden.") : trigger;
    CString text;
    text.Format(L"%s (%4.1f = %5.2f)\n%s", m_baseOrderName, double(m_baseOrderValue), double(m_baseOrderAbsolute),
                m_orderDef);
    if (m_asIntervals)
        text += L" [I]";
    // The values text holds the bands or single orders. The centres are added only for intervals,
    // as the alternative way to read them.
    text += L"\n= " + m_orderValues;
    if (m_asIntervals)
        text += L" bzw. " + m_orderCentres;
    if (!trigger.IsEmpty())
        text += L"\n" + trigger;
    text += L"\n--> '" + m_dataName + L"'";
    return text;
}

void CTrackInfoChunk::OnPopupDialog() { AfxMessageBox(InfoText() + L"\n\n" + InfoLines(), MB_ICONINFORMATION); }
