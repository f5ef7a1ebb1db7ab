#pragma once
// The progress of a transfer on a terminal: one line on stderr, redrawn in
// place, with the transfer's text, a bar, the percentage, the count (bytes,
// or units while a group of lists travels) and the rate. Without a
// terminal nothing is drawn. While it counts, Ctrl+C (or SIGTERM) only sets
// a flag that Pump reports, so the link ends the transfer as the desktop
// program's "Storno" does: the port is closed (dropping DTR); Finish then
// ends the program by the signal, with nothing written (cli/Signals.h).

#include "platform/Progress.h"

#include <chrono>
#include <cstdint>
#include <string>

class CTerminalProgress : public IProgress {
public:
    // `draw` false: count and honour Ctrl+C, but draw nothing.
    explicit CTerminalProgress(bool draw);
    ~CTerminalProgress() override;
    CTerminalProgress(const CTerminalProgress&) = delete;
    CTerminalProgress& operator=(const CTerminalProgress&) = delete;

    void SetRange(uint32_t low, uint32_t high) override;
    void SetPosition(uint32_t position) override;
    void SetText(const std::string& text) override;
    void SetCountForm(ProgressCount form) override { m_form = form; }
    void SetNameFamily(ItemFamily family) override { m_nameFamily = family; }
    bool Pump() override;

    // Gives up (Pump false, as after Ctrl+C) once `ms` milliseconds have
    // passed from now; 0 never.
    void SetDeadline(uint32_t ms);
    bool TimedOut() const { return m_timedOut; }

    // Ends the bar's line (the transfer is over); after a signal, ends the
    // program.
    void Finish();

    // Clears the bar of the current progress (if one is drawn) so that a
    // message can be printed; the bar comes back on its next redraw.
    static void BreakLine();
    // The line as it would be drawn `width` columns wide (tests, redraw).
    std::string Render(int width) const;

private:
    void Draw(bool force);
    void Erase();

    bool m_draw;
    ProgressCount m_form = ProgressCount::Bytes;
    ItemFamily m_nameFamily = ItemFamily::C;
    uint32_t m_low = 0, m_high = 0, m_position = 0;
    std::string m_text;
    // Rate: everything counted since the first unit or byte moved.
    uint64_t m_total = 0;
    std::chrono::steady_clock::time_point m_started;
    bool m_counting = false;
    std::chrono::steady_clock::time_point m_lastDraw;
    bool m_shown = false;
    bool m_hasDeadline = false;
    bool m_timedOut = false;
    std::chrono::steady_clock::time_point m_deadline;
    std::string m_lastLine;
};
