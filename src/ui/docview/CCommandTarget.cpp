#include "ui/docview/CCommandTarget.h"

const CCommandTarget::Entry* CCommandTarget::Find(int id) const
{
    // The last entry for a number wins, so a derived class can replace a
    // handler its base registered.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
        if (id >= it->first && id <= it->last)
            return &*it;
    return nullptr;
}

bool CCommandTarget::HasCommand(int id) const
{
    return Find(id) != nullptr;
}

bool CCommandTarget::OnCommand(int id)
{
    const Entry* entry = Find(id);
    if (!entry)
        return false;
    // A copy: the handler may destroy this target (closing a document).
    Handler handler = entry->handler;
    if (handler)
        handler(id);
    return true;
}

bool CCommandTarget::OnUpdateCommand(CCmdUI& ui)
{
    const Entry* entry = Find(ui.m_nID);
    if (!entry)
        return false;
    ui.m_bHandled = true;
    ui.Enable(true);
    if (entry->update)
        entry->update(ui);
    return true;
}

void CCommandTarget::AddCommand(int id, Handler handler, Updater update)
{
    m_commands.push_back(Entry{id, id, std::move(handler), std::move(update)});
}

void CCommandTarget::AddCommandRange(int first, int last, Handler handler, Updater update)
{
    m_commands.push_back(Entry{first, last, std::move(handler), std::move(update)});
}
