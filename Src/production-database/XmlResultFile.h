#pragma once
// The result file of one tested object as benches write it for the XML collector: a text file
// (UTF-16 LE or UTF-8 with their byte-order marks, Windows-1252 without) read line by line, each
// value on a line of its own. The reader looks for the elements "Serial", "Type", "TestStand",
// "TestKind", "CandidateProdType" and "ResultCode", the lines "<Date " and "<Time " with three
// quoted values and the lines "<Error " with one to three quoted values followed by a line with
// the error's "Text"; it does not check the XML's nesting or well-formedness.
//
// A file is refused, with the reason, when it cannot be opened, holds a line of more than
// kMaxLine characters or a value of more than kMaxValue, lacks a date or time of three values
// within range (or one the local calendar cannot represent), or lacks a serial or a type.

#include "platform/core/CString.h"
#include "platform/core/Time.h"

#include <list>
#include "production-database/HolletExport.h"

// One error report of a file.
struct HOLLET_EXPORT CXmlError {
    static constexpr long kOrdinaryPriority = 255;
    static constexpr long kAccountingPriority = 100000;

    long code = -1;
    CString text;
    long priority = kOrdinaryPriority;
};

// The tested object of a file.
struct HOLLET_EXPORT CXmlCandidate {
    bool valid = false;
    CString serial;
    CTime time{0};
    CString type;
    CString bench;
    // -1 when the file gives none.
    long testKind = -1;
    // -1 when the file gives none; 1 for "N", 2 for "R".
    long productKind = -1;

    void Clear();
};

// The test result of a file.
struct HOLLET_EXPORT CXmlTestResult {
    // Set when the file holds a result code.
    bool present = false;
    long resultCode = 2;
    std::list<CXmlError> errors;
    // The position of the last error that carries one, and that error's code; -1 when none.
    long position = -1;
    long positionCode = -1;

    void Clear();
};

class HOLLET_EXPORT CXmlResultFile {
public:
    static constexpr int kMaxLine = 1023;
    static constexpr int kMaxValue = 511;

    // Clears both records and reads the file into them; the candidate's valid flag. On false the
    // reason says why.
    static bool Read(const CString& path, CXmlCandidate& candidate, CXmlTestResult& result, CString& reason);
};
