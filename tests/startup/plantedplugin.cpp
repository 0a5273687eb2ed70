// An image plug-in that leaves a mark in the working directory as soon as it is loaded.
#include <QDir>
#include <QFile>
#include <QImageIOPlugin>

namespace {
const bool marked = [] {
    QFile mark(QDir::current().filePath(QStringLiteral("planted-plugin-ran")));
    return mark.open(QIODevice::WriteOnly);
}();
} // namespace

class PlantedPlugin : public QImageIOPlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QImageIOHandlerFactoryInterface_iid FILE "plantedplugin.json")
public:
    Capabilities capabilities(QIODevice *, const QByteArray &) const override { return {}; }
    QImageIOHandler *create(QIODevice *, const QByteArray &) const override { return nullptr; }
};

#include "plantedplugin.moc"
