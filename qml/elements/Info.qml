import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import ".."
import "../widgets"
import "../../js/palette.js" as Palette

// The column at the right edge that presents the chosen model: its name, the picture of
// the size variant, its description and the two documents beside the program.
Item {
    id: panel

    property string caption: ""
    property string image: ""
    property string passport: ""
    property string info: ""
    // The documents found at the last change of image or passport; clicks open exactly these.
    property string passportFile: ""
    property string drawingFile: ""
    // how long the column takes to slide in or out, and how long its next slide takes
    readonly property int slideTime: 150
    property int slideDuration: slideTime

    // A file URL for a local path. The application gives "/" + its folder, which on Linux
    // starts with two slashes and would make "file:////…"; the characters that a URL would
    // read as its own syntax are escaped so that a folder name cannot cut the path.
    function fileUrl(path) {
        var plain = String(path).replace(/^\/+/, "");
        return "file:///" + plain.replace(/%/g, "%25").replace(/#/g, "%23").replace(/\?/g, "%3F");
    }

    function pictureSource() {
        return image === "" ? "" : fileUrl(App.samplePath() + image + ".png");
    }

    // The next slide is the rest of one that began at `started` (a Date.now() time), so that a
    // column that slides in as a project opens moves while the project loads, not after it.
    function slideSince(started) {
        slideDuration = Math.max(0, slideTime - (Date.now() - started));
    }

    // The folders are looked at only here, so a document that appears later is noticed at
    // the next change of model or size variant.
    function checkDocuments() {
        var sheet = App.passportPath() + image + ".pdf";
        var drawing = App.drawingPath() + passport + ".pdf";
        passportFile = image !== "" && App.fileExists(sheet) ? sheet : "";
        drawingFile = image !== "" && App.fileExists(drawing) ? drawing : "";
    }

    objectName: "info"
    width: 300
    clip: true

    onImageChanged: checkDocuments()
    onPassportChanged: checkDocuments()

    Behavior on x {
        NumberAnimation { duration: panel.slideDuration; easing.type: Easing.Linear }
    }

    Fonts { id: fonts }

    Image {
        anchors.fill: parent
        source: "qrc:///img/info/ground.png"
        fillMode: Image.Tile
    }

    Rectangle {
        objectName: "veil"
        anchors.fill: parent
        color: Palette.CORAL_VEIL
    }

    Image {
        id: decor

        objectName: "decor"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.topMargin: 10
        source: "qrc:///img/info/decor.png"
    }

    Text {
        id: title

        objectName: "caption"
        anchors.top: decor.bottom
        anchors.topMargin: 10
        anchors.left: parent.left
        anchors.right: parent.right
        horizontalAlignment: Text.AlignHCenter
        text: panel.caption.toUpperCase()
        font.family: fonts.fontBanderaProBold
        font.bold: true
        font.pointSize: 24
        color: Palette.TEXT_ON_DARK
    }

    Image {
        id: picture

        objectName: "picture"
        anchors.top: title.bottom
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        width: parent.width
        height: 300
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        source: panel.pictureSource()
    }

    ScrollView {
        id: description

        objectName: "description"
        anchors.top: picture.bottom
        anchors.topMargin: 20
        anchors.bottom: passportButton.bottom
        anchors.bottomMargin: 40
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: parent.right
        anchors.rightMargin: 2
        frameVisible: false
        horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff

        style: ScrollViewStyle {
            transientScrollBars: false
            scrollBarBackground: Item { implicitWidth: 18 }
            handle: Item {
                implicitWidth: 18
                implicitHeight: 26

                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 5
                    color: Palette.CORAL_DEEP
                }
            }
            incrementControl: ScrollButton {
                down: true
                hoverColor: Palette.CORAL_DEEP
                hovered: styleData.hovered
                pressed: styleData.pressed
            }
            decrementControl: ScrollButton {
                down: false
                hoverColor: Palette.CORAL_DEEP
                hovered: styleData.hovered
                pressed: styleData.pressed
            }
        }

        Text {
            objectName: "descriptionText"
            width: panel.width - 40
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: panel.info
            color: Palette.TEXT_ON_DARK
            font.pointSize: 11
        }
    }

    BlueButton {
        id: passportButton

        objectName: "passportButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: drawingButton.top
        anchors.bottomMargin: 20
        text: "Технический паспорт"
        tooltip: "Открыть технический паспорт модели (PDF)"
        enabled: panel.passportFile !== ""
        onClicked: if (panel.passportFile !== "") App.shellExecute(panel.passportFile)
    }

    BlueButton {
        id: drawingButton

        objectName: "drawingButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        text: "Чертеж радиатора"
        tooltip: "Открыть габаритный чертеж модели (PDF)"
        enabled: panel.drawingFile !== ""
        onClicked: if (panel.drawingFile !== "") App.shellExecute(panel.drawingFile)
    }
}
