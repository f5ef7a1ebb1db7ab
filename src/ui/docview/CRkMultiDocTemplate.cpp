/*
 * Creates documents with their frames and views, tracks the open ones, and judges whether a file
 * belongs to its kind. NewDocument parks the family and content in m_request and calls
 * OpenDocumentFile with an empty path, and the document collects them in OnNewDocument.
 * OpenDocumentFile links document, view and frame first, then fills the document, and shows the
 * window last. The document list holds plain pointers; documents take themselves off it when they
 * close, and the template's destructor closes those that remain.
 */
#include "ui/docview/CRkMultiDocTemplate.h"

#include "platform/StringTable.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkDocument.h"
#include "ui/docview/CRkView.h"
#include "ui/docview/IDocViewHost.h"

#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>

namespace {

// The canonical path resolves links and "..", so two spellings of one file compare equal. It is
// empty for a file that does not exist, hence the absolute path as a fallback.
QString ComparablePath(const QString& path)
{
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

CRkMultiDocTemplate::CRkMultiDocTemplate(int resourceId, IDocViewHost* host)
    : m_nResourceId(resourceId),
      m_pHost(host),
      m_docStrings(QString::fromUtf8(LoadString(resourceId)).split('\n'))
{
}

CRkMultiDocTemplate::~CRkMultiDocTemplate()
{
    CloseAllDocuments();
    // Documents that somehow outlived their views.
    std::vector<CRkDocument*> left;
    left.swap(m_documents);
    for (CRkDocument* document : left) {
        // Cleared so that the document's destructor does not call back into this template.
        document->m_pDocTemplate = nullptr;
        delete document;
    }
}

QString CRkMultiDocTemplate::GetDocString(DocString index) const
{
    // value() gives an empty string when the resource has fewer lines than the index asks for.
    return m_docStrings.value(static_cast<int>(index));
}

void CRkMultiDocTemplate::SetFactories(DocumentFactory document, ViewFactory view,
                                       FrameFactory frame)
{
    m_documentFactory = std::move(document);
    m_viewFactory = std::move(view);
    m_frameFactory = std::move(frame);
}

CRkDocument* CRkMultiDocTemplate::NewDocument(int16_t family, CDocumentContent& content)
{
    m_request = Request{};
    m_request.value = 0;
    m_request.family = family;
    m_request.content = std::move(content);
    // m_request must be filled before this call, because the document reads it while being made.
    CRkDocument* document = OpenDocumentFile(QString());
    // Whatever the document left goes back; the request holds nothing after.
    content = std::move(m_request.content);
    m_request = Request{};
    return document;
}

CRkDocument* CRkMultiDocTemplate::NewDocument(int16_t family)
{
    CDocumentContent none;
    return NewDocument(family, none);
}

bool CRkMultiDocTemplate::HasDocument(const CRkDocument* document) const
{
    // Compares addresses only, so it may be asked about a document that has already been
    // destroyed.
    return std::find(m_documents.begin(), m_documents.end(), document) != m_documents.end();
}

void CRkMultiDocTemplate::AddDocument(CRkDocument* document)
{
    if (!document || HasDocument(document))
        return;
    document->m_pDocTemplate = this;
    m_documents.push_back(document);
}

void CRkMultiDocTemplate::RemoveDocument(CRkDocument* document)
{
    auto it = std::find(m_documents.begin(), m_documents.end(), document);
    if (it != m_documents.end())
        m_documents.erase(it);
}

void CRkMultiDocTemplate::CloseAllDocuments()
{
    // Each close removes its document from m_documents, so the loop needs a copy; the check skips
    // documents that an earlier close took along.
    std::vector<CRkDocument*> documents = m_documents;
    for (CRkDocument* document : documents)
        if (HasDocument(document))
            document->OnCloseDocument();
}

// An open document wins over the extension. Otherwise "Plan.BMP" is compared as ".bmp" with the
// own extensions, and a name without a dot is foreign.
CRkMultiDocTemplate::Confidence CRkMultiDocTemplate::MatchDocType(const QString& path,
                                                                  CRkDocument** match) const
{
    if (match)
        *match = nullptr;
    QString wanted = ComparablePath(path);
    for (CRkDocument* document : m_documents) {
        if (!document->GetPathName().isEmpty() &&
            ComparablePath(document->GetPathName()) == wanted) {
            if (match)
                *match = document;
            return yesAlreadyOpen;
        }
    }
    // The extension of the file name itself (a dot in a directory name is not one).
    QString name = QFileInfo(path).fileName();
    int dot = name.lastIndexOf('.');
    if (dot >= 0) {
        QString extension = name.mid(dot).toLower();
        for (const QString& candidate : OwnExtensions())
            if (candidate == extension)
                return yesAttemptNative;
    }
    return yesAttemptForeign;
}

QStringList CRkMultiDocTemplate::OwnExtensions() const
{
    // The default extension, and every pattern in the filter's parentheses
    // ("Bitmap file (*.bmp;*.dib;*.tif;*.pcx)"): all are files of the kind.
    QStringList own;
    for (const QString& extension : GetDocString(filterExt).split(';', Qt::SkipEmptyParts))
        own << extension.trimmed().toLower();
    const QString filter = GetDocString(filterName);
    const int open = filter.lastIndexOf('(');
    const int close = filter.lastIndexOf(')');
    if (open >= 0 && close > open)
        for (const QString& pattern : filter.mid(open + 1, close - open - 1).split(';', Qt::SkipEmptyParts))
            if (pattern.trimmed().startsWith("*."))
                own << pattern.trimmed().mid(1).toLower();
    own.removeDuplicates();
    return own;
}

CRkChildFrame* CRkMultiDocTemplate::CreateNewFrame(CRkDocument* document)
{
    QMdiArea* area = m_pHost ? m_pHost->MdiArea() : nullptr;
    if (!area)
        return nullptr;
    CRkChildFrame* frame = m_frameFactory ? m_frameFactory() : new CRkChildFrame;
    if (!frame)
        return nullptr;
    // The view factory is called unchecked; OpenDocumentFile has already tested it through
    // CanCreateDocuments.
    CRkView* view = m_viewFactory(document);
    if (!view) {
        delete frame;
        return nullptr;
    }
    frame->SetView(view);
    area->addSubWindow(frame);
    return frame;
}

CRkDocument* CRkMultiDocTemplate::OpenDocumentFile(const QString& path, bool makeVisible)
{
    if (!CanCreateDocuments() || !m_pHost || !m_pHost->MdiArea())
        return nullptr;
    CRkDocument* document = m_documentFactory();
    if (!document)
        return nullptr;
    // Registered before the view is made, so that the document already has its template and host
    // by then.
    AddDocument(document);
    CRkChildFrame* frame = CreateNewFrame(document);
    if (!frame) {
        RemoveDocument(document);
        // Without a frame the document is deleted directly, and the cleared pointer spares its
        // destructor a second removal.
        document->m_pDocTemplate = nullptr;
        delete document;
        return nullptr;
    }
    if (path.isEmpty()) {
        // With a count of 2 the title ends in 3. The count rises only on success, so a failed
        // attempt leaves no gap in the numbers.
        document->SetTitle(GetDocString(docName) + QString::number(m_nUntitledCount + 1));
        if (!document->OnNewDocument()) {
            document->OnCloseDocument();
            return nullptr;
        }
        ++m_nUntitledCount;
    } else {
        if (!document->OnOpenDocument(path)) {
            // Closing also deletes the frame and its view, so neither may be used after this.
            document->OnCloseDocument();
            return nullptr;
        }
        // The path is set only after a successful load, which keeps files that failed to open out
        // of the recent-file list.
        document->SetPathName(path);
    }
    frame->UpdateFrameTitle();
    // The view's first update waits until the document has its content.
    if (CRkView* view = frame->GetView())
        view->OnInitialUpdate();
    if (makeVisible) {
        frame->show();
        m_pHost->MdiArea()->setActiveSubWindow(frame);
    }
    return document;
}
