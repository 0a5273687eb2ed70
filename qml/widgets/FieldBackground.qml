import QtQuick 2.5

// The rounded gradient face of the input fields.
Rectangle {
    antialiasing: true
    border.color: "#c0c0c0"
    radius: height / 3
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#ffffff" }
        GradientStop { position: 1.0; color: "#dfdfdf" }
    }
}
