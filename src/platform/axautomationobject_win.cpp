// The automation objects of Windows: a thin wrapper over ActiveQt's QAxObject, which resolves
// the member descriptions and converts the arguments itself.
#include "automationfactory.h"
#include "automationobject.h"

#include <ActiveQt/QAxObject>

namespace {

class AxAutomationObject : public AutomationObject
{
public:
    // Takes ownership of ax.
    AxAutomationObject(QAxObject *ax, QObject *parent) : AutomationObject(parent), m_ax(ax)
    {
        m_ax->setParent(this);
        connect(m_ax, SIGNAL(exception(int, QString, QString, QString)), this,
                SIGNAL(exception(int, QString, QString, QString)));
    }

    // Through the dispatch interface, which matches names regardless of case ("row" is Row).
    QVariant readProperty(const QString &name) override
    {
        return m_ax->dynamicCall(name.toLatin1().constData());
    }

    bool writeProperty(const QString &name, const QVariant &value) override
    {
        return m_ax->setProperty(name.toLatin1().constData(), value);
    }

    QVariant call(const QString &member, const QVariantList &args) override
    {
        QList<QVariant> vars = args;
        return m_ax->dynamicCall(member.toLatin1().constData(), vars);
    }

    AutomationObject *subObject(const QString &member, const QVariantList &args) override
    {
        QList<QVariant> vars = args;
        QAxObject *sub = m_ax->querySubObject(member.toLatin1().constData(), vars);
        // The wrapper takes the sub-object over from m_ax, so each QAxObject has one owner.
        return sub ? new AxAutomationObject(sub, this) : nullptr;
    }

private:
    QAxObject *m_ax;
};

} // namespace

AutomationObject *AutomationFactory::createSystemObject(const QString &progId, QObject *parent)
{
    auto *ax = new QAxObject(progId);
    if (ax->isNull()) {
        delete ax;
        return nullptr;
    }
    return new AxAutomationObject(ax, parent);
}
