// The calculator command menus of the program editor as the user sees and
// clicks them: the menus built from the core's table, their items enabled
// by the active editor's model line, the items that insert tokens at the
// caret or into the replace dialog's field, and a picture of one menu.

#include "EditorWindowSupport.h"

#include "calctext/CalcCharset.h"
#include "calctext/CalcCommandMenus.h"
#include "calctext/TokenConvert.h"
#include "ui/docview/FindState.h"
#include "ui/editor/CalcMenus.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include <set>

namespace {

// The popup of the menu bar with `title`.
QMenu* BarMenu(QMenuBar* bar, const QString& title)
{
    for (QAction* action : bar->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

// The submenu of `menu` with `title`.
QMenu* SubMenu(QMenu* menu, const QString& title)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

QMenu* MenuOf(QMenuBar* bar, const CalcMenu& entry)
{
    QMenu* menu = BarMenu(bar, QString::fromUtf8(entry.path[0]));
    for (int depth = 1; depth < entry.depth; ++depth)
        menu = SubMenu(menu, QString::fromUtf8(entry.path[depth]));
    return menu;
}

// The token items of a menu (its submenus left out), in order.
QList<QAction*> Items(QMenu* menu)
{
    QList<QAction*> items;
    for (QAction* action : menu->actions())
        if (!action->menu() && !action->isSeparator())
            items << action;
    return items;
}

QString DisplayName(const std::string& token, int line)
{
    return QString::fromStdString(CalcToUnicode(TokenBytesToText(token, line, true), line));
}

} // namespace

class CalcMenusTest : public EditorTest {
protected:
    QMenuBar* Bar() const { return frame->menuBar(); }
    // The item of token `token` in the menu at `path`.
    QAction* Item(const std::vector<QString>& path, int token)
    {
        QMenu* menu = BarMenu(Bar(), path[0]);
        for (size_t i = 1; i < path.size(); ++i)
            menu = SubMenu(menu, path[i]);
        if (!menu)
            return nullptr;
        for (QAction* action : Items(menu))
            if (action->data().toInt() == kCmdTokenFirst + token)
                return action;
        return nullptr;
    }
    // Opens the menus down `path` and clicks the item, as the user does.
    void Click(const std::vector<QString>& path, int token)
    {
        frame->UpdateCommandUI();
        QAction* item = Item(path, token);
        ASSERT_NE(item, nullptr) << path.back().toStdString() << " " << token;
        std::vector<QMenu*> opened;
        QMenu* menu = BarMenu(Bar(), path[0]);
        menu->popup(Bar()->mapToGlobal(Bar()->actionGeometry(menu->menuAction()).bottomLeft()));
        opened.push_back(menu);
        for (size_t i = 1; i < path.size(); ++i) {
            QMenu* sub = SubMenu(menu, path[i]);
            ASSERT_NE(sub, nullptr);
            // Pointing at a submenu's title opens it.
            QTest::mouseMove(menu, menu->actionGeometry(sub->menuAction()).center());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(sub->menuAction()).center());
            ASSERT_TRUE(QTest::qWaitFor([sub] { return sub->isVisible(); }, 5000)) << path[i].toStdString();
            menu = sub;
            opened.push_back(menu);
        }
        ASSERT_TRUE(item->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        Settle();
        for (QMenu* open : opened)
            EXPECT_FALSE(open->isVisible()) << "the menus close after the click";
    }
};

TEST_F(CalcMenusTest, TheMenusAreTheTableInBothLanguages)
{
    struct CzechAfterwards {
        ~CzechAfterwards() { SetLanguage(Language::czech); }
    } czechAfterwards;
    for (Language language : {Language::czech, Language::english}) {
        Stop();
        SetLanguage(language);
        Start();
        CTextView* view = OpenProgram(ItemFamily::C, "A");
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(frame->CurrentMenuId(), 1003);

        // Between the view menu and the tools menu.
        const QStringList titles = MenuTitles(Bar());
        const int viewMenu = titles.indexOf(QString::fromUtf8(LoadText("menu.view")));
        ASSERT_GE(viewMenu, 0);
        EXPECT_EQ(titles.mid(viewMenu + 1, 7), (QStringList{"&MENU", "&PROGRAM", "VA&RS", "&KEY", "&SET UP", "&CATALOG",
                                                         QString::fromUtf8(LoadText("menu.tools"))}));

        std::set<QMenu*> seen;
        size_t items = 0;
        for (size_t m = 0; m < g_calcMenuCount; ++m) {
            const CalcMenu& entry = g_calcMenus[m];
            QMenu* menu = MenuOf(Bar(), entry);
            ASSERT_NE(menu, nullptr) << entry.path[entry.depth - 1];
            EXPECT_TRUE(seen.insert(menu).second) << "one menu per path";
            const QList<QAction*> shown = Items(menu);
            ASSERT_EQ(static_cast<size_t>(shown.size()), entry.count) << entry.path[entry.depth - 1];
            for (size_t i = 0; i < entry.count; ++i) {
                EXPECT_EQ(shown[i]->data().toInt(), kCmdTokenFirst + entry.items[i].token);
                QString expected = entry.items[i].textKey ? QString::fromUtf8(LoadText(entry.items[i].textKey))
                                                          : QString::fromStdString(CalcMenuItemText(entry.items[i]));
                EXPECT_EQ(shown[i]->text(), expected.replace('&', "&&"));
                ++items;
            }
            // A menu's own items come before its submenus.
            const QList<QAction*> all = menu->actions();
            for (int i = 0; i + 1 < all.size(); ++i)
                EXPECT_FALSE(all[i]->menu() && !all[i + 1]->menu()) << entry.path[entry.depth - 1];
        }
        EXPECT_EQ(items, 858u);
        // The words are the language's.
        const QAction* root = Item({"&KEY"}, 0x86);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->text(), language == Language::czech ? "odmocnina" : "square root");
        EXPECT_EQ(Item({"&CATALOG", "CAL"}, 0x86)->text(), "root");
    }
}

TEST_F(CalcMenusTest, ItemsAreEnabledByTheActiveEditorsModelLine)
{
    for (ItemFamily family : {ItemFamily::B, ItemFamily::C}) {
        SCOPED_TRACE(family == ItemFamily::B ? "rk-3100/RKC-5600" : "SYMBOLA RK");
        CTextView* view = OpenProgram(family, "A", family == ItemFamily::B ? "P" : "Q");
        ASSERT_NE(view, nullptr);
        frame->UpdateCommandUI();
        std::set<int> disabled;
        for (size_t m = 0; m < g_calcMenuCount; ++m)
            for (QAction* item : Items(MenuOf(Bar(), g_calcMenus[m]))) {
                const int token = item->data().toInt() - kCmdTokenFirst;
                EXPECT_EQ(item->isEnabled(), IsTokenEnabled(family, token)) << std::hex << token;
                if (!item->isEnabled())
                    disabled.insert(token);
            }
        EXPECT_EQ(disabled.size(), family == ItemFamily::B ? 25u : 88u);
    }
    // The two the lists are known by, in the active editor of each line.
    CTextView* rk = OpenProgram(ItemFamily::B, "A", "R");
    frame->UpdateCommandUI();
    EXPECT_FALSE(Item({"&CATALOG", "&D"}, 0x305)->isEnabled()); // ->DMS
    EXPECT_TRUE(Item({"&PROGRAM", "&JUMP"}, 0x13)->isEnabled());
    CTextView* symbola = OpenProgram(ItemFamily::C, "A", "S");
    frame->UpdateCommandUI();
    EXPECT_TRUE(Item({"&CATALOG", "&D"}, 0x305)->isEnabled());
    EXPECT_FALSE(Item({"&PROGRAM", "&JUMP"}, 0x13)->isEnabled()); // =>
    ASSERT_NE(rk, nullptr);
    ASSERT_NE(symbola, nullptr);

    // No editor active: no token item can do anything.
    CCatalogView* catalog = New(5);
    Activate(catalog);
    frame->UpdateCommandUI();
    frame->LoadMenu(1003); // the items keep following their commands
    for (QAction* item : Items(BarMenu(Bar(), "&KEY")))
        EXPECT_FALSE(item->isEnabled());
}

TEST_F(CalcMenusTest, ClickedItemsInsertTheirTokens)
{
    // "&MENU" > "&MAT" > Swap: the display name of 0x7F 0x45.
    CTextView* symbola = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(symbola, nullptr);
    Caret(symbola, 1, 1);
    Click({"&MENU", "&MAT"}, 0x145);
    EXPECT_EQ(Text(symbola), "Filename:P\nA" + DisplayName(Bytes({0x7F, 0x45}), 5));
    // "VA&RS" > "&RECUR" > "&RANGE" > a1 is 0x7F 0xA5 on this line.
    Click({"VA&RS", "&RECUR", "&RANGE"}, 0x1A5);
    Save(symbola);
    EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(symbola)->Item())), Hex(Bytes({'A', 0x7F, 0x45, 0x7F, 0xA5})));

    // The rk-3100/RKC-5600 line has 0x7F 0xA5 and 0x7F 0xA6 the other way round.
    CTextView* rk = OpenProgram(ItemFamily::B, "A", "R");
    ASSERT_NE(rk, nullptr);
    Caret(rk, 1, 1);
    Click({"VA&RS", "&RECUR", "&RANGE"}, 0x1A5);
    Click({"VA&RS", "&RECUR", "&RANGE"}, 0x1A6);
    Click({"&KEY"}, 0x0D); // Enter: the newline with its line break
    Save(rk);
    EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(rk)->Item())), Hex(Bytes({'A', 0x7F, 0xA6, 0x7F, 0xA5, 0x0D})));
    EXPECT_EQ(Text(rk).count('\n'), 2);
}

TEST_F(CalcMenusTest, WithTheReplaceDialogOpenItemsGoIntoItsFocusedField)
{
    CTextView* view = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(view, nullptr);
    CFindReplaceDialog* dialog = OpenReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->ReplaceField()->setFocus();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    Click({"&KEY"}, 0xA9); // ×
    Click({"&CATALOG", "&S"}, 0x81); // sin
    EXPECT_EQ(dialog->ReplaceText(), DisplayName(Bytes({0xA9}), 5) + DisplayName(Bytes({0x81}), 5));
    EXPECT_TRUE(dialog->FindText().isEmpty());
    EXPECT_EQ(Text(view), "Filename:P\nA") << "not into the program";
    dialog->close();
}

TEST_F(CalcMenusTest, TheMenusAreMadeOnceAndShownAgain)
{
    CTextView* view = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(view, nullptr);
    QMenu* catalogMenu = BarMenu(Bar(), "&CATALOG");
    ASSERT_NE(catalogMenu, nullptr);
    QAction* first = Items(SubMenu(catalogMenu, "&A")).front();
    // Another kind of window, then the editor again.
    CCatalogView* catalog = New(5);
    Activate(catalog);
    EXPECT_EQ(frame->CurrentMenuId(), 1002);
    EXPECT_EQ(BarMenu(Bar(), "&CATALOG"), nullptr);
    frame->MdiArea()->setActiveSubWindow(view->GetParentFrame());
    Settle();
    EXPECT_EQ(frame->CurrentMenuId(), 1003);
    EXPECT_EQ(BarMenu(Bar(), "&CATALOG"), catalogMenu);
    EXPECT_EQ(Items(SubMenu(catalogMenu, "&A")).front(), first);
    EXPECT_EQ(Bar()->findChildren<QMenu*>(QString("calcmenu:&CATALOG")).size(), 1);
    Caret(view, 1, 1);
    Click({"&CATALOG", "&A"}, first->data().toInt() - kCmdTokenFirst);
    Save(view);
    EXPECT_EQ(Hex(ProgramTokens(DocOfEditor(view)->Item())), Hex(Bytes({'A', 0xC8})));
}

TEST_F(CalcMenusTest, PictureOfAnOpenedMenu)
{
    CTextView* view = OpenProgram(ItemFamily::C, "A");
    ASSERT_NE(view, nullptr);
    frame->UpdateCommandUI();
    QMenu* stat = SubMenu(BarMenu(Bar(), "&MENU"), "&STAT");
    QMenu* graph = SubMenu(stat, "&GRAPH");
    ASSERT_NE(graph, nullptr);
    graph->popup(frame->mapToGlobal(QPoint(200, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    Settle();
    EXPECT_TRUE(SaveScreenshot(graph, "calc-menu-stat-graph"));
    // Disabled on this line: StackBar and its neighbours.
    EXPECT_FALSE(Item({"&MENU", "&STAT", "&GRAPH"}, 0x23D)->isEnabled());
    EXPECT_TRUE(Item({"&MENU", "&STAT", "&GRAPH"}, 0x323)->isEnabled());
    graph->hide();
    QMenu* key = BarMenu(Bar(), "&KEY");
    key->popup(frame->mapToGlobal(QPoint(300, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(key));
    Settle();
    EXPECT_TRUE(SaveScreenshot(key, "calc-menu-key"));
    key->hide();
}
