// Linked into every program of a sanitizer build: the sanitizers read these when it starts.
//
// Pango sorts fonts on a thread of its own and hands the results over through glib's
// futex-based locks, which ThreadSanitizer cannot see; what fontconfig, glib and pango do
// between those threads (and pango's font map giving back its lock when it goes) is not the
// platform's to report.
extern "C" __attribute__((visibility("default"))) const char* __tsan_default_suppressions() {
    return "called_from_lib:libfontconfig.so.1\n"
           "called_from_lib:libglib-2.0.so.0\n"
           "race:libfontconfig.so.1\n"
           "race:libglib-2.0.so.0\n"
           "mutex:libpangoft2-1.0.so.0\n";
}

// fontconfig's configuration and caches last until the process ends: the platform never tears
// them down (cairo and pango may still hold fonts from them then, on any thread). Parts of
// them are reached only through offsets, which the leak checker cannot follow. A display
// whose server went away is abandoned rather than closed: Xlib may still hold its own lock
// from the call that failed, so closing it could hang the program on its way out.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so.1\n"
           "leak:libX11.so.6\n"
           "leak:libxcb.so.1\n";
}
