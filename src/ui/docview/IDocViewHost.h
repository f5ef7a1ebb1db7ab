#pragma once
// What the document/view layer needs of the program around it. The
// application implements it; tests put a small fake in its place. A
// template is made with its host; its documents and views reach the host
// through it, so nothing here knows the application or the main window.

#include "items/CTelvaObject.h"
#include "platform/ModelLineTypes.h"

#include <QString>

#include <vector>

class CRkDocument;
class CRkMultiDocTemplate;
class CRkView;
class QMdiArea;
class QPrinter;
struct CFindState;

// While documents are closed together, the save prompts offer "save all" and
// "close all"; once chosen, the rest are saved or closed without asking.
enum class CloseAllState {
    None = 0,
    Closing = 1,
    SaveRest = 2,
    DiscardRest = 3,
};

class IDocViewHost {
public:
    virtual ~IDocViewHost() = default;

    // Where child frames go; null while there is none (no document can be
    // shown then).
    virtual QMdiArea* MdiArea() const = 0;
    // The view of the active child frame, or null.
    virtual CRkView* GetActiveView() const = 0;
    CRkDocument* GetActiveDocument() const;

    // Every template, in the order files are offered to them.
    virtual const std::vector<CRkMultiDocTemplate*>& Templates() const = 0;
    // The template of resource 1002 (catalog), 1003 (program text) or 1004
    // (image), or null.
    CRkMultiDocTemplate* FindTemplate(int resourceId) const;

    // The recent-file list: a file opened or saved goes to the front; one
    // that is gone leaves it.
    virtual void AddToRecentFileList(const QString& path) = 0;
    virtual void RemoveFromRecentFileList(const QString& path) = 0;

    // A document's title changed (the main window names the active one).
    virtual void OnDocumentTitleChanged(CRkDocument* document) = 0;
    // The model line of the active document in the status display (None
    // clears it). Views call it when they become active.
    virtual void ShowModelLine(ItemFamily family) = 0;
    // A window arrangement command of a view (cascade or a tiling): it is
    // remembered and applied.
    virtual void ArrangeWindows(int command) = 0;
    // A view is going; a remembered tiling is applied again to the rest.
    virtual void OnViewDestroyed(CRkView* view) = 0;

    virtual CloseAllState GetCloseAllState() const = 0;
    virtual void SetCloseAllState(CloseAllState state) = 0;

    // The program-wide item lists of the catalog windows: what Copy and Cut
    // put aside, and what a drag carries. Both live as long as the program.
    virtual CItemList* CopyList() const = 0;
    virtual CItemList* DragList() const = 0;

    // The program editor's font height, the "Font" setting (negative:
    // character height in pixels).
    virtual int GetEditorFontHeight() const = 0;
    virtual void SetEditorFontHeight(int height) = 0;
    // The find and replace state the program editors share.
    virtual CFindState& GetFindState() = 0;
    // The printer the print commands and the printer set-up share.
    virtual QPrinter* Printer() = 0;
};
