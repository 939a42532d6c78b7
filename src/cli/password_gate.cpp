/*
 * Decides whether a command may pass the password gate. RequirePassword returns at once when the
 * session's password state already reaches the level, and treats an empty alignment password as no
 * gate. Otherwise it compares the --password value, or a line read by AskPassword, with the
 * expected password and raises the state on a match. AskPassword prompts on /dev/tty with echo off
 * when standard input is a terminal, and otherwise reads one line from standard input. An
 * interrupt during either read yields nothing, which RequirePassword turns into the cancelled
 * status.
 */
#include "password_gate.h"

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <termios.h>
#include <unistd.h>

#include "cli_session.h"
#include "exit_status.h"
#include "interrupt_guard.h"
#include "text/text_catalogue.h"

namespace torvak::cli {

namespace {

/// One line typed on the terminal without echo; nothing when there is no terminal to ask.
std::optional<std::string> PromptOnTerminal(const std::string& prompt) {
    // The controlling terminal is opened directly, so the prompt and the answer stay off standard
    // input and output; O_NOCTTY keeps it from becoming the controlling terminal.
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0)
        return std::nullopt;
    // Ctrl+C ends the prompt (and the command) with the terminal's echo restored.
    CInterruptGuard interrupt(false);
    termios saved{};
    // When the terminal settings cannot be read, the line is still read, but with echo left as it
    // was.
    const bool haveTermios = ::tcgetattr(tty, &saved) == 0;
    if (haveTermios) {
        termios quiet = saved;
        // Only echo is cleared; canonical mode stays on, so reads return once Enter is pressed.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    [[maybe_unused]] ssize_t shown = ::write(tty, prompt.data(), prompt.size());
    std::string line;
    char c = 0;
    bool gotLine = false;
    // Reads one byte at a time and stops at a newline, at end of input, or at a failed read.
    while (::read(tty, &c, 1) == 1) {
        if (c == '\n') {
            gotLine = true;
            break;
        }
        line += c;
    }
    // The saved settings are put back before any return, so echo is restored on every path.
    if (haveTermios)
        ::tcsetattr(tty, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the cursor is moved to a new line.
    shown = ::write(tty, "\n", 1);
    ::close(tty);
    // A bare Enter gives an empty password; end of input with nothing typed gives none.
    if (CInterruptGuard::Interrupted() || (!gotLine && line.empty()))
        return std::nullopt;
    return line;
}

std::optional<std::string> AskPassword(const std::string& prompt) {
    if (::isatty(STDIN_FILENO) == 1)
        return PromptOnTerminal(prompt);
    // Ctrl+C while waiting for the line ends the command through its normal way out, so a
    // temporary port folder made for --device is removed.
    CInterruptGuard interrupt(false);
    std::string line;
    if (!std::getline(std::cin, line) || CInterruptGuard::Interrupted())
        return std::nullopt;
    // Strips the carriage return of a CRLF line ending from piped input.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

int RequirePassword(CCliSession& session, int level, const std::optional<std::string>& given) {
    CApplicationState& app = session.App();
    if (app.PasswordState() >= level)
        return kExitOk;
    const bool alignment = level >= kPasswordAlignment;
    const std::string& expected = alignment ? app.AlignmentPassword() : app.FrequencyPassword();
    const char* which = alignment ? "alignment password" : "frequency password";
    // An empty alignment password opens level 2 without asking; an empty frequency password still
    // goes through the comparison.
    if (alignment && expected.empty()) {
        app.RaisePasswordState(level);
        return kExitOk;
    }
    std::optional<std::string> typed = given;
    if (!typed)
        typed = AskPassword(std::string("The ") + which + ": ");
    // Nothing typed because of Ctrl+C counts as cancelled; nothing typed for any other reason
    // counts as a missing password.
    if (!typed && CInterruptGuard::Interrupted())
        return session.Fail(kExitCancelled, "cancelled");
    if (!typed)
        return session.Fail(kExitBadInput,
                            std::string("this needs the ") + which + " (give --password)");
    if (*typed != expected) {
        // The wrong-password message comes from the language document, with a built-in text when
        // the entry is empty.
        std::string text = LoadText(app.LanguageDocument(), "DLGS", "s_pwderr", "");
        return session.Fail(kExitBadInput, text.empty() ? "the password is wrong" : text);
    }
    app.RaisePasswordState(level);
    return kExitOk;
}

} // namespace torvak::cli
