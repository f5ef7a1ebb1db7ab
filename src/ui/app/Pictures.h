#pragma once
// The program's pictures: the icons of the commands (menus and toolbar 1000),
// the program icon and the start-up picture (bitmap 2000).

#include <QIcon>
#include <QImage>
#include <QPixmap>

// The icon of a command: the desktop's icon theme's where a standard icon
// fits, else the program's own drawing; an empty icon for commands without
// one. Commands that are the program's own (receive, send, screen capture,
// CSV) always show the program's drawings. Every icon greys itself out
// when disabled.
QIcon CommandIcon(int command);
// The theme name tried for a command ("" for none).
const char* CommandIconThemeName(int command);
QIcon ProgramIcon();
QPixmap StartupPicture();
// What a disabled icon shows: the picture in grey, faded.
QImage GreyedOut(const QImage& image);
