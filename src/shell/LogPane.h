// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>
#include <QStringList>

class QVBoxLayout;

namespace kavo {

// The history pane: the newest lines of the cleanup log first, as selectable monospaced
// text, exactly as they were written. It only reads the log, afresh each time it comes on
// screen; a clean that runs while it is open shows up the next time.
class LogPane : public QScrollArea {
    Q_OBJECT
public:
    // At most this many lines are shown, however long the log has grown.
    static constexpr int shownLines = 200;

    explicit LogPane(QWidget *parent = nullptr);

    // Reads the log again: its last non-empty lines, newest first. A log that is missing,
    // unreadable or not UTF-8 counts as empty.
    void load();

    QStringList lines() const { return m_lines; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();

    QWidget *m_content = nullptr;
    QVBoxLayout *m_stack = nullptr;
    QStringList m_lines;
    bool m_built = false;
};

} // namespace kavo
