#pragma once
// The statistics wizard's choice of graphic modules (modal, not a page): per output a switch, the
// modules its data box shows in (layout page / module) and "Select...", which assigns modules to
// that box through the presentation's assignment dialog. Distribution and cumulative
// distribution share one switch; the switches are the sheet's stored options. Main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "dialog-toolkit/ui/Dialog3d.h"

#include "platform/ui/Button.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Static.h"

class CDatenBox;
class CWizardStatistikPS;

class PELLIONUI_EXPORT CWizardStatistikPpGrafik : public CDialog3d {
public:
    static constexpr UINT kTemplateId = 3010;
    enum : int {
        IdZeitreiheAn = 1447,
        IdZeitreihe = 1448,
        IdZeitreiheWahl = 1198,
        IdVerteilungAn = 1451,
        IdVerteilung = 1452,
        IdVerteilungWahl = 1199,
        IdSummenText = 1503,
        IdSummen = 1457,
        IdSummenWahl = 1202,
        IdTabelleAn = 1453,
        IdTabelle = 1454,
        IdTabelleWahl = 1200,
        IdLegendeAn = 1455,
        IdLegende = 1456,
        IdLegendeWahl = 1201
    };

    explicit CWizardStatistikPpGrafik(CWnd* parent = nullptr);

    void SteuerelementeFreigeben();
    // The modules of the five boxes into the texts and the controls.
    void ZuordnungenAnzeigen();
    // The user assigns modules to the box (a modal assignment dialog over the layout root).
    void GrafikZuordnen(CDatenBox& box);
    // A switched-on output among time series, distribution, cumulative distribution and table
    // has a module (the legend does not count).
    bool HatZuordnungen() const;
    // "Top module / module" of every module of the box, separated by ", ".
    static CString ZuordnungsText(const CDatenBox& box);

    CWizardStatistikPS* sheet = nullptr;
    CStatic summenText;
    CButton summenWahl;
    CEdit summen;
    CEdit zeitreihe;
    CButton zeitreiheWahl;
    CEdit verteilung;
    CButton verteilungWahl;
    CEdit tabelle;
    CButton tabelleWahl;
    CEdit legende;
    CButton legendeWahl;
    CString legendeText;
    CString tabelleText;
    CString verteilungText;
    CString zeitreiheText;
    CString summenTextInhalt;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnSchalter();
    // The "Select..." buttons, 1198 to 1202.
    void OnWahl(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    // The switches live in the sheet's options; without a sheet these stand in.
    int m_ersatz[4] = {1, 1, 1, 1};
    int& Schalter(int i);
};
