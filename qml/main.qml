import QtQuick 2.5
import QtQuick.Window 2.2
import "elements"
import "dialogs"
import "../js/main.js" as Main

Window {
    id: mainWindow

    property var options
    property bool needSave: false
    property string fileName: ""
    // what the file held when this window last read or wrote it (App.fileStamp)
    property string fileStamp: ""
    property string lastState: ""
    property alias state: root.state
    property int currency: 0
    property real eur: 1.00
    property real usd: 1.00
    property int oldX: 0
    property int oldY: 0
    readonly property int minY: modelMenu.y + 430
    // Parts built on first use (see part()); null until then.
    property Item info: null
    property Item mainPanel: null
    property Item addons: null
    property Item resultPanel: null
    property QtObject projectDialog: null
    property QtObject rateDialog: null
    property QtObject rateError: null
    property QtObject loadError: null
    property QtObject saveQuestion: null
    property QtObject saveError: null
    // The first screen shows only the menu bar and the start background: the panels and the
    // dialogs are built when first asked for, from their own scene files, so that neither
    // they nor what they import are loaded before then.
    readonly property var partFiles: ({
        info: "parts/InfoPart.qml",
        mainPanel: "parts/MainPanelPart.qml",
        addons: "parts/AddonsPart.qml",
        resultPanel: "parts/ResultPanelPart.qml",
        projectDialog: "parts/ProjectDialogPart.qml",
        rateDialog: "parts/RateDialogPart.qml",
        rateError: "parts/RateErrorPart.qml",
        loadError: "parts/LoadErrorPart.qml",
        saveQuestion: "parts/SaveQuestionPart.qml",
        saveError: "parts/SaveErrorPart.qml"
    })

    // the answer to leaveProject()
    signal leaveAnswered(bool leave)

    function updateTitle() { Main.updateTitle(); }
    function resultChanged() { Main.resultChanged(); }
    function updateMenuEnabling() { Main.updateMenuEnabling(); }
    function updateAddonPrices() { Main.updateAddonPrices(); }
    function ready() { Main.ready(); }
    function msg(message, timeout) { statusLine.msg(message, timeout); }
    function projectAccepted(data) { Main.projectAccepted(data); }
    function rateAccepted(text) { Main.rateAccepted(text); }
    function answerSaveQuestion(answer) { Main.answerSaveQuestion(answer); }
    // Closing through the save question: the close button, the window manager and the keys.
    function requestClose() { Main.requestClose(); }
    // For the host, before something outside the window ends the program: leaveAnswered
    // tells whether the project was saved or given up.
    function leaveProject() {
        Main.leaveProject(function() { leaveAnswered(true); }, function() { leaveAnswered(false); });
    }
    // The part of that name, built now if it has not been asked for before.
    function part(name) {
        if (mainWindow[name] || !partFiles[name])
            return mainWindow[name];
        var component = Qt.createComponent(partFiles[name]);
        if (component.status !== Component.Ready) {
            console.warn(component.errorString());
            return null;
        }
        if (name === "info") {
            var created = component.createObject(mainWindow.contentItem, { x: mainWindow.width });
            created.x = Qt.binding(function() {
                return root.state === "calc" && modelMenu.selectedItem !== null
                        ? mainWindow.width - created.width : mainWindow.width;
            });
            info = created;
            return info;
        }
        // the accessories lean on the project list
        if (name === "addons")
            part("resultPanel");
        var isPanel = name === "mainPanel" || name === "addons" || name === "resultPanel";
        mainWindow[name] = component.createObject(isPanel ? mainWindow.contentItem : mainWindow);
        if (name === "addons")
            updateAddonPrices();
        return mainWindow[name];
    }
    function buildFor(state) {
        // the model panel passes its picture to the information column
        if (state === "calc")
            part("info");
        if (state === "calc" || state === "addon")
            part("resultPanel");
        if (state === "calc")
            part("mainPanel");
        if (state === "addon")
            part("addons");
    }
    function openFile(name) { Main.checkSaveAndRun(function() { Main.openProjectFile(name); }); }

    objectName: "mainWindow"
    flags: Qt.Window | Qt.FramelessWindowHint
    x: 0
    y: 0
    width: 1366
    height: 860
    visible: true
    title: "Kalvor - программа по подбору радиаторов"

    onTitleChanged: ready()
    onCurrencyChanged: {
        App.setValue("currency", currency);
        updateAddonPrices();
    }
    onNeedSaveChanged: {
        updateTitle();
        menuBar.setEnabled("save", needSave);
    }
    onFileNameChanged: updateTitle()
    onClosing: Main.windowClosing(close)
    onHeightChanged: Main.keepResultPanelInside()
    Component.onCompleted: Main.sceneCompleted()

    Image {
        anchors.fill: parent
        source: "qrc:///img/background.png"
        fillMode: Image.Tile
        // decoded beside the scene's creation: the window shows without waiting for it
        asynchronous: true
    }

    Item {
        id: startBackground

        objectName: "startBackground"
        anchors.fill: parent
        visible: modelMenu.selectedItem === null && !menuBar.addonsSelected

        Image {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20
            source: "qrc:///img/logo.png"
        }

        Image {
            anchors.centerIn: parent
            source: "qrc:///img/logo-capt.png"
            asynchronous: true
        }
    }

    Menu {
        id: menuBar

        objectName: "menuBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1025
        title: mainWindow.title
        currency: mainWindow.currency === 0 ? "_r" : "_e"

        onActionNewProject: Main.checkSaveAndRun(Main.newProject)
        onActionOpenProject: Main.checkSaveAndRun(Main.openProject)
        onActionSaveProject: Main.saveProject()
        onActionExport: Main.exportTo(index)
        onActionPrint: Main.printProject()
        onActionCurrency: Main.changeCurrency()
        onActionClose: Main.requestClose()
        onAddonsSelectedChanged: Main.addonsToggled(addonsSelected)

        MouseArea {
            id: dragStrip

            objectName: "dragStrip"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: 100
            height: 15
            cursorShape: mainWindow.visibility === Window.Maximized ? Qt.ArrowCursor
                         : (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor)
            onPressed: {
                mainWindow.oldX = mouse.x;
                mainWindow.oldY = mouse.y;
            }
            // the strip moves with the window, so the pressed position stays the reference
            onPositionChanged: {
                if (pressed && (mouse.buttons & Qt.LeftButton)) {
                    mainWindow.x += mouse.x - mainWindow.oldX;
                    mainWindow.y += mouse.y - mainWindow.oldY;
                }
            }
        }
    }

    TMenu {
        id: modelMenu

        objectName: "modelMenu"
        anchors.top: menuBar.bottom
        anchors.bottom: resultPanel && resultPanel.visible ? resultPanel.top : parent.bottom
        anchors.bottomMargin: 30
        x: 20
        visible: false

        onSelectedItemChanged: Main.modelChosen(selectedItem)
    }

    MouseArea {
        id: splitter

        property real pressY: 0

        objectName: "splitter"
        anchors.left: parent.left
        anchors.right: info ? info.left : parent.right
        y: resultPanel ? resultPanel.y + 40 : 0
        height: 10
        z: 2048
        visible: resultPanel !== null && resultPanel.visible
        cursorShape: Qt.SplitVCursor
        onPressed: pressY = mouse.y
        onPositionChanged: {
            if (!pressed || !(mouse.buttons & Qt.LeftButton))
                return;
            var top = Math.max(mainWindow.minY, resultPanel.y + mouse.y - pressY);
            if (mainWindow.height - top >= 200)
                resultPanel.y = top;
        }
    }

    // A press anywhere first ends the typing in a number box elsewhere, so that the box, its
    // row and the caption agree before the press acts; the press itself goes on.
    MouseArea {
        objectName: "editEnder"
        anchors.fill: parent
        z: 8192
        acceptedButtons: Qt.AllButtons
        onPressed: {
            Main.pressedAt(mouse.x, mouse.y);
            mouse.accepted = false;
        }
    }

    StatusLine {
        id: statusLine

        objectName: "statusLine"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // above the panels that are built later
        z: 1
    }

    Rectangle {
        id: root

        objectName: "stateHolder"
        anchors.fill: parent
        z: 4096
        color: "transparent"
        border.color: "#4a4747"
        border.width: 1

        onStateChanged: mainWindow.buildFor(state)

        states: [
            State {
                name: "main"
                PropertyChanges { target: modelMenu; visible: true }
            },
            State {
                name: "calc"
                PropertyChanges { target: modelMenu; visible: true }
                PropertyChanges { target: startBackground; visible: false }
            },
            State {
                name: "addon"
                PropertyChanges { target: startBackground; visible: false }
            }
        ]
    }
}
