// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "look/SecondaryLabel.h"

namespace kavo {

// One line of text that gives up its middle, not its end, when the room runs out: the end
// of a folder name says more than its start.
class MiddleElidedLabel : public SecondaryLabel {
public:
    explicit MiddleElidedLabel(QWidget *parent);

    void setFullText(const QString &text);
    QString fullText() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_full;
};

} // namespace kavo
