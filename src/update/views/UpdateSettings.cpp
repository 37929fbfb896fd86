// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/views/UpdateSettings.h"

#include "core/Prefs.h"
#include "core/Text.h"
#include "look/PillButton.h"
#include "look/PrimaryButton.h"
#include "look/SecondaryLabel.h"
#include "look/Spinner.h"
#include "look/Theme.h"
#include "look/Toggle.h"
#include "update/Updater.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kavo {

// Lays out the version, the automatic-check switch, a row for checking by hand and the release
// notes, then mirrors the updater into them. Clicks go out to Updater::check and
// Updater::download; results come back only through the updater's three signals, each of which
// runs reread(). The switch is separate: it writes its preference directly, and
// Updater::autoCheck() reads it later.
UpdateSettings::UpdateSettings(Updater &updater, QWidget *parent)
    : FormSection(kavo::tr(u"Pembaruan"_s, u"Updates"_s), parent), m_updater(updater)
{
    setObjectName(u"updateSettings"_s);
    auto *version = new SecondaryLabel(u"Kavo "_s + appVersion());
    version->setObjectName(u"versionValue"_s);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    addRow(kavo::tr(u"Versi"_s, u"Version"_s), version);

    auto *automatic = new Toggle;
    automatic->setObjectName(u"autoCheckToggle"_s);
    // Defaults to on, in line with autoCheck(), which stops only when the preference is stored and
    // off. Set before the connection below, so filling in the switch does not write the
    // preference.
    automatic->setChecked(Prefs::flag(Prefs::autoUpdateCheck, true));
    connect(automatic, &Toggle::toggled, this, [](bool on) { Prefs::set(Prefs::autoUpdateCheck, on); });
    addRow(kavo::tr(u"Cek pembaruan otomatis setiap hari"_s, u"Check for updates automatically every day"_s),
           automatic);

    // Creates the button, spinner, status and download widgets that reread() dereferences, so it
    // has to come before the first reread().
    addFullRow(checkRow());

    m_notes = new SecondaryLabel;
    m_notes->setObjectName(u"updateNotes"_s);
    m_notes->setFont(textStyle(TextStyle::caption));
    m_notes->setWordWrap(true);
    m_notesRow = addFullRow(m_notes);

    // The three signals share one signature, which lets a plain list hold them. One finished check
    // can emit all three, so reread() may run three times in a row and must stay cheap and
    // repeatable.
    for (auto changed : {&Updater::latestChanged, &Updater::checkingChanged, &Updater::statusChanged})
        connect(&m_updater, changed, this, [this] { reread(); });
    reread();
}

QWidget *UpdateSettings::checkRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_checkNow = new PillButton(kavo::tr(u"Cek sekarang"_s, u"Check now"_s), row);
    m_checkNow->setObjectName(u"checkNowButton"_s);
    // Not silent: a check the user asked for clears the old status and reports a failure.
    connect(m_checkNow, &QPushButton::clicked, this, [this] { m_updater.check(false); });
    layout->addWidget(m_checkNow);
    m_spinner = new Spinner(row);
    m_spinner->setObjectName(u"updateSpinner"_s);
    layout->addWidget(m_spinner);
    m_status = new SecondaryLabel({}, row);
    m_status->setObjectName(u"updateStatus"_s);
    // A failure is a whole sentence: it wraps beside the buttons rather than being cut.
    m_status->setWordWrap(true);
    // An explicit minimum replaces the label's own size hint, so a long text cannot force the row
    // wider.
    m_status->setMinimumWidth(1);
    layout->addWidget(m_status, 1);
    m_download = new PrimaryButton({}, {}, row);
    m_download->setObjectName(u"downloadButton"_s);
    connect(m_download, &QPushButton::clicked, &m_updater, &Updater::download);
    layout->addWidget(m_download);
    // Holds the button at its own width while no status shows beside it.
    layout->addStretch();
    return row;
}

void UpdateSettings::reread()
{
    // Updater::check() ignores calls while one runs; the disabled button makes that visible.
    m_checkNow->setEnabled(!m_updater.checking());
    m_spinner->setVisible(m_updater.checking());
    m_status->setText(m_updater.status().value_or(QString()));
    m_status->setVisible(m_updater.status().has_value());

    const bool newer = m_updater.available();
    m_download->setVisible(newer);
    if (newer)
        m_download->setText(u"Download "_s + m_updater.latest()->version);
    // The updater keeps its record even when that release is not newer than this build, so the
    // notes are tied to `newer` and not just to their presence.
    const std::optional<QString> notes = newer ? m_updater.notes() : std::nullopt;
    m_notes->setText(notes.value_or(QString()));
    // Hides the whole row, not just the label, so no empty row is left in the section.
    m_notesRow->setVisible(notes.has_value());
}

} // namespace kavo
