// The sanitizers' options for every test program of a sanitized build. The runtimes ask for
// these before they read ASAN_OPTIONS, UBSAN_OPTIONS and LSAN_OPTIONS, so a test runs the same
// under CTest, by hand or in a debugger, and a variable set in the environment still overrides
// one option without repeating the others.
//
// The leak suppressions live in lsan.supp next to this file.

extern "C" {

// Returning the address of a local and use before a global's initializer ran are errors too.
const char* __asan_default_options()
{
    return "detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1";
}

// The build makes every undefined-behaviour check fatal; this names the check and shows where.
const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1:report_error_type=1";
}

const char* __lsan_default_options()
{
    // Quoted: the option parser would end the path at a space or a colon.
    return "suppressions='" PUNTO_SOURCE_DIR "/tests/sanitizers/lsan.supp'";
}

}
