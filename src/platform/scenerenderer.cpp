/*
 * Switches Qt Quick to its software renderer where no graphics device is found; platformHintSet
 * carries from choose() to clearPlatformHint() whether the environment variable was set here, so a
 * value the user exported stays.
 */
#include "scenerenderer.h"

#include <QDir>
#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {
bool platformHintSet = false;
} // namespace

bool SceneRenderer::onlySoftwareRaster(const QString &deviceFolder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(deviceFolder)
    return false;
#else
    const QByteArray software = qgetenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty, "0" and "false" in any letter case leave the decision to the device folder;
    // "1" settles it here.
    if (!software.isEmpty() && software != "0" && software.toLower() != "false")
        return true;
    // Device nodes are listed only with QDir::System; a missing folder lists nothing and so counts
    // as no device.
    return QDir(deviceFolder)
        .entryList({QStringLiteral("renderD*"), QStringLiteral("card*")},
                   QDir::System | QDir::Files)
        .isEmpty();
#endif
}

void SceneRenderer::choose()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ||
        !qEnvironmentVariableIsEmpty("QMLSCENE_DEVICE"))
        return;
    if (!onlySoftwareRaster())
        return;
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    // Nothing draws with OpenGL then: the X11 platform need not load it, a good part of the
    // start-up on such a machine.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION")) {
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        platformHintSet = true;
    }
}

void SceneRenderer::clearPlatformHint()
{
    if (platformHintSet)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    platformHintSet = false;
}
