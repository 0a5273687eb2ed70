#ifndef SCENESEARCH_H
#define SCENESEARCH_H

#include <QObject>
#include <QSet>
#include <QString>

// The first object of that objectName below root, through objects' children, items' child items
// and a window's content item; seen keeps each object visited once.
QObject *findNamed(QObject *root, const QString &name, QSet<QObject *> &seen);

#endif
