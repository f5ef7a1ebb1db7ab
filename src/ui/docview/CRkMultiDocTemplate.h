#pragma once
// Document template: makes documents of one kind with their frame and view,
// recognises the files of its kind, keeps its documents and the count of
// untitled documents made so far. Resource 1002 catalog, 1003 program
// text, 1004 image; the number also names the menu and accelerators.

#include "image/CDibImage.h"
#include "items/CTelvaObject.h"
#include "ui/docview/CRkChildFrame.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CRkDocument;
class CRkView;
class IDocViewHost;
class QAction;
class QMenuBar;

// What a new document may start with: the items of a catalog, the picture
// of an image; both empty for an empty document.
struct CDocumentContent {
    ListPtr items;
    std::unique_ptr<CDibImage> picture;
};

class CRkMultiDocTemplate {
public:
    using DocumentFactory = std::function<CRkDocument*()>;
    using ViewFactory = std::function<CRkView*(CRkDocument*)>;
    using FrameFactory = std::function<CRkChildFrame*()>;

    enum Confidence {
        noAttempt = 0,
        yesAttemptForeign, // any file: every template accepts every file
        yesAttemptNative, // the extension is one of the template's own
        yesAlreadyOpen, // the file is open in one of its documents
    };

    // Document strings are taken from string resource `resourceId`. The
    // host gives the documents their place on screen.
    CRkMultiDocTemplate(int resourceId, IDocViewHost* host);
    ~CRkMultiDocTemplate();
    CRkMultiDocTemplate(const CRkMultiDocTemplate&) = delete;
    CRkMultiDocTemplate& operator=(const CRkMultiDocTemplate&) = delete;

    int GetResourceId() const { return m_nResourceId; }
    IDocViewHost* Host() const { return m_pHost; }
    enum DocString { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId,
                     regFileTypeName };
    QString GetDocString(DocString index) const;

    // The kind's classes; until they are set the template makes nothing.
    void SetFactories(DocumentFactory document, ViewFactory view, FrameFactory frame = {});
    bool CanCreateDocuments() const { return m_documentFactory && m_viewFactory; }

    // Menus of the kind's own, added where its menu resource has an
    // extension point. `action` gives the routed action of a command.
    using MenuExtension =
        std::function<void(QMenuBar* bar, const std::function<QAction*(int command)>& action)>;
    void SetMenuExtension(MenuExtension extension) { m_menuExtension = std::move(extension); }
    const MenuExtension& GetMenuExtension() const { return m_menuExtension; }

    // Request fields, filled for the time of a request for a new document.
    // The document reads them in OnNewDocument and moves out the content it
    // takes.
    struct Request {
        int16_t value = 0; // every caller sets 0
        int16_t family = 0; // 4 rk-3100/RKC-5600 line, 5 SYMBOLA RK line
        CDocumentContent content;
    };
    Request m_request;

    // A new untitled document of model line `family` (4 or 5) starting with
    // `content`. What the document did not take is back in `content`
    // afterwards, also when no document was made. Null on failure.
    CRkDocument* NewDocument(int16_t family, CDocumentContent& content);
    CRkDocument* NewDocument(int16_t family);

    // Empty path: a new untitled document; otherwise the file. Null when the
    // document could not be made (its operations have shown why).
    CRkDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    Confidence MatchDocType(const QString& path, CRkDocument** match) const;
    // The extensions of the kind's files, lower case with their ".": the
    // default one and those of its filter.
    QStringList OwnExtensions() const;

    int GetUntitledCount() const { return m_nUntitledCount; }
    void ResetUntitledCount() { m_nUntitledCount = 0; }

    const std::vector<CRkDocument*>& Documents() const { return m_documents; }
    bool HasDocument(const CRkDocument* document) const;
    void AddDocument(CRkDocument* document);
    void RemoveDocument(CRkDocument* document);
    // Closes every document without asking.
    void CloseAllDocuments();

private:
    CRkChildFrame* CreateNewFrame(CRkDocument* document);

    int m_nResourceId;
    IDocViewHost* m_pHost;
    QStringList m_docStrings;
    DocumentFactory m_documentFactory;
    ViewFactory m_viewFactory;
    FrameFactory m_frameFactory;
    MenuExtension m_menuExtension;
    int m_nUntitledCount = 0;
    std::vector<CRkDocument*> m_documents;
};

// Gives a template the classes of its document kind, so a window folder
// needs one call at start-up:
//   RegisterDocumentKind<CCatalogDoc, CCatalogView, CCatalogFrame>(*catalogTemplate);
template <class Document, class View, class Frame = CRkChildFrame>
void RegisterDocumentKind(CRkMultiDocTemplate& docTemplate)
{
    docTemplate.SetFactories(
        [] { return new Document; },
        [](CRkDocument* document) { return new View(static_cast<Document*>(document)); },
        [] { return new Frame; });
}
