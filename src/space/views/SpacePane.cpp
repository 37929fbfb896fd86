// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/SpacePane.h"

#include "core/Text.h"
#include "look/PlainLabel.h"
#include "look/SecondaryLabel.h"
#include "look/SeeThroughScroll.h"
#include "look/Theme.h"
#include "model/Model.h"
#include "space/views/MeasuringCard.h"
#include "space/views/SpaceList.h"
#include "window/ResultChip.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {
constexpr int chipIndex = 2; // after the title and the introduction
} // namespace

SpacePane::SpacePane(Model &model, bool leftovers, QWidget *parent)
    : QScrollArea(parent)
    , m_model(model)
    , m_leftovers(leftovers)
{
    // The skin's background shows through the page, as behind every other pane.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_content = new QWidget;
    m_stack = new QVBoxLayout(m_content);
    m_stack->setContentsMargins(24, 24, 24, 24);
    m_stack->setSpacing(16);

    auto *heading = new PlainLabel(title(), m_content);
    heading->setObjectName(u"title"_s);
    heading->setFont(textStyle(TextStyle::largeTitle, QFont::Bold));
    heading->setVisible(!leftovers);
    m_stack->addWidget(heading);

    auto *intro = new SecondaryLabel(
        kavo::tr(u"Folder terbesar di home Anda, termasuk data yang tidak dihapus otomatis. Rapikan lewat aplikasinya masing-masing bila memungkinkan."_s,
                 u"The largest folders in your home, including data Kavo never deletes on its own. Tidy them up in their own apps where you can."_s),
        m_content);
    intro->setWordWrap(true);
    intro->setVisible(!leftovers);
    m_stack->addWidget(intro);

    m_card = new MeasuringCard(model, m_content);
    m_stack->addWidget(m_card);
    m_list = new SpaceList(model, leftovers, m_content);
    m_stack->addWidget(m_list);
    m_stack->addStretch();
    setSeeThroughContent(this, m_content);

    updateResult();
    updateCard();
    connect(&m_model, &Model::resultChanged, this, &SpacePane::updateResult);
    connect(&m_model, &Model::scanningSpaceChanged, this, &SpacePane::updateCard);
}

QString SpacePane::title()
{
    return kavo::tr(u"Peta ruang"_s, u"Space map"_s);
}

void SpacePane::updateResult()
{
    const std::optional<QString> &result = m_model.result();
    if (!result) {
        delete m_chip;
        m_chip = nullptr;
        return;
    }
    if (m_chip) {
        m_chip->setText(*result);
        return;
    }
    m_chip = new ResultChip(m_model, *result, m_content);
    m_stack->insertWidget(chipIndex, m_chip);
}

void SpacePane::updateCard()
{
    m_card->setVisible(m_model.scanningSpace());
}

} // namespace kavo
