#pragma once

namespace Quorix {

// The application's name and style, set once the application object exists. Window titles stay
// as the windows give them.
void SetApplicationIdentity();

// The program: the application object, the start-up objects, the long-lived windows in their
// order (the image lists, then the main window), the event loop; then everything freed in the
// reverse order. Returns the process's exit code.
int ProgramMain(int argc, char** argv);

} // namespace Quorix
