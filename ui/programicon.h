#pragma once
// The program's icon, the same picture the desktop's menu shows, built into
// the program at 48 and 128 pixels.

class QIcon;

QIcon ProgramIcon();
