// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainView.h"

#include "core/Text.h"
#include "look/SectionTitle.h"
#include "look/SeeThroughScroll.h"
#include "look/SkinBackground.h"
#include "model/Model.h"
#include "shell/SettingsView.h"
#include "space/views/SpacePane.h"
#include "update/Updater.h"
#include "window/CategoryPage.h"
#include "window/HomeView.h"
#include "window/Sidebar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

QString titleOf(Pane pane)
{
    switch (pane) {
    case Pane::home: return kavo::tr(u"Beranda"_s, u"Home"_s);
    case Pane::cache: return u"Cache"_s;
    case Pane::leftovers: return kavo::tr(u"Sisa aplikasi"_s, u"App leftovers"_s);
    case Pane::trash: return u"Trash"_s;
    case Pane::large: return kavo::tr(u"File besar"_s, u"Large files"_s);
    case Pane::apps: return kavo::tr(u"Aplikasi"_s, u"Applications"_s);
    case Pane::appdata: return kavo::tr(u"Data aplikasi"_s, u"App data"_s);
    case Pane::map: return kavo::tr(u"Peta ruang"_s, u"Space map"_s);
    case Pane::history: return kavo::tr(u"Riwayat"_s, u"History"_s);
    case Pane::settings: return kavo::tr(u"Pengaturan"_s, u"Settings"_s);
    }
    return {};
}

// Stands in for a page whose views are still to come: the pane's title, at the top left.
QWidget *placeholderPage(Pane pane)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(28, 24, 28, 24);
    layout->addWidget(new SectionTitle(titleOf(pane)));
    layout->addStretch();
    return page;
}

// Settings scroll as a whole; the form keeps its own width at the left.
QWidget *settingsPage()
{
    auto *page = new QScrollArea;
    page->setObjectName(u"settingsPage"_s);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(24, 24, 24, 24);
    row->setAlignment(Qt::AlignTop);
    row->addWidget(new SettingsView(Updater::shared()), 1000, Qt::AlignTop);
    row->addStretch(1);
    setSeeThroughContent(page, content);
    return page;
}

} // namespace

QWidget *MainView::buildPage(Pane pane)
{
    switch (pane) {
    case Pane::home: return new HomeView(m_model);
    case Pane::map: return new SpacePane(m_model, false);
    case Pane::cache:
    case Pane::leftovers:
    case Pane::trash:
    case Pane::large:
    case Pane::apps:
    case Pane::appdata: return new CategoryPage(m_model, pane);
    case Pane::settings: return settingsPage();
    case Pane::history: break;
    }
    return placeholderPage(pane);
}

MainView::MainView(Model &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = new Sidebar(model, this);
    m_sidebar->setFixedWidth(220);
    layout->addWidget(m_sidebar);

    auto *background = new SkinBackground(this);
    auto *detail = new QVBoxLayout(background);
    detail->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(background);
    detail->addWidget(m_pages);
    layout->addWidget(background, 1);

    showPane();
    connect(&m_model, &Model::paneChanged, this, &MainView::showPane);
}

QWidget *MainView::currentPage() const
{
    return m_pages->currentWidget();
}

QWidget *MainView::pageFor(Pane pane)
{
    if (QWidget *page = m_built.value(pane))
        return page;
    QWidget *page = buildPage(pane);
    m_pages->addWidget(page);
    m_built.insert(pane, page);
    return page;
}

void MainView::showPane()
{
    m_pages->setCurrentWidget(pageFor(m_model.pane()));
}

} // namespace kavo
