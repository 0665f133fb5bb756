// Windows metafiles: the records are checked here, turned into SVG by libwmf and drawn by Qt's
// SVG renderer into a picture. libwmf is private to this file.

#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/internal/EnhPictures.h"
#include "platform/ui/internal/Peer.h"

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace platform::ui {
namespace {

// Compared with the raw input size before any record is read. It also keeps the buffer length
// within a 32-bit long, which wmf_mem_open takes.
constexpr size_t kMaxBytes = size_t{64} << 20;
// What libwmf may hold at once for one conversion, its fonts included.
constexpr size_t kMaxHeld = size_t{256} << 20;
// The longer side of a converted picture's frame in pixels; the picture stays vectors.
constexpr double kMaxFrameSide = 2048.0;

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7u;
constexpr uint16_t kEof = 0x0000;
constexpr uint16_t kSetWindowOrg = 0x020B;
constexpr uint16_t kSetWindowExt = 0x020C;
constexpr uint16_t kPolygon = 0x0324;
constexpr uint16_t kPolyline = 0x0325;
constexpr uint16_t kPolyPolygon = 0x0538;

// Each thread has its own text, so a failed conversion on one thread does not overwrite the reason
// another thread is about to read.
thread_local CString t_problem;

// Values are put together from single bytes, low byte first, so odd addresses and the machine's
// byte order do not matter: bytes 34 12 give 0x1234. The callers check that the bytes exist.
uint16_t Word(const BYTE* at) { return static_cast<uint16_t>(at[0] | (at[1] << 8)); }
// Coordinates are signed: 0xFFFF reads as -1.
int16_t Short(const BYTE* at) { return static_cast<int16_t>(Word(at)); }
uint32_t DWord(const BYTE* at) { return Word(at) | (static_cast<uint32_t>(Word(at + 2)) << 16); }

// What the walk over the records finds: the window the records set first.
struct Window {
    // The flags tell a value of zero that a record set from one never set; only the first origin
    // and the first extent are kept.
    bool hasOrg = false, hasExt = false;
    int orgX = 0, orgY = 0, extX = 0, extY = 0;
};

// Every record lies within the data, the header's sizes agree with them, point lists fit their
// records, and an end record closes them.
bool WalkRecords(const BYTE* data, size_t size, Window& window, CString& problem) {
    constexpr size_t kHeader = 18;
    if (size < kHeader) {
        problem = L"shorter than a metafile header";
        return false;
    }
    const uint16_t type = Word(data), headerWords = Word(data + 2), version = Word(data + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300)) {
        problem = L"no metafile header";
        return false;
    }
    // Both sizes count 16-bit words. They are held in 64 bits so that doubling a large 32-bit
    // value cannot wrap and pass the checks.
    const uint64_t declaredWords = DWord(data + 6), declaredLargest = DWord(data + 12);
    if (declaredWords * 2 > size) {
        problem = L"the header gives more data than there is";
        return false;
    }
    size_t at = kHeader;
    uint64_t largest = 0;
    for (;;) {
        // at never exceeds size, so the subtraction cannot wrap. Six bytes are the smallest
        // record: a 32-bit length and a 16-bit function number.
        if (size - at < 6) {
            problem = L"the records end without an end record";
            return false;
        }
        const uint64_t words = DWord(data + at);
        const uint16_t function = Word(data + at + 4);
        // The length includes its own three words. A smaller one would leave paramWords wrapped
        // below zero, and a length of 0 would keep the loop in place for ever.
        if (words < 3 || words * 2 > size - at) {
            problem.Format(L"the record at byte %zu reaches past the end", at);
            return false;
        }
        largest = std::max(largest, words);
        const BYTE* params = data + at + 6;
        const uint64_t paramWords = words - 3;
        bool fits = true;
        switch (function) {
        case kSetWindowOrg:
        case kSetWindowExt:
            fits = paramWords >= 2;
            if (fits && function == kSetWindowOrg && !window.hasOrg) {
                window.hasOrg = true;
                // The vertical value comes first in these records, the horizontal one second.
                window.orgY = Short(params);
                window.orgX = Short(params + 2);
            } else if (fits && function == kSetWindowExt && !window.hasExt) {
                window.hasExt = true;
                window.extY = Short(params);
                window.extX = Short(params + 2);
            }
            break;
        case kPolygon:
        // One word gives the number of points and each point takes two words, so 3 points need 7
        // parameter words. The count is read unsigned, so a negative one appears as a large count
        // and fails.
        case kPolyline: fits = paramWords >= 1 && 1 + 2 * uint64_t{Word(params)} <= paramWords; break;
        case kPolyPolygon: {
            const uint64_t polygons = paramWords >= 1 ? Word(params) : 0;
            // The list of counts must fit before the loop reads it. Two polygons of 3 and 4 points
            // then need 1 + 2 + 14 = 17 parameter words.
            fits = paramWords >= 1 && 1 + polygons <= paramWords;
            uint64_t points = 0;
            for (uint64_t i = 0; fits && i < polygons; ++i)
                points += Word(params + 2 + 2 * i);
            fits = fits && 1 + polygons + 2 * points <= paramWords;
            break;
        }
        default: break;
        }
        if (!fits) {
            problem.Format(L"the record at byte %zu holds fewer values than it names", at);
            return false;
        }
        // The length was checked against the rest of the data, so at stays within it. Bytes after
        // the end record are not looked at.
        at += static_cast<size_t>(words * 2);
        if (function == kEof)
            break;
    }
    // libwmf sizes its record buffer by the header.
    if (declaredLargest < largest || declaredLargest * 2 > size) {
        problem = L"the header's largest record does not match the records";
        return false;
    }
    return true;
}

// libwmf's allocations, counted against kMaxHeld; each block carries its size in front.
struct Held {
    // Counts the sizes asked for, without the prefixes. exceeded stays set once a request was
    // refused, so ErrorText can name the cause after libwmf has returned its own error.
    size_t bytes = 0;
    bool exceeded = false;
};
// One full alignment unit in front of the block keeps the address handed out aligned for every
// ordinary type.
constexpr size_t kPrefix = alignof(std::max_align_t);

void* Allocate(void* context, size_t size) {
    auto* held = static_cast<Held*>(context);
    // Written as a subtraction so that a huge size cannot wrap a sum; bytes never exceeds
    // kMaxHeld. Past this test, adding kPrefix cannot overflow either.
    if (size > kMaxHeld - held->bytes) {
        held->exceeded = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kPrefix));
    if (!block)
        return nullptr;
    std::memcpy(block, &size, sizeof size);
    held->bytes += size;
    return block + kPrefix;
}

void Free(void* context, void* memory) {
    if (!memory)
        return;
    auto* block = static_cast<unsigned char*>(memory) - kPrefix;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    static_cast<Held*>(context)->bytes -= size;
    std::free(block);
}

// Works as realloc does: on failure the old block stays valid and counted. Old and new block are
// both held during the copy, so growing 100 MB to 200 MB needs 300 MB and is refused under the 256
// MB limit.
void* Reallocate(void* context, void* memory, size_t size) {
    if (!memory)
        return Allocate(context, size);
    auto* block = static_cast<unsigned char*>(memory) - kPrefix;
    size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    void* fresh = Allocate(context, size);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, memory, std::min(old, size));
    Free(context, memory);
    return fresh;
}

// One libwmf session with the SVG device layer; destroyed with everything it allocated.
class Session {
public:
    Session() {
        wmfAPI_Options options{};
        // libwmf keeps this address and passes it to the three functions above, so the session
        // must stay where it was built; copying is deleted for that reason.
        options.context = &m_held;
        options.malloc = Allocate;
        options.realloc = Reallocate;
        options.free = Free;
        options.function = wmf_svg_function;
        const unsigned long flags =
            WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
            if (m_api)
                wmf_api_destroy(m_api);
            // Api() gives null after a failed start, which ToSvg tests before using the session.
            m_api = nullptr;
        }
    }
    ~Session() {
        // The body of the destructor runs before the members go, so m_held still exists while Free
        // counts the blocks down.
        if (m_api)
            wmf_api_destroy(m_api);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    wmfAPI* Api() const { return m_api; }
    bool Exceeded() const { return m_held.exceeded; }

private:
    Held m_held;
    wmfAPI* m_api = nullptr;
};

CString ErrorText(wmf_error_t error, const Session& session) {
    // The limit is reported first, because a refused allocation can reach the caller as some other
    // libwmf error.
    if (session.Exceeded())
        return L"drawing it needs too much memory";
    switch (error) {
    case wmf_E_InsMem: return L"out of memory";
    case wmf_E_EOF: return L"the records end early";
    case wmf_E_BadFormat: return L"the records are corrupt";
    default: return L"the records cannot be drawn";
    }
}

// The window as a placeable header in front of the records, so that libwmf maps it onto the
// frame; null when the records set no usable window.
std::vector<unsigned char> WithWindowHeader(const BYTE* data, size_t size, const Window& window) {
    if (!window.hasExt || window.extX == 0 || window.extY == 0)
        return {};
    // A negative extent runs to the left or upwards, so the corners are sorted: origin 0,0 with
    // extent 1000,-500 gives left 0, top -500, right 1000, bottom 0.
    const int left = std::min(window.orgX, window.orgX + window.extX);
    const int top = std::min(window.orgY, window.orgY + window.extY);
    const int right = std::max(window.orgX, window.orgX + window.extX);
    const int bottom = std::max(window.orgY, window.orgY + window.extY);
    // The header stores corners in 16 bits. An origin of 30000 with an extent of 10000 would end
    // at 40000, so no header is written and ToSvg uses the box that wmf_scan finds.
    if (left < std::numeric_limits<int16_t>::min() || right > std::numeric_limits<int16_t>::max() ||
        top < std::numeric_limits<int16_t>::min() || bottom > std::numeric_limits<int16_t>::max())
        return {};
    // The key, low word first, an unused handle, the four corners, 1440 units to the inch and two
    // reserved words. With the checksum they take 22 bytes. WalkRecords accepts only data that
    // starts with the plain header, so no second placeable header can follow.
    const uint16_t fields[10] = {static_cast<uint16_t>(kPlaceableKey & 0xFFFF),
                                 static_cast<uint16_t>(kPlaceableKey >> 16),
                                 0,
                                 static_cast<uint16_t>(left),
                                 static_cast<uint16_t>(top),
                                 static_cast<uint16_t>(right),
                                 static_cast<uint16_t>(bottom),
                                 1440,
                                 0,
                                 0};
    uint16_t check = 0;
    std::vector<unsigned char> bytes;
    bytes.reserve(22 + size);
    for (uint16_t field : fields) {
        // The checksum is the exclusive or of the ten words before it.
        check ^= field;
        bytes.push_back(static_cast<unsigned char>(field & 0xFF));
        bytes.push_back(static_cast<unsigned char>(field >> 8));
    }
    bytes.push_back(static_cast<unsigned char>(check & 0xFF));
    bytes.push_back(static_cast<unsigned char>(check >> 8));
    bytes.insert(bytes.end(), data, data + size);
    return bytes;
}

// libwmf writes rectangles and ellipses of a window with a negative extent with negative sizes,
// which SVG renderers leave out: they become the same shapes with positive sizes.
QByteArray PositiveSizes(const QByteArray& svg) {
    static const QRegularExpression shape(QStringLiteral("<(rect|ellipse)\\b[^>]*>"));
    static const QRegularExpression number(QStringLiteral("\\b(x|y|width|height|rx|ry)=\"([^\"]*)\""));
    QString text = QString::fromUtf8(svg);
    QString fixed;
    qsizetype done = 0;
    for (auto shapes = shape.globalMatch(text); shapes.hasNext();) {
        const QRegularExpressionMatch tag = shapes.next();
        QString element = tag.captured(0);
        // Elements without a negative attribute are skipped and later copied unchanged with the
        // text around them.
        if (!element.contains(QStringLiteral("=\"-")))
            continue;
        // The six places follow the order of names below; the pattern captures only these names,
        // so indexOf always finds one. Missing attributes stay 0.
        double values[6] = {};
        const QStringList names{QStringLiteral("x"),      QStringLiteral("y"),  QStringLiteral("width"),
                                QStringLiteral("height"), QStringLiteral("rx"), QStringLiteral("ry")};
        for (auto numbers = number.globalMatch(element); numbers.hasNext();) {
            const QRegularExpressionMatch value = numbers.next();
            values[names.indexOf(value.captured(1))] = value.captured(2).toDouble();
        }
        // The corner moves to the other end of the side: x 100 with width -40 becomes x 60 with
        // width 40.
        if (values[2] < 0) {
            values[0] += values[2];
            values[2] = -values[2];
        }
        if (values[3] < 0) {
            values[1] += values[3];
            values[3] = -values[3];
        }
        // Radii extend both ways from the centre or corner, so only their sign changes.
        values[4] = std::abs(values[4]);
        values[5] = std::abs(values[5]);
        QString rebuilt;
        qsizetype from = 0;
        for (auto numbers = number.globalMatch(element); numbers.hasNext();) {
            const QRegularExpressionMatch value = numbers.next();
            // Only the text between the quotes is replaced; from marks how far the element has
            // been copied, which keeps its other attributes as they were.
            rebuilt += element.mid(from, value.capturedStart(2) - from);
            rebuilt += QString::number(values[names.indexOf(value.captured(1))], 'f', 6);
            from = value.capturedEnd(2);
        }
        rebuilt += element.mid(from);
        fixed += text.mid(done, tag.capturedStart(0) - done) + rebuilt;
        done = tag.capturedEnd(0);
    }
    // A rebuilt element always ends after position 0, so 0 means nothing changed and the input
    // goes back as it came.
    if (done == 0)
        return svg;
    fixed += text.mid(done);
    return fixed.toUtf8();
}

// The records as SVG of `frame` pixels; empty with the problem on failure.
QByteArray ToSvg(const BYTE* data, size_t size, const Window& window, QSize& frame, CString& problem) {
    // libwmf reads from this buffer until the session ends, so it is declared before the session
    // and destroyed after it.
    std::vector<unsigned char> bytes = WithWindowHeader(data, size, window);
    const bool framedByWindow = !bytes.empty();
    if (!framedByWindow)
        bytes.assign(data, data + size);
    Session session;
    wmfAPI* api = session.Api();
    if (!api) {
        problem = L"the metafile library could not start";
        return {};
    }
    wmfD_Rect box{};
    wmf_error_t error = wmf_mem_open(api, bytes.data(), static_cast<long>(bytes.size()));
    if (error == wmf_E_None)
        error = wmf_scan(api, 0, &box);
    if (error != wmf_E_None) {
        problem = ErrorText(error, session);
        return {};
    }
    if (framedByWindow) {
        // Device units of a placeable file are points from the window's corner.
        box.TL = {0.0F, 0.0F};
        // 1440 units are one inch or 72 points, so an extent of 1000 gives 50 points. The absolute
        // value matches the sorted corners in the header.
        box.BR = {std::abs(window.extX) * 72.0F / 1440.0F, std::abs(window.extY) * 72.0F / 1440.0F};
    }
    const double width = box.BR.x - box.TL.x, height = box.BR.y - box.TL.y;
    // Written as not greater than zero so that a NaN is refused as well.
    if (!(width > 0) || !(height > 0) || !std::isfinite(width) || !std::isfinite(height)) {
        problem = L"the metafile draws nothing";
        return {};
    }
    // The longer side becomes 2048 pixels, for small drawings too: 50 x 25 points give 2048 x
    // 1024. A very thin drawing, 5000 x 1, would round to a height of 0 and gets 1.
    const double scale = kMaxFrameSide / std::max(width, height);
    frame = QSize(std::max(1, static_cast<int>(std::lround(width * scale))),
                  std::max(1, static_cast<int>(std::lround(height * scale))));
    wmf_svg_t* device = WMF_SVG_GetData(api);
    // Without a file the stream collects its output in memory, which wmf_stream_destroy hands over
    // below.
    device->out = wmf_stream_create(api, nullptr);
    if (!device->out) {
        problem = ErrorText(wmf_E_InsMem, session);
        return {};
    }
    device->bbox = box;
    device->width = static_cast<unsigned int>(frame.width());
    device->height = static_cast<unsigned int>(frame.height());
    error = wmf_play(api, 0, &box);
    char* text = nullptr;
    unsigned long length = 0;
    // The stream is closed before the error is tested, so both outcomes end it.
    wmf_stream_destroy(api, device->out, &text, &length);
    if (error != wmf_E_None || !text) {
        problem = ErrorText(error, session);
        return {};
    }
    // QByteArray copies the text here, since the session frees its own memory on return.
    return PositiveSizes(QByteArray(text, static_cast<qsizetype>(length)));
}

}  // namespace

CString WinMetaFileProblem() { return t_problem; }

}  // namespace platform::ui

using namespace platform::ui;

HENHMETAFILE SetWinMetaFileBits(UINT nSize, const BYTE* lpMeta16Data, HDC, const METAFILEPICT* lpMFP) {
    // Cleared first, so after a success WinMetaFileProblem gives an empty text and not the reason
    // of an earlier call.
    t_problem.Empty();
    const auto refuse = [](const CString& problem) -> HENHMETAFILE {
        t_problem = problem;
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    };
    if (lpMFP)
        return refuse(L"picture information is not supported");
    if (!lpMeta16Data || nSize == 0)
        return refuse(L"no data");
    if (nSize > kMaxBytes)
        return refuse(L"larger than 64 MB");
    Window window;
    CString problem;
    // The records must pass this walk before libwmf sees them, and it also fills the window ToSvg
    // needs.
    if (!WalkRecords(lpMeta16Data, nSize, window, problem))
        return refuse(problem);
    QSize frame;
    const QByteArray svg = ToSvg(lpMeta16Data, nSize, window, frame, problem);
    if (svg.isEmpty())
        return refuse(problem);
    // Qt needs its application object before text in the drawing can use fonts.
    EnsureApplication();
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return refuse(L"the converted drawing cannot be read");
    QPicture picture;
    {
        // The inner block ends the painter, which completes the recording before the picture is
        // registered.
        QPainter painter(&picture);
        renderer.render(&painter, QRectF(0, 0, frame.width(), frame.height()));
    }
    return RegisterEnhMetaFile(picture, frame);
}
