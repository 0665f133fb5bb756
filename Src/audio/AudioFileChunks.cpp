// The side chunks of the WAV measurement file: metadata, channel properties, cue points,
// application signals, CAN decoders and the ID3 tag.

#include "audio/AudioFile.h"
#include "audio/SondrelStrings.h"
#include "audio/WaveChunkIds.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/Clavis.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <string>

using AudioFile::CAppSigInfo;
using AudioFile::CAudioChannelProps;
using AudioFile::CCanDecoderInfo;
using AudioFile::CuePointInfo;
using AudioFile::MakeFourCC;
namespace chunk_id = AudioFile::chunk_id;
using AudioFile::RiffChunk;
using platform::le::LeReader;
using platform::le::LeWriter;

namespace {

// These limits leave out the closing zero byte where a chunk writes one, so 499 bytes of INFO text
// take up 500. The signal name limit counts UTF-16 units, the other text limits count bytes.
constexpr size_t kChunksInfoTextLimit = 499;
constexpr size_t kChunksId3TextLimit = 125;
constexpr size_t kChunksAppSigNameLimit = 499;
// 254 bytes and the zero byte make 255, the most that the one-byte length field of a cue mode name
// can hold. A larger limit would wrap that field, and the reader would lose its place in the list.
constexpr size_t kChunksCueNameLimit = 254;
constexpr uint32_t kChunksBodyLimit = 64u * 1024u * 1024u;
// ChannelPropsLesen refuses versions from 4 on and expects the old signal table in versions 1 and
// 2, so 3 is the highest number that can be read back. Raise it together with the checks there.
constexpr int32_t kChunksListVersion = 3;

CString ChunksWide(std::string_view utf8) { return CString(platform::Utf8ToWide(utf8).c_str()); }

// The cut comes after the conversion because the limit counts bytes. Windows-1252 has one byte per
// character, so a plain resize can't split one; UTF-8 text goes through CutUtf8 instead.
std::string ChunksCp1252Cut(CString const& text, size_t limit) {
    std::string bytes = platform::WideToCp1252(text.GetString());
    if (bytes.size() > limit)
        bytes.resize(limit);
    return bytes;
}

// The text of a body up to its first zero byte.
std::string_view ChunksZeroText(uint8_t const* bytes, size_t size) {
    // The view points into the caller's bytes, so the body has to outlive it. If there is no zero
    // byte, strnlen stops at size and the whole range is taken.
    auto const* text = reinterpret_cast<char const*>(bytes);
    return std::string_view(text, strnlen(text, size));
}

// strtol needs a closing zero, which a view into a chunk body may lack, hence the copy. Reading
// stops at the first character that is no digit: "3]" gives 3. Text without a leading number gives
// 0, the same as a real 0.
int ChunksParseInt(std::string_view text) {
    std::string const copy(text);
    return int(std::strtol(copy.c_str(), nullptr, 10));
}

// The size field counts the closing zero byte but not the pad byte that brings a RIFF chunk to an
// even length. "ABC" is stored with size 4 and no pad; "AB" gets size 3 and a fourth byte that the
// size leaves out. InfoChunkLesen skips the pad by the same rule.
void ChunksPutText(LeWriter& out, uint32_t id, std::string const& bytes) {
    out.U32(id);
    out.U32(uint32_t(bytes.size() + 1));
    out.Bytes(bytes.data(), bytes.size());
    out.U8(0);
    if (((bytes.size() + 1) & 1u) != 0)
        out.U8(0);
}

// A line of a foreign recorder's chunk, as read into a buffer of 256 bytes.
bool ChunksNextLine(LeReader& in, std::string& line) {
    // False means that the body is used up. An empty line still returns true, so callers have to
    // test the text themselves.
    if (in.remaining() == 0)
        return false;
    line.clear();
    while (in.remaining() > 0) {
        char const c = char(in.U8());
        if (c == '\n')
            break;
        // Bytes past the 255th are dropped, but the loop runs on to the line feed, so the rest of
        // a long line doesn't turn up as the next one.
        if (line.size() < 255)
            line.push_back(c);
    }
    // Lines may end in CR LF or in LF alone; both give the same text.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

}  // namespace

// ---- Metadata ----

void CAudioFile::SetResultCode(int code) {
    m_resultCode = code;
    switch (code) {
    case -1: m_resultText.Empty(); break;
    case 0: m_resultText = SondrelLoadString(sondrel_text::ResultNotOk); break;
    case 1: m_resultText = SondrelLoadString(sondrel_text::ResultOk); break;
    case 2: m_resultText = SondrelLoadString(sondrel_text::ResultNotEvaluated); break;
    case 3: m_resultText = SondrelLoadString(sondrel_text::ResultSystemError); break;
    default: m_resultText = L"??"; break;
    }
}

// Takes text and code as they are, without the lookup in SetResultCode, so a result can keep its
// own wording.
void CAudioFile::SetMetaOrigResult(CString const& text, int code) {
    m_resultText = text;
    m_resultCode = code;
}

void CAudioFile::SetMetaBrenloCopyright() {
    m_copyright = L"Brenlo GmbH";
    m_brenloMetadata = true;
}

void CAudioFile::SetMetaBasics(CString const& type, CString const& serial, CString const& bench) {
    m_typeName = type;
    // An empty serial becomes "-", so that the name is never empty after this call.
    // InfoChunkSchreiben leaves out empty fields, and the dash makes sure a name is written.
    m_name = serial.IsEmpty() ? CString(L"-") : serial;
    m_testBench = bench;
    m_copyright = L"Brenlo GmbH";
}

// A time of 0 leaves time stamp and track as they were, but the time zone is still set. 5 March
// 2021, 14:07:09 local time gives the time stamp "2021-03-05.14:07:09" and the track "03051407",
// that is month, day, hour and minute.
void CAudioFile::SetMetaTimestamp(int64_t time) {
    if (time != 0) {
        std::time_t const t = std::time_t(time);
        std::tm local{};
        localtime_r(&t, &local);
        m_timestamp.Format(L"%04d-%02d-%02d.%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                           local.tm_hour, local.tm_min, local.tm_sec);
        m_track.Format(L"%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    }
    m_timezone = platform::TimeZoneBiasMinutes(std::time(nullptr));
}

// Parses the fixed format that SetMetaTimestamp writes. A time stamp set as free text or read from
// a file may look different; unless all six numbers are found and in range, the result is
// CTime(0), which callers have to take as "unknown".
CTime CAudioFile::TimestampTime(bool toUtc) const {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    std::string const text = platform::WideToUtf8(m_timestamp.GetString());
    if (std::sscanf(text.c_str(), "%04d-%02d-%02d.%02d:%02d:%02d", &y, &mo, &d, &h, &mi, &s) != 6)
        return CTime(0);
    // CTime gets checked values only. Seconds up to 61 pass because struct tm allows for leap
    // seconds.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 61)
        return CTime(0);
    CTime time(y, mo, d, h, mi, s);
    // The bias is in minutes and is added to local time to get UTC: at -60, 14:00 local becomes
    // 13:00. A bias of 1 marks an unknown time zone, and then the time stays local.
    if (toUtc && m_timezone != 1)
        time = CTime(time.GetTime() + time_t(m_timezone) * 60);
    return time;
}

CString CAudioFile::TimezoneText() const { return TimezoneText(m_timezone); }

// Turns the bias around for display, since a zone east of Greenwich has a negative bias: -60 gives
// "UTC +1h". The unknown marker 1 gives an empty text.
CString CAudioFile::TimezoneText(int bias) {
    CString text;
    if (bias == 1)
        return text;
    // A bias that isn't a whole number of hours is shown with a half. -330 gives (-330 + 30) / -60
    // = 5, so "UTC +5½h"; 210 gives (210 - 30) / 60 = 3, so "UTC -3½h". Taking the 30 minutes off
    // first makes the division exact for half hours.
    if (bias % 60 == 0)
        text.Format(L"UTC %+dh", -bias / 60);
    else if (bias < 1)
        text.Format(L"UTC +%d\u00BDh", (bias + 30) / -60);
    else
        text.Format(L"UTC -%d\u00BDh", (bias - 30) / 60);
    return text;
}

// The index numbers are shared by Metadata, MetadataName, SetMetadata and the two numeric
// accessors, so a new field needs the same number in each. An unknown index gives an empty text.
CString CAudioFile::Metadata(int index) const {
    CString text;
    switch (index) {
    case 0: return m_typeName;
    case 1: return m_name;
    case 2: return m_testBench;
    case 3: return m_testProcedure;
    case 4: return m_timestamp;
    case 5:
    case 12:
        // 5 and 12 both give the result. Without a code the text stands alone; otherwise the code
        // follows in brackets, as in "text (1)".
        if (m_resultCode == -1)
            return m_resultText;
        text.Format(L"%s (%d)", m_resultText.GetString(), m_resultCode);
        return text;
    case 6: return m_comment;
    case 7: return m_software;
    case 8: return m_modesMeasured;
    case 9: return m_copyright;
    case 10: return m_track;
    case 11: return m_sortingFolder;
    case 13: return TimezoneText();
    case 14: return m_projectName;
    case 15: text.Format(L"%d", m_testKind); return text;
    case 16:
        // Flags of 0 show as an empty text, unlike the test kind above, which shows its 0.
        if (m_testFlags != 0)
            text.Format(L"%d", m_testFlags);
        return text;
    case 17: return m_projectId;
    case 18: return m_vyrBoxSerial;
    default: return text;
    }
}

wchar_t const* CAudioFile::MetadataName(int index) const {
    // The returned pointer is to one buffer per thread, and the next call on the same thread
    // overwrites it. Copy the name before asking for another.
    static thread_local wchar_t name[200];
    CString text;
    switch (index) {
    // m_brenloMetadata decides how the shared fields are labelled: with it the first field is a
    // type and the second a serial, without it they are the artist and title of an ordinary audio
    // file.
    case 0: text = m_brenloMetadata ? Clavis::TypeName() : SondrelLoadString(sondrel_text::Artist); break;
    case 1: text = SondrelLoadString(m_brenloMetadata ? sondrel_text::Serial : sondrel_text::Title); break;
    case 2: text = m_brenloMetadata ? Clavis::BenchName() : SondrelLoadString(sondrel_text::Album); break;
    case 3: text = m_brenloMetadata ? SondrelLoadString(sondrel_text::TestProcedure) : CString(L"Genre"); break;
    case 4: text = SondrelLoadString(sondrel_text::TimeStamp); break;
    case 5:
    case 12: text = SondrelLoadString(sondrel_text::OriginalResult); break;
    case 6: text = SondrelLoadString(sondrel_text::Comment); break;
    case 7: text = L"Software Version"; break;
    case 8: text = m_brenloMetadata ? Clavis::ElementName(Clavis::qMode, 2) : CString(L"Subject"); break;
    case 9: text = L"Copyright"; break;
    case 10: text = L"Track #"; break;
    case 11: text = SondrelLoadString(sondrel_text::SortingFolder); break;
    case 13: text = SondrelLoadString(sondrel_text::TimeZone); break;
    case 14: text = SondrelLoadString(sondrel_text::ProjectName); break;
    case 15: text = SondrelLoadString(sondrel_text::TestKind); break;
    case 16: text = SondrelLoadString(sondrel_text::TestPropertyFlags); break;
    case 17: text = SondrelLoadString(sondrel_text::ProjectId); break;
    case 18: text = SondrelLoadString(sondrel_text::VyrBoxSerial); break;
    default: text.Format(L"Meta-Info #%d", index); break;
    }
    // wcsncpy writes no closing zero when the text fills the buffer, so the last place is set by
    // hand. Longer names are cut to 199 characters.
    std::wcsncpy(name, text.GetString(), 199);
    name[199] = L'\0';
    return name;
}

void CAudioFile::SetMetadata(int index, CString const& value) {
    int number = 0;
    std::string const utf8 = platform::WideToUtf8(value.GetString());
    // The number is worked out for text fields too, where it is simply not used. For numeric
    // fields, text that holds no number sets 0.
    number = ChunksParseInt(utf8);
    switch (index) {
    case 0: m_typeName = value; break;
    case 1: m_name = value; break;
    case 2: m_testBench = value; break;
    case 3: m_testProcedure = value; break;
    case 4: m_timestamp = value; break;
    case 6: m_comment = value; break;
    case 7: m_software = value; break;
    case 8: m_modesMeasured = value; break;
    case 9:
        m_copyright = value;
        m_brenloMetadata = value.Left(7) == L"Brenlo ";
        break;
    case 10: m_track = value; break;
    case 11: m_sortingFolder = value; break;
    case 14: m_projectName = value; break;
    case 17: m_projectId = value; break;
    case 18: m_vyrBoxSerial = value; break;
    case 13: m_timezone = number; break;
    case 15: m_testKind = number; break;
    case 16: m_testFlags = number; break;
    case 5:
    // Only the number of the given value counts here; the result text is looked up anew from it.
    case 12: SetResultCode(number); break;
    default: break;
    }
}

// Text fields and unknown indices give -1. Index 12 also gives -1 when there is no result, so -1
// alone doesn't show that an index is not numeric.
int CAudioFile::GetMetadataNumerisch(int index) const {
    switch (index) {
    case 9: return m_brenloMetadata ? 1 : 0;
    case 12: return m_resultCode;
    case 13: return m_timezone;
    case 15: return m_testKind;
    case 16: return m_testFlags;
    default: return -1;
    }
}

void CAudioFile::SetMetadataNumerisch(int index, int value) {
    switch (index) {
    case 9:
        m_brenloMetadata = value != 0;
        m_copyright = L"Brenlo GmbH";
        break;
    case 13: m_timezone = value; break;
    case 15: m_testKind = value; break;
    case 16: m_testFlags = value; break;
    case 5:
    case 12: SetResultCode(value); break;
    default: break;
    }
}

void CAudioFile::ClearMetadata() {
    for (CString* text :
         {&m_name, &m_typeName, &m_testBench, &m_timestamp, &m_testProcedure, &m_copyright, &m_comment, &m_software,
          &m_modesMeasured, &m_track, &m_resultText, &m_projectName, &m_projectId, &m_vyrBoxSerial, &m_sortingFolder})
        text->Empty();
    // -1 and 1 are the "not set" markers for result code and time zone. InfoChunkSchreiben leaves
    // both out, so a file without these entries reads back as unset if the fields were cleared
    // first.
    m_resultCode = -1;
    m_timezone = 1;
    m_testKind = 0;
    m_testFlags = 0;
    m_brenloMetadata = false;
}

// The readers for cue points and CAN decoders append to what is there, so this has to run before
// another file is read into the same object. Channel properties are not touched; ChannelPropsLesen
// resets those itself.
void CAudioFile::InfosRuecksetzen() {
    ClearMetadata();
    ClearCuePointList();
    AppSigInfoListeLeeren();
    ResetCanDecoderInfos();
}

void CAudioFile::InfoChunkLesen(RiffChunk const& list) {
    std::vector<uint8_t> const body = m_riff.ReadBody(list, kChunksBodyLimit);
    LeReader in(body.data(), body.size());
    while (in.remaining() >= 8) {
        uint32_t const id = in.U32();
        uint32_t const size = in.U32();
        // A size larger than the rest of the body is cut to what is there, so a truncated last
        // entry still yields its text.
        size_t const taken = std::min<size_t>(size, in.remaining());
        std::string_view const raw = ChunksZeroText(in.View(taken), taken);
        // Entries start at even offsets. The pad byte after an odd size is skipped, unless the
        // body ends without one.
        in.Skip(std::min<size_t>(size & 1u, in.remaining()));
        CString const utf8 = ChunksWide(raw);
        switch (id) {
        // The name is stored twice: INAM in Windows-1252 for other programs and ISnr in UTF-8.
        // InfoChunkSchreiben puts ISnr second, so on reading it replaces the INAM text, which may
        // have lost characters.
        case MakeFourCC('I', 'N', 'A', 'M'): m_name = CString(platform::Cp1252ToWide(raw).c_str()); break;
        case MakeFourCC('I', 'S', 'n', 'r'): m_name = utf8; break;
        case MakeFourCC('I', 'A', 'R', 'T'): m_typeName = utf8; break;
        case MakeFourCC('I', 'C', 'R', 'D'): m_timestamp = utf8; break;
        case MakeFourCC('I', 'P', 'R', 'D'):
        case MakeFourCC('I', 'S', 'R', 'C'): m_testBench = utf8; break;
        case MakeFourCC('I', 'G', 'N', 'R'): m_testProcedure = utf8; break;
        case MakeFourCC('I', 'C', 'O', 'P'): m_copyright = utf8; break;
        case MakeFourCC('I', 'C', 'M', 'T'): m_comment = utf8; break;
        case MakeFourCC('I', 'T', 'R', 'K'): m_track = utf8; break;
        case MakeFourCC('I', 'S', 'F', 'T'): m_software = utf8; break;
        case MakeFourCC('I', 'S', 'B', 'J'): m_modesMeasured = utf8; break;
        case MakeFourCC('S', 'r', 't', 'F'): m_sortingFolder = utf8; break;
        case MakeFourCC('O', 'R', 'e', 's'): m_resultText = utf8; break;
        // The code is stored directly and not through SetResultCode, which would replace the text
        // read from the ORes entry.
        case MakeFourCC('N', 'R', 'e', 's'): m_resultCode = ChunksParseInt(raw); break;
        case MakeFourCC('T', 'Z', 'o', 'n'): m_timezone = ChunksParseInt(raw); break;
        case MakeFourCC('I', 'P', 'R', 'J'): m_projectName = utf8; break;
        case MakeFourCC('I', 'P', 'R', 'S'): m_projectId = utf8; break;
        case MakeFourCC('I', 'T', 'B', 'S'): m_vyrBoxSerial = utf8; break;
        case MakeFourCC('N', 'A', 'd', 'M'): m_testKind = ChunksParseInt(raw); break;
        case MakeFourCC('N', 'M', 'F', 'l'): m_testFlags = ChunksParseInt(raw); break;
        default: {
            // Unknown entries are reported and passed over, so a list with extra entries still
            // gives all the known fields.
            char fourcc[5];
            Int2FourCC(id, fourcc);
            PrWin::Output(PrWin::CatInternal, L"Unknown metadata info in wave file: %s = %s\n",
                          ChunksWide(std::string_view(fourcc, 4)).GetString(), utf8.GetString());
            break;
        }
        }
    }
}

bool CAudioFile::InfoChunkSchreiben() {
    // Any field set writes the list: a comment or copyright without a name would be lost.
    std::vector<uint8_t> body;
    LeWriter out(body);
    // The list type comes first in the body. These four bytes alone mean an empty list, which the
    // size check at the end relies on.
    out.U32(chunk_id::Info);
    // Empty fields get no entry. CutUtf8 keeps the limit in bytes, which in UTF-8 can be fewer
    // characters.
    auto text = [&](uint32_t id, CString const& value) {
        if (!value.IsEmpty())
            ChunksPutText(out, id, platform::CutUtf8(platform::WideToUtf8(value.GetString()), kChunksInfoTextLimit));
    };
    auto number = [&](uint32_t id, int value) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", value);
        ChunksPutText(out, id, digits);
    };
    if (!m_name.IsEmpty())
        ChunksPutText(out, MakeFourCC('I', 'N', 'A', 'M'), ChunksCp1252Cut(m_name, kChunksInfoTextLimit));
    text(MakeFourCC('I', 'S', 'n', 'r'), m_name);
    text(MakeFourCC('I', 'A', 'R', 'T'), m_typeName);
    text(MakeFourCC('I', 'C', 'R', 'D'), m_timestamp);
    text(MakeFourCC('I', 'P', 'R', 'D'), m_testBench);
    text(MakeFourCC('I', 'G', 'N', 'R'), m_testProcedure);
    text(MakeFourCC('I', 'C', 'O', 'P'), m_copyright);
    text(MakeFourCC('I', 'C', 'M', 'T'), m_comment);
    text(MakeFourCC('I', 'T', 'R', 'K'), m_track);
    text(MakeFourCC('I', 'S', 'F', 'T'), m_software);
    text(MakeFourCC('I', 'S', 'B', 'J'), m_modesMeasured);
    text(MakeFourCC('S', 'r', 't', 'F'), m_sortingFolder);
    text(MakeFourCC('O', 'R', 'e', 's'), m_resultText);
    // The conditions match the defaults in ClearMetadata: a value left out here is the one the
    // reader's object already holds after a reset.
    if (m_resultCode >= 0)
        number(MakeFourCC('N', 'R', 'e', 's'), m_resultCode);
    if (m_timezone != 1)
        number(MakeFourCC('T', 'Z', 'o', 'n'), m_timezone);
    text(MakeFourCC('I', 'P', 'R', 'J'), m_projectName);
    text(MakeFourCC('I', 'P', 'R', 'S'), m_projectId);
    text(MakeFourCC('I', 'T', 'B', 'S'), m_vyrBoxSerial);
    if (m_testKind != 0)
        number(MakeFourCC('N', 'A', 'd', 'M'), m_testKind);
    if (m_testFlags != 0)
        number(MakeFourCC('N', 'M', 'F', 'l'), m_testFlags);
    if (out.size() == 4)
        return true;
    return m_riff.WriteChunk(chunk_id::List, body);
}

// ID3 sizes use seven bits per byte, high byte first, so that no size byte has its top bit set.
// 300 is 2 * 128 + 44 and becomes 0, 0, 2, 44. Sizes from 2^28 on don't fit into the 28 bits.
void CAudioFile::SynchsafeSize(uint32_t size, uint8_t out[4]) {
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t((size >> (7 * (3 - i))) & 0x7F);
}

// Text frames from the metadata: title (name), artist (type name), album (test bench), genre
// (test procedure), year-less recording time (time stamp), copyright, track and software.
bool CAudioFile::Id3ChunkSchreiben() {
    // The frames are collected first because the tag header in front of them needs their total
    // size.
    std::vector<uint8_t> frames;
    auto frame = [&](char const* id, CString const& value) {
        if (value.IsEmpty())
            return;
        std::string const text = ChunksCp1252Cut(value, kChunksId3TextLimit);
        // The extra byte is the text encoding mark, which counts as part of the frame's content.
        // The text "AB" has size 3.
        uint32_t const size = uint32_t(text.size() + 1);
        frames.insert(frames.end(), id, id + 4);
        // Frame sizes in tag version 3 are plain 32-bit numbers, high byte first. The seven-bit
        // form applies to the tag header alone.
        for (int shift = 24; shift >= 0; shift -= 8)
            frames.push_back(uint8_t(size >> shift));
        // Two flag bytes, then encoding 0, which stands for one byte per character.
        frames.push_back(0);
        frames.push_back(0);
        frames.push_back(0);
        frames.insert(frames.end(), text.begin(), text.end());
    };
    frame("TIT2", m_name);
    frame("TPE1", m_typeName);
    frame("TALB", m_testBench);
    frame("TCON", m_testProcedure);
    frame("TCOP", m_copyright);
    frame("TRCK", m_track);
    frame("TSSE", m_software);
    std::vector<uint8_t> body = {'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0};
    // The size goes into bytes 6 to 9 of the ten-byte header and doesn't count the header itself.
    SynchsafeSize(uint32_t(frames.size()), body.data() + 6);
    body.insert(body.end(), frames.begin(), frames.end());
    return m_riff.WriteChunk(chunk_id::Id3, body);
}

// ---- Channels ----

unsigned CAudioFile::AddChannel(unsigned source) {
    // This has to be a copy: the resize below may move the array, and a reference into it would
    // dangle. The copy remembers its source channel, from which TransferWaveData later takes the
    // samples.
    CAudioChannelProps copy = m_channelProps[source];
    copy.SetEditorFlag(CAudioChannelProps::efToAdd, true);
    copy.m_sourceIdx = int(source);
    if (m_numChannelProps >= m_channelProps.size())
        m_channelProps.resize(m_channelProps.size() + 2);
    m_channelProps[m_numChannelProps++] = copy;
    // The new number of channels, so the added channel has the index one below it.
    return m_numChannelProps;
}

// Deleting only sets a mark that can be taken back with del = false; the channel goes when the
// file is written. An added channel that is deleted again can be dropped at once, because it has
// no samples in the file.
void CAudioFile::DeleteChannel(unsigned i, bool del) {
    CAudioChannelProps& props = m_channelProps[i];
    props.SetEditorFlag(CAudioChannelProps::efToDelete, del);
    if (!del || !props.ToAdd())
        return;
    // Entries can only be taken off the end, or the indices of later channels would shift. With
    // added channels 2 and 3, deleting 2 only marks it as long as 3 is still wanted; deleting 3
    // then removes both. The loop stops at the first channel that came from the file.
    while (m_numChannelProps > 0) {
        CAudioChannelProps const& last = m_channelProps[m_numChannelProps - 1];
        if (!last.ToAdd() || !last.ToDelete())
            break;
        --m_numChannelProps;
    }
}

// The optional result counts the channels not marked for deletion, which is the channel count of
// the file written next. Null is allowed if just the answer is wanted.
bool CAudioFile::ChannelsChanged(unsigned* remaining) const {
    bool changed = false;
    unsigned kept = 0;
    for (unsigned i = 0; i < m_numChannelProps; ++i) {
        changed = changed || m_channelProps[i].ToChange();
        if (!m_channelProps[i].ToDelete())
            ++kept;
    }
    if (remaining != nullptr)
        *remaining = kept;
    return changed;
}

bool CAudioFile::ChannelPropsLesen(RiffChunk const& list) {
    ResetChannelProps();
    std::vector<uint8_t> const body = m_riff.ReadBody(list, kChunksBodyLimit);
    LeReader walk(body.data(), body.size());
    int32_t version = 0;
    bool haveVersion = false;
    unsigned read = 0;
    // The number of channels in the wave format caps the records taken over, so the format must
    // have been read before this list.
    unsigned const channels = m_format.nChannels;
    while (walk.remaining() >= 8) {
        uint32_t const id = walk.U32();
        uint32_t const size = walk.U32();
        size_t const taken = std::min<size_t>(size, walk.remaining());
        uint8_t const* const start = walk.View(taken);
        LeReader chunk(start, taken);
        walk.Skip(std::min<size_t>(size & 1u, walk.remaining()));
        // Just the first version record counts. It has to stand before the channel records' end
        // for the repair of old signal ids below, which depends on its number.
        if (id == chunk_id::VInf && !haveVersion) {
            haveVersion = true;
            version = chunk.I32();
            if (version >= 2)
                m_srcBlocklen = chunk.U32();
            if (version == 1 || version == 2) {
                chunk.I32();
                int32_t const n = chunk.I32();
                // The old signal table has n rows of 20 bytes and is stored column by column. The
                // size check comes before the resize, so a damaged count can't ask for a huge
                // allocation.
                if (n > 0 && chunk.fits(uint64_t(n), 20)) {
                    for (auto& column : m_sst) {
                        column.resize(size_t(n));
                        for (auto& value : column)
                            value = chunk.I32();
                    }
                }
            }
            if (version >= 4) {
                AfxMessageBox(L"Error: Brenlo RIFF-Chunk version \ntoo advanced for this software version.",
                              MB_OK | MB_ICONERROR);
                return false;
            }
        } else if (id == chunk_id::CInf && read < channels) {
            CAudioChannelProps props;
            if (!props.ReadFromFile(chunk))
                continue;
            props.m_sourceIdx = -1;
            // The index counts the records accepted so far, so properties and wave channels are
            // matched by order in the list.
            props.m_waveChannelIdx = read;
            m_channelProps[read++] = props;
        } else if (id == chunk_id::ASIf) {
            AppSigInfoListeLesen(std::vector<uint8_t>(start, start + taken));
        }
    }
    if (read < channels)
        m_numChannelProps = read;
    // The repair looks up channels by index and checks against m_numChannelProps, so it has to
    // wait until the count is final.
    if (version == 1 || version == 2)
        ChannelPropsNachbessernSST();
    return true;
}

// Builds the signal ids of version 1 and 2 files from the table. Each row of kind 4 gives the
// upper 16 bits, and a row of kind 5 with the same channel the lower 16; if several match, the
// last one counts. No more than two rows of kind 4 are looked at.
void CAudioFile::ChannelPropsNachbessernSST() {
    std::vector<int32_t> const& ids = m_sst[0];
    std::vector<int32_t> const& channels = m_sst[3];
    std::vector<int32_t> const& kinds = m_sst[4];
    int mains = 0;
    for (size_t i = 0; i < kinds.size() && mains < 2; ++i) {
        if (kinds[i] != 4)
            continue;
        ++mains;
        int partner = -1;
        for (size_t j = 0; j < kinds.size(); ++j)
            if (kinds[j] == 5 && channels[j] == channels[i])
                partner = int(j);
        int32_t const channel = channels[i];
        if (channel < 0 || unsigned(channel) >= m_numChannelProps)
            continue;
        // Ids 3 and 7 give 0x00030007. Without a partner the lower half is 0xFFFF, so 3 alone
        // gives 0x0003FFFF.
        uint32_t const low = partner >= 0 ? uint32_t(ids[size_t(partner)]) : 0xFFFFu;
        m_channelProps[size_t(channel)].m_signalId = int((uint32_t(ids[i]) << 16) | low);
    }
    // The table has done its work once the ids are set; emptying it keeps it from being applied to
    // a later file.
    for (auto& column : m_sst)
        column.clear();
}

// Chunks of a foreign recorder, read only when the file has no channel-property list.
void CAudioFile::ChannelPropsLesenBksv(uint64_t riffEnd) {
    RiffChunk chunk;
    std::string line;
    if (m_riff.FindChunk(chunk_id::BkEx, m_searchStart, riffEnd, chunk)) {
        std::vector<uint8_t> const body = m_riff.ReadBody(chunk, kChunksBodyLimit);
        LeReader in(body.data(), body.size());
        // After 15 skipped bytes, the rest of the first line is read and dropped. Settings start
        // on the line after it.
        if (in.Skip(15) && ChunksNextLine(in, line)) {
            int channel = -1;
            while (ChunksNextLine(in, line) && line != "[SETUP STOP]") {
                if (line.rfind("[Channel ", 0) == 0) {
                    // The file counts channels from 1: "[Channel 3]" leaves "3]" after nine
                    // characters and gives index 2. A heading without a number gives -1, and the
                    // lines below it are ignored.
                    channel = ChunksParseInt(std::string_view(line).substr(9)) - 1;
                    if (channel >= int(m_numChannelProps))
                        break;
                } else if (channel >= 0 && line.rfind("Name=", 0) == 0) {
                    m_channelProps[size_t(channel)].m_name = CString(platform::Cp1252ToWide(line.substr(5)).c_str());
                } else if (channel >= 0 && line.rfind("Unit=", 0) == 0) {
                    CString const unit(platform::Cp1252ToWide(line.substr(5)).c_str());
                    m_channelProps[size_t(channel)].m_unit.set(unit.GetString());
                }
            }
            m_copyright = L"Br\u00FCel&Kj\u00E6r";
        }
    }
    if (m_riff.FindChunk(chunk_id::Bkdk, m_searchStart, riffEnd, chunk)) {
        std::vector<uint8_t> const body = m_riff.ReadBody(chunk, kChunksBodyLimit);
        LeReader in(body.data(), body.size());
        std::string version;
        if (!ChunksNextLine(in, version))
            return;
        // The number of lines per channel depends on the version, and the software line can only
        // be found by counting. Two channels in version "02.10" mean 22 lines to pass over.
        unsigned perChannel = 9;
        if (version == "02.00" || version == "02.01")
            perChannel = 10;
        else if (version == "02.10" || version == "2.10")
            perChannel = 11;
        // The line is read before the test for an existing time stamp, so it is used up either way
        // and the count below stays right.
        if (ChunksNextLine(in, line) && m_timestamp.IsEmpty())
            m_timestamp = CString(platform::Cp1252ToWide(line).c_str());
        uint64_t const skip = uint64_t(m_numChannelProps) * perChannel;
        for (uint64_t i = 0; i < skip; ++i)
            if (!ChunksNextLine(in, line))
                return;
        if (!ChunksNextLine(in, line))
            return;
        m_software = CString(platform::Cp1252ToWide(line + " (" + version + ")").c_str());
        if (ChunksNextLine(in, line) && !line.empty())
            m_comment = CString(platform::Cp1252ToWide(line).c_str());
    }
}

bool CAudioFile::ChannelPropsSchreiben() {
    RiffChunk list = m_riff.BeginChunk(chunk_id::List, chunk_id::Brnl);
    std::vector<uint8_t> body;
    LeWriter vinf(body);
    vinf.I32(kChunksListVersion);
    vinf.U32(m_srcBlocklen);
    // The body buffer is used again for each record, so it has to be cleared before every channel.
    bool ok = m_riff.WriteChunk(chunk_id::VInf, body);
    for (unsigned i = 0; i < m_numChannelProps; ++i) {
        if (m_channelProps[i].ToDelete())
            continue;
        body.clear();
        LeWriter record(body);
        m_channelProps[i].WriteToFile(record);
        // The write stands before "&& ok" so that it is carried out even after an earlier failure.
        // EndChunk below likewise runs in every case and closes the list that BeginChunk opened.
        ok = m_riff.WriteChunk(chunk_id::CInf, body) && ok;
    }
    if (!m_appSigs.empty())
        ok = m_riff.WriteChunk(chunk_id::ASIf, AppSigInfoListeSchreiben()) && ok;
    return m_riff.EndChunk(list) && ok;
}

// ---- Cue points ----

void CAudioFile::AddCuePoint(CuePointInfo const& cue) {
    // The pool holds the records and the list just points to them. Adding appends without sorting;
    // call SortCuePointList where the order matters.
    CuePointInfo* record = m_cuePool.Next();
    *record = cue;
    m_cuePoints.push_back(record);
}

void CAudioFile::InsertCuePoint(CuePointInfo const& cue) {
    CuePointInfo* record = m_cuePool.Next();
    *record = cue;
    // Expects a list already sorted by position. The new point goes in front of the first one at
    // the same or a later position, so among equal positions the newest comes first.
    auto at = std::find_if(m_cuePoints.begin(), m_cuePoints.end(),
                           [&](CuePointInfo const* other) { return other->m_sample >= cue.m_sample; });
    m_cuePoints.insert(at, record);
}

bool CAudioFile::RemoveCuePoint(CuePointInfo const& cue) {
    for (auto it = m_cuePoints.begin(); it != m_cuePoints.end(); ++it) {
        CuePointInfo* record = *it;
        // A kind below 1 matches any kind. One call removes one point, so several points at the
        // same position need several calls.
        if (record->m_sample == cue.m_sample && (cue.m_kind < 1 || record->m_kind == cue.m_kind)) {
            m_cuePoints.erase(it);
            m_cuePool.Release(record);
            return true;
        }
    }
    return false;
}

void CAudioFile::SortCuePointList() {
    if (m_cuePoints.size() < 2)
        return;
    m_cuePoints.sort([](CuePointInfo const* a, CuePointInfo const* b) { return a->m_sample < b->m_sample; });
}

// The list is emptied before the pool, so it never points to records that are gone. The mode names
// go as well; copy them first if they are still needed.
void CAudioFile::ClearCuePointList() {
    m_cuePoints.clear();
    m_cuePool.Clear();
    m_cueModeNames.reset();
}

CuePointInfo const* CAudioFile::CuePointAtSample(unsigned sample) const {
    for (CuePointInfo const* cue : m_cuePoints)
        if (cue->m_sample == sample)
            return cue;
    return nullptr;
}

void CAudioFile::CuePointListeLesen(std::vector<uint8_t> const& body) {
    LeReader in(body.data(), body.size());
    int32_t const version = in.I32();
    int32_t const count = in.I32();
    // Each point takes 12 bytes. A count that is negative or doesn't fit into the body drops the
    // whole chunk before anything is added.
    if (!in.ok() || count < 0 || !in.fits(uint64_t(count), 12))
        return;
    for (int32_t i = 0; i < count; ++i) {
        CuePointInfo cue;
        cue.m_sample = in.U32();
        cue.m_kind = in.I32();
        cue.m_param = in.I32();
        AddCuePoint(cue);
    }
    if (version < 1)
        return;
    // From version 1 on, mode names follow: an id, a length byte and the text with its zero byte,
    // so "Eco" has length 4. The id -1 ends the list, and a name cut off by the end of the body
    // ends it too.
    while (in.remaining() >= 4) {
        int32_t const id = in.I32();
        if (id == -1)
            break;
        uint8_t const length = in.U8();
        uint8_t const* bytes = in.View(length);
        if (bytes == nullptr)
            break;
        AddCueModeName(id, ChunksWide(ChunksZeroText(bytes, length)).GetString());
    }
}

bool CAudioFile::CuePointListeSchreiben() {
    // Writing also sorts the list in memory, so positions in it may change for the caller.
    SortCuePointList();
    std::vector<uint8_t> body;
    LeWriter out(body);
    out.I32(1);
    out.I32(int32_t(m_cuePoints.size()));
    for (CuePointInfo const* cue : m_cuePoints) {
        out.U32(cue->m_sample);
        out.I32(cue->m_kind);
        out.I32(cue->m_param);
    }
    for (auto it = m_cueModeNames.begin(); it != m_cueModeNames.end(); ++it) {
        std::string const name = platform::CutUtf8(
            platform::WideToUtf8(CString(CIdNameDoubleMap::get_name(it)).GetString()), kChunksCueNameLimit);
        out.I32(CIdNameDoubleMap::get_id(it));
        out.U8(uint8_t(name.size() + 1));
        out.Bytes(name.data(), name.size());
        out.U8(0);
    }
    out.I32(-1);
    return m_riff.WriteChunk(chunk_id::ZoCP, body);
}

// ---- Application signals and CAN decoders ----

void CAudioFile::AppSigInfoListeLeeren() {
    m_appSigs.clear();
    m_appSigPool.Clear();
}

void CAudioFile::AppSigInfoHinzufuegen(CAppSigInfo const& info) {
    CAppSigInfo* record = m_appSigPool.Next();
    *record = info;
    // As with cue points, the list points into the pool, which is why AppSigInfoListeLeeren
    // empties both.
    m_appSigs.push_back(record);
}

CAppSigInfo* CAudioFile::AppSigInfoFinden(int id) {
    for (CAppSigInfo* info : m_appSigs)
        if (info->m_id == id)
            return info;
    return nullptr;
}

CAppSigInfo const* CAudioFile::AppSigInfoFinden(int id) const {
    for (CAppSigInfo const* info : m_appSigs)
        if (info->m_id == id)
            return info;
    return nullptr;
}

void CAudioFile::AppSigInfoListeLesen(std::vector<uint8_t> const& body) {
    AppSigInfoListeLeeren();
    LeReader in(body.data(), body.size());
    in.I32();
    int32_t const count = in.I32();
    // An entry takes at least five integers.
    if (!in.ok() || count < 0 || !in.fits(uint64_t(count), 20))
        return;
    for (int32_t i = 0; i < count; ++i) {
        int32_t const units = in.I32();
        if (units < 0 || !in.fits(uint64_t(units), 2))
            return;
        std::wstring name = in.Utf16(size_t(units));
        // The cut comes after all units are read. Reading fewer would leave the rest of the name
        // to be taken for the id.
        if (name.size() > kChunksAppSigNameLimit)
            name.resize(kChunksAppSigNameLimit);
        CAppSigInfo info;
        info.m_name = name.c_str();
        info.m_id = in.I32();
        for (int& attribute : info.m_attr)
            attribute = in.I32();
        // A record that ends early is dropped, while those before it stay in the list.
        if (!in.ok())
            return;
        AppSigInfoHinzufuegen(info);
    }
}

std::vector<uint8_t> CAudioFile::AppSigInfoListeSchreiben() const {
    std::vector<uint8_t> body;
    LeWriter out(body);
    out.I32(1);
    out.I32(int32_t(m_appSigs.size()));
    for (CAppSigInfo const* info : m_appSigs) {
        std::wstring name(info->m_name.GetString());
        std::vector<uint8_t> utf16;
        LeWriter encoded(utf16);
        encoded.Utf16(name);
        // The length is counted in UTF-16 units and not in wchar_t, which can be wider: a
        // character outside the basic plane counts as two. Each unit takes two bytes in the body.
        size_t const units = std::min(utf16.size() / 2, kChunksAppSigNameLimit);
        out.I32(int32_t(units));
        out.Bytes(utf16.data(), 2 * units);
        out.I32(info->m_id);
        for (int attribute : info->m_attr)
            out.I32(attribute);
    }
    return body;
}

void CAudioFile::AddCanDecoderInfo(CCanDecoderInfo const* info) { *m_canDecoders.Next() = *info; }

void CAudioFile::CanDecoderInfosLesen(std::vector<uint8_t> const& body) {
    LeReader in(body.data(), body.size());
    in.I32();
    int32_t const count = in.I32();
    // A record takes at least six integers.
    if (!in.ok() || count < 0 || !in.fits(uint64_t(count), 24))
        return;
    for (int32_t i = 0; i < count; ++i) {
        CCanDecoderInfo info;
        // The records have no length field of their own, so after a failed one the start of the
        // next is unknown and reading ends. Decoders read until then are kept.
        if (!info.ReadFromFile(in))
            return;
        AddCanDecoderInfo(&info);
    }
}

bool CAudioFile::CanDecoderInfosSchreiben() {
    // Having nothing to write counts as success, and no empty chunk is made.
    if (!HasCanDecoderInfos())
        return true;
    std::vector<uint8_t> body;
    LeWriter out(body);
    out.I32(0);
    out.I32(int32_t(m_canDecoders.Count()));
    for (unsigned i = 0; i < m_canDecoders.Count(); ++i)
        m_canDecoders.At(i)->WriteToFile(out);
    return m_riff.WriteChunk(chunk_id::DcaN, body);
}
