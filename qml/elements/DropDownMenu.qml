import QtQuick 2.5

// The drop-down of a menu bar button: its entries under the button, closed by a choice or by a
// press anywhere else.
Item {
    id: dropDown

    property Item button: null
    property var entries: []
    property int itemHeight: 58
    property string fontFamily: ""
    property var hostWindow: null
    // entries are named by this and their index ("exportEntry0")
    property string entryName: "entry"
    readonly property bool open: button !== null && button.checked

    signal chosen(int index)

    width: 300
    height: open ? entries.length * itemHeight + 4 : 0
    visible: height > 24
    z: 1025

    Behavior on height {
        NumberAnimation { duration: 400; easing.type: Easing.OutBounce }
    }

    MouseArea {
        objectName: dropDown.objectName + "Catcher"
        x: -(dropDown.hostWindow ? dropDown.hostWindow.width : 0)
        y: -(dropDown.hostWindow ? dropDown.hostWindow.height : 0)
        width: 2 * (dropDown.hostWindow ? dropDown.hostWindow.width : 0)
        height: 2 * (dropDown.hostWindow ? dropDown.hostWindow.height : 0)
        z: -1
        enabled: dropDown.open
        onPressed: dropDown.button.checked = false
    }

    Item {
        anchors.fill: parent
        clip: true

        Column {
            Repeater {
                model: dropDown.entries

                ExportEntry {
                    objectName: dropDown.entryName + index
                    width: dropDown.width
                    text: modelData.text
                    fontFamily: dropDown.fontFamily
                    image: modelData.image
                    height: dropDown.itemHeight
                    onClicked: {
                        dropDown.button.checked = false;
                        dropDown.chosen(index);
                    }
                }
            }

            Image {
                width: dropDown.width
                height: 4
                source: "qrc:///img/menu-groundfooter.png"
                fillMode: Image.TileHorizontally
            }
        }
    }
}
