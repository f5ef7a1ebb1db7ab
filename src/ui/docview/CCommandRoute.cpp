/*
 * Keeps an ordered list of command targets it does not own. Query stops at the first target that
 * answers, and Run asks Query first, then offers the command in the same order.
 */
#include "ui/docview/CCommandRoute.h"

#include "ui/docview/CRkDocument.h"
#include "ui/docview/CRkView.h"

CCommandRoute::CCommandRoute(CRkView* activeView)
{
    if (activeView) {
        m_targets.push_back(activeView);
        if (CRkDocument* document = activeView->GetDocument())
            m_targets.push_back(document);
    }
}

CCommandRoute& CCommandRoute::Then(CCommandTarget* target)
{
    if (target)
        m_targets.push_back(target);
    return *this;
}

CCmdUI CCommandRoute::Query(int id) const
{
    CCmdUI ui(id);
    for (CCommandTarget* target : m_targets)
        if (target->OnUpdateCommand(ui))
            return ui;
    ui.m_bEnabled = false; // nobody handles it (yet)
    return ui;
}

bool CCommandRoute::Run(int id) const
{
    if (!Query(id).m_bEnabled)
        return false;
    // Nothing in the list is touched once a handler has run, since it may have destroyed its
    // target.
    for (CCommandTarget* target : m_targets)
        if (target->OnCommand(id))
            return true;
    return false;
}
