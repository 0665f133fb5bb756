/*
 * Turns a text script of user actions into a list and plays it against the running application.
 * Load reads a file and hands its text to Parse, which checks and stores one Action a line, so
 * that a malformed line is refused before Run starts. Run puts answer lines into queues, one for
 * each kind of question, and replaces the application's dialog and message box hooks with ones
 * that draw from these queues. Commands, polygon selections and view actions then run in file
 * order and consume the answers given ahead of them. The first failing step ends the run, and the
 * former hooks are put back in either case.
 */
#include "limit-editor/KestrimReplay.h"

#include "limit-editor/KestrimApp.h"
#include "limit-editor/PolygonPointText.h"

#include "file-services/FileOperations.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"

#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace {

// Accepts plain decimal digits without sign or blanks. The limit of nine digits keeps the largest
// value at 999999999, which fits a 32-bit unsigned and also an int, so Run may cast a polygon
// number to int. On a false return `number` can hold a partial value: "12a" leaves 12.
bool ReadNumber(const CString& text, unsigned& number) {
    if (text.IsEmpty() || text.GetLength() > 9)
        return false;
    number = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return false;
        number = number * 10 + static_cast<unsigned>(text[i] - L'0');
    }
    return true;
}

// Returns 0 for an unknown word. That is free to mean "no match" because the four button ids in
// the table are all nonzero; Parse relies on this to refuse the line.
int AnswerOf(const CString& word) {
    static const struct {
        const wchar_t* word;
        int answer;
    } answers[] = {{L"ok", IDOK}, {L"cancel", IDCANCEL}, {L"yes", IDYES}, {L"no", IDNO}};
    for (const auto& a : answers)
        if (word == a.word)
            return a.answer;
    return 0;
}

// The list of commands a script may run. Parse asks it, so a number outside the list is refused
// with its line before any action has run. A command that scripts are to use must be added here as
// well as to the application. The casts bring the document's ids to the list's element type.
bool KnownCommand(unsigned id) {
    for (unsigned known : std::initializer_list<unsigned>{
             CKestrimApp::CmdNew, CKestrimApp::CmdOpen, CKestrimApp::CmdSave, CKestrimApp::CmdSaveAs,
             CKestrimApp::CmdAppExit, CKestrimApp::CmdSaveAsProject, CKestrimApp::CmdVersions,
             static_cast<unsigned>(CKestrimDoc::CmdStorePolygon),
             static_cast<unsigned>(CKestrimDoc::CmdStoreAsNewPolygon),
             static_cast<unsigned>(CKestrimDoc::CmdRevertPolygon), static_cast<unsigned>(CKestrimDoc::CmdPastePoints)})
        if (id == known)
            return true;
    return false;
}

// At most `count` words of a text separated by blanks; the last takes the rest of the line.
std::vector<CString> Words(const CString& text, size_t count) {
    std::vector<CString> words;
    CString left = text;
    // Splits off a word while at least two places are left, so the last place keeps its inner
    // blanks. With a count of 3, "4 1 left side" gives "4", "1" and "left side"; "4 1" gives two
    // words, which is how a caller tells that the last one was not given.
    while (!left.IsEmpty() && words.size() + 1 < count) {
        const int blank = left.FindOneOf(L" \t");
        if (blank < 0)
            break;
        words.push_back(left.Left(blank));
        left = left.Mid(blank + 1);
        left.TrimLeft();
    }
    // An empty remainder is still pushed when it is the last place's turn, so a text that ends in
    // a blank after its second-to-last word yields an empty last word. An empty text with a count
    // above 1 yields no words.
    if (!left.IsEmpty() || words.size() + 1 == count)
        words.push_back(left);
    return words;
}

// The queued answers of one kind, each with its line; taken by the next question of the kind.
template <typename T>
struct Answers {
    std::deque<std::pair<unsigned, T>> queue;
    // Leaves `answer` untouched and returns false when the queue is empty, so the hooks can fall
    // back to something else. Answers leave in the order in which Run queued them, which is the
    // order of the script's lines.
    bool Take(T& answer) {
        if (queue.empty())
            return false;
        answer = queue.front().second;
        queue.pop_front();
        return true;
    }
};

}  // namespace

CString CKestrimReplay::Where(unsigned line, const wchar_t* reason) const {
    CString text;
    text.Format(L"%s:%u: %s", m_name.GetString(), line, reason);
    return text;
}

bool CKestrimReplay::Load(const CString& file, CString& error) {
    m_name = file;
    std::ifstream in(platform::WideToUtf8(file.GetString()), std::ios::binary);
    if (!in) {
        error = Where(0, L"the file cannot be read");
        return false;
    }
    std::string text;
    // Asks for one byte more than allowed. A file of exactly 1048576 bytes passes, while a longer
    // one arrives as 1048577 bytes and is refused by the size test in Parse, without reading the
    // rest of it.
    text.resize(kMaxBytes + 1);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    return Parse(text, file, error);
}

// Replaces the stored actions. On a bad line it returns at once, and the actions of the lines
// before it stay in m_actions, so Run should follow a true result only.
bool CKestrimReplay::Parse(const std::string& text, const CString& name, CString& error) {
    m_name = name;
    m_actions.clear();
    if (text.size() > kMaxBytes) {
        error = Where(0, L"the file is longer than 1 MiB");
        return false;
    }
    std::istringstream lines(text);
    unsigned number = 0;
    for (std::string raw; std::getline(lines, raw);) {
        // Counts blank and comment lines too, so the number in a message matches the one a text
        // editor shows.
        ++number;
        // The text can hold CR LF line ends because Load opens the file in binary mode. The CR
        // goes before the length test so that it does not count as a character of the line.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        CString line = platform::Utf8ToWide(raw).c_str();
        // Measured in wide characters after the conversion from UTF-8, not in bytes, and before
        // trimming, so leading blanks and long comment lines count as well.
        if (line.GetLength() > static_cast<int>(kMaxLineChars)) {
            error = Where(number, L"the line is too long");
            return false;
        }
        line.Trim();
        if (line.IsEmpty() || line[0] == L'#')
            continue;
        // The first word picks the action and everything after the first blank is its argument.
        // Both ends of the argument are trimmed but its inner blanks stay, so paths and item texts
        // may contain blanks without quoting.
        const int blank = line.FindOneOf(L" \t");
        const CString word = blank < 0 ? line : line.Left(blank);
        CString rest = blank < 0 ? CString() : line.Mid(blank + 1);
        rest.Trim();
        Action action;
        action.line = number;
        if (word == L"command") {
            action.kind = Action::Command;
            if (!ReadNumber(rest, action.command)) {
                error = Where(number, L"a command needs its number");
                return false;
            }
            if (!KnownCommand(action.command)) {
                error = Where(number, L"no such command");
                return false;
            }
        } else if (word == L"file") {
            action.kind = Action::File;
            action.path = rest;
            if (rest.IsEmpty()) {
                error = Where(number, L"a file answer needs a path");
                return false;
            }
        } else if (word == L"answer") {
            action.kind = Action::Answer;
            action.answer = AnswerOf(rest);
            if (action.answer == 0) {
                error = Where(number, L"the answer is none of ok, cancel, yes, no");
                return false;
            }
        } else if (word == L"commit") {
            action.kind = Action::Commit;
            const int space = rest.FindOneOf(L" \t");
            const CString choice = space < 0 ? rest : rest.Left(space);
            CString comment = space < 0 ? CString() : rest.Mid(space + 1);
            comment.Trim();
            // A comment is accepted after "keep" only, and it may be empty. Text after "discard"
            // or "cancel" falls through to the error, so a comment that would be lost is reported
            // instead.
            if (choice == L"keep")
                action.commit = {true, 0, comment};
            else if (choice == L"discard" && comment.IsEmpty())
                action.commit = {true, 1, CString()};
            else if (choice == L"cancel" && comment.IsEmpty())
                action.commit = {false, 0, CString()};
            else {
                error = Where(number, L"the commit answer is none of keep COMMENT, discard, cancel");
                return false;
            }
        } else if (word == L"paste") {
            action.kind = Action::Paste;
            const std::vector<CString> words = Words(rest, 2);
            // "cancel" must stand alone and "ok" must have a number: "ok 0.5" splits into two
            // words, while "ok" by itself gives one word and is refused. The offset goes through
            // polygon_text::ReadNumber, not the digits-only reader above.
            if (words.size() == 1 && words[0] == L"cancel") {
                action.pasteOk = false;
            } else if (words.size() == 2 && words[0] == L"ok" && polygon_text::ReadNumber(words[1], action.offset)) {
                action.pasteOk = true;
            } else {
                error = Where(number, L"the paste answer is none of ok OFFSET, cancel");
                return false;
            }
        } else if (word == L"polygon") {
            // The polygon's id travels in `command`, the field that otherwise holds a command
            // number; `kind` tells Run which of the two it is.
            action.kind = Action::Polygon;
            if (!ReadNumber(rest, action.command)) {
                error = Where(number, L"a polygon needs its number");
                return false;
            }
        } else if (word == L"cell") {
            action.kind = Action::Cell;
            const std::vector<CString> words = Words(rest, 3);
            // The words are tested for their count before they are indexed. Two words are enough:
            // "cell 3 1" stores an empty text for row 3, column 1, while "cell 3 2 x" fails on the
            // column.
            if (words.size() < 2 || !ReadNumber(words[0], action.row) || !ReadNumber(words[1], action.column) ||
                action.column > 1) {
                error = Where(number, L"a cell needs its row, its column (0 or 1) and the text");
                return false;
            }
            action.text = words.size() == 3 ? words[2] : CString();
        } else if (word == L"drag") {
            action.kind = Action::Drag;
            // Asks for six words although five are the maximum, so that surplus text shows up as a
            // sixth word. "1 2 3 4 cancel" gives five and passes; "1 2 3 4 cancel now" gives six
            // and is refused.
            const std::vector<CString> words = Words(rest, 6);
            bool numbers = words.size() >= 4;
            float* places[] = {&action.from[0], &action.from[1], &action.to[0], &action.to[1]};
            for (size_t i = 0; numbers && i < 4; ++i)
                numbers = polygon_text::ReadNumber(words[i], *places[i]);
            action.cancel = words.size() == 5 && words[4] == L"cancel";
            if (!numbers || words.size() > 5 || (words.size() == 5 && !action.cancel)) {
                error = Where(number, L"a drag needs two places (x y x y) and may be cancelled");
                return false;
            }
        } else if (word == L"tree") {
            action.kind = Action::Tree;
            action.text = rest;
            if (rest.IsEmpty()) {
                error = Where(number, L"a tree double click needs the item's path");
                return false;
            }
        } else if (word == L"mark" || word == L"wait") {
            action.kind = word == L"mark" ? Action::Mark : Action::Wait;
            action.path = rest;
            if (rest.IsEmpty()) {
                error = Where(number, word == L"mark" ? L"a mark needs its file" : L"a wait needs its file");
                return false;
            }
        } else {
            error = Where(number, L"unknown action");
            return false;
        }
        m_actions.push_back(action);
    }
    return true;
}

// The hooks capture this method's local variables by reference, so they must be gone before it
// returns. For that reason a failing step sets `error` and `done` and leaves the loop by break; a
// return in the loop would skip the restoring calls at the end.
bool CKestrimReplay::Run(CKestrimApp& app, CString& error) {
    Answers<CString> files;
    Answers<int> boxes;
    Answers<CKestrimDoc::CommitAnswer> commits;
    Answers<std::pair<bool, float>> pastes;
    CKestrimDoc::PastePolygonQuestion previousPaste;
    // The lambda captures previousPaste by reference because the former hook is known only once
    // the install call returns. By the time a question is asked the variable is filled. The
    // message box and commit dialog hooks are built the same way.
    previousPaste = CKestrimDoc::InstallPastePolygonQuestion(
        [&pastes, &previousPaste](const CString& name, const CVisDataPolygon& points, float& offset) {
            std::pair<bool, float> answer;
            if (pastes.Take(answer)) {
                offset = answer.second;
                return answer.first;
            }
            return previousPaste ? previousPaste(name, points, offset) : false;
        });
    // The first error box that no answer was given for: the step it came in fails with its text.
    CString errorBox;
    platform::MessageBoxHook previousBox;
    previousBox = platform::SetMessageBoxHook(
        [&boxes, &previousBox, &errorBox](const CString& text, const CString& caption, UINT type) {
            int answer = 0;
            // A queued answer comes first, even for an error box. An error that the script expects
            // and answers is therefore not recorded and does not fail the step.
            if (boxes.Take(answer))
                return answer;
            // The icon is a value within a masked field, not a flag of its own: the warning icon
            // shares a bit with the error icon, so a plain bit test would catch warnings too.
            if ((type & MB_ICONMASK) == MB_ICONERROR && errorBox.IsEmpty()) {
                errorBox = text;
                errorBox.Trim();
                // Folds a box of several lines into one line for the message. The order matters:
                // "Failed:\r\nA\r\nB" becomes "Failed: A; B", whereas replacing the plain line
                // feeds first would give "Failed:; A; B".
                errorBox.Replace(L"\r\n", L"\n");
                errorBox.Replace(L":\n", L": ");
                errorBox.Replace(L"\n", L"; ");
            }
            // An unanswered box still gets an answer here, so the command that raised it can run
            // on; Run looks at errorBox after the command has returned.
            return previousBox ? previousBox(text, caption, type) : platform::DefaultMessageBoxAnswer(type);
        });
    // Open and save dialogs draw from the same queue, so "file" lines are matched purely by order.
    // With the queue empty these two hooks return false and, unlike the others, do not ask the
    // hook they replaced.
    auto previousOpen = platform::SetOpenFileHook(
        [&files](const platform::OpenFileRequest&, CString& path) { return files.Take(path); });
    auto previousSave = platform::SetSaveFileHook(
        [&files](const platform::SaveFileRequest&, CString& path) { return files.Take(path); });
    CKestrimDoc::CommitDialog previousDialog;
    previousDialog =
        CKestrimDoc::InstallCommitDialog([&commits, &previousDialog](const CKestrimDoc::CommitRequest& request) {
            CKestrimDoc::CommitAnswer answer;
            if (commits.Take(answer))
                return answer;
            return previousDialog ? previousDialog(request) : CKestrimDoc::CommitAnswer{};
        });
    // The line of the first answer that no question took; 0 when none is left.
    const auto unused = [&] {
        unsigned line = 0;
        for (unsigned first : {files.queue.empty() ? 0u : files.queue.front().first,
                               boxes.queue.empty() ? 0u : boxes.queue.front().first,
                               commits.queue.empty() ? 0u : commits.queue.front().first,
                               pastes.queue.empty() ? 0u : pastes.queue.front().first})
            if (first != 0 && (line == 0 || first < line))
                line = first;
        return line;
    };
    bool done = true;
    for (const Action& action : m_actions) {
        // Tested before an action and not after it, so a script may end with the exit command, but
        // a line after it fails.
        if (app.ExitRequested()) {
            error = Where(action.line, L"the program has ended");
            done = false;
            break;
        }
        if (action.kind == Action::File)
            files.queue.emplace_back(action.line, action.path);
        else if (action.kind == Action::Answer)
            boxes.queue.emplace_back(action.line, action.answer);
        else if (action.kind == Action::Commit)
            commits.queue.emplace_back(action.line, action.commit);
        else if (action.kind == Action::Paste)
            pastes.queue.emplace_back(action.line, std::pair{action.pasteOk, action.offset});
        if (action.kind == Action::Polygon) {
            app.Document().SelectPolygon(CKestrimDoc::KindGeneralPolygons, static_cast<int>(action.command));
            // The box's text is tested first because it says more than the general message below.
            if (!errorBox.IsEmpty()) {
                error = Where(action.line, errorBox.GetString());
                done = false;
                break;
            }
            // Compares the current polygon's id with the requested one, since a polygon selected
            // earlier may still be active when the selection did not take effect.
            if (!app.Document().PolygonActive() ||
                app.Document().CurrentPolygon().ItemId() != static_cast<int>(action.command)) {
                error = Where(action.line, L"no such polygon");
                done = false;
                break;
            }
            continue;
        }
        if (action.kind == Action::Mark) {
            if (!platform::WriteFileAtomically(action.path, std::string())) {
                error = Where(action.line, L"the mark could not be written");
                done = false;
                break;
            }
            continue;
        }
        if (action.kind == Action::Wait) {
            // The steady clock keeps the waiting time right when the system time is changed. The
            // file is looked for about every 10 ms, and the thread sleeps in between.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
            while (!FileIO::FileExists(action.path) && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // Looks once more after the loop, so a file that arrives just as the time runs out
            // still counts.
            if (!FileIO::FileExists(action.path)) {
                error = Where(action.line, L"the awaited file did not come");
                done = false;
                break;
            }
            continue;
        }
        if (action.kind == Action::Cell || action.kind == Action::Drag || action.kind == Action::Tree) {
            CString reason;
            // Without a handler, or when the handler returns false, the step fails. The reason
            // given is the error box's text if there was one, then the handler's own reason, then
            // the general sentence. An error box fails the step even if the handler returned true.
            const bool taken = m_viewHandler && m_viewHandler(action, reason);
            if (!errorBox.IsEmpty() || !taken) {
                error = Where(action.line, !errorBox.IsEmpty() ? errorBox.GetString()
                                           : reason.IsEmpty()  ? L"no view took this action"
                                                               : reason.GetString());
                done = false;
                break;
            }
            continue;
        }
        // Answer lines end here: they were queued above and do nothing until a later step asks.
        // Leftovers are not checked after polygon, mark, wait or view actions, so an answer may
        // stand before such a line and still serve the next command.
        if (action.kind != Action::Command)
            continue;
        app.OnCommand(action.command);
        if (!errorBox.IsEmpty()) {
            error = Where(action.line, errorBox.GetString());
            done = false;
            break;
        }
        // Answers given before a command are for its questions.
        if (const unsigned line = unused()) {
            error = Where(line, L"no question took this answer");
            done = false;
            break;
        }
    }
    // Catches answers that follow the last command. `done` is tested so that the error of a step
    // that has already failed is not overwritten by a leftover answer.
    if (const unsigned line = unused(); done && line != 0) {
        error = Where(line, L"no question took this answer");
        done = false;
    }
    // The saved hooks may be moved from now, because the lambdas that refer to them are replaced
    // by these same calls.
    CKestrimDoc::InstallPastePolygonQuestion(std::move(previousPaste));
    CKestrimDoc::InstallCommitDialog(std::move(previousDialog));
    platform::SetSaveFileHook(std::move(previousSave));
    platform::SetOpenFileHook(std::move(previousOpen));
    platform::SetMessageBoxHook(std::move(previousBox));
    return done;
}
