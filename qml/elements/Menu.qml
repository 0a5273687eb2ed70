import QtQuick 2.5
import QtQuick.Window 2.2
import ".."

// The menu bar: window title, window buttons and the row of project actions.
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
    color: "#3e4045"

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
        color: "lightgray"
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
            onClicked: {
                menu.hostWindow.showMinimized();
                maximizeButton.image = "qrc:///img/windowmenu-button-max.png";
            }
        }

        WindowButton {
            id: maximizeButton

            objectName: "maximize"
            x: 35
            image: "qrc:///img/windowmenu-button-norm.png"
            tooltip: menu.hostWindow && menu.hostWindow.visibility === Window.Maximized
                     ? "Восстановить размер окна" : "Развернуть окно"
            onClicked: {
                if (menu.hostWindow.visibility === Window.Maximized) {
                    menu.hostWindow.showNormal();
                    image = "qrc:///img/windowmenu-button-max.png";
                } else {
                    menu.hostWindow.showMaximized();
                    image = "qrc:///img/windowmenu-button-norm.png";
                }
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
            image: "new"
            text: "Новый проект"
            tooltip: "Создать новый проект (Ctrl+N)"
            fontFamily: fonts.fontRobotoMedium
            onClicked: menu.actionNewProject()
        }

        MenuButton {
            objectName: "open"
            image: "open"
            text: "Открыть"
            tooltip: "Открыть файл проекта (Ctrl+O)"
            fontFamily: fonts.fontRobotoMedium
            onClicked: menu.actionOpenProject()
        }

        MenuButton {
            id: saveButton

            objectName: "save"
            image: "save"
            text: "Сохранить"
            tooltip: "Сохранить проект (Ctrl+S); стрелка: сохранить как (Ctrl+Shift+S)"
            fontFamily: fonts.fontRobotoMedium
            split: true
            onClicked: {
                checked = false;
                menu.actionSaveProject();
            }
            onMenuRequested: checked = !checked
        }

        MenuButton {
            id: exportButton

            objectName: "export"
            image: "export"
            text: "Экспорт"
            tooltip: "Передать спецификацию в Excel, Word или Calc"
            fontFamily: fonts.fontRobotoMedium
            checkable: true
            rotated: false
            submenu: true
        }

        MenuButton {
            id: printButton

            objectName: "print"
            image: "print"
            text: "Печать"
            tooltip: "Напечатать спецификацию (Ctrl+P); стрелка: PDF и e-mail"
            fontFamily: fonts.fontRobotoMedium
            split: true
            onClicked: {
                checked = false;
                menu.actionPrint();
            }
            onMenuRequested: checked = !checked
        }

        MenuButton {
            id: addonsButton

            objectName: "addons"
            image: "addons"
            text: "Комплектующие"
            tooltip: "Показать или скрыть каталог комплектующих"
            fontFamily: fonts.fontRobotoMedium
            checkable: true
            onClicked: menu.actionAddons()
        }

        MenuButton {
            objectName: "currency"
            image: "currency" + menu.currency
            text: "Валюта"
            tooltip: "Сменить валюту цен: рубли или евро"
            fontFamily: fonts.fontRobotoMedium
            onClicked: menu.actionCurrency()
        }

        MenuButton {
            id: helpButton

            objectName: "help"
            image: "help"
            text: "Помощь"
            tooltip: "Помощь"
            fontFamily: fonts.fontRobotoMedium
            checkable: true
            rotated: false
            submenu: true
        }
    }

    DropDownMenu {
        objectName: "saveMenu"
        button: saveButton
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
        objectName: "printMenu"
        button: printButton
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
        objectName: "exportMenu"
        button: exportButton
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
        objectName: "helpMenu"
        button: helpButton
        x: buttonRow.x + helpButton.x
        y: buttonRow.y + helpButton.height
        itemHeight: menu.itemHeight
        entries: menu.helpTargets
        entryName: "helpEntry"
        fontFamily: fonts.fontRobotoMedium
        hostWindow: menu.hostWindow
        onChosen: menu.actionHelp(index)
    }
}
