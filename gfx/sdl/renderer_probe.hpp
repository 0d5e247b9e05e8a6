// Whether OpenGL on this machine would draw on the processor (no graphics driver, a virtual
// display): the window then draws its own pixels instead of asking a renderer to stretch them.
#pragma once

namespace vortana::gfx {

// Asked of a hidden window of its own that is gone again, with the library, before the program's
// window opens. The video subsystem must be up.
bool OpenGlRunsOnTheProcessor();

}  // namespace vortana::gfx
