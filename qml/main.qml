import QtQuick 2.5
import QtQuick.Window 2.15
import "elements"
import "dialogs"
import "../js/main.js" as Main
import "../js/dealer.js" as Dealer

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
    // The layout is drawn for this size. A smaller window shows the whole scene scaled down
    // uniformly, so every control stays reachable; the scene's own figures do not change.
    readonly property size designSize: Qt.size(1366, 860)
    readonly property real sceneScale: Math.min(1, width / designSize.width,
                                                height / designSize.height)
    // the scene's size in its own coordinates; at least the design size
    readonly property real sceneWidth: contentItem.width
    readonly property real sceneHeight: contentItem.height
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
    property QtObject sellerDialog: null
    property QtObject aboutDialog: null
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
        sellerDialog: "parts/SellerDialogPart.qml",
        aboutDialog: "parts/AboutDialogPart.qml",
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
    function sellerAccepted(details) { Dealer.sellerAccepted(details); }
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
            var created = component.createObject(mainWindow.contentItem, { x: mainWindow.sceneWidth });
            created.x = Qt.binding(function() {
                return root.state === "calc" && modelMenu.selectedItem !== null
                        ? mainWindow.sceneWidth - created.width : mainWindow.sceneWidth;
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
    // The window sizes the content item to itself; the scene keeps its own coordinates.
    function fitScene() {
        // from the size itself: a change handler may run before the binding has followed it
        var s = Math.min(1, width / designSize.width, height / designSize.height);
        if (!(s > 0))
            s = 1;
        contentItem.transformOrigin = Item.TopLeft;
        contentItem.scale = s;
        if (contentItem.width !== width / s)
            contentItem.width = width / s;
        if (contentItem.height !== height / s)
            contentItem.height = height / s;
    }
    // On a screen whose free area is smaller than the design size, the window starts inside
    // that area at the largest size that keeps the design's proportions.
    function placeOnScreen() {
        var freeWidth = Screen.desktopAvailableWidth, freeHeight = Screen.desktopAvailableHeight;
        var s = 1;
        if (freeWidth > 0 && freeHeight > 0)
            s = Math.min(1, freeWidth / designSize.width, freeHeight / designSize.height);
        width = Math.floor(designSize.width * s);
        height = Math.floor(designSize.height * s);
        // below this the texts would be too small to read; a still smaller screen gets what it has
        minimumWidth = Math.min(Math.round(designSize.width * 0.6), width);
        minimumHeight = Math.min(Math.round(designSize.height * 0.6), height);
        fitScene();
    }
    function dialogShown() {
        return (projectDialog !== null && projectDialog.visible)
                || (rateDialog !== null && rateDialog.visible);
    }

    objectName: "mainWindow"
    flags: Qt.Window | Qt.FramelessWindowHint
    x: 0
    y: 0
    width: 1366
    height: 860
    // shown once it has been placed on its screen (Component.onCompleted)
    visible: false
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
    onWidthChanged: fitScene()
    onHeightChanged: fitScene()
    onClosing: Main.windowClosing(close)
    Component.onCompleted: {
        placeOnScreen();
        visible = true;
        Main.sceneCompleted();
    }

    Connections {
        target: mainWindow.contentItem
        function onWidthChanged() { mainWindow.fitScene(); }
        function onHeightChanged() {
            mainWindow.fitScene();
            Main.keepResultPanelInside();
        }
    }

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
        onActionHelp: Dealer.help(index)
        onAddonsSelectedChanged: Main.addonsToggled(addonsSelected)

        MouseArea {
            id: dragStrip

            // the window manager moves the window, so snapping and tiling work
            property bool movedBySystem: false

            objectName: "dragStrip"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: 100
            height: 15
            cursorShape: mainWindow.visibility === Window.Maximized ? Qt.ArrowCursor
                         : (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor)
            onPressed: {
                movedBySystem = false;
                if (mainWindow.visibility === Window.Maximized)
                    return;
                mainWindow.oldX = mouse.x;
                mainWindow.oldY = mouse.y;
                movedBySystem = mainWindow.startSystemMove();
            }
            // Without a window manager that moves windows, the strip moves the window itself;
            // it moves with the window, so the pressed position stays the reference.
            onPositionChanged: {
                if (movedBySystem || mainWindow.visibility === Window.Maximized)
                    return;
                if (pressed && (mouse.buttons & Qt.LeftButton)) {
                    mainWindow.x += (mouse.x - mainWindow.oldX) * mainWindow.sceneScale;
                    mainWindow.y += (mouse.y - mainWindow.oldY) * mainWindow.sceneScale;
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
            if (mainWindow.sceneHeight - top >= 200)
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

    WindowEdges {
        objectName: "windowEdges"
        anchors.fill: parent
        z: 8192
        window: mainWindow
    }

    MenuShortcuts {
        menu: menuBar
        enabled: mainWindow.active && !mainWindow.dialogShown()
    }

    ProjectDropArea {
        objectName: "projectDropArea"
        anchors.fill: parent
        onProjectDropped: mainWindow.openFile(path)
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
