// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CacheTarget.h"

#include <QWidget>

class QThreadPool;
class QToolButton;

namespace kavo {

class SecondaryLabel;

// The folders a cache target's clean deletes, each with its path and size. One row can
// stand for several folders (a browser's cache and each profile's service-worker cache),
// so the row opens to name them. Shut until asked; opening reads the folders and their sizes
// on a worker, since a cache can be large and a disk slow.
class CacheFolders : public QWidget {
    Q_OBJECT
public:
    // `known`: what an open row listed before, shown instead of reading the folders again.
    CacheFolders(const CacheTarget &target, QThreadPool &jobs, bool open, const std::optional<QString> &known,
                 QWidget *parent = nullptr);

    bool isOpen() const { return m_open; }
    QToolButton *toggle() const { return m_toggle; }
    // What the list below the toggle says (the folders once read); empty while shut.
    QString listing() const;

signals:
    void openChanged(bool open);
    // The folders were read; `text` is what the list says.
    void listed(const QString &text);

private:
    void setOpen(bool open, const std::optional<QString> &known = std::nullopt);
    void read();
    void retitle();

    CacheTarget m_target;
    QThreadPool &m_jobs;
    bool m_open = false;
    QToolButton *m_toggle = nullptr;
    SecondaryLabel *m_list = nullptr;
};

} // namespace kavo
