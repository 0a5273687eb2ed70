/*
 * Turns the automation entry points into lookups in four virtual methods that derived office
 * objects override. Each entry point lower-cases the member name, stops if the member is withheld,
 * asks the overrides, and records the name as unknown when none accepts it. The live count and the
 * unknown list are shared by all instances, so a test starts from an empty list only after
 * clearing it.
 */
#include "modelobject.h"

namespace {
int s_live = 0;
QStringList s_unknown;
} // namespace

ModelObject::ModelObject(const QString &type, const QString &source, const QSet<QString> *missing,
                         QObject *parent)
    : AutomationObject(parent), m_type(type), m_source(source), m_missing(missing)
{
    ++s_live;
}

ModelObject::~ModelObject()
{
    --s_live;
}

QString ModelObject::memberName(const QString &description)
{
    return AutomationObject::memberName(description).toLower();
}

int ModelObject::liveObjects()
{
    return s_live;
}

QStringList ModelObject::unknownMembers()
{
    return s_unknown;
}

void ModelObject::clearUnknownMembers()
{
    s_unknown.clear();
}

QVariant ModelObject::readProperty(const QString &name)
{
    const QString lower = name.toLower();
    QVariant value;
    // A withheld member gives an empty value without being recorded as unknown.
    if (withheld(lower) || get(lower, &value))
        return value;
    unknown(lower);
    return {};
}

bool ModelObject::writeProperty(const QString &name, const QVariant &value)
{
    const QString lower = name.toLower();
    if (withheld(lower))
        return false;
    if (put(lower, value))
        return true;
    unknown(lower);
    return false;
}

QVariant ModelObject::call(const QString &member, const QVariantList &args)
{
    const QString name = memberName(member);
    // Arguments written in the description count only when none are passed.
    const QVariantList values = args.isEmpty() ? literalArguments(member) : args;
    QVariant result;
    if (withheld(name))
        return result;
    if (invoke(name, values, &result))
        return result;
    // "SetVisible(true)" arrives as "setvisible" and writes "visible"; the property is checked
    // against the withheld list under its own name too.
    if (name.startsWith(QLatin1String("set")) && values.size() == 1 && !withheld(name.mid(3)) &&
        put(name.mid(3), values.first()))
        return result;
    // Tried last, so a method wins over a property of the same name.
    if (values.isEmpty() && get(name, &result))
        return result;
    unknown(name);
    return {};
}

AutomationObject *ModelObject::subObject(const QString &member, const QVariantList &args)
{
    const QString name = memberName(member);
    const QVariantList values = args.isEmpty() ? literalArguments(member) : args;
    if (withheld(name))
        return nullptr;
    ModelObject *result = nullptr;
    if (!object(name, values, &result)) {
        unknown(name);
        return nullptr;
    }
    // Null here means a known member whose call failed. Otherwise the child is deleted with this
    // object, which also brings the live count down.
    if (result)
        result->setParent(this);
    return result;
}

bool ModelObject::get(const QString &, QVariant *)
{
    return false;
}

bool ModelObject::put(const QString &, const QVariant &)
{
    return false;
}

bool ModelObject::invoke(const QString &, const QVariantList &, QVariant *)
{
    return false;
}

bool ModelObject::object(const QString &, const QVariantList &, ModelObject **)
{
    return false;
}

void ModelObject::raise(const QString &description, int code)
{
    emit exception(code, m_source, description, QString());
}

void ModelObject::unsupported(const QString &what)
{
    s_unknown << QStringLiteral("%1: %2").arg(m_type, what);
}

bool ModelObject::withheld(const QString &name) const
{
    return m_missing && m_missing->contains(m_type.toLower() + QLatin1Char('.') + name);
}

void ModelObject::unknown(const QString &name)
{
    s_unknown << QStringLiteral("%1.%2").arg(m_type, name);
}
