import QtQuick 2.5
import "../../js/common.js" as Common

// Stand-in for the parameter panel: calculates the first type of the chosen model.
Item {
    id: panel

    property int currentElementId: -1
    property string sample: ""

    function values() {
        return { modelType: 0, sectionCount: "3", colorType: 0, stdColor: 0, ralColor: 0,
                 patina: false, connectionType: 0, tempIn: 90, tempOut: 70, tempAir: 20 };
    }

    function calc() {
        var model = Common.getElementById(currentElementId);
        var v = values();
        if (!model || v.modelType < 0 || v.modelType >= model.types.length)
            return;
        sample = model.types[v.modelType].sample;
        Common.calculateResult(currentElementId, v);
    }

    onCurrentElementIdChanged: calc()
}
