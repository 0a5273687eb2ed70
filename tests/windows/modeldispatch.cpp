/*
 * Exposes a ModelObject to COM automation clients through a late-bound IDispatch. A client first
 * turns a member name into an id, then invokes that id; the id is mapped back to the lowercased
 * name, which the model object resolves as a property write, a sub-object or a plain call.
 * Arguments and results are converted between VARIANT and QVariant on the way. The name table is
 * shared by all wrappers in the process, so an id obtained from one object means the same name on
 * another.
 */
#include "modeldispatch.h"

#include "modelobject.h"

#include <QHash>
#include <QVariantList>

#include <oleauto.h>

namespace {

// One id per member name for the whole process, as a type library would give.
QHash<QString, DISPID> &ids()
{
    static QHash<QString, DISPID> table;
    return table;
}

QString nameOf(DISPID id)
{
    // Reverse lookup by value; an id that was never handed out yields an empty string, which
    // Invoke rejects.
    return ids().key(id);
}

QVariant argumentValue(const VARIANT &argument)
{
    VARIANT copy;
    VariantInit(&copy);
    QVariant value;
    // Follows VT_BYREF and makes an independent copy, so the conversions below can change it in
    // place and the caller's argument stays untouched.
    if (SUCCEEDED(VariantCopyInd(&copy, const_cast<VARIANT *>(&argument)))) {
        if (copy.vt == VT_BSTR)
            value = QString::fromWCharArray(copy.bstrVal, int(SysStringLen(copy.bstrVal)));
        else if (copy.vt == VT_BOOL)
            value = copy.boolVal != VARIANT_FALSE;
        else if (copy.vt == VT_R4 || copy.vt == VT_R8)
            value = SUCCEEDED(VariantChangeType(&copy, &copy, 0, VT_R8)) ? copy.dblVal : 0.0;
        else if (copy.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&copy, &copy, 0, VT_I4)))
            value = int(copy.lVal);
    }
    VariantClear(&copy);
    // Still an invalid QVariant if the argument was empty or could not be converted to an integer.
    return value;
}

void setResult(const QVariant &value, VARIANT *result)
{
    if (!result)
        return;
    VariantInit(result);
    switch (value.userType()) {
    case QMetaType::UnknownType:
        break;
    case QMetaType::Bool:
        result->vt = VT_BOOL;
        result->boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case QMetaType::Int:
        result->vt = VT_I4;
        result->lVal = value.toInt();
        break;
    case QMetaType::Double:
        result->vt = VT_R8;
        result->dblVal = value.toDouble();
        break;
    // Any other type travels as text, so a 64-bit integer arrives as a string.
    default:
        result->vt = VT_BSTR;
        result->bstrVal =
            SysAllocString(reinterpret_cast<const OLECHAR *>(value.toString().utf16()));
        break;
    }
}

BSTR bstr(const QString &text)
{
    return SysAllocString(reinterpret_cast<const OLECHAR *>(text.utf16()));
}

} // namespace

ModelDispatch::ModelDispatch(ModelObject *object) : m_object(object) {}

ModelDispatch::~ModelDispatch()
{
    // The wrapper owns its model object, so the last Release destroys both.
    delete m_object.data();
}

HRESULT ModelDispatch::QueryInterface(REFIID riid, void **object)
{
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch *>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG ModelDispatch::AddRef()
{
    return InterlockedIncrement(&m_refs);
}

ULONG ModelDispatch::Release()
{
    const ULONG left = InterlockedDecrement(&m_refs);
    if (left == 0)
        delete this;
    return left;
}

HRESULT ModelDispatch::GetTypeInfoCount(UINT *count)
{
    *count = 0;
    return S_OK;
}

HRESULT ModelDispatch::GetTypeInfo(UINT, LCID, ITypeInfo **info)
{
    *info = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT ModelDispatch::GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID, DISPID *result)
{
    if (!m_object)
        return E_UNEXPECTED;
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
        // Lowercasing makes lookup case-insensitive: "Count" and "count" share one id.
        const QString name = QString::fromWCharArray(names[i]).toLower();
        if (m_object->withheld(name)) {
            // The loop goes on after a withheld name, so the remaining names still get their ids.
            result[i] = DISPID_UNKNOWN;
            hr = DISP_E_UNKNOWNNAME;
            continue;
        }
        auto it = ids().find(name);
        // Ids start at 1 and entries are never removed, so size plus one is always unused: the
        // first name gets 1, the second 2.
        if (it == ids().end())
            it = ids().insert(name, ids().size() + 1);
        result[i] = *it;
    }
    return hr;
}

HRESULT ModelDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *params,
                              VARIANT *result, EXCEPINFO *exception, UINT *)
{
    const QString name = nameOf(id);
    if (!m_object || name.isEmpty())
        return DISP_E_MEMBERNOTFOUND;
    QVariantList args;
    // COM passes arguments last first. For f(1, 2), rgvarg is {2, 1}, and counting down restores
    // 1, 2.
    for (UINT i = params->cArgs; i > 0; --i)
        args << argumentValue(params->rgvarg[i - 1]);

    bool raised = false;
    int code = 0;
    QString source;
    QString description;
    const auto connection =
        QObject::connect(m_object.data(), &AutomationObject::exception,
                         [&](int c, const QString &s, const QString &d, const QString &) {
                             raised = true;
                             code = c;
                             source = s;
                             description = d;
                         });
    HRESULT hr = S_OK;
    if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
        if (args.size() != 1 || !m_object->writeProperty(name, args.first()))
            hr = DISP_E_MEMBERNOTFOUND;
    } else {
        ModelObject *sub = nullptr;
        if (m_object->object(name, args, &sub)) {
            if (result)
                VariantInit(result);
            if (sub) {
                sub->setParent(m_object.data());
                if (result) {
                    result->vt = VT_DISPATCH;
                    result->pdispVal = new ModelDispatch(sub);
                } else {
                    // With nowhere to return it, the sub-object would otherwise linger until its
                    // parent is destroyed.
                    delete sub;
                }
            }
        } else {
            setResult(m_object->call(name, args), result);
        }
    }
    QObject::disconnect(connection);
    // A raised exception takes precedence over hr and over any result already stored.
    if (raised) {
        if (result)
            VariantClear(result);
        if (exception) {
            *exception = {};
            exception->wCode = WORD(code);
            exception->bstrSource = bstr(source);
            exception->bstrDescription = bstr(description);
        }
        return DISP_E_EXCEPTION;
    }
    return hr;
}
