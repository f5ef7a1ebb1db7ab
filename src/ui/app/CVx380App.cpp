/*
 * Runs the program from start-up to exit around one main frame and three document templates.
 * Unless a running copy takes the arguments, InitInstance reads the settings and then makes the
 * lists, the templates and the frame; ExitInstance saves the settings and takes all this down,
 * views before the things they use. File names from the command line, the open dialog, the recent
 * list and other copies meet in OpenDocumentFile, which lets the templates compete for the file.
 * The frame pointer is null outside the frame's life, so code that can run early or late tests it
 * first.
 */
#include "ui/app/CVx380App.h"

#include "calctext/TokenIndex.h"
#include "catalog/CCatalog.h"
#include "link/PortSettings.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TickCount.h"
#include "ui/app/CAboutDialog.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/CShellRegistration.h"
#include "ui/app/CSingleInstance.h"
#include "ui/app/CSplashWindow.h"
#include "ui/app/Pictures.h"
#include "ui/catalog/CsvCommands.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/CRkDocument.h"
#include "ui/docview/CRkMultiDocTemplate.h"
#include "ui/docview/CRkView.h"
#include "ui/docview/CommandIds.h"
#include "ui/docview/DialogColours.h"
#include "ui/docview/FileDialogFilters.h"
#include "ui/image/ImageKind.h"
#include "ui/link/CPortDialog.h"
#include "ui/link/CTransferRunner.h"
#include "platform/MessageIds.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QMdiArea>
#include <QMessageBox>
#include <QPalette>
#include <QPrintDialog>
#include <QPrinter>
#include <QSessionManager>
#include <QTimer>

#include <algorithm>

namespace {

CVx380App* g_app = nullptr;

} // namespace

CVx380App::CVx380App() : CVx380App(Options{}) {}

CVx380App::CVx380App(Options options) : m_options(std::move(options))
{
    // The first one is the program's; a second one (a test that starts a
    // second copy in the same process) only hands over and ends.
    if (!g_app)
        g_app = this;
    // The stored lambdas read the members when a command runs, so the templates and the frame may
    // still be null here.
    RegisterCommands();
}

CVx380App::~CVx380App()
{
    // Also covers a start-up that failed at the main frame: m_bExited is still false then, so the
    // lists, templates and indexes made before it are freed. After a hand-over or an explicit exit
    // the flag is set and nothing is done.
    if (m_bStarted && !m_bExited)
        ExitInstance();
    // A second object must leave the pointer to the first one alone.
    if (g_app == this)
        g_app = nullptr;
}

CVx380App* CVx380App::Instance()
{
    return g_app;
}

bool CVx380App::ArgumentOpensFile(const QString& argument)
{
    // Paths such as "/etc/..." begin with "/e" too, so only the bare switch counts.
    if (argument.isEmpty())
        return false;
    // The whole prefix counts here, so "-export.txt" is skipped as well as "-e". Written as
    // "./-export.txt" the same file is opened.
    if (argument.startsWith("-e") || argument.startsWith("-E"))
        return false;
    if (argument == "/e" || argument == "/E")
        return false;
    return true;
}

void CVx380App::RegisterCommands()
{
    auto canMakeCatalogs = [this](CCmdUI& ui) {
        // The actions below dereference the template, so the null test keeps them disabled before
        // start-up and after exit.
        ui.Enable(m_pCatalogTemplate && m_pCatalogTemplate->CanCreateDocuments());
    };
    AddCommand(
        kCmdNewRk3100, [this](int) { m_pCatalogTemplate->NewDocument(4); }, canMakeCatalogs);
    AddCommand(
        kCmdNewSymbola, [this](int) { m_pCatalogTemplate->NewDocument(5); }, canMakeCatalogs);
    AddCommand(
        kCmdCsvImport, [this](int) { ImportCsvDocument(m_pMainFrame, *m_pCatalogTemplate); }, canMakeCatalogs);
    AddCommand(
        kCmdFileOpen, [this](int) { OnFileOpen(); },
        [this](CCmdUI& ui) {
            bool any = false;
            for (CRkMultiDocTemplate* t : m_templates)
                any = any || t->CanCreateDocuments();
            ui.Enable(any);
        });
    AddCommand(kCmdPrintSetup, [this](int) { OnPrintSetup(); });
    AddCommand(kCmdAppAbout, [this](int) { OnAbout(); });
    AddCommandRange(
        kCmdRecentFileFirst, kCmdRecentFileLast, [this](int id) { OnOpenRecentFile(id); },
        [this](CCmdUI& ui) {
            // With three recent files the offsets 0, 1 and 2 are enabled and 3 is not.
            ui.Enable(ui.m_nID - kCmdRecentFileFirst <
                      static_cast<int>(m_settings.recentFiles.size()));
        });
    AddCommand(
        kCmdReceive, [this](int) { OnReceive(); },
        [this](CCmdUI& ui) {
            ui.Enable(m_pCatalogTemplate && m_pCatalogTemplate->CanCreateDocuments() &&
                      !CTransferRunner::IsRunning());
        });
    AddCommand(
        kCmdScreenCapture, [this](int) { CaptureImageDocument(m_pMainFrame, *m_pImageTemplate); },
        [this](CCmdUI& ui) {
            ui.Enable(m_pImageTemplate && m_pImageTemplate->CanCreateDocuments() &&
                      !CTransferRunner::IsRunning());
        });
    AddCommand(
        kCmdPort, [this](int) { CPortDialog::Ask(m_pMainFrame); },
        [](CCmdUI& ui) { ui.Enable(!CTransferRunner::IsRunning()); });
}

bool CVx380App::InitInstance(const QStringList& arguments)
{
    // An object starts once: nothing resets the flag, so a second call returns false even after a
    // successful first one or after ExitInstance.
    if (m_bStarted)
        return false;
    m_bStarted = true;

    // 1. One running copy: hand the arguments to it and end.
    if (m_options.singleInstance) {
        QString name = m_options.serverName.isEmpty() ? CSingleInstance::DefaultServerName()
                                                      : m_options.serverName;
        m_pSingleInstance = new CSingleInstance(name, this);
        QStringList handed;
        // File names are made absolute because the running copy may have another working
        // directory: "a.txt" given in /home/u goes out as "/home/u/a.txt". Switches go unchanged,
        // so the receiver's own ArgumentOpensFile test still recognises them.
        for (const QString& argument : arguments)
            handed << (ArgumentOpensFile(argument) ? QFileInfo(argument).absoluteFilePath()
                                                   : argument);
        // This must come before Listen, which removes a socket that is in use on the ground that
        // nobody answered here.
        if (m_pSingleInstance->HandToRunningCopy(handed)) {
            m_bExited = true; // nothing was made, nothing to write
            return false;
        }
        // Without the socket the program still runs; it just cannot be found.
        m_pSingleInstance->Listen();
        // New connections are reported through the event loop, so connecting after Listen loses no
        // message.
        connect(m_pSingleInstance, &CSingleInstance::argumentsReceived, this,
                &CVx380App::OnArgumentsFromOtherCopy);
    }

    // 2. Dialogs: light grey with black text.
    QPalette dialogs = QApplication::palette();
    dialogs.setColor(QPalette::Window, QColor(192, 192, 192));
    dialogs.setColor(QPalette::WindowText, Qt::black);
    // The class name limits this palette to widgets that inherit QDialog, the start-up picture
    // among them.
    QApplication::setPalette(dialogs, "QDialog");

    // 3. Settings.
    m_settingsPath = m_options.settingsPath.empty() ? CProfile::DefaultPath()
                                                    : m_options.settingsPath;
    {
        // One read of the file: the program's settings, and the port
        // settings every transfer reads (device names from the same file,
        // the port values as read for the program).
        CProfile profile(m_settingsPath);
        profile.Load();
        m_settings.Read(profile);
        CPortSettings& port = CPortSettings::Application();
        port.Load(profile);
        port.SetCommOption(m_settings.FormatCommOption());
    }

    // 4. Token-name indexes.
    m_bTokenIndexesBuilt = BuildTokenIndexes();

    // 5. The item lists of the catalog views.
    m_pCopyList = new CItemList;
    m_pCopyList->reserve(10);
    m_pDragList = new CItemList;
    m_pDragList->reserve(10);

    // 6. Document templates.
    m_pCatalogTemplate = new CRkMultiDocTemplate(1002, this);
    m_pTextTemplate = new CRkMultiDocTemplate(1003, this);
    m_pImageTemplate = new CRkMultiDocTemplate(1004, this);
    // Position breaks ties in OpenDocumentFile, so another order can change which kind of document
    // a file opens as.
    m_templates = {m_pCatalogTemplate, m_pTextTemplate, m_pImageTemplate};
    RegisterDocumentKinds(*this);
    // The main frame does not exist yet when this hook runs, so MainFrame() is null inside it.
    if (m_options.afterTemplates)
        m_options.afterTemplates(*this);

    // 7. Find state of the program editor: no dialog, no search yet, match
    // case off, searching downwards.
    m_findState.dialog = nullptr;
    m_findState.command = 0;
    m_findState.text.clear();
    m_findState.matchCase = false;
    m_findState.searchDown = true;

    // 8. Main frame. Child windows and dialogs show the program icon too.
    QApplication::setWindowIcon(ProgramIcon());
    m_pMainFrame = new CMainFrame(this);
    // The member is set before Create runs, so a host call made during creation, such as MdiArea,
    // already reaches the frame.
    if (!m_pMainFrame->Create()) {
        delete m_pMainFrame;
        m_pMainFrame = nullptr;
        return false;
    }
    m_pMainFrame->show();

    // 9. Bars and keypad as they were.
    if (!m_settings.toolBar)
        m_pMainFrame->RouteCommand(kCmdViewToolBar);
    if (!m_settings.statusBar)
        m_pMainFrame->RouteCommand(kCmdViewStatusBar);
    if (m_settings.keypadShown)
        m_pMainFrame->RouteCommand(kCmdViewKeypad);
    m_pMainFrame->UpdateCommandUI();

    // 10. Start-up picture.
    if (!m_pMainFrame->isMinimized() && arguments.isEmpty()) {
        m_pSplash = new CSplashWindow(m_pMainFrame);
        connect(m_pSplash, &CSplashWindow::tick, this, &CVx380App::OnSplashTimer);
        m_pSplash->show();
        // The constructor centred the window before it was shown. Its frame size can differ now,
        // so it is placed again.
        m_pSplash->CentreOn(m_pMainFrame);
        m_pSplash->Timer()->start();
    }

    // 11. Start time; dropped files are taken by the main frame; the user's
    // desktop learns the catalog file type (silently, it is a convenience).
    m_dwStartTicks = GetTickCount();
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { OnSessionEnding(); });
    CShellRegistration::RegisterRunningProgram();

    // 12. Files named on the command line.
    for (const QString& argument : arguments)
        if (ArgumentOpensFile(argument))
            OpenDocumentFile(argument);
    return true;
}

int CVx380App::ExitInstance()
{
    if (m_bExited)
        return 0;
    // Set before anything is freed, so a second call, for example from the destructor, returns at
    // once.
    m_bExited = true;
    qApp->removeEventFilter(this);
    RemoveSplash();

    m_findState.fieldFont.reset();
    if (m_findState.dialog)
        delete m_findState.dialog.data();
    if (m_bTokenIndexesBuilt)
        FreeTokenIndexes();
    m_bTokenIndexesBuilt = false;

    // The settings, with the port values as they are now.
    const CPortSettings& port = CPortSettings::Application();
    // Copied before Save so that the file gets the current port values; the callback then lets
    // CPortSettings put its own part into the same profile.
    m_settings.portName = port.PortName();
    m_settings.baudText = port.BaudText();
    m_settings.parity = port.ParityIndex();
    if (m_bStarted && !m_settingsPath.empty())
        m_settings.Save(m_settingsPath, [](CProfile& profile) {
            CPortSettings::Application().Save(profile);
        });

    // Documents go with their windows, then the templates. The views that
    // go with the frame find no frame to report to.
    CMainFrame* frame = m_pMainFrame;
    m_pMainFrame = nullptr;
    delete frame;
    for (CRkMultiDocTemplate* docTemplate : m_templates)
        delete docTemplate;
    m_templates.clear();
    m_pCatalogTemplate = m_pTextTemplate = m_pImageTemplate = nullptr;

    // The lists are freed after the frame and the templates, because views reach them through
    // CopyList and DragList.
    DestroyList(m_pCopyList);
    m_pCopyList = nullptr;
    DestroyList(m_pDragList);
    m_pDragList = nullptr;

    // Its destructor closes the server, so a copy started from now on finds nobody listening and
    // carries on as the first one.
    delete m_pSingleInstance;
    m_pSingleInstance = nullptr;
    m_pPrinter.reset();
    return 0;
}

// ---------------------------------------------------------------------------
// Documents

CRkDocument* CVx380App::OpenDocumentFile(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    CRkMultiDocTemplate* best = nullptr;
    CRkMultiDocTemplate::Confidence bestConfidence = CRkMultiDocTemplate::noAttempt;
    CRkDocument* open = nullptr;
    for (CRkMultiDocTemplate* docTemplate : m_templates) {
        if (!docTemplate->CanCreateDocuments())
            continue;
        CRkDocument* match = nullptr;
        auto confidence = docTemplate->MatchDocType(path, &match);
        // Only a strictly higher confidence replaces the choice: if the catalog and text templates
        // are equally sure, the catalog template, asked first, keeps the file. The matching
        // document is taken along with its template, so one from a weaker match is never returned.
        // When no template rises above noAttempt, best stays null.
        if (confidence > bestConfidence) {
            best = docTemplate;
            bestConfidence = confidence;
            open = match;
        }
        if (confidence == CRkMultiDocTemplate::yesAlreadyOpen)
            break;
    }
    if (!best) {
        // No kind of document can be made from files yet.
        QByteArray name = path.toUtf8();
        ShowError(kMsgCannotOpen, name.constData());
        return nullptr;
    }
    // An open document is returned even when it has no view or frame to activate; the caller still
    // sees success.
    if (bestConfidence == CRkMultiDocTemplate::yesAlreadyOpen && open) {
        if (!open->Views().empty())
            if (CRkChildFrame* frame = open->Views().front()->GetParentFrame())
                if (m_pMainFrame)
                    m_pMainFrame->MdiArea()->setActiveSubWindow(frame);
        return open;
    }
    return best->OpenDocumentFile(path);
}

bool CVx380App::SaveAllModified()
{
    for (CRkMultiDocTemplate* docTemplate : m_templates) {
        // Works on a copy, because SaveModified may let documents close while the loop runs.
        // HasDocument is asked first, so a pointer to a document that has gone is not followed.
        // Documents saved before a refusal stay saved.
        std::vector<CRkDocument*> documents = docTemplate->Documents();
        for (CRkDocument* document : documents)
            if (docTemplate->HasDocument(document) && !document->SaveModified())
                return false;
    }
    return true;
}

void CVx380App::CloseAllDocuments()
{
    for (CRkMultiDocTemplate* docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void CVx380App::AddToRecentFileList(const QString& path)
{
    UpdateRecentFiles(path, true);
}

void CVx380App::RemoveFromRecentFileList(const QString& path)
{
    UpdateRecentFiles(path, false);
}

void CVx380App::UpdateRecentFiles(const QString& path, bool toFront)
{
    if (path.isEmpty())
        return;
    std::string file = QFileInfo(path).absoluteFilePath().toStdString();
    auto& files = m_settings.recentFiles;
    // Any old entry is removed first, so a file is listed once: with A, B, C in the list, opening
    // C gives C, A, B, and removing C gives A, B. The comparison is by absolute path text, so a
    // link and its target count as two files.
    files.erase(std::remove(files.begin(), files.end(), file), files.end());
    if (toFront) {
        files.insert(files.begin(), file);
        if (files.size() > static_cast<size_t>(CAppSettings::kMaxRecentFiles))
            files.resize(CAppSettings::kMaxRecentFiles);
    }
    if (m_pMainFrame)
        m_pMainFrame->LoadMenu(m_pMainFrame->CurrentMenuId());
}

QStringList CVx380App::RecentFiles() const
{
    QStringList files;
    for (const std::string& file : m_settings.recentFiles)
        files << QString::fromStdString(file);
    return files;
}

void CVx380App::OnOpenRecentFile(int command)
{
    int index = command - kCmdRecentFileFirst;
    if (index < 0 || index >= static_cast<int>(m_settings.recentFiles.size()))
        return;
    // A copy, not a reference: opening a file may reorder the list through AddToRecentFileList,
    // and the index could then name another file.
    QString path = QString::fromStdString(m_settings.recentFiles[index]);
    if (!OpenDocumentFile(path))
        RemoveFromRecentFileList(path); // it cannot be opened any more
}

// ---------------------------------------------------------------------------
// The host of the documents and views

QMdiArea* CVx380App::MdiArea() const
{
    // Null until start-up makes the frame and again once exit has cleared the member. The
    // forwarding methods below then do nothing.
    return m_pMainFrame ? m_pMainFrame->MdiArea() : nullptr;
}

CRkView* CVx380App::GetActiveView() const
{
    return m_pMainFrame ? m_pMainFrame->GetActiveView() : nullptr;
}

void CVx380App::OnDocumentTitleChanged(CRkDocument*)
{
    if (m_pMainFrame)
        m_pMainFrame->UpdateFrameTitle();
}

void CVx380App::ShowModelLine(ItemFamily family)
{
    if (m_pMainFrame)
        m_pMainFrame->SetModelLinePane(family);
}

void CVx380App::ArrangeWindows(int command)
{
    if (m_pMainFrame)
        m_pMainFrame->ArrangeWindows(command);
}

void CVx380App::OnViewDestroyed(CRkView*)
{
    if (m_pMainFrame)
        m_pMainFrame->OnViewDestroyed();
}

void CVx380App::OnFileOpen()
{
    // Fields of string 5000: default extension, name pattern, filter.
    const QStringList fields = QString::fromUtf8(LoadString(5000)).split('\n');
    QFileDialog dialog(m_pMainFrame, QString::fromUtf8(LoadString(61440)));
    dialog.setObjectName("openFile");
    // Our own dialog, the same on every desktop (and reachable by the tests).
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // value() returns an empty string for a missing field, so a short string resource does not
    // cause an out-of-range access.
    dialog.setNameFilters(FileDialogFilters(fields.value(2)));
    ApplyDialogColours(&dialog);
    // A leading dot is cut off, so ".txt" and "txt" both give the suffix "txt".
    dialog.setDefaultSuffix(fields.value(0).mid(fields.value(0).startsWith('.') ? 1 : 0));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    OpenDocumentFile(dialog.selectedFiles().front());
}

void CVx380App::OnReceive()
{
    if (!m_pCatalogTemplate)
        return;
    // Asked before the calculator sends: what it sent could not be shown.
    if (m_pCatalogTemplate->GetUntitledCount() > 254) {
        // With 254 untitled files receiving still goes ahead; with 255 it is refused.
        ShowInfo(kMsgNoMoreFiles, MB_OK);
        return;
    }
    ListPtr received;
    if (!CTransferRunner::Receive(m_pMainFrame, &received))
        return; // the failure has shown its message; a cancel shows none
    // A successful transfer is not yet data: a missing list, an empty one and a null first item
    // are all treated as nothing received.
    if (!received || received->empty() || !received->front()) {
        ShowError(kMsgNoData);
        return;
    }
    // Has to be worked out before the list is moved into content.
    const ItemFamily family = FamilyOfList(received.get(), ItemFamily::C);
    CDocumentContent content;
    content.items = std::move(received);
    m_pCatalogTemplate->NewDocument(static_cast<int16_t>(CodeOf(family)), content);
}

void CVx380App::OnAbout()
{
    CAboutDialog dialog(m_pMainFrame);
    dialog.exec();
}

QPrinter* CVx380App::Printer()
{
    // Made on first use and then kept, so choices made in the printer set-up hold for later
    // printing until exit drops the object.
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return m_pPrinter.get();
}

void CVx380App::OnPrintSetup()
{
    // The dialog changes the shared printer itself. Its result is not needed, since nothing is
    // printed here.
    QPrintDialog dialog(Printer(), m_pMainFrame);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.exec();
}

// ---------------------------------------------------------------------------
// Start-up picture, other copies, input

void CVx380App::RemoveSplash()
{
    if (!m_pSplash)
        return;
    CSplashWindow* splash = m_pSplash;
    // Cleared first, so a further tick or key press finds no picture to remove. Hiding takes it
    // off the screen now, while deletion waits for the event loop; at exit the frame, as its
    // parent, deletes it sooner.
    m_pSplash = nullptr;
    splash->Timer()->stop();
    splash->hide();
    // Not at once: the event that removes it may be on its way to it.
    splash->deleteLater();
}

void CVx380App::OnSplashTimer()
{
    // The timer ticks every 500 ms, but it was started just before the start time was taken, so
    // the fifth tick can fall slightly short and the sixth removes the picture. The difference is
    // compared, not the absolute times, so a 32-bit tick count may wrap: from 4294967000 to 2204
    // is 2500.
    if (m_pSplash && GetTickCount() - m_dwStartTicks >= 2500)
        RemoveSplash();
}

void CVx380App::OnArgumentsFromOtherCopy(const QStringList& arguments)
{
    // Not in the middle of a transfer: files open once it has ended.
    if (CTransferRunner::IsRunning()) {
        // The lambda keeps its own copy of the arguments and comes back through this method, so
        // the test is repeated in case another transfer has begun by then.
        CTransferRunner::WhenIdle(this, [this, arguments] { OnArgumentsFromOtherCopy(arguments); });
        return;
    }
    // Without arguments this is all that happens: starting the program again just brings its
    // window forward.
    if (m_pMainFrame) {
        if (m_pMainFrame->isMinimized())
            m_pMainFrame->showNormal();
        m_pMainFrame->show();
        m_pMainFrame->raise();
        m_pMainFrame->activateWindow();
    }
    for (const QString& argument : arguments)
        if (ArgumentOpensFile(argument))
            OpenDocumentFile(argument);
}

void CVx380App::OnSessionEnding()
{
    // Without a running transfer nothing is done here.
    if (CTransferRunner::IsRunning() && m_pMainFrame)
        m_pMainFrame->close();
}

bool CVx380App::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        if (m_pSplash)
            RemoveSplash();
        break;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonRelease:
        // The filter runs before the target gets the event, so the update is scheduled, not done
        // here, and can take in what the release changes.
        if (m_pMainFrame)
            m_pMainFrame->ScheduleCommandUpdate();
        break;
    default:
        break;
    }
    // The events are only watched: the base class returns false, so the click or key that removes
    // the picture still reaches its target.
    return QObject::eventFilter(watched, event);
}
