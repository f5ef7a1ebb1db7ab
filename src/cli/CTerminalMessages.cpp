/*
 * Prints messages and questions on stderr and returns the button code that stands for the answer.
 * Show makes the item name readable, then prints, answers by policy, asks through Ask or falls
 * back to refusing. PrintReason raises a file-wide flag that ReasonShown reports, while Note
 * prints alike without raising it. These two and Ask clear the progress bar before they write. A
 * second file-wide variable holds the handler built last, for Current.
 */
#include "cli/CTerminalMessages.h"

#include "calctext/CalcCharset.h"
#include "cli/CTerminalProgress.h"
#include "cli/CliText.h"
#include "cli/Signals.h"
#include "platform/StringTable.h"
#include "platform/MessageIds.h"

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

bool g_reasonShown = false;
CTerminalMessages* g_current = nullptr;

bool IsBlankAt(const std::string& text, size_t i, size_t* width)
{
    if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
        *width = 1;
        return true;
    }
    // U+00A0 NO-BREAK SPACE.
    if (i + 1 < text.size() && static_cast<unsigned char>(text[i]) == 0xC2 &&
        static_cast<unsigned char>(text[i + 1]) == 0xA0) {
        *width = 2;
        return true;
    }
    return false;
}

std::string Trim(const std::string& text)
{
    size_t start = 0, width = 0;
    while (start < text.size() && IsBlankAt(text, start, &width))
        start += width;
    size_t end = text.size();
    while (end > start) {
        size_t i = end - 1;
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            // Both bytes of a no-break space go together, and only if both lie after start, so no
            // half character remains.
            end = i;
        } else if (end - start >= 2 && static_cast<unsigned char>(text[end - 2]) == 0xC2 &&
                   static_cast<unsigned char>(text[end - 1]) == 0xA0) {
            end -= 2;
        } else {
            break;
        }
    }
    return text.substr(start, end - start);
}

} // namespace

bool ReadAnswerLine(std::string& line)
{
    line.clear();
    for (;;) {
        char c;
        // Reading one byte at a time leaves whatever follows the line end in the input for the
        // next call.
        ssize_t n = ::read(STDIN_FILENO, &c, 1);
        if (n == 1) {
            if (c == '\n')
                return true;
            line += c;
            continue;
        }
        // A read broken off by a signal is repeated unless Interrupted reports that the run should
        // end.
        if (n < 0 && errno == EINTR && !Interrupted())
            continue;
        // A last line without a line end still counts as an answer; an end of input with nothing
        // read, or an error, gives false.
        return n == 0 && !line.empty();
    }
}

void PrintReason(const std::string& text)
{
    CTerminalProgress::BreakLine();
    std::fprintf(stderr, "vx380cli: %s\n", text.c_str());
    std::fflush(stderr);
    g_reasonShown = true;
}

void Note(const std::string& text)
{
    CTerminalProgress::BreakLine();
    std::fprintf(stderr, "vx380cli: %s\n", text.c_str());
    std::fflush(stderr);
}

bool ReasonShown()
{
    return g_reasonShown;
}

void ResetReasonShown()
{
    g_reasonShown = false;
}

CTerminalMessages::CTerminalMessages() : m_interactive(::isatty(STDIN_FILENO) == 1)
{
    g_current = this;
}

CTerminalMessages::~CTerminalMessages()
{
    // A handler built later may have taken the place, and its registration must stay.
    if (g_current == this)
        g_current = nullptr;
}

CTerminalMessages* CTerminalMessages::Current()
{
    return g_current;
}

std::string CTerminalMessages::OneLine(const std::string& text)
{
    // "First line: second; third" reads as one sentence on a terminal.
    std::string result;
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string line = Trim(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (!line.empty()) {
            // Only the first join depends on punctuation: the lines "Failed", "disk" and "port"
            // become "Failed: disk; port", but "Failed." is followed by a plain space. With one
            // line taken, result is not empty and back() is valid.
            if (lines == 1) {
                char last = result.back();
                result += last == ':' || last == '.' || last == '?' || last == '!' ? " " : ": ";
            } else if (lines > 1) {
                result += "; ";
            }
            result += line;
            ++lines;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return result;
}

std::string CTerminalMessages::ShowNames(long id, const std::string& text) const
{
    if (id != kMsgOverwrite)
        return text;
    // The item name in the question is in calculator characters.
    std::string format = LoadString(id);
    // The format is split around its %s to cut the name back out of the finished text: "Replace
    // %s?" and "Replace ab?" leave "ab".
    size_t at = format.find("%s");
    if (at == std::string::npos)
        return text;
    std::string before = format.substr(0, at), after = format.substr(at + 2);
    // The length test keeps the two parts from overlapping and the subtractions from wrapping
    // below zero. A text that does not fit the format is shown unchanged.
    if (text.size() < before.size() + after.size() || text.compare(0, before.size(), before) != 0 ||
        text.compare(text.size() - after.size(), after.size(), after) != 0)
        return text;
    std::string name = text.substr(before.size(), text.size() - before.size() - after.size());
    return before + CalcToUnicode(name, CodeOf(m_nameFamily)) + after;
}

int CTerminalMessages::Show(MessageKind kind, long id, const std::string& raw, int buttons)
{
    std::string text = ShowNames(id, raw);
    if (kind != MessageKind::Question && buttons == MB_OK) {
        PrintReason(OneLine(text));
        return IDOK;
    }
    // A set policy answers before any terminal check, and through Note, so the answer does not
    // count as a reason shown.
    if (id == kMsgOverwrite && m_overwrite != Policy::Ask) {
        bool yes = m_overwrite == Policy::Yes;
        Note(OneLine(text) + " " + LoadText(yes ? "cli.answer.yes" : "cli.answer.no"));
        if (buttons == MB_OKCANCEL)
            return yes ? IDOK : IDCANCEL;
        return yes ? IDYES : IDNO;
    }
    if (id == kMsgOverwrite) {
        // This question is asked even when m_interactive is false. Only IDCANCEL sets the flag, so
        // a refusal under MB_YESNO, which is IDNO, leaves it alone.
        int answer = Ask(text, buttons);
        if (answer == IDCANCEL)
            m_overwriteCancelled = true;
        return answer;
    }
    if (m_interactive)
        return Ask(text, buttons);
    int careful = buttons == MB_YESNO ? IDNO : IDCANCEL;
    PrintReason(OneLine(text) + " " + LoadText(careful == IDNO ? "cli.notasked.no" : "cli.notasked.cancel"));
    return careful;
}

int CTerminalMessages::Ask(const std::string& text, int buttons)
{
    const char* choices = LoadText("cli.choices.yesnocancel");
    switch (buttons) {
    case MB_OK:
        choices = LoadText("cli.choices.ok");
        break;
    case MB_OKCANCEL:
        choices = LoadText("cli.choices.okcancel");
        break;
    case MB_YESNO:
        choices = LoadText("cli.choices.yesno");
        break;
    default:
        break;
    }
    for (;;) {
        CTerminalProgress::BreakLine();
        std::fprintf(stderr, "vx380cli: %s %s ", OneLine(text).c_str(), choices);
        std::fflush(stderr);
        std::string line;
        // With no more input the loop could not end, so the refusing button is returned (OK if it
        // is the only one). The line break closes the open prompt.
        if (!ReadAnswerLine(line)) {
            std::fprintf(stderr, "\n");
            if (buttons == MB_OK)
                return IDOK;
            return buttons == MB_YESNO ? IDNO : IDCANCEL;
        }
        // Answers that come from a pipe are not echoed by a terminal.
        if (!::isatty(STDIN_FILENO))
            std::fprintf(stderr, "%s\n", line.c_str());
        std::string answer = Trim(line);
        // The OR with 0x20 turns an ASCII capital into its small letter, 'Y' (0x59) into 'y'
        // (0x79). An empty answer becomes '\0', which matches no choice, so the question is put
        // again unless OK is the only button.
        char c = answer.empty() ? '\0' : static_cast<char>(answer[0] | 0x20);
        if (buttons == MB_OK)
            return IDOK;
        if (c == 'y' || c == 'a' || c == 'o')  // yes, "ano", OK
            return buttons == MB_OKCANCEL ? IDOK : IDYES;
        // No is not on offer with OK and Cancel, so "n" leads to the question again there.
        if (c == 'n' && buttons != MB_OKCANCEL)
            return IDNO;
        if (c == 'c' || c == 's')  // cancel, "storno"
            return buttons == MB_YESNO ? IDNO : IDCANCEL;
    }
}
