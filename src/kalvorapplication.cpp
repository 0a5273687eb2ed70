#include "kalvorapplication.h"

#include "altkeywatcher.h"
#include "dialogplacement.h"
#include "openfailure.h"
#include "platform/mailsender.h"
#include "platform/shellopener.h"
#include "platform/temporaryfolder.h"
#include "projectfile.h"
#include "projecthistory.h"
#include "rates/jcbrcurrency.h"
#include "recoverycopy.h"
#include "reports/exportdispatcher.h"
#include "reports/reportprinter.h"
#include "reports/sellerdetails.h"
#include "updatequestion.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QSettings>
#include <QWindow>

#include <cmath>
#include <cstdlib>
#include <sodium.h>
#include <utility>

namespace {
KalvorApplication *s_instance = nullptr;
const int defaultRatesWaitMs = 1000;

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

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
      rates(new JCbrCurrency(this)), popupMenu(new QMenu), recovery(new RecoveryCopy(this)),
      placement(new DialogPlacement(this)), altKeys(new AltKeyWatcher(this))
{
    OpenFailure::install();
    QCoreApplication::instance()->installEventFilter(placement);
    QCoreApplication::instance()->installEventFilter(altKeys);
    QAction *copy = popupMenu->addAction(tr("Копировать"), this, &KalvorApplication::copyAction);
    copy->setShortcut(QKeySequence());
    // a lambda, not a slot: the scene's interface above stays as it is
    copyTable = popupMenu->addAction(tr("Копировать таблицу"), this, [this] {
        if (currentTableText.isEmpty())
            return;
        auto *table = new QMimeData;
        table->setText(currentTableText);
        if (!currentTableHtml.isEmpty())
            table->setHtml(currentTableHtml);
        QGuiApplication::clipboard()->setMimeData(table);
    });
    copyTable->setEnabled(false);
    // Rates that come once the window shows are handed to it, as those of the start were.
    connect(rates, &JCbrCurrency::updateFinished, this, [this](bool ok) {
        if (ok && window)
            QMetaObject::invokeMethod(window, "ratesRefreshed", Q_ARG(QVariant, currency(978)),
                                      Q_ARG(QVariant, currency(840)),
                                      Q_ARG(QVariant, dateText(rates->date())));
    });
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
    // The start waits for the day's rates only a moment: on a network that swallows requests
    // the window must not wait for the time-out. A reply that comes later reaches the window.
    bool ok = false;
    const int wait = settings->value(QStringLiteral("rates/startwait")).toInt(&ok);
    return rates->startUpdate(QDate::currentDate()) &&
           rates->waitForUpdate(ok && wait >= 0 ? wait : defaultRatesWaitMs);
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
    // The description comes from the update server: shown as plain text, so no markup of
    // its own can show a picture or offer a link, and cut to a length worth reading.
    const int shownLength = 2000;
    if (descript.size() > shownLength)
        descript = descript.left(shownLength) + QStringLiteral("…");
    UpdateQuestion question(descript);
    updateAgreed = question.exec() == QDialog::Accepted;
    if (updateAgreed && update)
        *update = true;
}

void KalvorApplication::updateFailed(const QString &text)
{
    // A check that finds nothing stays silent; once the user has said yes, every end says why.
    if (!std::exchange(updateAgreed, false))
        return;
    QMessageBox::warning(nullptr, tr("Ошибка обновления"),
                         text + tr("\nПрограмма продолжает работу, проект не изменен."));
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
    // declined here, the rest is the user's choice, not a failure
    updateAgreed = update && *update;
}

void KalvorApplication::setMainWindow(QObject *mainWindow)
{
    window = mainWindow;
    placement->setMainWindow(qobject_cast<QWindow *>(mainWindow));
    altKeys->watch(qobject_cast<QWindow *>(mainWindow));
}

QRect KalvorApplication::workArea(QObject *window)
{
    return DialogPlacement::workArea(qobject_cast<QWindow *>(window));
}

void KalvorApplication::shapeWindow(QObject *window, QString picture)
{
    DialogPlacement::shapeWindow(qobject_cast<QWindow *>(window), picture);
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
    // Cancelled: hidden until the download ends (the download itself goes on); a new value
    // would show the dialog again.
    if (!progress || progress->wasCanceled())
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
    // A file rewritten in place would hold neither version after a kill in the middle: the
    // recovery copy holds the new one until the write is done and the window drops it.
    const bool saved = ProjectFile::save(filename, v, [&] {
        recovery->write(v, QFileInfo(filename).absoluteFilePath(), QString());
    });
    if (saved)
        ProjectHistory(settings).remember(filename);
    return saved;
}

bool KalvorApplication::offerSaveAs(QString filename)
{
    QMessageBox box(QMessageBox::Critical, tr("Ошибка сохранения файла"),
                    tr("Не удалось записать файл проекта\n%1\nИзменения не сохранены, проект "
                       "остается открытым.")
                        .arg(QDir::toNativeSeparators(filename)));
    QPushButton *saveAs = box.addButton(tr("Сохранить как…"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Close);
    box.setDefaultButton(saveAs);
    box.exec();
    return box.clickedButton() == saveAs;
}

bool KalvorApplication::writeRecoveryCopy(QVariant record, QString filename, QString fileStamp)
{
    return recovery->write(record, filename, fileStamp);
}

void KalvorApplication::dropRecoveryCopy()
{
    recovery->drop();
}

QVariantMap KalvorApplication::recoveredProject(QString filename)
{
    const RecoveryCopy::Found copy = recovery->adoptOrphan(filename);
    if (copy.path.isEmpty())
        return {};
    const QJsonObject record = copy.record.toJsonObject();
    const QString title = record.value(QStringLiteral("title")).toVariant().toString();
    const QString number = record.value(QStringLiteral("number")).toVariant().toString();
    QString details =
        tr("«%1 №%2», изменен %3")
            .arg(title.left(200), number.left(20),
                 QLocale().toString(copy.written, QStringLiteral("dd.MM.yyyy HH:mm")));
    if (!copy.projectFile.isEmpty())
        details += QLatin1Char('\n') + QDir::toNativeSeparators(copy.projectFile);
    QMessageBox box(QMessageBox::Question, tr("Несохраненный проект"),
                    tr("Восстановить несохраненный проект?"), QMessageBox::Yes | QMessageBox::No);
    box.setInformativeText(details);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes) {
        recovery->drop();
        return {};
    }
    return {{QStringLiteral("record"), scriptRecord(copy.record)},
            {QStringLiteral("fileName"), copy.projectFile},
            {QStringLiteral("fileStamp"), copy.fileStamp}};
}

QVariant KalvorApplication::load(QString filename)
{
    const QVariant record = ProjectFile::load(filename);
    // a message in place of a project: the file did not open
    if (record.type() != QVariant::String)
        ProjectHistory(settings).remember(filename);
    return scriptRecord(record);
}

QVariant KalvorApplication::scriptRecord(const QVariant &record)
{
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
    return ReportPrinter::print(v.isEmpty() ? v : withSupplier(v));
}

bool KalvorApplication::savePdf(QVariantMap v)
{
    if (v.value(QStringLiteral("spec")).toList().isEmpty())
        return false;
    const ProjectHistory history(settings);
    QFileDialog dialog(nullptr, tr("Сохранить PDF"), history.folder(), tr("PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(ReportPrinter::pdfFileName(v));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString file = dialog.selectedFiles().first();
    if (ReportPrinter::writePdf(withSupplier(v), file))
        return true;
    QMessageBox::critical(
        nullptr, tr("Ошибка сохранения файла"),
        tr("Не удалось записать файл PDF\n%1").arg(QDir::toNativeSeparators(file)));
    return false;
}

bool KalvorApplication::sendByEmail(QVariantMap v)
{
    if (v.value(QStringLiteral("spec")).toList().isEmpty())
        return false;
    const QString folder = TemporaryFolder::ownFolder(TemporaryFolder::path());
    QString name = ReportPrinter::pdfFileName(v);
    name.chop(4);
    int collision = 0;
    const QString file = folder.isEmpty()
                             ? QString()
                             : ExportDispatcher::outputPath(folder + QLatin1Char('/') + name,
                                                            QStringLiteral(".pdf"), &collision);
    if (file.isEmpty() || !ReportPrinter::writePdf(withSupplier(v), file)) {
        QMessageBox::critical(nullptr, tr("Ошибка сохранения файла"),
                              tr("Не удалось записать файл PDF\n%1")
                                  .arg(QDir::toNativeSeparators(file.isEmpty() ? folder : file)));
        return false;
    }
    QString subject = v.value(QStringLiteral("title")).toString().simplified().left(200);
    const QString number = v.value(QStringLiteral("number")).toString().simplified();
    if (!number.isEmpty())
        subject += QStringLiteral(" №") + number.left(20);
    auto *mail = new MailSender(this);
    const auto noMailProgram = [file] {
        QMessageBox box(QMessageBox::Warning, tr("Письмо не создано"),
                        tr("Почтовая программа не настроена: письмо с предложением не создано.\n"
                           "Файл PDF сохранен:\n%1")
                            .arg(QDir::toNativeSeparators(file)),
                        QMessageBox::Close);
        box.setTextFormat(Qt::PlainText);
        QPushButton *open = box.addButton(tr("Открыть папку"), QMessageBox::AcceptRole);
        box.setDefaultButton(open);
        box.exec();
        if (box.clickedButton() == open)
            ShellOpener::open(QFileInfo(file).absolutePath());
    };
    connect(mail, &MailSender::finished, this, [mail, noMailProgram](bool taken) {
        mail->deleteLater();
        if (!taken)
            noMailProgram();
    });
    if (!mail->send(v.value(QStringLiteral("email")).toString(), subject, file)) {
        mail->deleteLater();
        noMailProgram();
        return false;
    }
    return true;
}

bool KalvorApplication::fileExists(QString filename)
{
    return !filename.isEmpty() && QFileInfo::exists(filename);
}

// Both dialogs start in the folder of the last project and offer the folders of the others
// in their history. No file is proposed: a selection left in the list would be taken along
// with a name that the user types.
QString KalvorApplication::getOpenFileName(QString title)
{
    const ProjectHistory history(settings);
    QFileDialog dialog(nullptr, title, history.folder(), projectFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setHistory(history.folders());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString KalvorApplication::getSaveFileName(QString title)
{
    const ProjectHistory history(settings);
    QFileDialog dialog(nullptr, title, history.folder(), projectFileFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("epr"));
    dialog.setHistory(history.folders());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return withProjectSuffix(dialog.selectedFiles().first());
}

bool KalvorApplication::shellExecute(QString filename)
{
    if (ShellOpener::open(filename))
        return true;
    // the file is there, but no opener could be started for it
    if (QFileInfo::exists(filename))
        OpenFailure::report(filename.toUtf8().constData());
    return false;
}

void KalvorApplication::officeExport(int type, QVariantMap data)
{
    ExportDispatcher::officeExport(type, withSupplier(data));
}

void KalvorApplication::setCurrentCellText(QString text)
{
    currentCellText = text;
}

void KalvorApplication::showPopupMenu(int x, int y)
{
    showPopupMenu(x, y, QStringList());
}

void KalvorApplication::showPopupMenu(int x, int y, QStringList entries)
{
    if (!popupMenu)
        return;
    for (QAction *a : qAsConst(sceneEntries)) {
        popupMenu->removeAction(a);
        // a submenu owns its action
        if (QMenu *submenu = a->menu())
            delete submenu;
        else
            delete a;
    }
    sceneEntries.clear();
    const auto add = [this](QAction *a) {
        popupMenu->addAction(a);
        sceneEntries << a;
    };
    const auto separator = [this] {
        auto *a = new QAction(popupMenu);
        a->setSeparator(true);
        return a;
    };
    if (!entries.isEmpty())
        add(separator());
    QHash<QString, QMenu *> submenus;
    for (int i = 0; i < entries.size(); ++i) {
        const QString entry = entries.at(i);
        if (entry.isEmpty()) {
            add(separator());
            continue;
        }
        const int tab = entry.indexOf(QLatin1Char('\t'));
        QMenu *into = popupMenu;
        if (tab >= 0) {
            const QString title = entry.left(tab);
            into = submenus.value(title);
            if (!into) {
                into = new QMenu(title, popupMenu);
                add(into->menuAction());
                submenus.insert(title, into);
            }
        }
        auto *action = new QAction(tab >= 0 ? entry.mid(tab + 1) : entry, into);
        connect(action, &QAction::triggered, this, [this, i] {
            if (window)
                QMetaObject::invokeMethod(window, "popupEntryChosen", Q_ARG(QVariant, i));
        });
        if (into == popupMenu)
            add(action);
        else
            into->addAction(action);
    }
    popupMenu->popup(QPoint(x, y));
}

QString KalvorApplication::fileStamp(QString filename)
{
    const QFileInfo info(filename);
    QFile file(filename);
    // never waits on a pipe or a device
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QString();
    // BLAKE2b rather than the framework's SHA-256: the same 32 bytes, an eighth of the time on
    // a large project, which is hashed on every open and twice on every save.
    if (sodium_init() < 0)
        return QString();
    crypto_generichash_state state;
    crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES);
    QByteArray chunk(1 << 16, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0)
            return QString();
        if (n == 0)
            break;
        crypto_generichash_update(&state,
                                  reinterpret_cast<const unsigned char *>(chunk.constData()),
                                  static_cast<unsigned long long>(n));
    }
    QByteArray digest(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(digest.data()),
                             static_cast<size_t>(digest.size()));
    return QString::fromLatin1(digest.toHex());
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
    // The bank may quote per 10 or 100 units (its nominal): the window prices per unit.
    double r = 0;
    rates->toRoubles(code, 1.0, r);
    // A per-unit rate has at most six decimals (four over a nominal of 100), so r * 102 is
    // exact to 1e-6: the small bias only undoes binary noise below that and lets a true half
    // kopeck round upwards.
    // Rounded in double: an int would wrap for a rate of some twenty million roubles.
    const double x = r * 1.02 * 100;
    return std::floor(x + 0.5 + 1e-7) / 100.0;
}

// An unreadable logo falls back to the maker's banner here; the scene tells the user.
QVariantMap KalvorApplication::withSupplier(const QVariantMap &record)
{
    return SellerDetails::fromSettings(*settings).withSupplier(record);
}

void KalvorApplication::setCurrentTableText(QString text, QString html)
{
    currentTableText = text;
    currentTableHtml = html;
    if (copyTable)
        copyTable->setEnabled(!text.isEmpty());
}

QVariantMap KalvorApplication::sellerDetails()
{
    const SellerDetails s = SellerDetails::fromSettings(*settings);
    return {{QStringLiteral("name"), s.name},
            {QStringLiteral("address"), s.address},
            {QStringLiteral("phone"), s.phone},
            {QStringLiteral("email"), s.email},
            {QStringLiteral("logo"), s.logo}};
}

void KalvorApplication::setSellerDetails(QVariantMap details)
{
    SellerDetails s;
    s.name = details.value(QStringLiteral("name")).toString();
    s.address = details.value(QStringLiteral("address")).toString();
    s.phone = details.value(QStringLiteral("phone")).toString();
    s.email = details.value(QStringLiteral("email")).toString();
    s.logo = details.value(QStringLiteral("logo")).toString();
    s.store(*settings);
}

bool KalvorApplication::pictureReadable(QString filename)
{
    return !filename.isEmpty() && !SellerDetails::readLogo(filename).isNull();
}

QString KalvorApplication::getPictureFileName(QString title)
{
    return QFileDialog::getOpenFileName(
        nullptr, title, QString(), tr("Изображения (*.png *.jpg *.jpeg *.bmp);;Все файлы (*.*)"));
}

QString KalvorApplication::guidePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/guide.pdf");
}

QVariantMap KalvorApplication::aboutInfo()
{
    const QDate date = rates->date();
    const QString url =
        settings->value(QStringLiteral("rates/url"), QStringLiteral("https://www.cbr.ru"))
            .toString();
    return {{QStringLiteral("version"), QCoreApplication::applicationVersion()},
            {QStringLiteral("ratesDate"), dateText(date)},
            {QStringLiteral("ratesSource"), date.isValid() ? tr("Банк России, %1").arg(url)
                                                           : tr("курсы, встроенные в программу")}};
}

QString KalvorApplication::decimalPoint()
{
    return QLocale::system().decimalPoint();
}
