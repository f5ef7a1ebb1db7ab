#pragma once
// Document template: makes documents of one kind with their frame and view,
// recognises the files of its kind, keeps its documents and the count of
// untitled documents made so far. Resource 1002 catalog, 1003 program
// text, 1004 image; the number also names the menu and accelerators.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class CRkDocument;
class CRkView;
class CRkChildFrame;
class CMainFrame;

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

    // Document strings are taken from string resource `resourceId`.
    explicit CRkMultiDocTemplate(int resourceId);
    ~CRkMultiDocTemplate();
    CRkMultiDocTemplate(const CRkMultiDocTemplate&) = delete;
    CRkMultiDocTemplate& operator=(const CRkMultiDocTemplate&) = delete;

    int GetResourceId() const { return m_nResourceId; }
    enum DocString { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId,
                     regFileTypeName };
    QString GetDocString(DocString index) const;

    // The kind's classes; until they are set the template makes nothing.
    void SetFactories(DocumentFactory document, ViewFactory view, FrameFactory frame = {});
    bool CanCreateDocuments() const { return m_documentFactory && m_viewFactory; }

    // Request fields, filled in front of a request for a new document. The
    // document reads them in OnNewDocument; a document that takes the
    // content sets `content` to null, so what is left there after the
    // request still belongs to the caller.
    struct Request {
        int16_t value = 0; // every caller sets 0
        int16_t family = 0; // 4 rk-3100/RKC-5600 line, 5 SYMBOLA RK line
        void* content = nullptr; // item list (catalog) or picture (image), or null
        void* extra = nullptr; // always null
    };
    Request m_request;
    void SetRequest(int16_t family, void* content);
    // The content the document did not take (null when it was taken).
    void* TakeRequestContent();

    // Empty path: a new untitled document; otherwise the file. Null when the
    // document could not be made (its operations have shown why).
    CRkDocument* OpenDocumentFile(const QString& path, bool makeVisible = true);

    Confidence MatchDocType(const QString& path, CRkDocument** match) const;

    int GetUntitledCount() const { return m_nUntitledCount; }
    void ResetUntitledCount() { m_nUntitledCount = 0; }

    const std::vector<CRkDocument*>& Documents() const { return m_documents; }
    bool HasDocument(const CRkDocument* document) const;
    void AddDocument(CRkDocument* document);
    void RemoveDocument(CRkDocument* document);
    // Closes every document without asking.
    void CloseAllDocuments();

    // Where child frames go.
    static void SetMainFrame(CMainFrame* frame);
    static CMainFrame* GetMainFrame();

private:
    CRkChildFrame* CreateNewFrame(CRkDocument* document);

    int m_nResourceId;
    QStringList m_docStrings;
    DocumentFactory m_documentFactory;
    ViewFactory m_viewFactory;
    FrameFactory m_frameFactory;
    int m_nUntitledCount = 0;
    std::vector<CRkDocument*> m_documents;
};
