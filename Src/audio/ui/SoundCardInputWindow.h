#pragma once
// The window of the sound-card input ("Soundkarten Front End"): record button, auto start,
// device, rate and block size, level texts and the four output channels with their full-scale
// values and units. It shows the module's values and hands every change to the module. Modeless,
// main thread only; the module's messages arrive posted from any thread.

#include "audio/SoundCardInput.h"

#include "Dunmere/ui/ClavisCtrl.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/ExtensionModule.h"

#include <atomic>

#include "audio/SondrelUiExport.h"
#include "audio/ui/SondrelUiLibrary.h"

class SONDRELUI_EXPORT CSoundCardInputWindow : public CDialog3d {
public:
    // The module's message to its window.
    static constexpr UINT kModuleMessage = WM_USER + 29;
    enum : int {
        IdRecord = 1321,
        IdAutoStart = 1322,
        IdSettingsGroup = 1323,
        IdDevice = 1324,
        IdRate = 1325,
        IdBlockSize = 1326,
        IdOutputGroup = 1327,
        IdChannel1 = 1328,
        IdFullScale1 = 1329,
        IdChannel2 = 1330,
        IdFullScale2 = 1331,
        IdLevelLeft = 1332,
        IdLevelRight = 1333,
        IdChannel3 = 1334,
        IdFullScale3 = 1335,
        IdChannel4 = 1336,
        IdFullScale4 = 1337,
        IdSettings = 1385,
        IdFourChannels = 1386,
        IdFullScaleLabel3 = 1387,
        IdFullScaleLabel4 = 1388,
        IdChannelLabel3 = 1389,
        IdChannelLabel4 = 1390,
        IdUnit1 = 1412,
        IdUnit2 = 1413,
        IdUnit3 = 1414,
        IdUnit4 = 1415
    };

    explicit CSoundCardInputWindow(CSoundCardInput& module);
    ~CSoundCardInputWindow() override;

    void Show();
    void Close();
    // Any thread; false when the window is not open.
    bool Post(int parameter);
    // The controls' values into the module.
    void TakeData();
    void FillChannelLists();
    void FillDeviceList();
    void FillRateList();
    void FillBlockSizeList();
    // The settings part shown or hidden, the window's height following it.
    void ShowSettings(bool show);
    bool SettingsShown() const { return m_settingsShown; }
    // The icon the record button shows: 203 idle, 204 recording.
    unsigned RecordIcon() const { return m_recordIcon; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override { Close(); }
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnModuleMessage(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    void SetRecordIcon(unsigned id);
    void EnableFourChannels();
    void OnListsChanged();
    void RefreshUnits();

    CSoundCardInput& m_module;
    std::atomic<HWND> m_window{nullptr};
    CComboBoxX m_device;
    CComboBox m_rate;
    CComboBox m_blockSize;
    CClavisComboBox m_channels[CSoundCardInput::kChannels];
    int m_recordCheck = 0;
    bool m_settingsShown = true;
    unsigned m_recordIcon = 0;
    HICON m_icons[2] = {nullptr, nullptr};
};
