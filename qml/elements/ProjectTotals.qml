import QtQuick 2.5
import "../../js/totals.js" as Totals
import "../../js/palette.js" as Palette

// The project's totals under the project list: heat output of the radiators at their
// temperatures, their net weight and sections, as the list keeps them.
Text {
    property var figures: ({ power: 0, weight: 0, sections: 0 })

    text: figures.sections > 0
          ? "Мощность радиаторов: " + Totals.powerText(figures) + " Вт \u00b7 вес нетто: "
            + Totals.weightText(figures) + " кг \u00b7 секций: " + Totals.sectionsText(figures)
          : ""
    color: Palette.TEXT_HIGHLIGHT
    font.family: "Arial"
    font.bold: true
    font.pointSize: 10
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.WordWrap
}
