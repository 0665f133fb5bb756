/*
 * Walks one test of an archive for the index. Lesen holds the output back around Gehen, which has
 * the main chunk object read its own data and then passes the nested chunks to Verteilen.
 * Verteilen matches chunks with modules and sends the end spectra to Container, which runs Kurve
 * for curve chunks; Kurve goes back into Verteilen in its memory mode, with the probe's modules.
 * Raw bytes come through Bytes, whose block is shared state: a pointer from it holds only until
 * the next call, so a step finishes with its bytes before it asks for more. A false from a step
 * ends the walk.
 */
#include "archive/IndexSchnellweg.h"

#include "archive/ArchiveReadFile.h"
#include "archive/CurveStore.h"
#include "archive/GtrExtraktor.h"
#include "archive/InfoChunks.h"
#include "archive/MainChunkStore.h"

#include "Bellcove/PrWin.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/MemFile.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <unordered_set>

namespace {

// A jump reads this much at its target: a spectrum's nested chunks, the next spectrum's header
// and its labels in one read.
constexpr size_t kBlock = 4096;
// A spectrum's version and labels take at most this many bytes: the marker and the version,
// four texts of at most 2 + 255 bytes in their long form, the instrument block and the content.
constexpr size_t kLabelBytes = 5 + 4 * 257 + 40 + 4;
// A larger directory is left to the full reader.
constexpr uint64_t kMostDirectory = uint64_t(1) << 20;

}  // namespace

CIndexSchnellweg::CIndexSchnellweg(CGtrExtraktor& reader) : m_reader(reader), m_block(kBlock) {
    // Without a spectra chunk the probe stays null, and Gehen then gives up before it reads
    // anything.
    if (CGtrCurveStore* spectra = reader.SpectraChunk()) {
        m_probe.reset(spectra->NewCurveStore());
        m_probe->SetTopModule(reader.MainChunk());
        m_probe->Create(m_probe->MeineKurvenIntern(), nullptr);
        // Container compares with this magic to tell curve chunks from the other chunks nested
        // beside them.
        m_curveMagic = uint32_t(m_probe->Magic());
        for (POSITION pos = m_probe->SubModules().GetHeadPosition(); pos;) {
            CStoreModule* sub = CStoreModule::From(m_probe->SubModules().GetNextModule(pos));
            if (sub != nullptr && sub->IsKindOf(RUNTIME_CLASS(CChannelInfoChunk)) && sub->SubModules().IsEmpty())
                m_channelInfo = sub;
        }
    }
}

// Defined here and not in the header because the unique_ptr needs the complete CCurveStore to
// delete the probe, and the header only declares that class.
CIndexSchnellweg::~CIndexSchnellweg() = default;

// Looks in the whole view first, then in the block read last, and only then reads from the file.
// The limits are tested by subtraction, so a huge count cannot wrap past the end of the view or
// the file.
uint8_t const* CIndexSchnellweg::Bytes(uint64_t position, size_t count) {
    if (m_view != nullptr)
        return position >= m_viewStart && position - m_viewStart <= m_viewSize &&
                       count <= m_viewSize - (position - m_viewStart)
                   ? m_view + (position - m_viewStart)
                   : nullptr;
    if (position >= m_blockStart && position + count <= m_blockStart + m_blockSize)
        return m_block.data() + (position - m_blockStart);
    if (position > m_fileLength || count > m_fileLength - position)
        return nullptr;
    // A small request is widened to a full block: 20 bytes wanted at 10000 in a long file fetch
    // 10000 to 14095, which also serves the requests that follow closely. Near the end of the file
    // the read is cut to what is left.
    const size_t wanted = size_t(std::min<uint64_t>(std::max(count, kBlock), m_fileLength - position));
    if (m_block.size() < wanted)
        m_block.resize(wanted);
    m_blockStart = position;
    // The size really read is kept, so after a short read later calls find only bytes that
    // arrived.
    m_blockSize = m_reader.LeseDatei().ReadPast(position, m_block.data(), UINT(wanted));
    return m_blockSize >= count ? m_block.data() : nullptr;
}

CIndexSchnellweg::Kopf CIndexSchnellweg::KopfLesen(uint64_t position, uint64_t end, uint32_t& length,
                                                   uint32_t& subchunk, uint32_t& magic, uint32_t& type) {
    // As a full reading checks a nested chunk's header, and its header reading after that.
    const uint64_t limit = std::min(end, m_fileLength);
    const uint64_t left = limit > position ? limit - position : 0;
    if (left == 0)
        return Kopf::Fertig;
    // Too few bytes for a header are not taken as the end of the chunks: Verteilen and Container
    // give up on anything but Gefunden.
    if (left < CStoreModule::kHeaderSize)
        return Kopf::Ungewohnt;
    // Takes the bytes of a Vyr header where that many are left, as that form can only be told with
    // its header complete. A chunk in that form makes the walk give up.
    uint8_t const* header = Bytes(position, size_t(std::min<uint64_t>(left, CStoreVyrModule::kHeaderSize)));
    uint32_t fields[5];
    if (header == nullptr || (left >= CStoreVyrModule::kHeaderSize && CStoreVyrModule::IsVyrHeader(header, fields)) ||
        !CStoreModuleBase::IsClassicHeader(header, nullptr))
        return Kopf::Ungewohnt;
    length = platform::le::GetU32(header);
    subchunk = platform::le::GetU32(header + 4);
    magic = platform::le::GetU32(header + 8);
    type = platform::le::GetU32(header + 12);
    // The minimum length also keeps the callers' loops moving, since they step on by it. A
    // subchunk offset of 0 means no nested chunks; another one must lie behind the header, so the
    // size of the own data never comes out negative.
    if (length < CStoreModule::kHeaderSize || position + length > limit ||
        (subchunk != 0 && subchunk < CStoreModule::kHeaderSize))
        return Kopf::Ungewohnt;
    return Kopf::Gefunden;
}

bool CIndexSchnellweg::Lesen(uint64_t position, bool ownDataRead) {
    PrWin::HeldOutput held;
    bool read = false;
    // Gehen turns storage and file exceptions met while walking into false; what arrives here is
    // something else and goes on to the caller.
    try {
        read = Gehen(position, ownDataRead);
    } catch (...) {
        // Nobody reads the test again: what was reported stands.
        held.Release();
        throw;
    }
    if (read)
        held.Release();
    return read;
}

bool CIndexSchnellweg::Gehen(uint64_t position, bool ownDataRead) {
    // Only the count is reset: the entries of m_spectra stay and are overwritten by the next walk.
    // The block size goes to 0 so that no bytes of an earlier walk are found again.
    m_count = 0;
    m_blockSize = 0;
    m_view = nullptr;
    CGtrChunkStore* main = m_reader.MainChunk();
    if (main == nullptr || m_probe == nullptr || !m_reader.IstOffen())
        return false;
    CFile& file = m_reader.Datei();
    const bool raise = m_reader.WirftExceptions();
    main->ExceptionsWerfen(raise);
    m_probe->ExceptionsWerfen(raise);
    try {
        // Must be known before the first header is read, because Bytes and KopfLesen bound their
        // reads by it.
        m_fileLength = file.GetLength();
        // A later reading (of a deleted or damaged test behind) starts elsewhere, and one that
        // failed leaves no end.
        const bool held = ownDataRead && main->DatenErhalten() && main->StartImFile() == position &&
                          main->EigeneDatenGelesenBis() != 0;
        if (!held) {
            file.Seek(LONGLONG(position), CFile::begin);
            if (!main->ReadChunkData(file))
                return false;
        }
        m_utf8 = main->Version() >= 3;
        if (main->ChunkEnd() > m_fileLength || main->SubModules().IsEmpty())
            return false;
        // An archive read whole is looked at where its bytes lie: nothing is copied.
        m_view = m_reader.LeseDatei().WholeBytes();
        m_viewStart = 0;
        m_viewSize = m_fileLength;
        return Verteilen(main->EigeneDatenGelesenBis(), main->ChunkEnd(), main->SubModules(), false);
    } catch (CStorageException const&) {
        return false;
    } catch (CFileException* error) {
        // This exception is caught by pointer, so the catcher has to delete it.
        error->Delete();
        return false;
    }
}

bool CIndexSchnellweg::Verteilen(uint64_t from, uint64_t end, CModuleList& modules, bool memory) {
    CFile& file = m_reader.Datei();
    CStoreModule const* spectra = m_reader.SpectraChunk();
    // The modules that took a chunk: a second chunk of theirs is passed over.
    uint64_t taken = 0;
    // The loop has no step of its own: a chunk that is skipped or checked here moves the position
    // by its length, one read by a module by what the module consumed.
    for (uint64_t position = from; position < end;) {
        uint32_t length = 0, subchunk = 0, magic = 0, type = 0;
        if (KopfLesen(position, end, length, subchunk, magic, type) != Kopf::Gefunden)
            return false;
        CStoreModule* module = nullptr;
        unsigned index = 0;
        for (POSITION pos = modules.GetHeadPosition(); pos; ++index) {
            CStoreModule* candidate = CStoreModule::From(modules.GetNextModule(pos));
            // The bits of `taken` cover 64 modules. A search that gets as far as a 65th gives up.
            if (index >= 64)
                return false;
            if (candidate == nullptr || !candidate->InUse() || (taken >> index & 1) != 0)
                continue;
            if (candidate->CanProcess(magic)) {
                module = candidate;
                break;
            }
        }
        if (module == nullptr) {
            position += length;
            continue;
        }
        // The bit stands for the place in the list, so the module at index 3 sets the value 8.
        // Skipped candidates are counted too, which keeps the places the same for each chunk.
        taken |= uint64_t(1) << index;
        if (module == spectra && !memory) {
            if (!Container(position, length, subchunk, type))
                return false;
            position += length;
        } else if (memory) {
            uint8_t const* bytes = Bytes(position, length);
            if (bytes == nullptr)
                return false;
            if (module == m_channelInfo) {
                if (type != module->ExpectedType() || !KanalInfoPasst(bytes, length, subchunk))
                    return false;
                position += length;
                continue;
            }
            // The memory file ends with the chunk, so the module finds no bytes of the following
            // chunk to read.
            CMemFile copy(const_cast<BYTE*>(bytes), length);
            if (module->ReadChunk(copy) == 0)
                return false;
            position += copy.GetPosition();
        } else {
            // Skipped chunks do not move the file, so it has to be placed before a module reads
            // from it.
            file.Seek(LONGLONG(position), CFile::begin);
            if (module->ReadChunk(file) == 0)
                return false;
            position = file.GetPosition();
        }
    }
    return true;
}

bool CIndexSchnellweg::Container(uint64_t position, uint32_t length, uint32_t subchunk, uint32_t type) {
    CGtrCurveStore* spectra = m_reader.SpectraChunk();
    if (type != spectra->ExpectedType() || !spectra->SubModules().IsEmpty())
        return false;
    const uint64_t end = position + length;
    const uint64_t ownStart = position + CStoreModule::kHeaderSize;
    const uint64_t ownEnd = subchunk != 0 ? position + subchunk : end;
    // Checked before Bytes is called, so a false length cannot make the block grow beyond this
    // limit.
    if (ownEnd - ownStart > kMostDirectory)
        return false;
    const size_t ownSize = size_t(ownEnd - ownStart);
    uint8_t const* own = Bytes(ownStart, ownSize);
    if (own == nullptr)
        return false;
    CMemFile directory(const_cast<BYTE*>(own), UINT(ownSize));
    uint8_t words[8];
    if (directory.Read(words, 8) < 8)
        return false;
    // The count is held against the bytes present before it sizes the set: own data of 488 bytes
    // allows (488 - 8) / 24 = 20 entries at most.
    const uint32_t count = platform::le::GetU32(words);
    // Directories of version 1 only: five names an entry.
    if (platform::le::GetU32(words + 4) != 1 || count > (ownSize - 8) / 24)
        return false;
    // Every entry must make a curve of its own: named in full and no two alike.
    std::unordered_set<std::wstring> seen;
    seen.reserve(count);
    std::wstring joined;
    for (uint32_t i = 0; i < count; ++i) {
        wchar_t names[6][CQuinterStore::kNameChars];
        for (auto& name : names)
            name[0] = 0;
        CStoreLabel label;
        // The directory holds the channel first.
        label.Set(0, 5, names[1], names[0], names[2], names[3], names[4], names[5]);
        if (!CCurveStore::ReadLabelsStat(directory, &label, nullptr, m_utf8))
            return false;
        if (names[2][0] == 0 || names[3][0] == 0 || std::wcscmp(names[2], L"Track") == 0)
            return false;
        joined.clear();
        // The separator keeps different splits apart: "ab", "c" and "a", "bc" would otherwise join
        // to the same text. An empty parameter counts as "Max", so an entry without one and an
        // entry with "Max" are alike and end the walk.
        for (unsigned n = 0; n < 5; ++n) {
            joined += n == 4 && names[4][0] == 0 ? L"Max" : names[n];
            joined += wchar_t(1);
        }
        if (!seen.insert(joined).second)
            return false;
    }
    if (subchunk == 0 || count == 0)
        return true;
    uint32_t read = 0;
    for (uint64_t at = position + subchunk; at < end;) {
        uint32_t curveLength = 0, curveSubchunk = 0, magic = 0, curveType = 0;
        if (KopfLesen(at, end, curveLength, curveSubchunk, magic, curveType) != Kopf::Gefunden)
            return false;
        // Curve chunks beyond the count of the directory are jumped over like foreign chunks. With
        // fewer curve chunks than entries, m_count is the number found.
        if (magic == m_curveMagic && read < count) {
            if (m_spectra.size() <= read)
                m_spectra.emplace_back();
            // The reference into m_spectra stays valid during the call, since nothing below Kurve
            // adds to the vector.
            if (!Kurve(at, curveLength, curveSubchunk, curveType, m_spectra[read]))
                return false;
            m_count = ++read;
        }
        at += curveLength;
    }
    return true;
}

bool CIndexSchnellweg::Kurve(uint64_t position, uint32_t length, uint32_t subchunk, uint32_t type, Spektrum& spectrum) {
    if (type != m_probe->ExpectedType())
        return false;
    const uint64_t end = position + length;
    const uint64_t ownStart = position + CStoreModule::kHeaderSize;
    const uint64_t ownEnd = subchunk != 0 ? position + subchunk : end;
    // The label limit comes to 1077 bytes, so curve data lying behind the labels is not asked for.
    // A shorter chunk is read up to the end of its own data.
    const size_t wanted = size_t(std::min<uint64_t>(ownEnd - ownStart, kLabelBytes));
    uint8_t const* own = Bytes(ownStart, wanted);
    if (own == nullptr)
        return false;
    CMemFile labels(const_cast<BYTE*>(own), UINT(wanted));
    // The version marker and version 1: five names.
    uint8_t version[5];
    if (labels.Read(version, 5) < 5 || version[0] != 0 || platform::le::GetU32(version + 1) != 1)
        return false;
    wchar_t names[6][CQuinterStore::kNameChars];
    for (auto& name : names)
        name[0] = 0;
    CStoreLabel label;
    // Here the mode comes first and the channel second, the other way round than in the directory.
    label.Set(0, 5, names[0], names[1], names[2], names[3], names[4], names[5]);
    char tail = 0;
    uint8_t content[4];
    // The content word follows directly behind the labels, so it can only be read after them from
    // the same memory file.
    if (!CCurveStore::ReadLabelsStat(labels, &label, &tail, m_utf8) || labels.Read(content, 4) < 4)
        return false;
    for (unsigned n = 0; n < 6; ++n)
        spectrum.names[n] = names[n];
    if (spectrum.names[4].empty())
        spectrum.names[4] = L"Max";
    // Only the low byte is kept: a stored 0x0305 gives 5.
    spectrum.content = platform::le::GetU32(content) & 0xFF;
    // The position of the chunk header, not of its own data.
    spectrum.start = position;
    // The nested chunks (the channel information) are checked by the probe's chunk objects.
    return subchunk == 0 || Verteilen(position + subchunk, end, m_probe->SubModules(), true);
}

bool CIndexSchnellweg::KanalInfoPasst(uint8_t const* chunk, uint32_t length, uint32_t subchunk) {
    // The version (below 2) and a reserved word, the floats, the rotor type and name, the wheels
    // with their names and orders, all within the own data.
    const uint64_t end = subchunk != 0 ? subchunk : length;
    uint64_t at = CStoreModule::kHeaderSize;
    // Compares with what is left and moves on only if it fits, so `at` never passes `end` and the
    // subtraction cannot wrap.
    auto take = [&](uint64_t count) {
        if (end - at < count)
            return false;
        at += count;
        return true;
    };
    auto text = [&] {
        if (end - at < 4)
            return false;
        const uint32_t count = platform::le::GetU32(chunk + at);
        at += 4;
        // A longer text throws in the chunk object.
        return count == 0 || (count <= CStoreModuleBase::kMaxTextBytes && take(count));
    };
    if (end - at < 4 || platform::le::GetU16(chunk + at) >= 2)
        return false;
    at += 4;
    if (end - at < 2)
        return false;
    const uint16_t floats = platform::le::GetU16(chunk + at);
    at += 2;
    // With 3 floats this passes 12 bytes, then the type byte and the name, and asks for the 2
    // bytes of the wheel count.
    if (!take(4 * uint64_t(floats)) || !take(1) || !text() || end - at < 2)
        return false;
    const uint16_t wheels = platform::le::GetU16(chunk + at);
    at += 2;
    // A wheel takes at least 4 bytes of text length and 4 of order, so 40 bytes left allow 5
    // wheels. Bytes behind the last wheel are no reason to refuse the chunk.
    if (wheels > (end - at) / 8)
        return false;
    for (unsigned i = 0; i < wheels; ++i)
        if (!text() || !take(4))
            return false;
    return true;
}
