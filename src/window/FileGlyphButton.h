// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>

namespace kavo {

// A borderless button that is only a symbol: the reveal and move buttons of rows and
// tiles, and the segments of the list/grid choice. A soft round backdrop answers the
// pointer; a checked one sits on a raised pill, the way a segmented control shows its
// choice. Colours are read while painting, so it follows the appearance.
class FileGlyphButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit FileGlyphButton(const QString &symbol, const QString &toolTip, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    // The square the button takes; the symbol fills a little over half of it.
    void setSide(int side);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_symbol;
    int m_side = 24;
    bool m_hovered = false;
};

} // namespace kavo
