#include "audio/atfx/AsamReader.h"

#include "audio/atfx/internal/AsamText.h"

#include "platform/core/CodePage.h"
#include "platform/xml/XmlText.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cwchar>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace AsamAtf {

using reading::N;
using reading::Subject;
using reading::Text;

namespace {

// Larger files are refused before anything is read: the text is held three times over while it
// is parsed.
constexpr uintmax_t kLargestFile = uintmax_t(64) << 20;

bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool NameCharacter(char c) {
    return !Space(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}

// The end of the markup that starts at `at` with `open` and ends with `close` (the whole text
// when it does not end).
size_t MarkupEnd(std::string_view text, size_t at, std::string_view open, std::string_view close) {
    size_t const end = text.find(close, at + open.size());
    return end == std::string_view::npos ? text.size() : end + close.size();
}

// Where a default namespace declaration (white space, "xmlns", "=", a quoted value) that starts
// at the white space `at` of a start tag ends; `at` when none starts there.
size_t DeclarationEnd(std::string_view text, size_t at) {
    size_t i = at;
    while (i < text.size() && Space(text[i]))
        ++i;
    if (text.compare(i, 5, "xmlns") != 0)
        return at;
    i += 5;
    if (i < text.size() && NameCharacter(text[i]))
        return at;  // a prefixed declaration or another attribute
    while (i < text.size() && Space(text[i]))
        ++i;
    if (i >= text.size() || text[i] != '=')
        return at;
    ++i;
    while (i < text.size() && Space(text[i]))
        ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
        return at;
    size_t const close = text.find(text[i], i + 1);
    return close == std::string_view::npos ? at : close + 1;
}

// The text without the default namespace declarations of its start tags, so that elements are
// found by their plain names. Texts, attribute values, comments, sections and instructions stay
// as they are; what is left out is added to `removed`. Nothing for a document type declaration,
// which the reader does not read.
std::optional<std::string> WithoutDefaultNamespaces(std::string_view in, std::string& removed) {
    std::string out;
    out.reserve(in.size());
    size_t kept = 0;  // the start of what is still to be copied
    size_t i = 0;
    while ((i = in.find('<', i)) != std::string_view::npos) {
        auto const starts = [&](std::string_view prefix) { return in.compare(i, prefix.size(), prefix) == 0; };
        if (starts("<!--")) {
            i = MarkupEnd(in, i, "<!--", "-->");
        } else if (starts("<![CDATA[")) {
            i = MarkupEnd(in, i, "<![CDATA[", "]]>");
        } else if (starts("<?")) {
            i = MarkupEnd(in, i, "<?", "?>");
        } else if (starts("<!")) {
            return std::nullopt;
        } else {
            // A tag: quoted values are passed whole, declarations after white space left out.
            ++i;
            while (i < in.size() && in[i] != '>' && in[i] != '<') {
                char const c = in[i];
                if (c == '"' || c == '\'') {
                    size_t const close = in.find(c, i + 1);
                    i = close == std::string_view::npos ? in.size() : close + 1;
                } else if (Space(c)) {
                    size_t const declared = DeclarationEnd(in, i);
                    if (declared != i) {
                        out.append(in.substr(kept, i - kept));
                        removed.append(in.substr(i, declared - i));
                        kept = declared;
                        i = declared;
                    } else {
                        // Any blank of the run would look at the same text after it.
                        while (i < in.size() && Space(in[i]))
                            ++i;
                    }
                } else {
                    ++i;
                }
            }
        }
    }
    out.append(in.substr(kept));
    return out;
}

// The bytes as wide text; nothing for bytes that are no UTF-8.
std::optional<std::wstring> WideText(std::string_view in) {
    if (in.empty())
        return std::wstring();
    std::wstring text(in.size(), L'\0');
    int const size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, in.data(), int(in.size()), text.data(), int(text.size()));
    if (size <= 0)
        return std::nullopt;
    text.resize(size_t(size));
    return text;
}

// The file's bytes; nothing (after a trace line) when it cannot be read or is too large.
std::optional<std::string> FileBytes(CString const& path) {
    std::filesystem::path const file(platform::WideToUtf8(path.GetString()));
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        ASAM_TRACE(L"%s: no such file\n", Subject().GetString());
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ASAM_TRACE(L"%s: cannot be opened\n", Subject().GetString());
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    std::streamoff const size = in.tellg();
    if (size < 0 || uintmax_t(size) > kLargestFile) {
        ASAM_TRACE(L"%s: %lld bytes, more than the %llu read\n", Subject().GetString(), static_cast<long long>(size),
                   static_cast<unsigned long long>(kLargestFile));
        return std::nullopt;
    }
    std::string bytes(size_t(size), '\0');
    in.seekg(0, std::ios::beg);
    if (!in.read(bytes.data(), size)) {
        ASAM_TRACE(L"%s: cannot be read\n", Subject().GetString());
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

// ---- CAsamModel ----------------------------------------------------------------------------------

bool CAsamModel::Load(CAsamSea const& sea) {
    files.clear();
    xmlnode const block = sea[N(AtfxName::files)];
    block.List();
    for (xmlnode component = block++; !!component; component = block++)
        if (component.Name() == N(AtfxName::component))
            files.emplace(Text(component[N(AtfxName::identifier)]), Text(component[N(AtfxName::filename)]));
    return applicationModel.Load(sea) && instances.Load(sea, applicationModel);
}

// ---- Dates ---------------------------------------------------------------------------------------

std::optional<int64_t> ParseAsamDate(CString const& text) {
    std::wstring const date(text.GetString());
    // A decimal integer at the start of the piece (white space and a sign before it allowed).
    auto const piece = [&](size_t at, size_t count, int& value) {
        if (at >= date.size())
            return false;
        std::wstring const part = date.substr(at, count);
        wchar_t* end = nullptr;
        errno = 0;
        long const read = std::wcstol(part.c_str(), &end, 10);
        if (end == part.c_str() || errno == ERANGE)
            return false;
        value = int(read);
        return true;
    };
    std::tm calendar{};
    int year = 0;
    int month = 0;
    if (!piece(0, 4, year) || !piece(4, 2, month) || !piece(6, 2, calendar.tm_mday) || !piece(8, 2, calendar.tm_hour) ||
        !piece(10, 2, calendar.tm_min) || !piece(12, 2, calendar.tm_sec))
        return std::nullopt;
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_isdst = 0;
    return int64_t(std::mktime(&calendar));
}

// ---- CMeasurementDescription ---------------------------------------------------------------------

bool CAsamReader::CMeasurementDescription::Build(CAsamModel const& model) {
    quantities.clear();
    CAsamInstanceData const& data = model.Instances();
    // An empty begin is none given.
    if (!data.measurements.empty() && !data.measurements.begin()->second.measurementBegin.IsEmpty()) {
        CString const& text = data.measurements.begin()->second.measurementBegin;
        std::optional<int64_t> const time = ParseAsamDate(text);
        if (!time) {
            ASAM_TRACE(L"%s: measurement begin \"%s\" is no date\n", Subject().GetString(),
                       reading::Excerpt(text).GetString());
            return false;
        }
        begin = *time;
    }
    std::vector<int32_t> ids;
    ids.reserve(data.measurementQuantities.size());
    for (auto const& entry : data.measurementQuantities)
        ids.push_back(entry.first);
    quantities.resize(ids.size());
    std::map<uint32_t, int32_t> axes;  // submatrix id to the index of its independent quantity
    size_t index = 0;
    for (auto const& [id, q] : data.measurementQuantities) {
        CQuantityDescription& e = quantities[index++];
        e.name = q.name;
        auto const column = data.localColumns.find(int32_t(q.localColumnId));
        if (column == data.localColumns.end()) {
            ASAM_TRACE(L"%s: quantity %s: no local column %u\n", Subject().GetString(), e.name.GetString(),
                       q.localColumnId);
            return false;
        }
        CAsamLocalColumn const& c = column->second;
        e.sequenceRepresentation = c.sequenceRepresentation;
        e.values = c.values.numbers;
        if (!c.values.componentIdentifier.IsEmpty()) {
            auto const file = model.Files().find(c.values.componentIdentifier);
            if (file == model.Files().end()) {
                ASAM_TRACE(L"%s: quantity %s: component %s is not in the files block\n", Subject().GetString(),
                           e.name.GetString(), reading::Excerpt(c.values.componentIdentifier).GetString());
                return false;
            }
            e.fileName = file->second;
        }
        e.startOffset = c.values.startOffset;
        e.blockSize = c.values.blockSize;
        e.length = c.values.length;
        e.valueType = uint32_t(c.values.valueType);
        auto const unit = data.units.find(int32_t(q.unitId));
        if (unit == data.units.end()) {
            ASAM_TRACE(L"Unbekannte Einheit f\u00FCr %s\n", e.name.GetString());
        } else {
            e.unit.set(unit->second.name.GetString());
            e.unit.set_log(unit->second.dB);
            e.unit.logref(unit->second.dBReferenceFactor);
        }
        // The axis is the submatrix's: looked for once per submatrix, not once per quantity.
        auto const known = axes.find(c.submatrixId);
        if (known != axes.end()) {
            e.independentQuantity = known->second;
        } else {
            auto const independent = data.IndependentQuantity(id);
            if (independent != data.measurementQuantities.end())
                e.independentQuantity =
                    int32_t(std::lower_bound(ids.begin(), ids.end(), independent->first) - ids.begin());
            axes.emplace(c.submatrixId, e.independentQuantity);
        }
        e.kind = q.kind;
        if (e.kind == 0 && ids.size() == 1 && e.unit.unit() == CMeasuringUnit::muSecond)
            e.kind = 1;
    }
    return true;
}

// ---- CAsamReader ---------------------------------------------------------------------------------

bool CAsamReader::read(wchar_t const* path) {
    CString const file(path != nullptr ? path : L"");
    reading::ReadingFile const naming(file);
    try {
        return Read(file);
    } catch (std::exception const& error) {
        ASAM_TRACE(L"%s: not read: %S\n", Subject().GetString(), error.what());
    } catch (_com_error const& error) {
        ASAM_TRACE(L"%s: not read: status 0x%08X\n", Subject().GetString(), unsigned(error.Error()));
    }
    return false;
}

bool CAsamReader::Read(CString const& path) {
    std::optional<std::string> bytes = FileBytes(path);
    if (!bytes)
        return false;
    std::string_view content(*bytes);
    if (content.substr(0, 3) == "\xEF\xBB\xBF")
        content.remove_prefix(3);
    if (content.find('\0') != std::string_view::npos) {
        ASAM_TRACE(L"%s: a NUL character in the text\n", Subject().GetString());
        return false;
    }
    std::string removed;
    std::optional<std::string> const plain = WithoutDefaultNamespaces(content, removed);
    if (!plain) {
        ASAM_TRACE(L"%s: document type declarations are not read\n", Subject().GetString());
        return false;
    }
    bytes.reset();
    std::optional<std::wstring> text = WideText(*plain);
    if (!text || !WideText(removed)) {
        ASAM_TRACE(L"%s: not UTF-8 text\n", Subject().GetString());
        return false;
    }
    if (!sea.read_string(text->c_str())) {
        // The reason, from the engine's own parse of the same text.
        platform::xml::ParseResult const parsed = platform::xml::ParseText(*plain);
        CString reason(L"unknown error");
        int line = 0;
        if (parsed.error) {
            reason = CString(platform::Utf8ToWide(parsed.error->message).c_str());
            line = parsed.error->line;
        }
        ASAM_TRACE(L"%s: no well-formed XML, line %d: %s\n", Subject().GetString(), line, reason.GetString());
        return false;
    }
    text.reset();
    return model.Load(sea) && description.Build(model);
}

}  // namespace AsamAtf
