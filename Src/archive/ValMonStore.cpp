#include "archive/ValMonStore.h"

#include "archive/CairnelStrings.h"
#include "archive/ChunkWindowFile.h"
#include "archive/GtrChunkInfo.h"
#include "archive/InfoChunks.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>

IMPLEMENT_DYNCREATE(CGtrVMCStore, CCurveStore)
IMPLEMENT_DYNCREATE(CGtrVMSStore, CQuinterStore)
IMPLEMENT_DYNCREATE(CGtrValMonStore, CChunkStore)
IMPLEMENT_DYNCREATE(CSigNDChunkStore, CStoreModule)

namespace {

// Field widths in bytes on file, terminator included. The short width serves the container's
// directory and the old spectrogram layout, the long one the current names. ValMonGetField sizes
// its buffer by the long width, so a wider field would be refused there.
constexpr unsigned kValMonShortField = 12;
constexpr unsigned kValMonNameField = 40;

// Says once, until a spectrogram reads again, that old spectrograms were left out.
std::atomic<bool> g_tooOldWarningArmed{true};

void ValMonPutU32(CFile& file, uint32_t value) {
    uint8_t bytes[4];
    platform::le::PutU32(bytes, value);
    file.Write(bytes, 4);
}

bool ValMonGetU32(CFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (file.Read(bytes, 4) < 4)
        return false;
    value = platform::le::GetU32(bytes);
    return true;
}

// A zero-terminated UTF-8 field of `width` bytes, the text cut at a character boundary.
void ValMonPutField(CFile& file, wchar_t const* text, unsigned width) {
    // One byte is kept back so that the field always ends in a zero. With a width of 12 at most 11
    // bytes of text remain: six umlauts take 12 bytes, so five of them (10 bytes) are stored and
    // the rest of the field is zeros.
    const std::string utf8 = platform::CutUtf8(platform::WideToUtf8(text ? text : L""), width - 1);
    std::vector<char> field(width, 0);
    std::memcpy(field.data(), utf8.data(), utf8.size());
    file.Write(field.data(), width);
}

// The caller's buffer must hold CQuinterStore::kNameChars characters; longer text is cut to fit.
// On a short read it returns false and leaves the buffer as it was. lastByte receives the raw
// final byte of the field, which old spectrogram chunks use for their flags.
bool ValMonGetField(CFile& file, wchar_t* text, unsigned width, char* lastByte = nullptr) {
    char field[kValMonNameField] = {};
    if (width > sizeof field || file.Read(field, width) < width)
        return false;
    if (lastByte)
        *lastByte = field[width - 1];
    // strnlen stops at the field's width, so a field that is filled without a terminator is still
    // read within its bounds.
    const std::wstring wide = platform::Utf8ToWide(std::string_view(field, strnlen(field, width)));
    const size_t kept = std::min<size_t>(wide.size(), CQuinterStore::kNameChars - 1);
    std::wmemcpy(text, wide.c_str(), kept);
    text[kept] = 0;
    return true;
}

// A null text counts as an empty one, so callers may mix the two.
bool ValMonEqual(wchar_t const* a, wchar_t const* b) { return std::wcscmp(a ? a : L"", b ? b : L"") == 0; }

}  // namespace

// ---- CGtrVMCStore ----

CGtrVMCStore::CGtrVMCStore() : CCurveStore("GtVC") {
    m_typeCode = 2;
    m_preallocationMask = BitCurve | BitLimit | BitPairs | BitLimitPolygon;
    m_versionAlwaysStored = false;
    m_maxVersion = 3;
    m_kindText = L"Messkurven";
    m_internalName = L"VMC";
}

void CGtrVMCStore::Create(CString const& name, CModule* parent) {
    CCurveStore::Create(name, parent);
    SetInstrument(CairnelLoadString(cairnel_text::TrackingCurves));
    // A track info that already hangs below this module is taken over, so that a repeated Create
    // does not add a second one.
    m_trackInfo = dynamic_cast<CTrackInfoChunk*>(SubModules().FindModule(nullptr, RUNTIME_CLASS(CTrackInfoChunk), 0));
    if (m_trackInfo != nullptr)
        return;
    auto info = std::make_unique<CTrackInfoChunk>();
    info->SetUserIfName(UserIfName() + L" Track Info");
    info->SetBitmapId(66);
    info->SetTopModule(TopModule());
    info->SetParent(this);
    info->Create(name + L"-TrackInfo", this);
    // The unique_ptr gives up the object before AddModule takes it into the tree; m_trackInfo is
    // only a plain pointer to it from then on.
    m_trackInfo = info.release();
    AddModule(m_trackInfo);
}

// Version 0 chunks hold two labels on file but count as four when not reading; all later versions
// have five.
int CGtrVMCStore::NrLabels(int reading) const { return m_version != 0 ? 5 : (reading ? 2 : 4); }

void CGtrVMCStore::OrdnungenEingeben(int first, int second, float const orders[kOrders], int const numbers[kOrders]) {
    m_first = first;
    m_second = second;
    std::copy(orders, orders + kOrders, m_orders);
    std::copy(numbers, numbers + kOrders, m_orderNumbers);
}

// Expects kOrders floats, then kOrders integers if withNumbers is set, then the two values of
// m_first and m_second. The members are filled as the parts arrive, so after a false return the
// table may be partly new.
bool CGtrVMCStore::ReadOrderTable(CFile& file, bool withNumbers) {
    uint8_t bytes[4 * kOrders];
    if (file.Read(bytes, sizeof bytes) < sizeof bytes)
        return false;
    for (int i = 0; i < kOrders; ++i)
        m_orders[i] = platform::le::GetF32(bytes + 4 * i);
    if (withNumbers) {
        if (file.Read(bytes, sizeof bytes) < sizeof bytes)
            return false;
        for (int i = 0; i < kOrders; ++i)
            m_orderNumbers[i] = int32_t(platform::le::GetU32(bytes + 4 * i));
    } else {
        // A table without order numbers leaves none of an earlier track's behind.
        std::fill(m_orderNumbers, m_orderNumbers + kOrders, 0);
    }
    uint32_t first = 0, second = 0;
    if (!ValMonGetU32(file, first) || !ValMonGetU32(file, second))
        return false;
    m_first = int32_t(first);
    m_second = int32_t(second);
    return true;
}

void CGtrVMCStore::WriteOrderTable(CFile& file) {
    // Both tables go out in one block: the orders first, then their numbers, so number i stands at
    // byte 4 * (kOrders + i). ReadOrderTable reads the same bytes in two steps, and the two must
    // stay in line.
    uint8_t bytes[8 * kOrders];
    for (int i = 0; i < kOrders; ++i) {
        platform::le::PutF32(bytes + 4 * i, m_orders[i]);
        platform::le::PutU32(bytes + 4 * (kOrders + i), uint32_t(m_orderNumbers[i]));
    }
    file.Write(bytes, sizeof bytes);
    ValMonPutU32(file, uint32_t(m_first));
    ValMonPutU32(file, uint32_t(m_second));
}

int CGtrVMCStore::ReadLabels(CFile& file, CStoreLabel* label) {
    if (m_version >= 1) {
        if (!CCurveStore::ReadLabels(file, label) || !ReadOrderTable(file, true))
            return 0;
        // The flags word exists from version 2 on. Version 1 succeeds without reading it, and
        // ReadCurveData then takes the flags from m_channelTail.
        return m_version < 2 || ValMonGetU32(file, m_trackFlags) ? 1 : 0;
    }
    // Version 0: two labels of the whole set; the names without a label (instrument, parameter,
    // sensor) stay empty, whatever the directory gave.
    CStoreLabel old = *label;
    // The copy shares the caller's text buffers, so the labels still arrive there, while the
    // reduced count stays local to this call.
    old.count = 2;
    if (!ReadLabelsStat(file, &old, &m_channelTail, UnicodeVersion()) || !ReadOrderTable(file, false))
        return 0;
    // In version 0 the location does not stand among the labels but in a 40-byte field behind the
    // order table, so it can only be read after both.
    return ValMonGetField(file, label->location, kValMonNameField) ? 1 : 0;
}

int CGtrVMCStore::WriteLabels(CFile& file, CStoreLabel* label) {
    CCurveStore::WriteLabels(file, label);
    WriteOrderTable(file);
    ValMonPutU32(file, m_trackFlags);
    return 1;
}

int CGtrVMCStore::WriteChunk(CFile& file, int withSubchunks) {
    // The version must be set before the base class writes the chunk: from 2 on, ReadLabels
    // expects the flags word that WriteLabels puts behind the order table.
    m_version = 2;
    m_trackFlags = 0;
    if (m_contentMask != 0) {
        // Curve and limit are flagged when they are missing, pairs and limit polygon when they are
        // present. A value of 0 therefore means a curve and a limit without polygons; content of
        // BitCurve alone gives FlagNoLimit.
        m_trackFlags |= (m_contentMask & BitCurve) ? 0u : uint32_t(FlagNoCurve);
        m_trackFlags |= (m_contentMask & BitLimit) ? 0u : uint32_t(FlagNoLimit);
        m_trackFlags |= (m_contentMask & BitPairs) ? uint32_t(FlagPairs) : 0u;
        m_trackFlags |= (m_contentMask & BitLimitPolygon) ? uint32_t(FlagLimitPolygon) : 0u;
    }
    return CCurveStore::WriteChunk(file, withSubchunks);
}

int CGtrVMCStore::ReadCurveData(CFile& file) {
    // An empty mask has to stay empty: flags of 0 would otherwise turn it into a curve and a limit
    // that are not in the chunk.
    if (m_contentMask != 0) {
        // Before version 2 the flags are the low byte of m_channelTail. The cast to unsigned char
        // keeps a set top bit from spreading into the higher bits of the flags.
        if (m_version < 2)
            m_trackFlags = static_cast<unsigned char>(m_channelTail);
        m_contentMask = ((m_trackFlags & FlagNoCurve) ? 0u : uint32_t(BitCurve)) |
                        ((m_trackFlags & FlagNoLimit) ? 0u : uint32_t(BitLimit)) |
                        ((m_trackFlags & FlagPairs) ? uint32_t(BitPairs) : 0u) |
                        ((m_trackFlags & FlagLimitPolygon) ? uint32_t(BitLimitPolygon) : 0u);
    }
    return CCurveStore::ReadCurveData(file);
}

int CGtrVMCStore::WriteOneCurve(CFile& file, CSigCurveExt* curve, CSigPairs const* pairs) {
    if (!CCurveStore::WriteOneCurve(file, curve, pairs))
        return 0;
    // Only plain curves carry the 12-byte trailer of minimum, maximum and date; polygons end with
    // the base class's data. ReadOneCurve makes the same distinction, since a trailer missed or
    // read in excess would shift everything that follows.
    if (pairs == nullptr) {
        uint8_t trailer[12];
        platform::le::PutF32(trailer, m_curve->VMin());
        platform::le::PutF32(trailer + 4, m_curve->VMax());
        platform::le::PutF32(trailer + 8, m_curve->Date());
        file.Write(trailer, sizeof trailer);
    }
    return 1;
}

int CGtrVMCStore::ReadOneCurve(CFile& file, CSigCurveExt* curve, wchar_t const* name, wchar_t const* xUnit,
                               wchar_t const* yUnit, CSigPairs* pairs) {
    // The trailer stands directly behind the base class's data, so the base read has to succeed
    // before the position is right for it.
    if (!CCurveStore::ReadOneCurve(file, curve, name, xUnit, yUnit, pairs))
        return 0;
    if (pairs == nullptr) {
        uint8_t trailer[12];
        if (file.Read(trailer, sizeof trailer) < sizeof trailer)
            return 0;
        curve->SetVMinMax(platform::le::GetF32(trailer), platform::le::GetF32(trailer + 4));
        std::memcpy(&curve->Date(), trailer + 8, 4);
    }
    return 1;
}

// Null arguments leave the object in question as it was but without its content bit, since both
// masks are built anew here. Curves count only if valid after copying.
void CGtrVMCStore::FillDataContent(CSigPairs const* pairs, CSigPairs const* limitPairs, CSigCurve const* curve,
                                   CSigCurve const* limitCurve) {
    // A mode that begins with a dot does not mark the chunk as having received data, although its
    // content is copied all the same.
    if (Mode()[0] != L'.')
        m_dataReceived = true;
    m_contentMask = m_loadedMask = 0;
    if (curve) {
        *m_curve = *curve;
        if (m_curve->IsValid()) {
            m_contentMask |= BitCurve;
            m_loadedMask |= BitCurve;
        }
    }
    if (limitCurve) {
        *m_limit = *limitCurve;
        if (m_limit->IsValid()) {
            m_contentMask |= BitLimit;
            m_loadedMask |= BitLimit;
        }
    }
    if (pairs) {
        *m_pairs = *pairs;
        // The polygon is handed m_curve to form its curve in, so it comes after the plain curve.
        // Valid pairs alone give BitPairs as content but BitCurve as loaded; the limit polygon
        // does the same with BitLimit.
        m_pairs->KurveBilden(m_curve.get(), true);
        if (m_pairs->Gueltig()) {
            m_contentMask |= BitPairs;
            m_loadedMask |= BitCurve;
        }
    }
    if (limitPairs) {
        *m_limitPolygon = *limitPairs;
        m_limitPolygon->KurveBilden(m_limit.get(), true);
        if (m_limitPolygon->Gueltig()) {
            m_contentMask |= BitLimitPolygon;
            m_loadedMask |= BitLimit;
        }
    }
    if (m_trackInfo)
        m_trackInfo->FillDataContent();
}

bool CGtrVMCStore::HatTrackInfo() const { return m_trackInfo && !m_trackInfo->OrderDef().IsEmpty(); }
// Triggers count as present as soon as either end differs from 0.
bool CGtrVMCStore::HatTriggerInfo() const {
    return m_trackInfo && (m_trackInfo->TriggerStart() != 0 || m_trackInfo->TriggerEnd() != 0);
}
// Without a track info, as before Create, these getters return an empty text, false or 0, so a
// caller can't tell a missing track info from one with such values.
CString CGtrVMCStore::TInfoBaseOrderName() const { return m_trackInfo ? m_trackInfo->BaseOrderName() : CString(); }
CString CGtrVMCStore::TInfoOrderDef() const { return m_trackInfo ? m_trackInfo->OrderDef() : CString(); }
CString CGtrVMCStore::TInfoRefRotor() const { return m_trackInfo ? m_trackInfo->RefRotor() : CString(); }
CString CGtrVMCStore::TInfoOrdnungsWerte() const { return m_trackInfo ? m_trackInfo->OrderValues() : CString(); }
CString CGtrVMCStore::TInfoOrdnungsWerteIK() const { return m_trackInfo ? m_trackInfo->OrderValuesIK() : CString(); }
CString CGtrVMCStore::TInfoDatenName() const { return m_trackInfo ? m_trackInfo->DataName() : CString(); }
bool CGtrVMCStore::TInfoAlsIntervalle() const { return m_trackInfo && m_trackInfo->AlsIntervalle(); }
float CGtrVMCStore::TInfoBaseOrderValue() const { return m_trackInfo ? m_trackInfo->BaseOderValue() : 0.0f; }
float CGtrVMCStore::TInfoBaseOderAbsolute() const { return m_trackInfo ? m_trackInfo->BaseOderAbsolute() : 0.0f; }
float CGtrVMCStore::TInfoTriggerStart() const { return m_trackInfo ? m_trackInfo->TriggerStart() : 0.0f; }
float CGtrVMCStore::TInfoTriggerEnd() const { return m_trackInfo ? m_trackInfo->TriggerEnd() : 0.0f; }

// ---- CGtrVMSStore ----

CGtrVMSStore::CGtrVMSStore() : CQuinterStore("GtVs") {}

CGtrVMSStore::~CGtrVMSStore() = default;

void CGtrVMSStore::Create(CString const& name, CModule* parent) {
    CQuinterStore::Create(name, parent);
    m_curves = std::make_unique<CSigCurveArray>();
    m_limits = std::make_unique<CSigCurveArray>();
}

// May run before Create, when the arrays do not exist yet, hence the test on m_limits.
void CGtrVMSStore::ResetContent() {
    HabeDatenErhalten(false);
    m_hasData = 0;
    if (m_limits)
        *m_limits = CSigCurveArray();
}

// Either array may be null and then keeps its former content; the object counts as filled in both
// cases. Create must have made the arrays.
void CGtrVMSStore::FillDataContent(CSigCurveArray const* curves, CSigCurveArray const* limits) {
    HabeDatenErhalten(true);
    m_hasData = 1;
    if (curves)
        *m_curves = *curves;
    if (limits)
        *m_limits = *limits;
}

void CGtrVMSStore::Zuordnen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                            wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    // The cuts to 39 and 38 characters are made on copies, so the caller's texts are untouched;
    // null becomes an empty text. The name shown is built from the texts as stored: channel "A"
    // and mode "B" give "A in B".
    SetMode(std::wstring(mode ? mode : L"").substr(0, 39).c_str());
    SetChan(std::wstring(channel ? channel : L"").substr(0, 38).c_str());
    SetLocation(location);
    SetInstrument(instrument);
    SetParameter(parameter);
    SetSensor(sensor);
    CString display;
    display.Format(L"%s in %s", Chan(), Mode());
    SetUserIfName(display);
}

// Mode and channel must be equal. The other names decide only if the caller gives one and this
// object has one: an own location "1" matches null and "1" but not "2", while an empty own
// location matches anything.
bool CGtrVMSStore::GehoertZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                             wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) const {
    if (!ValMonEqual(mode, Mode()) || !ValMonEqual(channel, Chan()))
        return false;
    auto fits = [](wchar_t const* given, wchar_t const* own) { return !given || !own[0] || ValMonEqual(given, own); };
    return fits(location, Location()) && fits(instrument, Instrument()) && fits(parameter, Parameter()) &&
           fits(sensor, Sensor());
}

void CGtrVMSStore::ChunkInfoSetzen(CGtrDataChunkInfo* info) const {
    info->m_startInFile = StartImFile();
    info->m_kind = CGtrDataChunkInfo::SpectrogramArray;
    info->m_content = int32_t(m_hasData);
    info->m_mode = Mode();
    info->m_channel = Chan();
    // Location, instrument and parameter get fixed texts here, not this object's own names.
    // FindeVms therefore searches for such a record by mode and channel alone.
    info->m_location = L"Spectrogram";
    info->m_instrument = L"Spectrogram";
    info->m_parameter = L"-";
}

// Compares the two short fields behind the chunk header with this object's mode and channel. The
// position is put back whatever the result, so the chunk can still be read from its start.
int CGtrVMSStore::TestReadChunk(CFile& file) {
    const uint64_t start = file.GetPosition();
    int result = 0;
    if (ReadChunkInfo(file)) {
        wchar_t mode[kNameChars], channel[kNameChars];
        if (ValMonGetField(file, mode, kValMonShortField) && ValMonGetField(file, channel, kValMonShortField))
            result = GehoertZu(mode, channel) ? 1 : 0;
    }
    file.Seek(LONGLONG(start), CFile::begin);
    return result;
}

int CGtrVMSStore::WriteChunk(CFile& file, int withSubchunks) {
    // The start has to be noted before the header moves the position on.
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    // The marker stands where older chunks have the first bytes of the mode text; by it ReadChunk
    // tells the two layouts apart.
    ValMonPutU32(file, kMarker);
    const bool withLimits = m_hasData && m_limits->ALen() > 0;
    m_flags = uint8_t(kDataVersion | (withLimits ? kWithLimits : 0));
    // The flags byte is widened with its sign, so 0x81 would be stored as 0xFFFFFF81. ReadChunk
    // keeps only the low byte and gets 0x81 back.
    ValMonPutU32(file, uint32_t(int32_t(int8_t(m_flags))));
    for (wchar_t const* name : {Mode(), Chan(), Instrument(), Location(), Parameter(), Sensor()})
        ValMonPutField(file, name, kValMonNameField);
    ValMonPutU32(file, m_dataReceived ? 1 : 0);
    if (m_dataReceived) {
        m_curves->DateiExport(file);
        if (withLimits)
            m_limits->DateiExport(file);
    }
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CGtrVMSStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    // The window ends where the nested chunks begin, so a damaged name or array cannot draw its
    // bytes from them; a read beyond it counts as cut short.
    CChunkWindowFile own(file, OwnDataEnd());
    uint32_t marker = 0;
    if (!ValMonGetU32(own, marker))
        return OwnDataShort(file);
    if (marker == kMarker) {
        uint32_t flags = 0;
        if (!ValMonGetU32(own, flags))
            return OwnDataShort(file);
        m_flags = uint8_t(flags);
        // With the limit bit masked out the version remains. Equal and lower versions are
        // accepted, a higher one is raised as an exception regardless of the throw switch.
        if ((m_flags & ~kWithLimits) > kDataVersion)
            RaiseUnknownVersion();
        for (int element :
             {ElementMode, ElementChannel, ElementInstrument, ElementLocation, ElementParameter, ElementSensor})
            if (!ValMonGetField(own, m_names[element], kValMonNameField))
                return OwnDataShort(file);
    } else {
        // No marker: the four bytes just read already belong to the mode text, so the position
        // goes back before the field is read whole.
        file.Seek(-4, CFile::current);
        char last = 0;
        if (!ValMonGetField(own, m_names[ElementMode], kValMonShortField) ||
            !ValMonGetField(own, m_names[ElementChannel], kValMonShortField, &last))
            return OwnDataShort(file);
        // In the old layout the last byte of the 12-byte channel field holds the flags. If it is
        // 0, no further names follow and the other names stay as they were; otherwise three
        // follow, and the parameter, which is not stored, becomes "Max".
        m_flags = uint8_t(last);
        if (m_flags != 0) {
            for (int element : {ElementInstrument, ElementLocation, ElementSensor})
                if (!ValMonGetField(own, m_names[element], kValMonNameField))
                    return OwnDataShort(file);
            SetParameter(L"Max");
        }
    }
    if (!ValMonGetU32(own, m_hasData))
        return OwnDataShort(file);
    // Without m_readCurves the curves are passed over and the object counts as having received
    // nothing, but m_hasData still tells that the file holds some.
    if (m_hasData && m_readCurves) {
        int error = 0;
        if (!m_curves->DateiImport(own, error)) {
            if (error == CSigCurveArray::importVersionTooNew) {
                CString message;
                message.Format(L"Spectrogram %s %s data format too new", Mode(), Chan());
                Raise(CStorageException::UnknownVersion, message);
            }
            if (error != CSigCurveArray::importNotAnArray)
                return OwnDataShort(file);
            // An array of the old format is left out; the chunk counts as read.
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine,
                          L"The spectrogram '%s %s' was not read because the data format is too old.\n", Mode(),
                          Chan());
            // The exchange lets the general warning through once for a run of outdated arrays; the
            // next array that is read successfully arms it again. The line naming the spectrogram
            // appears each time.
            if (g_tooOldWarningArmed.exchange(false))
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"Some spectrograms were not read because their data format is too old; an older "
                              L"build of the viewer program can show them.\n");
            *m_curves = CSigCurveArray();
            // Counting as received although empty, the object is not parked by
            // VmsInhaltBereinigen. The failed import leaves no usable position, so reading goes on
            // from the chunk's end.
            HabeDatenErhalten(true);
            MoveToEnd(file);
            return ReadSubchunks(file);
        }
        g_tooOldWarningArmed = true;
        HabeDatenErhalten(true);
        if (m_flags & kWithLimits) {
            if (!m_limits->DateiImport(own, error))
                return OwnDataShort(file);
        } else {
            *m_limits = CSigCurveArray();
        }
    } else {
        HabeDatenErhalten(false);
    }
    // Without curves the whole chunk is passed over, nested chunks included. Otherwise any own
    // data left unread is skipped, so that ReadSubchunks starts on a chunk header.
    if (!m_readCurves)
        MoveToEnd(file);
    else
        AdvanceToSubchunk(file);
    SetBitmapId(87);
    return ReadSubchunks(file);
}

void CGtrVMSStore::OnPopupDialog() {
    CString text;
    // The curve array is looked at only when data was received.
    if (!m_dataReceived)
        text.Format(L"Spektrogramme zu %s:\nChunklänge: %u, Start: %I64u\nKeine Kurve enthalten.", UserIfName(),
                    ChunkLength(), (unsigned long long)StartImFile());
    else
        text.Format(L"Spektrogramme zu %s:\nChunklänge: %u, Start: %I64u\nKurven: %s [%d].", UserIfName(),
                    ChunkLength(), (unsigned long long)StartImFile(), m_curves->Name(), int(m_curves->ALen()));
    AfxMessageBox(text, MB_ICONINFORMATION);
}

// ---- CGtrValMonStore ----

CGtrValMonStore::CGtrValMonStore() : CChunkStore("GtVS") {}

CGtrValMonStore::~CGtrValMonStore() = default;

void CGtrValMonStore::Create(CString const& name, CModule* parent) {
    CChunkStore::Create(name, parent);
    m_spectrogramText = CairnelLoadString(cairnel_text::Spectra);
}

int CGtrValMonStore::NrLabels(int) const { return (m_containerVersion & VyrMeasurement) ? 5 : 3; }

// Unless it is a Vyr measurement, the container has channel and mode in the reverse order on file.
// Swapping the two pointers makes the base class read each text into the right buffer, and
// swapping back restores the caller's record even after a failed read.
int CGtrValMonStore::ReadLabels(CFile& file, CStoreLabel* label) {
    const bool swap = !(m_containerVersion & VyrMeasurement);
    if (swap)
        std::swap(label->mode, label->channel);
    const int result = CChunkStore::ReadLabels(file, label);
    if (swap)
        std::swap(label->mode, label->channel);
    return result;
}

int CGtrValMonStore::WriteLabels(CFile& file, CStoreLabel* label) {
    const bool swap = !(m_containerVersion & VyrMeasurement);
    if (swap)
        std::swap(label->mode, label->channel);
    const int result = CChunkStore::WriteLabels(file, label);
    if (swap)
        std::swap(label->mode, label->channel);
    return result;
}

// The bit decides both the number of labels and their order, so it has to be set before labels are
// read or written.
void CGtrValMonStore::IstVyrMessung(bool vyr) {
    if (vyr)
        m_containerVersion |= VyrMeasurement;
    else
        m_containerVersion &= ~uint32_t(VyrMeasurement);
}

int CGtrValMonStore::WriteChunk(CFile& file, int withSubchunks) {
    // The bit must match the list before the base class writes the chunk, since WriteExtraData
    // leaves out the directory when the container version is 0.
    if (m_spectrograms.IsEmpty())
        m_containerVersion &= ~uint32_t(WithSpectrograms);
    else
        m_containerVersion |= WithSpectrograms;
    return CChunkStore::WriteChunk(file, withSubchunks);
}

int CGtrValMonStore::WriteExtraData(CFile& file) {
    if (m_containerVersion == 0)
        return 1;
    // The directory is a count followed by 24 bytes for each spectrogram, channel before mode;
    // ReadExtraData relies on that order.
    ValMonPutU32(file, uint32_t(m_spectrograms.GetCount()));
    for (POSITION pos = StartVMSs(); pos;) {
        CGtrVMSStore* spectrogram = NaechstesVMS(pos);
        ValMonPutField(file, spectrogram->Chan(), kValMonShortField);
        ValMonPutField(file, spectrogram->Mode(), kValMonShortField);
    }
    return 1;
}

int CGtrValMonStore::ReadExtraData(CFile& file) {
    if (m_containerVersion == 0)
        return 1;
    uint32_t count = 0;
    if (!ValMonGetU32(file, count))
        return 0;
    const uint64_t left = file.GetLength() > file.GetPosition() ? file.GetLength() - file.GetPosition() : 0;
    // Refuses a count the rest of the file cannot hold before any object is made for it. With 100
    // bytes left there is room for 4 entries of 24 bytes, so a count of 5 fails.
    if (count > left / (2 * kValMonShortField))
        return 0;
    for (uint32_t i = 0; i < count; ++i) {
        wchar_t channel[CQuinterStore::kNameChars], mode[CQuinterStore::kNameChars];
        if (!ValMonGetField(file, channel, kValMonShortField) || !ValMonGetField(file, mode, kValMonShortField))
            return 0;
        // The index serves as a provisional location. Two entries with the same mode and channel
        // get "0" and "1", do not match each other in GehoertZu and so become two objects; a chunk
        // that stores its location replaces it when read.
        LiefereVmsZu(mode, channel, std::to_wstring(i).c_str(), nullptr, nullptr, nullptr);
    }
    return 1;
}

int CGtrValMonStore::ScanSubModules(CFile& file, CModuleList& list, int* found) {
    (void)list;
    // The curves are asked first, and the spectrograms only if no curve took the chunk and they
    // are wanted. Both scans use this container's own lists, not the one passed in.
    const int result = CChunkStore::ScanSubModules(file, m_curves, found);
    if (*found || !m_readSpectrograms)
        return result;
    return CChunkStore::ScanSubModules(file, m_spectrograms, found);
}

// Takes the object out of both lists before the spare list becomes its owner; left in either, it
// could be found or deleted while it waits for reuse.
void CGtrValMonStore::ParkSpectrogram(CGtrVMSStore* spectrogram) {
    m_spectrograms.RemoveModule(spectrogram);
    RemoveModule(spectrogram);
    spectrogram->ResetContent();
    m_spectrogramSpares.emplace_back(spectrogram);
}

void CGtrValMonStore::ResetContent() {
    CChunkStore::ResetContent();
    // Ends because each call takes the head off the list.
    while (!m_spectrograms.IsEmpty())
        ParkSpectrogram(static_cast<CGtrVMSStore*>(m_spectrograms.GetHead()));
}

void CGtrValMonStore::VmsInhaltBereinigen() {
    // Collected first and parked afterwards, because parking removes entries from the list that
    // the loop is walking through.
    std::vector<CGtrVMSStore*> empty;
    for (POSITION pos = StartVMSs(); pos;) {
        CGtrVMSStore* spectrogram = NaechstesVMS(pos);
        if (!spectrogram->DatenErhalten())
            empty.push_back(spectrogram);
    }
    for (CGtrVMSStore* spectrogram : empty)
        ParkSpectrogram(spectrogram);
}

CGtrVMSStore* CGtrValMonStore::NaechstesVMS(POSITION& pos) const {
    return static_cast<CGtrVMSStore*>(m_spectrograms.GetNextModule(pos));
}

CGtrVMSStore* CGtrValMonStore::FindeVms(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                        wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    for (POSITION pos = StartVMSs(); pos;) {
        CGtrVMSStore* spectrogram = NaechstesVMS(pos);
        if (spectrogram->GehoertZu(mode, channel, location, instrument, parameter, sensor))
            return spectrogram;
    }
    return nullptr;
}

CGtrVMSStore* CGtrValMonStore::FindeVms(CGtrDataChunkInfo const* info) {
    return FindeVms(info->m_mode, info->m_channel, nullptr, nullptr, nullptr, nullptr);
}

CGtrVMSStore* CGtrValMonStore::LiefereVmsZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                            wchar_t const* instrument, wchar_t const* parameter,
                                            wchar_t const* sensor) {
    // Returns the first match, so asking twice with the same names gives the same object; a new
    // one is set up only if none fits.
    if (CGtrVMSStore* found = FindeVms(mode, channel, location, instrument, parameter, sensor))
        return found;
    CGtrVMSStore* spectrogram = nullptr;
    if (m_spectrogramSpares.empty()) {
        spectrogram = new CGtrVMSStore;
        spectrogram->SetUserIfName(L"VMS");
        spectrogram->SetBitmapId(68);
        spectrogram->SetTopModule(TopModule());
        spectrogram->SetParent(this);
        spectrogram->Create(L"VMS", this);
    } else {
        // A spare kept its parent, icon and name from its first use, so only the names of its data
        // and the throw switch, set below for both cases, need renewing.
        spectrogram = m_spectrogramSpares.front().release();
        m_spectrogramSpares.pop_front();
    }
    spectrogram->Zuordnen(mode, channel, location, instrument, parameter, sensor);
    spectrogram->ExceptionsWerfen(ExceptionsWerfen());
    AddModule(spectrogram);
    m_spectrograms.AddModule(spectrogram);
    return spectrogram;
}

CGtrVMCStore* CGtrValMonStore::LiefereVmcZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                            wchar_t const* instrument, wchar_t const* parameter,
                                            wchar_t const* sensor) {
    // The cast is unchecked: this and the following methods rely on the container's curve list
    // holding CGtrVMCStore objects only.
    return static_cast<CGtrVMCStore*>(LiefereKurveZu(mode, channel, location, instrument, parameter, sensor));
}

CGtrVMCStore* CGtrValMonStore::LiefereVmcZu(CQuinterMFC const& key) {
    return static_cast<CGtrVMCStore*>(LiefereKurveZu(key));
}

CGtrVMCStore* CGtrValMonStore::LiefereVmcZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location) {
    return LiefereVmcZu(mode, channel, location, L"", L"", L"");
}

CGtrVMCStore* CGtrValMonStore::FindeVmc(CGtrDataChunkInfo const* info) {
    return static_cast<CGtrVMCStore*>(FindeKurve(info));
}

CGtrVMCStore* CGtrValMonStore::FindeVmc(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                        wchar_t const* instrument, wchar_t const* parameter) {
    return static_cast<CGtrVMCStore*>(FindeKurve(mode, channel, location, instrument, parameter, nullptr));
}

CGtrVMCStore* CGtrValMonStore::FindeVmc(wchar_t const* mode, wchar_t const* channel, wchar_t const* location) {
    return static_cast<CGtrVMCStore*>(FindeKurve(mode, channel, location, nullptr, nullptr, nullptr));
}

CGtrVMCStore* CGtrValMonStore::NaechstesVMC(POSITION& pos) const {
    return static_cast<CGtrVMCStore*>(NaechsteKurve(pos));
}

// ---- CSigNDChunkStore ----

CSigNDChunkStore::CSigNDChunkStore() : CStoreModule("SNDC") {}

CString const& CSigNDChunkStore::InfoText() const {
    // The returned reference points to one text per thread, shared by all objects of this class,
    // so it holds only until the next call on the same thread.
    static thread_local CString text;
    text = CStoreModule::InfoText() + L"\n\nND data not supported.";
    return text;
}

int CSigNDChunkStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    auto const* main = dynamic_cast<CGtrChunkStore const*>(TopModule());
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"Measurement %s, %s (%s): ND data not supported.\n",
                  main ? main->ZeitText() : CString(), main ? main->SerienNr() : CString(),
                  main ? main->TeilName() : CString());
    // The line above is printed for every such chunk, the general notice once in the life of the
    // program.
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true))
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"This measurement contains n-dimensional data that this program does not show; an older "
                      L"build of the viewer program can show it.\n");
    // Moving to the end and returning 1 makes the chunk count as read, so the chunks after it are
    // still reached.
    MoveToEnd(file);
    return 1;
}

// Writes the chunk header alone, with neither data nor nested chunks, whatever the second argument
// says.
int CSigNDChunkStore::WriteChunk(CFile& file, int) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    return 0;
}
