import QtQuick 2.5
import "../elements"
import "../../js/common.js" as Common

// The parameter panel; the window connects to its sample and its sizing request, and each
// configuration is calculated into the result panel's calculation list.
MainPanel {
    objectName: "mainPanel"
    focus: true

    onConfigured: {
        if (mainWindow.resultPanel)
            Common.calculateResult(mainWindow.resultPanel, modelId, values);
    }
}
