#pragma once
// The modal dialog "Audio File Information": name, folder, duration, rate, channels, the
// metadata as text, and either the cue points or the channel properties with the application
// signals; it starts the outside wave editor on the file. The view choice lasts while the
// program runs.

#include "audio/AudioFile.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/ListCtrl.h"

#include <map>

#include "audio/SondrelUiExport.h"

class SONDRELUI_EXPORT CAudioFileInfoDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 196;
    enum : int {
        IdName = 1000,
        IdFolder = 1001,
        IdRate = 1023,
        IdChannels = 1024,
        IdMetadata = 1273,
        IdFrame = 1274,
        IdDetails = 1275,
        IdDuration = 1278,
        IdCueView = 1384,
        IdChannelView = 1385,
        IdEditor = 1405
    };

    explicit CAudioFileInfoDlg(CAudioFile const* file);

    static CString MetadataText(CAudioFile const& file);
    static CString CuePointText(CAudioFile const& file);
    static CString ChannelText(CAudioFile const& file);
    int View() const { return m_view; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void BuildDetails();

    CAudioFile const* m_file;
    CString m_name, m_folder, m_duration, m_rate, m_channels, m_metadata, m_details;
    int m_view = 0;
};

// The modal list "Metadaten bearbeiten" of the file's 19 metadata entries by name and value.
// OK writes nothing to the file.
class SONDRELUI_EXPORT CAudioMetadataEditDlg : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 230;
    static constexpr int kEntries = 19;
    enum : int {
        IdList = 1355
    };

    CAudioMetadataEditDlg(CAudioFile* file, CWnd* parent);

    bool Changed() const { return m_changed; }
    CListCtrl& List() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    void FitColumns();

    CAudioFile* m_file;
    std::map<int, CString> m_values;
    bool m_changed = false;
    CListCtrl m_list;
};
