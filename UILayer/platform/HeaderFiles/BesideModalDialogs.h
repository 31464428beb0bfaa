// Lets a top-level window answer the user while a modal dialog runs: the
// help viewer beside the dialog it explains. A modal dialog of the toolkit
// takes the keyboard and the mouse of every other window of the program for
// itself; a window let answer beside it keeps its own, and the dialog keeps
// its own too. A message box still disables it (MessageBoxes.h). Where the
// window system has no such means, the window stays as the toolkit has it.
// GUI thread only.
#pragma once

class wxTopLevelWindow;

void LetAnswerBesideModalDialogs(wxTopLevelWindow& window);
