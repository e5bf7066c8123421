// Compiled into every test program: ThreadSanitizer reads these when the program starts.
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
