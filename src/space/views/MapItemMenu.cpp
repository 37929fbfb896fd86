// SPDX-License-Identifier: GPL-3.0-or-later
#include "space/views/MapItemMenu.h"

#include "core/NativePath.h"
#include "core/SystemWords.h"
#include "core/Text.h"
#include "model/Model.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace kavo {

namespace {

// The page that cleans an item the map leaves to it, as the menu names it.
QString cleanedOnText(Pane page)
{
    // Every page but the cache one gets the Leftovers wording, so a further page would need a case
    // of its own here.
    return page == Pane::cache ? kavo::tr(u"Bersihkan di halaman Cache"_s, u"Clean on the Caches page"_s)
                               : kavo::tr(u"Hapus di halaman Sisa aplikasi"_s, u"Remove on the Leftovers page"_s);
}

void addRemoval(QMenu &menu, Model &model, const MapEntry &entry, const Model::MapItemActions &actions)
{
    // A page with its own clean wins over the Trash, so the two are never offered together. With
    // neither, no separator is added and the menu ends at Copy path.
    if (actions.cleanedOn) {
        menu.addSeparator();
        // Copied out because `actions` belongs to mapItemMenu() and is gone by the time the user
        // picks the action.
        const Pane page = *actions.cleanedOn;
        menu.addAction(cleanedOnText(page), &model, [&model, page] { model.setPane(page); })->setObjectName(u"clean"_s);
    } else if (actions.trash) {
        menu.addSeparator();
        menu.addAction(kavo::tr(u"Pindahkan ke Trash…"_s, u"Move to Trash…"_s), &model, [&model, entry] {
            model.trashMapItem(entry);
        })->setObjectName(u"trash"_s);
    }
}

} // namespace

void copyPath(const QString &path)
{
    auto *data = new QMimeData;
    data->setText(displayPath(path));
    // Encodes the native bytes one by one and leaves only the slashes as separators: "a b#1"
    // becomes "a%20b%231". Unencoded, the "#" would start a fragment and cut the name short.
    data->setUrls({QUrl::fromEncoded("file://" + nativePath(path).toPercentEncoding("/"), QUrl::StrictMode)});
    // The clipboard takes ownership of `data`, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

QMenu *mapItemMenu(Model &model, const MapEntry &entry, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setObjectName(u"mapItemMenu"_s);
    // Asked once, while the menu is built; an open menu does not follow later changes in the
    // model.
    const Model::MapItemActions actions = model.mapItemActions(entry);
    // The actions run after this function has returned, so they capture a copy of the path and not
    // the caller's entry.
    const QString path = entry.path;
    QAction *open = menu->addAction(kavo::tr(u"Buka"_s, u"Open"_s), &model, [&model, path] { model.openMapItem(path); });
    open->setObjectName(u"open"_s);
    open->setEnabled(actions.opens);
    menu->addAction(systemWord(SystemWord::showInFileManager), &model, [&model, path] { model.revealMapItem(path); })
        ->setObjectName(u"reveal"_s);
    menu->addAction(kavo::tr(u"Salin jalur"_s, u"Copy path"_s), menu, [path] { copyPath(path); })->setObjectName(u"copy"_s);
    addRemoval(*menu, model, entry, actions);
    return menu;
}

} // namespace kavo
