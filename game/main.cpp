// The game's entry point. The application object is created at the start of
// main rather than as a global: its construction registers services in the
// process-wide registry and opens the asset project, which must not race the
// static initialisation of other files (state factory entries, the
// registry itself).

#include "game/Tinmarch.h"

#include <string>

int main(int argc, char** argv) {
    static TM::Tinmarch app;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) {
            commandLine += ' ';
        }
        commandLine += argv[i];
    }
    app.SetCommandLine(commandLine);
    if (app.Create(0x10480000u, 640, 480, "Tinmarch", 106)) {
        app.Run();
    }
    return 0;
}
