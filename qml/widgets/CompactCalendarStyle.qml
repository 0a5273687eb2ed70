import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4

// The calendar's look at a height that leaves the dialog's buttons free: a lower weekday row,
// and day numbers of a fixed size rather than a third of the smaller cells.
CalendarStyle {
    dayOfWeekDelegate: Rectangle {
        color: "#fcfcfc"
        implicitHeight: 22

        Text {
            anchors.centerIn: parent
            text: control.locale.dayName(styleData.dayOfWeek, control.dayOfWeekFormat)
            font.pixelSize: 12
            color: "#444"
        }
    }

    dayDelegate: Rectangle {
        color: styleData.selected ? "#50a4d2" : (styleData.hovered ? "#e4f0f7" : "transparent")

        Text {
            anchors.centerIn: parent
            text: styleData.date.getDate()
            font.pixelSize: 12
            color: !styleData.valid ? "#dddddd"
                   : (styleData.selected ? "white" : (styleData.visibleMonth ? "#444" : "#bbb"))
        }
    }
}
