// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AccessSheet.h"

#include "core/SystemWords.h"
#include "core/Prefs.h"
#include "core/Text.h"
#include "engine/platform/Platform.h"
#include "look/KavoMark.h"
#include "look/OffThread.h"
#include "look/PlainLabel.h"
#include "look/PrimaryButton.h"
#include "look/SecondaryLabel.h"
#include "look/Theme.h"
#include "model/Model.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

constexpr int sheetWidth = 460;
constexpr int padding = 28;

// The designs' body text: the application font is smaller than that on most desktops.
QFont bodyFont()
{
    return textStyle(TextStyle::headline, QFont::Normal);
}

} // namespace

AccessSheet::AccessSheet(Model &model, QWidget *parent)
    : QDialog(parent, Qt::Sheet)
    , m_model(model)
{
    setWindowTitle(u"Kavo"_s);
    setWindowModality(Qt::WindowModal);

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(padding, padding, padding, padding);
    stack->setSpacing(16);
    stack->addWidget(new KavoMark(30, this), 0, Qt::AlignLeft);

    auto *title = new PlainLabel(kavo::tr(u"Beri Kavo satu izin, sekali saja"_s, u"Give Kavo one permission, once"_s), this);
    title->setObjectName(u"title"_s);
    title->setFont(textStyle(TextStyle::title2, QFont::DemiBold));
    title->setWordWrap(true);
    stack->addWidget(title);

    auto *about = new SecondaryLabel(systemWord(SystemWord::accessExplanation), this);
    about->setObjectName(u"explanation"_s);
    about->setFont(bodyFont());
    about->setWordWrap(true);
    stack->addWidget(about);

    stack->addWidget(steps());
    stack->addWidget(buttons());

    // Not resizable, as a sheet is: as tall as its wrapped texts need at the fixed width.
    setFixedSize(sheetWidth, stack->totalHeightForWidth(sheetWidth));

    connect(qApp, &QGuiApplication::applicationStateChanged, this, &AccessSheet::applicationStateChanged);
}

void AccessSheet::askWhetherToOffer(QThreadPool &jobs, QObject *context, std::function<void(bool)> answer)
{
    if (Prefs::flag(Prefs::accessAsked) || Prefs::flag(Prefs::demo)) {
        answer(false);
        return;
    }
    offThread(jobs, context, accessGranted, [answer = std::move(answer)](bool granted) { answer(!granted); });
}

// Lists the home folder, which may sit on a slow or hung network share: never on the
// interface thread.
bool AccessSheet::accessGranted()
{
    return Platform::current().hasFullDiskAccess();
}

QWidget *AccessSheet::steps()
{
    auto *steps = new QWidget(this);
    auto *list = new QVBoxLayout(steps);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    const QStringList texts{
        kavo::tr(u"1. Klik Buka Pengaturan."_s, u"1. Click Open Settings."_s),
        systemWord(SystemWord::accessStep),
        kavo::tr(u"3. Kembali ke sini. Kavo mendeteksinya sendiri."_s, u"3. Come back here. Kavo notices on its own."_s),
    };
    for (const QString &text : texts) {
        auto *step = new PlainLabel(text, steps);
        step->setFont(textStyle(TextStyle::callout));
        step->setWordWrap(true);
        list->addWidget(step);
    }
    return steps;
}

QWidget *AccessSheet::buttons()
{
    auto *row = new QWidget(this);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);

    auto *later = new QPushButton(kavo::tr(u"Nanti saja"_s, u"Not now"_s), row);
    later->setObjectName(u"notNow"_s);
    later->setFlat(true);
    later->setFont(bodyFont());
    later->setAutoDefault(false);
    later->setCursor(Qt::PointingHandCursor);
    connect(later, &QAbstractButton::clicked, this, &QDialog::reject);
    line->addWidget(later, 0, Qt::AlignVCenter);

    line->addStretch(1);

    auto *open = new PrimaryButton(kavo::tr(u"Buka Pengaturan"_s, u"Open Settings"_s), {}, row);
    open->setObjectName(u"openSettings"_s);
    open->setDefault(true);
    // The sheet stays: the user grants the permission there and comes back to Kavo.
    connect(open, &QAbstractButton::clicked, this, [] { Platform::current().openAccessSettings(); });
    line->addWidget(open, 0, Qt::AlignVCenter);
    return row;
}

void AccessSheet::done(int result)
{
    // Every way out counts as an answer, so the sheet is not offered again.
    Prefs::set(Prefs::accessAsked, true);
    QDialog::done(result);
}

void AccessSheet::checkAccess()
{
    if (!isVisible())
        return;
    offThread(m_model.viewJobs(), this, accessGranted, [this](bool granted) {
        emit accessChecked(granted);
        if (!granted || !isVisible())
            return;
        accept();
        // Folders that were closed to Kavo until now are measured with the new permission.
        m_model.refresh();
    });
}

void AccessSheet::applicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        checkAccess();
}

} // namespace kavo
