#include "ui/editor/CalcMenus.h"

#include "calctext/CalcCommandMenus.h"
#include "platform/StringTable.h"
#include "ui/docview/CommandIds.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <map>
#include <vector>

static_assert(kCmdTokenFirst == kTokenCommandBase && kCmdTokenLast == kTokenCommandBase + kTokenCommandCount - 1,
              "the token commands are the core's");

namespace {

const char* const kMenuNamePrefix = "calcmenu:";

QString MenuName(const CalcMenu& menu, int depth)
{
    QStringList path;
    for (int i = 0; i < depth; ++i)
        path << QString::fromUtf8(menu.path[i]);
    return kMenuNamePrefix + path.join('/');
}

// The menu bar's menus made here before, in menu-bar order.
std::vector<QMenu*> MadeBefore(QMenuBar* bar)
{
    std::vector<QMenu*> menus;
    for (QMenu* menu : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        if (menu->property("calcMenuOrder").isValid())
            menus.push_back(menu);
    std::sort(menus.begin(), menus.end(), [](QMenu* a, QMenu* b) {
        return a->property("calcMenuOrder").toInt() < b->property("calcMenuOrder").toInt();
    });
    return menus;
}

// An item's text as the menu shows it: "&" doubled, the few words in the
// program's language.
QString CalcMenuText(int menu, int item)
{
    const CalcMenuItem& entry = g_calcMenus[menu].items[item];
    QString text;
    if (entry.textKey)
        text = QString::fromUtf8(LoadText(entry.textKey));
    if (text.isEmpty())
        text = QString::fromStdString(CalcMenuItemText(entry));
    return text.replace('&', "&&");
}

} // namespace

void AddCalcMenus(QMenuBar* bar, const std::function<QAction*(int command)>& action)
{
    // Rebuilding the bar (another kind of window was active) keeps the
    // menus, so their hundreds of items are made once.
    const std::vector<QMenu*> made = MadeBefore(bar);
    if (!made.empty()) {
        for (QMenu* menu : made)
            bar->addMenu(menu);
        return;
    }
    std::map<QString, QMenu*> menus;
    int order = 0;
    for (size_t m = 0; m < g_calcMenuCount; ++m) {
        const CalcMenu& entry = g_calcMenus[m];
        QMenu* parent = nullptr;
        for (int depth = 1; depth <= entry.depth; ++depth) {
            const QString name = MenuName(entry, depth);
            auto found = menus.find(name);
            if (found != menus.end()) {
                parent = found->second;
                continue;
            }
            const QString title = QString::fromUtf8(entry.path[depth - 1]);
            QMenu* menu = parent ? parent->addMenu(title) : bar->addMenu(title);
            menu->setObjectName(name);
            if (!parent)
                menu->setProperty("calcMenuOrder", order++);
            menus.emplace(name, menu);
            parent = menu;
        }
        for (size_t i = 0; i < entry.count; ++i) {
            const int command = kCmdTokenFirst + entry.items[i].token;
            QAction* routed = action(command);
            if (!routed)
                continue;
            // One item per place: the same token has different texts in
            // different menus, so the items follow the routed action.
            auto* item = new QAction(CalcMenuText(static_cast<int>(m), static_cast<int>(i)), parent);
            item->setData(command);
            item->setEnabled(routed->isEnabled());
            QObject::connect(routed, &QAction::changed, item, [item, routed] { item->setEnabled(routed->isEnabled()); });
            QObject::connect(item, &QAction::triggered, routed, [routed] { routed->trigger(); });
            parent->addAction(item);
        }
    }
}
