#pragma once
// A printable table: a list view whose titles and rows are texts with elements separated by "|".
// A row is found, changed and deleted by the text of its first column (its key, compared without
// letter case) and may show one of six small pictures before it. The table prints its contents
// as text lines (titles, a rule, one line per row), on as many pages as the rows need, and can
// print straight to the default printer. Main thread only.

#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <memory>
#include <vector>
#include "result-views/RavelinExport.h"

class CPrintInfo;

class RAVELIN_EXPORT CTabellenView : public CListView {
    DECLARE_DYNCREATE(CTabellenView)
public:
    // Pictures of the table by index.
    enum Picture {
        PictureEmpty = 0,
        PictureOk,
        PictureError,
        PictureOkCyan,
        PictureQuestion,
        PictureArrow
    };

    ~CTabellenView() override;

    // Copies the titles and counts the columns; the list's columns are not touched.
    void SetzeSpaltentitel(const wchar_t* titles);
    // One column per title: widths[i] pixels, or 20 per title character without widths.
    void BildeSpalten(const int* widths = nullptr);
    // Splits `row` in place; the new row goes to the top.
    void ZeileEinfuegen(wchar_t* row, int image, unsigned long data);
    int ZeileFinden(const wchar_t* key) const;
    void ZeileAendern(wchar_t* row, int image);
    void ZeileLoeschen(const wchar_t* key);
    void AllesLoeschen() { GetListCtrl().DeleteAllItems(); }
    void SetzeSpaltenbreite(int column, int width) { GetListCtrl().SetColumnWidth(column, width); }
    int Spaltenbreite(int column) const { return GetListCtrl().GetColumnWidth(column); }
    int ColumnCount() const { return m_columns; }
    const wchar_t* ColumnTitle(int column) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) override;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    CTabellenView();
    int OnCreate(LPCREATESTRUCT lpcs);
    // Prints without the print dialog.
    void OnDruckeJetzt();
    LRESULT OnCommandHelp(WPARAM, LPARAM) { return 0; }
    LRESULT OnHelpHitTest(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

    int m_columns = 0;
    std::unique_ptr<wchar_t[]> m_titleText;
    std::unique_ptr<wchar_t*[]> m_title;
    BOOL m_printNow = FALSE;
    CImageList m_pictures;

private:
    static wchar_t* NaechstesElement(wchar_t* position);
    // Fills cells 1 and up of `item` from the elements after the key.
    void FillCells(int item, wchar_t* rest);
    // Splits off the key; returns the start of the further elements or null.
    static wchar_t* SplitOffKey(wchar_t* row);
    void CreatePictures();

    // Printing: the first row of the current page, and the first row of the next.
    int m_firstLine = 0;
    int m_nextLine = 0;
};
