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

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <dlfcn.h>

namespace {

using pluvettest::CentreRig;

TEST(PluvetPlugin, LoadsByNameAndRegistersItsModules) {
    // The windowed layer stays loaded for the process, as in the program, which links it.
    static void* const windowLayer =
        dlopen((std::filesystem::path(PLUVET_PLUGIN).parent_path() / "libFacetta.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(windowLayer, nullptr) << dlerror();
    platform::testing::TempFolder folder;
    std::filesystem::copy_file(PLUVET_PLUGIN, folder.Path() / "libPluvet.so");
    CResourceSea* configuration = CSeaBase::ConfigurationSea();
    configuration->Delete(L"LoadDll");
    configuration->AddListLine(L"LoadDll", L"Pluvet");
    configuration->LookupSetString(L"LoadDllPath", folder.File(""));
    CModuleRegister const search;
    EXPECT_EQ(search.SearchModule(L"CCommandCentre"), nullptr);
    ASSERT_TRUE(LoadDll(false));
    for (wchar_t const* name :
         {L"CCommandCenter", L"CCommandCentre", L"CControlSequencer", L"CSystemStateInjector", L"CVyrDecoder"})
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
    EXPECT_EQ(PluvetLoadString(108), CString(L"\u2022\u2022\u2022 Test run start at %1 UTC (local time is %2) \u2022\u2022\u2022"));
    CString text;
    PluvetFormatString(text, 8, L"GBX");
    EXPECT_EQ(text, CString(L"Type 'GBX' was not found in the parameter database."));
    PluvetFormatString(text, 7, L"GBX");
    EXPECT_EQ(text, CString(L"Ready"));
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
    for (int handle = synch.Publish(CSCSVector{}, CSCDelivery(), CSCDelivery()); handle != CThreadSynch::TsInvalidHandle;
         handle = synch.Publish(CSCSVector{}, CSCDelivery(), CSCDelivery()))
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
