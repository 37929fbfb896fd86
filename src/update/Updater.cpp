// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/Updater.h"

#include "core/Clock.h"
#include "core/Prefs.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kavo {

namespace {

constexpr int feedTimeoutMs = 10'000;     // without a byte arriving
constexpr int feedDeadlineMs = 30'000;    // for the whole transfer, however it trickles
constexpr qint64 feedLimitBytes = 64 * 1024; // a version file is a few hundred bytes
constexpr qint64 checkIntervalSecs = 24 * 60 * 60;

// Whether the reply holds what the server answered. An HTTP error status still does, and
// only the body decides whether the feed is usable (a feed served with a wrong status is
// still the feed); a transfer that failed below HTTP, or through a proxy, holds nothing.
bool reachedServer(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError error = reply.error();
    if (error == QNetworkReply::NoError)
        return true;
    const bool transportFailed = error < QNetworkReply::ContentAccessDenied;
    return !transportFailed && reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// The download for the processor this build runs on.
QString downloadFor(const RemoteVersion &version)
{
#if defined(Q_PROCESSOR_ARM_64)
    return version.appleSilicon;
#else
    return version.intel;
#endif
}

TextPair foundText(const RemoteVersion &version)
{
    if (!isNewer(version.version, appVersion()))
        return {QStringLiteral("Kavo sudah versi terbaru."), QStringLiteral("Kavo is up to date.")};
    return {QStringLiteral("Kavo %1 sudah tersedia.").arg(version.version),
            QStringLiteral("Kavo %1 is available.").arg(version.version)};
}

// Plain http is only for a feed on this machine (tests run their own); anything that
// travels the network must be https, so nobody on the way can announce a release.
bool acceptableFeed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1StringView("https"))
        return true;
    const bool loopback = url.host() == QLatin1StringView("localhost") || QHostAddress(url.host()).isLoopback();
    return url.scheme() == QLatin1StringView("http") && loopback;
}

// A feed that says more than any version file could is not read at all, so a hostile or
// broken server cannot make Kavo hold an unbounded answer in memory.
void boundTransfer(QNetworkReply *reply)
{
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        if (received > feedLimitBytes || total > feedLimitBytes)
            reply->abort();
    });
    QTimer::singleShot(feedDeadlineMs, reply, &QNetworkReply::abort);
}

std::optional<RemoteVersion> readFeed(QNetworkReply &reply)
{
    if (!reachedServer(reply))
        return std::nullopt;
    const QByteArray body = reply.read(feedLimitBytes + 1);
    if (body.size() > feedLimitBytes)
        return std::nullopt;
    return RemoteVersion::decode(body);
}

} // namespace

Updater::Updater()
    : m_network(new QNetworkAccessManager(this))
{
}

Updater &Updater::shared()
{
    // Never destroyed: a network manager torn down after the application object is gone
    // can crash at exit, and the process ends anyway.
    static Updater *const instance = new Updater;
    return *instance;
}

QUrl Updater::feed()
{
    const QString text = Prefs::text(Prefs::updateFeed);
    const QUrl url(text, QUrl::StrictMode);
    if (!text.isEmpty() && acceptableFeed(url))
        return url;
    return QUrl(QStringLiteral(KAVO_FEED_URL));
}

void Updater::check(bool silent)
{
    if (m_checking)
        return;
    setChecking(true);
    if (!silent)
        setStatus(std::nullopt);

    QNetworkRequest request(feed());
    // A cached answer could hide a release published since.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(feedTimeoutMs);
    request.setRawHeader("User-Agent", "Kavo/" + appVersion().toUtf8());
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    boundTransfer(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, silent] { finish(reply, silent); });
}

void Updater::finish(QNetworkReply *reply, bool silent)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;

    const std::optional<RemoteVersion> found = readFeed(*reply);
    if (found) {
        setLatest(found);
        Prefs::set(Prefs::lastUpdateCheck, Clock::now());
        setStatus(foundText(*found));
    } else if (!silent) {
        setStatus(TextPair{QStringLiteral("Gagal mengecek pembaruan. Periksa koneksi internet."),
                           QStringLiteral("Could not check for updates. Check your internet connection.")});
    }
    setChecking(false);
}

void Updater::autoCheck()
{
    if (Prefs::contains(Prefs::autoUpdateCheck) && !Prefs::flag(Prefs::autoUpdateCheck))
        return;
    if (const std::optional<QDateTime> last = Prefs::date(Prefs::lastUpdateCheck)) {
        // A check stamped in the future (the clock was set back) also waits: checking on
        // every start until the clock catches up would only load the feed server.
        if (last->secsTo(Clock::now()) < checkIntervalSecs)
            return;
    }
    check(true);
}

bool Updater::available() const
{
    return m_latest && isNewer(m_latest->version, appVersion());
}

std::optional<QString> Updater::notes() const
{
    if (!m_latest)
        return std::nullopt;
    const QString english = m_latest->notes.value_or(QString());
    const QString text = kavo::tr(m_latest->notesId.value_or(english), english);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

void Updater::download()
{
    if (!m_latest)
        return;
    // The feed is remote input: it may only send the user to a web page, never make the
    // desktop open a local file or hand an address to some other program.
    const QUrl url(downloadFor(*m_latest), QUrl::StrictMode);
    if (url.isValid() && url.scheme() == QLatin1StringView("https") && !url.host().isEmpty())
        Platform::current().open(url);
}

void Updater::resetForTests()
{
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    // A connection kept alive to one test's server must not serve the next test.
    m_network->clearConnectionCache();
    setLatest(std::nullopt);
    setStatus(std::nullopt);
    setChecking(false);
}

void Updater::setLatest(const std::optional<RemoteVersion> &latest)
{
    if (m_latest == latest)
        return;
    m_latest = latest;
    emit latestChanged();
}

void Updater::setChecking(bool checking)
{
    if (m_checking == checking)
        return;
    m_checking = checking;
    emit checkingChanged();
}

std::optional<QString> Updater::status() const
{
    if (!m_status)
        return std::nullopt;
    return kavo::tr(m_status->indonesian, m_status->english);
}

void Updater::setStatus(const std::optional<TextPair> &status)
{
    if (m_status == status)
        return;
    m_status = status;
    emit statusChanged();
}

} // namespace kavo
