#pragma once
// Command tables of our document/view layer. Every object that handles
// menu, toolbar or accelerator commands keeps a command table: command
// number -> handler, plus an optional enabling handler. A CCommandRoute asks
// the active view, its document, the main frame and the application in
// turn; a command nobody handles is shown disabled.

#include <QString>

#include <functional>
#include <vector>

// What an enabling handler may say about one command.
class CCmdUI {
public:
    explicit CCmdUI(int id) : m_nID(id) {}
    void Enable(bool on = true) { m_bEnabled = on; }
    void SetCheck(bool on = true) { m_bChecked = on; m_bCheckSet = true; }
    void SetText(const QString& text) { m_text = text; m_bTextSet = true; }

    int m_nID;
    bool m_bEnabled = false;
    bool m_bChecked = false;
    bool m_bCheckSet = false; // the handler spoke about a check mark
    QString m_text;
    bool m_bTextSet = false;
    bool m_bHandled = false; // some target has a handler for the command
};

class CCommandTarget {
public:
    using Handler = std::function<void(int id)>;
    using Updater = std::function<void(CCmdUI& ui)>;

    virtual ~CCommandTarget() = default;

    // Runs the handler of command id; false when this target has none.
    virtual bool OnCommand(int id);
    // Asks the enabling handler of command id (enabled when the target has a
    // handler but no enabling handler); false when this target has no handler.
    virtual bool OnUpdateCommand(CCmdUI& ui);
    bool HasCommand(int id) const;

protected:
    void AddCommand(int id, Handler handler, Updater update = {});
    void AddCommandRange(int first, int last, Handler handler, Updater update = {});

private:
    struct Entry {
        int first;
        int last;
        Handler handler;
        Updater update;
    };
    const Entry* Find(int id) const;
    std::vector<Entry> m_commands;
};
