#pragma once
// CCalcText: the small base of the short-lived text converters (token text,
// numbers of both model lines). It holds one byte string, which is either
// calculator bytes or text depending on what the derived converter did last.
// Lengths are plain ints: programs of the SYMBOLA RK line can exceed 32 KB.

#include <cstddef>
#include <cstdint>
#include <string>

class CCalcText {
public:
    CCalcText() = default;
    explicit CCalcText(std::string held) : m_held(std::move(held)) {}
    // Copies exactly `length` bytes, zero bytes included.
    CCalcText(const void* data, size_t length)
        : m_held(data ? std::string(static_cast<const char*>(data), length) : std::string()) {}
    virtual ~CCalcText() = default;

    // Length of the held string in bytes.
    virtual int GetLength() const { return static_cast<int>(m_held.size()); }
    // True when the held string is empty.
    virtual bool IsEmpty() const { return m_held.empty(); }
    // Clears the held string.
    virtual void Empty() { m_held.clear(); }

    // Pointer to the held bytes (not zero-terminated by contract; valid
    // until the next change of the object).
    const char* GetData() const { return m_held.data(); }
    // The held string itself.
    const std::string& GetString() const { return m_held; }

protected:
    std::string m_held;
};
