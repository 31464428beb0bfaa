// Opens a numbered section of the program's help. The help controller
// registers itself as the handler when it is built; until then a request
// does nothing.
#pragma once

#include <functional>

void ShowHelpTopic(int topic);

// Installs the handler; an empty function removes it.
void SetHelpTopicHandler(std::function<void(int)> handler);
