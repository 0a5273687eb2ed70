#ifndef KALVORAPPLICATION_H
#define KALVORAPPLICATION_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlError>
#include <QRect>
#include <QString>
#include <QVariant>

class QAction;
class QEventLoop;
class QMenu;
class QProgressDialog;
class QSettings;
class AltKeyWatcher;
class DialogPlacement;
class JCbrCurrency;
class RecoveryCopy;

// The scene's one gateway to the host, published to it as "App".
class KalvorApplication : public QObject
{
    Q_OBJECT
public:
    // The process-wide instance, created on first use and destroyed at process exit.
    static KalvorApplication *instance();

    explicit KalvorApplication(QObject *parent = nullptr);
    ~KalvorApplication() override;

    // Starts the day's rate refresh and waits for it a moment ("rates/startwait"): true when
    // it has ended by then. A later end hands the new rates to the main window's
    // ratesRefreshed(eur, usd, date).
    bool refreshRates();
    JCbrCurrency *rateSource() const { return rates; }

    // Widgets must go before the GUI application object does; the instance itself lives on.
    void releaseWidgets();

    // The save dialog's rule: a file name without a suffix gets ".epr".
    static QString withProjectSuffix(const QString &fileName);
    static QString projectFileFilter();

    // The scene's main window: asked to leave its project before an update ends the program.
    void setMainWindow(QObject *window);
    // Runs the window's save question and waits for it: true when the project was saved or
    // given up, false when the user keeps it open (or a save failed).
    bool leaveProject();
    // An update that the user agreed to has failed: says so, with the reason in text.
    void updateFailed(const QString &text);

signals:
    void quit();

public slots:
    void warnings(QList<QQmlError> warnings);
    void onNeedUpdate(QString descript, bool *update);
    void onUpdateReady(bool *update);
    void updateProgressStart();
    void updateProgress(int done, int total);
    void updateProgressEnd();

private slots:
    void copyAction();
    void leaveAnswered(bool leave);

public:
    Q_INVOKABLE QString samplePath();
    Q_INVOKABLE QString drawingPath();
    Q_INVOKABLE QString passportPath();
    Q_INVOKABLE QString title(QString suffix);
    Q_INVOKABLE QString title();
    Q_INVOKABLE void setValue(QString key, QVariant v);
    Q_INVOKABLE QVariant value(QString key);
    Q_INVOKABLE bool save(QString filename, QVariant v);
    Q_INVOKABLE QVariant load(QString filename);
    Q_INVOKABLE bool print(QVariantMap v);
    Q_INVOKABLE bool fileExists(QString filename);
    Q_INVOKABLE QString getOpenFileName(QString title);
    Q_INVOKABLE QString getSaveFileName(QString title);
    Q_INVOKABLE bool shellExecute(QString filename);
    Q_INVOKABLE void officeExport(int type, QVariantMap data);
    Q_INVOKABLE void setCurrentCellText(QString text);
    Q_INVOKABLE void showPopupMenu(int x, int y);
    Q_INVOKABLE double currency(int code);
    // Behind the interface above: the seller's quote, the copy of a whole table, the help menu.
    // The whole table as "Копировать таблицу" puts it on the clipboard: tab-separated text, and
    // the same cells as an HTML table.
    Q_INVOKABLE void setCurrentTableText(QString text, QString html);
    Q_INVOKABLE QVariantMap sellerDetails();
    Q_INVOKABLE void setSellerDetails(QVariantMap details);
    Q_INVOKABLE bool pictureReadable(QString filename);
    Q_INVOKABLE QString getPictureFileName(QString title);
    Q_INVOKABLE QString guidePath();
    Q_INVOKABLE QVariantMap aboutInfo();
    // What a file holds, as a short text: equal stamps mean equal bytes; "" when it cannot be read.
    Q_INVOKABLE QString fileStamp(QString filename);
    // Asks whether to overwrite a project file that changed since this window used it.
    Q_INVOKABLE bool confirmOverwrite(QString filename);
    // The box of a failed save; true when the user chooses to save into another file.
    Q_INVOKABLE bool offerSaveAs(QString filename);
    // A copy of the changed project in the user's private data folder, kept until the project
    // is saved or given up; a copy left by a program that ended without either is offered at
    // the next start, and when its own file turns out damaged.
    Q_INVOKABLE bool writeRecoveryCopy(QVariant record, QString filename, QString fileStamp);
    Q_INVOKABLE void dropRecoveryCopy();
    // The copy left for that file (for any project with ""), once the user has chosen to bring
    // it back: {record, fileName, fileStamp}. Empty when there is none or the user gives it up.
    Q_INVOKABLE QVariantMap recoveredProject(QString filename);
    // The printed quote straight into a PDF file the user names; into the private export
    // folder and on to the user's mail program, addressed to the client.
    Q_INVOKABLE bool savePdf(QVariantMap v);
    Q_INVOKABLE bool sendByEmail(QVariantMap v);
    // The free area of the screen that holds the window (without panels and docks), for a
    // dialog to open inside.
    Q_INVOKABLE QRect workArea(QObject *window);
    // A dialog drawn on a picture with transparent parts is cut to the picture's shape.
    Q_INVOKABLE void shapeWindow(QObject *window, QString picture);
    // The desktop's decimal point, which a spreadsheet of this desktop reads numbers by.
    Q_INVOKABLE QString decimalPoint();
    // The popup menu with the scene's own entries under the copy entries: "" is a separator,
    // "Submenu\tEntry" an entry of a submenu. The one chosen goes to the main window's
    // popupEntryChosen with its index in `entries`.
    Q_INVOKABLE void showPopupMenu(int x, int y, QStringList entries);

    QProgressDialog *progressDialog() const { return progress; }
    QMenu *menu() const { return popupMenu; }

private:
    QSettings *settings;
    QProgressDialog *progress = nullptr;
    JCbrCurrency *rates;
    QMenu *popupMenu;
    QString currentCellText;
    QString currentTableText;
    QString currentTableHtml;
    QAction *copyTable = nullptr;
    // what the scene put into the popup menu for its last showing
    QList<QAction *> sceneEntries;
    RecoveryCopy *recovery;
    DialogPlacement *placement;
    AltKeyWatcher *altKeys;

    QVariantMap withSupplier(const QVariantMap &record);
    // A project record as the scene's scripts take it.
    QVariant scriptRecord(const QVariant &record);

    QPointer<QObject> window;
    QEventLoop *leaveLoop = nullptr;
    bool leaveAnswer = false;
    // The user answered yes to the newer version, and no failure has been shown since.
    bool updateAgreed = false;
};

#endif
