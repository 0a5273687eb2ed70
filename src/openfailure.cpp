/*
 * Turns a failed open into a message box on the GUI thread. A failure reported by ShellOpener is
 * queued to the application object and shown from its event loop; the box's button leads back into
 * ShellOpener with the file's folder, and a failure there brings up another box.
 */
#include "openfailure.h"

#include "platform/shellopener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OpenFailure", text);
}

} // namespace

void OpenFailure::install()
{
    ShellOpener::setFailureHandler(&OpenFailure::report);
}

void OpenFailure::report(const char *path)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QCoreApplication::closingDown())
        return;
    // Copied before queuing: the lambda runs after this call has returned, when the caller's
    // buffer may be gone.
    const QString file = QString::fromUtf8(path);
    QMetaObject::invokeMethod(
        app, [file] { show(file); }, Qt::QueuedConnection);
}

void OpenFailure::show(const QString &path)
{
    const QFileInfo info(path);
    const bool isFolder = info.isDir();
    QMessageBox box(QMessageBox::Warning,
                    isFolder ? tr("Папка не открылась") : tr("Файл не открылся"),
                    (isFolder ? tr("Ни одна программа не смогла открыть папку\n%1")
                              : tr("Ни одна программа не смогла открыть файл\n%1"))
                        .arg(QDir::toNativeSeparators(info.absoluteFilePath())),
                    QMessageBox::Close);
    // Keeps characters such as "<" or "&" in a file name from being read as markup.
    box.setTextFormat(Qt::PlainText);
    // the file manager may be there where the program for the file is not
    QPushButton *folder = nullptr;
    if (!isFolder) {
        box.setInformativeText(tr("В папке файла его можно открыть другой программой."));
        folder = box.addButton(tr("Открыть папку"), QMessageBox::AcceptRole);
        box.setDefaultButton(folder);
    }
    box.exec();
    if (folder && box.clickedButton() == folder) {
        const QString dir = info.absolutePath();
        // An existing folder gets a box without the button, so the chain ends there.
        if (!ShellOpener::open(dir))
            show(dir);
    }
}
