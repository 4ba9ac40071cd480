// The ncurses terminal: the only place that includes <curses.h>. Keys and mouse in, changed
// cells out, and the terminal restored on every way out of the process.
#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <deque>
#include <exception>
#include <string>

#include "base/ending_signals.h"
#include "text/chars.h"
#include "tui/terminal/backend.h"
#include "tui/terminal/keymap.h"
#include "tui/terminal/texts.h"

namespace tui {

static_assert(curses_key::Down == KEY_DOWN && curses_key::Up == KEY_UP &&
                  curses_key::Left == KEY_LEFT && curses_key::Right == KEY_RIGHT &&
                  curses_key::Home == KEY_HOME && curses_key::Backspace == KEY_BACKSPACE &&
                  curses_key::F0 == KEY_F0 && curses_key::DeleteChar == KEY_DC &&
                  curses_key::InsertChar == KEY_IC && curses_key::ScrollForward == KEY_SF &&
                  curses_key::ScrollBackward == KEY_SR && curses_key::NextPage == KEY_NPAGE &&
                  curses_key::PreviousPage == KEY_PPAGE && curses_key::Enter == KEY_ENTER &&
                  curses_key::BackTab == KEY_BTAB && curses_key::End == KEY_END &&
                  curses_key::ShiftDelete == KEY_SDC && curses_key::ShiftEnd == KEY_SEND &&
                  curses_key::ShiftHome == KEY_SHOME && curses_key::ShiftInsert == KEY_SIC &&
                  curses_key::ShiftLeft == KEY_SLEFT && curses_key::ShiftNextPage == KEY_SNEXT &&
                  curses_key::ShiftPreviousPage == KEY_SPREVIOUS &&
                  curses_key::ShiftRight == KEY_SRIGHT && curses_key::Mouse == KEY_MOUSE &&
                  curses_key::Resize == KEY_RESIZE && curses_key::Max == KEY_MAX,
              "ncurses key numbers differ from the translation table");

namespace {

// Button-event mouse tracking: reports motion while a button is held (drags).
constexpr char kMouseDragOn[] = "\033[?1002h";
// Every mouse report mode off: the one above, and those ncurses may have set.
constexpr char kMouseOff[] = "\033[?1002l\033[?1006l\033[?1003l\033[?1000l";

std::atomic<bool> g_active{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads g_active");

// What gives the terminal back after a signal, made ready while the terminal is set up: a
// signal handler may call almost nothing, so it only writes these bytes and sets these modes.
char g_restoreBytes[512];
std::size_t g_restoreLength = 0;
struct termios g_savedModes;
bool g_haveSavedModes = false;

// Appends a terminfo string without its padding marks ("$<5>"), which are no bytes to send.
void AppendCapability(std::string& out, const char* name) {
    const char* cap = tigetstr(name);
    if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) return;
    for (const char* p = cap; *p; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
}

void PrepareSignalRestore() {
    // CAN first: it ends an escape sequence the program may have been cut off in the middle of.
    std::string bytes = "\030";
    AppendCapability(bytes, "sgr0");
    AppendCapability(bytes, "cnorm");
    AppendCapability(bytes, "rmkx");
    bytes += kMouseOff;
    AppendCapability(bytes, "rmcup");
    g_restoreLength = std::min(bytes.size(), sizeof g_restoreBytes);
    std::memcpy(g_restoreBytes, bytes.data(), g_restoreLength);
}

// The normal ways out, where ncurses may do it all itself.
void RestoreTerminal() {
    if (!g_active.exchange(false)) return;
    const ssize_t ignored = write(STDOUT_FILENO, kMouseOff, sizeof kMouseOff - 1);
    (void)ignored;
    endwin();
}

// Async-signal-safe calls only.
void RestoreTerminalFromSignal() {
    if (!g_active.exchange(false)) return;
    for (std::size_t done = 0; done < g_restoreLength;) {
        const ssize_t n = write(STDOUT_FILENO, g_restoreBytes + done, g_restoreLength - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EINTR) {
            break;
        }
    }
    if (g_haveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &g_savedModes);
}

// Gives the terminal back, then lets the signal do what it would have done, so that the exit
// status (and a core dump) stay the signal's.
void OnFatalSignal(int sig) {
    const int savedErrno = errno;
    RestoreTerminalFromSignal();
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof dfl);
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    errno = savedErrno;
}

std::terminate_handler g_previousTerminate = nullptr;

void OnTerminate() {
    RestoreTerminal();
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

void InstallRestorers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    std::atexit(RestoreTerminal);
    g_previousTerminate = std::set_terminate(OnTerminate);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    // Every signal whose default action ends the process; one that the process was started
    // with ignored (nohup) stays ignored.
    const auto take = [&](int sig) {
        struct sigaction old;
        if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
            sigaction(sig, &sa, nullptr);
    };
    for (int sig : base::kEndingSignals) take(sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) take(sig);
}

class CursesBackend : public Backend {
public:
    // On a terminal that newterm has just set up.
    explicit CursesBackend(SCREEN* screen) : screen_(screen) {
        raw();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        meta(stdscr, TRUE);
        set_escdelay(25);
        curs_set(0);
        if (has_colors()) {
            start_color();
            colours_ = COLORS >= 16 ? 16 : 8;
        }
        mousemask(ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION, nullptr);
        mouseinterval(0);
        std::fputs(kMouseDragOn, stdout);
        std::fflush(stdout);
        PrepareSignalRestore();
        g_active = true;
    }

    ~CursesBackend() override {
        RestoreTerminal();
        if (screen_) delscreen(screen_);
    }

    Point Size() const override { return {getmaxx(stdscr), getmaxy(stdscr)}; }

    void Flush(const Screen& s) override {
        const bool full = shown_.Width() != s.Width() || shown_.Height() != s.Height();
        if (full) {
            shown_.Resize(s.Width(), s.Height());
            shown_.Clear(Cell{0, 0xFF});  // matches nothing: everything goes out
            clearok(stdscr, TRUE);
        }
        for (int y = 0; y < s.Height(); ++y) {
            for (int x = 0; x < s.Width(); ++x) {
                const Cell& c = s.At(x, y);
                if (shown_.At(x, y) == c) continue;
                shown_.At(x, y) = c;
                Put(x, y, c);
            }
        }
        if (s.cursorVisible) {
            curs_set(s.cursorBlock ? 2 : 1);
            move(s.cursor.y, s.cursor.x);
        } else {
            curs_set(0);
        }
        refresh();
    }

    bool ReadEvent(Event& e, int timeoutMs) override {
        if (!queued_.empty()) {
            e = queued_.front();
            queued_.pop_front();
            return true;
        }
        timeout(timeoutMs);
        wint_t ch = 0;
        const int r = get_wch(&ch);
        if (r == ERR) {
            CheckClosed();
            return false;
        }
        if (r == KEY_CODE_YES) {
            if (ch == KEY_RESIZE) {
                e = Event{};
                e.what = evResize;
                return true;
            }
            if (ch == KEY_MOUSE) return ReadMouse(e);
            return MakeKey(e, TranslateCursesKey(static_cast<int>(ch), true, false, NameOf(ch)));
        }
        if (ch == 27) {
            // Alt+key arrives as Esc and the key.
            timeout(25);
            wint_t next = 0;
            const int r2 = get_wch(&next);
            if (r2 == ERR) return MakeKey(e, TranslateCursesKey(27, false, false, {}));
            if (r2 == KEY_CODE_YES) {
                if (next == KEY_MOUSE) return ReadMouse(e);
                if (next == KEY_RESIZE) {
                    e = Event{};
                    e.what = evResize;
                    return true;
                }
                return MakeKey(
                    e, TranslateCursesKey(static_cast<int>(next), true, true, NameOf(next)));
            }
            if (next == 27) {
                unget_wch(27);
                return MakeKey(e, TranslateCursesKey(27, false, false, {}));
            }
            return MakeKey(e, TranslateCursesKey(static_cast<int>(next), false, true, {}));
        }
        return MakeKey(e, TranslateCursesKey(static_cast<int>(ch), false, false, {}));
    }

    bool Closed() const override { return closed_; }

    void Pause(int milliseconds) override { napms(milliseconds); }

private:
    static std::string_view NameOf(wint_t code) {
        if (code <= KEY_MAX) return {};
        const char* n = keyname(static_cast<int>(code));
        return n ? std::string_view(n) : std::string_view();
    }

    static bool MakeKey(Event& e, const KeyEvent& k) {
        if (k.code == 0 && k.ch == 0) return false;
        e = Event::Key(k.code, k.ch, k.mods);
        return true;
    }

    void CheckClosed() {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) closed_ = true;
    }

    bool ReadMouse(Event& e) {
        MEVENT me;
        if (getmouse(&me) != OK) return false;
        const Point where{me.x, me.y};
        const mmask_t b = me.bstate;
        struct ButtonBits {
            mmask_t pressed, released, clicked;
            std::uint8_t button;
        };
        static constexpr ButtonBits kButtons[] = {
            {BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, mbLeft},
            {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, mbRight},
            {BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED, mbMiddle},
        };
        for (const ButtonBits& bb : kButtons) {
            if (b & bb.pressed) {
                held_ |= bb.button;
                e = Event::Mouse(evMouseDown, where, bb.button, IsDoubleClick(where));
                return true;
            }
            if (b & bb.released) {
                held_ &= static_cast<std::uint8_t>(~bb.button);
                e = Event::Mouse(evMouseUp, where, bb.button);
                return true;
            }
            if (b & bb.clicked) {
                e = Event::Mouse(evMouseDown, where, bb.button, IsDoubleClick(where));
                queued_.push_back(Event::Mouse(evMouseUp, where, bb.button));
                return true;
            }
        }
        if ((b & REPORT_MOUSE_POSITION) && held_) {
            e = Event::Mouse(evMouseMove, where, held_);
            return true;
        }
        return false;
    }

    bool IsDoubleClick(Point where) {
        const auto now = std::chrono::steady_clock::now();
        const bool dbl =
            where == lastPress_ && now - lastPressTime_ < std::chrono::milliseconds(400);
        lastPress_ = where;
        // A third press starts over.
        lastPressTime_ = dbl ? std::chrono::steady_clock::time_point{} : now;
        return dbl;
    }

    short PairFor(int fg, int bg) {
        const int key = bg * 16 + fg;
        if (pairs_[key] != 0 || (fg == 7 && bg == 0 && colours_ == 8)) return pairs_[key];
        if (nextPair_ >= COLOR_PAIRS) return 0;
        static constexpr short kCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
        auto colour = [&](int c) {
            return static_cast<short>(kCurses[c & 7] + ((c & 8) && colours_ == 16 ? 8 : 0));
        };
        init_pair(static_cast<short>(nextPair_), colour(fg), colour(bg));
        pairs_[key] = static_cast<short>(nextPair_++);
        return pairs_[key];
    }

    void Put(int x, int y, const Cell& c) {
        wchar_t wc[2] = {static_cast<wchar_t>(c.ch), 0};
        if (text::CellWidth(c.ch) != 1) wc[0] = L'?';  // a cell shows one column, no more
        int fg = c.attr & 0x0F;
        int bg = (c.attr >> 4) & 0x0F;
        attr_t a = A_NORMAL;
        short pair = 0;
        if (colours_ == 0) {
            if (bg & 7) a |= A_REVERSE;
            if (fg & 8) a |= A_BOLD;
        } else {
            if (colours_ == 8) {
                if (fg & 8) a |= A_BOLD;
                fg &= 7;
                bg &= 7;
            }
            pair = PairFor(fg, bg);
        }
        cchar_t cc;
        setcchar(&cc, wc, a, pair, nullptr);
        mvadd_wch(y, x, &cc);
    }

    SCREEN* screen_ = nullptr;
    Screen shown_;
    int colours_ = 0;
    short pairs_[256] = {};
    int nextPair_ = 1;
    std::uint8_t held_ = 0;
    Point lastPress_{-1, -1};
    std::chrono::steady_clock::time_point lastPressTime_{};
    std::deque<Event> queued_;
    bool closed_ = false;
};

}  // namespace

Status OpenTerminal(std::unique_ptr<Backend>& terminal) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return Status::Error(texts::kNoTerminal);
    std::setlocale(LC_ALL, "");
    // A locale of plain ASCII (LANG unset, C, POSIX: cron, env -i, many containers) would turn
    // every non-ASCII character into "?". Terminals speak UTF-8 in practice, so the character
    // type becomes C.UTF-8 then, as current language runtimes coerce the C locale; any other
    // locale is kept as it is.
    if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    InstallRestorers();
    g_haveSavedModes = tcgetattr(STDIN_FILENO, &g_savedModes) == 0;
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (!screen) return Status::Error(texts::kNoTerminal);
    // A terminal that can only write on (TERM=dumb, a printing terminal) would show the status
    // line alone on a blank screen.
    const char* cup = tigetstr("cup");
    if (cup == nullptr || cup == reinterpret_cast<const char*>(-1)) {
        std::string message = texts::kNoCursorAddressing;
        message.replace(message.find("%s"), 2, termname());
        endwin();
        delscreen(screen);
        return Status::Error(message);
    }
    terminal = std::make_unique<CursesBackend>(screen);
    return Status::Ok();
}

}  // namespace tui
