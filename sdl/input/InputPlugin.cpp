// The default input plug-in's one export: the back end that reads the
// attached devices through the platform's device layer.

#include "input/CDXInput.h"

extern "C" __attribute__((visibility("default"))) void* GetInterface() {
    static Zandrel::CDXInput input;
    return static_cast<Zandrel::XInput*>(&input);
}
