/*
 * Reads, holds and writes a chunk made of a short and a long report text and a table of defect
 * entries, and keeps defect reports in memory from which lines and protocol items are made. The
 * store's tables for codes, numbers and texts share one entry index, and m_entryCount says how
 * many rows count. ReadChunk takes file versions 0 to 5, while WriteChunk writes the newest
 * layout. The folder owns a fixed array of reports and a second view of pointers into it. Reports
 * are taken with Naechster and filled, then sorted by Ordnen and formatted by BerichteFormatieren
 * before PrWinAusgabe prints them.
 */
#include "archive/GtrReportStore.h"

#include "archive/CairnelStrings.h"
#include "archive/ChunkWindowFile.h"
#include "archive/GtrChunkInfo.h"
#include "archive/ProtocolItem.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>

IMPLEMENT_DYNCREATE(CGtrReportStore, CStoreModule)

namespace {

// Buffer sizes stated by a file are taken up to this size; longer texts still get room.
constexpr uint32_t kReportBufferLimit = 1u << 20;
// Bytes that BerichteManipulieren adds to the other store's buffer size, as room for the head this
// store keeps.
constexpr size_t kReportMergeHead = 120;
// Once the defect report is longer than this, no further entry is added. It lies 110 below
// kDefectTextBuffer, which leaves some room for the block that crosses the mark and for the
// closing dots.
constexpr size_t kDefectTextFull = 5890;
// A report type rather than a limit: FormatReport prints a total for it and takes the number from
// m_code.
constexpr int kReportCount = 100;

std::string ReportAnsi(CString const& text) { return platform::WideToCp1252(text.GetString()); }

// Where a merged report continues: at the first blank behind the last colon before the first
// line feed; npos when the text has no such place.
size_t ReportContinuation(std::string const& text) {
    // Example: in "Test A: old\nrow" the line feed is at 11, the last colon before it at 6 and the
    // blank at 7, so 7 is returned. A text without a line feed has no such place, even if it
    // contains a colon.
    const size_t feed = text.find('\n');
    if (feed == std::string::npos)
        return std::string::npos;
    const size_t colon = text.rfind(':', feed);
    if (colon == std::string::npos)
        return std::string::npos;
    return text.find(' ', colon);
}

// `size` counts characters including the zero and must be at least 1. wcsncpy sets no zero when
// the source fills the field, hence the explicit one. It also pads short texts with zeros, so the
// whole target is written each time.
void ReportCopy(wchar_t* target, unsigned size, wchar_t const* source) {
    std::wcsncpy(target, source ? source : L"", size - 1);
    target[size - 1] = 0;
}

}  // namespace

// ---- CGtrReportStore ----

CGtrReportStore::CGtrReportStore()
    : CStoreModule("GtRS"), m_noDefects(CairnelLoadString(cairnel_text::NoDefectReports)),
      m_defectCount(CairnelLoadString(cairnel_text::DefectReportCount)) {
    // Reserves rows for 50 entries, while m_entryCount stays 0. The three report buffers start
    // with 2 zero bytes, so their first byte can be read at any time.
    FehlerSpeicherBeschaffen(kInitialEntries);
    BerichtSetzen(m_short, std::string(), 2);
    BerichtSetzen(m_long, std::string(), 2);
    BerichtSetzen(m_packed, std::string(), 2);
}

CGtrReportStore::~CGtrReportStore() = default;

void CGtrReportStore::Create(CString const& name, CModule* parent) {
    CStoreModule::Create(name, parent);
    BerichtSetzen(m_short, std::string(), 2);
    BerichtSetzen(m_long, std::string(), 2);
    BerichtSetzen(m_packed, std::string(), 2);
}

// The buffer grows when needed but never shrinks, and it has room for the closing zero whatever
// `size` says: "abc" with size 0 turns a 2-byte buffer into one of 4. The old content is wiped to
// the end, so nothing of a longer earlier text remains behind the new one.
void CGtrReportStore::BerichtSetzen(std::vector<char>& buffer, std::string const& text, size_t size) {
    const size_t needed = std::max(size, text.size() + 1);
    if (buffer.size() < needed)
        buffer.assign(needed, 0);
    std::fill(buffer.begin(), buffer.end(), 0);
    std::copy(text.begin(), text.end(), buffer.begin());
}

void CGtrReportStore::ResetContent() {
    CStoreModule::ResetContent();
    BerichtSetzen(m_short, std::string(), 2);
    BerichtSetzen(m_long, std::string(), 2);
    BerichtSetzen(m_packed, std::string(), 2);
    // Only the count goes back to 0. The rows stay allocated with their old content, which is why
    // ReadChunk clears what it reuses. The text built by FehlerBerichtErstellen also stays until
    // it is built again.
    m_entryCount = 0;
}

void CGtrReportStore::FillDataContent() { HabeDatenErhalten(false); }

// Makes room for n entries in all tables at once, so that one index is valid in each of them.
// Growing discards the present rows: a request for 60 after 50 starts with 60 empty ones. A
// smaller request changes nothing, not even the old content.
void CGtrReportStore::FehlerSpeicherBeschaffen(unsigned n) {
    if (m_capacity >= n && !m_codes.empty())
        return;
    m_capacity = n;
    m_codes.assign(n, {});
    m_numbers.assign(n, {});
    for (auto& table : m_texts)
        table.assign(n, TableText{});
}

// Decodes one table text into a buffer that exists once per thread. A caller that needs two texts
// at the same time must copy the first, as FehlerBerichtErstellen does with its CString variables.
wchar_t const* CGtrReportStore::WText(char const* text) {
    static thread_local wchar_t buffer[kTableText];
    const CString wide = DecodeText(text, strnlen(text, kTableText), CodePage());
    ReportCopy(buffer, kTableText, wide.GetString());
    return buffer;
}

// `dst` must have room for the text and its zero. Despite the counterpart's run coding, nothing is
// shortened here: "abc" gives a length of 4. ReadChunk therefore splits version 5 at the zero
// bytes instead of unpacking it.
char* CGtrReportStore::TextKomprimieren(char* dst, char const* src, int& length) {
    const size_t n = std::strlen(src);
    std::memcpy(dst, src, n + 1);
    length = int(n + 1);
    return dst + n + 1;
}

// A blank or minus sign is followed by a byte with its repeat count: 'A', ' ', 5, 'B', 0 becomes
// A, five blanks, B.
char const* CGtrReportStore::TextDekomprimieren(std::string& dst, char const* src, char const* end) {
    dst.clear();
    while (src < end && *src != 0) {
        const char sign = *src++;
        // The count byte is consumed even if it is zero, so it does not end the text. Counts below
        // 2, including negative ones, give a single character. A sign that is the last byte before
        // `end` has no count and is taken as it is.
        if ((sign == ' ' || sign == '-') && src < end) {
            const int count = int(static_cast<signed char>(*src++));
            dst.append(size_t(count > 1 ? count : 1), sign);
        } else {
            dst.push_back(sign);
        }
    }
    // Steps over the zero byte, so that the next text can be unpacked from the returned position.
    return src < end ? src + 1 : end;
}

// A null array counts as empty and gives 2; the texts "ab" and "cde" give 7.
int CGtrReportStore::CountCompleteLength(CStringArray* texts) {
    int length = 2;
    for (INT_PTR i = 0; texts != nullptr && i < texts->GetSize(); ++i)
        length += texts->GetAt(i).GetLength();
    return length;
}

void CGtrReportStore::ConcatenateTextArray(CStringArray*, char* out) {
    if (out != nullptr)
        out[0] = 0;
}

// Stores the length without a zero and then the bytes, at most 79, appended to what `out` already
// holds.
void CGtrReportStore::TextSchreiben(char const* text, std::vector<uint8_t>& out) {
    const size_t n = strnlen(text, kTableText - 1);
    platform::le::LeWriter writer(out);
    writer.U32(uint32_t(n));
    writer.Bytes(text, n);
}

// The field is cleared first and gets at most 79 bytes, so it stays zero-terminated. A stored text
// of 100 bytes is still consumed whole, otherwise the next read would start inside it. The length
// is checked against the bytes left before memory is reserved for it.
bool CGtrReportStore::TextLesen(char* text, CFile& file) {
    std::memset(text, 0, kTableText);
    uint32_t count = 0;
    if (!ReadU32(file, count))
        return false;
    if (count == 0)
        return true;
    // The whole text is read; the table keeps what its field holds.
    if (count > BytesLeft(file))
        return false;
    std::vector<char> bytes(count);
    if (!ReadOwn(file, bytes.data(), count))
        return false;
    std::memcpy(text, bytes.data(), std::min<size_t>(count, kTableText - 1));
    return true;
}

int CGtrReportStore::ReadChunk(CFile& file) {
    if (!ReadChunkInfo(file))
        return 0;
    // The chunk's own data is read through this window, and BytesLeft(own) bounds each length the
    // file states. The subchunks are read from `file` itself at the end.
    CChunkWindowFile own(file, OwnDataEnd());
    uint32_t version = 0;
    if (!ReadU32(own, version))
        return OwnDataShort(file);
    if (version > 5)
        RaiseUnknownVersion();
    m_version = version;
    // Set before the first step that can end early, so that a short chunk does not show entries of
    // an earlier content.
    m_entryCount = 0;
    // In file order: buffer size of the short report, buffer size of the long report, and length
    // of the packed block that holds both texts.
    uint32_t sizes[3] = {};
    for (uint32_t& size : sizes)
        if (!ReadU32(own, size))
            return OwnDataShort(file);
    const uint32_t packedLength = sizes[2];
    if (packedLength > BytesLeft(own))
        return OwnDataShort(file);
    m_packed.assign(std::max<size_t>(packedLength, 2), 0);
    if (packedLength && !ReadOwn(own, m_packed.data(), packedLength))
        return OwnDataShort(file);
    char const* at = m_packed.data();
    char const* const end = at + packedLength;
    std::string texts[2];
    for (std::string& text : texts) {
        // Version 5 stores both texts plainly, each with its zero; older versions store them with
        // run counts. If the zero is missing, the text ends with the block and a following one is
        // empty.
        if (version >= 5) {
            char const* stop = std::find(at, end, '\0');
            text.assign(at, stop);
            at = stop < end ? stop + 1 : end;
        } else {
            at = TextDekomprimieren(text, at, end);
        }
    }
    // The stated size is only a minimum for the buffer. A stated 5000000 is taken as 1048576, and
    // BerichtSetzen still makes room for a text that needs more.
    BerichtSetzen(m_short, texts[0], std::min(sizes[0], kReportBufferLimit));
    BerichtSetzen(m_long, texts[1], std::min(sizes[1], kReportBufferLimit));
    if (version >= 1) {
        uint32_t n = 0;
        // Each entry takes at least its rows and the counts of its texts.
        const uint32_t entryBytes = version >= 4 ? 52 : version == 3 ? 40 : version == 2 ? 36 : 12;
        // The smallest size of an entry is 12 bytes of codes, 12 of numbers from version 2 on, and
        // a 4-byte length per text. With seven texts in version 4 that gives 12 + 12 + 28 = 52.
        // Dividing the bytes left, rather than multiplying n, avoids an overflow with a large n.
        if (!ReadU32(own, n) || n > BytesLeft(own) / entryBytes)
            return OwnDataShort(file);
        FehlerSpeicherBeschaffen(n);
        // The tables may be reused from an earlier content, and files below version 4 do not fill
        // all of them. Without this step old texts would appear beside new codes.
        for (auto& table : m_texts)
            std::fill(table.begin(), table.begin() + n, TableText{});
        std::vector<uint8_t> rows(size_t(n) * 12);
        if (n && !ReadOwn(own, rows.data(), uint32_t(rows.size())))
            return OwnDataShort(file);
        for (uint32_t i = 0; i < n; ++i) {
            for (int k = 0; k < 3; ++k)
                m_codes[i][size_t(k)] = int32_t(platform::le::GetU32(rows.data() + 12 * i + 4 * k));
            m_numbers[i] = {};
        }
        m_entryCount = n;
        // From here on each version adds its block behind the older ones, all n entries of one
        // block before the next. WriteChunk must keep the same order.
        if (version >= 2) {
            if (n && !ReadOwn(own, rows.data(), uint32_t(rows.size())))
                return OwnDataShort(file);
            for (uint32_t i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k) {
                    // Values that are not a number become 0, so neither the report text nor a
                    // later write carries them on.
                    const float number = platform::le::GetF32(rows.data() + 12 * i + 4 * k);
                    m_numbers[i][size_t(k)] = std::isnan(number) ? 0.0f : number;
                }
            for (uint32_t i = 0; i < n; ++i)
                for (TextTable table : {TextMode, TextChannel, TextLocation})
                    if (!TextLesen(m_texts[table][i].data(), own))
                        return OwnDataShort(file);
        }
        if (version >= 3)
            for (uint32_t i = 0; i < n; ++i)
                if (!TextLesen(m_texts[TextDefect][i].data(), own))
                    return OwnDataShort(file);
        if (version >= 4)
            for (uint32_t i = 0; i < n; ++i)
                for (TextTable table : {TextInstrument, TextParameter, TextUnit})
                    if (!TextLesen(m_texts[table][i].data(), own))
                        return OwnDataShort(file);
    }
    // Entries or a short report count as data; a long report alone does not.
    HabeDatenErhalten(m_entryCount > 0 || m_short[0] != 0);
    AdvanceToSubchunk(file);
    return ReadSubchunks(file);
}

int CGtrReportStore::WriteChunk(CFile& file, int withSubchunks) {
    m_startInFile = file.GetPosition();
    WriteChunkInfo(file);
    // The newest layout is written whatever version was read, and tables the old file lacked go
    // out as empty texts. HatFehlerTexte and HatQuinter are true from then on, also for a store
    // read from version 1.
    m_version = kWrittenVersion;
    std::vector<uint8_t> bytes;
    platform::le::LeWriter out(bytes);
    out.U32(m_version);
    out.U32(uint32_t(m_short.size()));
    out.U32(uint32_t(m_long.size()));
    // Large enough for both texts, since each buffer includes its text's closing zero. The second
    // text starts where TextKomprimieren left off.
    m_packed.assign(m_short.size() + m_long.size(), 0);
    int shortLength = 0;
    int longLength = 0;
    char* behind = TextKomprimieren(m_packed.data(), m_short.data(), shortLength);
    TextKomprimieren(behind, m_long.data(), longLength);
    out.U32(uint32_t(shortLength + longLength));
    out.Bytes(m_packed.data(), size_t(shortLength + longLength));
    out.U32(m_entryCount);
    // The tables follow in the order in which ReadChunk expects its version steps: codes, numbers,
    // three texts per entry, the defect text, then the last three texts.
    for (unsigned i = 0; i < m_entryCount; ++i)
        for (int32_t code : m_codes[i])
            out.I32(code);
    for (unsigned i = 0; i < m_entryCount; ++i)
        for (float number : m_numbers[i])
            out.F32(number);
    for (unsigned i = 0; i < m_entryCount; ++i)
        for (TextTable table : {TextMode, TextChannel, TextLocation})
            TextSchreiben(m_texts[table][i].data(), bytes);
    for (unsigned i = 0; i < m_entryCount; ++i)
        TextSchreiben(m_texts[TextDefect][i].data(), bytes);
    for (unsigned i = 0; i < m_entryCount; ++i)
        for (TextTable table : {TextInstrument, TextParameter, TextUnit})
            TextSchreiben(m_texts[table][i].data(), bytes);
    file.Write(bytes.data(), UINT(bytes.size()));
    return withSubchunks ? WriteSubchunks(file) : 1;
}

void CGtrReportStore::BerichtEintragen(CString const& text, int longReport) {
    if (longReport == 0) {
        BerichtSetzen(m_short, ReportAnsi(text), 0);
        return;
    }
    // The long report is stored only if the setting is not 0; otherwise, or without an application
    // sea, a single "-" takes its place.
    int keepLong = 0;
    if (CResourceSea* application = CSeaBase::ApplicationSea())
        application->LookupInt(lookup::read, L"ArchiveStoreLongReportText", keepLong);
    BerichtSetzen(m_long, keepLong == 0 ? std::string("-") : ReportAnsi(text), 0);
}

void CGtrReportStore::BerichteManipulieren(CGtrReportStore* other) {
    for (auto [mine, theirs] : {std::pair{&m_short, &other->m_short}, std::pair{&m_long, &other->m_long}}) {
        // Both texts are copied before the buffer is changed, as BerichtSetzen wipes it.
        const std::string own(mine->data());
        const std::string given(theirs->data());
        const size_t ownPoint = ReportContinuation(own);
        const size_t givenPoint = ReportContinuation(given);
        // Without a place to continue at in either text, this store's text stays.
        if (ownPoint == std::string::npos || givenPoint == std::string::npos)
            continue;
        // Example: "Test A: old\nx" and "Test B: new\ny" give "Test A: new\ny". The blank comes
        // from the other text, as each cut is made just before it.
        const std::string merged = own.substr(0, ownPoint) + given.substr(givenPoint);
        BerichtSetzen(*mine, merged, std::max(mine->size(), theirs->size() + kReportMergeHead));
    }
}

// Builds the text that FehlerBericht returns. It is not updated when entries change, so this must
// be called again after a read.
void CGtrReportStore::FehlerBerichtErstellen() {
    if (m_entryCount == 0) {
        m_defectText = ReportAnsi(m_noDefects);
        return;
    }
    CString head;
    head.Format(m_defectCount, int(m_entryCount));
    m_defectText = ReportAnsi(head + L"\r\n");
    for (unsigned i = 0; i < m_entryCount; ++i) {
        // Entries with code 0 get no block, though the count in the head includes them.
        if (Fehlercode(i) == 0)
            continue;
        // Copies are needed because the accessors share one buffer; passed directly to Format, all
        // of these would show the same text.
        const CString mode = FehlerGang(i);
        const CString channel = FehlerKanal(i);
        const CString instrument = FehlerInstrument(i);
        const CString location = FehlerOrt(i);
        const CString parameter = FehlerParameter(i);
        const CString text = FehlerText(i);
        CString block;
        block.Format(L"%3d (%3d): %5s %5s %5s %5s %5s\r\n           %5.2f/%5.2f  [%4.0f]: %s\r\n", Fehlercode(i),
                     FehlerExtern(i), mode, channel, instrument, location, parameter, double(FehlerWert(i)),
                     double(FehlerGrenze(i)), double(FehlerPosition(i)), text);
        m_defectText += ReportAnsi(block);
        // Tested after a block is added, so the block that crosses the mark is still included. The
        // final resize limits the result to 5999 bytes.
        if (m_defectText.size() > kDefectTextFull) {
            m_defectText += "...\r\n";
            break;
        }
    }
    m_defectText.resize(std::min<size_t>(m_defectText.size(), kDefectTextBuffer - 1));
}

void CGtrReportStore::ChunkInfoSetzen(CGtrDataChunkInfo* info) const {
    info->SetzeTestChunk(StartImFile(), CGtrDataChunkInfo::DefectReport, HasData(), Name());
}

void CGtrReportStore::OnPopupDialog() {
    CString text;
    text.Format(L"Berichtstexte:\n%d Zeichen kurzer Bericht,\n%d Zeichen langer Bericht.\n", int(m_short.size()),
                int(m_long.size()));
    if (m_entryCount > 0) {
        CString part;
        part.Format(L"%d Fehlercodes: ", int(m_entryCount));
        text += part;
        for (unsigned i = 0; i < std::min(m_entryCount, 5u); ++i) {
            part.Format(L"%d  ", Fehlercode(i));
            text += part;
        }
        if (m_entryCount > 5)
            text += L"...";
    } else {
        text += m_noDefects;
    }
    // Decoded with code page 1252, the one ReportAnsi encodes with.
    if (m_short[0] != 0)
        text += L"\n\n" + DecodeText(m_short.data(), std::strlen(m_short.data()), 1252);
    AfxMessageBox(text, MB_ICONINFORMATION | MB_OK);
}

// ---- CDefectReport ----

void CDefectReport::Clear() {
    m_key.clear();
    m_unit[0] = 0;
    m_defectText[0] = 0;
    m_reportText[0] = 0;
    m_code = m_type = m_extraInt = m_priority = m_group = m_extern = 0;
    m_value = m_limit = m_position = m_average = m_extraFloat = 0;
    m_timeStamp = 0;
}

void CDefectReport::Unit(wchar_t const* unit) { ReportCopy(m_unit, kUnitChars, unit); }

// Sets the key, code, type, numbers and time stamp. Defect text, report text, external code,
// priority and group stay as they were, and a null unit keeps the present one. A reused report
// therefore needs Clear first if it is to start empty.
void CDefectReport::Fillin(CQuinterMFC const& key, int code, int type, float value, float limit, float position,
                           float average, wchar_t const* unit) {
    m_key = key;
    m_code = code;
    m_type = type;
    m_value = value;
    m_limit = limit;
    m_position = position;
    m_average = average;
    // Milliseconds since system start in 32 bits, which wrap around after about 49.7 days; this is
    // not a time of day.
    m_timeStamp = GetTickCount();
    if (unit != nullptr)
        Unit(unit);
}

void CDefectReport::Fillin(CProtocolItem const* item, int code, int type) {
    Fillin(item->Quinter(), code, type, item->Value(), item->Limit(), item->Position(), item->Average(),
           item->Unit().GetString());
}

// Only empty parts of `key` act as wildcards, not empty parts of the report. A key with nothing
// but the mode matches all reports of that mode, and one with all five parts empty matches every
// report.
bool CDefectReport::QuinterGleich(CQuinterMFC const& key) const {
    for (int part : {CQuinterMFC::ModeName, CQuinterMFC::ChannelName, CQuinterMFC::LocationName,
                     CQuinterMFC::InstrumentName, CQuinterMFC::ParameterName})
        if (!key.At(part).IsEmpty() && key.At(part) != m_key.At(part))
            return false;
    return true;
}

void CDefectReport::InProtokollWandeln(CProtocolItem* item, int entryNumber) const {
    item->Quinter(m_key);
    item->SetType(CProtocolItem::TypeDefect);
    item->Label(m_key.Location());
    item->EntryNumber(entryNumber);
    item->SetDefectValues(m_code, m_extern, m_group, m_priority);
    // The average goes before the position here, the reverse of their order in Fillin.
    item->SetValues(m_value, m_limit, m_average, m_position, true);
    item->Unit(m_unit);
    item->Specification(m_defectText);
    item->Measured(true);
}

// `buffer` must hold kLineChars characters, even for a short line, because ReportCopy pads up to
// that size.
wchar_t* CDefectReport::FormatSimple(wchar_t* buffer) const {
    CString line;
    line.Format(L"%s %s %s %s %s %5.2f/%5.2f", m_key.Mode(), m_key.Channel(), m_key.Location(), m_key.Instrument(),
                m_key.Parameter(), double(m_value), double(m_limit));
    ReportCopy(buffer, kLineChars, line.GetString());
    return buffer;
}

void CDefectReport::FormatReport(int) {
    // The place is whichever of location and channel is set, or "location (channel)" when both
    // are.
    CString place;
    if (m_key.Location().IsEmpty())
        place = m_key.Channel();
    else if (m_key.Channel().IsEmpty())
        place = m_key.Location();
    else
        place.Format(L"%4s (%s)", m_key.Location(), m_key.Channel());
    place = place.Left(79);
    const CString text(m_defectText);
    const CString& mode = m_key.Mode();
    const double value = m_value;
    const double limit = m_limit;
    // Cut to an integer as the field can hold it: the ends of the range, 0 for no number.
    const double half = double(m_position + 0.5f);
    // Half is added and the fraction dropped: 12.6 becomes 13.1 and then 13. The limits apply
    // before the conversion, because converting a double outside the int range is undefined.
    const int rounded = std::isnan(half) ? 0 : int(std::clamp(half, double(INT_MIN), double(INT_MAX)));
    CString line;
    // The type chooses which quantities follow the defect text. Type 1 shows the position with two
    // decimals, types 5 and 7 show it as a whole number, and type 6 shows no numbers.
    switch (m_type) {
    case 1: {
        CString position;
        position.Format(L"%6.2f", double(m_position));
        line.Format(L"%3d  %-37s %4s %5.1f/%5.1f/%5.1f %s %7s %s %s", m_extern, text, mode, value, limit,
                    double(m_average), m_unit, position, m_key.Parameter(), place);
        break;
    }
    case 2:
        line.Format(L"%3d  %-37s %4s %5.1f/%5.1f/%5.1f %s  %s %s %s", m_extern, text, mode, value, limit,
                    double(m_average), m_unit, m_key.Instrument(), m_key.Parameter(), place);
        break;
    case 4:
        // The percentage is the distance from the limit relative to the limit: value 12 with limit
        // 10 gives 20.0%.
        line.Format(L"%3d  %-37s %4s %5.1f/%5.1f %s (%3.1f%%) %s", m_extern, text, mode, value, limit, m_unit,
                    100.0 * std::fabs(value - limit) / limit, m_key.Channel());
        break;
    case 5:
        line.Format(L"%3d  %-37s %4s %5.1f/%5.1f %s  ->%6d %s", m_extern, text, mode, value, limit, m_unit, rounded,
                    place);
        break;
    case 6: line.Format(L"%3d  %-37s %4s %s", m_extern, text, mode, place); break;
    case 7:
        line.Format(L"%3d  %-37s %4s %5.1f/%5.1f %s  ->%6d %s (%s)", m_extern, text, mode, value, limit, m_unit,
                    rounded, m_key.Parameter(), place);
        break;
    case kReportCount: line.Format(L"%d Berichte insgesamt.", m_code); break;
    default: line.Format(L"%3d  %-37s %4s %5.1f/%5.1f", m_extern, text, mode, value, limit); break;
    }
    // The line is built in full and then cut to the 119 characters that m_reportText can hold.
    ReportCopy(m_reportText, kReportTextChars, line.Left(kLineChars - 1).GetString());
}

// ---- CDefectReportOrdner ----

CDefectReportOrdner::CDefectReportOrdner(int capacity) : m_reports(size_t(std::max(0, capacity))) { Neu(); }

CDefectReportOrdner::~CDefectReportOrdner() = default;

// Null counts all reports in use, while an empty prefix counts none. Otherwise the comparison is
// case-sensitive and covers only the length of the prefix.
int CDefectReportOrdner::Anzahl(wchar_t const* modePrefix) const {
    if (modePrefix == nullptr)
        return m_inUse;
    if (m_inUse == 0 || *modePrefix == 0)
        return 0;
    const size_t length = std::wcslen(modePrefix);
    return int(std::count_if(m_reports.begin(), m_reports.begin() + m_inUse, [&](CDefectReport const& report) {
        return std::wcsncmp(report.Quinter().Mode().GetString(), modePrefix, length) == 0;
    }));
}

// The array never grows after construction, so the returned pointer keeps pointing at the same
// place. Loeschen may move another report into that place, however.
CDefectReport* CDefectReportOrdner::Naechster() {
    if (m_inUse >= int(m_reports.size()))
        return nullptr;
    return &m_reports[size_t(m_inUse++)];
}

void CDefectReportOrdner::Neu() {
    // Clears the used places before m_inUse is set to 0, as the count tells which ones they are.
    // Naechster relies on this and hands places out without clearing them.
    for (int i = 0; i < m_inUse; ++i)
        m_reports[size_t(i)].Clear();
    m_sorted.resize(m_reports.size());
    for (size_t i = 0; i < m_reports.size(); ++i)
        m_sorted[i] = &m_reports[i];
    m_inUse = 0;
    m_open = true;
}

// Sorts the pointers only, highest priority first; the reports keep their places and indices.
// Reports of equal priority come in no fixed order. A report taken later stands at its array place
// in the view until the next call.
void CDefectReportOrdner::Ordnen() {
    if (m_inUse == 0)
        return;
    for (int i = 0; i < m_inUse; ++i)
        m_sorted[size_t(i)] = &m_reports[size_t(i)];
    std::sort(m_sorted.begin(), m_sorted.begin() + m_inUse,
              [](CDefectReport const* a, CDefectReport const* b) { return *a > *b; });
}

// Formats only reports whose text is still empty. Values changed afterwards do not show until
// FormatReport is called for that report.
void CDefectReportOrdner::BerichteFormatieren() {
    for (int i = 0; i < m_inUse; ++i)
        if (m_reports[size_t(i)].Berichtstext()[0] == 0)
            m_reports[size_t(i)].FormatReport();
}

template <typename Match>
int CDefectReportOrdner::Loeschen(Match match) {
    int removed = 0;
    // Runs from the back, so that closing a gap moves only reports already tested. With A B C D
    // and matches B and D, D goes first, then C moves to place 1, which leaves A C.
    for (int i = m_inUse - 1; i >= 0; --i) {
        if (!match(m_reports[size_t(i)]))
            continue;
        for (int k = i; k + 1 < m_inUse; ++k)
            m_reports[size_t(k)] = m_reports[size_t(k + 1)];
        --m_inUse;
        ++removed;
    }
    // The places behind the remaining reports still hold leftover copies; they are cleared so that
    // Naechster hands out empty ones.
    for (int i = m_inUse; i < m_inUse + removed; ++i)
        m_reports[size_t(i)].Clear();
    // The sorted view points at places that moved: back to array order.
    for (size_t i = 0; i < m_reports.size(); ++i)
        m_sorted[i] = &m_reports[i];
    return removed;
}

int CDefectReportOrdner::BerichteLoeschen(CQuinterMFC const& key) {
    return Loeschen([&key](CDefectReport const& report) { return report.QuinterGleich(key); });
}

// Null or an empty mode leaves that part of the key a wildcard, so it does not restrict what is
// deleted.
int CDefectReportOrdner::ModeLoeschen(wchar_t const* mode) {
    CQuinterMFC key;
    key.Mode(mode ? mode : L"");
    return BerichteLoeschen(key);
}

int CDefectReportOrdner::GruppeLoeschen(int group) {
    return Loeschen([group](CDefectReport const& report) { return report.Gruppe() == group; });
}

// Prints in the order of the sorted view. A report that has not been formatted yet gives a line
// with its number only.
void CDefectReportOrdner::PrWinAusgabe() const {
    PrWin::Output(PrWin::CatInternal, L"Fehlerberichte: -------------------\n");
    for (int i = 0; i < m_inUse; ++i)
        PrWin::Output(PrWin::CatInternal, L"%d: %s\n", i, m_sorted[size_t(i)]->Berichtstext());
}
