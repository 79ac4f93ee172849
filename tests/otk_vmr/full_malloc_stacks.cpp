// The pop-up tests record whole stacks of every allocation, so that the leak
// suppressions of Motif's list widget (testing/sanitizers) see its frames.
// Options given in ASAN_OPTIONS still take precedence.
extern "C" const char *__asan_default_options() { return "fast_unwind_on_malloc=0"; }
