#pragma once
// The row source and sink through which a sea is transferred to and from a database table.

#include "Bellcove/BellcoveExport.h"

#include <cstddef>
#include <vector>

class BELLCOVE_EXPORT CResSeaTableInterface {
public:
    CResSeaTableInterface();
    virtual ~CResSeaTableInterface();

    virtual bool StartTableSave() = 0;
    virtual void SaveNextLine(const wchar_t* name, const wchar_t* values, unsigned int listCounter) = 0;
    virtual void FinishTableSave() = 0;
    virtual bool StartTableRead() = 0;
    virtual bool ReadNextLine() = 0;
    virtual void FinishTableRead() = 0;

    const wchar_t* CurrentLineName() const { return m_name; }
    const wchar_t* CurrentLineVals() const { return m_values; }
    unsigned int CurrentLineListCounter() const { return m_listCounter; }

protected:
    // Copies name and values into the buffers without their leading white space and with every
    // single quote doubled; false for an empty name; empty values become one blank.
    bool PrepareLineValues(const wchar_t* name, const wchar_t* values);
    void SetCurrentListCounter(unsigned int counter) { m_listCounter = counter; }

    // A text buffer of the interface: derived classes fill it as a wchar_t array of its capacity.
    class TextBuffer {
    public:
        explicit TextBuffer(size_t capacity) : m_chars(capacity, L'\0') {}
        operator wchar_t*() { return m_chars.data(); }
        operator const wchar_t*() const { return m_chars.data(); }
        size_t Capacity() const { return m_chars.size(); }
        // At least `capacity` characters; the content is lost when the buffer grows.
        void Reserve(size_t capacity) {
            if (capacity > m_chars.size())
                m_chars.assign(capacity, L'\0');
        }

    private:
        std::vector<wchar_t> m_chars;
    };

    TextBuffer m_name{512};
    TextBuffer m_values{8192};
    unsigned int m_listCounter = 0;
};
