// The window-message input plug-in's one export: the back end that reads
// keys from the window's messages, chosen by naming "sdl_wininput" as the
// input library in the configuration file.

#include "input/CWinInput.h"

extern "C" __attribute__((visibility("default"))) void* GetInterface() {
    static Zandrel::CWinInput input;
    return static_cast<Zandrel::XInput*>(&input);
}
