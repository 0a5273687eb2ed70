import QtQuick 2.5
import "../elements"
import "../dialogs"
import "../../js/common.js" as Common

// The parameter panel as the main window places it; built on first use, in the window's context.
MainPanel {
    id: mainPanelPart

    // built on first use
    property var sizingDialog: null

    // The sized radiator becomes the panel's choice, as if picked by hand: its model in the
    // model menu, then its type and sections; a pair goes into the calculation as two pieces.
    function applySizing(line) {
        for (var i = 0; i < Common.MODELS.length; ++i) {
            if (Common.MODELS[i].id === line.modelId && modelMenu.selectedItem !== modelMenu.item(i))
                modelMenu.selectItem(modelMenu.item(i));
        }
        applySize(line.typeIndex, line.sections);
        if (resultPanel.model.count > 0)
            resultPanel.model.setProperty(0, "amount", line.count);
    }

    objectName: "mainPanel"
    focus: true
    anchors.top: menuBar.bottom
    anchors.topMargin: 10
    anchors.left: modelMenu.right
    anchors.leftMargin: 10
    anchors.right: info ? info.left : parent.right
    anchors.rightMargin: 10
    height: 400
    z: 1024
    visible: root.state === "calc" && modelMenu.selectedItem !== null

    onSampleChanged: info.image = sample
    onSizingRequested: {
        if (!sizingDialog)
            sizingDialog = sizingComponent.createObject(mainWindow);
        sizingDialog.exec(values(), mainWindow.currency, mainWindow.eur, mainWindow.usd);
    }

    Component {
        id: sizingComponent

        SizingDialog {
            objectName: "sizingDialog"
            transientParent: mainWindow
            onChosen: mainPanelPart.applySizing(line)
        }
    }
}
