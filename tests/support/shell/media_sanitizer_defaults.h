#pragma once

// For the test programs that run the web engine or the media back end under the sanitizers;
// included by one file of such a program. The engine's own code deletes objects through a base
// of another size, and it, the media back end and fontconfig keep allocations for the whole
// process: those findings are not this program's. A program that shows video defines
// VOREL_MEDIA_FULL_STACKS first: the back end's threads allocate what the video widget keeps,
// and only a full stack of each allocation shows that the back end holds it. (Not on a real
// screen: the graphics driver's code generator then deadlocks the slow unwinder.)

#ifdef VOREL_MEDIA_FULL_STACKS
extern "C" __attribute__((used)) const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0:fast_unwind_on_malloc=0";
}
#else
extern "C" __attribute__((used)) const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

extern "C" __attribute__((used)) const char *__lsan_default_suppressions()
{
    return "leak:libQt6WebEngineCore.so\n"
           "leak:libfontconfig.so\n"
           "leak:libgstreamer-1.0.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libpulse.so\n";
}
