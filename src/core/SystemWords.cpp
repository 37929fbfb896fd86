// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SystemWords.h"

#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo {

// Supplies the texts that name parts of the system, one set for macOS and one for Linux, each
// entry in Indonesian and English. systemWord gets the set's function from systemVocabulary, calls
// it with the word and lets tr choose the language. Placeholders stay in the returned text, so
// whoever shows it has to fill them in. The pair is built anew on each call, and a changed
// language therefore shows the next time a word is asked for.
TextPair macWords(SystemWord word)
{
    // There is no default case, so a compiler can warn when a new SystemWord has no text here. A
    // word that slipped through would reach the empty pair at the end and show as blank.
    switch (word) {
    case SystemWord::scanComputer: return {u"Scan Mac"_s, u"Scan Mac"_s};
    case SystemWord::computerOnFor: return {u"Mac menyala {uptime}"_s, u"Mac on for {uptime}"_s};
    // The placeholders here are numbered in the style of QString::arg, while the card texts use
    // names such as {swap}. The two kinds are filled in differently and cannot be swapped without
    // changing the caller.
    case SystemWord::computerOnForSwap:
        return {u"Mac menyala %1. Restart mengembalikan %2 swap."_s, u"Mac on for %1. A restart frees %2 of swap."_s};
    case SystemWord::restartSwapShort:
        return {u"Restart mengembalikan {swap} swap."_s, u"A restart frees {swap} of swap."_s};
    // Promises disk space back, which the Linux text deliberately does not, so the two sentences
    // are not interchangeable.
    case SystemWord::restartSwapDetail:
        return {u"Swap, yaitu RAM cadangan di disk, memakai {swap}. Restart mengembalikan ruang itu dan menyegarkan memori."_s,
                u"Swap, the backup RAM on your disk, takes {swap}. A restart frees that space and refreshes memory."_s};
    // The 100 MB and 14 days are plain text, repeated in both languages here and in linuxWords. If
    // the limits change, four sentences have to change with them.
    case SystemWord::leftoversExplanation:
        return {u"Menghapus aplikasi hanya membuang berkas .app. Data, cache, dan model miliknya tertinggal. Kavo menampilkan folder di atas 100 MB yang tidak dipakai aplikasi terpasang mana pun dan tidak berubah selama 14 hari."_s,
                u"Removing an app only throws away the .app file. Its data, caches and models stay behind. Kavo lists folders over 100 MB that no installed app uses and that have not changed for 14 days."_s};
    case SystemWord::showInFileManager: return {u"Tampilkan di Finder"_s, u"Show in Finder"_s};
    case SystemWord::showInTray: return {u"Tampilkan di menu bar"_s, u"Show in menu bar"_s};
    case SystemWord::trashEmptiedBy: return {u"Kosongkan lewat Finder"_s, u"Emptied through Finder"_s};
    case SystemWord::openAtLogin: return {u"Buka saat Mac menyala"_s, u"Open at login"_s};
    case SystemWord::quietAtLogin:
        return {u"Kalau keduanya aktif, Kavo berjalan diam-diam di menu bar setiap Mac menyala."_s,
                u"With both on, Kavo runs quietly in the menu bar every time your Mac starts."_s};
    // Adjacent literals join into one string, and the _s suffix applies to the whole. Each piece
    // but the last ends in a space, or two words would run together.
    case SystemWord::accessExplanation:
        return {u"Tanpa Full Disk Access, macOS akan menanyakan izin per folder, dan Trash serta data aplikasi yang "
                "sudah dihapus tidak bisa diukur. Dengan satu izin ini, Kavo bisa melihat semuanya. Kavo tetap tidak "
                "menghapus apa pun tanpa bertanya."_s,
                u"Without Full Disk Access, macOS asks for each folder separately, and Kavo cannot measure the Trash "
                "or data left by removed apps. With this one permission Kavo can see everything. Kavo still never "
                "deletes anything without asking."_s};
    // The step number is part of the text, so adding or moving a step in the sheet means editing
    // it here and in linuxWords, in both languages.
    case SystemWord::accessStep:
        return {u"2. Nyalakan Kavo di daftar Full Disk Access."_s, u"2. Turn on Kavo in the Full Disk Access list."_s};
    }
    return {};
}

// Linux has a file manager and a tray instead of the Finder and the menu bar, a login
// instead of a Mac that starts, and no Full Disk Access list: the home folder is closed to
// Kavo only when a sandbox (Flatpak, Snap) keeps it out. Its swap is a partition, a file of
// fixed size or compressed memory (zram): a restart empties it but frees no disk space.
TextPair linuxWords(SystemWord word)
{
    // Views ask by word and do not know which set answers, so each entry needs the same
    // placeholders as its counterpart in macWords.
    switch (word) {
    case SystemWord::scanComputer: return {u"Pindai komputer"_s, u"Scan computer"_s};
    case SystemWord::computerOnFor: return {u"Komputer menyala {uptime}"_s, u"Computer on for {uptime}"_s};
    // With "3 days" and "2 GB" this reads "Computer on for 3 days; 2 GB of memory is swapped out,
    // which a restart clears."
    case SystemWord::computerOnForSwap:
        return {u"Komputer menyala %1; %2 memori sedang di-swap, restart mengosongkannya."_s,
                u"Computer on for %1; %2 of memory is swapped out, which a restart clears."_s};
    // The amount opens the sentence in both languages, so the filled-in value must read well at
    // the start, as in "1.5 GB of memory is swapped out".
    case SystemWord::restartSwapShort:
        return {u"{swap} memori sedang di-swap; restart mengosongkannya."_s,
                u"{swap} of memory is swapped out; a restart clears it."_s};
    // Lists all three forms of swap because the text is fixed and does not depend on which one the
    // machine uses.
    case SystemWord::restartSwapDetail:
        return {u"{swap} memori sedang di-swap, ke partisi swap, file swap, atau memori terkompresi, dan lebih lambat "
                "dibaca kembali. Restart mengosongkannya dan menyegarkan memori."_s,
                u"{swap} of memory is swapped out, to a swap partition, a swap file or compressed memory, and is "
                "slower to read back. A restart clears it and starts memory afresh."_s};
    case SystemWord::leftoversExplanation:
        return {u"Menghapus aplikasi biasanya tidak menghapus pengaturan, cache, dan datanya di folder home. Kavo "
                "menampilkan folder di atas 100 MB yang tidak dipakai aplikasi terpasang mana pun dan tidak berubah "
                "selama 14 hari."_s,
                u"Uninstalling an app usually leaves its settings, caches and data in your home folder. Kavo lists "
                "folders over 100 MB that no installed app uses and that have not changed for 14 days."_s};
    case SystemWord::showInFileManager: return {u"Tampilkan di pengelola file"_s, u"Show in file manager"_s};
    case SystemWord::showInTray: return {u"Tampilkan di baki sistem"_s, u"Show in tray"_s};
    // Names Kavo where the Mac text names the Finder, so this subtitle is tied to who does the
    // emptying on each system.
    case SystemWord::trashEmptiedBy: return {u"Dikosongkan oleh Kavo"_s, u"Emptied by Kavo"_s};
    case SystemWord::openAtLogin: return {u"Buka saat login"_s, u"Open at login"_s};
    case SystemWord::quietAtLogin:
        return {u"Kalau keduanya aktif, Kavo berjalan diam-diam di baki sistem setiap kali kamu login."_s,
                u"With both on, Kavo runs quietly in the tray every time you log in."_s};
    case SystemWord::accessExplanation:
        return {u"Kavo tidak bisa membaca folder home, jadi cache, Trash, dan data aplikasi yang sudah dihapus tidak "
                "bisa diukur. Ini terjadi kalau Kavo berjalan di sandbox (Flatpak atau Snap) tanpa akses ke folder "
                "home. Kavo tetap tidak menghapus apa pun tanpa bertanya."_s,
                u"Kavo cannot read your home folder, so it cannot measure caches, the Trash or data left by removed "
                "apps. This happens when Kavo runs in a sandbox (Flatpak or Snap) without access to the home folder. "
                "Kavo still never deletes anything without asking."_s};
    case SystemWord::accessStep:
        return {u"2. Beri Kavo akses ke folder home di izin aplikasinya."_s,
                u"2. Give Kavo access to your home folder in its app permissions."_s};
    }
    return {};
}

QString systemWord(SystemWord word)
{
    // systemVocabulary returns a function pointer: the first call picks the set of words, the
    // second asks it for this word.
    const TextPair pair = systemVocabulary()(word);
    return tr(pair.indonesian, pair.english);
}

} // namespace kavo
