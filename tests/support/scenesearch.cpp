/*
 * Searches depth first for an object by name, following QObject children, visual child items and
 * window contents together.
 */
#include "scenesearch.h"

#include <QQuickItem>
#include <QQuickWindow>

QObject *findNamed(QObject *root, const QString &name, QSet<QObject *> &seen)
{
    if (!root || seen.contains(root))
        return nullptr;
    // An item is often both a QObject child and a child item; marking it first avoids searching it
    // twice.
    seen.insert(root);
    if (root->objectName() == name)
        return root;
    QList<QObject *> next = root->children();
    if (auto *item = qobject_cast<QQuickItem *>(root)) {
        for (QQuickItem *child : item->childItems())
            next << child;
    }
    if (auto *window = qobject_cast<QQuickWindow *>(root))
        next << window->contentItem();
    for (QObject *child : qAsConst(next)) {
        if (QObject *found = findNamed(child, name, seen))
            return found;
    }
    return nullptr;
}
