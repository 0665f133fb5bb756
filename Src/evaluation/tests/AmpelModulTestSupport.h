#pragma once
// The traffic-light module's fixture: the module "Ampel" in a headless tree with the result shop
// of the result-shop fixture, a capture module behind "SerialOutput" that records each text with
// the time of a scripted timer clock, and a stand-in for the window library.
#include "evaluation/AmpelModul.h"

#include "ResultShopTestSupport.h"

#include "evaluation/QEvStoreServer.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"

#include "platform/core/MessageQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace verdantest {

inline std::atomic<ULONGLONG> g_ampelModulClockMs{0};
inline ULONGLONG AmpelModulScriptedClock() { return g_ampelModulClockMs.load(); }

// What the signal light received: the text and the time on the scripted clock.
struct AmpelSignal {
    std::wstring text;
    ULONGLONG at;
    bool operator==(AmpelSignal const&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, AmpelSignal const& signal) {
    return out << std::string(signal.text.begin(), signal.text.end()) << "@" << signal.at;
}

// The device at the far end of "SerialOutput".
class AmpelSignalCapture : public CSpecialModeClient {
public:
    long OnSignal(unsigned long length, void const* data, wchar_t const* text, void const*) {
        auto const* characters = static_cast<wchar_t const*>(data);
        received.push_back({std::wstring(characters, length), g_ampelModulClockMs.load()});
        textArguments += text != nullptr ? 1 : 0;
        return 1;
    }
    std::vector<AmpelSignal> received;
    int textArguments = 0;
};

// The window library's part, recorded.
class AmpelWindowsStandIn : public verdan::AmpelWindows {
public:
    bool Open(CAmpelModul&) override {
        ++opened;
        open = canOpen;
        return canOpen;
    }
    bool IsOpen(CAmpelModul const&) const override { return open; }
    void BringToFront(CAmpelModul&) override { ++broughtToFront; }
    void Close(CAmpelModul&) override {
        open = false;
        ++closed;
    }
    void ShowResults(CAmpelModul&, bool rowWise, std::list<verdan::AmpelField> const& results) override {
        ++shown;
        shownRowWise = rowWise;
        shownList = &results;
        shownCount = results.size();
    }
    void SavePosition(CAmpelModul&) override { ++saved; }
    void LoadPosition(CAmpelModul&) override { ++loaded; }
    void BuildContextMenu(CMenu*, std::vector<verdan::AmpelMenuItem> const& items) override { menu = items; }
    void SetCheck(CCmdUI*, bool checked) override { lastCheck = checked; }
    bool NowExit() const override { return exiting; }
    void Forget(CAmpelModul const&) override { ++forgotten; }

    bool canOpen = true;
    bool open = false;
    bool exiting = false;
    int opened = 0, closed = 0, broughtToFront = 0, shown = 0, saved = 0, loaded = 0, forgotten = 0;
    bool shownRowWise = false;
    bool lastCheck = false;
    size_t shownCount = 0;
    std::list<verdan::AmpelField> const* shownList = nullptr;
    std::vector<verdan::AmpelMenuItem> menu;
};

struct AmpelColourRow {
    int mode;
    CString name;
    bool measured;
    int colour;
};

class AmpelModulTest : public ResultShopTest {
protected:
    void SetUp() override {
        ResultShopTest::SetUp();
        g_ampelModulClockMs = 50000;
        platform::SetTimerClock(&AmpelModulScriptedClock);
        verdan::RegisterAmpelWindows(&m_windows);
        CEvStoreServer<CResultShop>::Object().RegisterDefault(nullptr, &m_shop);
    }
    void TearDown() override {
        if (m_root) {
            m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
            m_root.reset();
        }
        CEvStoreServer<CResultShop>::Object().Release(-1);
        verdan::RegisterAmpelWindows(nullptr);
        platform::SetTimerClock(nullptr);
        ResultShopTest::TearDown();
    }

    // The module "Ampel", with the signal-light wire when `withSignalLight`, in a tree that has
    // been created; settings written to the application sea before.
    void Build(bool withSignalLight = true) {
        m_root = std::make_unique<CModule>();
        m_root->ConnectCommandDispatcher(&m_dispatcher);
        m_root->Create(L"Root", nullptr);
        m_ampel = AddModule<CAmpelModul>(*m_root, L"Ampel", L"Traffic light");
        if (withSignalLight) {
            AddModule<CModuleOutputWire>(*m_ampel, L"SerialOutput", L"Signal light");
            m_capture = AddModule<AmpelSignalCapture>(*m_root, L"Capture", L"Capture");
            AddModule<CModuleInputWire>(*m_capture, L"Signal light", L"Signal light");
            CModuleInputWire::FindAndConnectInWire(m_capture, AsCommandHandler(&AmpelSignalCapture::OnSignal),
                                                   L"Signal light", nullptr, false);
        }
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        m_root->PostCreate();
        m_dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
    }

    template <class T>
    T* AddModule(CModule& parent, wchar_t const* name, wchar_t const* display) {
        T* module = new T;
        module->SetUserIfName(display);
        module->Create(name, &parent);
        parent.AddModule(module);
        return module;
    }

    void SetApplication(wchar_t const* key, int value) {
        CSeaBase::ApplicationSea()->LookupInt(lookup::write, key, value);
    }
    long Command(wchar_t const* command, long number) {
        return m_dispatcher.ProcessCommand(command, static_cast<unsigned long>(number), nullptr, nullptr);
    }
    void Advance(ULONGLONG ms) {
        g_ampelModulClockMs += ms;
        platform::PumpPendingMessages();
    }
    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> out;
        for (AmpelSignal const& signal : m_capture->received)
            out.push_back(signal.text);
        return out;
    }
    std::vector<int> Modes() const {
        std::vector<int> out;
        for (verdan::AmpelField const& field : m_ampel->Results())
            out.push_back(field.mode);
        return out;
    }
    // A good test: a stored value and a finished mode 3; a bad one: an error entry on mode 1.
    void MakeGood() {
        RegisterValueStore();
        StoreValue(Key(3));
        SetState(3, QEval::measure_done);
    }
    void MakeBad() { Add(Key(1), 99); }

    CCommandDispatcher m_dispatcher;
    std::unique_ptr<CModule> m_root;
    CAmpelModul* m_ampel = nullptr;
    AmpelSignalCapture* m_capture = nullptr;
    AmpelWindowsStandIn m_windows;
};

}  // namespace verdantest
