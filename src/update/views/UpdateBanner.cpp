// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/views/UpdateBanner.h"

#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/PrimaryButton.h"
#include "look/SecondaryLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "update/Updater.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

// Builds a card with a symbol, two lines of text and a Download button, and keeps it in step with
// the updater. The constructor lays the parts out once; reread() then fills in the texts and
// decides whether the card shows, first at the end of construction and again on each
// latestChanged. The button is wired straight to Updater::download.
UpdateBanner::UpdateBanner(Updater &updater, QWidget *parent) : RoundedBox(12, parent), m_updater(updater)
{
    setObjectName(u"updateBanner"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);

    auto *symbol = new PlainLabel(this);
    const int side = QFontMetrics(textStyle(TextStyle::title2)).height();
    // Captures by value because the theme connection calls it long after the constructor's locals
    // are gone.
    const auto paintSymbol = [symbol, side] {
        symbol->setPixmap(symbolIcon(u"arrow.down.circle.fill"_s, accent(), side).pixmap(side));
    };
    paintSymbol();
    // The pixmap has the accent colour painted into it, so a theme change needs a new one. The
    // label as context ends the connection with it.
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, symbol, paintSymbol);
    row->addWidget(symbol, 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = new PlainLabel(this);
    m_title->setObjectName(u"updateTitle"_s);
    m_title->setFont(textStyle(TextStyle::headline));
    m_detail = new SecondaryLabel({}, this);
    m_detail->setObjectName(u"updateDetail"_s);
    m_detail->setFont(textStyle(TextStyle::callout));
    m_detail->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);

    auto *download = new PrimaryButton(u"Download"_s, {}, this);
    download->setObjectName(u"updateDownload"_s);
    connect(download, &QPushButton::clicked, &m_updater, &Updater::download);
    row->addWidget(download, 0, Qt::AlignVCenter);

    connect(&m_updater, &Updater::latestChanged, this, [this] { reread(); });
    reread();
}

void UpdateBanner::reread()
{
    // available() is true only when a record is held, so the early return also guards the
    // dereference of latest() below.
    setVisible(m_updater.available());
    if (!m_updater.available())
        return;
    const QString version = m_updater.latest()->version, current = appVersion();
    m_title->setText(kavo::tr(u"Kavo %1 sudah tersedia"_s.arg(version), u"Kavo %1 is available"_s.arg(version)));
    // A release without notes still gets a second line, naming the running version instead.
    m_detail->setText(m_updater.notes().value_or(
        kavo::tr(u"Anda memakai %1."_s.arg(current), u"You have %1."_s.arg(current))));
}

} // namespace kavo
