// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Terminal.h"

#include "core/Escaped.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kavo::cli {

namespace {

// Connects the command line to the standard streams: out and err send UTF-8 through this helper,
// readLine takes input, and styled wraps text in escape sequences. Progress redraws one line
// through err.
void write(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushing after each write keeps buffered standard output in order with standard error.
    std::fflush(stream);
}

const char *escapeOf(Terminal::Tone tone)
{
    switch (tone) {
    case Terminal::Tone::plain: return "";
    case Terminal::Tone::heading: return "\033[1m";
    case Terminal::Tone::total: return "\033[1m";
    case Terminal::Tone::warning: return "\033[33m";
    case Terminal::Tone::failure: return "\033[31m";
    case Terminal::Tone::quiet: return "\033[2m";
    }
    return "";
}

} // namespace

bool Terminal::colourWanted()
{
    // NO_COLOR turns colour off even when set to an empty value.
    return ::isatty(STDOUT_FILENO) && std::getenv("NO_COLOR") == nullptr;
}

bool Terminal::errorIsTerminal()
{
    return ::isatty(STDERR_FILENO);
}

bool Terminal::inputIsTerminal()
{
    return ::isatty(STDIN_FILENO);
}

void Terminal::out(const QString &text)
{
    write(stdout, text);
}

void Terminal::err(const QString &text)
{
    write(stderr, text);
}

QString Terminal::readLine()
{
    std::string line;
    // c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c = std::fgetc(stdin); c != EOF && c != '\n'; c = std::fgetc(stdin))
        line.push_back(char(c));
    // Trimming also drops spaces around the answer and a trailing carriage return.
    return QString::fromStdString(line).trimmed();
}

QString Terminal::styled(const QString &text, Tone tone)
{
    if (tone == Tone::plain || !colourWanted())
        return text;
    return QString::fromLatin1(escapeOf(tone)) + text + u"\033[0m"_s;
}

Progress::Progress() : m_enabled(Terminal::errorIsTerminal()) {}

Progress::~Progress()
{
    clear();
}

void Progress::show(const QString &text)
{
    if (!m_enabled)
        return;
    // Carriage return and erase-line: the line is replaced, never scrolled.
    Terminal::err(u"\r\033[K"_s + escapedControls(text));
    m_shown = true;
}

void Progress::clear()
{
    // Without a line on screen nothing is written, so calling clear again, as the destructor may,
    // is harmless.
    if (m_shown)
        Terminal::err(u"\r\033[K"_s);
    m_shown = false;
}

} // namespace kavo::cli
