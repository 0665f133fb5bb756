#pragma once
// Small dialogs the pages of the presentation share: the name and title of a new or cloned
// layout, the name suffix of an expert-mode load, and the progress of loading a folder.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/core/CString.h"
#include "platform/ui/Dialog.h"

// "Layout neu/klonen" (dialog 149): a layout file name and a page title.
class PELLIONUI_EXPORT CNamenFragenDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 149;
    enum : int {
        IdDatei = 1052,
        IdAuswahl = 1139,
        IdTitel = 1029
    };

    explicit CNamenFragenDialog(CWnd* parent = nullptr);
    // Modal, with the library's resources for the whole run.
    INT_PTR DoModal() override;
    // The file name with ".sea" appended unless it ends so (case-sensitive).
    static CString MitEndung(CString const& name);

    int m_titelBehalten = 0;
    CString m_dateiName;
    CString m_seitenTitel;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnAuswahl();
};

// "Laden mit Namenszusatz" (dialog 250): the suffix, proposed from the last accepted one.
class PELLIONUI_EXPORT CNamenszusatzFragenDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 250;
    enum : int {
        IdZusatz = 1537
    };

    explicit CNamenszusatzFragenDialog(CWnd* parent = nullptr);
    // True when the suffix may be used: not empty, none of " :[]{}".
    static bool Geeignet(CString const& suffix);
    // The last accepted suffix of the process; "-X" before the first.
    static CString const& LetzterZusatz();

    CString m_zusatz;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
};

// "Archive aus Ordner laden" (dialog 203): modeless progress of a folder load with "Stop!".
class PELLIONUI_EXPORT OrdnerLadenFortschrittDialog : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 203;
    enum : int {
        IdDatei = 1039,
        IdGeladen = 1254,
        IdVerworfen = 1255,
        IdVerbleibend = 1256
    };

    explicit OrdnerLadenFortschrittDialog(CWnd* parent = nullptr);
    ~OrdnerLadenFortschrittDialog() override;

    void Zeigen();
    // Stores the values, remaining = total - loaded - rejected; shown, the fields follow and
    // the window repaints.
    void Melden(CString const& datei, int geladen, int verworfen);
    void Schliessen();

    bool m_gezeigt = false;
    int m_gesamt = 0;
    bool m_stopGewuenscht = false;
    int m_geladen = 0;
    int m_verworfen = 0;
    CString m_datei;
    int m_verbleibend = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CWnd* m_eltern = nullptr;
};
