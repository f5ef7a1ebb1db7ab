#pragma once
// The way a command travels: the active view, its document, then the
// targets added after them (the main frame, the application). The first
// target with a handler for the command decides whether it is enabled and
// runs it; a command nobody handles is disabled.

#include "ui/docview/CCommandTarget.h"

#include <vector>

class CRkView;

class CCommandRoute {
public:
    // Starts with the view and its document (nothing when view is null).
    explicit CCommandRoute(CRkView* activeView);
    CCommandRoute& Then(CCommandTarget* target);

    CCmdUI Query(int id) const;
    // Runs the command when it is enabled; false otherwise.
    bool Run(int id) const;

    const std::vector<CCommandTarget*>& Targets() const { return m_targets; }

private:
    std::vector<CCommandTarget*> m_targets;
};
