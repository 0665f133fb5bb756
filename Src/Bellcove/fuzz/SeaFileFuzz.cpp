// The sea file reader on any file, with every value through each conversion. A sea read whole
// writes back; that file reads again to the same entries, and writes back byte for byte the same.
// Every value read, and the input's bytes taken as characters, written anew (in entries, list
// lines and the stream form) and read again are themselves.
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "platform/core/FileSystem.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// Every entry by name with its value part and list lines, in the order of the sea's table.
// Comments and lines the reader set aside are not entries.
CString Entries(CResourceSea& sea) {
    CString out;
    POSITION pos = sea.GetEntriesStartPosition();
    int named = 0;
    while (pos != nullptr) {
        CString name;
        CResourceEntry* entry = sea.GetNextEntry(name, pos);
        FUZZ_CHECK(entry != nullptr);
        CString value;
        entry->GetLineValuePart(value);
        out.AppendFormat(L"%s|%s|%d|%d\n", name.GetString(), value.GetString(), entry->IsListEntry() ? 1 : 0,
                         static_cast<int>(entry->NListLines()));
        ++named;
    }
    FUZZ_CHECK(named == sea.NrEntries());
    return out;
}

void Convert(CResourceEntry& entry) {
    // A conversion that falls back stores the fallback, so the count is taken once.
    const unsigned int values = entry.NValues();
    for (unsigned int i = 0; i <= values; ++i) {
        static_cast<void>(entry.GetStringFb(i, L"-"));
        static_cast<void>(entry.GetIntFb(i, 1));
        static_cast<void>(entry.GetLongFb(i, 1));
        static_cast<void>(entry.GetFloatFb(i, 1.0f));
        static_cast<void>(entry.GetDoubleFb(i, 1.0));
        static_cast<void>(entry.GetHexFb(i, 1));
        static_cast<void>(entry.GetBoolFb(i, true));
        static_cast<void>(entry.GetRgbColorFb(i, 1));
        static_cast<void>(entry.GetAddressFb(i, 1));
    }
}

// The values of every entry and list line, and the input's bytes as characters in pieces.
std::vector<std::wstring> ValuesToWrite(CResourceSea& sea, const uint8_t* data, size_t size) {
    std::vector<std::wstring> values;
    const auto take = [&values](CResourceEntry& entry) {
        for (unsigned int i = 0; i < entry.NValues(); ++i)
            values.emplace_back(entry.GetString(i).GetString());
    };
    for (int i = 0; i < sea.NrLines(); ++i) {
        CResourceEntry& entry = *sea.GetLineAt(i);
        if (entry.IsComment())
            continue;
        take(entry);
        for (POSITION pos = entry.GetFirstListPosition(); entry.IsListEntry() && pos != nullptr;)
            if (CResourceEntry* line = entry.NextListenZeile(pos); !line->IsComment())
                take(*line);
    }
    std::wstring piece;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0)
            piece.push_back(static_cast<wchar_t>(data[i]));
        if (piece.size() == 40 || (i + 1 == size && !piece.empty())) {
            values.push_back(piece);
            piece.clear();
        }
    }
    // Two copies of a value stay well inside the longest line that may be formed.
    std::erase_if(values, [](const std::wstring& value) { return value.size() > 1000; });
    if (values.size() > 300)
        values.resize(300);
    return values;
}

// Each value twice in an entry of its own and in a list line, and once in the stream form
// followed by a number, saved and read again.
void WriteAndReadAgain(const std::vector<std::wstring>& values, const CString& path) {
    using ResourceSea::operator<<;
    using ResourceSea::operator>>;
    {
        CResourceSea out;
        CResourceList lines(&out, L"Lines");
        CResourceList streamed(&out, L"Streamed");
        for (size_t i = 0; i < values.size(); ++i) {
            CString name;
            name.Format(L"E%zu", i);
            CResourceEntry* entry = out.CreateEntry(name, 0);
            CResourceEntry* line = lines.AddLineTail();
            for (unsigned int at = 0; at < 2; ++at) {
                entry->SetText(values[i].c_str(), at);
                line->SetText(values[i].c_str(), at);
            }
            std::wostringstream text;
            text << CString(values[i].c_str()) << L' ' << i;
            streamed.AddLineTail()->SetSeaLine(text.str().c_str());
        }
        FUZZ_CHECK(out.SaveAs(path));
    }
    CResourceSea in;
    FUZZ_CHECK(in.Create(path));
    FUZZ_CHECK(!in.IsIncomplete());
    CResourceList lines(&in, L"Lines");
    CResourceList streamed(&in, L"Streamed");
    FUZZ_CHECK(lines.NrElements() == values.size() && streamed.NrElements() == values.size());
    lines.GotoHead();
    streamed.GotoHead();
    for (size_t i = 0; i < values.size(); ++i, lines.GotoNext(), streamed.GotoNext()) {
        CString name;
        name.Format(L"E%zu", i);
        CResourceEntry* entry = in.FindEntry(name);
        CResourceEntry* line = lines.GetCurrentLine();
        FUZZ_CHECK(entry != nullptr && entry->NValues() == 2 && line != nullptr && line->NValues() == 2);
        for (unsigned int at = 0; at < 2; ++at) {
            FUZZ_CHECK(values[i] == entry->GetString(at).GetString());
            FUZZ_CHECK(values[i] == line->GetString(at).GetString());
        }
        CString text;
        streamed.GetCurrentLine()->GetLineValuePart(text);
        std::wistringstream read{std::wstring(text.GetString())};
        CString value;
        size_t number = values.size();
        read >> value >> number;
        FUZZ_CHECK(values[i] == value.GetString() && number == i);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Longer than a few of the longest lines adds nothing but time.
    if (size > 64 * 1024)
        return 0;
    CString const path(fuzz::WriteFile("input.sea", data, size).c_str());
    CString const first((fuzz::ScratchFolder() / "first.sea").c_str());
    CString const second((fuzz::ScratchFolder() / "second.sea").c_str());

    CResourceSea sea;
    if (!sea.Create(path))
        return 0;
    CString const entries = Entries(sea);
    if (!sea.IsIncomplete()) {
        sea.SaveAs(first);
        CResourceSea again;
        FUZZ_CHECK(again.Create(first));
        FUZZ_CHECK(!again.IsIncomplete());
        FUZZ_CHECK(Entries(again) == entries);
        again.SaveAs(second);
        FUZZ_CHECK(fuzz::ReadFile(platform::NativePath(first)) == fuzz::ReadFile(platform::NativePath(second)));
    }
    WriteAndReadAgain(ValuesToWrite(sea, data, size), CString((fuzz::ScratchFolder() / "values.sea").c_str()));
    for (int i = 0; i < sea.NrLines(); ++i)
        Convert(*sea.GetLineAt(i));
    return 0;
}
