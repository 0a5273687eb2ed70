import QtQuick 2.5
import QtQuick.Window 2.2

Window {
    id: mainWindow

    property var options
    property bool needSave: false
    property string fileName: ""
    property string lastState: ""
    property alias state: root.state
    property int currency: 0
    property real eur: 1.00
    property real usd: 1.00
    property int oldX: 0
    property int oldY: 0

    function ready() {
        var stored = parseInt(App.value("currency"), 10);
        currency = isNaN(stored) ? 0 : stored;
    }

    objectName: "mainWindow"
    flags: Qt.Window | Qt.FramelessWindowHint
    x: 0
    y: 0
    width: 1366
    height: 860
    visible: true
    title: "Kalvor - программа по подбору радиаторов"

    onTitleChanged: ready()

    Image {
        anchors.fill: parent
        source: "qrc:///img/background.png"
        fillMode: Image.Tile
    }

    Rectangle {
        id: root

        objectName: "stateHolder"
        anchors.fill: parent
        color: "transparent"
        border.color: "#4a4747"
        border.width: 1
    }
}
