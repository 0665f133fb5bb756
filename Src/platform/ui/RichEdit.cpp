// The rich edit control over a QTextEdit, with the reader of the RTF subset that fills it.

#include "platform/ui/RichEdit.h"

#include "platform/core/CodePage.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/ViewPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <cwctype>
#include <map>
#include <memory>

namespace platform::ui {

namespace {

// Turns RTF into runs of equally formatted text, shows them in a QTextEdit and prints the
// document. Text that begins as RTF goes through ReadRtf, where RtfReader walks it once with a
// stack of states, and Fuellen writes the runs into the document; other text goes in plain.
// RunsVon leads back from the document to runs. GetRuns and OnPrint reach the document through
// RunOnGuiThread. RtfReader resolves fonts and colours as it emits text, so the tables have to
// come before the text that uses them.
enum class RtfDestination {
    Text,
    Fonts,
    ColourTable,
    Skip
};

// What a group can change and its closing brace undoes. The 24 half-points are 12 points; font,
// colour and highlight are table numbers that Emit resolves.
struct RtfState {
    bool bold = false;
    bool italic = false;
    int halfPoints = 24;
    int font = 0;
    int colour = 0;
    int highlight = 0;
    RtfDestination destination = RtfDestination::Text;
};

class RtfReader {
public:
    explicit RtfReader(const CString& rtf) : m_rtf(rtf) {}

    // Every branch moves m_pos on, so the loop ends. In {\b Hi} there, the brace saves the state,
    // \b sets bold, Hi becomes a bold run, and the closing brace brings the saved state back for
    // the rest.
    std::vector<RichTextRun> Read() {
        RtfState st;
        std::vector<RtfState> stack;
        const int n = m_rtf.GetLength();
        for (m_pos = 0; m_pos < n;) {
            const wchar_t c = m_rtf[m_pos];
            if (c == L'{') {
                stack.push_back(st);
                ++m_pos;
            } else if (c == L'}') {
                // Stores a last font name that lacks its semicolon; after a semicolon the name is
                // empty and nothing happens.
                if (st.destination == RtfDestination::Fonts)
                    EndFont();
                // A closing brace too many leaves the state as it is.
                if (!stack.empty()) {
                    st = stack.back();
                    stack.pop_back();
                }
                ++m_pos;
            } else if (c == L'\\') {
                ControlWord(st);
            } else {
                ++m_pos;
                if (c != L'\r' && c != L'\n')
                    Character(st, c);
            }
        }
        return m_runs;
    }

private:
    void Character(const RtfState& st, wchar_t c) {
        switch (st.destination) {
        case RtfDestination::Text: Emit(st, CString(c)); break;
        case RtfDestination::Fonts:
            if (c == L';')
                EndFont();
            else
                m_fontName += c;
            break;
        case RtfDestination::ColourTable:
            if (c == L';') {
                // An entry without components means the default colour:
                // \colortbl;\red255\green0\blue0; gives CLR_INVALID at 0 and red at 1, so \cf1
                // picks red.
                m_colours.push_back(m_colourSet ? RGB(m_red, m_green, m_blue) : CLR_INVALID);
                m_red = m_green = m_blue = 0;
                m_colourSet = false;
            }
            break;
        case RtfDestination::Skip: break;
        }
    }

    void EndFont() {
        // Without a number there is no key for the name. It is emptied either way, or the next
        // font's name would be appended to it.
        if (m_fontNumber >= 0 && !m_fontName.IsEmpty())
            m_fonts[m_fontNumber] = m_fontName.Trim();
        m_fontName.Empty();
    }

    void Emit(const RtfState& st, const CString& text) {
        RichTextRun run;
        run.bold = st.bold;
        run.italic = st.italic;
        run.halfPoints = st.halfPoints;
        const auto font = m_fonts.find(st.font);
        run.face = font != m_fonts.end() ? font->second : CString();
        run.colour = Colour(st.colour);
        run.highlight = Colour(st.highlight);
        // Body text arrives a character at a time; joining it to a last run of the same format
        // keeps Hello one run instead of five.
        if (!m_runs.empty()) {
            RichTextRun& last = m_runs.back();
            if (last.bold == run.bold && last.italic == run.italic && last.halfPoints == run.halfPoints &&
                last.face == run.face && last.colour == run.colour && last.highlight == run.highlight) {
                last.text += text;
                return;
            }
        }
        run.text = text;
        m_runs.push_back(run);
    }

    // Index 0, a negative number and one beyond the table all mean no colour.
    COLORREF Colour(int index) const {
        return index > 0 && index < static_cast<int>(m_colours.size()) ? m_colours[static_cast<size_t>(index)]
                                                                       : CLR_INVALID;
    }

    // Enters with m_pos on the backslash and leaves it behind what was consumed. For \fs28 Text it
    // reads the word fs and the value 28, swallows one space and stops at the T.
    void ControlWord(RtfState& st) {
        const int n = m_rtf.GetLength();
        ++m_pos;
        if (m_pos >= n)
            return;
        const wchar_t c = m_rtf[m_pos];
        // Escaped braces and backslashes are text, so they must not reach the group handling in
        // Read.
        if (c == L'\\' || c == L'{' || c == L'}') {
            ++m_pos;
            Character(st, c);
            return;
        }
        if (c == L'\'') {
            const int code = Hex(m_pos + 1);
            // Passes the quote and two digits. Near the end this can go beyond the string, which
            // the m_pos < n tests allow for.
            m_pos += 3;
            if (code >= 0) {
                const char byte = static_cast<char>(code);
                const std::wstring wide = platform::Cp1252ToWide(std::string_view(&byte, 1));
                if (!wide.empty())
                    Character(st, wide[0]);
            }
            return;
        }
        if (c == L'*') {
            ++m_pos;
            // The content is dropped unless a later word sets another destination; the closing
            // brace restores the state from before the group.
            st.destination = RtfDestination::Skip;
            return;
        }
        if (!std::iswalpha(c)) {
            ++m_pos;
            if (c == L'~')
                Character(st, L'\u00A0');
            return;
        }
        CString word;
        while (m_pos < n && std::iswalpha(m_rtf[m_pos]))
            word += m_rtf[m_pos++];
        bool hasValue = false;
        int value = 0;
        bool negative = false;
        if (m_pos < n && m_rtf[m_pos] == L'-') {
            negative = true;
            ++m_pos;
        }
        while (m_pos < n && std::iswdigit(m_rtf[m_pos])) {
            hasValue = true;
            value = value * 10 + (m_rtf[m_pos++] - L'0');
        }
        if (negative)
            value = -value;
        // One space ends the control word and is no text; a second one would be.
        if (m_pos < n && m_rtf[m_pos] == L' ')
            ++m_pos;
        Word(st, word, hasValue, value);
    }

    // Gives -1 for a bad digit or when fewer than two characters are left; e9 gives 14 * 16 + 9 =
    // 233.
    int Hex(int at) const {
        if (at + 1 >= m_rtf.GetLength())
            return -1;
        auto digit = [](wchar_t h) {
            if (h >= L'0' && h <= L'9')
                return h - L'0';
            if (h >= L'a' && h <= L'f')
                return h - L'a' + 10;
            if (h >= L'A' && h <= L'F')
                return h - L'A' + 10;
            return -1;
        };
        const int hi = digit(m_rtf[at]), lo = digit(m_rtf[at + 1]);
        return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    }

    // Words that set a destination are tested first, whatever the state; after them table words
    // count inside their table, and formatting only in body text. So \f0 numbers a font inside the
    // font table and selects one outside it. Unknown words have no effect.
    void Word(RtfState& st, const CString& word, bool hasValue, int value) {
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasValue || value != 0;
        if (word == L"fonttbl")
            st.destination = RtfDestination::Fonts;
        else if (word == L"colortbl")
            st.destination = RtfDestination::ColourTable;
        else if (word == L"stylesheet" || word == L"info" || word == L"pict" || word == L"header" ||
                 word == L"footer" || word == L"object")
            st.destination = RtfDestination::Skip;
        else if (st.destination == RtfDestination::Fonts && word == L"f")
            m_fontNumber = value;
        else if (st.destination == RtfDestination::ColourTable &&
                 (word == L"red" || word == L"green" || word == L"blue")) {
            (word == L"red" ? m_red : word == L"green" ? m_green : m_blue) = value & 0xFF;
            // Tells black, given as three zeros, from an entry without components.
            m_colourSet = true;
        } else if (st.destination != RtfDestination::Text)
            return;
        else if (word == L"par")
            Character(st, L'\n');
        else if (word == L"line")
            Character(st, L'\u2028');
        else if (word == L"tab")
            Character(st, L'\t');
        else if (word == L"b")
            st.bold = on;
        else if (word == L"i")
            st.italic = on;
        else if (word == L"f")
            st.font = value;
        else if (word == L"fs")
            st.halfPoints = hasValue ? value : 24;
        else if (word == L"cf")
            st.colour = value;
        else if (word == L"highlight")
            st.highlight = value;
        else if (word == L"plain")
            st = RtfState{false, false, 24, st.font, 0, 0, st.destination};
        else if (word == L"u") {
            Character(st, static_cast<wchar_t>(value < 0 ? value + 65536 : value));
            SkipReplacement();
        }
    }

    // The one replacement character after \uN: a plain character or an \'hh.
    void SkipReplacement() {
        if (m_pos >= m_rtf.GetLength())
            return;
        if (m_rtf[m_pos] == L'\\' && m_pos + 1 < m_rtf.GetLength() && m_rtf[m_pos + 1] == L'\'')
            m_pos += 4;
        else if (m_rtf[m_pos] != L'\\' && m_rtf[m_pos] != L'{' && m_rtf[m_pos] != L'}')
            ++m_pos;
    }

    // The caller's string, not a copy: it has to live until Read is done.
    const CString& m_rtf;
    int m_pos = 0;
    std::vector<RichTextRun> m_runs;
    std::map<int, CString> m_fonts;
    int m_fontNumber = -1;
    CString m_fontName;
    std::vector<COLORREF> m_colours;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colourSet = false;
};

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Replaces the whole document. A line feed in a run starts a new block, while U+2028 stays inside
// its block as a soft line break.
void Fuellen(QTextDocument& doc, const std::vector<RichTextRun>& runs) {
    doc.clear();
    QTextCursor cursor(&doc);
    for (const RichTextRun& run : runs) {
        QTextCharFormat format;
        format.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(run.italic);
        format.setFontPointSize(run.halfPoints / 2.0);
        if (!run.face.IsEmpty())
            format.setFontFamilies({ToQString(run.face)});
        // CLR_INVALID leaves the property unset, so the default text colour applies and RunsVon
        // finds no colour to read.
        if (run.colour != CLR_INVALID)
            format.setForeground(ToQColor(run.colour));
        if (run.highlight != CLR_INVALID)
            format.setBackground(ToQColor(run.highlight));
        QString text = ToQString(run.text);
        int start = 0;
        // Goes up to size() itself to insert the piece after the last line feed: for "a\nb" it
        // inserts a at i = 1, starts a block, and inserts b at i = 3.
        for (int i = 0; i <= text.size(); ++i) {
            if (i < text.size() && text[i] != QLatin1Char('\n'))
                continue;
            cursor.insertText(text.mid(start, i - start).replace(QChar(0x2028), QChar::LineSeparator), format);
            if (i < text.size())
                cursor.insertBlock(QTextBlockFormat(), format);
            start = i + 1;
        }
    }
}

// A block break belongs to no fragment, so it comes back as a run of its own: paragraphs a and b
// give the three runs a, line feed, b.
std::vector<RichTextRun> RunsVon(const QTextDocument& doc) {
    std::vector<RichTextRun> runs;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            RichTextRun run;
            run.text = FromQString(f.text());
            run.bold = format.fontWeight() >= QFont::Bold;
            run.italic = format.fontItalic();
            // Adding 0.5 rounds to the nearest: 10.5 points give 21.5, cut to 21. A fragment
            // without a point size gives 0.
            run.halfPoints = static_cast<int>(format.fontPointSize() * 2 + 0.5);
            const QStringList families = format.fontFamilies().toStringList();
            run.face = families.isEmpty() ? CString() : FromQString(families.front());
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                run.colour = RGB(format.foreground().color().red(), format.foreground().color().green(),
                                 format.foreground().color().blue());
            if (format.hasProperty(QTextFormat::BackgroundBrush))
                run.highlight = RGB(format.background().color().red(), format.background().color().green(),
                                    format.background().color().blue());
            runs.push_back(run);
        }
        if (block.next().isValid())
            runs.push_back(RichTextRun{L"\n", false, false, 24, CString(), CLR_INVALID, CLR_INVALID});
    }
    return runs;
}

// The mark has to stand at the very start; a blank before it makes the whole text plain.
bool IstRtf(const QString& text) { return text.startsWith(QLatin1String("{\\rtf")); }

// m_edit turns null by itself when Qt deletes the widget, hence the tests before its use.
class RichEditPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    QTextEdit* Edit() const { return m_edit; }

protected:
    bool NativePaint() const override { return true; }
    QWidget* ClientWidget() const override { return m_edit ? m_edit->viewport() : m_widget.data(); }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        m_edit = new QTextEdit(parent);
        m_edit->setReadOnly(cs.style & ES_READONLY);
        // Has to follow the assignment of m_edit, since ApplyText returns early while that is
        // null.
        ApplyText(ToQString(cs.lpszName));
        return m_edit;
    }

    void ApplyStyle(DWORD style) override {
        if (m_edit)
            m_edit->setReadOnly(style & ES_READONLY);
    }

    void ApplyText(const QString& text) override {
        if (!m_edit)
            return;
        if (IstRtf(text))
            Fuellen(*m_edit->document(), ReadRtf(FromQString(text)));
        else
            m_edit->setPlainText(text);
    }

    // A paragraph end is reported as a single carriage return. A soft line break reads the same,
    // because toPlainText turns it into a line feed too.
    bool TextFromWidget(QString* text) const override {
        if (!m_edit)
            return false;
        *text = m_edit->toPlainText().replace(QLatin1Char('\n'), QLatin1Char('\r'));
        return true;
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        if (message == EM_SETREADONLY && m_edit) {
            m_edit->setReadOnly(wParam != 0);
            *result = TRUE;
            return true;
        }
        return WndPeer::ControlMessage(message, wParam, lParam, result);
    }

private:
    QPointer<QTextEdit> m_edit;
};

const bool g_richEditRegistered = [] {
    RegisterControlClass(RICHEDIT_CLASS, &MakePeer<RichEditPeer>, &MakeAutoDelete<CRichEditCtrl>);
    return true;
}();

// Gives back fallback when the handle has no rich edit peer. The lambda captures locals by
// reference, so it has to be finished when RunOnGuiThread returns.
template <class R>
R MitDokument(HWND hwnd, R fallback, const std::function<R(QTextDocument&)>& fn) {
    R result = fallback;
    RunOnGuiThread([&] {
        if (auto* peer = dynamic_cast<RichEditPeer*>(PeerOf(hwnd)); peer && peer->Edit())
            result = fn(*peer->Edit()->document());
    });
    return result;
}

}  // namespace

std::vector<RichTextRun> ReadRtf(const CString& rtf) { return RtfReader(rtf).Read(); }

}  // namespace platform::ui

// ---- CRichEditCtrl ----

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

CRichEditCtrl::CRichEditCtrl() { (void)platform::ui::g_richEditRegistered; }

BOOL CRichEditCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(RICHEDIT_CLASS, L"", dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

BOOL CRichEditCtrl::SetReadOnly(BOOL bReadOnly) {
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly), 0));
}

CString CRichEditCtrl::GetPlainText() const {
    CString text;
    GetWindowText(text);
    return text;
}

std::vector<RichTextRun> CRichEditCtrl::GetRuns() const {
    return platform::ui::MitDokument<std::vector<RichTextRun>>(
        m_hWnd, {}, [](QTextDocument& doc) { return platform::ui::RunsVon(doc); });
}

// ---- CRichEditView ----

IMPLEMENT_DYNCREATE(CRichEditView, CCtrlView)

CRichEditView::CRichEditView() : CCtrlView(RICHEDIT_CLASS, AFX_WS_DEFAULT_VIEW | WS_VSCROLL | ES_MULTILINE) {
    (void)platform::ui::g_richEditRegistered;
}

// The handle is the view's own, lent by GetRichEditCtrl; m_edit is destroyed after this body and
// must not hold it then.
CRichEditView::~CRichEditView() { m_edit.m_hWnd = nullptr; }

CRichEditCtrl& CRichEditView::GetRichEditCtrl() const {
    // Refreshed at each call, since the view object can exist before its window does.
    m_edit.m_hWnd = m_hWnd;
    return m_edit;
}

void CRichEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    auto dc = platform::ui::LookupDc(pDC->GetSafeHdc());
    QPainter* painter = dc ? dc->Painter() : nullptr;
    if (!painter || !pInfo)
        return;
    const double dpi = dc->DpiX();
    // 1440 twips make an inch: at 600 dpi a margin of 720 twips is 720 * 600 / 1440 = 300 pixels.
    auto device = [dpi](int twips) { return static_cast<int>(twips * dpi / 1440.0); };
    const CRect& draw = pInfo->m_rectDraw;
    const QRect area(draw.left + device(m_margins.left), draw.top + device(m_margins.top),
                     draw.Width() - device(m_margins.left + m_margins.right),
                     draw.Height() - device(m_margins.top + m_margins.bottom));
    platform::ui::RunOnGuiThread([&] {
        auto* peer = dynamic_cast<platform::ui::RichEditPeer*>(platform::ui::PeerOf(m_hWnd));
        if (!peer || !peer->Edit())
            return;
        // Works on a clone, because the paint device and page size set below would lay out the
        // text on screen anew.
        std::unique_ptr<QTextDocument> doc(peer->Edit()->document()->clone());
        // Makes the layout measure fonts at the resolution of the device printed on, not of the
        // screen.
        doc->documentLayout()->setPaintDevice(painter->device());
        doc->setPageSize(QSizeF(area.width(), area.height()));
        painter->save();
        // area is in device pixels, so a transform left on the painter would scale or shift it
        // again; restore brings that transform back.
        painter->resetTransform();
        painter->setClipRect(area);
        painter->translate(area.topLeft());
        doc->drawContents(painter, QRectF(0, 0, area.width(), area.height()));
        painter->restore();
    });
}
