// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kavo::cli {

// Standard output, standard error and standard input, and what they are connected to.
// Everything written is UTF-8.
namespace Terminal {

// Colour only for a person: standard output is a terminal and NO_COLOR is unset.
bool colourWanted();
bool errorIsTerminal();
bool inputIsTerminal();

void out(const QString &text);
void err(const QString &text);

// One line of standard input without its line end; empty at the end of input.
QString readLine();

enum class Tone { plain, heading, total, warning, failure, quiet };

// `text` in the tone, with escape sequences only when colour is wanted.
QString styled(const QString &text, Tone tone);

} // namespace Terminal

// One line on standard error, rewritten in place as work goes on; silent when standard
// error is not a terminal, so logs and pipes never see it.
class Progress {
public:
    Progress();
    ~Progress();
    void show(const QString &text);
    // False when nothing would show: a caller may then skip making the text.
    bool isEnabled() const { return m_enabled; }
    void clear();

private:
    bool m_enabled;
    bool m_shown = false;
};

} // namespace kavo::cli
