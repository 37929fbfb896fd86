// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include <QHash>
#include <QWidget>

class QStackedWidget;

namespace kavo {

class Model;
class Sidebar;

// The main window's content: the sidebar beside the page of the chosen pane, over the skin's
// breathing background. The page follows Model::pane; showing a page starts nothing.
class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(Model &model, QWidget *parent = nullptr);

    Sidebar *sidebar() const { return m_sidebar; }
    QWidget *currentPage() const;

private:
    void showPane();
    QWidget *pageFor(Pane pane);
    QWidget *buildPage(Pane pane);

    Model &m_model;
    Sidebar *m_sidebar = nullptr;
    QStackedWidget *m_pages = nullptr;
    QHash<Pane, QWidget *> m_built;
};

} // namespace kavo
