// SPDX-License-Identifier: GPL-3.0-or-later
// The Office AutoRecovery copies and the orphaned Microsoft AutoUpdate.
#include "care/Office.h"

#include "core/Text.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Removal.h"
#include "engine/platform/Platform.h"
#include "model/Model.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The administrator prompt reports a dismissal this way (the system's "user cancelled" code).
constexpr QLatin1StringView cancelledCode("-128");

// Left behind in the home folder by AutoUpdate; no administrator rights needed for them.
const char *const userTraces[] = {
    "~/Library/Preferences/com.microsoft.autoupdate2.plist",
    "~/Library/Caches/com.microsoft.autoupdate2",
    "~/Library/Application Support/Microsoft AU Daemon",
};

QString autoRecoveryFolder(const QString &container)
{
    return Engine::url(u"~/Library/Containers/com.microsoft."_s + container
                       + u"/Data/Library/Preferences/AutoRecovery"_s);
}

// The script is fixed text: nothing from outside enters it, so it needs no quoting beyond
// the paths with spaces. Every command discards its errors and the script ends with true,
// so a half-installed AutoUpdate is removed as far as it goes.
QString privilegedScript()
{
    const QString removed = u"rm -rf '"_s + Engine::mauDir()
        + u"' /Library/LaunchDaemons/com.microsoft.autoupdate.helper.plist "
          "/Library/LaunchDaemons/com.microsoft.office.licensingV2.helper.plist "
          "/Library/LaunchAgents/com.microsoft.update.agent.plist "
          "/Library/PrivilegedHelperTools/com.microsoft.autoupdate.helper "
          "/Library/PrivilegedHelperTools/com.microsoft.office.licensingV2.helper "
          "/Library/Caches/com.microsoft.autoupdate.helper "
          "/Library/Caches/com.microsoft.autoupdate.fba "
          "'/Applications/Microsoft Defender Shim.app'"_s;
    const QStringList commands{
        u"launchctl bootout system /Library/LaunchDaemons/com.microsoft.autoupdate.helper.plist"_s,
        u"launchctl bootout system /Library/LaunchDaemons/com.microsoft.office.licensingV2.helper.plist"_s,
        removed,
        // Only succeeds when nothing else of Microsoft's is left in it.
        u"rmdir '/Library/Application Support/Microsoft'"_s,
    };
    QStringList quiet;
    for (const QString &command : commands)
        quiet.append(command + u" 2>/dev/null"_s);
    return quiet.join(u"; "_s) + u"; true"_s;
}

QString removalMessage(const ProcessResult &run)
{
    if (run.code != 0 && run.out.contains(cancelledCode))
        return kavo::tr(u"Dibatalkan."_s, u"Cancelled."_s);
    if (run.code != 0)
        return kavo::tr(u"Gagal: %1"_s.arg(run.out), u"Failed: %1"_s.arg(run.out));
    if (Engine::mauInstalled())
        return kavo::tr(u"Sebagian file MAU masih tersisa."_s, u"Some MAU files are still there."_s);
    return kavo::tr(u"Microsoft AutoUpdate sudah dihapus."_s, u"Microsoft AutoUpdate has been removed."_s);
}

// The AutoRecovery copies to the Trash; how many went and the first refusal, if any.
std::pair<qsizetype, std::optional<QString>> moveAutoRecoveryToTrash()
{
    Engine::RemovalTarget copies{u"autorecover"_s, Engine::RemovalWay::moveToTrash, {}, u"lanjutan"_s, false};
    for (const QString &file : Engine::autoRecoverFiles())
        copies.entries.append({file, -1});
    const Engine::RemovalReport report = Engine::remove({{copies}, {}});
    const QList<Engine::EntryReport> failed = report.with(Engine::Outcome::failed);
    return {report.with(Engine::Outcome::done).size(),
            failed.isEmpty() ? std::nullopt : std::optional(failed.first().reason)};
}

} // namespace

const QMap<QString, QString> &Engine::officeApps()
{
    static const QMap<QString, QString> apps{
        {u"Word"_s, u"Microsoft Word"_s},
        {u"Excel"_s, u"Microsoft Excel"_s},
        {u"Powerpoint"_s, u"Microsoft PowerPoint"_s},
    };
    return apps;
}

QString Engine::mauDir()
{
    return u"/Library/Application Support/Microsoft/MAU2.0"_s;
}

const QStringList &Engine::microsoftApps()
{
    static const QStringList apps{
        u"Microsoft Word"_s,    u"Microsoft Excel"_s, u"Microsoft PowerPoint"_s, u"Microsoft Outlook"_s,
        u"Microsoft OneNote"_s, u"OneDrive"_s,        u"Microsoft Teams"_s,      u"Microsoft Defender"_s,
    };
    return apps;
}

QStringList Engine::autoRecoverFiles()
{
    QStringList files;
    for (const QString &container : officeApps().keys()) {
        const QDir folder(autoRecoveryFolder(container));
        const QDir::Filters every = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (const QString &name : folder.entryList(every, QDir::Name))
            files.append(folder.filePath(name));
    }
    return files;
}

bool Engine::mauInstalled()
{
    return QFileInfo::exists(Platform::current().systemPath(mauDir()));
}

QStringList Engine::microsoftAppsInstalled()
{
    QStringList installed;
    for (const QString &name : microsoftApps()) {
        if (QFileInfo::exists(Platform::current().systemPath(u"/Applications/"_s + name + u".app"_s)))
            installed.append(name);
    }
    return installed;
}

QString Engine::removeMAU()
{
    Platform &platform = Platform::current();
    // The agent runs as the user, so stopping it needs no rights; if it cannot, the
    // privileged removal below takes its files away anyway.
    shell(u"/bin/launchctl"_s, {u"bootout"_s, u"gui/%1/com.microsoft.update.agent"_s.arg(platform.userId())});
    const ProcessResult run = platform.runAsAdministrator(privilegedScript());
    Engine::RemovalTarget traces{u"mau"_s, RemovalWay::deleteForever, {}, u"lanjutan"_s, false};
    for (const char *trace : userTraces) {
        if (exists(url(QString::fromLatin1(trace))))
            traces.entries.append({url(QString::fromLatin1(trace)), -1});
    }
    Engine::remove({{traces}, {}});
    return removalMessage(run);
}

void Model::cleanAutoRecovery()
{
    whenNoneOpen(Engine::officeApps().values(), [this] {
        ask(kavo::tr(u"Pindahkan file AutoRecovery ke Trash?"_s, u"Move AutoRecovery files to the Trash?"_s),
            kavo::tr(u"Ini salinan darurat Word, Excel, dan PowerPoint. Pastikan dokumen aslinya sudah tersimpan. "
                     "File masih bisa dikembalikan dari Trash."_s,
                     u"These are emergency copies from Word, Excel and PowerPoint. Make sure the original documents "
                     "are saved. The files can still be restored from the Trash."_s),
            kavo::tr(u"Ke Trash"_s, u"Move to Trash"_s), [this] {
                runAdvanced(u"autorecover"_s, [] {
                    const auto [moved, refusal] = moveAutoRecoveryToTrash();
                    const QString n = QString::number(moved);
                    const QString text = kavo::tr(u"%1 file AutoRecovery dipindah ke Trash."_s.arg(n),
                                                  u"%1 AutoRecovery files moved to the Trash."_s.arg(n));
                    return refusal ? text + u' ' + kavo::tr(u"Gagal: %1"_s.arg(*refusal), u"Failed: %1"_s.arg(*refusal))
                                   : text;
                });
            });
    });
}

void Model::removeMAU()
{
    // The advanced list keeps this disabled while a Microsoft application remains.
    const QString system = Platform::current().systemName();
    ask(kavo::tr(u"Hapus Microsoft AutoUpdate?"_s, u"Remove Microsoft AutoUpdate?"_s),
        kavo::tr(u"Tidak ada aplikasi Microsoft yang terdeteksi, jadi updater ini tidak lagi punya tugas. "
                 "%1 akan meminta password admin."_s.arg(system),
                 u"No Microsoft apps were found, so this updater has nothing left to do. "
                 "%1 will ask for an admin password."_s.arg(system)),
        [this] { runAdvanced(u"mau"_s, &Engine::removeMAU); });
}

} // namespace kavo
