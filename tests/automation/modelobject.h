#ifndef MODELOBJECT_H
#define MODELOBJECT_H

#include "platform/automationobject.h"

#include <QSet>
#include <QStringList>

// Base of the in-memory office objects. Resolves members the way late binding does: by the
// name in front of the parenthesis, case-insensitively, whatever the argument types say, with
// "SetX(value)" writing the property X and literal arguments ("Insert(-4121)") read from the
// description. Members a filler asks for that the model does not know are collected, so a
// test can tell a misspelt member from a missing object.
class ModelObject : public AutomationObject
{
    Q_OBJECT
public:
    // type names the object for error texts and for the server's list of withheld members;
    // missing holds "type.member" in lower case.
    ModelObject(const QString &type, const QString &source, const QSet<QString> *missing,
                QObject *parent = nullptr);
    ~ModelObject() override;

    QVariant readProperty(const QString &name) override;
    bool writeProperty(const QString &name, const QVariant &value) override;
    QVariant call(const QString &member, const QVariantList &args = {}) override;
    AutomationObject *subObject(const QString &member, const QVariantList &args = {}) override;

    // In lower case, as the model's members are looked up.
    static QString memberName(const QString &description);

    static int liveObjects();
    static QStringList unknownMembers();
    static void clearUnknownMembers();

protected:
    // name is in lower case. Each returns false for a member it does not have.
    virtual bool get(const QString &name, QVariant *value);
    virtual bool put(const QString &name, const QVariant &value);
    virtual bool invoke(const QString &name, const QVariantList &args, QVariant *result);
    // A member that returns an object; *object stays null when the call fails.
    virtual bool object(const QString &name, const QVariantList &args, ModelObject **object);

    // An error raised by the office program: the exception signal, then an empty result.
    void raise(const QString &description, int code = 1004);
    // For members that exist but were given something the model does not do.
    void unsupported(const QString &what);

    const QSet<QString> *missing() const { return m_missing; }

private:
    // The same model behind a real IDispatch, on Windows.
    friend class ModelDispatch;

    bool withheld(const QString &name) const;
    void unknown(const QString &name);

    QString m_type;
    QString m_source;
    const QSet<QString> *m_missing;
};

#endif
