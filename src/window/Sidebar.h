// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Pane.h"

#include <QListWidget>
#include <optional>

namespace kavo {

class Model;

// The list of panes down the left of the main window, in sections, with size badges on the
// cleaning rows. Its selection follows Model::pane and writes it; a click on the brand mark,
// a section header or empty space never leaves the window without a selected pane.
class Sidebar : public QListWidget {
    Q_OBJECT
public:
    explicit Sidebar(Model &model, QWidget *parent = nullptr);

    // The badge a row shows, or nothing below one byte.
    std::optional<qint64> badge(Pane pane) const;
    QListWidgetItem *itemFor(Pane pane) const;

private:
    void addBrand();
    void addHeader(const QString &text);
    void addPane(Pane pane, const QString &title, const QString &symbol);
    void showPane();
    void choose(QListWidgetItem *item);
    void refreshBadges();

    Model &m_model;
};

} // namespace kavo
