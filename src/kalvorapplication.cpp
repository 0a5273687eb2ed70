#include "kalvorapplication.h"

#include "platform/shellopener.h"
#include "projectfile.h"
#include "rates/jcbrcurrency.h"
#include "reports/exportdispatcher.h"
#include "reports/reportprinter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QtMath>

#include <cstdlib>

namespace {
KalvorApplication *s_instance = nullptr;

void destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}
} // namespace

KalvorApplication *KalvorApplication::instance()
{
    if (!s_instance) {
        s_instance = new KalvorApplication;
        std::atexit(destroyInstance);
    }
    return s_instance;
}

KalvorApplication::KalvorApplication(QObject *parent)
    : QObject(parent),
      settings(new QSettings(QSettings::NativeFormat, QSettings::UserScope,
                             QStringLiteral("dornvik"), QStringLiteral("kalvor"), this)),
      rates(new JCbrCurrency(this)), popupMenu(new QMenu)
{
    QAction *copy = popupMenu->addAction(tr("Копировать"), this, &KalvorApplication::copyAction);
    copy->setShortcut(QKeySequence());
}

KalvorApplication::~KalvorApplication()
{
    releaseWidgets();
}

void KalvorApplication::releaseWidgets()
{
    delete popupMenu;
    popupMenu = nullptr;
    delete progress;
    progress = nullptr;
}

bool KalvorApplication::refreshRates()
{
    return rates->update(QDate::currentDate());
}

QString KalvorApplication::withProjectSuffix(const QString &fileName)
{
    if (fileName.isEmpty())
        return fileName;
    const int slash =
        qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const QString base = fileName.mid(slash + 1);
    const int dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || dot == base.size() - 1)
        return fileName + QStringLiteral(".epr");
    return fileName;
}

QString KalvorApplication::projectFileFilter()
{
    return tr("Файлы проекта (*.epr);;Все файлы (*.*)");
}

void KalvorApplication::warnings(QList<QQmlError> warnings)
{
    // The scene's warnings are rendered and dropped: the program shows and logs nothing.
    QStringList texts;
    for (const QQmlError &e : warnings)
        texts << e.toString();
    texts.clear();
}

void KalvorApplication::onNeedUpdate(QString descript, bool *update)
{
    const auto answer = QMessageBox::question(nullptr, tr("Обнаружена новая версия программы"),
                                              descript + tr("\nЗапустить обновление?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes && update)
        *update = true;
}

void KalvorApplication::onUpdateReady(bool *update)
{
    const auto answer = QMessageBox::question(
        nullptr, tr("Подтверждение обновления"),
        tr("Для установки обновления необходимо закрыть приложение. Продолжить?"),
        QMessageBox::Yes | QMessageBox::No);
    // the installer ends the program: the project is saved or given up first, or no launch
    if (answer == QMessageBox::Yes && update)
        *update = leaveProject();
}

void KalvorApplication::setMainWindow(QObject *mainWindow)
{
    window = mainWindow;
}

bool KalvorApplication::leaveProject()
{
    if (!window)
        return true;
    QEventLoop loop;
    leaveLoop = &loop;
    leaveAnswer = false;
    const QMetaObject::Connection answered =
        connect(window, SIGNAL(leaveAnswered(bool)), this, SLOT(leaveAnswered(bool)));
    // a window without the question has nothing to keep
    if (!answered) {
        leaveLoop = nullptr;
        return true;
    }
    connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QMetaObject::invokeMethod(window, "leaveProject");
    // an unchanged project answers at once, before the loop would start
    if (leaveLoop)
        loop.exec();
    disconnect(answered);
    leaveLoop = nullptr;
    return leaveAnswer;
}

void KalvorApplication::leaveAnswered(bool leave)
{
    leaveAnswer = leave;
    if (leaveLoop) {
        leaveLoop->quit();
        leaveLoop = nullptr;
    }
}

void KalvorApplication::updateProgressStart()
{
    delete progress;
    progress = new QProgressDialog(tr("Загрузка обновления..."), tr("Отмена"), 0, 100);
    progress->setWindowModality(Qt::WindowModal);
    progress->show();
}

void KalvorApplication::updateProgress(int done, int total)
{
    if (!progress)
        return;
    progress->setMaximum(total);
    progress->setValue(done);
}

void KalvorApplication::updateProgressEnd()
{
    delete progress;
    progress = nullptr;
}

void KalvorApplication::copyAction()
{
    QGuiApplication::clipboard()->setText(currentCellText);
}

QString KalvorApplication::samplePath()
{
    return QStringLiteral("/") + QCoreApplication::applicationDirPath() +
           QStringLiteral("/samples/");
}

QString KalvorApplication::drawingPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/drawings/");
}

QString KalvorApplication::passportPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/passports/");
}

QString KalvorApplication::title(QString suffix)
{
    QString text = QStringLiteral("KALVOR v%1").arg(QCoreApplication::applicationVersion());
    if (!suffix.isEmpty())
        text += QStringLiteral(" - ") + suffix;
    return text;
}

QString KalvorApplication::title()
{
    return title(QString());
}

void KalvorApplication::setValue(QString key, QVariant v)
{
    settings->setValue(key, v);
}

QVariant KalvorApplication::value(QString key)
{
    return settings->value(key, QString());
}

bool KalvorApplication::save(QString filename, QVariant v)
{
    return ProjectFile::save(filename, v);
}

QVariant KalvorApplication::load(QString filename)
{
    const QVariant record = ProjectFile::loadJson(filename);
    // The engine turns a key "__proto__" into the object's prototype; the script's own JSON
    // reader keeps it as a key like any other.
    QJSEngine *engine = qjsEngine(this);
    if (!engine || record.userType() != QMetaType::QJsonObject ||
        !record.toJsonObject().contains(QLatin1String("__proto__")))
        return record;
    QJSValue parse =
        engine->globalObject().property(QStringLiteral("JSON")).property(QStringLiteral("parse"));
    const QString text = QString::fromUtf8(QJsonDocument(record.toJsonObject()).toJson());
    return QVariant::fromValue(parse.call({text}));
}

bool KalvorApplication::print(QVariantMap v)
{
    return ReportPrinter::print(v);
}

bool KalvorApplication::fileExists(QString filename)
{
    return !filename.isEmpty() && QFileInfo::exists(filename);
}

QString KalvorApplication::getOpenFileName(QString title)
{
    return QFileDialog::getOpenFileName(nullptr, title, QString(), projectFileFilter());
}

QString KalvorApplication::getSaveFileName(QString title)
{
    return withProjectSuffix(
        QFileDialog::getSaveFileName(nullptr, title, QString(), projectFileFilter()));
}

bool KalvorApplication::shellExecute(QString filename)
{
    return ShellOpener::open(filename);
}

void KalvorApplication::officeExport(int type, QVariantMap data)
{
    ExportDispatcher::officeExport(type, data);
}

void KalvorApplication::setCurrentCellText(QString text)
{
    currentCellText = text;
}

void KalvorApplication::showPopupMenu(int x, int y)
{
    if (popupMenu)
        popupMenu->popup(QPoint(x, y));
}

QString KalvorApplication::fileStamp(QString filename)
{
    const QFileInfo info(filename);
    QFile file(filename);
    // never waits on a pipe or a device
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

bool KalvorApplication::confirmOverwrite(QString filename)
{
    const QString name = QFileInfo(filename).fileName();
    const auto answer = QMessageBox::question(
        nullptr, tr("Файл проекта изменен"),
        tr("Файл «%1» изменен после того, как этот проект был открыт или сохранен: "
           "возможно, его сохранили из другого окна.\nПерезаписать файл?")
            .arg(name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

double KalvorApplication::currency(int code)
{
    double r = 0;
    rates->rate(code, r);
    // Rates have at most four decimals, so r * 102 is exact to 1e-6: the small bias only
    // undoes binary noise below that and lets a true half kopeck round upwards.
    const double x = r * 1.02 * 100;
    return qFloor(x + 0.5 + 1e-7) / 100.0;
}
