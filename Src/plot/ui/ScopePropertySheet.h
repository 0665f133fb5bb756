#pragma once
// The scope's options window: a modeless sheet with the pages curves, scaling, display,
// spectrogram, printing and help. The pages show the scope's settings and write them back on
// Apply or OK (the curve page changes curves at once); the sheet fades to partial transparency
// while another window is active. Lives as long as its scope; main thread only.

#include "dialog-toolkit/ui/Fade.h"
#include "dialog-toolkit/ui/PropertySheet3d.h"
#include "dialog-toolkit/ui/XListCtrl.h"

#include "platform/core/CString.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MFCColorButton.h"
#include "plot/TraceonExport.h"

class CnScope;
class CnScopeCurve;
class CWnd;

// A page that knows its scope and reloads its values from it.
class TRACEON_EXPORT CnScopePropsPage : public CPropertyPage3d {
public:
    CnScopePropsPage(UINT templateId, CString const& caption);
    void SetScope(CnScope* scope) { m_scope = scope; }
    // Takes the scope's settings into the page (and its controls when they exist).
    virtual void Laden() = 0;
    BOOL OnApply() override;
    void OnCancel() override;

protected:
    // Writes the page's values to the scope.
    virtual void Write() {}
    void MarkChanged() { SetModified(TRUE); }

    CnScope* m_scope = nullptr;
};

class TRACEON_EXPORT CnScopePropsKurven : public CnScopePropsPage {
public:
    enum {
        IDD = 1730,
        IdList = 1103,
        IdName = 1019,
        IdColour = 1003,
        IdPane = 1104,
        IdPaneSpin = 1023
    };
    CnScopePropsKurven();
    void Laden() override;
    BOOL OnInitDialog() override;
    // Rows grouped by pane, in list order within a pane.
    void ListeFuellen();
    CXListCtrl& Liste() { return m_list; }
    CMFCColorButton& ColourButton() { return m_colour; }
    // The remembered curve while the scope still has it.
    CnScopeCurve const* SelectedCurve() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void OnColour();
    LRESULT OnEditEnd(WPARAM row, LPARAM column);
    LRESULT OnCheck(WPARAM row, LPARAM column);
    DECLARE_MESSAGE_MAP()

private:
    void ShowCurve();
    void MovePane(int number, int pane);
    CnScopeCurve* CurveInRow(int row) const;

    CXListCtrl m_list;
    CMFCColorButton m_colour;
    CSpinButtonCtrl m_spin;
    int m_chosenNumber = -1;
    CString m_name;
    int m_pane = 1;
};

class TRACEON_EXPORT CnScopePropsScaling : public CnScopePropsPage {
public:
    enum {
        IDD = 193,
        IdAbsX = 1026,
        IdMitNull = 1083,
        IdCentred = 1084,
        IdGlobal = 1133,
        IdDuration = 1060,
        IdMinInterval = 1062,
        IdTimeConstant = 1063
    };
    CnScopePropsScaling();
    void Laden() override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Write() override;
    void OnDurationClick();
    void OnChange() { MarkChanged(); }
    void UpdateEnabling();
    DECLARE_MESSAGE_MAP()

private:
    int m_absX = 0, m_withZero = 0, m_centred = 0, m_global = 0, m_continuous = 0;
    float m_minInterval = 1, m_seconds = 1;
};

class TRACEON_EXPORT CnScopePropsDarstellung : public CnScopePropsPage {
public:
    enum {
        IDD = 190,
        IdSteps = 1102,
        IdStatic = 1134,
        IdXDivision = 1020,
        IdXSpin = 1032,
        IdYDivision = 1019,
        IdYSpin = 1028,
        IdZDivision = 1021,
        IdZSpin = 1033,
        IdShade = 1146,
        IdZeroLine = 1031,
        IdBackground = 1003,
        IdGrid = 1004,
        IdGross = 1147,
        IdEngine = 1099,
        IdEngineLabel = 1148
    };
    static constexpr COLORREF kDefaultBackground = 0x501E00;
    static constexpr COLORREF kDefaultGrid = 0x646464;
    CnScopePropsDarstellung();
    void Laden() override;
    BOOL OnInitDialog() override;
    CMFCColorButton& BackgroundButton() { return m_background; }
    CMFCColorButton& GridButton() { return m_grid; }
    // How often Apply handed colours to the scope.
    unsigned ColourCalls() const { return m_colourCalls; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void Write() override;
    void OnChange() { MarkChanged(); }
    DECLARE_MESSAGE_MAP()

private:
    void SelectEngine();

    CMFCColorButton m_background, m_grid;
    CComboBox m_engine;
    int m_stairs = 0, m_static = 0, m_shade = 0, m_zeroLine = 0, m_big = 0;
    int m_x = 10, m_y = 6, m_z = 20;
    COLORREF m_backgroundColour = kDefaultBackground, m_gridColour = kDefaultGrid;
    unsigned m_colourCalls = 0;
};

class TRACEON_EXPORT CnScopePropsSpektrogramm : public CnScopePropsPage {
public:
    enum {
        IDD = 1729,
        IdGridInFront = 1127,
        IdHorizontal = 1048,
        IdVertical = 1049,
        IdPixel = 1064,
        IdPixelSpin = 1067,
        IdGeneral = 1101,
        IdRunning = 1100
    };
    CnScopePropsSpektrogramm();
    void Laden() override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Write() override;
    void OnChange() { MarkChanged(); }
    DECLARE_MESSAGE_MAP()

private:
    int m_gridInFront = 0, m_direction = 1, m_pixels = 1;
};

class TRACEON_EXPORT CnScopePropsPrinting : public CnScopePropsPage {
public:
    enum {
        IDD = 192,
        IdTitle = 1042,
        IdSubtitle1 = 1043,
        IdSubtitle2 = 1044,
        IdAuto = 1123,
        IdPortrait = 1124,
        IdLandscape = 1125,
        IdWmf = 1135,
        IdPng = 1136,
        IdPngPortrait = 1137,
        IdLine = 1068,
        IdLineSpin = 1069,
        IdAdjustColours = 1126,
        IdGrey = 1046,
        IdFont = 1066
    };
    CnScopePropsPrinting();
    void Laden() override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void Write() override;
    void OnChange() { MarkChanged(); }
    DECLARE_MESSAGE_MAP()

private:
    CString m_title, m_subtitle1, m_subtitle2;
    int m_orientation = 0, m_format = 1, m_lineWidth = 2, m_adjust = 1, m_grey = 0, m_fontSize = 33;
};

class TRACEON_EXPORT CnScopePropsHilfe : public CnScopePropsPage {
public:
    enum {
        IDD = 1731,
        IdList = 1145
    };
    struct Zeile {
        wchar_t const* taste;
        wchar_t const* effect;
        COLORREF background;  // -1: the list's own
    };
    static Zeile const Rows[31];
    CnScopePropsHilfe();
    void Laden() override {}
    BOOL OnInitDialog() override;
    CXListCtrl& Liste() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CXListCtrl m_list;
};

class TRACEON_EXPORT CnScopePropertySheet : public CPropertySheet3d {
public:
    // Page choices of the scope (not the pages' order in the sheet).
    enum SheetPage {
        PageCurves = 0,
        PageDisplay = 1,
        PageScaling = 2,
        PagePrint = 3,
        PageSpectrogram = 4
    };
    static constexpr UINT FadeTimer = 97;
    static constexpr int kFadeDuration = 200;  // ms to the inactive alpha

    explicit CnScopePropertySheet(CnScope* scope);
    ~CnScopePropertySheet() override;

    // Displays the sheet for owner under title (only brought to the top when open).
    void Show(CWnd* owner, CString const& title);
    void Schliessen();
    bool IstSichtbar() const { return IsVisible() && GetSafeHwnd(); }
    void SelectPage(SheetPage page);
    SheetPage ActivePage() const { return m_page; }
    // The pages reload from the scope while the sheet is shown.
    void SeitenAktualisieren();
    unsigned RefreshCount() const { return m_refreshes; }
    CString const& Titel() const { return m_shownTitle; }
    CWnd* Owner() const { return m_owner; }

    // Fading: alpha 255 is opaque.
    void Ueberblenden(int target, int durationMs);
    void Einblenden(int durationMs) { Ueberblenden(255, durationMs); }
    void Ausblenden(int durationMs) { Ueberblenden(0, durationMs); }
    BYTE Alpha() const { return m_alpha; }
    BYTE InactiveAlpha() const { return m_inactiveAlpha; }
    void SetInactiveAlpha(BYTE alpha) { m_inactiveAlpha = alpha; }
    int FadeStep() const { return m_fade.Step(); }

    CnScopePropsKurven& Curves() { return m_curves; }
    CnScopePropsScaling& Scaling() { return m_scaling; }
    CnScopePropsDarstellung& Display() { return m_display; }
    CnScopePropsSpektrogramm& Spectrogram() { return m_spectrogram; }
    CnScopePropsPrinting& Drucken() { return m_printing; }
    CnScopePropsHilfe& Help() { return m_help; }

protected:
    void OnActivate(UINT state, CWnd* other, BOOL minimized);
    void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    void ApplyAlpha(BYTE alpha);
    CPropertyPage3d* PageOf(SheetPage page);

    [[maybe_unused]] CnScope* m_scope;
    CnScopePropsKurven m_curves;
    CnScopePropsDarstellung m_display;
    CnScopePropsScaling m_scaling;
    CnScopePropsSpektrogramm m_spectrogram;
    CnScopePropsPrinting m_printing;
    CnScopePropsHilfe m_help;
    BYTE m_alpha = 255;
    BYTE m_inactiveAlpha = 220;
    CFade m_fade;

    CWnd* m_owner = nullptr;
    CString m_shownTitle;
    SheetPage m_page = PageCurves;
    unsigned m_refreshes = 0;
};
