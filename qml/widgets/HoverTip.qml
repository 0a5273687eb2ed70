import QtQuick 2.5
import QtQuick.Controls.Private 1.0

// A tool tip for `area` that shows once the pointer has rested on it.
Timer {
    id: tip

    property Item area: null
    property string text: ""

    function hide() {
        stop();
        Tooltip.hideText();
    }

    interval: 700
    onTriggered: {
        if (text !== "" && area && area.containsMouse)
            Tooltip.showText(area, Qt.point(area.mouseX, area.mouseY + 16), text);
    }
}
