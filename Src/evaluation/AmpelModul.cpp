/*
 * Turns test events into coloured fields, a signal light and a sound. An insert rebuilds the field
 * list and puts the light off; mode changes and report refreshes then recolour the fields from the
 * result shop, and ShowResults passes the list to the window if one is open. The end of the test
 * picks a light text from the overall result, and a timed pattern later becomes steady through the
 * timer window and SignalEnded. The light state links these steps: a verdict goes out only from
 * lightOff, which the next insert restores. The sound player is shared by the process and guarded
 * by its own lock.
 */
#include "evaluation/AmpelModul.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/ResultShop.h"
#include "evaluation/VerdanStrings.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/WindowSlots.h"

#include "Bellcove/SeaBase.h"

#include "platform/audio/SoundPlayer.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

IMPLEMENT_DYNCREATE(CAmpelModul, CSpecialModeClient)

namespace {

CModuleRegister g_ampelModulRegister(RUNTIME_CLASS(CAmpelModul), L"CAmpelModul");

// Held without ownership. The atomic covers the pointer only, not calls on the object behind it.
std::atomic<verdan::AmpelWindows*> g_ampelWindows{nullptr};

int16_t const kAmpelSound[] = {
#include "evaluation/AmpelSoundSamples.inc"
};

// The player of the library's sound: one per process, as the system's sound was.
struct AmpelSoundOutput {
    std::mutex lock;
    std::unique_ptr<platform::audio::SoundPlayer> player;

    // Call with the lock held: the first use creates the default player, unless
    // SetAmpelSoundOutput has already put one in place.
    platform::audio::SoundPlayer& Player() {
        if (!player)
            player = std::make_unique<platform::audio::SoundPlayer>();
        return *player;
    }
};

AmpelSoundOutput& TheAmpelSoundOutput() {
    // Built on the first call, which the language makes thread-safe, so no static initialisation
    // order matters.
    static AmpelSoundOutput output;
    return output;
}

// The five signal-light texts.
wchar_t const kAmpelLightOff[] = L"wr00000";
wchar_t const kAmpelGoodSteady[] = L"wr10000";
wchar_t const kAmpelBadSteady[] = L"wr01000";
wchar_t const kAmpelGoodTimed[] = L"wr10100";
wchar_t const kAmpelBadTimed[] = L"wr01100";

// How long a timed pattern stands before SignalEnded replaces it with the steady text of the same
// verdict.
constexpr unsigned kAmpelGoodPeriodMs = 500;
constexpr unsigned kAmpelBadPeriodMs = 1500;

}  // namespace

namespace verdan {

void RegisterAmpelWindows(AmpelWindows* windows) { g_ampelWindows = windows; }

AmpelWindows* GetAmpelWindows() { return g_ampelWindows.load(); }

void PlayAmpelSound() {
    AmpelSoundOutput& output = TheAmpelSoundOutput();
    std::lock_guard<std::mutex> guard(output.lock);
    platform::audio::Sound sound;
    // Rate and channel count below must match the included samples: at 22050 per second in mono,
    // 11025 samples last half a second.
    sound.samples = AmpelSoundSamples();
    sound.rate = 22050;
    sound.channels = 1;
    output.Player().Play(std::move(sound));
}

void SetAmpelSoundOutput(std::string const& device, std::string const& configuration) {
    AmpelSoundOutput& output = TheAmpelSoundOutput();
    std::lock_guard<std::mutex> guard(output.lock);
    // The new player is complete before the old one is destroyed; if its construction throws, the
    // old one stays in use.
    output.player = std::make_unique<platform::audio::SoundPlayer>(device, configuration);
}

AmpelSoundTally WaitForAmpelSound() {
    AmpelSoundOutput& output = TheAmpelSoundOutput();
    std::lock_guard<std::mutex> guard(output.lock);
    platform::audio::SoundPlayer& player = output.Player();
    // The lock stays held during the wait, so no other thread can start a sound or swap the player
    // before the counts are read.
    player.WaitUntilQuiet(std::chrono::seconds(10));
    platform::audio::SoundPlayer::Counts const counts = player.Tally();
    return {counts.started, counts.finished, counts.cut, counts.failed};
}

std::vector<int16_t> AmpelSoundSamples() {
    return std::vector<int16_t>(std::begin(kAmpelSound), std::end(kAmpelSound));
}

}  // namespace verdan

CAmpelModul::CAmpelModul() : m_timerWindow(this) { SetMinUserLevel(0); }

CAmpelModul::~CAmpelModul() {
    // The view reads m_results in place, so the window has to go before the list is cleared.
    if (verdan::AmpelWindows* windows = verdan::GetAmpelWindows())
        windows->Forget(*this);
    // Destroying the window also ends its timer, so no tick can call SignalEnded on a module being
    // torn down.
    m_timerWindow.DestroyWindow();
    m_results.clear();
    m_shownModes.clear();
}

void CAmpelModul::Create(CString const& name, CModule* parent) {
    CSpecialModeClient::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CAmpelModul::OnInsertCandidate), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcSetNormalMode, this, AsCommandHandler(&CAmpelModul::OnSetNormalMode), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcRefreshReport, this, AsCommandHandler(&CAmpelModul::OnRefreshReport), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcPreferencesChanging, this, AsCommandHandler(&CAmpelModul::OnPreferencesChanging),
                              UserIfName(), nullptr);
        dispatcher->AddClient(mcEndOfTest, this, AsCommandHandler(&CAmpelModul::OnEndOfTest), UserIfName(), nullptr);
    }
}

void CAmpelModul::PostCreate() {
    CSpecialModeClient::PostCreate();
    // Until this has run m_shop is null, and the handlers that need results skip that work.
    m_shop = CEvStoreServer<CResultShop>::Object().Store(-1);
}

CString CAmpelModul::OpenAtStartKey() const { return Name() + L"-BeimStartOffen"; }

long CAmpelModul::OnSpecialCreate() {
    CSpecialModeClient::OnSpecialCreate();
    if (nodara::OpensAtStart(OpenAtStartKey(), lookup::read))
        OpenWindow();
    // Without a wire the module still works for the window and the sound; with one, the light is
    // put off to match the initial m_lightState.
    m_serialOutput = CModuleOutputWire::FindAndConnectOutWire(this, L"SerialOutput", true);
    if (m_serialOutput != nullptr)
        Send(kAmpelLightOff, m_lightState);
    return 0;
}

long CAmpelModul::OnSpecialFileSave() {
    OnPreferencesChanging(0, nullptr, nullptr, nullptr);
    return CSpecialModeClient::OnSpecialFileSave();
}

void CAmpelModul::Lookup(lookup::mode mode) {
    CResourceSea* application = CSeaBase::ApplicationSea();
    if (application == nullptr)
        return;
    // The first two keys carry the module's name, so a module named X uses "X-NurAkustik"; the
    // light mode's key is shared by all instances.
    application->LookupBool(mode, Name() + L"-NurAkustik", m_onlyAcoustic);
    application->LookupBool(mode, Name() + L"-TonAbspielen", m_playSound);
    application->LookupInt(mode, L"SignalLight_Mode", m_signalLightMode);
}

bool CAmpelModul::WindowOpen() const { return nodara::IsWindowOpen(verdan::GetAmpelWindows(), *this); }

void CAmpelModul::ShowResults() {
    // With the window closed nothing is passed on, but the list stays current and OpenWindow hands
    // it over later.
    if (WindowOpen())
        verdan::GetAmpelWindows()->ShowResults(*this, m_rowWise, m_results);
}

void CAmpelModul::OpenWindow() {
    verdan::AmpelWindows* windows = verdan::GetAmpelWindows();
    nodara::OpenOrRaiseWindow(windows, *this, [this, windows] { windows->ShowResults(*this, m_rowWise, m_results); });
}

void CAmpelModul::OnPopupDialog() { OpenWindow(); }

void CAmpelModul::OnUserIfCommand(int) {
    nodara::ToggleWindow(verdan::GetAmpelWindows(), *this, WindowOpen(), [this] { OpenWindow(); });
}

void CAmpelModul::OnUpdateUserIfCommand(int, CCmdUI* command) {
    nodara::CheckWindow(verdan::GetAmpelWindows(), command, WindowOpen());
}

std::vector<verdan::AmpelMenuItem> CAmpelModul::ContextMenuItems() const {
    return {
        {VerdanLoadString(verdan_text::TestStepResultWindow), menuWindow, false, true},
        {VerdanLoadString(verdan_text::OnlyAcousticModes), menuOnlyAcoustic, m_onlyAcoustic, false},
        {VerdanLoadString(verdan_text::PlaySoundOnFinish), menuPlaySound, m_playSound, false},
    };
}

int CAmpelModul::BuildContextMenu(CMenu* menu) {
    if (verdan::AmpelWindows* windows = verdan::GetAmpelWindows())
        windows->BuildContextMenu(menu, ContextMenuItems());
    return TRUE;
}

void CAmpelModul::ProcessContextMenu(int command) {
    switch (command) {
    case menuWindow: OnPopupDialog(); break;
    case menuOnlyAcoustic: m_onlyAcoustic = !m_onlyAcoustic; break;
    case menuPlaySound:
        m_playSound = !m_playSound;
        // Switching the option on plays the sound once as a sample; switching it off is silent.
        if (m_playSound)
            verdan::PlayAmpelSound();
        break;
    default: break;
    }
}

void CAmpelModul::FrameClosing() { nodara::StoreOpenAtExit(verdan::GetAmpelWindows(), OpenAtStartKey()); }

bool CAmpelModul::ModeQualifies(int mode) const {
    if (!m_onlyAcoustic)
        return true;
    // A mode without a property entry counts as measuring and so passes the flag test.
    uint32_t flags = QVModeProps::modeMeasuring;
    // Properties are looked up by base mode, while the quantities below are looked up by the mode
    // itself.
    auto const property = m_instance.ModeProperty().find(QIdx1(CQtParamInstance::VirtMode2BaseMode(mode)));
    if (property != m_instance.ModeProperty().end())
        flags = property->second.ModeTypeFlags;
    if ((flags & (QVModeProps::modeMeasuring | QVModeProps::modeShifting)) == 0)
        return false;
    auto const& quantities = m_instance.IpParamAndStore();
    // Finds the first key not below the mode's lowest one, which relies on keys sorting by part[0]
    // first. If mode 3 has no quantity and the next key belongs to mode 5, the comparison of
    // part[0] fails and the mode is left out.
    auto const first = quantities.lower_bound(QClavis(mode, -1, -1, -1, -1, -1));
    return first != quantities.end() && first->first.part[0] == mode;
}

long CAmpelModul::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    m_results.clear();
    // Shows the emptied list at once, because a type without fields returns below before the final
    // ShowResults.
    ShowResults();
    m_shownModes.clear();
    // The set drops repeated modes and puts the fields in ascending mode order.
    for (auto const& entry : m_instance.Mode()) {
        int const mode = entry.first.part[0];
        if (m_instance.ModeIsHidden(mode))
            continue;
        if (ModeQualifies(mode))
            m_shownModes.insert(mode);
    }
    for (int mode : m_shownModes) {
        wchar_t const* name = m_instance.ModeName(mode);
        m_results.push_back({mode, CString(name != nullptr ? name : L""), false, QuarnDefs::color_grey});
    }
    // The light goes off at every insert, also when this type shows no field and while a
    // timed pattern runs: otherwise the old verdict would stand for the new test object.
    if (m_serialOutput != nullptr && m_lightState != lightOff) {
        // Should a tick still arrive, SignalEnded finds lightOff and sends nothing.
        m_timerWindow.KillTimer(m_timerWindow.TimerId());
        Send(kAmpelLightOff, lightOff);
    }
    if (m_results.empty())
        return 0;
    // With a single field this is the end iterator, which the size test keeps from being
    // dereferenced. Names "A1" and "A2" share their first character and give a row-wise view; "A1"
    // and "B1" do not, nor does a single field.
    auto const second = std::next(m_results.begin());
    m_rowWise = m_results.size() >= 2 && !m_results.front().name.IsEmpty() && !second->name.IsEmpty() &&
                m_results.front().name[0] == second->name[0];
    ShowResults();
    return 0;
}

long CAmpelModul::OnSetNormalMode(unsigned long number, void const*, wchar_t const*, void const*) {
    int const mode = static_cast<int>(number);
    for (verdan::AmpelField& field : m_results) {
        // Yellow marks the current mode. Going from mode 3 to 4 turns 4 yellow and gives 3 its
        // colour from the shop; without a shop 3 stays yellow.
        if (field.mode == mode) {
            field.colour = QuarnDefs::color_yellow;
        } else if (field.colour == QuarnDefs::color_yellow && m_shop != nullptr) {
            QuarnDefs::result_color_t colour = QuarnDefs::color_grey;
            m_shop->GetResultForMode(field.mode, nullptr, &colour, nullptr);
            field.colour = colour;
        }
    }
    ShowResults();
    return 0;
}

long CAmpelModul::OnRefreshReport(unsigned long number, void const*, wchar_t const*, void const*) {
    if (m_shop == nullptr)
        return 0;
    for (verdan::AmpelField& field : m_results) {
        // Grey is preset so that it stands if the shop supplies no colour. Yellow fields are
        // overwritten here as well.
        QuarnDefs::result_color_t colour = QuarnDefs::color_grey;
        m_shop->GetResultForMode(field.mode, nullptr, &colour, nullptr);
        field.colour = colour;
        field.measured = m_shop->GetModeState(field.mode) != QEval::measure_idle;
    }
    ShowResults();
    // A number of -1 updates the fields without the sound.
    if (m_playSound && static_cast<int>(number) != -1)
        verdan::PlayAmpelSound();
    return 0;
}

long CAmpelModul::OnPreferencesChanging(unsigned long number, void const*, wchar_t const*, void const*) {
    nodara::SwitchWindowPreferences(
        number, verdan::GetAmpelWindows(), *this, WindowOpen(), OpenAtStartKey(), [this] { OpenWindow(); },
        lookup::read);
    return 0;
}

void CAmpelModul::Send(wchar_t const* text, int state) {
    // The state is recorded even without a wire. The length sent excludes the terminator, so each
    // light text counts 7 characters.
    m_lightState = state;
    if (m_serialOutput != nullptr)
        m_serialOutput->SendData(text, static_cast<unsigned long>(wcslen(text)), nullptr);
}

long CAmpelModul::OnEndOfTest(unsigned long, void const*, wchar_t const*, void const*) {
    // Only a light that is off takes a verdict, so a second end of test before the next insert
    // changes nothing.
    if (m_serialOutput == nullptr || m_lightState != lightOff || m_shop == nullptr)
        return 0;
    // Mode -1 asks for the result of the whole test; anything other than good or bad leaves the
    // light off.
    QuarnDefs::result_t const result = m_shop->GetResultForMode(-1, nullptr, nullptr, nullptr);
    if (result == QuarnDefs::result_good) {
        // Mode 1 or below gives steady texts for both verdicts, 2 times only the bad one, and 3 or
        // above times both. With the default of 2, a good test goes steady at once and a bad one
        // after 1500 ms.
        if (m_signalLightMode >= 3) {
            Send(kAmpelGoodTimed, lightGoodTimed);
            m_timerWindow.StartTimer(kAmpelGoodPeriodMs);
        } else {
            Send(kAmpelGoodSteady, lightGood);
        }
    } else if (result == QuarnDefs::result_bad) {
        if (m_signalLightMode <= 1) {
            Send(kAmpelBadSteady, lightBad);
        } else {
            Send(kAmpelBadTimed, lightBadTimed);
            m_timerWindow.StartTimer(kAmpelBadPeriodMs);
        }
    }
    return 0;
}

void CAmpelModul::SignalEnded() {
    // The state tells which verdict was running; in any other state the tick has no effect.
    if (m_lightState == lightBadTimed)
        Send(kAmpelBadSteady, lightBad);
    else if (m_lightState == lightGoodTimed)
        Send(kAmpelGoodSteady, lightGood);
}
