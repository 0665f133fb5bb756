#pragma once
// CBarcodeScannerDecoder turns the codes a barcode scanner reads (lines on its input wire
// "SerialInput") into test-run actions: fixed keywords and five configurable error barcodes
// give special commands; serials and types are decoded with the regular expressions of the
// code lists ("Possible-Serials", "-Types", "-SecondSerials", "-SecondTypes",
// "-Serials-Structure"), set the serial and start a test run through the command centre. In its
// richest operating mode it shows the operator a picture per step of the run. Main thread only.

#include "command-centre/decoders/MainThreadLines.h"

#include "module-framework/LifeCycleClient.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

class CResourceSea;

class PLUVETENGINE_EXPORT CBarcodeScannerDecoder : public CSpecialModeClient {
    DECLARE_DYNCREATE(CBarcodeScannerDecoder)
public:
    enum Kind {
        Serials = 1,
        SecondSerials = 2,
        Types = 4,
        SecondTypes = 5,
        Pictures = 6,
        Structure = 12
    };
    struct ErrorSlot {
        CString barcode;
        int code = 0;
        int action = 0;
    };
    static constexpr int kSlots = 5;
    // Longer codes are refused before any expression sees them.
    static constexpr int kCodeLimit = 512;
    static constexpr unsigned int kConfirmInsertMessage = 32869;
    static constexpr unsigned int kConfirmRemoveMessage = 32870;
    static constexpr unsigned int kMainWindowRequest = 32871;

    CBarcodeScannerDecoder();
    ~CBarcodeScannerDecoder() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    long OnSpecialCreate() override;
    long OnSpecialIdle() override;
    long OnSpecialShutdown() override;
    void Lookup(lookup::mode mode) override;

    // The "SerialInput" handler: the code is the text.
    long OnCode(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnEndOfTest(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnAbortTestRun(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnMeasureStarted(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnSetNormalMode(unsigned long number, void const* data, wchar_t const* text, void const* userData);

    // Decodes the code with the list of the kind; false (value unchanged) when no line matches
    // or an expression is invalid.
    bool Decode(int kind, CString const& code, CString& value) const;
    // The action number of a keyword or error barcode (0: none), with its effects.
    int MapKeyword(CString const& code);
    void PerformAction(int action);
    // The picture of step n: column 3 of the first fitting "User-Order-Pictures" line, else "dummy".
    CString PictureOf(int step) const;
    void ShowPicture(int step);
    // False when the run-test table marks the type as not tested here.
    bool TypeTested() const;

    int OperatingMode() const { return m_mode; }
    void SetOperatingMode(int mode) { m_mode = mode; }
    int StartOption() const { return m_startOption; }
    void SetStartOption(int option) { m_startOption = option; }
    int ScanState() const { return m_scanState; }
    int EndCause() const { return m_endCause; }
    int CurrentTestStep() const { return m_testStep; }
    ErrorSlot& Slot(int index) { return m_slots[index]; }
    // "Add": the first empty slot gets a name of its own; false when none is empty.
    bool AddSlot();
    CString const& LastPicture() const { return m_lastPicture; }
    CQtParamInstance const& Instance() const { return m_instance; }
    // The texts shared by every barcode decoder of the process.
    static CString& InsertText();
    static CString& Type();
    static CString& SecondType();

private:
    CResourceSea* CodeSea() const;
    long Flow(unsigned long code, intptr_t data, wchar_t const* text);
    void Say(CString const& line) const;
    void HandleCode(CString code);

    int m_mode = 1;
    int m_startOption = 0;
    int m_scanState = 0;
    int m_endCause = 0;
    int m_testStep = 0;
    bool m_onlyOneType = false;
    CString m_onlyOneTypeText;
    bool m_typeAddOn = false;
    CString m_typeAddOnText;
    ErrorSlot m_slots[kSlots];
    CQtParamInstance m_instance;
    CString m_lastPicture;
    mutable CSeaBase m_seaBase;
    // Codes from a port's thread are handled on the main thread.
    pluvet::CMainThreadLines m_codes{*this, [this](wchar_t const* code) {
                                         if (m_mode != 0 && code != nullptr)
                                             HandleCode(code);
                                     }};
};
