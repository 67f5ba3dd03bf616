// Undefined behaviour ends the run like a crash, so that libFuzzer keeps the
// input that found it; UBSAN_OPTIONS still overrides these.
extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
