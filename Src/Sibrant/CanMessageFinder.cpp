/*
 * Finds four-word messages that lie among 32-bit samples, marks them in a sample buffer or carries
 * them through a reduction of the sample rate, and holds the bookkeeping of message decoders.
 * StartSearchBlock sets the cursors, then each successful FindNextMessage leaves the message and
 * its frame in members that the next hit overwrites. The decoder base keeps a list of known
 * signals with a seen mark and a small table of results; its own decode step, like the demo's,
 * yields no results.
 */
#include "Sibrant/CanMessageFinder.h"

#include "platform/core/CLocale.h"
#include "platform/core/LibraryStrings.h"

#include "Sibrant/SibrantStrings.h"

#include "platform/core/MessageBox.h"

#include <cstring>

namespace {

// One 32-bit word of the stream, whatever type the buffer holds.
uint32_t Load(uint32_t const* p) {
    uint32_t word;
    std::memcpy(&word, static_cast<void const*>(p), sizeof word);
    return word;
}

}  // namespace

void CCanMessageFinder::ResetMessageBlock() {
    m_message.words[0] = 0xAA00FF55u;
    m_message.words[1] = 0;
    m_message.words[2] = 0;
    m_message.words[3] = 0;
}

void CCanMessageFinder::StartSearchBlock(uint32_t const* data, unsigned frames, int channelA, int channelB,
                                         unsigned stride) {
    m_stride = stride;
    m_blockLength = frames;
    m_remaining = frames;
    m_samplePos = 0;
    m_cursorA = data + channelA;
    // A second channel counts only if it exists within the frame and differs from the first. A
    // message then takes 2 frames of two words, otherwise 4 frames of one. The null cursor marks
    // the second case for the rest of the search.
    bool const twoChannels = channelB >= 0 && static_cast<unsigned>(channelB) < stride && channelB != channelA;
    m_cursorB = twoChannels ? data + channelB : nullptr;
    m_framesPerMessage = twoChannels ? 2 : 4;
}

// Tests only the first word. On a mismatch m_message keeps its earlier contents; on a match the
// words come in the order A, B, next A, next B. The caller must ensure that a whole message is
// left.
bool CCanMessageFinder::IsValidMessageData(uint32_t const* a, uint32_t const* b) {
    uint32_t const first = Load(a);
    if ((first & magic_mask) != magic_pattern)
        return false;
    if (b != nullptr) {
        m_message.words[0] = first;
        m_message.words[1] = Load(b);
        m_message.words[2] = Load(a + m_stride);
        m_message.words[3] = Load(b + m_stride);
    } else {
        for (unsigned i = 0; i < 4; ++i)
            m_message.words[i] = Load(a + i * m_stride);
    }
    return true;
}

bool CCanMessageFinder::FindNextMessage() {
    // A message cut off by the end of the block is not reported. With 10 frames, one channel and a
    // hit at frame 3, 3 frames remain, and the next call returns false.
    while (m_remaining >= m_framesPerMessage) {
        if (IsValidMessageData(m_cursorA, m_cursorB)) {
            m_samplePos = m_blockLength - m_remaining;
            // Skips the whole message, so that none of its payload words is taken for a new start.
            m_cursorA += static_cast<size_t>(m_framesPerMessage) * m_stride;
            if (m_cursorB != nullptr)
                m_cursorB += static_cast<size_t>(m_framesPerMessage) * m_stride;
            m_remaining -= m_framesPerMessage;
            return true;
        }
        m_cursorA += m_stride;
        if (m_cursorB != nullptr)
            m_cursorB += m_stride;
        // Without a match the search moves on by a single frame, since a message may start at any
        // frame.
        --m_remaining;
    }
    m_remaining = 0;
    return false;
}

// Overwrites the samples of each message in place, so its words are gone afterwards. With stride
// 2, channels 0 and 1 and a hit at frame 5, frames 5 and 6 become 1.0 in channel 0 and -1.0 in
// channel 1.
unsigned CCanMessageFinder::GenerateWavEditorCurve(float* samples, unsigned frames, int channelA, int channelB,
                                                   unsigned stride) {
    StartSearchBlock(reinterpret_cast<uint32_t const*>(samples), frames, channelA, channelB, stride);
    bool const markB = channelB >= 0 && static_cast<unsigned>(channelB) < stride;
    unsigned count = 0;
    // The marks go in after the search has passed the frames; the search never looks back.
    while (FindNextMessage()) {
        ++count;
        for (unsigned k = 0; k < m_framesPerMessage; ++k) {
            size_t const frame = static_cast<size_t>(m_samplePos) + k;
            samples[frame * stride + static_cast<unsigned>(channelA)] = 1.0f;
            if (markB)
                samples[frame * stride + static_cast<unsigned>(channelB)] = -1.0f;
        }
    }
    return count;
}

// Zeroes the output and copies the messages into it word for word, as averaging or skipping
// samples would destroy them. The carry takes the fraction of an output frame from call to call: 5
// frames at factor 2 give 2 and carry 0.5, and the next 5 give 3 and carry 0.
unsigned CCanMessageCompressor::CanDownsampling(float* out, unsigned outStride, float const* in, unsigned inFrames,
                                                unsigned inStride, float factor, float& carry) {
    float const r = 1.0f / factor;
    float const d = static_cast<float>(inFrames) * r + carry;
    // A factor that is no positive number, or an output count past the unsigned range: no output.
    if (!(factor > 0.0f) || !(d >= 0.0f && d < 4294967296.0f))
        return 0;
    auto const count = static_cast<unsigned>(d);
    for (unsigned i = 0; i < count; ++i)
        out[static_cast<size_t>(i) * outStride] = 0.0f;
    // Channel 0 is given twice, which selects the search with one channel and four frames per
    // message.
    StartSearchBlock(reinterpret_cast<uint32_t const*>(in), inFrames, 0, 0, inStride);
    float const offset = 1.0f - carry;
    auto write = [&](unsigned place, CanMessageBlock_s const& message) {
        for (unsigned w = 0; w < 4; ++w)
            if (place + w < count)
                std::memcpy(&out[static_cast<size_t>(place + w) * outStride], &message.words[w], sizeof(float));
    };
    bool found = false;
    unsigned place = 0;
    while (FindNextMessage()) {
        auto const p = static_cast<unsigned>(static_cast<float>(SamplePos()) * r + offset);
        // Reduced positions move closer together while a message keeps four words, so a later one
        // is pushed behind its predecessor. Hits at frames 0 and 4 with factor 2 and no carry map
        // to 1 and 3; the second goes to 5.
        place = found ? std::max(p, place + 4) : p;
        found = true;
        write(place, Message());
    }
    // A last message cut off by the end moves to the final four places if the first of them is
    // still zero. With 20 frames, factor 2 and no carry, a lone hit at frame 16 maps to 9 of 10
    // and is written again from 6.
    if (found && place + 4 > count && count >= 4 && out[static_cast<size_t>(count - 4) * outStride] == 0.0f)
        write(count - 4, Message());
    carry = d - static_cast<float>(count);
    return count;
}

CCanMessageDecoderBase::CCanMessageDecoderBase(CCanMessageDecoderBase const& other) { CopyFrom(other); }

CCanMessageDecoderBase& CCanMessageDecoderBase::operator=(CCanMessageDecoderBase const& other) {
    // CopyFrom clears its own list first, so copying from itself would lose the signals.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void CCanMessageDecoderBase::CopyFrom(CCanMessageDecoderBase const& other) {
    m_signals.Clear();
    for (unsigned i = 0; i < other.m_signals.Count(); ++i)
        *m_signals.Acquire() = *other.m_signals.GetAt(i);
    std::copy(std::begin(other.m_resultIds), std::end(other.m_resultIds), m_resultIds);
    std::copy(std::begin(other.m_resultValues), std::end(other.m_resultValues), m_resultValues);
    m_resultCount = other.m_resultCount;
}

CCanMessageDecoderBase::~CCanMessageDecoderBase() = default;

// Clears the seen marks but keeps the ids and names that were made known.
void CCanMessageDecoderBase::StartDecoderSession() {
    for (unsigned i = 0; i < m_signals.Count(); ++i)
        m_signals.GetAt(i)->seen = false;
}

unsigned CCanMessageDecoderBase::DecodeCanMessage(CanMessageBlock_s const&) {
    m_resultCount = 0;
    return 0;
}

bool CCanMessageDecoderBase::AskForDecoderXmlFile(CString& path) {
    platform::OpenFileRequest request;
    request.title = platform::LoadLibraryString(101);
    request.filter = platform::LoadLibraryString(102);
    request.defaultExtension = L"*.xml";
    request.fileName = L"*.xml";
    request.initialFolder = L"C:\\Brenlo\\Measurement\\Zentavo";
    request.flags = OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING;
    const bool chosen = platform::AskOpenFileName(request, path);
    // Numbers are read with a point after the dialog, whatever was set before it.
    platform::NumbersTheCWay();
    return chosen;
}

CCanMessageDecoderBase::AppSignalRecord* CCanMessageDecoderBase::FindSignal(int id) const {
    for (unsigned i = 0; i < m_signals.Count(); ++i)
        if (m_signals.GetAt(i)->id == id)
            return m_signals.GetAt(i);
    return nullptr;
}

// A known id just gets the new name, so it appears once in the list and keeps its seen mark.
void CCanMessageDecoderBase::AppSignalBekanntmachen(int id, CString const& name) {
    AppSignalRecord* signal = FindSignal(id);
    if (signal == nullptr) {
        signal = m_signals.Acquire();
        signal->id = id;
    }
    signal->name = name;
}

bool CCanMessageDecoderBase::AppSigIdGesehen(int id) const {
    AppSignalRecord const* signal = FindSignal(id);
    return signal != nullptr && signal->seen;
}

// An id that was not made known before is ignored, and AppSigIdGesehen goes on returning false for
// it.
void CCanMessageDecoderBase::AppSigIdSammeln(int id) {
    if (AppSignalRecord* signal = FindSignal(id))
        signal->seen = true;
}

// An index past the table is dropped. The number of valid results is set separately.
void CCanMessageDecoderBase::SetResult(unsigned i, int id, float value) {
    if (i >= kMaxResults)
        return;
    m_resultIds[i] = id;
    m_resultValues[i] = value;
}

CCanMessageDecoderDemo::~CCanMessageDecoderDemo() = default;

void CCanMessageDecoderDemo::StartDecoderSession() { CCanMessageDecoderBase::StartDecoderSession(); }

unsigned CCanMessageDecoderDemo::DecodeCanMessage(CanMessageBlock_s const&) {
    SetResultCount(0);
    return 0;
}
