#pragma once
// The traffic-light module: one coloured field per test step of the current test object, fed by
// the result shop, and an external signal light on the output wire "SerialOutput" that shows the
// verdict of the whole test. Main thread only; the window comes from the window library.

#include "evaluation/AmpelDummyWnd.h"
#include "evaluation/ResultShopDefs.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "platform/core/CString.h"

#include <list>
#include <set>
#include <string>
#include <vector>

#include "evaluation/VerdanExport.h"

class CAmpelModul;
class CCmdUI;
class CMenu;
class CResultShop;

namespace verdan {

// One field of the traffic light, as the result view shows it.
struct AmpelField {
    int mode = 0;
    CString name;
    bool measured = false;
    int colour = QuarnDefs::color_grey;
};

// One entry of the module's context menu: its text, its offset from the base id the framework
// reserved for the module, whether it is checked, and whether it goes in front of the menu
// (position 0) or at its end.
struct AmpelMenuItem {
    CString text;
    int offset = 0;
    bool checked = false;
    bool inFront = false;
};

// The traffic-light window (a stand-alone frame with the result view), filled by the window
// library. Main thread only.
class VERDAN_EXPORT AmpelWindows {
public:
    virtual ~AmpelWindows() = default;
    // Creates the frame titled with the module's display name, registers the module as its user
    // (the frame calls CAmpelModul::FrameClosing before it goes) and shows the view; false when
    // it could not be made.
    virtual bool Open(CAmpelModul& module) = 0;
    virtual bool IsOpen(CAmpelModul const& module) const = 0;
    virtual void BringToFront(CAmpelModul& module) = 0;
    // Destroys the frame.
    virtual void Close(CAmpelModul& module) = 0;
    // Hands the arrangement and the list to the view; the view reads the list in place.
    virtual void ShowResults(CAmpelModul& module, bool rowWise, std::list<AmpelField> const& results) = 0;
    virtual void SavePosition(CAmpelModul& module) = 0;
    virtual void LoadPosition(CAmpelModul& module) = 0;
    // Puts the items into the menu; the base id is the id of the menu's first item.
    virtual void BuildContextMenu(CMenu* menu, std::vector<AmpelMenuItem> const& items) = 0;
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // Whether the program is exiting (the window manager's NowExit).
    virtual bool NowExit() const = 0;
    // The module ends: its window goes without calling it again.
    virtual void Forget(CAmpelModul const& module) = 0;
};

VERDAN_EXPORT void RegisterAmpelWindows(AmpelWindows* windows);
VERDAN_EXPORT AmpelWindows* GetAmpelWindows();

// The library's end-of-test sound (PCM mono, 22 050 Hz, 16 bit), started in the background; a
// new start cuts a running one.
VERDAN_EXPORT void PlayAmpelSound();
// The sound device ("default" until set) and, when not empty, the sound-system configuration
// text that defines it; a running sound is cut.
VERDAN_EXPORT void SetAmpelSoundOutput(std::string const& device, std::string const& configuration);
// Sounds started, played to their end and cut on the current output; waits until it is quiet.
struct AmpelSoundTally {
    unsigned started = 0;
    unsigned finished = 0;
    unsigned cut = 0;
    unsigned failed = 0;
};
VERDAN_EXPORT AmpelSoundTally WaitForAmpelSound();
// The samples of the sound.
VERDAN_EXPORT std::vector<int16_t> AmpelSoundSamples();

}  // namespace verdan

class VERDAN_EXPORT CAmpelModul : public CSpecialModeClient, public CAmpelTimerClient {
    DECLARE_DYNCREATE(CAmpelModul)
public:
    // The hidden window whose one-shot timer ends a timed signal pattern.
    using CDummyWnd = CAmpelDummyWnd;

    // What the signal light shows.
    enum light_state_t : int {
        lightOff = 0,
        lightGoodTimed = 1,
        lightBadTimed = 2,
        lightGood = 3,
        lightBad = 4
    };
    // Menu offsets from the module's base id.
    enum {
        menuWindow = 1,
        menuOnlyAcoustic = 2,
        menuPlaySound = 3
    };

    CAmpelModul();
    ~CAmpelModul() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int id) override;
    void OnUpdateUserIfCommand(int id, CCmdUI* command) override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int command) override;
    long OnSpecialCreate() override;
    long OnSpecialFileSave() override;
    void Lookup(lookup::mode mode) override;

    // The frame is about to go.
    void FrameClosing();
    // The timed period of the signal light is over.
    void SignalEnded() override;

    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnSetNormalMode(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPreferencesChanging(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnEndOfTest(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    std::list<verdan::AmpelField> const& Results() const { return m_results; }
    std::set<int> const& ShownModes() const { return m_shownModes; }
    bool RowWise() const { return m_rowWise; }
    bool OnlyAcoustic() const { return m_onlyAcoustic; }
    bool PlaySoundOn() const { return m_playSound; }
    int LightState() const { return m_lightState; }
    int SignalLightMode() const { return m_signalLightMode; }
    CDummyWnd const& TimerWindow() const { return m_timerWindow; }
    // The menu as BuildContextMenu hands it to the window library.
    std::vector<verdan::AmpelMenuItem> ContextMenuItems() const;

private:
    void OpenWindow();
    bool WindowOpen() const;
    void ShowResults();
    void Send(wchar_t const* text, int state);
    bool ModeQualifies(int mode) const;
    CString OpenAtStartKey() const;

    std::list<verdan::AmpelField> m_results;
    std::set<int> m_shownModes;
    CQtParamInstance m_instance;
    CResultShop* m_shop = nullptr;
    CModuleOutputWire* m_serialOutput = nullptr;
    bool m_rowWise = true;
    bool m_onlyAcoustic = true;
    bool m_playSound = false;
    int m_lightState = lightOff;
    int m_signalLightMode = 2;
    CDummyWnd m_timerWindow;
};
