// Qt is not built with ThreadSanitizer, and it hands large fills to a thread
// pool of its own that it synchronises with futexes the sanitizer cannot see.
// Races reported with Qt's core or GUI library on a stack are those.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so.6\n"
         "race:libQt6Gui.so.6\n";
}
