import QtQuick 2.5
import QtQuick.Layouts 1.1
import "../../js/palette.js" as Palette

// Label of a row of the parameter grid, sitting on the bottom line of its control.
Text {
    Layout.alignment: Qt.AlignTop | Qt.AlignRight
    Layout.minimumHeight: 24
    horizontalAlignment: Text.AlignRight
    verticalAlignment: Text.AlignBottom
    color: Palette.TEXT_ON_LIGHT
    font.family: "Arial"
    font.bold: true
    font.pointSize: 12
}
