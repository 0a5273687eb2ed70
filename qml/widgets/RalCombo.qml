import QtQuick 2.5
import "ComboBoxEx"
import "../../js/ral.js" as Ral

// The selection list of RAL colours, each row with its swatch.
ComboBoxEx {
    model: Ral.RAL1
    showRalColor: true
    implicitWidth: 250
    implicitHeight: 26
}
