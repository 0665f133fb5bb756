#pragma once
// What the ATFX reader's parts share: node texts, conversions that refuse text instead of
// throwing, and its trace lines, which name the file being read.

#include "audio/atfx/AsamVocabulary.h"

#include "Fundrel/DescriptionTree.h"

#include "platform/core/CString.h"

#include <cstdint>
#include <vector>

namespace AsamAtf::reading {

inline _bstr_t const& N(AtfxName name) { return AtfxElementName(name); }
inline wchar_t const* W(AtfxName name) { return static_cast<wchar_t const*>(AtfxElementName(name)); }

// The node's text (an element's text content); empty for a missing node.
CString Text(xmlnode const& node);

// A line on the diagnostic trace with the source file and line.
void Trace(char const* file, int line, wchar_t const* format, ...);
#define ASAM_TRACE(...) ::AsamAtf::reading::Trace(__FILE__, __LINE__, __VA_ARGS__)

// While one lives on this thread, the reader's own lines name that file.
class ReadingFile {
public:
    explicit ReadingFile(CString const& path);
    ~ReadingFile();
    ReadingFile(ReadingFile const&) = delete;
    ReadingFile& operator=(ReadingFile const&) = delete;

private:
    CString const* m_previous;
};
// "ATFX file <path>", or "ATFX document" outside a read.
CString Subject();
// The text cut to a length a trace line can show.
CString Excerpt(CString const& text);

// The node's conversions; false after a trace line naming the instance and what it read.
// A missing node reads 0 or false.
bool ToInt(xmlnode const& node, CString const& instance, wchar_t const* what, int32_t& value);
bool ToUnsigned(xmlnode const& node, CString const& instance, wchar_t const* what, uint32_t& value);
bool ToBool(xmlnode const& node, CString const& instance, wchar_t const* what, bool& value);

}  // namespace AsamAtf::reading
