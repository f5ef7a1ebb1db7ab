#pragma once
// Records every message the code under test shows and answers questions
// from a script (first scripted answer first; OK / Yes when the script is
// empty). Installs itself for its lifetime.

#include "platform/Messages.h"

#include <deque>
#include <string>
#include <vector>

class CMessageRecorder : public CScopedMessageHandler {
public:
    struct Record {
        MessageKind kind;
        long id;
        std::string text;
        int buttons;
    };

    int Show(MessageKind kind, long id, const std::string& text, int buttons) override;

    void Answer(int button) { m_script.push_back(button); }
    const std::vector<Record>& Records() const { return m_records; }
    // The ids of all recorded messages, in order.
    std::vector<long> Ids() const;
    bool Saw(long id) const;
    void Clear() { m_records.clear(); }

private:
    std::deque<int> m_script;
    std::vector<Record> m_records;
};
