// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QWidget>

namespace kavo {

class SecondaryLabel;
class SkinSwatch;

// The settings row that chooses the skin: one swatch per skin, the chosen skin's name,
// and a hint below. Bound to the preference "skin": a click stores the skin's text there
// and announces it; the window rebuilds itself with the new colours.
class SkinPicker : public QWidget {
    Q_OBJECT
public:
    explicit SkinPicker(QWidget *parent = nullptr);

    // The stored text of the swatch shown as chosen; empty when the stored text is no
    // known skin.
    QString selectedSkinText() const;
    // The name beside the swatches, empty in the same case.
    QString shownName() const;

    // Reads the preference again, for when something else changed it.
    void reload();

signals:
    void skinChosen(const QString &skin);

private:
    void choose(const QString &skin);

    QList<SkinSwatch *> m_swatches;
    SecondaryLabel *m_name = nullptr;
};

} // namespace kavo
