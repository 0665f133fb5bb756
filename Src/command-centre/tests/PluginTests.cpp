// The plug-in loaded by name from a configuration's "LoadDll" list, and the pieces between the
// centre and the worker threads: the control sequencer, the control-sequence manager and the
// state injector.

#include "CentreRig.h"
#include "SeaTestSupport.h"

#include "command-centre/PluvetWindows.h"
#include "command-centre/centre/PluvetStrings.h"
#include "command-centre/sequencing/ControlSequenceMgr.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Runcible/ThreadSynch.h"

#include "Bellcove/LoadDll.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include <dlfcn.h>

namespace {

using pluvettest::CentreRig;

TEST(PluvetPlugin, LoadsByNameAndRegistersItsModules) {
    // The windowed layer stays loaded for the process, as in the program, which links it.
    static void* const windowLayer =
        dlopen(platform::testing::BinPath("libFacetta.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(windowLayer, nullptr) << dlerror();
    platform::testing::TempFolder folder;
    std::filesystem::copy_file(platform::testing::BinPath(PLUVET_PLUGIN), folder.Path() / "libPluvet.so");
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    configuration->Delete(L"LoadDll");
    configuration->AddListLine(L"LoadDll", L"Pluvet");
    configuration->LookupSetString(L"LoadDllPath", folder.File(""));
    CModuleRegister const search;
    EXPECT_EQ(search.SearchModule(L"CCommandCentre"), nullptr);
    ASSERT_TRUE(LoadDll(false));
    for (wchar_t const* name : {L"CCommandCenter", L"CCommandCentre", L"CControlSequencer", L"CSystemStateInjector",
                                L"CVyrDecoder", L"CVyrDecoderPluginQuarn", L"CVyrDecoderPluginPhysMode"})
        EXPECT_NE(search.SearchModule(name), nullptr) << std::wstring(name).size();
    EXPECT_EQ(search.SearchModule(L"CCommandCentre"), RUNTIME_CLASS(CCommandCenter));
    // The plug-in brings its window library, which fills the window hook.
    EXPECT_NE(pluvet::GetPluvetWindows(), nullptr);
    EXPECT_TRUE(UnloadDll());
    EXPECT_EQ(search.SearchModule(L"CCommandCentre"), nullptr);
    configuration->Delete(L"LoadDll");
}

TEST(PluvetPlugin, StringTable) {
    EXPECT_EQ(PluvetLoadString(7), CString(L"Ready"));
    EXPECT_EQ(PluvetLoadString(709), CString());
    EXPECT_EQ(PluvetLoadString(108),
              CString(L"\u2022\u2022\u2022 Test run start at %1 UTC (local time is %2) \u2022\u2022\u2022"));
    CString text;
    PluvetFormatString(text, 8, L"GBX");
    EXPECT_EQ(text, CString(L"Type 'GBX' was not found in the parameter database."));
    PluvetFormatString(text, 7, L"GBX");
    EXPECT_EQ(text, CString(L"Ready"));
}

// The table as written in the resource text: language -> id -> text with its escapes resolved.
std::map<int, std::map<unsigned int, std::wstring>> PluvetTableByLanguage() {
    std::map<int, std::map<unsigned int, std::wstring>> table;
    std::ifstream in(platform::testing::TreePath(PLUVET_STRING_TABLE));
    std::string line;
    int language = -1;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            std::string const name = line.substr(1, line.find(']') - 1);
            // The sections are named by language code; the test asks for each language by number.
            static std::map<std::string, int> const numbers = {{"en", 1033}, {"de", 1031}, {"cs", 1029},
                                                               {"fr", 1036}, {"hu", 1038}, {"ro", 1048},
                                                               {"zh", 2052}, {"pt", 2070}, {"es", 1034}};
            language = numbers.at(name);
            continue;
        }
        size_t const tab = line.find('\t');
        std::wstring const text = platform::Utf8ToWide(line.substr(tab + 1));
        std::wstring resolved;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != L'\\' || i + 1 == text.size()) {
                resolved += text[i];
                continue;
            }
            wchar_t const next = text[++i];
            resolved += next == L'n' ? L'\n' : next == L'r' ? L'\r' : next == L't' ? L'\t' : next;
        }
        table[language][static_cast<unsigned int>(std::stoul(line.substr(0, tab)))] = resolved;
    }
    return table;
}

std::vector<std::wstring> PlaceholdersOf(std::wstring const& text) {
    static std::wregex const placeholder(L"%[0-9sd]");
    std::vector<std::wstring> found;
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), placeholder); it != std::wsregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

// The texts of the calling thread's language while it lives.
class PluvetLanguage {
public:
    explicit PluvetLanguage(LANGID language) { platform::SetResourceLanguage(language); }
    ~PluvetLanguage() { platform::SetResourceLanguage(0); }
};

// Every id in all nine languages with the English placeholders in the same order, and the
// lookup in each language gives that language's text.
TEST(PluvetPlugin, StringTableInEveryLanguage) {
    auto const table = PluvetTableByLanguage();
    std::vector<int> languages;
    for (auto const& [language, texts] : table)
        languages.push_back(language);
    EXPECT_EQ(languages, (std::vector<int>{1029, 1031, 1033, 1034, 1036, 1038, 1048, 2052, 2070}));
    auto const& english = table.at(1033);
    ASSERT_EQ(english.size(), 104u);
    for (auto const& [language, texts] : table) {
        PluvetLanguage chosen(static_cast<LANGID>(language));
        ASSERT_EQ(texts.size(), english.size()) << language;
        for (auto const& [id, text] : english) {
            auto const translated = texts.find(id);
            ASSERT_NE(translated, texts.end()) << language << " " << id;
            EXPECT_EQ(PlaceholdersOf(translated->second), PlaceholdersOf(text)) << language << " " << id;
            EXPECT_FALSE(translated->second.empty()) << language << " " << id;
            EXPECT_EQ(std::wstring(PluvetLoadString(id).GetString()), translated->second) << language << " " << id;
        }
        EXPECT_EQ(PluvetLoadString(709), CString()) << language;
    }
    struct Case {
        LANGID language;
        unsigned int id;
        wchar_t const* text;
    } const cases[] = {
        {1031, 7, L"Bereit"},
        {0x0807, 7, L"Bereit"},  // Swiss German: the same primary language
        {3082, 20, L"Producci\u00f3n"},
        {0x040a, 20, L"Producci\u00f3n"},
        {2052, 39, L"\u7c7b\u578b"},
        {1036, 8, L"Le type 'GBX' est introuvable dans la base de donn\u00e9es des param\u00e8tres."},
        {1038, 700, L"Error10001"},
        {0x0413, 7, L"Ready"},  // Dutch: none, English
    };
    for (Case const& c : cases) {
        PluvetLanguage chosen(c.language);
        CString text;
        PluvetFormatString(text, c.id, L"GBX");
        EXPECT_EQ(std::wstring(text.GetString()), c.text) << std::hex << c.language;
    }
}

// A command that no machine takes is answered at once, with one final receipt only.
TEST(PluvetSequencer, UnknownCommandIsAnsweredAtOnce) {
    CentreRig rig(false);
    int first = 0;
    std::vector<int> threads;
    CControlSequencerCommand command(L"NoSuchCommand", 0, 5);
    CControlSequencerCommandPacket const packet(
        command, [&](CSimpleDataPacket const&) { ++first; },
        [&](CSimpleDataPacket const& receipt) { threads.push_back(CSCReceipt(receipt).LastThread()); });
    rig.sequencer->OnCommand(1, &packet, nullptr, nullptr);
    EXPECT_EQ(threads, std::vector<int>{-2});
    EXPECT_EQ(first, 0);
    // Through the centre: the receipt is an ordinary final one.
    ASSERT_EQ(rig.Flow(21, nullptr, 1), 1);
    ASSERT_TRUE(rig.Settle());
}

// The state change reaches the worker thread as a train with the key, and both receipts come
// back on the main thread.
TEST(PluvetSequencer, StateChangeTravelsThroughTheWorker) {
    CentreRig rig(false);
    ASSERT_EQ(rig.Flow(1, L"GBX-200"), 1);
    ASSERT_TRUE(rig.Settle());
    ASSERT_FALSE(rig.worker->Seen().empty());
    EXPECT_EQ(rig.worker->Seen().front().rfind(L"candidate ", 0), 0u);
    bool firstReceipt = false;
    for (CString const& line : rig.centre->TsoLog())
        firstReceipt |= std::wstring(line.GetString()).find(L"InsertCandidate [1] erster") != std::wstring::npos;
    EXPECT_TRUE(firstReceipt);
}

// With every object in use the command is refused with a message and the centre hears of it as a
// discarded command; the main window stays.
TEST(PluvetSequencer, AllObjectsInUseRefusesTheCommand) {
    CentreRig rig(false);
    CThreadSynch& synch = CThreadSynch::ThreadSynch();
    std::vector<int> handles;
    for (int handle = synch.Publish(CSCSVector{}, CSCDelivery(), CSCDelivery());
         handle != CThreadSynch::TsInvalidHandle; handle = synch.Publish(CSCSVector{}, CSCDelivery(), CSCDelivery()))
        handles.push_back(handle);
    ASSERT_FALSE(handles.empty());
    seatest::ReportRecorder output;
    EXPECT_EQ(rig.Flow(1, L"GBX-200"), 1);
    ASSERT_TRUE(rig.Settle());
    auto const blocked = output.Containing(L"System blockiert -- Alle TSOs verbraucht!");
    ASSERT_EQ(blocked.size(), 1u);
    EXPECT_NE(blocked[0].style, PrWin::StyleFatal);
    EXPECT_FALSE(rig.centre->Inserted());
    EXPECT_FALSE(rig.centre->InsertInProgress());
    EXPECT_TRUE(rig.worker->Seen().empty());
    for (int handle : handles)
        synch.Release(handle);
    EXPECT_EQ(rig.Flow(1, L"GBX-200"), 1);
    ASSERT_TRUE(rig.Settle());
    EXPECT_TRUE(rig.centre->Inserted());
}

TEST(PluvetSequencer, SecondInjectorIsRefused) {
    CentreRig rig(false);
    seatest::ReportRecorder output;
    {
        CSystemStateInjector second;
        EXPECT_EQ(output.Containing(L"You can have only one instance of class CSystemStateInjector").size(), 1u);
        EXPECT_EQ(CControlSequenceMgr::Instance().Injector(), rig.injector);
    }
    // Whichever injector goes, the manager forgets its injector.
    EXPECT_EQ(CControlSequenceMgr::Instance().Injector(), nullptr);
    CControlSequenceMgr::Instance().RegisterInjector(rig.injector);
}

}  // namespace
