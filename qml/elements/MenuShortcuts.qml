import QtQuick 2.9

// The menu bar's actions on the keyboard, each only while its button takes clicks.
Item {
    id: shortcuts

    property Item menu: null
    // a project is open: it can be saved into another file even when unchanged
    property bool hasProject: false

    Shortcut {
        objectName: "newShortcut"
        sequence: "Ctrl+N"
        enabled: shortcuts.enabled && shortcuts.menu.buttonEnabled("new")
        onActivated: shortcuts.menu.actionNewProject()
    }

    Shortcut {
        objectName: "openShortcut"
        sequence: "Ctrl+O"
        enabled: shortcuts.enabled && shortcuts.menu.buttonEnabled("open")
        onActivated: shortcuts.menu.actionOpenProject()
    }

    Shortcut {
        objectName: "saveShortcut"
        sequence: "Ctrl+S"
        enabled: shortcuts.enabled && shortcuts.menu.buttonEnabled("save")
        onActivated: shortcuts.menu.actionSaveProject()
    }

    Shortcut {
        objectName: "saveAsShortcut"
        sequence: "Ctrl+Shift+S"
        enabled: shortcuts.enabled && shortcuts.hasProject
        onActivated: shortcuts.menu.actionSaveProjectAs()
    }

    // Alt+Enter opens the properties of what is selected, on the desktop
    Shortcut {
        objectName: "propertiesShortcut"
        sequences: ["Alt+Return", "Alt+Enter"]
        enabled: shortcuts.enabled && shortcuts.hasProject
        onActivated: shortcuts.menu.actionProjectProperties()
    }

    Shortcut {
        objectName: "printShortcut"
        sequence: "Ctrl+P"
        enabled: shortcuts.enabled && shortcuts.menu.buttonEnabled("print")
        onActivated: shortcuts.menu.actionPrint()
    }

    // the close button's own way out, through the save question
    Shortcut {
        objectName: "quitShortcut"
        sequence: "Ctrl+Q"
        enabled: shortcuts.enabled
        onActivated: shortcuts.menu.actionClose()
    }
}
