#pragma once
// The wave recorder's settings window: a modeless sheet with the pages "Recording", "Options",
// "Files" and "Channels". The pages show and change the recorder's sheet state under its lock and
// hand every applied change to the recorder at once. Main thread only.

#include "audio/WavRecorder.h"

#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XEditBrowseCtrl.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/ui/MFCButton.h"

#include "audio/SondrelUiExport.h"

// A page of the recorder's sheet: the recorder, the enabled states and the apply.
class SONDRELUI_EXPORT CWaveRecPage : public CPropertyPage3d {
public:
    CWaveRecPage(CVyrWavRecorder& recorder, UINT templateId, CString const& caption);

    // The page shows the recorder's state again; only while its window exists.
    virtual void Refresh() = 0;
    virtual void RefreshEnabled() = 0;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;

protected:
    // Not both locked for a test run and the recorder's file open.
    bool BaseEnabled() const;
    void Enable(int id, bool enable);
    // Dialog data read or shown under the recorder's lock.
    void Exchange(BOOL save);

    CVyrWavRecorder& m_recorder;
    bool m_exchanging = false;
};

class SONDRELUI_EXPORT CWaveRecPropsRecord : public CWaveRecPage {
public:
    enum : int {
        IDD = 233,
        IdRecordSwitch = 1374,
        IdStatus = 1331,
        IdRecordNextN = 1321,
        IdN = 1370,
        IdRemaining = 1371
    };
    // The switch's images: off, and checked (recording on).
    static constexpr UINT kSwitchOffIcon = 4017;
    static constexpr UINT kSwitchOnIcon = 4016;
    explicit CWaveRecPropsRecord(CVyrWavRecorder& recorder);
    void Refresh() override;
    void RefreshEnabled() override;
    CMFCButton& Switch() { return m_switch; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void ShowSwitchCaption();

    CMFCButton m_switch;
};

class SONDRELUI_EXPORT CWaveRecPropsOptions : public CWaveRecPage {
public:
    enum : int {
        IDD = 232,
        IdStartWithFirstStep = 1337,
        IdOnlyWhileMeasuring = 1334,
        IdSeparateSteps = 1335,
        IdSeparateGears = 1338,
        IdDelayedStart = 1352,
        IdDelay = 1353,
        IdKeepNotOk = 1375,
        IdKeepEveryXth = 1376,
        IdX = 1368,
        IdRemainingRuns = 1369,
        IdKeepTypes = 1385,
        IdTypes = 1407
    };
    explicit CWaveRecPropsOptions(CVyrWavRecorder& recorder);
    void Refresh() override;
    void RefreshEnabled() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class SONDRELUI_EXPORT CWaveRecPropsFiles : public CWaveRecPage {
public:
    enum : int {
        IDD = 231,
        IdBaseDirectory = 1305,
        IdCreateSubfolders = 1381,
        IdNotOkFolder = 1382,
        IdOkFolder = 1383,
        IdOkLabel = 1438,
        IdUseBaseName = 1307,
        IdBaseName = 1308,
        IdTimeStamp = 1310,
        IdSerial = 1311,
        IdType = 1312,
        IdBench = 1313,
        IdSteps = 1333,
        IdResult = 1377,
        IdAtfx = 1330,
        IdMaxRecTime = 1316,
        IdMaxRecTimeText = 1351,
        IdMaxDirSize = 1349,
        IdMaxDirSizeText = 1350
    };
    // The name boxes in the order of the name flags' bits 1, 2, 4, ... 64.
    static constexpr int kNameBoxes[7] = {IdUseBaseName, IdTimeStamp, IdSerial, IdType, IdBench, IdSteps, IdResult};

    explicit CWaveRecPropsFiles(CVyrWavRecorder& recorder);
    void Refresh() override;
    void RefreshEnabled() override;
    BOOL OnApply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void BoxesFromFlags();
    void ShowTimes();

    CXEditBrowseCtrl m_folder;
    int m_boxes[7] = {0, 0, 0, 0, 0, 0, 0};
};

class SONDRELUI_EXPORT CWaveRecPropsChannels : public CWaveRecPage {
public:
    enum : int {
        IDD = 107,
        IdList = 1436,
        IdDatabaseNote = 1439
    };
    static constexpr COLORREF kChoiceColours[3] = {0xFFFFFF, RGB(255, 100, 100), RGB(255, 200, 100)};

    explicit CWaveRecPropsChannels(CVyrWavRecorder& recorder);
    void Refresh() override;
    void RefreshEnabled() override;
    CXListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    LRESULT OnComboSelection(WPARAM row, LPARAM column);
    DECLARE_MESSAGE_MAP()

private:
    void Fill();

    CXListCtrl m_list;
    std::map<int, CString> m_choices;
};

class SONDRELUI_EXPORT CWaveRecSheetWindow : public CPropertySheet3d {
public:
    explicit CWaveRecSheetWindow(CVyrWavRecorder& recorder);
    ~CWaveRecSheetWindow() override;

    void Show();
    void Refresh();

    CWaveRecPropsRecord m_record;
    CWaveRecPropsOptions m_options;
    CWaveRecPropsFiles m_files;
    CWaveRecPropsChannels m_channels;

private:
    CVyrWavRecorder& m_recorder;
};
