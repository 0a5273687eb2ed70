#ifndef TEMPLATEFILL_H
#define TEMPLATEFILL_H

#include "testenvironment.h"

#include "reports/exportpayload.h"

#include <QString>

// One filler of OfficeExport run on a real copy of a shipped template, as the dispatcher runs
// it; the office model reads the template's flat ODF source in its place.
class TemplateFill
{
public:
    // kind as OfficeExport takes it; templateName in :/templates/ru/, sourceName in
    // tools/templates/ru/.
    TemplateFill(int kind, const QString &templateName, const QString &sourceName);

    // Without a fileName, on a fresh copy of the template named as the dispatcher names it.
    bool run(const ExportPayload &payload, QString *errorText, const QString &fileName = QString());
    QString source() const;
    // A project of that many rows as the dispatcher hands it to this filler.
    ExportPayload payload(int rowCount, const QString &title = QStringLiteral("Особняк")) const;
    QString tempPath() const { return m_env.tempPath(); }

    // No automation object outlives the filler and it asked for no member the model lacks.
    static void checkNothingLeftBehind();

private:
    int m_kind;
    QString m_template;
    QString m_source;
    TestEnvironment m_env;
};

#endif
