#pragma once
// What a transfer needs of its progress window.

#include <cstdint>
#include <string>

class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void SetRange(uint32_t low, uint32_t high) = 0;
    virtual void SetPosition(uint32_t position) = 0;
    virtual void SetText(const std::string& text) = 0;
    // Lets the front end handle its events; false once the user cancelled.
    virtual bool Pump() = 0;
};

// A progress that shows nothing and never cancels.
class CNullProgress : public IProgress {
public:
    void SetRange(uint32_t, uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetText(const std::string&) override {}
    bool Pump() override { return true; }
};
