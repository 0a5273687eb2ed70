#ifndef AUTOMATIONOBJECT_H
#define AUTOMATIONOBJECT_H

#include <QObject>
#include <QVariant>
#include <QVariantList>

// One object of an office program's automation model, reached by late binding: members are
// named at run time by a description such as "Open(const QString&)" or "Insert(-4121)", and
// the arguments are passed by position. Sub-objects are children of the object that handed
// them out and go with it. A failed call gives an empty result; errors that the office program
// raises come out of exception().
class AutomationObject : public QObject
{
    Q_OBJECT
public:
    explicit AutomationObject(QObject *parent = nullptr);
    ~AutomationObject() override;

    virtual QVariant readProperty(const QString &name) = 0;
    virtual bool writeProperty(const QString &name, const QVariant &value) = 0;
    virtual QVariant call(const QString &member, const QVariantList &args = {}) = 0;
    // The object a property or method returns, owned by this object; null when there is none.
    virtual AutomationObject *subObject(const QString &member, const QVariantList &args = {}) = 0;

    // The member named by a description ("Open" for "Open(const QString&)"), and the values
    // written into it ("Insert(-4121)"): empty when it lists types, as most descriptions do.
    static QString memberName(const QString &description);
    static QVariantList literalArguments(const QString &description);

signals:
    void exception(int code, const QString &source, const QString &desc, const QString &help);
};

#endif
