#pragma once

// The graphics context that the windows of a module loaded at run time share: the web engine
// composes its pages through it, and refuses to share without one. Qt makes it with the
// application when asked before (Qt::AA_ShareOpenGLContexts), which loads the graphics driver
// (under X with Mesa, its renderer and LLVM: a quarter of the start and 50 MB) into every start.
// Made here instead at the first call, before such a module loads, and kept to the end.
void ProvideSharedGlContext();
