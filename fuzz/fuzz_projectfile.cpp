// The project file reader up to the record, then the row validation of opening, run by the
// scene's own script module on what the reader returned.
#include "fuzzsupport.h"
#include "projectfile.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <cstdint>

namespace {
// Builds the script object on the first call and returns the same one from then on. Engine and
// object are kept for the whole process, since the object can't outlive its engine.
QObject *validator()
{
    static QQmlEngine *engine = nullptr;
    static QObject *object = nullptr;
    if (!engine) {
        engine = new QQmlEngine;
        QQmlComponent component(engine);
        // loadedRow gets the number of rows accepted so far, not the row's index: if the second of
        // three rows is refused, the third is checked with n = 1. A spec that is not an array
        // gives -1, which sets it apart from an array with no accepted row.
        component.setData("import QtQml 2.2\n"
                          "import \"qrc:///js/common.js\" as Common\n"
                          "QtObject {\n"
                          "    function check(spec) {\n"
                          "        if (!Array.isArray(spec)) return -1;\n"
                          "        var n = 0;\n"
                          "        for (var i = 0; i < spec.length; ++i)\n"
                          "            if (Common.loadedRow(spec[i], n)) ++n;\n"
                          "        return n;\n"
                          "    }\n"
                          "}\n",
                          QUrl(QStringLiteral("qrc:///fuzz/validator.qml")));
        object = component.create();
        if (!object)
            qFatal("validator: %s", qPrintable(component.errorString()));
    }
    return object;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzzApplication(argc, argv);
    // Built here so that a script that does not load ends the run before the first input.
    validator();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = inputAsProjectFile(data, size);
    if (path.isEmpty())
        return 0;

    const QVariant result = ProjectFile::load(path);
    // A text as the result carries no record, so there are no rows to check.
    if (result.userType() == QMetaType::QString)
        return 0;
    QVariant accepted;
    QMetaObject::invokeMethod(validator(), "check", Q_RETURN_ARG(QVariant, accepted),
                              Q_ARG(QVariant, result.toMap().value(QStringLiteral("spec"))));
    // The count is only printed, never judged; -1 here means that spec was missing or not an
    // array.
    if (qEnvironmentVariableIsSet("KALVOR_FUZZ_VERBOSE"))
        qInfo("rows accepted: %d", accepted.toInt());
    return 0;
}
