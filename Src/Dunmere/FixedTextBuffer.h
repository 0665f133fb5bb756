#pragma once
// CFixedTextBuffer: a wide text of at most N - 1 characters in place, for composing messages and
// reports of bounded size. Assigning starts the text anew; appending copies characters until the
// source ends or the buffer is full and drops the rest without notice. The text is always
// terminated. No allocation, no threads.

#include <cstddef>
#include <cwchar>

template <std::size_t N>
class CFixedTextBuffer {
    static_assert(N >= 1, "room for the terminator");

public:
    static constexpr std::size_t kCapacity = N - 1;

    CFixedTextBuffer() = default;
    explicit CFixedTextBuffer(const wchar_t* text) { append(text); }

    CFixedTextBuffer& operator=(const wchar_t* text) {
        clear();
        return append(text);
    }
    CFixedTextBuffer& operator+=(const wchar_t* text) { return append(text); }

    // A null source appends nothing.
    CFixedTextBuffer& append(const wchar_t* text) {
        if (text == nullptr)
            return *this;
        while (m_length < kCapacity && *text != L'\0')
            m_text[m_length++] = *text++;
        m_text[m_length] = L'\0';
        return *this;
    }
    // At most `count` characters of the source.
    CFixedTextBuffer& append(const wchar_t* text, std::size_t count) {
        if (text == nullptr)
            return *this;
        for (std::size_t i = 0; i < count && m_length < kCapacity && text[i] != L'\0'; ++i)
            m_text[m_length++] = text[i];
        m_text[m_length] = L'\0';
        return *this;
    }

    void clear() {
        m_length = 0;
        m_text[0] = L'\0';
    }
    const wchar_t* c_str() const { return m_text; }
    operator const wchar_t*() const { return m_text; }
    std::size_t length() const { return m_length; }
    bool empty() const { return m_length == 0; }
    bool full() const { return m_length == kCapacity; }

private:
    wchar_t m_text[N] = {};
    std::size_t m_length = 0;
};
