#pragma once
// "Mehrfachauswahl-Dialog": the choice of a multiple selection (CMultiselectionListe) edited by
// moving entries between the list of entries not chosen (left, on light red) and the list of
// chosen ones (right, on light green). OK hands the working choice, in the order it was made, to
// the model; Cancel leaves the model as it was. A plain dialog: it keeps no place or size between
// runs. Modal, main thread only.

#include "archive-presentation/PellionUiExport.h"

#include "production-database/IdNamePairs.h"

#include "platform/ui/Button.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ListBox.h"

#include <memory>
#include <vector>

class CMultiselectionListe;

class PELLIONUI_EXPORT CMultiselectionDialog : public CDialog {
public:
    static constexpr UINT kTemplateId = 218;
    enum : int {
        IdAlleRein = 1313,
        IdNichtGewaehlt = 1314,
        IdGewaehlt = 1315,
        IdAlleRaus = 1316,
        IdRein = 1198,
        IdRaus = 1285,
        IdNichtGewaehltText = 1317,
        IdGewaehltText = 1318,
    };
    // Refused on OK when the model has entries: an empty choice (text 32812).
    static constexpr unsigned kTextMindestensEiner = 32812;

    CMultiselectionDialog(CMultiselectionListe& model, bool emptyAllowed, CWnd* parent = nullptr);
    ~CMultiselectionDialog() override;
    // Modal, with the library's resources for the whole run.
    INT_PTR DoModal() override;

    CIdNamePairList const& Arbeitsauswahl() const { return m_auswahl; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT kind);
    void OnRein();
    void OnRaus();
    void OnAlleRein();
    void OnAlleRaus();
    void OnAuswahlGeaendert();
    DECLARE_MESSAGE_MAP()

private:
    void Hinzufuegen(CListBox& list, CIdNamePair const& pair);
    // The first row of an equal pair, with its copy.
    void Entfernen(CListBox& list, CIdNamePair const& pair);
    void Leeren(CListBox& list);
    std::vector<CIdNamePair> Markiert(CListBox const& list) const;
    void KnoepfeFreigeben();

    CListBox m_nichtGewaehlt;
    CListBox m_gewaehlt;
    CButton m_alleRein, m_alleRaus, m_rein, m_raus;
    CMultiselectionListe* m_model;
    CIdNamePairList m_auswahl;
    bool m_leerErlaubt;
    // The rows' own copies of their pairs, alive while the row is.
    std::vector<std::unique_ptr<CIdNamePair>> m_kopien;
    CBrush m_rot{RGB(255, 200, 200)};
    CBrush m_gruen{RGB(200, 255, 200)};
};
