import QtQuick 2.5
import QtQuick.Layouts 1.1
import ".."
import "../../js/palette.js" as Palette

// Field label of the dialogs.
Text {
    Fonts { id: fonts }

    width: 100
    height: 30
    Layout.preferredWidth: 100
    Layout.preferredHeight: 30
    Layout.minimumHeight: 24
    // level with the field beside it
    Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
    horizontalAlignment: Text.AlignRight
    verticalAlignment: Text.AlignVCenter
    color: Palette.TEXT_ON_DARK
    font.family: fonts.defFont
    font.bold: true
    font.pointSize: 12
}
