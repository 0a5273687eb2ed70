#ifndef MODELDISPATCH_H
#define MODELDISPATCH_H

#include <QPointer>
#include <QString>

#include <oaidl.h>

class ModelObject;

// One object of the in-memory office model behind a real IDispatch, so that the automation
// layer reaches it through Windows' COM exactly as it reaches Excel or Word. Names get their
// ids on first use; a name the model withholds is unknown to GetIDsOfNames. Errors that the
// model raises come back as DISP_E_EXCEPTION with their EXCEPINFO. The last reference deletes
// the model object, which takes its own sub-objects with it.
class ModelDispatch : public IDispatch
{
public:
    explicit ModelDispatch(ModelObject *object);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *names, UINT count, LCID,
                                            DISPID *ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS *params,
                                     VARIANT *result, EXCEPINFO *exception,
                                     UINT *badArgument) override;

private:
    ~ModelDispatch();

    QPointer<ModelObject> m_object;
    LONG m_refs = 1;
};

#endif
