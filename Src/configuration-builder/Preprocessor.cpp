#include "configuration-builder/Preprocessor.h"

#include "platform/core/AtomicFile.h"

#include "configuration-builder/ParseException.h"
#include "configuration-builder/SourceFile.h"

#include "platform/core/CodePage.h"
#include "platform/core/Errors.h"
#include "platform/core/File.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SearchPath.h"

#include <utility>

namespace {

constexpr size_t kWriteChunk = 1 << 16;
constexpr DWORD kSearchBuffer = 1040;

using Tk = CCommandScanner::TokenKind;

bool IsSwitchOn(const CString& value) { return value == L"1" || value == L"TRUE"; }

// Leading white space: blanks, tabs, vertical tabs and form feeds (a line holds no CR or LF).
bool IsLeadingSpace(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\v' || ch == L'\f'; }

bool IsCommentLine(const CString& line, const CString& commentString) {
    int start = 0;
    while (start < line.GetLength() && IsLeadingSpace(line[start]))
        ++start;
    return line.Mid(start).Left(commentString.GetLength()) == commentString && !commentString.IsEmpty();
}

// Replaces the first occurrence of a two-character symbol by two blanks.
void BlankFirst(CString& line, const wchar_t* symbol) {
    const int at = line.Find(symbol);
    if (at >= 0) {
        line.SetAt(at, L' ');
        line.SetAt(at + 1, L' ');
    }
}

// Keeps the include depth raised while a file is read, also when an error leaves it.
class DepthGuard {
public:
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& m_depth;
};

}  // namespace

CPreprocessor::CPreprocessor() {
    CBlock* root = m_blockStack.Push();
    root->m_bActive = root->m_bBranchOn = m_output;
}

CPreprocessor::~CPreprocessor() {
    m_blockStack.Pop();
    if (!m_resultFile)
        return;
    try {
        CloseOutput();
    } catch (CException* error) {
        error->Delete();
        m_resultFile->Abort();
    }
}

bool CPreprocessor::OpenOutput(const CString& path, CReplaceList* rootList) {
    // Written beside the path and put in its place when closed: a reader never sees half a result.
    auto file = std::make_unique<CAtomicFile>();
    CFileException error;
    if (!file->Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
        CString text;
        text.Format(L"Cannot open output file: \r\n%s\r\n%s", path.GetString(),
                    SystemErrorText(static_cast<DWORD>(error.m_lOsError)).GetString());
        throw CParseException(text);
    }
    m_resultFile = std::move(file);
    m_pending = "\xEF\xBB\xBF";
    m_rootList = rootList;
    return true;
}

void CPreprocessor::SetSearchFolders(const CString& general, const CString& additional) {
    m_generalFolders = general;
    m_additionalFolders = additional;
}

void CPreprocessor::CloseOutput() {
    if (!m_resultFile)
        return;
    Flush();
    m_resultFile->Flush();
    m_resultFile->Close();
    m_resultFile.reset();
}

void CPreprocessor::Flush() {
    if (m_pending.empty() || !m_resultFile)
        return;
    m_resultFile->Write(m_pending.data(), static_cast<UINT>(m_pending.size()));
    m_pending.clear();
}

void CPreprocessor::WriteLine(const CString& text) {
    m_pending += platform::WideToUtf8(std::wstring_view(text.GetString(), text.GetLength()));
    m_pending += "\r\n";
    if (m_pending.size() >= kWriteChunk)
        Flush();
}

CString CPreprocessor::SystemErrorText(DWORD code) {
    wchar_t buffer[1024] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr,
                   code, 0, buffer, 1024, nullptr);
    CString text(buffer);
    text.Replace(L"\r", L" ");
    text.Replace(L"\n", L" ");
    text.TrimRight();
    return text;
}

bool CPreprocessor::FindInFolders(const CString& folders, const CString& name, CString& path) {
    wchar_t buffer[kSearchBuffer];
    const DWORD length = SearchPathW(folders, name, nullptr, kSearchBuffer, buffer, nullptr);
    if (length < 1 || length > kSearchBuffer - 1)
        return false;
    path = buffer;
    return true;
}

CString CPreprocessor::ResolvePath(const CString& name) const {
    if (name.GetLength() > 1 && name[1] == L':')
        return name;
    CString path;
    if (!m_additionalFolders.IsEmpty() && FindInFolders(m_additionalFolders, name, path))
        return path;
    if (FindInFolders(m_generalFolders, name, path))
        return path;
    return name;
}

void CPreprocessor::ShowInclude(const wchar_t* kind, const CString& text) {
    if (!m_showIncludes)
        return;
    // Joined rather than formatted: the text may be a definition of a million characters.
    CString line = m_commentString + L" -------> " + kind + L" " + CString(L' ', m_includeDepth);
    line.Preallocate(line.GetLength() + text.GetLength());
    line += text;
    WriteLine(line);
}

void CPreprocessor::ShowLevel(int level) {
    if (!m_showLevels)
        return;
    CString line;
    line.Format(L"%sIf Nest Level %d, Active %s, ElsifActivatedOnce %s", m_commentString.GetString(), level,
                m_currentBlock->m_bActive ? L"true" : L"false",
                m_currentBlock->m_bElsifActivatedOnce ? L"true" : L"false");
    WriteLine(line);
}

bool CPreprocessor::ProcessFile(const CString& name, CReplaceList& list) {
    m_openBlockRecord.Empty();
    m_openBlockList.clear();
    const CString path = ResolvePath(name);
    if (GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES)
        throw CParseException(L"Include file could not be opened:\r\n", path);
    if (m_includeDepth >= kMaxIncludeDepth) {
        CString text;
        text.Format(L"Include files nested deeper than %d levels (does a file include itself?):\r\n%s",
                    kMaxIncludeDepth, path.GetString());
        throw CParseException(text);
    }
    CSourceFile source(path);
    ShowInclude(L"SeaInclude", L"including " + path);
    DepthGuard depth(m_includeDepth);
    int lineCount = 0;
    bool produced = false;
    int level = 0;
    ProcessLines(source, path, list, lineCount, produced, level);
    if (level > 0) {
        CString message = L"End of file without matching 'end' statement";
        if (!m_openBlockList.empty()) {
            message.Format(L"End of file with open block <# %s #>.", m_openBlockList.back().GetString());
            m_openBlockList.pop_back();
        }
        throw CParseException(message, lineCount + 1, path);
    }
    return produced;
}

void CPreprocessor::ProcessLines(CSourceFile& source, const CString& path, CReplaceList& list, int& lineCount,
                                 bool& produced, int& level) {
    const auto echo = [this](const CString& physical) {
        if (m_showComments)
            WriteLine(m_commentString + L" " + physical);
    };
    CString line;
    while (source.ReadLine(line)) {
        ++lineCount;
        if (IsCommentLine(line, m_commentString)) {
            if (m_showComments)
                WriteLine(line);
            continue;
        }
        if (line.Find(L"<#") < 0) {
            if (!m_output)
                continue;
            try {
                list.Expand(line);
            } catch (CParseException& error) {
                error.Locate(lineCount, path);
                throw;
            }
            WriteLine(line);
            produced = true;
            continue;
        }
        echo(line);
        BlankFirst(line, L"<#");
        if (line.Find(L"<#") >= 0)
            throw CParseException(L"Double preprocessor start symbol in one line", lineCount, path);
        CString statement;
        while (line.Find(L"#>") < 0) {
            statement += line;
            if (!source.ReadLine(line))
                throw CParseException(L"End of file in preprocessor statement", lineCount, path);
            ++lineCount;
            echo(line);
            if (line.Find(L"<#") >= 0)
                throw CParseException(L"Preprocessor start symbol within preprocessor command", lineCount, path);
        }
        BlankFirst(line, L"#>");
        statement += line;
        if (line.Find(L"#>") >= 0)
            throw CParseException(L"Double preprocessor end symbol in one line", lineCount, path);
        try {
            ExecuteStatements(statement, list, level);
        } catch (CParseException& error) {
            error.Locate(lineCount, path);
            throw;
        }
        produced = true;
    }
}

void CPreprocessor::ExecuteStatements(const CString& text, CReplaceList& list, int& level) {
    CCommandScanner scanner(text);
    for (Tk kind = scanner.Next(); kind != Tk::tkEndOfText; kind = scanner.Next()) {
        if (m_output)
            Statement(scanner, list, level);
        else
            InactiveStatement(scanner, text, list, level);
    }
}

void CPreprocessor::Statement(CCommandScanner& scanner, CReplaceList& list, int& level) {
    switch (scanner.Kind()) {
    case Tk::tkInclude: return Include(scanner, list);
    case Tk::tkIf:
    case Tk::tkIfdef: return If(scanner, list, level, scanner.Kind() == Tk::tkIfdef);
    case Tk::tkElsif: return Elsif(scanner, list, level);
    case Tk::tkElse: return Else(level);
    case Tk::tkEnd: return End(level);
    case Tk::tkLocal:
    case Tk::tkGlobal: return Definition(scanner, list, scanner.Kind() == Tk::tkGlobal);
    case Tk::tkBreak: return WriteLine(L"Break ");
    case Tk::tkParam:
    case Tk::tkOption: return Declaration(scanner, list, scanner.Kind() == Tk::tkOption);
    default: {
        CString message;
        message.Format(L"Unknown statement '%s' in command", scanner.Text().GetString());
        throw CParseException(message);
    }
    }
}

// With the output off only the block keywords act; they first keep the record of the blocks
// opened meanwhile for the end-of-file message.
void CPreprocessor::InactiveStatement(CCommandScanner& scanner, const CString& text, CReplaceList& list, int& level) {
    switch (scanner.Kind()) {
    case Tk::tkIf:
    case Tk::tkIfdef:
        m_openBlockRecord = text;
        m_openBlockList.push_back(m_openBlockRecord);
        return If(scanner, list, level, scanner.Kind() == Tk::tkIfdef);
    case Tk::tkElsif:
        m_openBlockRecord = text;
        if (!m_openBlockList.empty())
            m_openBlockList.pop_back();
        m_openBlockList.push_back(m_openBlockRecord);
        return Elsif(scanner, list, level);
    case Tk::tkElse:
        if (!m_openBlockList.empty()) {
            m_openBlockRecord = m_openBlockList.back() + text;
            m_openBlockList.pop_back();
            m_openBlockList.push_back(m_openBlockRecord);
        }
        m_openBlockRecord = text;
        return Else(level);
    case Tk::tkEnd:
        if (!m_openBlockList.empty())
            m_openBlockList.pop_back();
        return End(level);
    default: return;
    }
}

void CPreprocessor::PushBlock(int& level) {
    ++level;
    CBlock* block = m_blockStack.Push();
    block->m_bActive = m_output;
    block->m_bBranchOn = m_output;
}

void CPreprocessor::If(CCommandScanner& scanner, CReplaceList& list, int& level, bool ifdef) {
    PushBlock(level);
    if (m_currentBlock->m_bActive) {
        const bool result = Condition(scanner, list, ifdef);
        m_output = m_currentBlock->m_bBranchOn = m_currentBlock->m_bElsifActivatedOnce = result;
    }
    ShowLevel(level);
}

// The start of elsif and else: a block pushed while the output was off ignores them; once a
// branch of the block was taken, the rest of it stays off.
bool CPreprocessor::NextBranchMayRun(int level) {
    if (!m_currentBlock->m_bActive)
        return false;
    ShowLevel(level);
    if (!m_currentBlock->m_bElsifActivatedOnce)
        return true;
    m_output = m_currentBlock->m_bActive = m_currentBlock->m_bBranchOn = false;
    return false;
}

void CPreprocessor::Elsif(CCommandScanner& scanner, CReplaceList& list, int level) {
    if (!NextBranchMayRun(level))
        return;
    const bool result = Condition(scanner, list, false);
    m_output = m_currentBlock->m_bBranchOn = m_currentBlock->m_bElsifActivatedOnce = result;
}

void CPreprocessor::Else(int level) {
    if (NextBranchMayRun(level))
        m_output = m_currentBlock->m_bBranchOn = true;
}

void CPreprocessor::End(int& level) {
    if (level == 0)
        throw CParseException(L"'end' without matching 'else' or 'if' statement");
    --level;
    m_blockStack.Pop();
    m_output = m_currentBlock->m_bBranchOn;
    ShowLevel(level);
}

bool CPreprocessor::Condition(CCommandScanner& scanner, CReplaceList& list, bool ifdef) {
    if (scanner.Next() != Tk::tkOpenParen)
        throw CParseException(L"Logical expression not beginning with '(' ");
    if (scanner.Next() != Tk::tkWord)
        throw CParseException(L"Ident expected in logical expression");
    CString left = scanner.Text();
    if (ifdef) {
        if (scanner.Next() != Tk::tkCloseParen)
            throw CParseException(L"ifdef-expression syntax error");
        return list.IsDefined(left);
    }
    list.Expand(left);
    const Tk op = scanner.Next();
    if (op == Tk::tkCloseParen)
        return IsSwitchOn(left);
    if (op != Tk::tkEqual && op != Tk::tkNotEqual)
        throw CParseException(L"'==' or '!=' expected in logical expression");
    if (scanner.Next() != Tk::tkWord)
        throw CParseException(L"Ident expected in logical expression");
    CString right = scanner.Text();
    list.Expand(right);
    if (scanner.Next() != Tk::tkCloseParen)
        throw CParseException(L"Logical expression not ending with ')' ");
    return (left == right) == (op == Tk::tkEqual);
}

void CPreprocessor::Definition(CCommandScanner& scanner, CReplaceList& list, bool global) {
    if (scanner.Next() != Tk::tkWord)
        throw CParseException(L"Ident expected in define expression");
    const CString written = scanner.Text();
    CString name = written;
    list.Expand(name);
    if (scanner.Next() != Tk::tkAssign)
        throw CParseException(L"'=' expected in define expression");
    if (scanner.Next() != Tk::tkWord)
        throw CParseException(L"Ident expected in define expression");
    CString value = scanner.Text();
    if (name == L"$SHOW_COMMENTS")
        m_showComments = IsSwitchOn(value);
    else if (name == L"$SHOW_INCLUDES")
        m_showIncludes = IsSwitchOn(value);
    else if (name == L"$SHOW_LEVELS")
        m_showLevels = IsSwitchOn(value);
    else if (name == L"$COMMENT_STRING")
        m_commentString = value;
    else if (name.IsEmpty()) {
        // An empty name would match everywhere in every later replacement.
        CString message;
        message.Format(L"Name '%s' expands to an empty text in define expression", written.GetString());
        throw CParseException(message);
    } else {
        list.Expand(value);
        Define(global ? *m_rootList : list, name, std::move(value));
    }
}

void CPreprocessor::Define(CReplaceList& list, const CString& name, CString value) {
    const size_t length = static_cast<size_t>(name.GetLength()) + static_cast<size_t>(value.GetLength());
    if (m_definedLength + length > static_cast<size_t>(kMaxDefinedLength)) {
        CString message;
        message.Format(L"Definitions of more than %d characters in all when defining '%s'", kMaxDefinedLength,
                       name.GetString());
        throw CParseException(message);
    }
    m_definedLength += length;
    list.Add(name, std::move(value));
}

void CPreprocessor::Include(CCommandScanner& scanner, CReplaceList& list) {
    CReplaceList parameters(m_rootList);
    if (scanner.Next() != Tk::tkWord)
        throw CParseException(L"Include statement not followed by filename.");
    const CString fileName = scanner.Text();
    if (scanner.Next() != Tk::tkOpenParen)
        throw CParseException(L"File name not followed by '('.");
    for (Tk kind = scanner.Next(); kind != Tk::tkCloseParen; kind = scanner.Next()) {
        if (kind != Tk::tkWord)
            throw CParseException(L"Ident expected in parameter list of include file");
        const CString name = scanner.Text();
        if (scanner.Next() != Tk::tkAssign)
            throw CParseException(L"'=' expected in parameter list of include file");
        if (scanner.Next() != Tk::tkWord)
            throw CParseException(L"Ident expected in parameter list of include file");
        CString value = scanner.Text();
        list.Expand(value);
        Define(parameters, name, std::move(value));
        const Tk next = scanner.Next();
        if (next == Tk::tkCloseParen)
            break;
        if (next != Tk::tkComma)
            throw CParseException(L"',' or ')' expected in parameter list of include file");
    }
    ProcessFile(fileName, parameters);
    // The parameters and the file's own definitions end with the file.
    for (const auto& item : parameters.Items())
        m_definedLength -=
            static_cast<size_t>(item->Name().GetLength()) + static_cast<size_t>(item->Value().GetLength());
}

void CPreprocessor::Declaration(CCommandScanner& scanner, CReplaceList& list, bool option) {
    const wchar_t* keyword = option ? L"'option'" : L"'param'";
    if (scanner.Next() != Tk::tkWord)
        throw CParseException(keyword, L" statement not followed by parameter name");
    const CString name = scanner.Text();
    if (scanner.Next() != Tk::tkWord)
        throw CParseException(CString(L"Missing description in ") + keyword, L" statement");
    const CString description = scanner.Text();
    const CReplaceItem* item = list.Find(name);
    if (!item && m_rootList)
        item = m_rootList->Find(name);
    CString text;
    if (item) {
        const CString tail = L"   (" + description + L")";
        text.Preallocate(name.GetLength() + 1 + item->Value().GetLength() + tail.GetLength());
        text += name;
        text += L"=";
        text += item->Value();
        text += tail;
    } else if (option) {
        text.Format(L"%s: option not set   (%s)", name.GetString(), description.GetString());
    } else {
        text.Format(L"Parameter %s not defined:\n%s", name.GetString(), description.GetString());
        throw CParseException(text);
    }
    ShowInclude(L"with", text);
}
