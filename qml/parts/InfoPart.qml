import QtQuick 2.5
import "../elements"

// The information column, which slides in when a model is chosen.
Info {
    objectName: "info"
    anchors.top: menuBar.bottom
    anchors.bottom: parent.bottom
}
