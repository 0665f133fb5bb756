#pragma once
// A table of named values with four columns (name with picture, X value, Y value, comment). A
// value reported under a new name makes a row in alphabetical place; later reports update it.
// Rows carry a sort key made of the first four characters of the name. Main thread only.

#include "result-views/ui/TabellenView.h"

#include <array>
#include "result-views/RavelinExport.h"

class RAVELIN_EXPORT CWerteTablView4 : public CTabellenView {
    DECLARE_DYNCREATE(CWerteTablView4)
public:
    static constexpr int kMaxFormat = 19;
    static constexpr int kMaxText = 79;

    CWerteTablView4();
    ~CWerteTablView4() override;

    // Takes a format for one double: one floating-point conversion (e, E, f, F, g, G, a, A with
    // optional flags, width and precision) and any text around it, "%%" included, at most 19
    // characters. Any other format is refused (false) and the format in use stays.
    bool SetzeFloatFormat(const wchar_t* format);
    const wchar_t* FloatFormat() const { return m_format.data(); }
    // At most four titles; fewer are filled up with blank 50-pixel columns.
    void SpaltenEinrichten(const wchar_t* titles, int width0, int width1, int width2, int width3);
    // Names and comments are cut to 79 characters.
    int NeuerEintrag(const wchar_t* name);
    void NeuerWert(const wchar_t* name, float x, float y, const wchar_t* comment, int image);
    void NeuerWert(const wchar_t* name, float x, float y, int image);
    void NeuerWert(const wchar_t* name, float x, const wchar_t* comment, int image);
    void NeuerWert(const wchar_t* name, float x, int image);
    void NeuerWert(const wchar_t* name, const wchar_t* xText, int image);
    void Spaltenbreiten(int& width0, int& width1, int& width2, int& width3) const;
    void ZeilenSortieren(unsigned long data);
    static int Vergleichsfunktion(LPARAM key1, LPARAM key2, LPARAM data);
    static int32_t SortKey(const wchar_t* name);

private:
    int Zeile(const wchar_t* name);
    void SetzeX(int row, float x);
    void SetzeX(int row, const wchar_t* text);
    void SetzeY(int row, float y);
    void SetzeKeinY(int row);
    void SetzeK(int row, const wchar_t* comment);
    void SetzeB(int row, int image);
    CString Zahl(double value, bool general) const;

    std::array<wchar_t, kMaxFormat + 1> m_format{};
};
