import QtQuick 2.5
import "../../js/palette.js" as Palette

// The rounded gradient face of the input fields.
Rectangle {
    antialiasing: true
    border.color: Palette.FIELD_BORDER
    radius: height / 3
    gradient: Gradient {
        GradientStop { position: 0.0; color: Palette.FIELD_TOP }
        GradientStop { position: 1.0; color: Palette.FIELD_BOTTOM }
    }
}
