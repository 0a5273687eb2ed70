import QtQuick 2.5
import "../elements"

// The parameter panel; the window connects to its sample and its sizing request.
MainPanel {
    objectName: "mainPanel"
    focus: true
}
