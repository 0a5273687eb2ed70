#ifndef TERMINATIONWATCHER_H
#define TERMINATIONWATCHER_H

#include <QObject>

class QSocketNotifier;

// Tells the event loop when the system asks the program to end at once (a logout, a shutdown,
// a closed terminal: SIGTERM, SIGHUP, SIGINT), so that it can keep what it must before it
// goes. One per process. Windows ends a program's session through the application's own
// commitDataRequest instead, and this watcher never reports there.
class TerminationWatcher : public QObject
{
    Q_OBJECT
public:
    explicit TerminationWatcher(QObject *parent = nullptr);
    ~TerminationWatcher() override;

signals:
    void terminationRequested();

private:
    QSocketNotifier *m_notifier = nullptr;
};

#endif
