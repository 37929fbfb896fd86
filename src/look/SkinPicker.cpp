// SPDX-License-Identifier: GPL-3.0-or-later
#include "look/SkinPicker.h"

#include "core/Prefs.h"
#include "core/Text.h"
#include "look/Skin.h"
#include "look/SkinSwatch.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"

#include <QBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

SkinPicker::SkinPicker(QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    for (Skin skin : allSkins()) {
        auto *swatch = new SkinSwatch(skin, this);
        // A click has already toggled the checkable swatch when this runs. The reload() inside
        // choose() sets every swatch from the preference again, so clicking the chosen one does
        // not leave it unchecked.
        connect(swatch, &SkinSwatch::clicked, this, [this, skin] { choose(rawValue(skin)); });
        row->addWidget(swatch, 0, Qt::AlignVCenter);
        m_swatches.append(swatch);
    }
    m_name = new SecondaryLabel({}, this);
    row->addWidget(m_name, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);

    auto *hint = new SecondaryLabel(
        kavo::tr(u"Mengubah warna Kavo. Warna peringatan tetap sama supaya mudah dikenali."_s,
           u"Changes the colors of Kavo. Warnings keep their own colors so they stay easy to spot."_s),
        this);
    hint->setFont(textStyle(TextStyle::caption));
    hint->setWordWrap(true);
    column->addWidget(hint);
    // Must come after the swatches and m_name exist, since it updates both.
    reload();
}

// Answers from the swatches' checked state, so a preference changed elsewhere shows up only after
// reload().
QString SkinPicker::selectedSkinText() const
{
    for (const SkinSwatch *swatch : m_swatches) {
        if (swatch->isChecked())
            return rawValue(swatch->skin());
    }
    return {};
}

QString SkinPicker::shownName() const
{
    return m_name->text();
}

void SkinPicker::reload()
{
    // The raw preference, not currentSkin(): an unknown text selects nothing here, even
    // though the rest of Kavo falls back to sage.
    const QString stored = Prefs::text(Prefs::skin, u"sage"_s);
    for (SkinSwatch *swatch : std::as_const(m_swatches))
        swatch->setChecked(rawValue(swatch->skin()) == stored);
    // The check comes first because skinFromText() turns an unknown text into sage, whose name
    // would then appear with no swatch selected.
    m_name->setText(isKnownSkin(stored) ? name(skinFromText(stored)) : QString());
}

void SkinPicker::choose(const QString &skin)
{
    // Stored before the signal goes out, so a listener that calls currentSkin() already gets the
    // new skin. Nothing here touches the picker after the signal.
    Prefs::set(Prefs::skin, skin);
    reload();
    emit skinChosen(skin);
}

} // namespace kavo
