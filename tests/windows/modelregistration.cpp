// Serves the in-memory office programs of the test through the COM server DLL: the fillers ask
// COM for "Excel.Application" and "Word.Application", and the prefix's registry sends them here.
#include "modeldispatch.h"
#include "modelobject.h"
#include "modelserver.h"
#include "platform/automationfactory.h"

namespace {

IDispatch *serve(const QString &progId)
{
    auto *object = qobject_cast<ModelObject *>(AutomationFactory::create(progId));
    return object ? new ModelDispatch(object) : nullptr;
}

IDispatch *excel()
{
    return serve(QStringLiteral(KALVOR_MODEL_EXCEL_ID));
}

IDispatch *word()
{
    return serve(QStringLiteral(KALVOR_MODEL_WORD_ID));
}

const bool registered = [] {
    modelServerSetCreator(modelServerExcelClass(), excel);
    modelServerSetCreator(modelServerWordClass(), word);
    return true;
}();

} // namespace
