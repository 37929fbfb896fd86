// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SettingsView.h"

#include "core/SystemWords.h"
#include "core/Prefs.h"
#include "core/PrefsNotifier.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "look/FormSection.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/SkinPicker.h"
#include "look/Theme.h"
#include "look/Toggle.h"
#include "update/views/UpdateSettings.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int formWidth = 560;
constexpr int pickerWidth = 190; // both pickers alike, whatever their texts

struct Choice {
    QString shown;
    QString stored;
};

// A picker over `choices` showing the stored `current`; choosing writes the new value to
// `key` and hands it to `chosen`. A stored value it does not know shows no choice.
QComboBox *picker(const QList<Choice> &choices, const char *key, const QString &current,
                  std::function<void(const QString &)> chosen = {})
{
    auto *box = new QComboBox;
    box->setMinimumWidth(pickerWidth);
    for (const Choice &choice : choices)
        box->addItem(choice.shown, choice.stored);
    box->setCurrentIndex(box->findData(current));
    QObject::connect(box, &QComboBox::activated, box, [box, key, current, chosen](int index) {
        const QString value = box->itemData(index).toString();
        // Picking the entry already in force (stored, or the default) changes nothing: a
        // language written again would still rebuild the window.
        if (value == Prefs::text(key, current))
            return;
        Prefs::set(key, value);
        if (chosen)
            chosen(value);
    });
    return box;
}

} // namespace

SettingsView::SettingsView(Updater &updater, QWidget *parent) : QWidget(parent)
{
    setObjectName(u"settingsView"_s);
    setMaximumWidth(formWidth);
    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(20);
    stack->addWidget(generalSection());
    stack->addWidget(startupSection());
    stack->addWidget(new UpdateSettings(updater, this));
}

QWidget *SettingsView::generalSection()
{
    auto *section = new FormSection({}, this);
    section->addRow(u"Language / Bahasa"_s, languagePicker());
    section->addRow(u"Mode"_s, appearancePicker());
    auto *skins = new SkinPicker;
    skins->setObjectName(u"skinPicker"_s);
    section->addRow(kavo::tr(u"Tampilan warna"_s, u"Skin"_s), skins);
    return section;
}

QComboBox *SettingsView::languagePicker()
{
    // Choosing a language rebuilds the window, this pane included, in that language.
    QComboBox *box = picker({{u"English"_s, u"en"_s}, {u"Bahasa Indonesia"_s, u"id"_s}}, Prefs::language,
                            Prefs::text(Prefs::language, u"en"_s));
    box->setObjectName(u"languagePicker"_s);
    return box;
}

QComboBox *SettingsView::appearancePicker()
{
    QComboBox *box = picker({{kavo::tr(u"Ikuti sistem"_s, u"Match system"_s), u"sistem"_s},
                             {kavo::tr(u"Terang"_s, u"Light"_s), u"terang"_s},
                             {kavo::tr(u"Gelap"_s, u"Dark"_s), u"gelap"_s}},
                            Prefs::appearance, Prefs::text(Prefs::appearance, u"sistem"_s),
                            [](const QString &value) { applyAppearance(value); });
    box->setObjectName(u"appearancePicker"_s);
    // The toolbar's menu changes the appearance too; the picker shows whichever was last.
    connect(&PrefsNotifier::instance(), &PrefsNotifier::changed, box, [box](const QString &key) {
        if (key == QLatin1StringView(Prefs::appearance))
            box->setCurrentIndex(box->findData(Prefs::text(Prefs::appearance, u"sistem"_s)));
    });
    return box;
}

QWidget *SettingsView::startupSection()
{
    auto *section = new FormSection({}, this);
    m_login = new Toggle;
    m_login->setObjectName(u"loginToggle"_s);
    m_login->setChecked(Platform::current().loginItemEnabled());
    connect(m_login, &Toggle::toggled, this, &SettingsView::setLogin);
    section->addRow(systemWord(SystemWord::openAtLogin), m_login);

    auto *tray = new Toggle;
    tray->setObjectName(u"menuBarToggle"_s);
    tray->setChecked(Prefs::flag(Prefs::showMenuBar, true));
    connect(tray, &Toggle::toggled, this, [](bool on) { Prefs::set(Prefs::showMenuBar, on); });
    section->addRow(systemWord(SystemWord::showInTray), tray);
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        section->addFullRow(noTrayNote());

    auto *notes = new QWidget;
    auto *lines = new QVBoxLayout(notes);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    m_loginError = new PlainLabel(notes);
    m_loginError->setObjectName(u"loginError"_s);
    m_loginError->setFont(textStyle(TextStyle::caption));
    m_loginError->setWordWrap(true);
    m_loginError->hide();
    lines->addWidget(m_loginError);
    auto *hint = new SecondaryLabel(
        systemWord(SystemWord::quietAtLogin),
        notes);
    hint->setObjectName(u"settingsHint"_s);
    hint->setFont(textStyle(TextStyle::caption));
    hint->setWordWrap(true);
    lines->addWidget(hint);
    section->addFullRow(notes);
    return section;
}

// Stock GNOME has no tray: the switch alone would promise an icon that never shows.
QWidget *SettingsView::noTrayNote()
{
    auto *note = new SecondaryLabel(
        kavo::tr(u"Desktop ini tidak menampilkan ikon tray, jadi ikon Kavo tidak akan muncul (di GNOME, ekstensi "
                 u"AppIndicator menambahkannya). Saat login, Kavo lalu hanya memeriksa pembaruan, lalu berhenti."_s,
                 u"This desktop shows no tray icons, so Kavo's icon will not appear (on GNOME, the AppIndicator "
                 u"extension adds them). At login Kavo then only checks for updates and ends."_s));
    note->setObjectName(u"noTrayNote"_s);
    note->setFont(textStyle(TextStyle::caption));
    note->setWordWrap(true);
    return note;
}

void SettingsView::setLogin(bool on)
{
    const Status status = Platform::current().setLoginItemEnabled(on);
    if (status.ok) {
        m_loginError->hide();
        return;
    }
    m_loginError->setText(kavo::tr(u"Gagal mengubah login item: %1"_s.arg(status.error),
                                   u"Could not change the login item: %1"_s.arg(status.error)));
    QPalette palette = m_loginError->palette();
    palette.setColor(QPalette::WindowText, systemRed());
    m_loginError->setPalette(palette);
    m_loginError->show();
    // Back to what the desktop really has, without asking it again: a second request
    // that succeeded would wipe the reason the user has not read yet.
    const QSignalBlocker quiet(m_login);
    m_login->setChecked(Platform::current().loginItemEnabled());
}

} // namespace kavo
