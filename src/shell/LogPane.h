// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QScrollArea>
#include <QStringList>
#include <QThreadPool>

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

    // The log is read on a worker of `jobs`, which must outlive the pane's reads.
    explicit LogPane(QThreadPool &jobs, QWidget *parent = nullptr);

    // Reads the log again on a worker, then shows its last non-empty lines, newest first,
    // and emits loaded(). A log that is missing, unreadable or no regular file counts as
    // empty; bytes that are not UTF-8 show as replacement characters.
    void load();

    QStringList lines() const { return m_lines; }

signals:
    void loaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showLines(QStringList newestFirst);
    void rebuild();

    QThreadPool &m_jobs;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_stack = nullptr;
    QStringList m_lines;
    bool m_built = false;
    int m_loadsAsked = 0; // only the newest read is shown when several overlap
};

} // namespace kavo
