import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import ".."

// Text field of the dialogs.
TextField {
    id: field

    Fonts { id: fonts }

    font.family: fonts.defFont
    font.bold: true
    font.pointSize: 11

    style: TextFieldStyle {
        padding.left: 10
        textColor: "black"
        background: FieldBackground {
            implicitWidth: field.implicitWidth
            implicitHeight: 28
        }
    }
}
