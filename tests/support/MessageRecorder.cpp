/*
 * Stores each message shown, then answers it from the front of the script or, without one, with
 * Yes or OK.
 */
#include "support/MessageRecorder.h"

int CMessageRecorder::Show(MessageKind kind, long id, const std::string& text, int buttons)
{
    m_records.push_back(Record{kind, id, text, buttons});
    if (!m_script.empty()) {
        // Each message takes an answer off the script, even one that offers no choice.
        int answer = m_script.front();
        m_script.pop_front();
        return answer;
    }
    return (buttons == MB_YESNO || buttons == MB_YESNOCANCEL) ? IDYES : IDOK;
}

std::vector<long> CMessageRecorder::Ids() const
{
    std::vector<long> ids;
    for (const auto& r : m_records)
        ids.push_back(r.id);
    return ids;
}

bool CMessageRecorder::Saw(long id) const
{
    for (const auto& r : m_records)
        if (r.id == id)
            return true;
    return false;
}
