#pragma once
// Texts of the calculation parameter numbers of instrument parameters and of their sub-values,
// from this library's string table, for editors that list them.

#include "platform/core/CString.h"

#include <list>

class CCalcParamTexts
{
public:
    // The number of calculation parameter numbers that have sub-values.
    static constexpr int NumEnums = 6;
    static constexpr int kNumbers = 43;

    // "Calculation parameter #<number>" for a number without a text.
    static CString GetCalcParamEnumText(int number);
    // All 43 texts, "(n)" where one is missing; returns the count.
    static unsigned GetCalcParamEnumTexts(std::list<CString>& texts);
    // Empty for a number without sub-values or a sub-value without a text.
    static CString GetCalcParamEnumSubText(int number, int sub);
    // The listed sub-values of the number; "(0)" alone for a number without any.
    static unsigned GetCalcParamEnumSubTexts(int number, std::list<CString>& texts);
};
