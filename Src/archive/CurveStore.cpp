/*
 * Writes curves with their limits and references as chunks of an archive and reads them back. A
 * container chunk carries a directory with the names of its curves, and the curve chunks follow as
 * its subchunks; reading the directory finds or creates one curve object for an entry before that
 * curve's own data arrives. Both kinds of chunk use the same label routines and read their own
 * data through a window that ends where the nested chunks begin. The version is read first, since
 * it can decide how many names follow. Curves taken out of a container are parked and used again
 * for later entries.
 */
#include "archive/CurveStore.h"

#include "archive/CairnelStrings.h"
#include "archive/ChunkWindowFile.h"
#include "archive/CurveWindows.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/InfoChunks.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <unordered_map>

// The DYNAMIC classes carry run-time type information only. The two DYNCREATE classes can also be
// created through their CRuntimeClass, which is why they need a constructor without arguments.
IMPLEMENT_DYNAMIC(CQuinterStore, CStoreModule)
IMPLEMENT_DYNAMIC(CCurveStore, CQuinterStore)
IMPLEMENT_DYNAMIC(CChunkStore, CStoreModule)
IMPLEMENT_DYNCREATE(CGtrMCCStore, CCurveStore)
IMPLEMENT_DYNCREATE(CGtrCurveStore, CChunkStore)

namespace {

// Widths in bytes of the text fields in the file, the closing zero included. They are part of the
// format: the writer and the reader both step by them, so a changed value makes existing archives
// unreadable.
constexpr unsigned kCurveShortField = 12;
constexpr unsigned kCurveLongField = 40;
// Instrument and sensor share one block of 40 bytes. With a sensor the instrument has bytes 0 to
// 24, byte 25 stays zero as its end, the sensor has bytes 26 to 38, and byte 39 is 1. Without a
// sensor the instrument may take 38 bytes and byte 39 is 0.
constexpr unsigned kCurveBlock = 40;
constexpr unsigned kCurveBlockSensorAt = 26;
constexpr unsigned kCurveBlockInstrumentWithSensor = 25;
// A unit has 10 bytes in the file, so 9 characters of code page 1252 and a zero; longer units go
// through the unit table, see WriteUnitField.
constexpr unsigned kCurveUnitField = 10;
constexpr unsigned kCurveUnitChars = 99;
constexpr unsigned kCurvePreallocValues = 600;

// Null counts as an empty text, so a name that was not given equals one that is empty. Callers
// that want null to mean "any" must test for it before they call this.
bool CurveStoreEqual(wchar_t const* a, wchar_t const* b) { return std::wcscmp(a ? a : L"", b ? b : L"") == 0; }

// The six names of a curve (mode, channel, location, instrument, parameter, sensor), viewed where
// they are held: the directory of a container is matched to its curves through them.
struct CurveStoreNames {
    // Views only: a key is good as long as the curve or buffer behind it lives and keeps its
    // names. Renaming a curve while a table holds its key would break the table.
    std::wstring_view names[6];
    bool operator==(CurveStoreNames const& other) const {
        return std::equal(std::begin(names), std::end(names), std::begin(other.names));
    }
};
struct CurveStoreNamesHash {
    // Built from the same six views that the comparison uses, so equal keys get equal hashes. The
    // factor 31 makes the position count: the same text as mode or as channel gives different
    // hashes.
    size_t operator()(CurveStoreNames const& key) const {
        size_t hash = 0;
        for (std::wstring_view name : key.names)
            hash = hash * 31 + std::hash<std::wstring_view>()(name);
        return hash;
    }
};
// The names of a curve a search compares: mode and channel always, the others where their bit
// (2 to 5) is in `given`; the rest are left empty.
CurveStoreNames CurveStoreNamesOf(CCurveStore const& curve, unsigned given) {
    CurveStoreNames key{
        {curve.Mode(), curve.Chan(), curve.Location(), curve.Instrument(), curve.Parameter(), curve.Sensor()}};
    // Bits 2 to 5 stand for location, instrument, parameter and sensor. With given = 20 (bits 2
    // and 4) location and parameter are kept, while instrument and sensor are blanked so that they
    // cannot keep two keys apart.
    for (unsigned i = 2; i < 6; ++i)
        if ((given & (1u << i)) == 0)
            key.names[i] = {};
    return key;
}

// Copies at most kNameChars - 1 characters and the end; the rest of the field stays as it was
// (wcsncpy zero-filled all of it, six fields for every curve read).
void CurveStoreCopyName(wchar_t* to, wchar_t const* from) {
    // Null gives length 0 and so an empty name. The move, unlike a plain copy, also allows source
    // and target to overlap, as when a name is set from itself.
    const size_t length = from ? wcsnlen(from, CQuinterStore::kNameChars - 1) : 0;
    if (length > 0)
        std::wmemmove(to, from, length);
    to[length] = 0;
}

// Turns a field from the file into a wide text that always ends with a zero. The text stops at the
// first zero byte or at the field's end, so a completely filled field needs no zero of its own. At
// most maxChars - 1 characters are kept; maxChars must be at least 1.
void CurveStoreDecode(char const* bytes, size_t size, bool utf8, wchar_t* out, unsigned maxChars) {
    const size_t length = strnlen(bytes, size);
    // Plain ASCII reads the same in UTF-8 and code page 1252: widened in place, without the
    // conversion's strings (most names are ASCII, and every curve has six of them).
    if (std::all_of(bytes, bytes + length, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        const size_t kept = std::min<size_t>(length, maxChars - 1);
        for (size_t i = 0; i < kept; ++i)
            out[i] = wchar_t(static_cast<unsigned char>(bytes[i]));
        out[kept] = 0;
        return;
    }
    const std::string_view text(bytes, length);
    std::wstring wide =
        utf8 || CStoreModule::CodePage() == CP_UTF8 ? platform::Utf8ToWide(text) : platform::Cp1252ToWide(text);
    if (wide.size() >= maxChars)
        wide.resize(maxChars - 1);
    std::wmemcpy(out, wide.c_str(), wide.size() + 1);
}

// Numbers stand in the file with the low byte first, whatever the machine's own order: 1 is
// written as 01 00 00 00.
void CurveStoreWriteU32(CFile& file, uint32_t value) {
    uint8_t bytes[4];
    platform::le::PutU32(bytes, value);
    file.Write(bytes, 4);
}

// False when fewer than four bytes are left; the value then stays as it was.
bool CurveStoreReadU32(CFile& file, uint32_t& value) {
    uint8_t bytes[4];
    if (file.Read(bytes, 4) < 4)
        return false;
    value = platform::le::GetU32(bytes);
    return true;
}

// Null when the topmost module is no main chunk, for example for a store that is used outside an
// archive. Callers have to test for it.
CMainChunkStore* CurveStoreMainChunk(CModule const* module) {
    return dynamic_cast<CMainChunkStore*>(module->TopModule());
}

}  // namespace

// ---- CQuinterStore ----

CQuinterStore::CQuinterStore(char const* type) : CStoreModule(type) {}

// An index above 5 gives an empty text here and is ignored in SetClavisElement, so neither call
// touches memory outside the six names.
wchar_t const* CQuinterStore::ClavisElement(unsigned index) const { return index < 6 ? m_names[index] : L""; }

void CQuinterStore::SetClavisElement(unsigned index, wchar_t const* text) {
    if (index < 6)
        CurveStoreCopyName(m_names[index], text);
}

// Gives "channel" or "channel,sensor". The text lives in a member buffer, so the next call
// overwrites it, and it is cut to the length of a name.
wchar_t* CQuinterStore::ChanPlusSensor() {
    if (Sensor()[0] == 0) {
        CurveStoreCopyName(m_chanPlusSensor, Chan());
    } else {
        std::wstring joined = std::wstring(Chan()) + L"," + Sensor();
        CurveStoreCopyName(m_chanPlusSensor, joined.c_str());
    }
    return m_chanPlusSensor;
}

// Joins mode, instrument, parameter, location, channel and sensor with bullets. Empty names keep
// their bullet, so there are always five before any cut: a lone mode "Mix" gives "Mix" and five
// bullets. The result is cut to size - 1 characters and closed with a zero; with size 0 the buffer
// is not touched.
wchar_t* CQuinterStore::FormatClavisText(wchar_t* buffer, unsigned size) const {
    if (size == 0)
        return buffer;
    std::wstring text = Mode();
    for (wchar_t const* name : {Instrument(), Parameter(), Location(), Chan(), Sensor()})
        text += std::wstring(1, wchar_t(0x2022)) + name;
    text.resize(std::min<size_t>(text.size(), size - 1));
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return buffer;
}

// Writes one name either into a fixed field filled up with zeros or, if it does not fit, in a long
// form with its own length. For width 12 a text of 11 bytes goes in place, while one of 12 bytes
// becomes the marker 1, the count 13, the 12 bytes and a zero, 15 bytes in all. The count must fit
// one byte, so from 255 UTF-8 bytes on nothing is written and the result is false.
bool CQuinterStore::WriteQText(CFile& file, wchar_t const* text, unsigned width) {
    const std::wstring_view view(text ? text : L"");
    const std::string utf8 = platform::WideToUtf8(view);
    // A character gives at most two UTF-16 units: below 128 characters the count is short.
    if ((view.size() >= 128 && platform::WideToUtf16(view).size() >= 255) || utf8.size() + 1 >= 256)
        return false;
    // A field in place, or the marker, the count and the text with its zero.
    const bool inPlace = utf8.size() + 1 <= width;
    const size_t size = inPlace ? width : utf8.size() + 3;
    // The long form needs at most 254 + 3 = 257 bytes, so the local buffer holds it. The vector is
    // only used for a fixed width above 260.
    uint8_t local[260];
    std::vector<uint8_t> large(size > sizeof local ? size : 0);
    uint8_t* const field = large.empty() ? local : large.data();
    if (inPlace) {
        std::memcpy(field, utf8.data(), utf8.size());
        std::memset(field + utf8.size(), 0, width - utf8.size());
    } else {
        field[0] = 1;
        field[1] = uint8_t(utf8.size() + 1);
        std::memcpy(field + 2, utf8.data(), utf8.size());
        field[size - 1] = 0;
    }
    file.Write(field, UINT(size));
    return true;
}

bool CQuinterStore::ReadQText(CFile& file, wchar_t* text, unsigned width, unsigned maxChars, bool utf8,
                              char* tailByte) {
    // Reading the full width first is possible for both forms: a text only takes the long form
    // when it has at least `width` bytes, so that record is longer than the field. The buffer
    // takes the largest count a byte can hold, 255.
    char field[256] = {};
    text[0] = 0;
    if (width > sizeof field || file.Read(field, width) < width)
        return false;
    if (field[0] != 1) {
        if (tailByte)
            *tailByte = field[width - 1];
        CurveStoreDecode(field, width, utf8, text, maxChars);
        return true;
    }
    // Long form: the file already stands `width` bytes into the record. It goes back to just
    // behind marker and count, for width 12 by 10 bytes, and then reads the counted bytes. After
    // that it stands exactly at the next field. The count includes the closing zero, so 0 cannot
    // be a valid record.
    const unsigned length = static_cast<unsigned char>(field[1]);
    file.Seek(-LONGLONG(width) + 2, CFile::current);
    if (length == 0 || file.Read(field, length) < length)
        return false;
    if (tailByte)
        *tailByte = field[length - 1];
    CurveStoreDecode(field, length, utf8, text, maxChars);
    return true;
}

// ---- CCurveStore ----

CCurveStore::CCurveStore(char const* type) : CQuinterStore(type) {
    m_kindText = CairnelLoadString(cairnel_text::TrackingCurves);
}

CCurveStore::~CCurveStore() = default;

// The curve objects are made here and not in the constructor, because derived constructors set
// m_preallocationMask only after the base constructor has run. Curves named in the mask start with
// room for values, the others start without it. Methods that use m_curve and the other five
// pointers need Create to have run.
void CCurveStore::Create(CString const& name, CModule* parent) {
    CQuinterStore::Create(name, parent);
    auto sampled = [this](uint32_t bit) {
        return (m_preallocationMask & bit) ? std::make_unique<CSigCurveExt>(kCurvePreallocValues)
                                           : std::make_unique<CSigCurveExt>();
    };
    auto pairs = [this](uint32_t bit, unsigned room) {
        return (m_preallocationMask & bit) ? std::make_unique<CSigPairs>(room) : std::make_unique<CSigPairs>();
    };
    m_curve = sampled(BitCurve);
    m_limit = sampled(BitLimit);
    m_reference = sampled(BitReference);
    m_pairs = pairs(BitPairs, 100);
    m_limitPolygon = pairs(BitLimitPolygon, 20);
    m_referencePolygon = pairs(BitReferencePolygon, 100);
    if (CMainChunkStore* main = CurveStoreMainChunk(this))
        m_unitNames = main->QuinTabStore();
    ResetContent();
}

// Forgets what was received, here and in the submodules, by clearing the masks. The curve objects
// keep their values until ReadCurveData or FillDataContent replaces them, so the masks and not the
// objects tell what counts.
void CCurveStore::ResetContent() {
    HabeDatenErhalten(false);
    m_loadedMask = 0;
    m_contentMask = 0;
    for (POSITION pos = SubModules().GetHeadPosition(); pos;)
        if (auto* sub = CStoreModule::From(SubModules().GetNextModule(pos)))
            sub->ResetContent();
}

// From main version 3 on the names are UTF-8. Without a main chunk this says false, and the
// decoding then depends on the store's code page.
bool CCurveStore::UnicodeVersion() const {
    CMainChunkStore const* main = CurveStoreMainChunk(this);
    return main != nullptr && main->Version() >= 3;
}

// The label points straight at this curve's own names. ReadLabels therefore changes the curve
// itself, and WriteLabels takes the current names without a copy.
CStoreLabel CCurveStore::OwnLabel(int count) {
    CStoreLabel label;
    label.Set(0, count, m_names[ElementMode], m_names[ElementChannel], m_names[ElementLocation],
              m_names[ElementInstrument], m_names[ElementParameter], m_names[ElementSensor]);
    return label;
}

int CCurveStore::NrLabels(int) const { return NrLabelsStat(0); }

int CCurveStore::ReadLabels(CFile& file, CStoreLabel* label) {
    return ReadLabelsStat(file, label, &m_channelTail, UnicodeVersion());
}

int CCurveStore::WriteLabels(CFile& file, CStoreLabel* label) { return WriteLabelsStat(file, label); }

// Reads the first `count` names in file order: mode, channel, location, the block of instrument
// and sensor, parameter. All targets are emptied first, so names beyond the count, or a sensor
// whose flag is not set, end up empty and not with an old text. With count 2 only mode and channel
// are read.
int CCurveStore::ReadLabelsStat(CFile& file, CStoreLabel* label, char* tailByte, bool utf8) {
    for (wchar_t* name :
         {label->mode, label->channel, label->location, label->instrument, label->parameter, label->sensor})
        if (name)
            name[0] = 0;
    wchar_t scratch[kNameChars];
    // A target may be null when the caller has no use for a name. The field is still read, into
    // scratch, because the file position must move past it.
    auto target = [&scratch](wchar_t* name) { return name ? name : scratch; };
    const int n = label->count;
    if (n >= 1 && !ReadQText(file, target(label->mode), kCurveShortField, kNameChars, utf8, nullptr))
        return 0;
    if (n >= 2 && !ReadQText(file, target(label->channel), kCurveShortField, kNameChars, utf8, tailByte))
        return 0;
    if (n >= 3 && !ReadQText(file, target(label->location), kCurveLongField, kNameChars, utf8, nullptr))
        return 0;
    if (n >= 4) {
        char block[kCurveBlock];
        if (file.Read(block, kCurveBlock) < kCurveBlock)
            return 0;
        CurveStoreDecode(block, kCurveBlock, utf8, target(label->instrument), kCurveBlock);
        // Only the last byte tells that a sensor is there; without it the bytes from 26 on may
        // belong to a long instrument name.
        if (block[kCurveBlock - 1] == 1)
            CurveStoreDecode(block + kCurveBlockSensorAt, kCurveBlock - 1 - kCurveBlockSensorAt, utf8,
                             target(label->sensor), kCurveBlock);
    }
    if (n >= 5 && !ReadQText(file, target(label->parameter), kCurveLongField, kNameChars, utf8, nullptr))
        return 0;
    return 1;
}

// The counterpart of ReadLabelsStat, with the same order and widths; a change to one needs the
// same change in the other.
int CCurveStore::WriteLabelsStat(CFile& file, CStoreLabel* label) {
    // A name too long for the field is cut until it fits, so the label set stays complete.
    auto writeText = [&file](wchar_t const* text, unsigned width) {
        if (WriteQText(file, text, width))
            return;
        std::wstring name(text ? text : L"");
        // One character is dropped per round. This ends before the name runs out of characters to
        // drop, as an empty text fits any field.
        do
            name.pop_back();
        while (!WriteQText(file, name.c_str(), width));
    };
    const int n = label->count;
    if (n >= 1)
        writeText(label->mode, kCurveShortField);
    if (n >= 2)
        writeText(label->channel, kCurveShortField);
    if (n >= 3)
        writeText(label->location, kCurveLongField);
    if (n >= 4) {
        char block[kCurveBlock] = {};
        wchar_t const* sensor = label->sensor ? label->sensor : L"";
        const bool withSensor = sensor[0] != 0;
        // CutUtf8 is given the limit in bytes, not characters. 25 with a sensor leaves byte 25 as
        // the zero before the sensor; 38 without one leaves byte 38 as the end and byte 39 as the
        // cleared flag.
        const std::string instrument =
            platform::CutUtf8(platform::WideToUtf8(label->instrument ? label->instrument : L""),
                              withSensor ? kCurveBlockInstrumentWithSensor : kCurveBlock - 2);
        std::memcpy(block, instrument.data(), instrument.size());
        if (withSensor) {
            const std::string fullSensor = platform::WideToUtf8(sensor);
            const std::string cutSensor = platform::CutUtf8(fullSensor, kCurveBlock - 1 - kCurveBlockSensorAt);
            if (fullSensor.size() >= 14)
                PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                              L"Warning: Sensor name truncated to 14 characters in archive (%s)\n", sensor);
            std::memcpy(block + kCurveBlockSensorAt, cutSensor.data(), cutSensor.size());
            block[kCurveBlock - 1] = 1;
        }
        file.Write(block, kCurveBlock);
    }
    if (n >= 5)
        writeText(label->parameter, kCurveLongField);
    return 1;
}

// With 0 it asks whether there is any content at all; otherwise every bit asked for must be set.
// If only BitCurve is set, asking for BitCurve | BitLimit gives false. This looks at the mask
// alone, so it can be true for curves that were announced in the file but not loaded.
bool CCurveStore::KurveVorhanden(int bits) const {
    if (bits == 0)
        return m_contentMask != 0;
    return (m_contentMask & uint32_t(bits)) == uint32_t(bits);
}

// Goes beyond the mask: where curve, limit, pairs or limit polygon are announced, the object
// itself must be valid too. Create must have run, since the objects are used without a null test.
bool CCurveStore::KurvenWirklichVorhanden() const {
    if (m_contentMask == 0)
        return false;
    if ((m_contentMask & BitCurve) && !m_curve->IsValid())
        return false;
    if ((m_contentMask & BitLimit) && !m_limit->IsValid())
        return false;
    if ((m_contentMask & BitPairs) && !m_pairs->Gueltig())
        return false;
    return !((m_contentMask & BitLimitPolygon) && !m_limitPolygon->Gueltig());
}

// The display name is built from the six names, so it has to be set after them.
void CCurveStore::Zuordnen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                           wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    SetMode(mode);
    SetChan(channel);
    SetLocation(location);
    SetInstrument(instrument);
    SetParameter(parameter);
    SetSensor(sensor);
    SetUserIfName(Bezeichnung());
}

// Mode and channel are always compared; for the other four null means "any". An empty text is no
// wildcard here and only matches an empty name. FindeKurve turns empty into null before it calls.
bool CCurveStore::GehoertZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                            wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) const {
    if (!CurveStoreEqual(mode, Mode()) || !CurveStoreEqual(channel, Chan()))
        return false;
    return (!location || CurveStoreEqual(location, Location())) &&
           (!instrument || CurveStoreEqual(instrument, Instrument())) &&
           (!parameter || CurveStoreEqual(parameter, Parameter())) && (!sensor || CurveStoreEqual(sensor, Sensor()));
}

// Gives "instrument für mode, location, channel, parameter", with " @ sensor" behind it if there
// is one. ReadCurveData also uses the display name made from this for the curves of old files.
CString CCurveStore::Bezeichnung() const {
    // Joined by hand: it is built twice for every curve read, and formatting was a tenth of indexing.
    std::wstring text;
    text.reserve(160);
    text += Instrument();
    text += L" für ";
    text += Mode();
    for (wchar_t const* name : {Location(), Chan(), Parameter()}) {
        text += L", ";
        text += name;
    }
    if (Sensor()[0] != 0) {
        text += L" @ ";
        text += Sensor();
    }
    return CString(text.c_str(), int(text.size()));
}

// A "-" counts like an empty name. Instrument "Peak", location "Hub" and parameter "Max" give
// "Peak, Hub (Max)"; with parameter "-" it is "Peak, Hub", and without an instrument as well just
// "Hub". A sensor "S1" adds " @ S1".
CString CCurveStore::StandardTitel() const {
    CString text;
    if (Parameter()[0] != 0 && !CurveStoreEqual(Parameter(), L"-"))
        text.Format(L"%s, %s (%s)", Instrument(), Location(), Parameter());
    else if (Instrument()[0] != 0 && !CurveStoreEqual(Instrument(), L"-"))
        text.Format(L"%s, %s", Instrument(), Location());
    else
        text = Location();
    if (Sensor()[0] != 0)
        text += CString(L" @ ") + Sensor();
    return text;
}

void CCurveStore::ChunkInfoSetzen(CGtrDataChunkInfo* info) {
    info->m_startInFile = StartImFile();
    info->m_kind = m_typeCode;
    info->m_content = m_contentMask != 0 ? 1 : 0;
    info->m_mode = Mode();
    info->m_channel = Chan();
    info->m_location = Location();
    info->m_instrument = Instrument();
    info->m_parameter = Parameter();
    info->m_sensor = Sensor();
}

// Layout: chunk header, version, names, content word, curve data, extra data, then the nested
// chunks if asked for. The start is noted before the header is written, because FindeKurve
// compares it with the position in a chunk info.
int CCurveStore::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    if (m_versionAlwaysStored) {
        CurveStoreWriteU32(file, m_version);
    } else if (m_version != 0) {
        // A chunk kind that once had no version field marks one with a zero byte: version 1 is 00
        // 01 00 00 00. Version 0 writes nothing, and the first name follows at once.
        const uint8_t zero = 0;
        file.Write(&zero, 1);
        CurveStoreWriteU32(file, m_version);
    }
    CStoreLabel label = OwnLabel(NrLabels(0));
    WriteLabels(file, &label);
    m_curveFileVersion = CSignal::CurrentFileVersion();
    // One word holds both: the low 8 bits are the content mask, the rest the version of the curve
    // records. Mask 3 with version 2 gives 0x203. The version is set first, as WriteCurveData uses
    // it for its records.
    CurveStoreWriteU32(file, (m_contentMask & 0xFF) | (m_curveFileVersion << 8));
    if (m_contentMask != 0 && !WriteCurveData(file))
        return 0;
    if (!WriteExtraData(file))
        return 0;
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CCurveStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    // The own data ends where the nested chunks begin; nothing behind it is read as own data.
    CChunkWindowFile own(file, OwnDataEnd());
    if (m_versionAlwaysStored) {
        if (!CurveStoreReadU32(own, m_version))
            return OwnDataShort(file);
    } else {
        uint8_t first = 0;
        if (own.Read(&first, 1) < 1)
            return OwnDataShort(file);
        // A first byte other than 0 already belongs to the first name, either a character or the
        // marker 1, so this chunk has version 0 and the byte is given back. The step is made on
        // `file` while reading goes on through `own`; the code relies on both sharing one
        // position.
        if (first != 0) {
            file.Seek(-1, CFile::current);
            m_version = 0;
        } else if (!CurveStoreReadU32(own, m_version)) {
            return OwnDataShort(file);
        }
    }
    // The limit is exclusive: with m_maxVersion 2 the versions 0 and 1 are known. A limit of 0
    // turns the test off. It comes before the names, since their number can depend on the version.
    if (m_maxVersion != 0 && m_version >= m_maxVersion)
        RaiseUnknownVersion();
    CStoreLabel label = OwnLabel(NrLabels(1));
    if (!ReadLabels(own, &label))
        return OwnDataShort(file);
    // The names have just been replaced by those from the file, so the display name is renewed.
    // This must happen before ReadCurveData, which takes the curve names from it.
    SetUserIfName(Bezeichnung());
    uint32_t content = 0;
    if (!CurveStoreReadU32(own, content))
        return OwnDataShort(file);
    m_contentMask = content & 0xFF;
    // The signed shift keeps the sign, so a version stored as 0xFFFFFF comes back as 0xFFFFFFFF
    // and not as a large positive number.
    m_curveFileVersion = uint32_t(int32_t(content) >> 8);
    m_dataReceived = false;
    m_loadedMask = 0;
    // With m_readCurves off only the mask is known afterwards: nothing counts as loaded, and
    // AdvanceToSubchunk moves past the data that was left unread. That is how an archive can be
    // indexed without its values.
    if (m_readCurves) {
        if (m_contentMask != 0) {
            if (!ReadCurveData(own))
                return OwnDataShort(file);
            m_dataReceived = true;
        }
        if (!ReadExtraData(own))
            return OwnDataShort(file);
    }
    AdvanceToSubchunk(file);
    if (m_contentMask == 0)
        SetBitmapId(39);
    return ReadSubchunks(file);
}

// A unit of up to 9 bytes is stored as text. A longer one is stored as a reference into the unit
// table, "$12" for id 12; without a table it is cut to 9 bytes. The last byte of the field always
// stays zero.
void CCurveStore::WriteUnitField(CFile& file, CString const& unit) {
    std::string bytes = platform::WideToCp1252(unit.GetString());
    if (bytes.size() + 1 > kCurveUnitField) {
        if (m_unitNames) {
            char reference[32];
            std::snprintf(reference, sizeof reference, "$%d", m_unitNames->FindEinheitId(unit));
            bytes = reference;
        }
        bytes.resize(std::min<size_t>(bytes.size(), kCurveUnitField - 1));
    }
    char field[kCurveUnitField] = {};
    std::memcpy(field, bytes.data(), bytes.size());
    file.Write(field, kCurveUnitField);
}

void CCurveStore::ReadUnitField(CFile& file, CString& unit) {
    // The extra byte stays zero, so sscanf finds an end even if all 10 bytes of the field are
    // used.
    char field[kCurveUnitField + 1] = {};
    unit.Empty();
    if (file.Read(field, kCurveUnitField) < kCurveUnitField)
        return;
    // Only with a unit table is a leading "$" a reference; otherwise the text is taken as it
    // stands. A reference without a number or with one below 0 leaves the unit empty, and so does
    // a short read.
    if (field[0] == '$' && m_unitNames) {
        int id = -1;
        // Ids start at 0, so "$0" names the table's first unit.
        if (std::sscanf(field, "$%d", &id) == 1 && id >= 0)
            unit = m_unitNames->EinheitName(id).Left(kCurveUnitChars);
        return;
    }
    unit = CString(platform::Cp1252ToWide(std::string_view(field, strnlen(field, kCurveUnitField))).c_str())
               .Left(kCurveUnitChars);
}

// The two units come first, then the records the mask announces. There is no tag in front of a
// record, so its place in this order is all that identifies it; ReadCurveData must use the same
// order.
int CCurveStore::WriteCurveData(CFile& file) {
    WriteUnitField(file, m_curve->XUnit().prefixunit(false));
    WriteUnitField(file, m_curve->YUnit().prefixunit(false));
    const struct {
        uint32_t bit;
        CSigCurveExt* curve;
        CSigPairs const* pairs;
    } records[] = {{BitCurve, m_curve.get(), nullptr},
                   {BitLimit, m_limit.get(), nullptr},
                   {BitReference, m_reference.get(), nullptr},
                   {BitPairs, m_curve.get(), m_pairs.get()},
                   {BitLimitPolygon, m_limit.get(), m_limitPolygon.get()},
                   {BitReferencePolygon, m_reference.get(), m_referencePolygon.get()}};
    for (auto const& record : records)
        if ((m_contentMask & record.bit) && !WriteOneCurve(file, record.curve, record.pairs))
            return 0;
    return 1;
}

// Pairs win over the curve: for the pair records the table also names the sampled curve, but only
// the pairs are written.
int CCurveStore::WriteOneCurve(CFile& file, CSigCurveExt* curve, CSigPairs const* pairs) {
    if (pairs)
        return pairs->WriteToFile(file, m_curveFileVersion) ? 1 : 0;
    return curve->WriteToFile(file, m_curveFileVersion) ? 1 : 0;
}

int CCurveStore::ReadOneCurve(CFile& file, CSigCurveExt* curve, wchar_t const* name, wchar_t const* xUnit,
                              wchar_t const* yUnit, CSigPairs* pairs) {
    // Pairs are read first and then given the sampled curve of the same role through KurveBilden.
    // For records of version 0 the name and units come from the chunk, here only if the pairs have
    // no name after reading.
    if (pairs) {
        if (!pairs->ReadFromFile(file, m_curveFileVersion))
            return 0;
        if (m_curveFileVersion == 0 && pairs->Name()[0] == 0) {
            pairs->SetName(name);
            pairs->SetXUnit(CString(xUnit));
            pairs->SetYUnit(CString(yUnit));
        }
        if (curve)
            pairs->KurveBilden(curve, true);
        return 1;
    }
    if (!curve->ReadFromFile(file, m_curveFileVersion))
        return 0;
    if (m_curveFileVersion == 0) {
        curve->SetName(name);
        curve->SetXUnit(CString(xUnit));
        curve->SetYUnit(CString(yUnit));
    }
    return 1;
}

// Everything is emptied first, so a record that the mask does not announce leaves no values from
// an earlier read. Each bit goes into m_loadedMask only after its record was read; if one fails,
// the mask still tells which came before it.
int CCurveStore::ReadCurveData(CFile& file) {
    for (CSigCurveExt* curve : {m_curve.get(), m_limit.get(), m_reference.get()}) {
        curve->Invalidate();
        curve->Resize(0);
    }
    for (CSigPairs* pairs : {m_pairs.get(), m_limitPolygon.get(), m_referencePolygon.get()})
        pairs->Resize(0);
    CString xUnit, yUnit;
    ReadUnitField(file, xUnit);
    ReadUnitField(file, yUnit);
    const CString name = UserIfName();
    const CString limitName = name + L" (lim)";
    const CString referenceName = name + L" (ref)";
    if (m_contentMask & BitCurve) {
        if (!ReadOneCurve(file, m_curve.get(), name, xUnit, yUnit, nullptr))
            return 0;
        m_loadedMask |= BitCurve;
    }
    if (m_contentMask & BitLimit) {
        if (!ReadOneCurve(file, m_limit.get(), limitName, xUnit, yUnit, nullptr))
            return 0;
        // A limit record without values no longer claims a limit curve.
        if (m_limit->DLen() > 0)
            m_loadedMask |= BitLimit;
        else
            m_contentMask &= ~uint32_t(BitLimit);
    }
    // These follow curve and limit in file order. The pair records come last and work on the same
    // curve objects as the sampled records, so their KurveBilden call sees a curve that may
    // already be filled.
    const struct {
        uint32_t bit;
        CSigCurveExt* curve;
        CSigPairs* pairs;
        CString const* name;
    } records[] = {{BitReference, m_reference.get(), nullptr, &referenceName},
                   {BitPairs, m_curve.get(), m_pairs.get(), &name},
                   {BitLimitPolygon, m_limit.get(), m_limitPolygon.get(), &limitName},
                   {BitReferencePolygon, m_reference.get(), m_referencePolygon.get(), &referenceName}};
    for (auto const& record : records) {
        if (!(m_contentMask & record.bit))
            continue;
        if (!ReadOneCurve(file, record.curve, *record.name, xUnit, yUnit, record.pairs))
            return 0;
        m_loadedMask |= record.bit;
    }
    return 1;
}

void CCurveStore::OnPopupDialog() {
    CString text;
    // Curves are listed and offered for display only if data was received and at least one record
    // was loaded. The other cases share the shorter message below, which tells loaded, left in the
    // archive and empty apart.
    if (m_dataReceived && m_loadedMask != 0) {
        text.Format(L"%s zu %s:\nChunkänge: %lu, Start im File: %I64u\nInhalt:\n", m_kindText, UserIfName(),
                    (unsigned long)ChunkLength(), (unsigned long long)StartImFile());
        const struct {
            uint32_t bit;
            wchar_t const* format;
            CSignal const* signal;
            unsigned count;
        } lines[] = {
            {BitCurve, L"\nSigCurveExt-Daten '%s', Länge %u", m_curve.get(), m_curve->DLen()},
            {BitLimit, L"\nSigCurveExt-Grenze '%s', Länge %u", m_limit.get(), m_limit->DLen()},
            {BitReference, L"\nSigCurveExt-Referenz '%s', Länge %u", m_reference.get(), m_reference->DLen()},
            {BitPairs, L"\nSigPairs-Daten '%s', Länge %u", m_pairs.get(), m_pairs->NPaare()},
            {BitLimitPolygon, L"\nSigPairs-Grenze '%s', Länge %u", m_limitPolygon.get(), m_limitPolygon->NPaare()},
            {BitReferencePolygon, L"\nSigPairs-Referenz '%s', Länge %u", m_referencePolygon.get(),
             m_referencePolygon->NPaare()},
        };
        for (auto const& line : lines) {
            if (!(m_contentMask & line.bit))
                continue;
            CString one;
            one.Format(line.format, line.signal->Name(), line.count);
            text += one;
        }
        text += L"\n\nKurve zeigen?";
        if (AfxMessageBox(text, MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        // The display is reached through a registered interface, so this code needs no window
        // library. Without one there is just a warning in the output.
        if (cairnel::CurveWindows* windows = cairnel::GetCurveWindows())
            windows->ShowCurves(*this);
        else
            PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: no window library loaded (CairnelUi)\n",
                          L"Curve display");
        return;
    }
    text.Format(L"%s zu %s:\nChunkänge: %lu, Start: %I64u\n", m_kindText, UserIfName(), (unsigned long)ChunkLength(),
                (unsigned long long)StartImFile());
    if (m_dataReceived)
        text += L"Kurven vorhanden, aber nicht zur Scope-Anzeige freigegeben.";
    else if (m_contentMask != 0)
        text += L"Kurven im Archiv vorhanden, aber nicht in den Speicher gelesen.";
    else
        text += L"Keine Kurven vorhanden.";
    AfxMessageBox(text, MB_ICONINFORMATION);
}

namespace {

// The pointer sits inside a function, so it can be registered from another file's static
// initialisation. It is not owned: nothing here deletes it, and whoever registers it must keep it
// alive or register null before it goes.
cairnel::CurveWindows*& CurveStoreWindowsSlot() {
    static cairnel::CurveWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace cairnel {

void RegisterCurveWindows(CurveWindows* windows) { CurveStoreWindowsSlot() = windows; }
CurveWindows* GetCurveWindows() { return CurveStoreWindowsSlot(); }

}  // namespace cairnel

// ---- CChunkStore ----

CChunkStore::CChunkStore(char const* type) : CStoreModule(type) {}

CChunkStore::~CChunkStore() = default;

void CChunkStore::Create(CString const& name, CModule* parent) { CStoreModule::Create(name, parent); }

int CChunkStore::NrLabels(int) const { return CCurveStore::NrLabelsStat(0); }

int CChunkStore::ReadLabels(CFile& file, CStoreLabel* label) {
    return CCurveStore::ReadLabelsStat(file, label, nullptr, m_utf8Labels);
}

int CChunkStore::WriteLabels(CFile& file, CStoreLabel* label) { return CCurveStore::WriteLabelsStat(file, label); }

// Reads or writes the container version, which stands behind the count of curves. For
// CGtrCurveStore it decides the number of names per entry, so it has to be read before the first
// one.
int CChunkStore::Marken(CFile& file, int read) {
    if (read)
        return CurveStoreReadU32(file, m_containerVersion) ? 1 : 0;
    CurveStoreWriteU32(file, m_containerVersion);
    return 1;
}

POSITION CChunkStore::StartKurven() const { return m_curves.GetHeadPosition(); }

// Moves pos on to the next curve, or to null after the last. The cast relies on the list holding
// nothing but curves, which is what NeueKurve adds.
CCurveStore* CChunkStore::NaechsteKurve(POSITION& pos) const {
    return static_cast<CCurveStore*>(m_curves.GetNextModule(pos));
}

// Always adds a curve, even if one with these names exists; LiefereKurveZu searches first. A
// parked curve is taken before a new one is made, and it has been through Create already.
CCurveStore* CChunkStore::NeueKurve(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                    wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    CCurveStore* curve = nullptr;
    if (m_spares.empty()) {
        curve = NewCurveStore();
        curve->SetUserIfName(curve->MeineKurvenSind());
        curve->SetBitmapId(54);
        // The top module is set before Create, which looks through it for the main chunk and its
        // unit table.
        curve->SetTopModule(TopModule());
        curve->SetParent(this);
        curve->Create(curve->MeineKurvenIntern(), this);
    } else {
        // Ownership leaves the list of spares here; the empty entry is then removed.
        curve = m_spares.front().release();
        m_spares.pop_front();
    }
    curve->Zuordnen(mode, channel, location, instrument, parameter, sensor);
    // Needed for parked curves as well: SollKurvenDatenLesen only reaches curves in the list, so
    // the setting may have changed while this one was parked.
    curve->SollKurvenAuslesen(m_readCurveData);
    // A curve stands in two lists: among the submodules, which are written and read as nested
    // chunks, and in m_curves, which the searches walk. Park takes it out of both.
    AddModule(curve);
    m_curves.AddModule(curve);
    return curve;
}

CCurveStore* CChunkStore::FindeKurve(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                     wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    // Null and empty both mean "any" for location, instrument, parameter and sensor, so the first
    // curve in list order wins if several fit. Mode and channel must match exactly.
    auto given = [](wchar_t const* name) { return name != nullptr && name[0] != 0 ? name : nullptr; };
    for (POSITION pos = StartKurven(); pos;) {
        CCurveStore* curve = NaechsteKurve(pos);
        if (curve->GehoertZu(mode, channel, given(location), given(instrument), given(parameter), given(sensor)))
            return curve;
    }
    return nullptr;
}

CCurveStore* CChunkStore::FindeKurve(CGtrDataChunkInfo const* info) {
    for (POSITION pos = StartKurven(); pos;) {
        CCurveStore* curve = NaechsteKurve(pos);
        // A start position of 0 means it is not known and is not compared. The empty names of the
        // info match any curve, except for mode and channel; the sensor plays no part in this
        // search.
        if (info->m_startInFile != 0 && curve->StartImFile() != info->m_startInFile)
            continue;
        if (!CurveStoreEqual(curve->Mode(), info->m_mode) || !CurveStoreEqual(curve->Chan(), info->m_channel))
            continue;
        if (!info->m_location.IsEmpty() && !CurveStoreEqual(curve->Location(), info->m_location))
            continue;
        if (!info->m_instrument.IsEmpty() && !CurveStoreEqual(curve->Instrument(), info->m_instrument))
            continue;
        if (!info->m_parameter.IsEmpty() && !CurveStoreEqual(curve->Parameter(), info->m_parameter))
            continue;
        return curve;
    }
    return nullptr;
}

// Here null means "any" for all six names, mode and channel too, so six nulls count every curve.
// An empty text only counts curves whose name is empty, unlike in FindeKurve.
unsigned CChunkStore::KurvenZaehlen(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                    wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    unsigned count = 0;
    for (POSITION pos = StartKurven(); pos;) {
        CCurveStore const* curve = NaechsteKurve(pos);
        const bool matches = (!mode || CurveStoreEqual(mode, curve->Mode())) &&
                             (!channel || CurveStoreEqual(channel, curve->Chan())) &&
                             (!location || CurveStoreEqual(location, curve->Location())) &&
                             (!instrument || CurveStoreEqual(instrument, curve->Instrument())) &&
                             (!parameter || CurveStoreEqual(parameter, curve->Parameter())) &&
                             (!sensor || CurveStoreEqual(sensor, curve->Sensor()));
        count += matches ? 1 : 0;
    }
    return count;
}

CCurveStore* CChunkStore::LiefereKurveZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                         wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    if (CCurveStore* found = FindeKurve(mode, channel, location, instrument, parameter, sensor))
        return found;
    return NeueKurve(mode, channel, location, instrument, parameter, sensor);
}

CCurveStore* CChunkStore::LiefereKurveZu(CQuinterMFC const& key) {
    return LiefereKurveZu(key.Mode(), key.Channel(), key.Location(), key.Instrument(), key.Parameter(), key.Sensor());
}

// The sensor is passed as null: a curve with any sensor is accepted, and one that has to be
// created gets an empty sensor.
CCurveStore* CChunkStore::LiefereKurveZu(CGtrDataChunkInfo const* info) {
    return LiefereKurveZu(info->m_mode, info->m_channel, info->m_location, info->m_instrument, info->m_parameter,
                          nullptr);
}

void CChunkStore::SollKurvenDatenLesen(bool read) {
    m_readCurveData = read;
    for (POSITION pos = StartKurven(); pos;)
        NaechsteKurve(pos)->SollKurvenAuslesen(read);
}

// The curve leaves both lists before the spares take ownership, so it has one owner at a time. Its
// names stay until Zuordnen replaces them. Pointers to it held elsewhere remain valid but may
// later show another curve.
void CChunkStore::Park(CCurveStore* curve) {
    m_curves.RemoveModule(curve);
    RemoveModule(curve);
    curve->ResetContent();
    m_spares.emplace_back(curve);
}

void CChunkStore::ListeLeeren() {
    while (!m_curves.IsEmpty())
        Park(static_cast<CCurveStore*>(m_curves.GetHead()));
}

void CChunkStore::InhaltBereinigen() {
    // Collected first and parked afterwards, because parking removes the curve from the very list
    // that pos is walking through.
    std::vector<CCurveStore*> empty;
    for (POSITION pos = StartKurven(); pos;) {
        CCurveStore* curve = NaechsteKurve(pos);
        if (!curve->DatenErhalten())
            empty.push_back(curve);
    }
    for (CCurveStore* curve : empty)
        Park(curve);
}

// Keeps the curves in the list and only clears their content. InhaltBereinigen can then park those
// that are still without data after a new read.
void CChunkStore::ResetContent() {
    HabeDatenErhalten(false);
    for (POSITION pos = StartKurven(); pos;)
        NaechsteKurve(pos)->ResetContent();
}

// Layout: header, count of curves, container version, the names of each curve, extra data. The
// curve chunks themselves are submodules and are only written if withSubchunks is set.
int CChunkStore::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    CurveStoreWriteU32(file, uint32_t(m_curves.GetCount()));
    Marken(file, 0);
    for (POSITION pos = StartKurven(); pos;) {
        CStoreLabel label = NaechsteKurve(pos)->OwnLabel(NrLabels(0));
        WriteLabels(file, &label);
    }
    if (!WriteExtraData(file))
        return 0;
    return withSubchunks ? WriteSubchunks(file) : 1;
}

int CChunkStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    CMainChunkStore const* main = CurveStoreMainChunk(this);
    m_utf8Labels = main == nullptr || main->Version() >= 3;
    const uint64_t ownEnd = OwnDataEnd();
    CChunkWindowFile own(file, ownEnd);
    uint32_t count = 0;
    if (!CurveStoreReadU32(own, count) || !Marken(own, 1))
        return OwnDataShort(file);
    if (m_maxVersion != 0 && m_containerVersion >= m_maxVersion)
        RaiseUnknownVersion();
    // Each directory entry takes at least two short text fields.
    if (count > (ownEnd - std::min(ownEnd, uint64_t(file.GetPosition()))) / (2 * kCurveShortField))
        return OwnDataShort(file);
    // The submodules are set aside and added again in directory order, so their order follows the
    // file. Whatever the directory does not name is appended after the loop.
    CModuleList waiting(true);
    for (POSITION pos = SubModules().GetHeadPosition(); pos;)
        waiting.AddModule(SubModules().GetNextModule(pos));
    SubModules().RemoveAll();
    const bool verbose = CGtrExtraktor::StorageDebugVerbose();
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s: Lese %d Kurven...\n",
                      static_cast<wchar_t const*>(UserIfName()), int(count));
    // For each set of given names, the curves by those names, the first in list order for each:
    // an entry finds the curve a search through the list finds, without the walk.
    using CurveTable = std::unordered_map<CurveStoreNames, CCurveStore*, CurveStoreNamesHash>;
    std::unordered_map<unsigned, CurveTable> byNames;
    auto tableFor = [&](unsigned given) -> CurveTable& {
        // Each table is built on first use from the curves present by then. As emplace keeps an
        // existing key, the first curve in the list stays the one that is found when several share
        // their names.
        auto [entry, made] = byNames.try_emplace(given);
        if (made)
            for (POSITION pos = StartKurven(); pos;) {
                CCurveStore* curve = NaechsteKurve(pos);
                entry->second.emplace(CurveStoreNamesOf(*curve, given), curve);
            }
        return entry->second;
    };
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) {
        // The label readers write whole texts: only the ends are set here, not 6 × 255 characters.
        wchar_t names[6][CQuinterStore::kNameChars];
        for (auto& name : names)
            name[0] = 0;
        CStoreLabel label;
        label.Set(0, NrLabels(1), names[0], names[1], names[2], names[3], names[4], names[5]);
        if (!ReadLabels(own, &label)) {
            ok = false;
            break;
        }
        // Entries that all say "Track" would look alike, so the location becomes the index in the
        // directory: the third entry gets "2".
        if (std::wcscmp(names[2], L"Track") == 0)
            std::swprintf(names[2], CQuinterStore::kNameChars, L"%u", i);
        // CGtrMCCStore::ReadLabels puts in the same default, so the names from the directory and
        // from the curve chunk agree. It comes before the bits are set, so the parameter always
        // counts as given.
        if (names[4][0] == 0)
            CurveStoreCopyName(names[4], L"Max");
        CCurveStore* curve = nullptr;
        if (m_loadAllUnseen)
            curve = NeueKurve(names[0], names[1], names[2], names[3], names[4], names[5]);
        else {
            // Marks the names this entry has, as FindeKurve treats empty ones as "any". Location
            // "3" and parameter "Max" alone give 4 + 16 = 20.
            unsigned given = 0;
            for (unsigned n = 2; n < 6; ++n)
                if (names[n][0] != 0)
                    given |= 1u << n;
            CurveTable& table = tableFor(given);
            auto found = table.find({{names[0], names[1], names[2], names[3], names[4], names[5]}});
            if (found != table.end())
                curve = found->second;
            else {
                curve = NeueKurve(names[0], names[1], names[2], names[3], names[4], names[5]);
                // A new curve goes into every table made so far, so a later entry finds it
                // whichever names that entry gives. Its keys view the curve's own names, not the
                // local array, which ends with this round.
                for (auto& [mask, other] : byNames)
                    other.emplace(CurveStoreNamesOf(*curve, mask), curve);
            }
        }
        curve->ExceptionsWerfen(m_throwExceptions);
        if (verbose)
            PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard,
                          L"[#%d] Daten zu %s / %s %s / %s %s / %s gelesen.\n", int(i), names[0], names[3], names[4],
                          names[2], names[1], names[5]);
        // Only curves from before this read are moved over. A new one was already added by
        // NeueKurve, and one named twice is no longer waiting the second time, so none is added
        // twice.
        if (waiting.Find(curve)) {
            waiting.RemoveModule(curve);
            AddModule(curve);
        }
    }
    // Runs after a failed entry too, so the modules set aside are back in the list before the
    // method returns.
    for (POSITION pos = waiting.GetHeadPosition(); pos;)
        AddModule(waiting.GetNextModule(pos));
    if (verbose && ok)
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleStandard, L"%s: Alle Kurven eingelesen.\n",
                      static_cast<wchar_t const*>(UserIfName()));
    if (!ok || !ReadExtraData(own))
        return OwnDataShort(file);
    m_dataReceived = true;
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

void CChunkStore::OnPopupDialog() {
    CString text;
    text.Format(L"%s Info:\n\nInstanz-Name: %s\nChunklänge: %lu\nStart im File: %I64u\nAktive Kurven-Objekte: %d",
                UserIfName(), Name(), (unsigned long)ChunkLength(), (unsigned long long)StartImFile(), KurvenAnzahl());
    AfxMessageBox(text, MB_ICONINFORMATION);
}

// ---- CGtrMCCStore ----

CGtrMCCStore::CGtrMCCStore() : CCurveStore("GtMC") {
    m_typeCode = 1;
    m_preallocationMask = BitCurve | BitLimit;
    m_versionAlwaysStored = false;
    m_maxVersion = 2;
    m_kindText = L"End-Spektren";
    m_internalName = L"MCC";
}

void CGtrMCCStore::Create(CString const& name, CModule* parent) {
    CCurveStore::Create(name, parent);
    SetLocation(CairnelLoadString(cairnel_text::EndSpectra));
    // An existing channel info chunk is used again, so no second one is added. m_channelInfo only
    // points at a submodule. A new one stays in the unique_ptr until it is fully set up, and is
    // then handed over to the module list.
    m_channelInfo =
        dynamic_cast<CChannelInfoChunk*>(SubModules().FindModule(nullptr, RUNTIME_CLASS(CChannelInfoChunk), 0));
    if (m_channelInfo != nullptr)
        return;
    auto info = std::make_unique<CChannelInfoChunk>();
    info->SetUserIfName(UserIfName() + L" Channel Info");
    info->SetBitmapId(66);
    info->SetTopModule(TopModule());
    info->SetParent(this);
    info->Create(name + L"-ChannelInfo", this);
    m_channelInfo = info.release();
    AddModule(m_channelInfo);
}

// Without a channel info chunk these calls give neutral values: an empty name, 0 wheels, false,
// and 1.0 for ratios and orders, so that a factor taken from them changes nothing.
CString CGtrMCCStore::ChanRotorName() const { return m_channelInfo ? m_channelInfo->RotorName() : CString(); }
unsigned CGtrMCCStore::ChanNumRaeder() const { return m_channelInfo ? m_channelInfo->NumRaeder() : 0; }
CString CGtrMCCStore::ChanRadName(unsigned i) const { return m_channelInfo ? m_channelInfo->RadName(i) : CString(); }
float CGtrMCCStore::ChanRadH1(unsigned i) const { return m_channelInfo ? m_channelInfo->RadOrdnung(i) : 1.0f; }
float CGtrMCCStore::ChanRatio() const { return m_channelInfo ? m_channelInfo->Ratio() : 1.0f; }
float CGtrMCCStore::ChanInvRatio() const { return m_channelInfo ? m_channelInfo->InvRatio() : 1.0f; }
bool CGtrMCCStore::ChanIsSync() const { return m_channelInfo && m_channelInfo->IsSync(); }
bool CGtrMCCStore::ChanIsMix() const { return m_channelInfo && m_channelInfo->IsMix(); }
bool CGtrMCCStore::ChanIsFx() const { return m_channelInfo && m_channelInfo->IsFx(); }

int CGtrMCCStore::WriteChunk(CFile& file, int withSubchunks) {
    // Chunks are always written in the current layout, even if they were read as version 0. It is
    // set before the base method runs, because NrLabels uses it to choose five names over two.
    m_version = 1;
    return CCurveStore::WriteChunk(file, withSubchunks);
}

int CGtrMCCStore::NrLabels(int) const { return m_version != 0 ? 5 : 2; }

int CGtrMCCStore::ReadLabels(CFile& file, CStoreLabel* label) {
    if (m_version != 0) {
        if (!CCurveStore::ReadLabels(file, label))
            return 0;
        if (Parameter()[0] == 0)
            SetParameter(L"Max");
        return 1;
    }
    // Version 0: the second label holds the location; the channel stays as the directory named it,
    // and the names without a label stay empty.
    for (wchar_t* name : {label->instrument, label->parameter, label->sensor})
        if (name)
            name[0] = 0;
    CStoreLabel old;
    old.Set(0, 2, label->mode, label->location, nullptr, nullptr, nullptr, nullptr);
    return ReadLabelsStat(file, &old, &m_channelTail, UnicodeVersion());
}

int CGtrMCCStore::WriteLabels(CFile& file, CStoreLabel* label) { return CCurveStore::WriteLabels(file, label); }

int CGtrMCCStore::ReadCurveData(CFile& file) {
    // In version 0 the mask from the file is replaced: such a chunk is read as a curve followed by
    // a limit. The base method may still drop the limit if it has no values.
    if (m_version == 0)
        m_contentMask = BitCurve | BitLimit;
    return CCurveStore::ReadCurveData(file);
}

// Fills the store from curves in memory in place of a file. Without a spectrum both masks are
// cleared and the rest is skipped. A limit only gets its bit if it is valid; without one m_limit
// becomes a copy of the curve, but BitLimit stays off, so it is not written.
void CGtrMCCStore::FillDataContent(CSigCurve const* spectrum, CSigCurve const* limit) {
    // Data for a mode whose name begins with a dot does not set the received flag.
    if (Mode()[0] != L'.')
        m_dataReceived = true;
    if (spectrum == nullptr) {
        m_loadedMask = m_contentMask = 0;
        return;
    }
    *m_curve = *spectrum;
    m_loadedMask = m_contentMask = m_curve->IsValid() ? uint32_t(BitCurve) : 0u;
    if (limit) {
        *m_limit = *limit;
        if (m_limit->IsValid()) {
            m_loadedMask |= BitLimit;
            m_contentMask |= BitLimit;
        }
    } else {
        *m_limit = *m_curve;
    }
    SetUserIfName(Bezeichnung());
    if (m_channelInfo)
        m_channelInfo->FillDataContent();
}

// ---- CGtrCurveStore ----

CGtrCurveStore::CGtrCurveStore() : CChunkStore("GtCS") {
    m_containerVersion = 1;
    m_maxVersion = 2;
}

// The low byte of the container version decides: 0 means an old directory with two names per
// entry, otherwise there are five. The sensor comes with the instrument block and is not counted.
int CGtrCurveStore::NrLabels(int) const { return (m_containerVersion & 0xFF) != 0 ? 5 : 2; }

int CGtrCurveStore::ReadLabels(CFile& file, CStoreLabel* label) {
    // This directory holds the channel before the mode. Swapping the two targets lets the shared
    // reader put the first field into the channel; swapping back leaves the caller's label as it
    // was. WriteLabels does the same, and the two must stay alike.
    std::swap(label->mode, label->channel);
    const int result = CChunkStore::ReadLabels(file, label);
    std::swap(label->mode, label->channel);
    return result;
}

int CGtrCurveStore::WriteLabels(CFile& file, CStoreLabel* label) {
    std::swap(label->mode, label->channel);
    const int result = CChunkStore::WriteLabels(file, label);
    std::swap(label->mode, label->channel);
    return result;
}

CGtrMCCStore* CGtrCurveStore::LiefereMccZu(wchar_t const* mode, wchar_t const* channel, wchar_t const* location,
                                           wchar_t const* instrument, wchar_t const* parameter, wchar_t const* sensor) {
    // The static_cast here and in the methods below is unchecked: it requires that every curve of
    // this container is a CGtrMCCStore.
    return static_cast<CGtrMCCStore*>(LiefereKurveZu(mode, channel, location, instrument, parameter, sensor));
}

// Creates without a search, so calling it twice with the same mode and channel gives two curves.
// The other names are empty until Zuordnen or a read sets them.
CGtrMCCStore* CGtrCurveStore::NeuesMcc(wchar_t const* mode, wchar_t const* channel) {
    return static_cast<CGtrMCCStore*>(NeueKurve(mode, channel, L"", L"", L"", L""));
}

CGtrMCCStore* CGtrCurveStore::FindeMcc(CGtrDataChunkInfo const* info) {
    // Goes by the names and includes the sensor, but not the start position, unlike the base
    // search that takes an info.
    return static_cast<CGtrMCCStore*>(FindeKurve(info->m_mode, info->m_channel, info->m_location, info->m_instrument,
                                                 info->m_parameter, info->m_sensor));
}

CGtrMCCStore* CGtrCurveStore::NaechstesMCC(POSITION& pos) const {
    return static_cast<CGtrMCCStore*>(NaechsteKurve(pos));
}
