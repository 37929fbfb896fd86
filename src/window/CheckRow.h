// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>
#include <QWidget>

class QAbstractButton;

namespace kavo {

// A tickable list row for one file or folder: tick box, the file manager's icon, name and
// subtitle, an optional open button, a reveal button and the size, its column lined up with
// the rows around it.
//
// The row keeps no state: the tick is a two-way binding. The owner says what the tick
// shows (setOn, which never signals) and hears the user's ticks through `toggled`.
class CheckRow : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QString icon; // the path whose icon is shown
        QString title;
        QString subtitle;
        qint64 size = 0;
        QString revealed; // the item the magnifying glass shows in the file manager
        QString opened = {}; // the file the open button opens in its application; empty: no button
        // A subtitle that is a sentence (a leftover's reason) wraps; a name or a date is
        // shortened in the middle instead.
        bool subtitleWraps = false;
    };

    explicit CheckRow(const Content &content, bool on, QWidget *parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    QAbstractButton *tickBox() const { return m_tick; }
    QAbstractButton *revealButton() const { return m_reveal; }
    // Null unless the content names a file to open.
    QAbstractButton *openButton() const { return m_open; }
    const Content &content() const { return m_content; }

signals:
    void toggled(bool on);

private:
    QWidget *textColumn();
    void reveal();
    void open();

    Content m_content;
    QAbstractButton *m_tick = nullptr;
    QAbstractButton *m_reveal = nullptr;
    QAbstractButton *m_open = nullptr;
};

} // namespace kavo
