// SPDX-License-Identifier: GPL-3.0-or-later
#include "care/DownloadStores.h"

#include "core/Text.h"

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Builds the catalogue of download stores that the advanced list offers for deletion.
// downloadStores makes the list anew on each call with its texts already translated, and
// Model::advItems turns the entries with a measured size above 0 into buttons. The id ties things
// together: it is the key of the measured size and the name by which Engine::storePath finds the
// folder. These two IDE names are the blockers shared by Gradle and Maven, to be closed before
// either store is deleted.
const QStringList javaIdes{u"Android Studio"_s, u"IntelliJ IDEA"_s};

// Adds the warning to both languages before tr picks one, so neither can lack it. The added
// sentence starts with a space, so the text passed in should end with a full stop: "Go downloads
// its modules again at the next build." becomes "Go downloads its modules again at the next build.
// This deletion is permanent."
QString permanent(const QString &indonesian, const QString &english)
{
    return tr(indonesian + u" Penghapusan ini permanen."_s, english + u" This deletion is permanent."_s);
}

} // namespace

QList<DownloadStore> downloadStores()
{
    // The subtitle shared by the stores that need no description of their own; Playwright has its
    // own.
    const QString again = tr(u"Diunduh ulang saat dibutuhkan"_s, u"Downloaded again when needed"_s);
    // The values are matched to DownloadStore by position, and most are strings, so two swapped
    // texts would still compile. Blockers and readOnly may be left off and then keep their
    // defaults, no blockers and ReadOnlyFolders::keep. Go writes an empty blocker list only to
    // reach readOnly behind it. A new store also needs a place known to the platform under the
    // same id.
    return {
        {u"playwright"_s, u"theatermasks"_s, u"PW"_s, u"Browser Playwright"_s,
         tr(u"Browser uji otomatis. Diunduh ulang saat dibutuhkan."_s,
            u"Browsers for automated tests. Downloaded again when needed."_s),
         tr(u"Browser uji otomatis"_s, u"Browsers for automated tests"_s),
         tr(u"Hapus browser Playwright?"_s, u"Delete the Playwright browsers?"_s),
         permanent(u"Akan diunduh ulang saat playwright install dijalankan."_s,
                   u"They download again when playwright install runs."_s)},
        {u"gradle"_s, u"hammer"_s, u"GR"_s, u"Cache Gradle"_s,
         tr(u"Dependensi dan hasil build Gradle. Diunduh ulang di build berikutnya, yang jadi lebih lama."_s,
            u"Gradle's dependencies and build outputs. Downloaded again at the next build, which takes longer."_s),
         again, tr(u"Hapus cache Gradle?"_s, u"Delete the Gradle caches?"_s),
         permanent(u"Gradle mengunduh ulang dependensinya di build berikutnya."_s,
                   u"Gradle downloads its dependencies again at the next build."_s),
         javaIdes},
        {u"maven"_s, u"hammer"_s, u"MV"_s, tr(u"Repositori Maven"_s, u"Maven repository"_s),
         tr(u"Artefak yang diunduh Maven. Diunduh ulang di build berikutnya, yang jadi lebih lama."_s,
            u"Artifacts Maven downloaded. Downloaded again at the next build, which takes longer."_s),
         again, tr(u"Hapus repositori Maven?"_s, u"Delete the Maven repository?"_s),
         permanent(u"Maven mengunduh ulang artefaknya di build berikutnya. Artefak yang hanya dipasang dengan "
                   u"mvn install perlu dibangun ulang."_s,
                   u"Maven downloads its artifacts again at the next build. Artifacts only installed with "
                   u"mvn install must be built again."_s),
         javaIdes},
        {u"gomod"_s, u"hammer"_s, u"GO"_s, tr(u"Modul Go"_s, u"Go modules"_s),
         tr(u"Modul yang diunduh Go. Diunduh ulang di build berikutnya."_s,
            u"Modules Go downloaded. Downloaded again at the next build."_s),
         again, tr(u"Hapus cache modul Go?"_s, u"Delete the Go module cache?"_s),
         permanent(u"Go mengunduh ulang modulnya di build berikutnya."_s,
                   u"Go downloads its modules again at the next build."_s),
         {}, ReadOnlyFolders::makeWritable},
        {u"huggingface"_s, u"cpu"_s, u"HF"_s, u"Model Hugging Face"_s,
         tr(u"Model yang diunduh. Diunduh ulang saat dipakai lagi; model besar butuh waktu."_s,
            u"Downloaded models. Downloaded again when used; large models take a while."_s),
         again, tr(u"Hapus model Hugging Face?"_s, u"Delete the Hugging Face models?"_s),
         permanent(u"Model diunduh ulang saat program memakainya lagi."_s,
                   u"Models download again when a program uses them."_s)},
        {u"pnpm"_s, u"cube"_s, u"PN"_s, u"Store pnpm"_s,
         tr(u"Paket Node.js bersama milik pnpm. Proyek yang sudah terpasang tetap jalan."_s,
            u"pnpm's shared Node.js packages. Projects already installed keep working."_s),
         again, tr(u"Hapus store pnpm?"_s, u"Delete the pnpm store?"_s),
         permanent(u"pnpm mengunduh ulang paketnya di install berikutnya. Ruang yang masih dipakai proyek lewat "
                   u"hard link tidak kembali."_s,
                   u"pnpm downloads its packages again at the next install. Space still used by projects "
                   u"through hard links does not come back."_s)},
    };
}

} // namespace kavo
