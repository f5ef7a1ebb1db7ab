#pragma once
// A FIFO that hands out `start`, then `repeat` again and again until the
// reader goes away (an input without end, for every reader that comes), or
// with `repeat` empty `start` alone to the first reader.

#include <atomic>
#include <string>
#include <thread>

class CFifoFeeder {
public:
    CFifoFeeder(const std::string& path, std::string start, const std::string& repeat = std::string());
    ~CFifoFeeder();
    CFifoFeeder(const CFifoFeeder&) = delete;
    CFifoFeeder& operator=(const CFifoFeeder&) = delete;
    bool Made() const { return m_made; }

private:
    std::string m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::thread m_writer;
};
