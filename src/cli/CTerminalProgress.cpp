/*
 * Keeps one status line on stderr current while a transfer reports its range, position and text.
 * SetRange, SetPosition and SetText store their values and call Draw, which limits the pace and
 * prints what Render composes. The constructor starts deferring signals, Pump tells the transfer
 * whether to go on, and Finish ends the deferral. A file-wide pointer to the current progress lets
 * BreakLine clear the bar for other output.
 */
#include "cli/CTerminalProgress.h"

#include "calctext/CalcCharset.h"
#include "cli/Signals.h"
#include "platform/StringTable.h"

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

CTerminalProgress* g_current = nullptr;

using Clock = std::chrono::steady_clock;

// Code points, which is what a terminal shows for these texts.
size_t Columns(const std::string& utf8)
{
    size_t n = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string CutColumns(const std::string& utf8, size_t columns)
{
    size_t n = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
            // The cut falls just before the first character that no longer fits, so no UTF-8
            // sequence is split.
            if (n == columns)
                return utf8.substr(0, i);
            ++n;
        }
    }
    return utf8;
}

std::string Rate(double perSecond, const char* unit)
{
    char text[48];
    // Only bytes are scaled: 1536 gives "1.5 kB/s", while other units stay whole numbers.
    if (perSecond >= 1024.0 && unit[0] == 'B')
        std::snprintf(text, sizeof text, "%.1f kB/s", perSecond / 1024.0);
    else
        std::snprintf(text, sizeof text, "%.0f %s/s", perSecond, unit);
    return text;
}

int TerminalWidth()
{
    winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col >= 20)
        return size.ws_col;
    return 80;
}

} // namespace

CTerminalProgress::CTerminalProgress(bool draw) : m_draw(draw)
{
    g_current = this;
    DeferSignals(true);
}

CTerminalProgress::~CTerminalProgress()
{
    Finish();
    if (g_current == this)
        g_current = nullptr;
}

void CTerminalProgress::BreakLine()
{
    if (g_current)
        g_current->Erase();
}

void CTerminalProgress::SetRange(uint32_t low, uint32_t high)
{
    m_low = low;
    m_high = high;
    m_position = low;
    Draw(false);
}

void CTerminalProgress::SetPosition(uint32_t position)
{
    if (position != m_position) {
        // A new item starts its count again; what it counted still counts
        // for the rate.
        uint32_t moved = position > m_position ? position - m_position : position;
        // The first move only starts the clock; its amount is left out because the time it took is
        // unknown. From 0, the positions 100, 300 and 50 make the total 0, 200 and then 250, the
        // 50 being a new item's count.
        if (!m_counting && moved > 0) {
            m_counting = true;
            m_started = Clock::now();
        } else {
            m_total += moved;
        }
        m_position = position;
    }
    Draw(false);
}

void CTerminalProgress::SetText(const std::string& text)
{
    m_text = text;
    Draw(true);
}

void CTerminalProgress::SetDeadline(uint32_t ms)
{
    m_hasDeadline = ms != 0;
    m_deadline = Clock::now() + std::chrono::milliseconds(ms);
}

bool CTerminalProgress::Pump()
{
    if (Interrupted())
        return false;
    // Once set, m_timedOut stays set, so later calls return false too. An interrupt is tested
    // first and does not set it, so TimedOut tells the two causes apart.
    if (m_hasDeadline && Clock::now() >= m_deadline)
        m_timedOut = true;
    return !m_timedOut;
}

std::string CTerminalProgress::Render(int width) const
{
    bool units = m_form == ProgressCount::Units;
    const char* unit = units ? LoadText("cli.progress.units") : "B";

    // The first line is the program's own text, the rest names items in
    // calculator characters.
    std::string label;
    size_t start = 0;
    for (int line = 0; start <= m_text.size(); ++line) {
        size_t end = m_text.find('\n', start);
        std::string piece = m_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty() && piece.back() == '\r')
            piece.pop_back();
        if (!piece.empty()) {
            if (!label.empty())
                label += ' ';
            label += line == 0 ? piece : CalcToUnicode(piece, CodeOf(m_nameFamily));
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }

    std::string figures;
    char text[96];
    // A negative percent means there is none to show: the line then has no bar, and a count only
    // if the position is not 0.
    const long percent = ProgressPercent(m_low, m_high, m_position);
    if (percent >= 0) {
        std::snprintf(text, sizeof text, " %3ld%%  %u/%u %s", percent, m_position, m_high, unit);
        figures = text;
    } else if (m_position != 0) {
        std::snprintf(text, sizeof text, "  %u %s", m_position, unit);
        figures = text;
    }
    if (m_counting) {
        double seconds = std::chrono::duration<double>(Clock::now() - m_started).count();
        // The first moments give no usable rate, as the divisor is close to zero.
        if (seconds > 0.2)
            figures += "  " + Rate(static_cast<double>(m_total) / seconds, unit);
    }

    // The text keeps up to 30 columns, the bar takes what is left (10 to
    // 30 columns), then the text gets the rest.
    size_t room = static_cast<size_t>(width > 1 ? width - 1 : 1);
    size_t figureColumns = Columns(figures);
    if (percent >= 0) {
        size_t labelWanted = std::min<size_t>(Columns(label), 30);
        // The 3 stands for " [" and "]". At width 80 with 17 columns of figures and a label of 40,
        // the bar gets 79 - 17 - 30 - 3 = 29 columns, and 45 percent fills 45 * 29 / 100 = 13. The
        // comparison keeps the unsigned subtraction from wrapping.
        size_t spare = room > figureColumns + labelWanted + 3 ? room - figureColumns - labelWanted - 3 : 0;
        int bar = static_cast<int>(std::min<size_t>(std::max<size_t>(spare, 10), 30));
        int filled = static_cast<int>(percent * bar / 100);
        figures = " [" + std::string(static_cast<size_t>(filled), '#') +
                  std::string(static_cast<size_t>(bar - filled), '.') + "]" + figures;
        figureColumns = Columns(figures);
    }
    if (figureColumns >= room)
        return CutColumns(figures, room);
    return CutColumns(label, room - figureColumns) + figures;
}

void CTerminalProgress::Draw(bool force)
{
    if (!m_draw)
        return;
    Clock::time_point now = Clock::now();
    // An erased bar skips this wait, so it returns with the next call after a message.
    if (!force && m_shown && now - m_lastDraw < std::chrono::milliseconds(100))
        return;
    std::string line = Render(TerminalWidth());
    if (m_shown && line == m_lastLine)
        return;
    m_lastDraw = now;
    m_lastLine = line;
    std::fprintf(stderr, "\r\033[K%s", line.c_str());
    std::fflush(stderr);
    m_shown = true;
}

void CTerminalProgress::Erase()
{
    if (!m_shown)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    m_shown = false;
}

void CTerminalProgress::Finish()
{
    if (m_shown) {
        // Leave the last state of the bar on the screen.
        std::fprintf(stderr, "\n");
        std::fflush(stderr);
        m_shown = false;
    }
    // Deferral ends only after the line is closed, and a signal that came meanwhile then ends the
    // program here.
    DeferSignals(false);
    if (Interrupted())
        EndBySignal(true);
}
