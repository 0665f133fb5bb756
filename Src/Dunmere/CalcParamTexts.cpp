#include "Dunmere/CalcParamTexts.h"

#include "Dunmere/DunmereStrings.h"

namespace {

constexpr unsigned kUnknownPrefix = 99;
constexpr unsigned kFirstNumberText = 100;

struct SubRange
{
    int number;
    unsigned first;     // text of sub-value 0
    unsigned lastListed; // the list stops here, even where more texts follow
};

constexpr SubRange kSubRanges[CCalcParamTexts::NumEnums] = {
    {0, 200, 206}, {2, 300, 308}, {9, 500, 504}, {27, 400, 404}, {33, 250, 253}, {34, 290, 292},
};

const SubRange* SubRangeOf(int number)
{
    for (const SubRange& range : kSubRanges)
        if (range.number == number)
            return &range;
    return nullptr;
}

// The texts of ids first..last, "(n)" with n counted from first where one is missing.
unsigned ListTexts(unsigned first, unsigned last, std::list<CString>& texts)
{
    texts.clear();
    for (unsigned id = first; id <= last; ++id)
    {
        CString text = DunmereLoadString(id);
        if (text.IsEmpty())
            text.Format(L"(%u)", id - first);
        texts.push_back(text);
    }
    return static_cast<unsigned>(texts.size());
}

} // namespace

CString CCalcParamTexts::GetCalcParamEnumText(int number)
{
    CString text;
    if (number >= 0)
        text = DunmereLoadString(kFirstNumberText + static_cast<unsigned>(number));
    if (text.IsEmpty())
        text.Format(L"%ls #%d", DunmereLoadString(kUnknownPrefix).GetString(), number);
    return text;
}

unsigned CCalcParamTexts::GetCalcParamEnumTexts(std::list<CString>& texts)
{
    return ListTexts(kFirstNumberText, kFirstNumberText + kNumbers - 1, texts);
}

CString CCalcParamTexts::GetCalcParamEnumSubText(int number, int sub)
{
    const SubRange* range = SubRangeOf(number);
    if (range == nullptr || sub < 0)
        return CString();
    return DunmereLoadString(range->first + static_cast<unsigned>(sub));
}

unsigned CCalcParamTexts::GetCalcParamEnumSubTexts(int number, std::list<CString>& texts)
{
    const SubRange* range = SubRangeOf(number);
    if (range == nullptr)
        return ListTexts(0, 0, texts);
    return ListTexts(range->first, range->lastListed, texts);
}
