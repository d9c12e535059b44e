#pragma once
// The pictures the program carries, built into it at the sizes it shows them:
// its icon, the same picture the desktop's menu shows, and the pictures on
// the buttons "spara" and "avsluta". None is looked up in the desktop's icon
// theme, which would cost the start several milliseconds.

class QIcon;

// The program's icon, at 48 and 128 pixels.
QIcon ProgramIcon();

// The pictures on "spara" (a diskette) and "avsluta" (a cross), at 16 and
// 32 pixels.
QIcon SaveButtonIcon();
QIcon CloseButtonIcon();
