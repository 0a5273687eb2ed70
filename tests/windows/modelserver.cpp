/*
 * Hands out COM class factories for two fixed class ids and lets the test process decide what they
 * create. DllGetClassObject matches the class id to one of two creator slots and wraps that slot's
 * address in a ClassFactory. CreateInstance then calls the creator found in the slot and asks the
 * new object for the wanted interface. modelServerSetCreator fills the slots and has to run before
 * CreateInstance can succeed.
 */
#include "modelserver.h"

#include <objbase.h>

namespace {

const CLSID excelClass = {
    0x28dba0f4, 0x1e25, 0x44b8, {0xa3, 0x32, 0x7f, 0x5f, 0xd2, 0x16, 0xbb, 0x99}};
const CLSID wordClass = {
    0x31ef1fe3, 0xa327, 0x45f0, {0x89, 0x22, 0xe3, 0x5c, 0x9f, 0x25, 0x58, 0x20}};

// Null until the test process sets them. A factory keeps the variable's address, not its value, so
// a creator set after the factory was made still takes effect.
ModelServerCreator excelCreator = nullptr;
ModelServerCreator wordCreator = nullptr;

class ClassFactory : public IClassFactory
{
public:
    explicit ClassFactory(ModelServerCreator *creator) : m_creator(creator) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void **object) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&m_refs); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // Kept in a local because m_refs is gone once the object has deleted itself.
        const ULONG left = InterlockedDecrement(&m_refs);
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid, void **object) override
    {
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // Only a test process that set its creator has anything to serve.
        IDispatch *created = *m_creator ? (*m_creator)() : nullptr;
        if (!created)
            return E_FAIL;
        // On success QueryInterface adds the caller's reference, and the Release below drops the
        // creator's. On an unsupported interface that Release gives up the creator's reference and
        // the error goes back.
        const HRESULT hr = created->QueryInterface(riid, object);
        created->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    ModelServerCreator *m_creator;
    LONG m_refs = 1;
};

} // namespace

const CLSID *modelServerExcelClass()
{
    return &excelClass;
}

const CLSID *modelServerWordClass()
{
    return &wordClass;
}

void modelServerSetCreator(const CLSID *clsid, ModelServerCreator creator)
{
    if (IsEqualCLSID(*clsid, excelClass))
        excelCreator = creator;
    else if (IsEqualCLSID(*clsid, wordClass))
        wordCreator = creator;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID *object)
{
    *object = nullptr;
    ModelServerCreator *creator = IsEqualCLSID(clsid, excelClass)  ? &excelCreator
                                  : IsEqualCLSID(clsid, wordClass) ? &wordCreator
                                                                   : nullptr;
    if (!creator)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto *factory = new ClassFactory(creator);
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}

// The test process links this DLL itself, so it is never unloaded under it.
STDAPI DllCanUnloadNow()
{
    return S_FALSE;
}
