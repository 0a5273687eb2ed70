// The automation objects of Windows: late binding through the objects' IDispatch, with the
// member descriptions of the fillers ("Open(const QString&)", "Insert(-4121)") resolved here.
#include "automationfactory.h"
#include "automationobject.h"

#include <QDateTime>

#include <oaidl.h>
#include <objbase.h>
#include <oleauto.h>
#include <windows.h>

namespace {

// The pointer leads into the string's own buffer, so it is valid only while text lives unchanged.
LPCOLESTR wide(const QString &text)
{
    return reinterpret_cast<LPCOLESTR>(text.utf16());
}

// SysStringLen gives the stored length, so embedded null characters survive. The BSTR remains the
// caller's to free.
QString fromBstr(BSTR text)
{
    return text ? QString::fromWCharArray(text, int(SysStringLen(text))) : QString();
}

// VariantInit'ed target; the caller clears it.
void toVariant(const QVariant &value, VARIANT *target)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        target->vt = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so the bool cannot simply be assigned.
        target->boolVal = value.toBool() ? VARIANT_TRUE : VARIANT_FALSE;
        break;
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        target->vt = VT_I4;
        target->lVal = value.toInt();
        break;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        // VT_I4 is signed 32-bit and could not hold an unsigned 4294967295; a double holds it
        // exactly. 64-bit integers beyond 2^53 may be rounded.
        target->vt = VT_R8;
        target->dblVal = value.toDouble();
        break;
    case QMetaType::UnknownType:
        target->vt = VT_EMPTY;
        break;
    default:
        target->vt = VT_BSTR;
        // Everything else travels as text. The BSTR allocated here is freed by the caller's
        // VariantClear.
        target->bstrVal = SysAllocString(wide(value.toString()));
        break;
    }
}

// Converts a copy, so source remains the caller's to clear. Empty, null and object values, and
// failed conversions, give an invalid QVariant.
QVariant fromVariant(const VARIANT &source)
{
    VARIANT value;
    VariantInit(&value);
    // VariantCopyInd also follows VT_BYREF, so the switch meets the value itself and not a pointer
    // to it.
    if (FAILED(VariantCopyInd(&value, const_cast<VARIANT *>(&source))))
        return {};
    QVariant result;
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
    case VT_DISPATCH:
    case VT_UNKNOWN:
        // Objects are not carried in a QVariant; subObject() is the way to reach them.
        break;
    case VT_BOOL:
        result = value.boolVal != VARIANT_FALSE;
        break;
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_INT:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT:
        // Converting in place lets one case read all these sizes from lVal. A VT_UI4 above
        // 2147483647 does not fit, and the result stays empty.
        if (SUCCEEDED(VariantChangeType(&value, &value, 0, VT_I4)))
            result = int(value.lVal);
        break;
    case VT_I8:
    case VT_UI8:
        result = qlonglong(value.llVal);
        break;
    case VT_DATE: {
        SYSTEMTIME time;
        if (VariantTimeToSystemTime(value.date, &time))
            result = QDateTime(QDate(time.wYear, time.wMonth, time.wDay),
                               QTime(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds));
        break;
    }
    case VT_BSTR:
        result = fromBstr(value.bstrVal);
        break;
    default: // floating point, currency, decimal
        // A currency of 12.5 becomes the double 12.5. What has no number form is tried as text.
        if (SUCCEEDED(VariantChangeType(&value, &value, 0, VT_R8)))
            result = value.dblVal;
        else if (SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR)))
            result = fromBstr(value.bstrVal);
        break;
    }
    VariantClear(&value);
    return result;
}

// Each call looks up the member's id by name, packs the arguments into VARIANTs and goes through
// send(), the one place that calls Invoke and reports exceptions. The object holds one reference
// on its interface from construction to destruction; m_dispatch must not be null, which both
// places that create it check beforehand.
class ComAutomationObject : public AutomationObject
{
public:
    // Takes over the reference held on dispatch.
    ComAutomationObject(IDispatch *dispatch, QObject *parent)
        : AutomationObject(parent), m_dispatch(dispatch)
    {
    }

    ~ComAutomationObject() override
    {
        // Sub-objects let go of their interfaces before the object that handed them out.
        qDeleteAll(findChildren<AutomationObject *>(QString(), Qt::FindDirectChildrenOnly));
        m_dispatch->Release();
    }

    QVariant readProperty(const QString &name) override
    {
        // The caller does not say whether the name is a property or a parameterless method, so
        // both flags are offered.
        return result(invoke(name, {}, DISPATCH_PROPERTYGET | DISPATCH_METHOD));
    }

    bool writeProperty(const QString &name, const QVariant &value) override
    {
        VARIANT ignored;
        VariantInit(&ignored);
        const bool written = put(name, value, &ignored);
        VariantClear(&ignored);
        return written;
    }

    // "SetX(value)" writes the property X when the object has no member of that name, as
    // late binding does.
    QVariant call(const QString &member, const QVariantList &args) override
    {
        const QString name = memberName(member);
        // Values in args win; those in the description count only when args is empty.
        // "Insert(-4121)" alone gives the name Insert and the value -4121.
        const QVariantList values = args.isEmpty() ? literalArguments(member) : args;
        DISPID id = DISPID_UNKNOWN;
        // The id lookup comes first, so a real member called SetX is called as a method. Otherwise
        // "SetVisible(true)" drops its first three letters and writes true to Visible; the result
        // is empty whether or not the write succeeds.
        if (!dispatchId(name, &id) && name.startsWith(QLatin1String("set"), Qt::CaseInsensitive) &&
            values.size() == 1) {
            writeProperty(name.mid(3), values.first());
            return {};
        }
        return result(invoke(name, values, DISPATCH_METHOD | DISPATCH_PROPERTYGET));
    }

    AutomationObject *subObject(const QString &member, const QVariantList &args) override
    {
        const QString name = memberName(member);
        const QVariantList values = args.isEmpty() ? literalArguments(member) : args;
        VARIANT value = invoke(name, values, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
        IDispatch *dispatch = nullptr;
        if (value.vt == VT_DISPATCH && value.pdispVal) {
            dispatch = value.pdispVal;
            // VariantClear below releases the variant's own reference, so the wrapper needs one of
            // its own. QueryInterface in the other branch already adds one, and leaves dispatch
            // null when it fails.
            dispatch->AddRef();
        } else if (value.vt == VT_UNKNOWN && value.punkVal) {
            value.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void **>(&dispatch));
        }
        VariantClear(&value);
        return dispatch ? new ComAutomationObject(dispatch, this) : nullptr;
    }

private:
    // False means that the object does not know the name; nothing has been invoked by then.
    bool dispatchId(const QString &name, DISPID *id)
    {
        // GetIDsOfNames wants a non-const pointer, so it gets the buffer of a local copy.
        QString copy = name;
        auto *names = reinterpret_cast<LPOLESTR>(copy.data());
        return SUCCEEDED(m_dispatch->GetIDsOfNames(IID_NULL, &names, 1, LOCALE_USER_DEFAULT, id));
    }

    // Consumes value: the struct is passed bitwise, so whatever it owns is freed here and the
    // caller must not clear it again.
    static QVariant result(VARIANT value)
    {
        const QVariant converted = fromVariant(value);
        VariantClear(&value);
        return converted;
    }

    bool put(const QString &name, const QVariant &value, VARIANT *result)
    {
        DISPID id = DISPID_UNKNOWN;
        if (!dispatchId(name, &id))
            return false;
        VARIANT argument;
        VariantInit(&argument);
        toVariant(value, &argument);
        // A property put must pass the new value as an argument named DISPID_PROPERTYPUT; without
        // that name servers reject the call.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params = {&argument, &named, 1, 1};
        const bool done = send(id, DISPATCH_PROPERTYPUT, &params, result);
        VariantClear(&argument);
        return done;
    }

    // The result of the member, VT_EMPTY when the call failed.
    VARIANT invoke(const QString &name, const QVariantList &args, WORD flags)
    {
        // Ownership of this value passes to the caller, who has to clear it or hand it to
        // result().
        VARIANT value;
        VariantInit(&value);
        DISPID id = DISPID_UNKNOWN;
        if (!dispatchId(name, &id))
            return value;
        // The dispatch interface takes the arguments last to first.
        QVector<VARIANT> arguments(args.size());
        for (int i = 0; i < args.size(); ++i) {
            // With three arguments, the first goes to index 2 and the last to index 0.
            VARIANT &argument = arguments[args.size() - 1 - i];
            VariantInit(&argument);
            toVariant(args.at(i), &argument);
        }
        DISPPARAMS params = {arguments.data(), nullptr, UINT(arguments.size()), 0};
        // A failed call may leave something in value; clearing it sets VT_EMPTY again, which
        // callers read as no result.
        if (!send(id, flags, &params, &value))
            VariantClear(&value);
        // The arguments still belong to this side after the call, so their strings are freed here
        // on success and failure alike.
        for (VARIANT &argument : arguments)
            VariantClear(&argument);
        return value;
    }

    // Returns whether the call succeeded. Only DISP_E_EXCEPTION, an error raised by the server
    // itself, reaches exception(); other failures, such as a wrong argument count, show only in
    // the return value.
    bool send(DISPID id, WORD flags, DISPPARAMS *params, VARIANT *result)
    {
        EXCEPINFO info = {};
        UINT badArgument = 0;
        const HRESULT hr = m_dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, params,
                                              result, &info, &badArgument);
        if (hr == DISP_E_EXCEPTION) {
            // A server may postpone filling in the texts; they have to be fetched before they are
            // read.
            if (info.pfnDeferredFillIn)
                info.pfnDeferredFillIn(&info);
            // A server sets either wCode or scode and leaves the other zero.
            const int code = info.wCode ? int(info.wCode) : int(info.scode);
            const QString source = fromBstr(info.bstrSource);
            const QString desc = fromBstr(info.bstrDescription);
            const QString help = fromBstr(info.bstrHelpFile);
            // The caller of Invoke owns these strings. They are copied into QStrings first and
            // freed before the signal, so the slots work on the copies.
            SysFreeString(info.bstrSource);
            SysFreeString(info.bstrDescription);
            SysFreeString(info.bstrHelpFile);
            emit exception(code, source, desc, help);
        }
        return SUCCEEDED(hr);
    }

    // One counted reference, released in the destructor.
    IDispatch *m_dispatch;
};

} // namespace

// Resolves the identifier to a class id, starts or reaches its server and wraps the IDispatch it
// returns. An identifier that is not registered, or a server without IDispatch, gives null.
AutomationObject *AutomationFactory::createSystemObject(const QString &progId, QObject *parent)
{
    // The GUI thread is usually an OLE apartment already (drag and drop); a second
    // initialisation is harmless and a different apartment model still allows the call.
    static const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    Q_UNUSED(initialised);
    CLSID clsid;
    if (FAILED(CLSIDFromProgID(wide(progId), &clsid)))
        return nullptr;
    IDispatch *dispatch = nullptr;
    // CLSCTX_SERVER accepts servers inside this process as well as those running as programs of
    // their own.
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch,
                                reinterpret_cast<void **>(&dispatch))) ||
        !dispatch)
        return nullptr;
    // The reference from CoCreateInstance passes to the wrapper, so it is not released here.
    return new ComAutomationObject(dispatch, parent);
}
