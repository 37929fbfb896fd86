// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The texts that name parts of the system Kavo runs on: the computer itself, its file
// manager, where Kavo's icon sits, what happens at login and how access is granted. Every
// system has its own set, so a view asks for the word and never which system it runs on.
namespace kavo {

enum class SystemWord {
    scanComputer,           // the Home screen's scan button
    computerOnFor,          // the restart card's title; "{uptime}" is filled in
    computerOnForSwap,      // the Home screen's restart line; %1 the uptime, %2 the swap
    restartSwapShort,       // the compact restart card's sentence; "{swap}" is filled in
    restartSwapDetail,      // the restart card's sentence; "{swap}" is filled in
    leftoversExplanation,   // what the leftovers page is about
    showInFileManager,      // reveal buttons
    showInTray,             // the settings toggle of the tray icon
    trashEmptiedBy,         // the Trash item's subtitle
    openAtLogin,            // the settings toggle of the login item
    quietAtLogin,           // the hint under both toggles
    accessExplanation,      // why the access sheet asks
    accessStep,             // the access sheet's second step
};

// A text in both languages, Indonesian first.
struct TextPair {
    QString indonesian;
    QString english;

    bool operator==(const TextPair &) const = default;
};

// One system's words; every word has an entry.
using Vocabulary = TextPair (*)(SystemWord);

TextPair macWords(SystemWord word);
TextPair linuxWords(SystemWord word);

// The words of the system Kavo was built for; each platform folder defines it.
Vocabulary systemVocabulary();

// The word of the running system in the current language.
QString systemWord(SystemWord word);

} // namespace kavo
