#pragma once
// The two modal cue-point dialogs: "Edit Cue Point" changes a cue point's kind, sample position
// and parameter or marks it for deletion; "Cue Point Parameter SGW-EGW" edits the packed
// parameter of a gear-shift cue point. The caller applies the results to the file.

#include "audio/AudioFileHelper.h"

#include "dialog-toolkit/ui/ComboBoxX.h"
#include "dialog-toolkit/ui/Dialog3d.h"

#include "audio/SondrelUiExport.h"

namespace AudioFile {

class SONDRELUI_EXPORT CCuePointParamSgwEgw : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 226;
    enum : int {
        IdSgw = 1384,
        IdEgw = 1385,
        IdStartGear = 1413,
        IdStartIp = 1414,
        IdEndGear = 1415,
        IdEndIp = 1416
    };

    explicit CCuePointParamSgwEgw(CWnd* parent);

    int m_param = 0;
    int m_action = 0;
    int m_startGear = -1;
    int m_startIp = 5001;
    int m_endGear = -1;
    int m_endIp = 5001;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

class SONDRELUI_EXPORT CCuePointEditDialog : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 218;
    enum : int {
        IdDelete = 1321,
        IdSource = 1402,
        IdSample = 1403,
        IdParameter = 1404,
        IdTime = 1405,
        IdSpinFine = 1406,
        IdSpinCoarse = 1407,
        IdSpinSecond = 1411,
        IdEditParam = 1414,
        IdParameterList = 1415
    };

    CCuePointEditDialog(CuePointInfo const& cue, CAudioFile const* file, CWnd* parent);

    bool DeleteIt() const { return m_delete != 0; }
    unsigned m_resultSample = 0;
    int m_resultSource = 0;
    int m_resultParam = 0;
    bool m_positionChanged = false;
    bool m_deletionAllowed = true;

    // The edited position and its time text, for the tests.
    unsigned EditedSample() const { return m_sample; }
    CString const& TimeText() const { return m_timeText; }
    // The coarse spin's step: 10 s for files up to 120 s, else 60 s.
    float CoarseStep() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void OnOK() override;

private:
    void FillParameterControls();
    void StepTime(float seconds);
    void ShowTime();
    void Show(int id, bool shown, bool enabled = true);

    CuePointInfo m_cue;
    CAudioFile const* m_file;
    CAudioFileHelper m_helper;
    CComboBoxX m_sources;
    CComboBoxX m_parameters;
    int m_currentSource = 0;
    int m_delete = 0;
    unsigned m_sample = 0;
    int m_param = 0;
    CString m_timeText;
    bool m_paramFromList = false;
};

}  // namespace AudioFile
