#pragma once
// CMFCColorButton: a button that shows a colour and lets the user choose another. A click opens
// the colour dialog (the palette's colours offered as its custom colours); a chosen colour is
// kept and the parent gets BN_CLICKED, a cancelled dialog changes nothing and tells nobody. The
// button may stand on its automatic colour (GetColor answers -1 then).

#include "platform/ui/MFCButton.h"

#include <vector>

class CPalette;

class PLATFORMUI_EXPORT CMFCColorButton : public CMFCButton {
    DECLARE_DYNAMIC(CMFCColorButton)
public:
    CMFCColorButton() = default;
    ~CMFCColorButton() override = default;

    // -1 (as COLORREF) puts the button on its automatic colour.
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_automatic ? static_cast<COLORREF>(-1) : m_color; }
    COLORREF GetAutomaticColor() const { return m_automaticColor; }
    // The colour drawn: the automatic one while the button stands on it.
    COLORREF ShownColor() const { return m_automatic ? m_automaticColor : m_color; }

    void EnableAutomaticButton(LPCTSTR lpszLabel, COLORREF colorAutomatic, BOOL bEnable = TRUE);
    void EnableOtherButton(LPCTSTR lpszLabel, BOOL bAltColorDlg = TRUE, BOOL bEnable = TRUE);
    void SetPalette(CPalette* pPalette);
    void SetColumnsNumber(int nColumns) { m_columns = nColumns; }
    int GetColumnsNumber() const { return m_columns; }
    const CString& AutomaticLabel() const { return m_automaticLabel; }
    const CString& OtherLabel() const { return m_otherLabel; }
    // The palette's colours, in its order.
    const std::vector<COLORREF>& PaletteColors() const { return m_palette; }

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    BOOL OnColorClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    COLORREF m_color = 0;
    COLORREF m_automaticColor = 0;
    bool m_automatic = false;
    bool m_automaticEnabled = false;
    CString m_automaticLabel;
    CString m_otherLabel;
    bool m_otherEnabled = true;
    int m_columns = 0;
    std::vector<COLORREF> m_palette;
};
