import QtQuick 2.5
import "../../js/palette.js" as Palette

// A tab of the result panel: gray while selected, blue otherwise. Reached by Tab; Space and
// Enter select it, Left and Right select the tab beside it.
Item {
    id: tab

    property string text: ""
    property bool selected: false
    readonly property string pieces: selected ? "graytab" : "bluetab"
    // marks the tabs of one row for the arrows
    readonly property bool isTab: true

    signal clicked()

    // the tab beside this one in the row, in that direction
    function neighbour(forward) {
        var row = parent ? parent.children : [];
        var at = -1;
        for (var i = 0; i < row.length; ++i) {
            if (row[i] === tab)
                at = i;
        }
        for (var k = at + (forward ? 1 : -1); k >= 0 && k < row.length; k += forward ? 1 : -1) {
            if (row[k].isTab === true && row[k].visible)
                return row[k];
        }
        return null;
    }

    function selectBeside(forward) {
        var next = neighbour(forward);
        if (!next)
            return;
        next.forceActiveFocus();
        next.clicked();
    }

    implicitWidth: 250
    implicitHeight: 40
    activeFocusOnTab: true

    Keys.onSpacePressed: tab.clicked()
    Keys.onReturnPressed: tab.clicked()
    Keys.onEnterPressed: tab.clicked()
    Keys.onLeftPressed: selectBeside(false)
    Keys.onRightPressed: selectBeside(true)

    Item {
        id: face

        objectName: "face"
        width: tab.width
        height: tab.height
        x: area.pressed ? 1 : 0
        y: x

        // each piece reaches a pixel under its neighbours, which are drawn over it, so that the
        // tab shows no seams when the scene is scaled by a fraction
        Rectangle {
            anchors.left: leftPiece.right
            anchors.right: rightPiece.left
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            anchors.top: topPiece.bottom
            anchors.topMargin: -1
            anchors.bottom: parent.bottom
            color: tab.selected ? Palette.PANEL_DARK : Palette.BUTTON_BLUE
        }

        Image {
            id: topPiece

            anchors.left: leftPiece.right
            anchors.right: rightPiece.left
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            height: 5
            source: "qrc:///img/" + tab.pieces + "-top.png"
            fillMode: Image.TileHorizontally
        }

        Image {
            id: leftPiece

            width: 6
            height: parent.height
            source: "qrc:///img/" + tab.pieces + "-left.png"
        }

        Image {
            id: rightPiece

            anchors.right: parent.right
            width: 6
            height: parent.height
            source: "qrc:///img/" + tab.pieces + "-right.png"
        }

        Rectangle {
            objectName: "focusMark"
            anchors.fill: parent
            anchors.margins: 4
            radius: 3
            color: Palette.NONE
            border.color: Palette.FOCUS_MARK
            border.width: 1
            visible: tab.activeFocus
        }

        Text {
            objectName: "caption"
            anchors.centerIn: parent
            text: tab.text
            color: Palette.TEXT_ON_DARK
            font.family: "Vollkorn"
            font.weight: Font.DemiBold
            font.pointSize: 12
        }
    }

    MouseArea {
        id: area

        objectName: "tabArea"
        anchors.fill: parent
        onReleased: tab.clicked()
    }
}
