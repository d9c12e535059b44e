#pragma once
// What a screen reader says for each control of the main window: a Swedish
// name taken from the control's caption, and a description of what it holds
// or does. The day grid's cells describe themselves.

class TSaldekLonDlg;

// Names and describes every control of the window; call once, after the
// controls are built.
void DescribeControls(TSaldekLonDlg& window);
