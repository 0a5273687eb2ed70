import QtQuick 2.5
import QtQuick.Window 2.15

// The frameless window's edges and corners, by which the window manager resizes it.
Item {
    id: edges

    property Window window: null
    readonly property int thickness: 4
    readonly property bool active: window !== null && window.visibility !== Window.Maximized
                                   && window.visibility !== Window.FullScreen
    readonly property var parts: [
        { name: "left", edges: Qt.LeftEdge, cursor: Qt.SizeHorCursor },
        { name: "right", edges: Qt.RightEdge, cursor: Qt.SizeHorCursor },
        { name: "top", edges: Qt.TopEdge, cursor: Qt.SizeVerCursor },
        { name: "bottom", edges: Qt.BottomEdge, cursor: Qt.SizeVerCursor },
        { name: "topLeft", edges: Qt.TopEdge | Qt.LeftEdge, cursor: Qt.SizeFDiagCursor },
        { name: "bottomRight", edges: Qt.BottomEdge | Qt.RightEdge, cursor: Qt.SizeFDiagCursor },
        { name: "topRight", edges: Qt.TopEdge | Qt.RightEdge, cursor: Qt.SizeBDiagCursor },
        { name: "bottomLeft", edges: Qt.BottomEdge | Qt.LeftEdge, cursor: Qt.SizeBDiagCursor }
    ]

    visible: active

    Repeater {
        model: edges.parts

        MouseArea {
            readonly property int corner: 3 * edges.thickness
            readonly property bool atLeft: (modelData.edges & Qt.LeftEdge) !== 0
            readonly property bool atRight: (modelData.edges & Qt.RightEdge) !== 0
            readonly property bool atTop: (modelData.edges & Qt.TopEdge) !== 0
            readonly property bool atBottom: (modelData.edges & Qt.BottomEdge) !== 0
            readonly property bool horizontal: atLeft || atRight
            readonly property bool vertical: atTop || atBottom

            objectName: modelData.name + "Edge"
            // corners come last, so they lie above the edges they join
            z: horizontal && vertical ? 1 : 0
            x: atRight ? edges.width - width : 0
            y: atBottom ? edges.height - height : 0
            width: horizontal ? (vertical ? corner : edges.thickness) : edges.width
            height: vertical ? (horizontal ? corner : edges.thickness) : edges.height
            cursorShape: modelData.cursor
            onPressed: edges.window.startSystemResize(modelData.edges)
        }
    }
}
