#pragma once
// The preprocessor of the configuration builder: reads a base file and the files it includes,
// executes the statements between "<#" and "#>" and writes the result file (UTF-8 with a
// byte-order mark, lines ended by CR LF). One object serves one run.
//
// Errors of the language are thrown as CParseException; a source that exists but cannot be read
// and a failed write to the result throw the platform's CFileException*.

#include "configuration-builder/BlockStack.h"
#include "configuration-builder/CommandScanner.h"
#include "configuration-builder/ReplaceList.h"

#include "platform/core/CString.h"

#include <memory>
#include <string>
#include <vector>

class CFile;
class CSourceFile;

class CPreprocessor {
public:
    // Files nested deeper than this are refused: a file that includes itself would never end.
    static constexpr int kMaxIncludeDepth = 32;
    // The definitions alive at one time hold at most this many characters (names and values):
    // definitions that hold each other several times, made again in every nested file, grow
    // the text threefold and more with each file.
    static constexpr int kMaxDefinedLength = 2000000;

    CPreprocessor();
    ~CPreprocessor();
    CPreprocessor(const CPreprocessor&) = delete;
    CPreprocessor& operator=(const CPreprocessor&) = delete;

    // Creates (replacing) the result file and writes the byte-order mark; keeps the root list
    // (not owned), the target of global definitions.
    bool OpenOutput(const CString& path, CReplaceList* rootList);
    void SetSearchFolders(const CString& general, const CString& additional);
    // Executes a statement text with `list` as the current list; level is the caller's count of
    // open blocks.
    void ExecuteStatements(const CString& text, CReplaceList& list, int& level);
    // True when the file held at least one statement or wrote at least one ordinary line.
    bool ProcessFile(const CString& name, CReplaceList& list);
    // Writes what is buffered, syncs the result to the disk and closes it.
    void CloseOutput();

    // Where a source name is read from: a name with a drive letter as written, else the first
    // match in the additional folders, then in the general folders, else the name itself.
    CString ResolvePath(const CString& name) const;
    static bool FindInFolders(const CString& folders, const CString& name, CString& path);
    void WriteLine(const CString& text);
    static CString SystemErrorText(DWORD code);

private:
    void Statement(CCommandScanner& scanner, CReplaceList& list, int& level);
    void InactiveStatement(CCommandScanner& scanner, const CString& text, CReplaceList& list, int& level);
    void Include(CCommandScanner& scanner, CReplaceList& list);
    void Definition(CCommandScanner& scanner, CReplaceList& list, bool global);
    void Define(CReplaceList& list, const CString& name, CString value);
    void Declaration(CCommandScanner& scanner, CReplaceList& list, bool option);
    bool Condition(CCommandScanner& scanner, CReplaceList& list, bool ifdef);
    void If(CCommandScanner& scanner, CReplaceList& list, int& level, bool ifdef);
    void Elsif(CCommandScanner& scanner, CReplaceList& list, int level);
    void Else(int level);
    bool NextBranchMayRun(int level);
    void End(int& level);
    void PushBlock(int& level);
    void ShowLevel(int level);
    void ShowInclude(const wchar_t* kind, const CString& text);
    void ProcessLines(CSourceFile& source, const CString& path, CReplaceList& list, int& lineCount, bool& produced,
                      int& level);
    void Flush();

    std::unique_ptr<CFile> m_resultFile;
    std::string m_pending;  // encoded result lines not yet written
    CString m_additionalFolders;
    CString m_generalFolders;
    int m_includeDepth = 0;
    size_t m_definedLength = 0;  // characters of the definitions alive
    bool m_output = true;
    CBlock* m_currentBlock = nullptr;
    CBlockStack m_blockStack{&m_currentBlock};
    CReplaceList* m_rootList = nullptr;
    bool m_showComments = false;
    bool m_showIncludes = true;
    bool m_showLevels = false;
    CString m_commentString = L";";
    CString m_openBlockRecord;
    std::vector<CString> m_openBlockList;
};
