import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import ".."
import "../../js/palette.js" as Palette

// Text field of the dialogs.
TextField {
    id: field

    Fonts { id: fonts }

    font.family: fonts.defFont
    font.bold: true
    font.pointSize: 11

    style: TextFieldStyle {
        padding.left: 10
        textColor: Palette.TEXT_ON_LIGHT
        background: FieldBackground {
            implicitWidth: field.implicitWidth
            implicitHeight: 28
        }
    }
}
