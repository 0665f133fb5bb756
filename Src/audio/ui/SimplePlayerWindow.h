#pragma once
// The small player's window ("Audio-Datei-Wiedergabe"): a file picked in the browse field, its
// info, the file channels for the left and right loudspeaker, the playback buttons, the position
// slider and the playing time. Modeless; the player's notifications reach it as posted messages.

#include "audio/SimplePlayer.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/EditBrowse.h"
#include "platform/ui/SliderCtrl.h"
#include "platform/ui/ToolTip.h"

#include "audio/SondrelUiExport.h"

#include <atomic>

class SONDRELUI_EXPORT CSimplePlayerWindow : public CDialog3d {
public:
    static constexpr unsigned kTemplateId = 194;
    static constexpr UINT kPlayerMessage = WM_USER + 55;
    enum : int {
        IdPath = 1073,
        IdInfo = 1262,
        IdLeftLabel = 1263,
        IdRightLabel = 1264,
        IdLeft = 1265,
        IdRight = 1266,
        IdSlider = 4064,
        IdTime = 4062,
        IdStart = 1017,
        IdStop = 1004,
        IdPause = 1117,
        IdRewind = 1270,
        IdLoop = 1113
    };

    explicit CSimplePlayerWindow(CWnd* parent = nullptr);
    ~CSimplePlayerWindow() override;

    void AufDenSchirm();
    void Schliessen() { OnCancel(); }
    bool IstSichtbar() const { return m_visible; }
    CString AudioOrdner() const { return m_folder; }
    void AudioOrdnerSetzen(wchar_t const* folder);
    void DateiSelektieren(CString const& path);
    void KnoepfeSchalten();
    void AbspielZeitZeigen();
    CSimplePlayer& Engine() { return m_engine; }

protected:
    class CMyEditBrowseCtrl : public CMFCEditBrowseCtrl {
    public:
        explicit CMyEditBrowseCtrl(CSimplePlayerWindow& owner) : m_owner(owner) {}
        void OnBrowse() override;
        void OnAfterUpdate() override;

    private:
        CSimplePlayerWindow& m_owner;
    };

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override { OnCancel(); }
    void OnCancel() override;
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    LRESULT OnPlayerMessage(WPARAM code, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void OnDateiAuswahl();
    void KanalCombosBauen();
    int Selection(int id) const;

    CMyEditBrowseCtrl m_path{*this};
    CSliderCtrl m_slider;
    CToolTipCtrl m_tips;
    // The file name, kept also while the window is closed.
    CString m_pathText;
    CString m_folder = L"C:\\";
    bool m_visible = false;
    std::atomic<HWND> m_window{nullptr};
    // Last: it stops the player, and with it the notifications, before the rest goes.
    CSimplePlayer m_engine;
};
