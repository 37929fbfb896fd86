// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/MainView.h"

#include "look/SeeThroughScroll.h"
#include "look/SkinBackground.h"
#include "model/Model.h"
#include "shell/LogPane.h"
#include "shell/SettingsView.h"
#include "space/views/SpacePane.h"
#include "update/Updater.h"
#include "window/CategoryPage.h"
#include "window/HomeView.h"
#include "window/Sidebar.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// Settings scroll as a whole; the form keeps its own width at the left.
QWidget *settingsPage()
{
    auto *page = new QScrollArea;
    page->setObjectName(u"settingsPage"_s);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(24, 24, 24, 24);
    row->setAlignment(Qt::AlignTop);
    // At 1000 to 1 the form is offered nearly all the spare width; the stretch takes up what a
    // form of limited width leaves over.
    row->addWidget(new SettingsView(Updater::shared()), 1000, Qt::AlignTop);
    row->addStretch(1);
    setSeeThroughContent(page, content);
    return page;
}

} // namespace

// Makes a new page at every call and gives it no parent. pageFor() is the caller that keeps it to
// one page per pane and hands the page to the stack.
QWidget *MainView::buildPage(Pane pane)
{
    // There is no default case, so a compiler can warn when a Pane is added without a page.
    switch (pane) {
    case Pane::home: return new HomeView(m_model);
    case Pane::map: return new SpacePane(m_model, false);
    case Pane::cache:
    case Pane::leftovers:
    case Pane::trash:
    case Pane::large:
    case Pane::apps:
    case Pane::appdata:
    case Pane::duplicates: return new CategoryPage(m_model, pane);
    case Pane::settings: return settingsPage();
    case Pane::history: return new LogPane(m_model.viewJobs());
    }
    return nullptr;
}

MainView::MainView(Model &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_sidebar = new Sidebar(model, this);
    m_sidebar->setFixedWidth(240); // room for the longest title in bold beside a badge
    layout->addWidget(m_sidebar);

    auto *background = new SkinBackground(this);
    auto *detail = new QVBoxLayout(background);
    detail->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(background);
    detail->addWidget(m_pages);
    // Only this side stretches: in a view 1040 wide the sidebar keeps its 240 and the pages get
    // 800.
    layout->addWidget(background, 1);

    // The signal reports later changes only, so the first page is shown by hand, once m_pages
    // exists.
    showPane();
    connect(&m_model, &Model::paneChanged, this, &MainView::showPane);
}

QWidget *MainView::currentPage() const
{
    return m_pages->currentWidget();
}

QWidget *MainView::pageFor(Pane pane)
{
    // value() gives null for a pane not yet visited, which leads on to building its page.
    if (QWidget *page = m_built.value(pane))
        return page;
    QWidget *page = buildPage(pane);
    // The stack becomes the page's parent and deletes it in the end; m_built only remembers the
    // pointer. Pages stay alive while others show, so a return to a pane finds the same widget.
    m_pages->addWidget(page);
    m_built.insert(pane, page);
    return page;
}

void MainView::showPane()
{
    // pageFor() runs first, so the page is already in the stack, as setCurrentWidget() requires.
    m_pages->setCurrentWidget(pageFor(m_model.pane()));
}

} // namespace kavo
