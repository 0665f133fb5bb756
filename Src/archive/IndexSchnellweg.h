#pragma once
// The index's quick reading of one test: the main chunk's own data and every nested chunk but
// the end spectra are read by the reader's chunk objects, as a full reading reads them; the
// end-spectra container is walked here from its headers, taking of each spectrum only its names,
// its content bits and its position, with the curve data jumped over (a few hundred bytes read
// per spectrum instead of the whole chunk). Whatever the walk does not know as the usual form
// (old versions, repeated or unnamed directory entries, chunks that do not fit, a read that
// fails) makes it give up, and the caller reads the test with the full reader: the index comes
// out the same either way. What the chunk objects report while the walk reads is held, and
// passed on only when the walk goes through: the full reader reports it again otherwise.

#include "archive/StoreModule.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include "archive/CairnelExport.h"

class CCurveStore;
class CGtrExtraktor;
class CMemFile;

class CAIRNEL_EXPORT CIndexSchnellweg {
public:
    // One end spectrum as the index takes it.
    struct Spektrum {
        // Mode, channel, location, instrument, parameter, sensor.
        std::wstring names[6];
        uint32_t content = 0;
        uint64_t start = 0;
    };

    // The reader must be initialised with its nested chunk objects and stay open on the archive
    // while Lesen runs.
    explicit CIndexSchnellweg(CGtrExtraktor& reader);
    ~CIndexSchnellweg();
    CIndexSchnellweg(CIndexSchnellweg const&) = delete;
    CIndexSchnellweg& operator=(CIndexSchnellweg const&) = delete;

    // Reads the test whose main chunk starts at the position into the reader's chunk objects, the
    // end spectra (whose container stays empty) into Spektren(). False when the walk gave up; the
    // reader's objects are then to be read again. With `ownDataRead` the main chunk object may
    // hold that test's own data from a reading of them (the catalogue's of its last test): where
    // its last reading of own data was that one and went through, they are not read again.
    bool Lesen(uint64_t position, bool ownDataRead = false);
    // The spectra of the last test read, in the order of the container's directory; those without
    // content are kept too.
    Spektrum const* Spektren() const { return m_spectra.data(); }
    size_t SpektrenAnzahl() const { return m_count; }

private:
    // The walk as Lesen describes it, without the holding of the reports.
    bool Gehen(uint64_t position, bool ownDataRead);
    enum class Kopf {
        Fertig,
        Gefunden,
        Ungewohnt
    };
    // The header at the position within [.., end): the chunk's length, subchunk offset and magic
    // when a full reading takes it as a sound nested chunk.
    Kopf KopfLesen(uint64_t position, uint64_t end, uint32_t& length, uint32_t& subchunk, uint32_t& magic,
                   uint32_t& type);
    // `count` bytes at the position, from the archive read whole or else read in blocks; null when the
    // file holds fewer.
    uint8_t const* Bytes(uint64_t position, size_t count);
    bool Container(uint64_t position, uint32_t length, uint32_t subchunk, uint32_t type);
    bool Kurve(uint64_t position, uint32_t length, uint32_t subchunk, uint32_t type, Spektrum& spectrum);
    // Whether the channel-information chunk (its bytes, length and subchunk offset) reads as its
    // chunk object reads it.
    static bool KanalInfoPasst(uint8_t const* chunk, uint32_t length, uint32_t subchunk);
    // The nested chunks of [from, end) handed to the modules of `modules` as a full reading hands
    // them over; each module's chunk read from the file, or, with `memory`, from a copy of its
    // bytes alone (the modules then only check the chunk).
    bool Verteilen(uint64_t from, uint64_t end, CModuleList& modules, bool memory);

    CGtrExtraktor& m_reader;
    uint64_t m_fileLength = 0;
    uint8_t const* m_view = nullptr;
    uint64_t m_viewStart = 0;
    uint64_t m_viewSize = 0;
    std::vector<uint8_t> m_block;
    uint64_t m_blockStart = 0;
    size_t m_blockSize = 0;
    std::vector<Spektrum> m_spectra;
    size_t m_count = 0;
    bool m_utf8 = true;
    // A spectrum chunk object the container would make, whose nested chunk objects check the
    // spectra's nested chunks.
    std::unique_ptr<CCurveStore> m_probe;
    uint32_t m_curveMagic = 0;
    // The probe's channel-information chunk object, when it has no nested chunk objects: its
    // chunks are then checked here.
    CStoreModule* m_channelInfo = nullptr;
};
