// The audio library's windows: the library record, through which the windows take their
// templates and icons, and the window hooks of the sound-card input and of the wave recorder,
// filled while it is loaded.

#include "audio/ui/SondrelUi.h"
#include "audio/ui/SondrelUiLibrary.h"
#include "audio/ui/AudioFileInfoDlg.h"
#include "audio/ui/MonitorModuleDlg.h"
#include "audio/ui/SimplePlayerWindow.h"
#include "audio/ui/SoundCardInputWindow.h"
#include "audio/ui/WavPlayerWindow.h"
#include "audio/ui/WavRecCompressorDlg.h"
#include "audio/ui/WaveRecSheetWindow.h"

#include "audio/SondrelStrings.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"
#include "platform/ui/Menu.h"

#include <map>
#include <memory>
#include <mutex>

// The module record handed to the dialogs' base class as the source of their templates, as
// CSimplePlayerWindow does in its constructor.
AFX_EXTENSION_MODULE SondrelUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's templates and icons are found.
const platform::ExtensionLibrary g_sondrelUiLifetime(SondrelUiDLL, L"SondrelUi.DLL Initializing\n",
                                                     L"SondrelUi.DLL Terminating\n");

// Keeps one window per module, keyed by the module's address: made at the first Show, kept when
// the user closes it, destroyed in Forget. Since Post also comes from the device thread, the map
// is touched only under m_lock.
class SoundCardInputWindowsUi : public sondrel::SoundCardInputWindows {
public:
    void Show(CSoundCardInput& module) override {
        CSoundCardInputWindow* window = nullptr;
        {
            // The lock covers just the lookup and the creation. Show runs after it is released,
            // because m_lock is not recursive and a call from the window back into Find would
            // block for good.
            std::lock_guard<std::mutex> guard(m_lock);
            // For a new module the index operator inserts an empty entry, which is filled right
            // away.
            std::unique_ptr<CSoundCardInputWindow>& made = m_windows[&module];
            if (!made)
                made = std::make_unique<CSoundCardInputWindow>(module);
            window = made.get();
        }
        window->Show();
    }
    bool IsOpen(CSoundCardInput const& module) const override {
        CSoundCardInputWindow* window = Find(&module);
        // A closed window keeps its object in the map, so the entry alone does not mean open; the
        // window handle decides.
        return window != nullptr && window->IsWindow();
    }
    void TakeData(CSoundCardInput& module) override {
        // Data for a module whose window was never shown is passed over; no window is made for it.
        if (CSoundCardInputWindow* window = Find(&module))
            window->TakeData();
    }
    void RefreshChannels(CSoundCardInput& module) override {
        if (CSoundCardInputWindow* window = Find(&module); window != nullptr && window->IsWindow()) {
            // The order matters: the lists need their new entries and the unit texts their new
            // values before UpdateData(FALSE) carries the dialog's fields into the controls.
            window->FillChannelLists();
            module.RefreshUnitTexts();
            window->UpdateData(FALSE);
        }
    }
    bool Post(CSoundCardInput& module, int parameter) override {
        // Called on the device thread too: the window's handle is read atomically there.
        CSoundCardInputWindow* window = Find(&module);
        // False when no window was made for the module; otherwise the window's own answer.
        return window != nullptr && window->Post(parameter);
    }
    void Forget(CSoundCardInput const& module) override {
        // Declared outside the locked block so that the window is destroyed at the end of the
        // function, when the lock is already released. Its destructor may therefore come back into
        // this class without blocking. A module without a window returns early.
        std::unique_ptr<CSoundCardInputWindow> window;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            auto const found = m_windows.find(&module);
            if (found == m_windows.end())
                return;
            window = std::move(found->second);
            m_windows.erase(found);
        }
    }
    CSoundCardInputWindow* Find(CSoundCardInput const* module) const {
        std::lock_guard<std::mutex> guard(m_lock);
        // Uses find, not the index operator, so that a mere question leaves no empty entry behind.
        // The pointer returned stays owned by the map and ends with Forget.
        auto const found = m_windows.find(module);
        return found != m_windows.end() ? found->second.get() : nullptr;
    }

private:
    // Mutable because the const methods IsOpen and Find lock it too.
    mutable std::mutex m_lock;
    std::map<CSoundCardInput const*, std::unique_ptr<CSoundCardInputWindow>> m_windows;
};

using SoundCardInputHook =
    platform::HookFunctions<sondrel::SoundCardInputWindows, &sondrel::RegisterSoundCardInputWindows,
                            &sondrel::GetSoundCardInputWindows>;
// Makes the implementation known to the audio library. Find is not part of the interface, so the
// functions in sondrelui reach it through Hook(), which gives access to the concrete class.
platform::HookRegistration<SoundCardInputWindowsUi, SoundCardInputHook> g_soundCardInputWindows;

// The same scheme of one window per object, but without a lock: its methods must stay on one
// thread, the main thread that SondrelUi.h prescribes.
class WavRecorderWindowsUi : public sondrel::WavRecorderWindows {
public:
    void ShowSheet(CVyrWavRecorder& recorder) override {
        // A reference into a std::map stays valid when other entries are added, so it still holds
        // if Show leads to a sheet for another recorder. Forget for this recorder would end it.
        std::unique_ptr<CWaveRecSheetWindow>& made = m_sheets[&recorder];
        if (!made)
            made = std::make_unique<CWaveRecSheetWindow>(recorder);
        made->Show();
    }
    bool SheetVisible(CVyrWavRecorder const& recorder) const override {
        CWaveRecSheetWindow* sheet = Find(&recorder);
        // Asks the sheet for its visibility, since a sheet that was made once remains in the map.
        return sheet != nullptr && sheet->IsVisible();
    }
    void RefreshSheet(CVyrWavRecorder& recorder) override {
        if (CWaveRecSheetWindow* sheet = Find(&recorder))
            sheet->Refresh();
    }
    int BuildMenu(CMenu* menu, bool debugVerbose, bool keepAll) override {
        // Must be read before the insertion below, which puts another item at position 0. The menu
        // has to come with a command there, as its number is the base for the new ones. With a
        // base of 100 the single-item menu ends up as 101, 100, 102, 103 from top to bottom.
        UINT const base = menu->GetMenuItemID(0);
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING | (debugVerbose ? MF_CHECKED : MF_UNCHECKED), base + 1,
                         SondrelLoadString(sondrel_text::DebugVerbose));
        menu->AppendMenu(MF_STRING | (keepAll ? MF_CHECKED : MF_UNCHECKED), base + 2,
                         SondrelLoadString(sondrel_text::KeepAllRecordings));
        menu->AppendMenu(MF_STRING, base + 3, SondrelLoadString(sondrel_text::CompressedWaveFiles));
        // The number of commands added, base + 1 to base + 3.
        return 3;
    }
    void SetCommandCheck(CCmdUI* ui, bool checked) override { ui->SetCheck(checked ? 1 : 0); }
    // Erasing the entry destroys the sheet with it; a recorder that never had one is no error.
    void Forget(CVyrWavRecorder const& recorder) override { m_sheets.erase(&recorder); }
    CWaveRecSheetWindow* Find(CVyrWavRecorder const* recorder) const {
        auto const found = m_sheets.find(recorder);
        return found != m_sheets.end() ? found->second.get() : nullptr;
    }

private:
    // The keys serve only as addresses for comparison and are not dereferenced here.
    std::map<CVyrWavRecorder const*, std::unique_ptr<CWaveRecSheetWindow>> m_sheets;
};

using WavRecorderHook = platform::HookFunctions<sondrel::WavRecorderWindows, &sondrel::RegisterWavRecorderWindows,
                                                &sondrel::GetWavRecorderWindows>;
platform::HookRegistration<WavRecorderWindowsUi, WavRecorderHook> g_wavRecorderWindows;

// Holds two independent windows per module: the module's own and the simple player. Either can
// exist without the other.
class WavPlayerWindowsUi : public sondrel::WavPlayerWindows {
public:
    void Show(CWavPlayerModuleT& module) override {
        std::unique_ptr<CWavPlayerWindow>& made = m_windows[&module];
        if (!made)
            made = std::make_unique<CWavPlayerWindow>(module);
        made->Show();
    }
    bool IsOpen(CWavPlayerModuleT const& module) const override {
        CWavPlayerWindow* window = Find(&module);
        return window != nullptr && window->IsWindow();
    }
    void Refresh(CWavPlayerModuleT& module) override {
        // Reaches a closed window as well, because only the existence of the object is tested
        // here.
        if (CWavPlayerWindow* window = Find(&module))
            window->Refresh();
    }
    void EnableStart(CWavPlayerModuleT& module, bool enable) override {
        CWavPlayerWindow* window = Find(&module);
        // The button exists only while the dialog does, so a window that was made but closed is
        // left alone.
        if (window == nullptr || !window->IsWindow())
            return;
        if (CWnd* start = window->GetDlgItem(CWavPlayerWindow::IdStart))
            start->EnableWindow(enable ? TRUE : FALSE);
    }
    // Both maps must be cleared: a leftover entry would keep its window alive and be found again
    // by a later module at the same address.
    void Forget(CWavPlayerModuleT const& module) override {
        m_windows.erase(&module);
        m_players.erase(&module);
    }
    void ShowSimplePlayer(CWavPlayerModuleT& module, CString const& path) override {
        std::unique_ptr<CSimplePlayerWindow>& made = m_players[&module];
        if (!made)
            made = std::make_unique<CSimplePlayerWindow>();
        // Shown first on purpose. DateiSelektieren on a closed window merely stores the path,
        // while on an open one it also lets the engine check the file and fills the info and
        // channel lists. If the player is already open, it comes to the front and takes the new
        // path.
        made->AufDenSchirm();
        made->DateiSelektieren(path);
    }
    CWavPlayerWindow* Find(CWavPlayerModuleT const* module) const {
        auto const found = m_windows.find(module);
        return found != m_windows.end() ? found->second.get() : nullptr;
    }
    CSimplePlayerWindow* FindPlayer(CWavPlayerModuleT const* module) const {
        // Null until ShowSimplePlayer has run for the module, even if the module's own window is
        // open.
        auto const found = m_players.find(module);
        return found != m_players.end() ? found->second.get() : nullptr;
    }

private:
    std::map<CWavPlayerModuleT const*, std::unique_ptr<CWavPlayerWindow>> m_windows;
    std::map<CWavPlayerModuleT const*, std::unique_ptr<CSimplePlayerWindow>> m_players;
};

using WavPlayerHook = platform::HookFunctions<sondrel::WavPlayerWindows, &sondrel::RegisterWavPlayerWindows,
                                              &sondrel::GetWavPlayerWindows>;
platform::HookRegistration<WavPlayerWindowsUi, WavPlayerHook> g_wavPlayerWindows;

// Monitor dialogs, one per module, again without a lock. Show is the only method that creates one;
// the others work with what is there.
class MonitorWindowsUi : public sondrel::MonitorWindows {
public:
    void Show(CMonitorModule& module) override {
        std::unique_ptr<CMonitorModuleDlg>& made = m_windows[&module];
        if (!made)
            made = std::make_unique<CMonitorModuleDlg>(module);
        made->Show();
    }
    bool IsOpen(CMonitorModule const& module) const override {
        CMonitorModuleDlg* window = Find(&module);
        return window != nullptr && window->IsWindow();
    }
    void Update(CMonitorModule& module, int request) override {
        CMonitorModuleDlg* window = Find(&module);
        if (window == nullptr)
            return;
        // Request 0 means a changed description, 1 new display values; other numbers are ignored.
        // The dialog gets the call even when closed, as only its object is looked up.
        if (request == 0)
            window->SetDescription();
        else if (request == 1)
            window->ShowLevels();
    }
    // Destroys the dialog, which holds a reference to the module, so this has to happen while the
    // module still exists.
    void Forget(CMonitorModule const& module) override { m_windows.erase(&module); }
    void SetCommandCheck(CCmdUI* ui, bool checked) override { ui->SetCheck(checked ? 1 : 0); }
    CMonitorModuleDlg* Find(CMonitorModule const* module) const {
        auto const found = m_windows.find(module);
        return found != m_windows.end() ? found->second.get() : nullptr;
    }

private:
    std::map<CMonitorModule const*, std::unique_ptr<CMonitorModuleDlg>> m_windows;
};

using MonitorHook =
    platform::HookFunctions<sondrel::MonitorWindows, &sondrel::RegisterMonitorWindows, &sondrel::GetMonitorWindows>;
platform::HookRegistration<MonitorWindowsUi, MonitorHook> g_monitorWindows;

// Compressor dialogs, kept by the compressor's address from the first Show until Forget, so that
// reopening one uses the same object.
class CompressorWindowsUi : public sondrel::CompressorWindows {
public:
    void Show(CVyrWavRecCompressor& compressor) override {
        std::unique_ptr<CVyrWavRecCompressorDlg>& made = m_windows[&compressor];
        if (!made)
            made = std::make_unique<CVyrWavRecCompressorDlg>(compressor);
        made->Show();
    }
    void RefreshStates(CVyrWavRecCompressor& compressor) override {
        // State changes of a compressor whose dialog was never shown need no drawing and end here.
        if (CVyrWavRecCompressorDlg* window = Find(&compressor))
            window->RefreshStates();
    }
    void Forget(CVyrWavRecCompressor const& compressor) override { m_windows.erase(&compressor); }
    CVyrWavRecCompressorDlg* Find(CVyrWavRecCompressor const* compressor) const {
        auto const found = m_windows.find(compressor);
        return found != m_windows.end() ? found->second.get() : nullptr;
    }

private:
    std::map<CVyrWavRecCompressor const*, std::unique_ptr<CVyrWavRecCompressorDlg>> m_windows;
};

using CompressorHook = platform::HookFunctions<sondrel::CompressorWindows, &sondrel::RegisterCompressorWindows,
                                               &sondrel::GetCompressorWindows>;
platform::HookRegistration<CompressorWindowsUi, CompressorHook> g_compressorWindows;

// Needs no map and no Forget: these dialogs are modal and live on the stack for the length of one
// call. The file is passed by address and must outlast that call.
class AudioFileWindowsUi : public sondrel::AudioFileWindows {
public:
    void ShowInfoBox(CAudioFile const& file) override {
        CAudioFileInfoDlg dialog(&file);
        dialog.DoModal();
    }
    bool ShowEditMetadata(CAudioFile& file) override {
        CAudioMetadataEditDlg dialog(&file, nullptr);
        dialog.DoModal();
        // Read after DoModal has returned but before the dialog object goes. The dialog's own flag
        // decides, not the button it was closed with.
        return dialog.Changed();
    }
};

using AudioFileHook = platform::HookFunctions<sondrel::AudioFileWindows, &sondrel::RegisterAudioFileWindows,
                                              &sondrel::GetAudioFileWindows>;
platform::HookRegistration<AudioFileWindowsUi, AudioFileHook> g_audioFileWindows;

}  // namespace

namespace sondrelui {

CVyrWavRecCompressorDlg* CompressorDialogOf(CVyrWavRecCompressor const& compressor) {
    // Looks only and creates nothing, so the result is null before the first Show and again after
    // Forget. Callers do not own the window and should ask anew rather than keep the pointer.
    return g_compressorWindows.Hook().Find(&compressor);
}

CMonitorModuleDlg* MonitorDialogOf(CMonitorModule const& module) { return g_monitorWindows.Hook().Find(&module); }

CWavPlayerWindow* WavPlayerWindowOf(CWavPlayerModuleT const& module) { return g_wavPlayerWindows.Hook().Find(&module); }

CSimplePlayerWindow* SimplePlayerOf(CWavPlayerModuleT const& module) {
    // Reads the second map of the same hook object, so it is independent of WavPlayerWindowOf.
    return g_wavPlayerWindows.Hook().FindPlayer(&module);
}

CSoundCardInputWindow* WindowOf(CSoundCardInput const& module) { return g_soundCardInputWindows.Hook().Find(&module); }

CWaveRecSheetWindow* SheetOf(CVyrWavRecorder const& recorder) { return g_wavRecorderWindows.Hook().Find(&recorder); }

}  // namespace sondrelui
