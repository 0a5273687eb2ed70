import QtQuick 2.5
import QtQuick.Window 2.15
import "elements"
import "dialogs"
import "../js/main.js" as Main
import "../js/dealer.js" as Dealer
import "../js/palette.js" as Palette

Window {
    id: mainWindow

    property var options
    readonly property bool hasProject: options !== undefined && options !== null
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
    // The panels and dialogs, each built by its loader below; null until built.
    property alias info: infoLoader.item
    property alias mainPanel: mainPanelLoader.item
    property alias addons: addonsLoader.item
    property alias resultPanel: resultPanelLoader.item
    property alias projectDialog: projectDialogLoader.item
    property alias propertiesDialog: propertiesDialogLoader.item
    property alias rateDialog: rateDialogLoader.item
    property alias rateError: rateErrorLoader.item
    property alias loadError: loadErrorLoader.item
    property alias saveQuestion: saveQuestionLoader.item
    property alias sellerDialog: sellerDialogLoader.item
    property alias aboutDialog: aboutDialogLoader.item
    property alias sizingDialog: sizingDialogLoader.item
    property alias roomDialog: roomDialogLoader.item
    property alias termsDialog: termsDialogLoader.item
    property alias rowDiscountDialog: rowDiscountLoader.item
    // a model is chosen on the calculation screen: its parameters show and the information
    // column slides in
    readonly property bool modelShown: root.state === "calc" && modelMenu.selectedItem !== null
    // where the panels beside the information column end, in the scene
    readonly property real infoLeft: info ? info.x : sceneWidth
    // set once the start screen has shown complete
    property bool startShown: false
    // Alt is held down (the host watches the key): the menu bar shows its letters
    property bool altHeld: false

    // the answer to leaveProject()
    signal leaveAnswered(bool leave)

    function updateTitle() { Main.updateTitle(); }
    function resultChanged() { Main.resultChanged(); }
    function updateMenuEnabling() { Main.updateMenuEnabling(); }
    function updateAddonPrices() { Main.updateAddonPrices(); }
    function ready() { Main.ready(); }
    // a note that stays until the user's next action
    function msg(message) { statusLine.msg(message); }
    function projectAccepted(data) { Main.projectAccepted(data); }
    function propertiesAccepted(data) { Main.propertiesAccepted(data); }
    // For the project list's history: the details of a step put back.
    function applyDetails(details) { Main.applyDetails(details); }
    function rateAccepted(text) { Main.rateAccepted(text); }
    // For the host: the day's rates, when they come after the window has appeared.
    function ratesRefreshed(eur, usd, date) { Main.ratesRefreshed(eur, usd, date); }
    function answerSaveQuestion(answer) { Main.answerSaveQuestion(answer); }
    // Closing through the save question: the close button, the window manager and the keys.
    function requestClose() { Main.requestClose(); }
    // For the host, before something outside the window ends the program: leaveAnswered
    // tells whether the project was saved or given up.
    function leaveProject() {
        Main.leaveProject(function() { leaveAnswered(true); }, function() { leaveAnswered(false); });
    }
    // For the host, when the system ends the program at once: the changed project's recovery
    // copy is written now.
    function writeRecoveryCopy() { Main.writeRecoveryCopy(); }
    // For the host, once the window shows: a project that a program left unsaved is offered.
    function offerRecovery() { Main.offerRecovery(); }
    function sellerAccepted(details) { Dealer.sellerAccepted(details); }
    function sizingChosen(line, room) { Main.sizingChosen(line, room); }
    // the project list's rooms and the dealer's terms
    function popupEntryChosen(index) { if (resultPanel) resultPanel.menuChosen(index); }
    function openRoomDialog(room, index) { Main.openRoomDialog(room, index); }
    function roomAccepted(room, name, load, index) { Main.roomAccepted(room, name, load, index); }
    function openSizingForRoom(room) { Main.openSizingForRoom(room); }
    function openRowDiscount(index) { Main.openRowDiscount(index); }
    function rowDiscountAccepted(index, text) { Main.rowDiscountAccepted(index, text); }
    function openTerms() { Main.openTerms(); }
    function termsAccepted(terms) { Main.termsAccepted(terms); }
    // For the host: Alt pressed and let go alone, which takes the keyboard to the menu bar.
    function menuKeyPressed() { menuBar.toggleKeys(); }
    // A part that a flow needs now: built at once, or finished at once when it is being built
    // in the background.
    function build(loader) {
        loader.asynchronous = false;
        loader.active = true;
    }
    // What a state shows is built before the flow that entered it goes on.
    function buildFor(state) {
        if (state === "calc") {
            build(infoLoader);
            build(resultPanelLoader);
            build(mainPanelLoader);
        } else if (state === "addon") {
            // the accessories lean on the project list
            build(resultPanelLoader);
            build(addonsLoader);
        }
    }
    // The calculation screen's panels build in the background once the start screen shows
    // complete (its pictures decoded and painted), so that a project chosen in the open
    // dialog, or a first model, finds them built.
    function buildAfterStart() {
        if (backgroundTile.status === Image.Loading || logoCaption.status === Image.Loading)
            return;
        startShown = true;
        infoLoader.active = true;
        resultPanelLoader.active = true;
        mainPanelLoader.active = true;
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
                || (propertiesDialog !== null && propertiesDialog.visible)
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
        Main.needSaveChanged();
    }
    onFileNameChanged: updateTitle()
    // The parameters take the keyboard when they show, built hidden behind the start screen as
    // they are, unless the model menu has it, where the arrows go on choosing; hidden, they
    // keep none, so that no key changes what cannot be seen.
    onModelShownChanged: {
        if (modelShown && !modelMenu.activeFocus)
            mainPanelLoader.forceActiveFocus();
        else if (!modelShown && mainPanelLoader.activeFocus)
            contentItem.forceActiveFocus();
    }
    onWidthChanged: fitScene()
    onHeightChanged: fitScene()
    onClosing: Main.windowClosing(close)
    onFrameSwapped: {
        if (!startShown)
            buildAfterStart();
    }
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
        id: backgroundTile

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
            id: logoCaption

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
        hasProject: mainWindow.hasProject
        altHeld: mainWindow.altHeld

        onActionNewProject: Main.askNewProject()
        onActionProjectProperties: Main.projectProperties()
        onActionOpenProject: Main.checkSaveAndRun(Main.openProject)
        onActionSaveProject: Main.saveProject()
        onActionSaveProjectAs: Main.saveProjectAs()
        onActionExport: Main.exportTo(index)
        onActionPrint: Main.printProject()
        onActionSavePdf: Main.savePdf()
        onActionSendByEmail: Main.sendByEmail()
        onActionCurrency: Main.changeCurrency()
        onActionClose: Main.requestClose()
        onActionHelp: Dealer.help(index)
        onAddonsSelectedChanged: Main.addonsToggled(addonsSelected)

        // The title bar above the buttons: it moves the window, and a double click maximises or
        // restores it.
        MouseArea {
            id: dragStrip

            // the window manager moves the window, so snapping and tiling work
            property bool movedBySystem: false

            objectName: "dragStrip"
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.rightMargin: 100
            height: 40
            cursorShape: mainWindow.visibility === Window.Maximized ? Qt.ArrowCursor
                         : (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor)
            onPressed: {
                movedBySystem = false;
                mainWindow.oldX = mouse.x;
                mainWindow.oldY = mouse.y;
                if (mainWindow.visibility !== Window.Maximized)
                    movedBySystem = mainWindow.startSystemMove();
            }
            onDoubleClicked: menuBar.toggleMaximized()
            // Without a window manager that moves windows, the strip moves the window itself;
            // it moves with the window, so the pressed position stays the reference.
            onPositionChanged: {
                if (movedBySystem || !pressed || !(mouse.buttons & Qt.LeftButton)
                        || mainWindow.visibility === Window.Maximized)
                    return;
                mainWindow.x += (mouse.x - mainWindow.oldX) * mainWindow.sceneScale;
                mainWindow.y += (mouse.y - mainWindow.oldY) * mainWindow.sceneScale;
            }
        }
    }

    TMenu {
        id: modelMenu

        objectName: "modelMenu"
        anchors.top: menuBar.bottom
        anchors.bottom: resultPanel && resultPanel.visible ? resultPanelLoader.top : parent.bottom
        anchors.bottomMargin: 30
        x: 20
        visible: false

        onSelectedItemChanged: Main.modelChosen(selectedItem)
    }

    Loader {
        id: mainPanelLoader

        anchors.top: menuBar.bottom
        anchors.topMargin: 10
        anchors.left: modelMenu.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: mainWindow.sceneWidth - mainWindow.infoLeft + 10
        height: 400
        z: 1024
        visible: mainWindow.modelShown
        active: false
        asynchronous: true
        source: "parts/MainPanelPart.qml"

        Connections {
            target: mainWindow.mainPanel

            function onSampleChanged() {
                if (mainWindow.info)
                    mainWindow.info.image = mainWindow.mainPanel.sample;
            }
            function onSizingRequested() { Main.openSizing(); }
        }
    }

    MouseArea {
        id: splitter

        property real pressY: 0

        objectName: "splitter"
        anchors.left: parent.left
        width: mainWindow.infoLeft
        y: resultPanelLoader.y + 40
        height: 10
        z: 2048
        visible: resultPanel !== null && resultPanel.visible
        cursorShape: Qt.SplitVCursor
        onPressed: pressY = mouse.y
        onPositionChanged: {
            if (!pressed || !(mouse.buttons & Qt.LeftButton))
                return;
            var top = Math.max(mainWindow.minY, resultPanelLoader.y + mouse.y - pressY);
            if (mainWindow.sceneHeight - top >= 200)
                resultPanelLoader.y = top;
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
            statusLine.clear();
            Main.pressedAt(mouse.x, mouse.y);
            mouse.accepted = false;
        }
    }

    StatusLine {
        id: statusLine

        objectName: "statusLine"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: menuBar.bottom
        anchors.topMargin: 10
        // above the panels, under the menu bar's drop-downs
        z: 1024.5
    }

    WindowEdges {
        objectName: "windowEdges"
        anchors.fill: parent
        z: 8192
        window: mainWindow
    }

    MenuShortcuts {
        menu: menuBar
        hasProject: mainWindow.hasProject
        enabled: mainWindow.active && !mainWindow.dialogShown()
    }

    ProjectDropArea {
        objectName: "projectDropArea"
        anchors.fill: parent
        onProjectDropped: mainWindow.openFile(path)
    }

    // The panels and dialogs, each from its own scene file, so that the first screen loads
    // neither them nor what they import. The loaders hold the panels' places in the scene.
    Loader {
        id: infoLoader

        anchors.top: menuBar.bottom
        anchors.bottom: parent.bottom
        active: false
        asynchronous: true
        source: "parts/InfoPart.qml"
    }

    Loader {
        id: resultPanelLoader

        anchors.left: parent.left
        width: mainWindow.infoLeft
        y: mainWindow.minY
        height: mainWindow.sceneHeight - y
        visible: root.state === "calc" || root.state === "addon"
        active: false
        asynchronous: true
        source: "parts/ResultPanelPart.qml"
    }

    Loader {
        id: addonsLoader

        anchors.top: menuBar.bottom
        anchors.topMargin: 10
        anchors.bottom: resultPanelLoader.top
        anchors.bottomMargin: 10
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        visible: root.state === "addon"
        active: false
        source: "parts/AddonsPart.qml"

        // the accessories take their prices when they are built
        onLoaded: mainWindow.updateAddonPrices()
    }

    // the recovery copy of a changed project, a few seconds after its last change
    Timer {
        id: recoveryTimer

        interval: 3000
        onTriggered: Main.writeRecoveryCopy()
    }

    Loader {
        id: projectDialogLoader

        active: false
        source: "parts/ProjectDialogPart.qml"
    }

    Loader {
        id: propertiesDialogLoader

        active: false
        source: "parts/ProjectPropertiesPart.qml"
    }

    Loader {
        id: rateDialogLoader

        active: false
        source: "parts/RateDialogPart.qml"
    }

    Loader {
        id: rateErrorLoader

        active: false
        source: "parts/RateErrorPart.qml"
    }

    Loader {
        id: loadErrorLoader

        active: false
        source: "parts/LoadErrorPart.qml"
    }

    Loader {
        id: saveQuestionLoader

        active: false
        source: "parts/SaveQuestionPart.qml"
    }

    Loader {
        id: sellerDialogLoader

        active: false
        source: "parts/SellerDialogPart.qml"
    }

    Loader {
        id: aboutDialogLoader

        active: false
        source: "parts/AboutDialogPart.qml"
    }

    Loader {
        id: sizingDialogLoader

        active: false
        source: "parts/SizingDialogPart.qml"
    }

    Loader {
        id: roomDialogLoader

        active: false
        source: "parts/RoomDialogPart.qml"
    }

    Loader {
        id: termsDialogLoader

        active: false
        source: "parts/TermsDialogPart.qml"
    }

    Loader {
        id: rowDiscountLoader

        active: false
        source: "parts/RowDiscountPart.qml"
    }

    Rectangle {
        id: root

        objectName: "stateHolder"
        anchors.fill: parent
        z: 4096
        color: Palette.NONE
        border.color: Palette.WINDOW_BORDER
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
