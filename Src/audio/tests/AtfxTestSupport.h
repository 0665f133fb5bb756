#pragma once
// ATFX files in the audio library's tests: read back through the XML service, element by
// element, and checked by xmllint and the independent checker of testdata.

#include "audio/atfx/AsamReader.h"
#include "audio/atfx/AudiofileAtfxExporter.h"

#include "file-services/XmlNode.h"

#include "platform/testing/TempFolder.h"

#include "platform/core/CString.h"

#include <string>
#include <utility>
#include <vector>

namespace atfx_test {

class AtfxFile {
public:
    explicit AtfxFile(CString const& path);
    CXmlNode* Root() { return m_document.RootNode(); }
    // The instances of one element, in file order.
    std::vector<CXmlNode*> Instances(wchar_t const* element);
    // The first instance of that element with that "iname", or null.
    CXmlNode* Find(wchar_t const* element, CString const& name);
    // (identifier, filename) of the "files" block.
    std::vector<std::pair<CString, CString>> Files();

private:
    CXmlDocument m_document;
};

// The first direct child of that name, or null.
CXmlNode* Child(CXmlNode* node, wchar_t const* name);
// Its text; empty when there is no such child.
CString Value(CXmlNode* node, wchar_t const* name);
int Id(CXmlNode* node, wchar_t const* name);
std::vector<int> Ids(CString const& list);

// xmllint's verdict (a test failure when it complains), then the checker's whole output. The
// file is read back by the ATFX reader too (a test failure when it is not).
std::string CheckFile(CString const& path);
// The reader's description as lines, in the form testdata/atfx_reader.py prints: "begin <time>",
// then per quantity its fields separated by tabs, the unit as its text, dB flag and reference.
std::string DescriptionText(AsamAtf::CAsamReader::CMeasurementDescription const& description);
// Whether the ATFX reader reads the file, and then that it gives the same description again.
bool ReadsBack(CString const& path);

struct ChannelSetup {
    wchar_t const* name;
    wchar_t const* unit;
    float scale;
    float calibration;
    int kind;  // bit 0: not a normal channel; bit 1: analog
};

// A recording of the landed writer: `frames` frames of the scipy_check pattern.
CString Record(platform::testing::TempFolder const& folder, std::wstring const& name, std::string const& kind,
               std::vector<ChannelSetup> const& channels, unsigned frames, unsigned rate = 48000,
               wchar_t const* bench = L"", wchar_t const* subject = L"");
// Opens the recording and exports it as the wave recorder does.
bool Generate(CString const& path);
CString AtfxPath(CString const& wav);
// The CAN frame file of testdata/atfx_can.py written as "frames.bin" in the folder, with its
// blocks (empty when the script fails).
CCanFrameBlockList CanFrames(platform::testing::TempFolder const& folder);

}  // namespace atfx_test
