#pragma once
// The calculator command menus of the program editor's menu (1003), built
// from the core's table (calctext/CalcCommandMenus.h). Each item sends its
// token command through the routed action of that command, and is enabled
// whenever that action is: an editor enables the tokens of its model line.

#include <functional>

class QAction;
class QMenuBar;

// The menus into `bar` after what it holds; `action` gives the routed
// action of a command. The menus are made once per menu bar and added
// again when the bar is rebuilt.
void AddCalcMenus(QMenuBar* bar, const std::function<QAction*(int command)>& action);
