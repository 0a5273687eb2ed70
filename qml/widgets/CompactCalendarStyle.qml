import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import "../../js/palette.js" as Palette

// The calendar's look at a height that leaves the dialog's buttons free: a lower weekday row,
// and day numbers of a fixed size rather than a third of the smaller cells.
CalendarStyle {
    dayOfWeekDelegate: Rectangle {
        color: Palette.CALENDAR_GROUND
        implicitHeight: 22

        Text {
            anchors.centerIn: parent
            text: control.locale.dayName(styleData.dayOfWeek, control.dayOfWeekFormat)
            font.pixelSize: 12
            color: Palette.CALENDAR_DAY
        }
    }

    dayDelegate: Rectangle {
        color: styleData.selected ? Palette.SELECTION : (styleData.hovered ? Palette.CALENDAR_HOVER : Palette.NONE)

        Text {
            anchors.centerIn: parent
            text: styleData.date.getDate()
            font.pixelSize: 12
            color: !styleData.valid ? Palette.CALENDAR_INVALID
                   : (styleData.selected ? Palette.TEXT_ON_DARK : (styleData.visibleMonth ? Palette.CALENDAR_DAY : Palette.CALENDAR_OTHER_MONTH))
        }
    }
}
