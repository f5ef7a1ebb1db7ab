// The desktop program on Qt's offscreen platform, driven as a user drives
// it, each figure beside its baseline in the same run:
// - a catalog of 10 000 entries opened until its window has painted, and
//   its largest group unfolded by Enter until the list has painted again,
//   beside opening a catalog of one entry (an empty file is no catalog:
//   it is refused, as the family of its items cannot be told);
// - the start of the program to its first painted window (a process of
//   its own, started as the program starts), beside a minimal Qt main
//   window started the same way.
//
//   vx380_bench_ui [benchmark options]
//   vx380_bench_ui --probe=app|qt   (one start, used by the benchmark)

#include "BenchDocuments.h"
#include "BenchFigures.h"
#include "BenchProcess.h"
#include "BenchSupport.h"

#include "platform/Language.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "ui/app/CMainFrame.h"
#include "ui/app/CQtMessageHandler.h"
#include "ui/app/CVx380App.h"
#include "ui/app/Startup.h"
#include "ui/catalog/CCatalogListBox.h"
#include "ui/catalog/CCatalogView.h"
#include "ui/docview/CRkDocument.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kEntries = 10000;
constexpr size_t kSmallProgram = 64;
constexpr int kPaintWaitMs = 60000;

double MsSince(int64_t startNs)
{
    return static_cast<double>(MonotonicNs() - startNs) / 1e6;
}

// Notes the first paint of a widget it is asked about (or of any, for
// none) and, once that paint is through, the time.
class CPaintWatch : public QObject {
public:
    explicit CPaintWatch(std::function<bool(QWidget*)> which) : m_which(std::move(which))
    {
        qApp->installEventFilter(this);
    }
    ~CPaintWatch() override { qApp->removeEventFilter(this); }

    bool Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && watched->isWidgetType() &&
            (!m_which || m_which(static_cast<QWidget*>(watched))))
            m_painted = true;
        return false;
    }

private:
    std::function<bool(QWidget*)> m_which;
    bool m_painted = false;
};

bool IsCatalogList(QWidget* widget)
{
    return dynamic_cast<CCatalogListBox*>(widget->parentWidget()) != nullptr;
}

// Processes events until the watch has seen its paint (the paint itself is
// done when the pass that delivered it returns); false after a long wait.
bool WaitForPaint(const CPaintWatch& watch)
{
    const int64_t end = MonotonicNs() + static_cast<int64_t>(kPaintWaitMs) * 1000000;
    while (!watch.Painted()) {
        if (MonotonicNs() > end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The program, started once for the benchmarks of this process, on a
// settings file of its own and without looking for a running copy.
class CBenchProgram {
public:
    CBenchProgram()
    {
        CVx380App::Options options;
        options.serverName = QString("vx380-bench-%1").arg(::getpid());
        options.settingsPath = BenchDataDir() + "/bench-ui.ini";
        options.singleInstance = false;
        m_app = std::make_unique<CVx380App>(options);
        m_started = m_app->InitInstance({"-e"});
        if (!m_started)
            return;
        m_app->RemoveSplash();
        CMainFrame* frame = m_app->MainFrame();
        frame->resize(900, 640);
        frame->show();
        m_started = QTest::qWaitForWindowExposed(frame);
        frame->activateWindow();
        m_started = m_started && QTest::qWaitForWindowActive(frame);
    }
    ~CBenchProgram()
    {
        if (!m_app)
            return;
        m_app->CloseAllDocuments();
        if (m_app->MainFrame())
            m_app->MainFrame()->close();
        m_app->ExitInstance();
        m_app.reset();
        Settle();
    }

    bool Started() const { return m_started; }
    CVx380App* App() const { return m_app.get(); }

    // Opens the file and waits until its list has painted; the view, or
    // null. The time goes to `ms`.
    CCatalogView* Open(const std::string& path, double* ms)
    {
        CPaintWatch watch(IsCatalogList);
        const int64_t start = MonotonicNs();
        CRkDocument* document = m_app->OpenDocumentFile(QString::fromStdString(path));
        if (!document || document->Views().empty() || !WaitForPaint(watch))
            return nullptr;
        *ms = MsSince(start);
        return dynamic_cast<CCatalogView*>(document->Views().front());
    }

    void CloseAll()
    {
        m_app->CloseAllDocuments();
        Settle();
    }

private:
    CQuietMessages m_messages{CQuietMessages::Answer::Yes};
    std::unique_ptr<CVx380App> m_app;
    bool m_started = false;
};

// Made by the first benchmark that needs it, ended before the QApplication.
std::unique_ptr<CBenchProgram> g_program;

CBenchProgram* Program()
{
    if (!g_program)
        g_program = std::make_unique<CBenchProgram>();
    return g_program->Started() ? g_program.get() : nullptr;
}

// The top-level line whose item has the most lines below it.
int LargestGroupRow(CCatalogView* view)
{
    const auto& lines = view->Outline().Lines();
    int best = -1;
    int most = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].depth != 0 || lines[i].marker != '+')
            continue;
        CTelvaObject* item = lines[i].item;
        const int below = item->GetChildCount() > 0 ? item->GetChildCount() : item->GetEntryCount();
        if (below > most) {
            most = below;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Enter on the line (selected first by a click), until the list has
// painted; the time, or -1.
double EnterOnLine(CCatalogView* view, int row, bool click)
{
    CCatalogListBox* list = view->ListBox();
    if (click) {
        list->scrollToItem(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        Settle();
    }
    CPaintWatch watch(IsCatalogList);
    const int64_t start = MonotonicNs();
    QTest::keyClick(list, Qt::Key_Return);
    if (!WaitForPaint(watch))
        return -1;
    return MsSince(start);
}

// Pair after pair: a catalog of one list opened, then the catalog of 10 000
// entries (3/5 small programs in one group, 2/5 lists in another) opened
// and its largest group unfolded; every window closed between them.
void BM_CatalogWindow(benchmark::State& state)
{
    const Files* one = DocumentFiles(kListsB, 1, 0);
    const Files* large = DocumentFiles(kMixedB, kEntries, kSmallProgram);
    CBenchProgram* program = Program();
    if (!one || !large || !program) {
        state.SkipWithError(program ? "could not make the catalogs" : "the program did not start");
        return;
    }
    std::vector<double> oneOpens, opens, unfolds;
    size_t linesAfter = 0;
    for (auto _ : state) {
        double ms = 0;
        if (!program->Open(one->catalog, &ms)) {
            state.SkipWithError("the catalog of one entry did not show");
            return;
        }
        oneOpens.push_back(ms);
        program->CloseAll();
        CCatalogView* view = program->Open(large->catalog, &ms);
        const int row = view ? LargestGroupRow(view) : -1;
        if (row < 0) {
            state.SkipWithError("the catalog did not show");
            return;
        }
        opens.push_back(ms);
        unfolds.push_back(EnterOnLine(view, row, true));
        linesAfter = view->Outline().Size();
        if (unfolds.back() < 0 || linesAfter < kEntries / 2) {
            state.SkipWithError("the group did not unfold");
            return;
        }
        // What was measured, for a look (the first pass only).
        if (unfolds.size() == 1) {
            QDir().mkpath(QString::fromStdString(BenchDataDir() + "/screenshots"));
            program->App()->MainFrame()->grab().save(
                QString::fromStdString(BenchDataDir() + "/screenshots/catalog-unfolded.png"));
        }
        program->CloseAll();
    }
    const double base = Median(oneOpens);
    state.counters["one_ms"] = base;
    state.counters["open_ms"] = Median(opens);
    state.counters["unfold_ms"] = Median(unfolds);
    state.counters["lines"] = static_cast<double>(linesAfter);
    ReportFigure(state, {8, "desktop: open a catalog of 10 000 entries (" +
                             Fixed(static_cast<double>(large->catalogBytes) / 1e6, 1) + " MB) until shown",
                         Duration(Median(opens)), "catalog of 1 entry " + Duration(base),
                         "open/1 entry " + Fixed(MedianRatio(opens, oneOpens), 1), "≤ 0.5 s", Median(opens) <= 500});
    ReportFigure(state, {8, "desktop: unfold its largest group (" + std::to_string(linesAfter - 2) +
                             " lines) until shown",
                         Duration(Median(unfolds)), "opening a catalog of 1 entry " + Duration(base),
                         "unfold/1 entry " + Fixed(MedianRatio(unfolds, oneOpens), 1), "≤ 0.1 s", Median(unfolds) <= 100});
}

std::string SelfPath()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).string();
}

// One start of the probe: from just before its fork to its first paint.
double StartToPaint(const char* kind, const CRunOptions& base)
{
    CRunOptions options = base;
    options.out = BenchDir() + "/probe-" + kind + ".txt";
    CRun run = RunMeasured({SelfPath(), std::string("--probe=") + kind}, options);
    long long painted = 0;
    FILE* file = std::fopen(options.out.c_str(), "r");
    const bool read = file && std::fscanf(file, "%lld", &painted) == 1;
    if (file)
        std::fclose(file);
    if (run.status != 0 || !read || painted <= run.startNs)
        return -1;
    return static_cast<double>(painted - run.startNs) / 1e6;
}

// Pair after pair: the program started to its first painted window, then
// a minimal Qt main window.
void BM_DesktopStart(benchmark::State& state)
{
    const std::string runtime = BenchDir() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    CRunOptions options;
    options.env = {"QT_QPA_PLATFORM=offscreen",       "VX380_INI=" + BenchDataDir() + "/bench-ui-start.ini",
                   "VX380_NO_SHELL_REGISTRATION=1",   "XDG_RUNTIME_DIR=" + runtime,
                   "VX380_LANG=en",                   "LC_ALL=C.UTF-8"};
    options.err = BenchDataDir() + "/ui-errors.log";
    std::vector<double> program, minimal;
    for (auto _ : state) {
        program.push_back(StartToPaint("app", options));
        minimal.push_back(StartToPaint("qt", options));
        if (program.back() < 0 || minimal.back() < 0) {
            state.SkipWithError("a start did not paint");
            return;
        }
    }
    state.counters["program_ms"] = Median(program);
    state.counters["qt_ms"] = Median(minimal);
    ReportFigure(state, {9, "desktop start to the first painted window, offscreen", Duration(Median(program)),
                         "minimal Qt main window " + Duration(Median(minimal)),
                         "program/minimal " + Fixed(MedianRatio(program, minimal), 1), "reported", true});
}

// --- The probe: one start, its first paint on standard output ----------

void PaintedThenQuit(QObject* context)
{
    static bool seen = false;
    if (seen)
        return;
    seen = true;
    // After the paint that was just delivered (and its flush).
    QTimer::singleShot(0, context, [] {
        std::printf("%lld\n", static_cast<long long>(MonotonicNs()));
        std::fflush(stdout);
        QCoreApplication::quit();
    });
}

class CFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            PaintedThenQuit(this);
        return false;
    }
};

// The program as its main() starts it, with the settings file of the
// environment and a socket of its own.
int ProbeProgram(int argc, char** argv)
{
    const Language language = SelectLanguage(CProfile::DefaultPath());
    if (!DisplayNamed(argc, argv))
        return 1;
    std::unique_ptr<QApplication> qapp = MakeApplication(argc, argv);
    QApplication::setApplicationName("VX380");
    InstallQtTranslations(language);
    CQtMessageHandler messages;
    SetMessageHandler(&messages);
    CFirstPaint first;
    qapp->installEventFilter(&first);
    int result = 0;
    {
        CVx380App::Options options;
        options.serverName = QString("vx380-probe-%1").arg(::getpid());
        CVx380App app(options);
        if (!app.InitInstance({}))
            return 1;
        result = qapp->exec();
        app.ExitInstance();
    }
    SetMessageHandler(nullptr);
    return result;
}

int ProbeMinimal(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    CFirstPaint first;
    qapp.installEventFilter(&first);
    QMainWindow window;
    window.setWindowTitle("VX380");
    window.resize(640, 480);
    window.show();
    return qapp.exec();
}

} // namespace

BENCHMARK(BM_CatalogWindow)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DesktopStart)->Iterations(9)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--probe=app")
        return ProbeProgram(argc, argv);
    if (argc >= 2 && std::string(argv[1]) == "--probe=qt")
        return ProbeMinimal(argc, argv);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("VX380_NO_SHELL_REGISTRATION", "1", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    benchmark::RunSpecifiedBenchmarks();
    g_program.reset();
    benchmark::Shutdown();
    return 0;
}
