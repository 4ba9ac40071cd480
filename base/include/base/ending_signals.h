// The signals whose default action ends the process: those a handler must take to tidy up (the
// terminal, a temporary file) before the process goes. The real-time signals end it too and are
// taken from SIGRTMIN to SIGRTMAX, which are not constants.
#pragma once

#include <csignal>

namespace base {

inline constexpr int kEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

}  // namespace base
