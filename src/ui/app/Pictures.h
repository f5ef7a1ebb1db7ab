#pragma once
// The program's pictures, drawn in code: toolbar buttons (bitmap 1000),
// the program icon and the start-up picture (bitmap 2000).

#include <QIcon>
#include <QPixmap>

// The toolbar picture of a command (an empty icon for commands without one).
QIcon ToolbarIcon(int command);
QIcon ProgramIcon();
QPixmap StartupPicture();
