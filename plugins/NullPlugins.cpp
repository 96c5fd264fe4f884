/*
 * Function-local statics, so each null plug-in is made on first use and then shared.
 */
#include "plugins/XMusic.h"
#include "plugins/XSound.h"

namespace Zandrel {

XNullSound& XNullSound::Instance() {
    static XNullSound sound;
    return sound;
}

XNullMusic& XNullMusic::Instance() {
    static XNullMusic music;
    return music;
}

} // namespace Zandrel
