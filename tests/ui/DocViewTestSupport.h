/*
 * Provides a document and a view that record what the framework asks of them and can be told to
 * fail or refuse. AddFakeKind registers the pair with a template, which then creates them. Tests
 * set the switches beforehand, act through the template, call Settle and read the recorded fields.
 */
#pragma once
// A document kind of our own for driving templates, child windows and
// command routing, without the application.

#include "ui/docview/CRkDocument.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CRkView.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/IDocViewHost.h"

#include <QCoreApplication>
#include <QString>

class CFakeDoc : public CRkDocument {
public:
    bool OnNewDocument() override
    {
        family = GetDocTemplate()->m_request.family;
        // Moves the content out of the request, so the request no longer holds it; without the
        // switch it stays untouched.
        if (s_takeContent)
            content = std::move(GetDocTemplate()->m_request.content);
        // Resets itself, so just one creation fails. It is static because the document does not
        // exist yet when a test sets it.
        if (s_failNextNew) {
            s_failNextNew = false;
            return false;
        }
        return CRkDocument::OnNewDocument();
    }
    bool OnOpenDocument(const QString& path) override
    {
        openedFrom = path;
        if (s_failNextOpen) {
            s_failNextOpen = false;
            return false;
        }
        return CRkDocument::OnOpenDocument(path);
    }
    bool SaveModified() override
    {
        // By default the question is counted and answered by refuseClose, without the real saving
        // logic.
        if (baseSaveModified)
            return CRkDocument::SaveModified();
        ++saveAsked;
        closeAllStateSeen = Host()->GetCloseAllState();
        return !refuseClose;
    }

    int family = 0;
    CDocumentContent content; // what the document took of the request
    QString openedFrom;
    static inline bool s_takeContent = false;
    static inline bool s_failNextNew = false;
    static inline bool s_failNextOpen = false;
    bool refuseClose = false;
    bool baseSaveModified = false;
    int saveAsked = 0;
    CloseAllState closeAllStateSeen = CloseAllState::None;
};

class CFakeView : public CRkView {
public:
    explicit CFakeView(CFakeDoc* document) : CRkView(document)
    {
        AddCommand(kCmdEditCopy, [this](int) { ++copies; });
        AddCommand(kCmdEditClear, [this](int) { ++deletes; });
    }
    int copies = 0;
    int deletes = 0;
};

inline void AddFakeKind(CRkMultiDocTemplate* docTemplate)
{
    RegisterDocumentKind<CFakeDoc, CFakeView>(*docTemplate);
}

// Runs the deferred deletions and timers that are due now.
inline void Settle()
{
    // Deferred deletions are sent explicitly because processEvents alone may leave them waiting.
    // Three rounds also catch work that an earlier round posted.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
