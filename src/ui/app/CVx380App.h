#pragma once
// The application object: owns what lives as long as the program (the
// settings, the document templates, the port settings, the two item lists
// of the catalog views, find state of the program editor, the start-up
// picture), runs start-up and exit, and handles the global commands.
// It lives beside the QApplication, which main() (or a test) makes first.

#include "items/CTelvaObject.h"
#include "platform/AppSettings.h"
#include "ui/app/CSplashWindow.h"
#include "ui/docview/CCommandTarget.h"
#include "ui/docview/FindState.h"
#include "ui/docview/IDocViewHost.h"

#include <QDialog>
#include <QFont>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CRkDocument;
class CRkMultiDocTemplate;
class CSingleInstance;
class QPrinter;

class CVx380App : public QObject, public CCommandTarget, public IDocViewHost {
    Q_OBJECT
public:
    struct Options {
        // The local socket that finds a running copy; empty: the user's default.
        QString serverName;
        // The settings file; empty: the program's default (VX380.INI).
        std::string settingsPath;
        bool singleInstance = true;
        // Called right after the document kinds are registered (tests add
        // document kinds of their own here).
        std::function<void(CVx380App&)> afterTemplates;
    };

    CVx380App();
    explicit CVx380App(Options options);
    ~CVx380App() override;
    CVx380App(const CVx380App&) = delete;
    CVx380App& operator=(const CVx380App&) = delete;

    // The application object of the program (null when there is none).
    static CVx380App* Instance();

    // Start-up with the command-line arguments (without the program name).
    // False when the program should end now (another copy took over, or the
    // main frame could not be made).
    bool InitInstance(const QStringList& arguments);
    // Exit: frees what start-up made and writes the settings.
    int ExitInstance();

    // An argument beginning with "-e" or "-E", or exactly "/e" or "/E",
    // opens nothing; every other argument names a file to open.
    static bool ArgumentOpensFile(const QString& argument);

    CAppSettings& Settings() { return m_settings; }
    const std::string& SettingsPath() const { return m_settingsPath; }
    CMainFrame* MainFrame() const { return m_pMainFrame; }

    CRkMultiDocTemplate* CatalogTemplate() const { return m_pCatalogTemplate; }
    CRkMultiDocTemplate* TextTemplate() const { return m_pTextTemplate; }
    CRkMultiDocTemplate* ImageTemplate() const { return m_pImageTemplate; }

    // Application-wide lists of the catalog views (copy and drag).
    CItemList* CopyList() const override { return m_pCopyList; }
    CItemList* DragList() const override { return m_pDragList; }

    // Opens a file as a document; the templates decide which kind. A file
    // that is open already is brought to the front.
    CRkDocument* OpenDocumentFile(const QString& path);
    // Asks every document to save its changes; false when one refused.
    bool SaveAllModified();
    void CloseAllDocuments();

    QStringList RecentFiles() const;

    // What the document/view layer asks of the program.
    QMdiArea* MdiArea() const override;
    CRkView* GetActiveView() const override;
    const std::vector<CRkMultiDocTemplate*>& Templates() const override { return m_templates; }
    void AddToRecentFileList(const QString& path) override;
    void RemoveFromRecentFileList(const QString& path) override;
    void OnDocumentTitleChanged(CRkDocument* document) override;
    void ShowModelLine(ItemFamily family) override;
    void ArrangeWindows(int command) override;
    void OnViewDestroyed(CRkView* view) override;
    CloseAllState GetCloseAllState() const override { return m_closeAllState; }
    void SetCloseAllState(CloseAllState state) override { m_closeAllState = state; }

    // The printer the print commands and the printer set-up share.
    QPrinter* Printer() override;
    int GetEditorFontHeight() const override { return m_settings.fontHeight; }
    void SetEditorFontHeight(int height) override { m_settings.fontHeight = height; }
    CFindState& GetFindState() override { return m_findState; }

    // Start-up picture.
    CSplashWindow* SplashWindow() const { return m_pSplash; }
    void RemoveSplash();
    void OnSplashTimer();
    uint32_t StartTicks() const { return m_dwStartTicks; }

    CSingleInstance* SingleInstance() const { return m_pSingleInstance; }

    // Another copy was started with these arguments.
    void OnArgumentsFromOtherCopy(const QStringList& arguments);
    // The desktop session ends (logout): a running transfer is cancelled
    // and the program closes once it has ended, as for any close request.
    void OnSessionEnding();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RegisterCommands();
    void OnFileOpen();
    void OnReceive();
    void OnAbout();
    void OnPrintSetup();
    void OnOpenRecentFile(int command);
    // Moves the file to the front of the recent-file list, or out of it.
    void UpdateRecentFiles(const QString& path, bool toFront);

    Options m_options;
    std::string m_settingsPath;
    CAppSettings m_settings;
    CSingleInstance* m_pSingleInstance = nullptr;
    CMainFrame* m_pMainFrame = nullptr;
    CRkMultiDocTemplate* m_pCatalogTemplate = nullptr;
    CRkMultiDocTemplate* m_pTextTemplate = nullptr;
    CRkMultiDocTemplate* m_pImageTemplate = nullptr;
    std::vector<CRkMultiDocTemplate*> m_templates;
    CItemList* m_pCopyList = nullptr;
    CItemList* m_pDragList = nullptr;
    CloseAllState m_closeAllState = CloseAllState::None;
    // Find and replace of the program editor.
    CFindState m_findState;
    std::unique_ptr<QPrinter> m_pPrinter;
    QPointer<CSplashWindow> m_pSplash;
    uint32_t m_dwStartTicks = 0;
    bool m_bTokenIndexesBuilt = false;
    bool m_bStarted = false;
    bool m_bExited = false;
};

// Where the document kinds register their classes with the templates
// (DocumentKinds.cpp); called once during start-up.
void RegisterDocumentKinds(CVx380App& app);
