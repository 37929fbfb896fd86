// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/MapCrumbs.h"

#include "core/Format.h"
#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/ThemeNotifier.h"
#include "model/Model.h"

#include <QHBoxLayout>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// A button's text reads "&" as the start of a shortcut; a folder named "Tom & Jerry" must not.
QString literal(QString text)
{
    // Qt draws a doubled ampersand as a single one, so "Tom && Jerry" shows as "Tom & Jerry".
    return text.replace(u'&', u"&&"_s);
}

} // namespace

MapCrumbs::MapCrumbs(Model &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(2);
    m_up = new QToolButton(this);
    m_up->setAutoRaise(true);
    m_up->setCursor(Qt::PointingHandCursor);
    m_up->setToolTip(kavo::tr(u"Naik satu tingkat (Alt+Kiri)"_s, u"Up one level (Alt+Left)"_s));
    m_up->setAccessibleName(kavo::tr(u"Naik satu tingkat"_s, u"Up one level"_s));
    connect(m_up, &QToolButton::clicked, &m_model, &Model::openMapParent);
    m_row->addWidget(m_up);
    m_row->addSpacing(4);
    m_row->addStretch();
    // Pieces go before the stretch, which is second to last: the summary keeps the end.
    m_summary = new SecondaryLabel({}, this);
    m_summary->setFont(textStyle(TextStyle::caption));
    m_row->addWidget(m_summary);

    // Runs only after the row, the up button and the summary exist, since it uses all three.
    rebuild();
    recolour();
    connect(&m_model, &Model::mapLevelChanged, this, &MapCrumbs::rebuild);
    connect(&m_model, &Model::spaceChanged, this, &MapCrumbs::updateSummary);
    connect(&ThemeNotifier::instance(), &ThemeNotifier::changed, this, &MapCrumbs::recolour);
}

QStringList MapCrumbs::pieces() const
{
    return m_texts;
}

QString MapCrumbs::summaryText() const
{
    return m_summary->text();
}

void MapCrumbs::updateSummary()
{
    const qint64 total = m_model.mapLevelTotal();
    m_summary->setText(total > 0 ? kavo::tr(u"Total %1"_s, u"Total %1"_s).arg(fmt(total)) : QString());
}

QToolButton *MapCrumbs::pieceButton(int index) const
{
    // `index` counts as in pieces(), without the separators. A piece that is a label fails the
    // cast, which also gives null.
    if (index < 0 || index >= m_pieces.size())
        return nullptr;
    return qobject_cast<QToolButton *>(m_pieces.at(index));
}

void MapCrumbs::rebuild()
{
    qDeleteAll(findChildren<QWidget *>(u"crumb"_s, Qt::FindDirectChildrenOnly));
    m_pieces.clear();
    m_texts.clear();
    const QList<Model::MapCrumb> crumbs = m_model.mapCrumbs();
    // With a single crumb the open level is the first one and has no parent to go to.
    m_up->setEnabled(crumbs.size() > 1);
    updateSummary();
    for (qsizetype i = 0; i < crumbs.size(); ++i) {
        // Keeps the first piece and the last maxPieces - 2, and folds the rest into one "…". With
        // 8 crumbs, indices 1 to 3 are folded and 0, "…", 4, 5, 6, 7 remain, six pieces in all;
        // with 6 crumbs none is folded. Only index 1 draws the "…", the other folded ones are
        // skipped.
        const bool elided = crumbs.size() > maxPieces && i > 0 && i < crumbs.size() - (maxPieces - 2);
        if (elided && i != 1)
            continue;
        if (i > 0)
            addSeparator();
        // Passed as `last` to get a label and not a button: the "…" stands for several folders and
        // has none to open.
        if (elided)
            addPiece(u"…"_s, {}, true);
        else
            addPiece(crumbs.at(i).name, crumbs.at(i).folder, i == crumbs.size() - 1);
    }
}

void MapCrumbs::addPiece(const QString &name, const QString &folder, bool last)
{
    QWidget *piece = nullptr;
    if (last) {
        auto *label = new PlainLabel(name, this);
        label->setFont(textStyle(TextStyle::headline));
        // The buttons before it carry their own padding; the label gets the same.
        label->setContentsMargins(6, 0, 0, 0);
        piece = label;
    } else {
        auto *button = new QToolButton(this);
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setText(literal(name));
        button->setAccessibleName(name);
        // The folder is captured by value, because the crumb list it came from is local to
        // rebuild().
        connect(button, &QToolButton::clicked, &m_model, [this, folder] { m_model.openMapFolder(folder); });
        piece = button;
    }
    // rebuild() finds what it has to remove by this name, so every widget put in the row for a
    // piece or a separator must carry it, or it would stay there at the next level.
    piece->setObjectName(u"crumb"_s);
    // With no pieces the row holds four items: button, spacing, stretch and summary. The first
    // piece therefore goes in at index 2, the next widget at 3, each just before the stretch.
    m_row->insertWidget(m_row->count() - 2, piece);
    // Both lists grow together here, so that one index means the same piece in pieces() and in
    // pieceButton().
    m_pieces.append(piece);
    m_texts.append(name);
}

void MapCrumbs::addSeparator()
{
    auto *separator = new SecondaryLabel(u"›"_s, this);
    separator->setObjectName(u"crumb"_s);
    separator->setAccessibleName(QString());
    m_row->insertWidget(m_row->count() - 2, separator);
}

void MapCrumbs::recolour()
{
    // The icon is made in the text colour of the moment, so it has to be made again when the theme
    // changes.
    m_up->setIcon(symbolIcon(u"chevron.left"_s, primaryText(), 18));
}

} // namespace kavo
