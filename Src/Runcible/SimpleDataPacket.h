#pragma once
// Packets that carry requests and results between a worker thread and the main thread outside the
// trains: CSimpleDataPacket (a number, a key and an owned byte buffer), CSimpleCallbackDataPacket
// (plus the function that receives it on the other thread) and CSimpleParameterPacket, a view that
// lays a small record of floats, integers and a text into a packet's buffer. Packets are copied
// into queues and never shared between threads.

#include "platform/core/CString.h"

#include <cstdint>
#include <functional>
#include "Runcible/RuncibleExport.h"

class RUNCIBLE_EXPORT CSimpleDataPacket {
public:
    CSimpleDataPacket();
    // A buffer of `length` bytes copied from `bytes`; length 0 takes the narrow string with its
    // terminator. Null bytes: no buffer.
    CSimpleDataPacket(long number, void const* bytes, unsigned int length = 0);
    // The wide string with its terminator; null: no buffer.
    CSimpleDataPacket(long number, wchar_t const* text);
    CSimpleDataPacket(long number, int key);
    CSimpleDataPacket(CSimpleDataPacket const& other);
    CSimpleDataPacket& operator=(CSimpleDataPacket const& other);
    virtual ~CSimpleDataPacket();

    // The buffer only grows; length 0 means the narrow string's length plus terminator; null
    // bytes free the buffer.
    void SetData(void const* bytes, unsigned int length);
    void SetStrArg(char const* text, unsigned int length = 0) { SetData(text, length); }
    void SetStrArg(wchar_t const* text);
    // Makes the capacity at least n; a new buffer does not keep the old content.
    void AdjustStrArgBuffer(unsigned int n);

    long NumArg() const { return m_numArg; }
    int KeyArg() const { return m_keyArg; }
    void SetNumArg(long number) { m_numArg = static_cast<int32_t>(number); }
    void SetKeyArg(int key) { m_keyArg = key; }
    unsigned char* Data() { return m_data; }
    unsigned char const* Data() const { return m_data; }
    char const* StrArg() const { return reinterpret_cast<char const*>(m_data); }
    wchar_t const* WStrArg() const { return reinterpret_cast<wchar_t const*>(m_data); }
    // The capacity of the buffer, which may exceed the data stored last.
    unsigned int DataLen() const { return m_dataLen; }

private:
    void FreeData();

    int32_t m_numArg;
    int32_t m_keyArg;
    unsigned char* m_data;
    uint32_t m_dataLen;
};

class RUNCIBLE_EXPORT CSimpleCallbackDataPacket : public CSimpleDataPacket {
public:
    using Delegate = std::function<void(CSimpleDataPacket const&)>;

    CSimpleCallbackDataPacket() = default;
    CSimpleCallbackDataPacket(CSimpleCallbackDataPacket const& other) = default;
    CSimpleCallbackDataPacket(Delegate delegate, long number, void const* bytes, unsigned int length = 0);
    CSimpleCallbackDataPacket(Delegate delegate, CSimpleDataPacket const& packet);
    CSimpleCallbackDataPacket& operator=(CSimpleCallbackDataPacket const& other);

    void SetDelegate(Delegate const& delegate);
    Delegate GetDelegate() const { return m_delegate; }
    // Calls the delegate with this packet; nothing without one.
    void CallDelegate() const;

private:
    Delegate m_delegate;
};

// Record in the buffer: F, I, C (one byte each), F floats, I 32-bit integers, then a text area
// of 2 × C bytes holding a narrow or a UTF-16 string of at most C − 1 characters.
class RUNCIBLE_EXPORT CSimpleParameterPacket {
public:
    // Writing view: sizes and zero-fills the record in `target`.
    CSimpleParameterPacket(CSimpleDataPacket& target, unsigned char floats, unsigned char ints, unsigned char textLen);
    // Reading view.
    explicit CSimpleParameterPacket(CSimpleDataPacket const& source);
    CSimpleParameterPacket(CSimpleParameterPacket const& other) = default;
    CSimpleParameterPacket& operator=(CSimpleParameterPacket const& other) = default;
    virtual ~CSimpleParameterPacket() = default;

    // A buffer too short for the record its counts announce is viewed as an empty record.
    void AttachTo(CSimpleDataPacket const& source);

    long NumArg() const;
    int KeyArg() const;
    void SetNumArg(long number);
    void SetKeyArg(int key);

    // Indices are not checked: they must be below the counts.
    float FValue(unsigned int index) const;
    int IValue(unsigned int index) const;
    float const* FValues() const { return m_floats; }
    int32_t const* IValues() const { return m_ints; }
    unsigned int NFloats() const { return m_nFloats; }
    unsigned int NInts() const { return m_nInts; }
    void SetFloat(unsigned int index, float value);
    void SetInt(unsigned int index, int value);

    // Cut at C − 1 characters; nothing for a reading view or without a text area.
    void SetText(char const* text);
    void SetText(wchar_t const* text);
    // "" when the record has no properly terminated text.
    char const* Text() const;
    CString WText() const;
    CString TText() const { return WText(); }

    CSimpleDataPacket const* Content() const { return m_target ? m_target : m_source; }

private:
    bool TextTerminated() const;

    CSimpleDataPacket* m_target;
    CSimpleDataPacket const* m_source;
    float* m_floats;
    uint8_t m_nFloats;
    int32_t* m_ints;
    uint8_t m_nInts;
    char* m_text;
    char16_t* m_wtext;
    uint8_t m_textLen;
};
