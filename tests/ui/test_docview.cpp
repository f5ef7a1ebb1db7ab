// The document/view layer on its own, with a fake host instead of the
// application: typed request content and who owns it afterwards, what
// documents and views tell their host, and the route of a command.

#include "DocViewTestSupport.h"

#include "ui/docview/CCommandRoute.h"
#include "ui/docview/CRkChildFrame.h"
#include "ui/docview/FindState.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Calls from documents and views land in the public vectors and counters, which the tests compare
// afterwards. What the host answers is also a public member, so a test changes its behaviour by
// assignment, as with hasArea.
class CFakeHost : public IDocViewHost {
public:
    CFakeHost()
    {
        m_area.resize(400, 300);
        m_area.show();
    }

    // Clearing hasArea hides the area from callers of this method, but GetActiveView reads m_area
    // directly and is not affected.
    QMdiArea* MdiArea() const override { return hasArea ? &m_area : nullptr; }
    CRkView* GetActiveView() const override
    {
        // No active frame gives a null view, which the tests use to see that the last window has
        // gone.
        CRkChildFrame* frame = CRkChildFrame::ActiveIn(&m_area);
        return frame ? frame->GetView() : nullptr;
    }
    const std::vector<CRkMultiDocTemplate*>& Templates() const override { return templates; }
    void AddToRecentFileList(const QString& path) override { added << path; }
    void RemoveFromRecentFileList(const QString& path) override { removed << path; }
    void OnDocumentTitleChanged(CRkDocument* document) override
    {
        // A null document is recorded as an empty title, so the call still leaves an entry.
        titles << (document ? document->GetTitle() : QString());
    }
    void ShowModelLine(ItemFamily family) override { modelLines.push_back(family); }
    void ArrangeWindows(int command) override { arranged.push_back(command); }
    void OnViewDestroyed(CRkView*) override { ++viewsDestroyed; }
    CloseAllState GetCloseAllState() const override { return closeAll; }
    void SetCloseAllState(CloseAllState state) override { closeAll = state; }
    CItemList* CopyList() const override { return nullptr; }
    CItemList* DragList() const override { return nullptr; }
    int GetEditorFontHeight() const override { return fontHeight; }
    void SetEditorFontHeight(int height) override { fontHeight = height; }
    CFindState& GetFindState() override { return findState; }
    QPrinter* Printer() override { return nullptr; }

    bool hasArea = true;
    int fontHeight = -16;
    CFindState findState;
    std::vector<CRkMultiDocTemplate*> templates;
    QStringList added, removed, titles;
    std::vector<ItemFamily> modelLines;
    std::vector<int> arranged;
    int viewsDestroyed = 0;
    CloseAllState closeAll = CloseAllState::None;

private:
    // Mutable because the const MdiArea and GetActiveView pass on a non-const pointer to it.
    mutable QMdiArea m_area;
};

// An item that counts its instances, so a leak or a double free shows.
class CCountedItem : public CTelvaObject {
public:
    CCountedItem() { ++s_alive; }
    ~CCountedItem() override { --s_alive; }
    // One counter serves the whole test program, so a test that leaves items behind would also
    // upset the counts of the next one.
    static inline int s_alive = 0;
};

// The returned pointer owns the list, and the tests expect the two items to go with it: a reset
// takes the count from 2 to 0.
ListPtr TwoItems()
{
    ListPtr list(new CItemList);
    list->push_back(new CCountedItem);
    list->push_back(new CCountedItem);
    return list;
}

// Adds nothing to its base; being a distinct type, it lets a dynamic_cast tell the registered
// frame class from the ordinary one.
class CFakeFrame : public CRkChildFrame {};

class DocViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The switches of CFakeDoc are static and outlive a test, so they are cleared here and
        // again in TearDown.
        CFakeDoc::s_takeContent = false;
        RegisterDocumentKind<CFakeDoc, CFakeView, CFakeFrame>(catalogs);
        // No frame class is named for this kind, unlike the one above, so both forms of
        // registration are in use.
        RegisterDocumentKind<CFakeDoc, CFakeView>(images);
        host.templates = {&catalogs, &images};
    }
    void TearDown() override
    {
        CFakeDoc::s_takeContent = false;
        CFakeDoc::s_failNextNew = false;
        // Documents may still own items, so both templates are emptied and events settled before
        // the count is read. Checked earlier, an open document would look like a leak.
        catalogs.CloseAllDocuments();
        images.CloseAllDocuments();
        Settle();
        EXPECT_EQ(CCountedItem::s_alive, 0);
    }

    // Must stay ahead of the templates, which are given its address: members are built in this
    // order and destroyed in reverse, so the host outlives them.
    CFakeHost host;
    CRkMultiDocTemplate catalogs{1002, &host};
    CRkMultiDocTemplate images{1004, &host};
};

} // namespace

TEST_F(DocViewTest, ContentTakenByTheDocumentIsItsOwn)
{
    CFakeDoc::s_takeContent = true;
    CDocumentContent content;
    content.items = TwoItems();
    // The raw address is kept because content.items is emptied by the call; comparing it later
    // shows that the same list was moved, not a copy.
    CItemList* items = content.items.get();

    auto* doc = static_cast<CFakeDoc*>(catalogs.NewDocument(5, content));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->family, 5);
    EXPECT_EQ(doc->content.items.get(), items);
    EXPECT_EQ(content.items, nullptr);
    EXPECT_EQ(catalogs.m_request.content.items, nullptr); // the request holds nothing after
    EXPECT_EQ(doc->GetTitle(), "Catlg1");
    EXPECT_EQ(host.titles, QStringList{"Catlg1"});
    // CFakeHost overrides neither GetActiveDocument nor FindTemplate, so these lines test what
    // IDocViewHost itself provides. The id 1003 lies between the two registered ones and must
    // match neither.
    EXPECT_EQ(host.GetActiveDocument(), doc);
    EXPECT_EQ(host.FindTemplate(1002), &catalogs);
    EXPECT_EQ(host.FindTemplate(1003), nullptr);
    // The kind's own frame class holds the view, in the host's area.
    ASSERT_EQ(host.MdiArea()->subWindowList().size(), 1);
    EXPECT_NE(dynamic_cast<CFakeFrame*>(host.MdiArea()->subWindowList().front()), nullptr);

    // The items go with the document.
    doc->OnCloseDocument();
    Settle();
    EXPECT_EQ(CCountedItem::s_alive, 0);

    // The picture travels by the same rule as the items: the document ends up with the very same
    // object and the caller's pointer is null. s_takeContent is still true from above.
    CDocumentContent picture;
    picture.picture = std::make_unique<CDibImage>();
    CDibImage* image = picture.picture.get();
    auto* shot = static_cast<CFakeDoc*>(images.NewDocument(0, picture));
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->content.picture.get(), image);
    EXPECT_EQ(picture.picture, nullptr);
}

TEST_F(DocViewTest, ContentNotTakenGoesBackToTheCaller)
{
    // The first four flags set up the case and the last two are the expected outcome.
    struct Case {
        const char* name;
        bool take;
        bool failNew;
        bool area;
        bool kinds;
        bool made; // a document results
        bool back; // the caller has the items again
    };
    // In the last two rows the document is willing to take the items, yet the caller gets them
    // back, so those failures must not cost the caller its content. In the third row the items
    // were already taken and are destroyed with the failed document.
    const Case cases[] = {
        {"left by the document", false, false, true, true, true, true},
        {"document failed before taking", false, true, true, true, false, true},
        {"document took and failed", true, true, true, true, false, false},
        {"no area to show it in", true, false, false, true, false, true},
        {"template without classes", true, false, true, false, false, true},
    };
    for (const Case& c : cases) {
        // A new template for each case starts with no documents and an empty request, and lets the
        // last case leave out the classes.
        CRkMultiDocTemplate docTemplate(1002, &host);
        if (c.kinds)
            AddFakeKind(&docTemplate);
        CFakeDoc::s_takeContent = c.take;
        CFakeDoc::s_failNextNew = c.failNew;
        host.hasArea = c.area;
        CDocumentContent content;
        content.items = TwoItems();
        CItemList* items = content.items.get();

        CRkDocument* doc = docTemplate.NewDocument(4, content);
        Settle();
        EXPECT_EQ(doc != nullptr, c.made) << c.name;
        EXPECT_EQ(docTemplate.Documents().size(), c.made ? 1u : 0u) << c.name;
        // Compares addresses, so handing back a different list with equal contents would fail.
        EXPECT_EQ(content.items.get(), c.back ? items : nullptr) << c.name;
        EXPECT_EQ(docTemplate.m_request.content.items, nullptr) << c.name;
        // Whoever has the items now owns them: two alive while the caller
        // has them, none once a failed document took them.
        EXPECT_EQ(CCountedItem::s_alive, c.back ? 2 : 0) << c.name;
        // Does nothing where the items are already gone; otherwise it frees the caller's two, so
        // the count is 0 in every case.
        content.items.reset();
        EXPECT_EQ(CCountedItem::s_alive, 0) << c.name;
        // The first case leaves a document open, which has to be closed while its template still
        // exists.
        docTemplate.CloseAllDocuments();
        Settle();
        EXPECT_TRUE(host.MdiArea() == nullptr || host.MdiArea()->subWindowList().isEmpty())
            << c.name;
        host.hasArea = true;
    }
}

TEST_F(DocViewTest, DocumentsAndViewsReportToTheirHost)
{
    // The expected path is made absolute from the working directory. The document is handed the
    // name as it was given, while GetPathName and the recent file list have the absolute one.
    QString path = QFileInfo("letter.cat").absoluteFilePath();
    auto* doc = static_cast<CFakeDoc*>(catalogs.OpenDocumentFile("letter.cat"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->openedFrom, "letter.cat");
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(host.added, QStringList{path});
    EXPECT_EQ(host.titles.back(), "letter.cat");
    // With false the path changes but the host is not told, so the list keeps its single entry.
    doc->SetPathName("other.cat", false); // a path that is not recorded
    EXPECT_EQ(host.added, QStringList{path});

    // Cascade and tilings of any view go to the host.
    CRkView* view = host.GetActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Host(), &host);
    // A route made from the view alone is enough here: no frame or application target is added,
    // yet the three commands reach the host in the order they were run.
    CCommandRoute route(view);
    for (int command : {kCmdWindowTileHorz, kCmdWindowTileVert, kCmdWindowCascade})
        EXPECT_TRUE(route.Run(command)) << command;
    EXPECT_EQ(host.arranged,
              (std::vector<int>{kCmdWindowTileHorz, kCmdWindowTileVert, kCmdWindowCascade}));

    // The document asks its questions knowing the host's close-all state.
    host.SetCloseAllState(CloseAllState::Closing);
    // The state has to be set before this call, since the fake document notes the state it sees
    // while being asked.
    EXPECT_TRUE(doc->CanCloseFrame(view->GetParentFrame()));
    EXPECT_EQ(doc->closeAllStateSeen, CloseAllState::Closing);
    // Closing the only frame takes the view and then the document with it, so neither pointer may
    // be used after the settle.
    view->GetParentFrame()->close();
    Settle();
    // The last view gone: the host heard of it and the document closed.
    EXPECT_EQ(host.viewsDestroyed, 1);
    EXPECT_TRUE(catalogs.Documents().empty());
    EXPECT_EQ(host.GetActiveView(), nullptr);
}

namespace {

// Makes AddCommand public, so a test can give a bare target its handlers from outside.
class CTarget : public CCommandTarget {
public:
    using CCommandTarget::AddCommand;
};

class CRoutedDoc : public CFakeDoc {
public:
    CRoutedDoc()
    {
        // The handler would count a save if it ever ran; the second function disables the command,
        // so saves staying 0 shows that it is consulted first.
        AddCommand(kCmdFileSave, [this](int) { ++saves; }, [](CCmdUI& ui) { ui.Enable(false); });
        AddCommand(kCmdFileClose, [this](int) { ++closes; },
                   [](CCmdUI& ui) { ui.SetCheck(true); });
    }
    int saves = 0;
    int closes = 0;
};

} // namespace

TEST_F(DocViewTest, RouteAsksViewThenDocumentThenTheOthers)
{
    // Takes the place of the kind registered in SetUp. The cast to CRoutedDoc below depends on it.
    RegisterDocumentKind<CRoutedDoc, CFakeView>(catalogs);
    auto* doc = static_cast<CRoutedDoc*>(catalogs.NewDocument(4));
    ASSERT_NE(doc, nullptr);
    auto* view = static_cast<CFakeView*>(host.GetActiveView());
    ASSERT_NE(view, nullptr);

    // Frame and application stand-ins that would take every command.
    std::vector<int> frameRan, appRan;
    CTarget frame, app;
    // These three ids are also handled by the view or the document, so anything in frameRan would
    // mean the order was broken.
    for (int id : {kCmdEditCopy, kCmdFileSave, kCmdFileClose})
        frame.AddCommand(id, [&frameRan](int command) { frameRan.push_back(command); });
    app.AddCommand(kCmdAppAbout, [&appRan](int command) { appRan.push_back(command); });

    CCommandRoute route(view);
    // Then returns the route, and targets are asked in the order they are added: view, document,
    // frame, application, hence four.
    route.Then(&frame).Then(&app);
    ASSERT_EQ(route.Targets().size(), 4u);

    EXPECT_TRUE(route.Run(kCmdEditCopy)); // the view's, before the frame's
    EXPECT_EQ(view->copies, 1);
    // The first target with a handler decides: the document keeps save disabled.
    EXPECT_FALSE(route.Query(kCmdFileSave).m_bEnabled);
    // The frame has an enabled handler for the same id, but a disabled command is not passed on to
    // it.
    EXPECT_FALSE(route.Run(kCmdFileSave));
    EXPECT_EQ(doc->saves, 0);
    CCmdUI close = route.Query(kCmdFileClose);
    EXPECT_TRUE(close.m_bEnabled && close.m_bCheckSet && close.m_bChecked);
    EXPECT_TRUE(route.Run(kCmdFileClose));
    EXPECT_EQ(doc->closes, 1);
    // View, document and frame have no handler for this one, so it goes through to the fourth
    // target.
    EXPECT_TRUE(route.Run(kCmdAppAbout));
    EXPECT_EQ(appRan, std::vector<int>{kCmdAppAbout});
    EXPECT_TRUE(frameRan.empty());
    // Nobody's command is disabled.
    CCmdUI help = route.Query(kCmdHelpIndex);
    EXPECT_FALSE(help.m_bEnabled || help.m_bHandled);
    EXPECT_FALSE(route.Run(kCmdHelpIndex));

    // Without an active view the route starts at the frame.
    CCommandRoute bare(nullptr);
    // frameRan was empty until now, so the single copy found in it comes from this route, and the
    // view's count stays at 1.
    bare.Then(&frame);
    EXPECT_TRUE(bare.Run(kCmdEditCopy));
    EXPECT_EQ(frameRan, std::vector<int>{kCmdEditCopy});
    EXPECT_EQ(view->copies, 1);
}
