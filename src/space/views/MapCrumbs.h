// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kavo {

class Model;

// The way from the first level of the space map to the folder open in it: "Home › .local ›
// share › Steam". A button before it goes up one level; each piece but the last opens its
// own level. At the end of the line: the level's total.
class MapCrumbs : public QWidget {
    Q_OBJECT
public:
    explicit MapCrumbs(Model &model, QWidget *parent = nullptr);

    // The pieces as shown, "…" for the ones left out of a long way.
    QStringList pieces() const;
    QToolButton *upButton() const { return m_up; }
    // The button of the piece at `index` of pieces(); null for the last piece and for "…".
    QToolButton *pieceButton(int index) const;
    // "Total 48.2 GB"; empty before the first scan.
    QString summaryText() const;

    // Pieces shown at most: the first one and the deepest ones.
    static constexpr int maxPieces = 6;

private:
    void rebuild();
    void addPiece(const QString &name, const QString &folder, bool last);
    void addSeparator();
    void recolour();
    void updateSummary();

    Model &m_model;
    QLabel *m_summary = nullptr;
    QHBoxLayout *m_row = nullptr;
    QToolButton *m_up = nullptr;
    QList<QWidget *> m_pieces;
    QStringList m_texts;
};

} // namespace kavo
