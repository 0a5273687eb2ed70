import QtQuick 2.9
import QtQuick.Window 2.2
import ".."
import "../../js/palette.js" as Palette

// The menu bar: window title, window buttons and the row of project actions. On the keyboard
// as on a desktop's menu bar: Alt with a button's underlined letter presses it (or opens its
// drop-down); F10, or Alt alone, takes the keyboard to the bar, where the arrows go from button
// to button and Escape goes back.
Rectangle {
    id: menu

    property string title: ""
    property string currency: ""
    // a project is open: its details can be changed
    property bool hasProject: false
    property alias addonsSelected: addonsButton.checked
    readonly property int itemHeight: 58
    readonly property var exportTargets: [
        { text: "MS Excel", image: "qrc:///img/menu/excel.png" },
        { text: "MS Word", image: "qrc:///img/menu/word.png" },
        { text: "OO Calc", image: "qrc:///img/menu/oo-calc.png" }
    ]
    // behind the arrow of "Сохранить"
    readonly property var saveTargets: [
        { text: "Сохранить", image: "qrc:///img/menu/save.png" },
        { text: "Сохранить как…", image: "qrc:///img/menu/save-as.png" }
    ]
    // behind the arrow of "Печать"
    readonly property var printTargets: [
        { text: "Печать", image: "qrc:///img/menu/print.png" },
        { text: "Сохранить PDF…", image: "qrc:///img/menu/pdf.png" },
        { text: "Отправить по e-mail…", image: "qrc:///img/menu/email.png" }
    ]
    // behind "Помощь", laid out like the export drop-down
    readonly property var helpTargets: [
        { text: "Руководство пользователя", image: "qrc:///img/menu/guide.png" },
        { text: "Реквизиты продавца", image: "qrc:///img/menu/seller.png" },
        { text: "О программе", image: "qrc:///img/menu/about.png" }
    ]
    readonly property var hostWindow: Window.window
    // Alt is held down: the buttons show their letters
    property bool altHeld: false
    readonly property bool showMnemonics: altHeld || holdsKeyboard(Window.activeFocusItem)
    // what had the keyboard before F10 took it to the bar
    property Item returnFocus: null
    // the scene the bar lies in, in its own coordinates
    readonly property Item sceneItem: hostWindow ? hostWindow.contentItem : null

    signal actionNewProject()
    signal actionProjectProperties()
    signal actionOpenProject()
    signal actionSaveProject()
    signal actionSaveProjectAs()
    signal actionExport(int index)
    signal actionAddons()
    signal actionPrint()
    signal actionSavePdf()
    signal actionSendByEmail()
    signal actionCurrency()
    signal actionClose()
    signal actionHelp(int index)

    // the first button of that name only; an unknown name changes nothing
    function setEnabled(buttonId, e) {
        for (var i = 0; i < buttonRow.children.length; ++i) {
            var button = buttonRow.children[i];
            if (button.objectName === buttonId) {
                button.enabled = e;
                return;
            }
        }
    }

    function holdsKeyboard(item) {
        for (var at = item; at; at = at.parent) {
            if (at === menu)
                return true;
        }
        return false;
    }

    // F10 or Alt alone: to the first button, and back again.
    function toggleKeys() {
        if (holdsKeyboard(Window.activeFocusItem)) {
            leaveKeys();
            return;
        }
        returnFocus = Window.activeFocusItem;
        step(null, 1);
    }

    function leaveKeys() {
        var back = returnFocus;
        returnFocus = null;
        if (back && back.visible)
            back.forceActiveFocus();
        else if (Window.activeFocusItem && holdsKeyboard(Window.activeFocusItem))
            Window.contentItem.forceActiveFocus();
    }

    // The next button that takes clicks, after `from` in that direction (wrapping round); from
    // an open drop-down the neighbour opens its own, if it has one.
    function step(from, direction) {
        var buttons = buttonRow.children;
        var count = buttons.length;
        var at = -1;
        for (var i = 0; i < count; ++i) {
            if (buttons[i] === from)
                at = i;
        }
        var fromOpen = from !== null && from.dropDown !== null && from.dropDown.open;
        if (at < 0)
            at = direction > 0 ? -1 : count;
        for (var k = 1; k <= count; ++k) {
            var next = buttons[((at + direction * k) % count + count) % count];
            if (!next.enabled || !next.visible)
                continue;
            if (fromOpen) {
                var back = from.dropDown.returnFocus;
                from.dropDown.returnFocus = null;
                from.dropDown.close();
                if (next.dropDown !== null) {
                    next.dropDown.openByKeys();
                    next.dropDown.returnFocus = back;
                    return;
                }
            }
            next.forceActiveFocus();
            return;
        }
    }

    // Alt with the button's letter: as a click, or its drop-down opened with the first entry.
    function pressByKeys(button) {
        if (button.dropDown !== null && !button.split)
            button.dropDown.openByKeys();
        else
            button.press();
    }

    // the maximise button's action, also the title bar's double click
    function toggleMaximized() {
        if (hostWindow.visibility === Window.Maximized)
            hostWindow.showNormal();
        else
            hostWindow.showMaximized();
    }

    function button(buttonId) {
        for (var i = 0; i < buttonRow.children.length; ++i) {
            if (buttonRow.children[i].objectName === buttonId)
                return buttonRow.children[i];
        }
        return null;
    }

    function buttonEnabled(buttonId) {
        for (var i = 0; i < buttonRow.children.length; ++i) {
            var button = buttonRow.children[i];
            if (button.objectName === buttonId)
                return button.enabled;
        }
        return false;
    }

    width: parent ? parent.width : 0
    height: 120
    color: Palette.SLATE

    Fonts { id: fonts }

    Image {
        y: menu.height
        width: menu.width
        height: 4
        source: "qrc:///img/menu-groundfooter.png"
        fillMode: Image.TileHorizontally
    }

    Text {
        id: titleText

        objectName: "title"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.topMargin: 5
        anchors.leftMargin: 20
        // clear of the window buttons, which start 105 from the right edge, and of the
        // properties button after the text
        anchors.rightMargin: menu.hasProject ? 141 : 115
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        text: menu.title
        color: Palette.TEXT_MUTED
        font.family: fonts.fontBanderaProBold
        font.bold: true
        font.italic: false
        font.pointSize: 11
    }

    // Right after the title's text, above the window's drag strip.
    WindowButton {
        objectName: "propertiesButton"
        x: Math.min(titleText.x + (titleText.width + titleText.contentWidth) / 2 + 6,
                    titleText.x + titleText.width)
        y: 3
        z: 2
        visible: menu.hasProject
        image: "qrc:///img/windowmenu-button-properties.png"
        tooltip: "Свойства проекта: название, номер, дата, клиент (Alt+Enter)"
        onClicked: menu.actionProjectProperties()
    }

    Item {
        objectName: "windowButtons"
        anchors.top: parent.top
        anchors.topMargin: 15
        anchors.right: parent.right
        anchors.rightMargin: 15
        width: 90
        height: 20
        z: 1

        WindowButton {
            objectName: "minimize"
            x: 0
            image: "qrc:///img/windowmenu-button-min.png"
            tooltip: "Свернуть окно"
            onClicked: menu.hostWindow.showMinimized()
        }

        WindowButton {
            id: maximizeButton

            objectName: "maximize"
            x: 35
            readonly property bool maximized: menu.hostWindow !== null
                                              && menu.hostWindow.visibility === Window.Maximized

            // the picture says what a click does, as the tool tip does
            image: maximized ? "qrc:///img/windowmenu-button-norm.png"
                             : "qrc:///img/windowmenu-button-max.png"
            tooltip: maximized ? "Восстановить размер окна" : "Развернуть окно"
            onClicked: {
                menu.toggleMaximized();
                rest();
            }
        }

        WindowButton {
            objectName: "close"
            x: 70
            image: "qrc:///img/windowmenu-button-close.png"
            tooltip: "Закрыть программу (Ctrl+Q)"
            onClicked: menu.actionClose()
        }
    }

    Row {
        id: buttonRow

        objectName: "buttonRow"
        anchors.fill: parent
        anchors.margins: 20
        anchors.topMargin: 40
        spacing: 10

        MenuButton {
            objectName: "new"
            mnemonic: "Н"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "new"
            text: "Новый проект"
            tooltip: "Создать новый проект (Ctrl+N)"
            fontFamily: fonts.fontRobotoMedium
            onClicked: menu.actionNewProject()
        }

        MenuButton {
            objectName: "open"
            mnemonic: "О"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "open"
            text: "Открыть"
            tooltip: "Открыть файл проекта (Ctrl+O)"
            fontFamily: fonts.fontRobotoMedium
            onClicked: menu.actionOpenProject()
        }

        MenuButton {
            id: saveButton

            objectName: "save"
            mnemonic: "С"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "save"
            text: "Сохранить"
            tooltip: "Сохранить проект (Ctrl+S); стрелка: сохранить как (Ctrl+Shift+S)"
            fontFamily: fonts.fontRobotoMedium
            split: true
            dropDown: saveMenu
            onClicked: {
                checked = false;
                menu.actionSaveProject();
            }
            onMenuRequested: checked = !checked
        }

        MenuButton {
            id: exportButton

            objectName: "export"
            mnemonic: "Э"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "export"
            text: "Экспорт"
            tooltip: "Передать спецификацию в Excel, Word или Calc"
            fontFamily: fonts.fontRobotoMedium
            checkable: true
            rotated: false
            submenu: true
            dropDown: exportMenu
        }

        MenuButton {
            id: printButton

            objectName: "print"
            mnemonic: "П"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "print"
            text: "Печать"
            tooltip: "Напечатать спецификацию (Ctrl+P); стрелка: PDF и e-mail"
            fontFamily: fonts.fontRobotoMedium
            split: true
            dropDown: printMenu
            onClicked: {
                checked = false;
                menu.actionPrint();
            }
            onMenuRequested: checked = !checked
        }

        MenuButton {
            id: addonsButton

            objectName: "addons"
            mnemonic: "К"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "addons"
            text: "Комплектующие"
            tooltip: "Показать или скрыть каталог комплектующих"
            fontFamily: fonts.fontRobotoMedium
            checkable: true
            onClicked: menu.actionAddons()
        }

        MenuButton {
            objectName: "currency"
            mnemonic: "В"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "currency" + menu.currency
            text: "Валюта"
            tooltip: "Сменить валюту цен: рубли или евро"
            fontFamily: fonts.fontRobotoMedium
            onClicked: menu.actionCurrency()
        }

        MenuButton {
            id: helpButton

            objectName: "help"
            mnemonic: "м"
            showMnemonic: menu.showMnemonics
            onStepRequested: menu.step(this, step)
            onLeaveRequested: menu.leaveKeys()
            image: "help"
            text: "Помощь"
            tooltip: "Помощь"
            fontFamily: fonts.fontRobotoMedium
            checkable: true
            rotated: false
            submenu: true
            dropDown: helpMenu
        }
    }

    DropDownMenu {
        id: saveMenu

        objectName: "saveMenu"
        button: saveButton
        onNeighbourRequested: menu.step(saveButton, step)
        x: buttonRow.x + saveButton.x
        y: buttonRow.y + saveButton.height
        itemHeight: menu.itemHeight
        entries: menu.saveTargets
        entryName: "saveEntry"
        fontFamily: fonts.fontRobotoMedium
        hostWindow: menu.hostWindow
        onChosen: index === 0 ? menu.actionSaveProject() : menu.actionSaveProjectAs()
    }

    DropDownMenu {
        id: printMenu

        objectName: "printMenu"
        button: printButton
        onNeighbourRequested: menu.step(printButton, step)
        x: buttonRow.x + printButton.x
        y: buttonRow.y + printButton.height
        itemHeight: menu.itemHeight
        entries: menu.printTargets
        entryName: "printEntry"
        fontFamily: fonts.fontRobotoMedium
        hostWindow: menu.hostWindow
        onChosen: index === 0 ? menu.actionPrint()
                              : index === 1 ? menu.actionSavePdf() : menu.actionSendByEmail()
    }

    DropDownMenu {
        id: exportMenu

        objectName: "exportMenu"
        button: exportButton
        onNeighbourRequested: menu.step(exportButton, step)
        x: buttonRow.x + exportButton.x
        y: buttonRow.y + exportButton.height
        width: 200
        itemHeight: menu.itemHeight
        entries: menu.exportTargets
        entryName: "exportEntry"
        fontFamily: fonts.fontRobotoMedium
        hostWindow: menu.hostWindow
        onChosen: menu.actionExport(index)
    }

    DropDownMenu {
        id: helpMenu

        objectName: "helpMenu"
        button: helpButton
        onNeighbourRequested: menu.step(helpButton, step)
        x: buttonRow.x + helpButton.x
        y: buttonRow.y + helpButton.height
        itemHeight: menu.itemHeight
        entries: menu.helpTargets
        entryName: "helpEntry"
        fontFamily: fonts.fontRobotoMedium
        hostWindow: menu.hostWindow
        onChosen: menu.actionHelp(index)
    }

    // The underlined letters, also as the keys that carry them in a Latin layout.
    Repeater {
        model: [
            { button: "new", keys: ["Alt+Н", "Alt+Y"] },
            { button: "open", keys: ["Alt+О", "Alt+J"] },
            { button: "save", keys: ["Alt+С", "Alt+C"] },
            { button: "export", keys: ["Alt+Э", "Alt+'"] },
            { button: "print", keys: ["Alt+П", "Alt+G"] },
            { button: "addons", keys: ["Alt+К", "Alt+R"] },
            { button: "currency", keys: ["Alt+В", "Alt+D"] },
            { button: "help", keys: ["Alt+М", "Alt+V"] }
        ]

        Item {
            Shortcut {
                objectName: modelData.button + "Mnemonic"
                sequences: modelData.keys
                enabled: menu.buttonEnabled(modelData.button)
                onActivated: menu.pressByKeys(menu.button(modelData.button))
            }
        }
    }

    Shortcut {
        objectName: "menuKeys"
        sequence: "F10"
        onActivated: menu.toggleKeys()
    }
}
