/*
 * Loads a written ATFX document into an XML tree for single values, runs outside checkers over it,
 * and makes the recordings it is exported from. Child, Value and Find turn a missing node into
 * null or empty text, so lookups can be nested. A recording test calls Record, then Generate on
 * the returned path, and AtfxPath turns that path into the .atfx one. CheckFile and ReadsBack take
 * the path of a finished file. Failures are reported through EXPECT, so a helper carries on and
 * still returns.
 */
#include "AtfxTestSupport.h"

#include "SondrelTestSupport.h"

#include "audio/AudioFile.h"
#include "audio/atfx/AsamReader.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace atfx_test {

AtfxFile::AtfxFile(CString const& path) {
    // ASSERT cannot be used in a constructor, so a failed load is recorded and the object still
    // exists.
    EXPECT_GT(m_document.ReadDocument(path), 0) << sondrel_test::Utf8(m_document.ErrorMessage());
}

std::vector<CXmlNode*> AtfxFile::Instances(wchar_t const* element) {
    std::vector<CXmlNode*> out;
    CXmlNode* data = Child(Root(), L"instance_data");
    if (data == nullptr)
        return out;
    // GetNextNode returns the current node and moves position on, so the loop header has no step
    // of its own.
    for (POSITION position = data->SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* node = data->SubNodes().GetNextNode(position);
        if (node->Name() == element)
            out.push_back(node);
    }
    return out;
}

CXmlNode* AtfxFile::Find(wchar_t const* element, CString const& name) {
    for (CXmlNode* node : Instances(element))
        if (Value(node, L"iname") == name)
            return node;
    return nullptr;
}

std::vector<std::pair<CString, CString>> AtfxFile::Files() {
    std::vector<std::pair<CString, CString>> out;
    CXmlNode* files = Child(Root(), L"files");
    if (files == nullptr)
        return out;
    for (POSITION position = files->SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* component = files->SubNodes().GetNextNode(position);
        out.emplace_back(Value(component, L"identifier"), Value(component, L"filename"));
    }
    return out;
}

CXmlNode* Child(CXmlNode* node, wchar_t const* name) {
    if (node == nullptr)
        return nullptr;
    for (POSITION position = node->SubNodes().GetHeadPosition(); position != nullptr;) {
        CXmlNode* child = node->SubNodes().GetNextNode(position);
        if (child->Name() == name)
            return child;
    }
    return nullptr;
}

// An absent child and an empty one give the same result; use Child where a test must tell them
// apart.
CString Value(CXmlNode* node, wchar_t const* name) {
    CXmlNode* child = Child(node, name);
    return child != nullptr ? child->Value() : CString();
}

// stoi throws on empty text, so a missing element ends the test with an exception.
int Id(CXmlNode* node, wchar_t const* name) { return std::stoi(sondrel_test::Utf8(Value(node, name))); }

std::vector<int> Ids(CString const& list) {
    std::istringstream in(sondrel_test::Utf8(list));
    std::vector<int> out;
    // Extraction skips blanks and stops at the end or at the first non-number, so a space after
    // the last id does no harm: "7 9 " gives {7, 9}.
    for (int id = 0; in >> id;)
        out.push_back(id);
    return out;
}

std::string CheckFile(CString const& path) {
    std::string const file = sondrel_test::Utf8(path);
    std::string lint;
    // Stderr is joined to the captured output, so a complaint shows in the message and also fails
    // the empty-output check below, even with exit code 0.
    EXPECT_EQ(platform::testing::RunCommand("xmllint --noout " + platform::testing::ShellQuoted(file) + " 2>&1", lint),
              0)
        << lint;
    EXPECT_EQ(lint, "");
    int code = 0;
    std::string const report = sondrel_test::RunScript("atfx_check.py", {file}, &code);
    EXPECT_EQ(code, 0) << report;
    EXPECT_TRUE(ReadsBack(path)) << file;
    return report;
}

std::string DescriptionText(AsamAtf::CAsamReader::CMeasurementDescription const& description) {
    std::ostringstream out;
    out << "begin " << description.begin << "\n";
    char number[40];
    for (auto const& q : description.quantities) {
        out << "q " << sondrel_test::Utf8(q.name) << "\t" << q.sequenceRepresentation << "\t"
            << sondrel_test::Utf8(q.fileName) << "\t" << q.startOffset << "\t" << q.blockSize << "\t";
        for (size_t i = 0; i < q.values.size(); ++i) {
            // 17 significant digits tell different finite doubles apart, so equal text means equal
            // values. Such a number takes at most 24 characters, within the 40 of the buffer.
            std::snprintf(number, sizeof number, "%.17g", q.values[i]);
            // Values are parted by blanks, not tabs, so a quantity without values keeps the same
            // number of fields.
            out << (i == 0 ? "" : " ") << number;
        }
        std::snprintf(number, sizeof number, "%.9g", double(q.unit.logref()));
        out << "\t" << q.kind << "\t" << q.length << "\t" << q.valueType << "\t"
            << sondrel_test::Utf8(q.unit.prefixunit()) << "\t" << (q.unit.is_log() ? 1 : 0) << "\t" << number << "\t"
            << q.independentQuantity << "\n";
    }
    return out.str();
}

bool ReadsBack(CString const& path) {
    AsamAtf::CAsamReader reader;
    // This first failure is left to the caller to judge; later differences are test failures and
    // the result stays true.
    if (!reader.read(path))
        return false;
    AsamAtf::CAsamReader again;
    EXPECT_TRUE(again.read(path));
    EXPECT_EQ(DescriptionText(again.data()), DescriptionText(reader.data()));
    return true;
}

CString Record(platform::testing::TempFolder const& folder, std::wstring const& name, std::string const& kind,
               std::vector<ChannelSetup> const& channels, unsigned frames, unsigned rate, wchar_t const* bench,
               wchar_t const* subject) {
    CString const path = folder.WidePath() + L"/" + name.c_str();
    CAudioFile file;
    auto const count = static_cast<unsigned short>(channels.size());
    // Kinds other than "float", "int16" and "int24" become 4-byte integers. PatternBytes gets the
    // same kind, as its bytes must match this format.
    if (kind == "float")
        file.SetWaveFormatFloat(count, rate);
    else
        file.SetWaveFormatInt(count, rate, kind == "int16" ? 2 : kind == "int24" ? 3 : 4);
    for (unsigned i = 0; i < count; ++i) {
        CMeasuringUnit unit;
        EXPECT_TRUE(unit.set(channels[i].unit)) << sondrel_test::Utf8(channels[i].unit);
        auto& props = file.ChannelProps(i);
        props.SetProps(channels[i].name, int(i), unit);
        props.m_scaleFactor = channels[i].scale;
        props.m_calibFactor = channels[i].calibration;
        props.m_kind = channels[i].kind;
    }
    file.SetMetaBench(bench);
    file.SetMetaMModes(subject);
    file.SetMetaTimestamp(CString(L"2016-03-05.12:00:00"));
    std::vector<char> const samples = sondrel_test::PatternBytes(kind, count, frames);
    EXPECT_TRUE(file.OpenForRecord(path));
    EXPECT_TRUE(file.WriteFormatHeader());
    EXPECT_EQ(file.Write(samples.data(), samples.size()), int(samples.size()));
    file.Close(false);
    return path;
}

bool Generate(CString const& path) {
    CAudioFile file;
    EXPECT_TRUE(file.OpenForPlayback(path, 0));
    // The result is kept across Close and returned unchecked, so a test can also expect a refusal.
    bool const written = file.GenerateAtfxFile();
    file.Close(false);
    return written;
}

// Cuts exactly four characters: "take.wav" gives "take.atfx".
CString AtfxPath(CString const& wav) { return wav.Left(wav.GetLength() - 4) + L".atfx"; }

CCanFrameBlockList CanFrames(platform::testing::TempFolder const& folder) {
    int code = 0;
    std::string const layout =
        sondrel_test::RunScript("atfx_can.py", {"write", (folder.Path() / "frames.bin").string()}, &code);
    EXPECT_EQ(code, 0) << layout;
    CCanFrameBlockList list(L"frames.bin");
    std::istringstream lines(layout);
    // The exit code is tested first, so the output of a failed script is not parsed. Each pass
    // drops one leading word and reads the seven fields after it.
    for (std::string word; code == 0 && lines >> word;) {
        SCanFrameBlock block;
        lines >> block.busIndex >> block.frameCount >> block.timeOffset >> block.idOffset >> block.lengthOffset >>
            block.payloadSize >> block.payloadOffset;
        list.blocks.push_back(block);
    }
    return list;
}

}  // namespace atfx_test
