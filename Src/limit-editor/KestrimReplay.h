#pragma once
// CKestrimReplay: user actions read from a text file and run on the limit editor after its
// start, one a line: "command ID" runs a command; "file PATH", "answer ok|cancel|yes|no",
// "commit keep [COMMENT]|discard|cancel" and "paste ok OFFSET|cancel" answer the next file dialog,
// message box, commit dialog or paste question; "polygon ID" makes a polygon the current one;
// "cell ROW COLUMN TEXT" types into the table view and "drag X Y X Y [cancel]" drags the plot
// view's point at the first place to the second; "tree PATH" double-clicks the navigation tree's
// one item at the path of item texts separated by "/", from a top item or, after "*/", from an
// item at any depth (all three through the views' handler); "mark PATH" writes an empty file at
// PATH and "wait PATH" waits until a file is at PATH (at most kWaitMs), so that another program
// can act between two steps.
// Empty lines and lines starting with '#' are skipped. A line that cannot be done (an
// unknown word or command, an answer that no question took, a line after the exit, an error
// box that no answer was given for) stops the run with "FILE:LINE: reason".
//
// Threads: the main thread, after the start.

#include "limit-editor/KestrimDoc.h"

#include "platform/core/CString.h"

#include <functional>
#include <string>
#include <vector>
#include "limit-editor/KestrimEngineExport.h"

class CKestrimApp;

class KESTRIMENGINE_EXPORT CKestrimReplay {
public:
    // A file's bounds: longer files or lines are refused whole.
    static constexpr size_t kMaxBytes = 1 << 20;
    static constexpr size_t kMaxLineChars = 4096;
    // How long a replay's statements wait for another program's lock on the database file.
    static constexpr long kLockWaitMs = 2000;
    // How long "wait PATH" waits for its file.
    static constexpr long kWaitMs = 30000;

    struct Action {
        enum Kind {
            Command,
            File,
            Answer,
            Commit,
            Paste,
            Polygon,
            Cell,
            Drag,
            Tree,
            Mark,
            Wait
        };
        Kind kind = Command;
        unsigned line = 0;
        unsigned command = 0;
        CString path;
        int answer = 0;
        CKestrimDoc::CommitAnswer commit;
        // paste: the answer and its offset; cell: row, column and text; drag: from, to, cancelled;
        // tree: the item's path in the text; mark and wait: the file in `path`.
        bool pasteOk = false;
        float offset = 0.0f;
        unsigned row = 0, column = 0;
        CString text;
        float from[2] = {0.0f, 0.0f}, to[2] = {0.0f, 0.0f};
        bool cancel = false;
    };
    // Does a cell, drag or tree action in the windows; false when it cannot, with the reason
    // when the windows know one.
    using ViewHandler = std::function<bool(const Action&, CString& reason)>;
    void SetViewHandler(ViewHandler handler) { m_viewHandler = std::move(handler); }

    bool Load(const CString& file, CString& error);
    // The text of a file (UTF-8); `name` names it in the messages.
    bool Parse(const std::string& text, const CString& name, CString& error);
    // Runs every action; false with the reason of the first line that could not be done.
    bool Run(CKestrimApp& app, CString& error);

    const std::vector<Action>& Actions() const { return m_actions; }

private:
    CString Where(unsigned line, const wchar_t* reason) const;

    CString m_name;
    std::vector<Action> m_actions;
    ViewHandler m_viewHandler;
};
