import QtQuick 2.5
import QtQuick.Layouts 1.1
import ".."
import "../widgets"
import "../widgets/ComboBoxEx"
import "../../js/common.js" as Common
import "../../js/ral.js" as Ral
import "../../js/palette.js" as Palette

// The parameters of the radiator being configured. Every change says the configuration,
// which the window calculates into the one row of the calculation table.
FocusScope {
    id: panel

    property int currentElementId: -1
    property string sample: ""
    // more than zero while a change is still setting off further changes
    property int cascade: 0

    signal sizingRequested()
    // a radiator of the catalogue is configured: the model and the parameter record
    signal configured(int modelId, var values)

    function values() {
        return {
            modelType: typeList.currentIndex,
            sectionCount: sectionsList.currentText,
            colorType: treatmentList.currentIndex,
            ralColor: ralList.currentIndex,
            stdColor: stdColorList.currentIndex,
            patina: patinaBox.checked,
            connectionType: connectionList.currentIndex,
            tempIn: tempInBox.value,
            tempOut: tempOutBox.value,
            tempAir: tempAirBox.value
        };
    }

    function calc() {
        if (cascade > 0)
            return;
        var v = values();
        var model = Common.getElementById(currentElementId);
        if (!model || v.modelType < 0 || v.modelType >= model.types.length)
            return;
        sample = model.types[v.modelType].sample;
        configured(currentElementId, v);
    }

    // Runs one change and what it sets off, then recalculates once.
    function change(rule) {
        ++cascade;
        rule();
        --cascade;
        calc();
    }

    // A size chosen elsewhere (the sizing dialog) for the model being configured.
    function applySize(typeIndex, sections) {
        change(function () {
            typeList.currentIndex = typeIndex;
            sectionsList.currentIndex = sections - Common.MIN_SECTIONS;
        });
    }

    function typesOf(id) {
        var model = Common.getElementById(id);
        return model ? model.types : [];
    }

    // flow > return > room at all times
    function flowChanged() {
        if (tempInBox.value <= tempOutBox.value)
            tempOutBox.value = tempInBox.value - 1;
    }

    function returnChanged() {
        if (tempOutBox.value >= tempInBox.value)
            tempInBox.value = tempOutBox.value + 1;
        if (tempOutBox.value <= tempAirBox.value)
            tempAirBox.value = tempOutBox.value - 1;
    }

    function roomChanged() {
        if (tempAirBox.value >= tempOutBox.value)
            tempOutBox.value = tempAirBox.value + 1;
    }

    // A new model brings its own types and starts on the first; the type index of the
    // previous model is never calculated.
    onCurrentElementIdChanged: change(function () { typeList.model = typesOf(currentElementId); })

    implicitWidth: 700
    implicitHeight: 400

    // Start on the RAL palette with RAL 9011, once the lists hold their entries.
    Component.onCompleted: {
        ++cascade;
        treatmentList.currentIndex = 1;
        ralList.currentIndex = 204;
        --cascade;
    }

    Fonts { id: fonts }

    Text {
        id: heading

        objectName: "heading"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        text: "Введите основные параметры для расчета стоимости"
        color: Palette.CORAL
        font.family: fonts.fontRobotoMedium
        font.weight: Font.Medium
        font.pointSize: 20
    }

    GridLayout {
        id: grid

        objectName: "grid"
        anchors.top: heading.bottom
        anchors.topMargin: 15
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 2
        columnSpacing: 20
        rowSpacing: 15

        ComboLabel { text: "Тип модели:" }
        ComboBoxEx {
            id: typeList

            objectName: "typeList"
            z: 5
            Layout.preferredWidth: 150
            Layout.preferredHeight: 26
            onCurrentIndexChanged: panel.calc()
        }

        ComboLabel { text: "Количество секций:" }
        ComboBoxEx {
            id: sectionsList

            objectName: "sectionsList"
            z: 4
            Layout.preferredWidth: 75
            Layout.preferredHeight: 26
            model: Common.sectionsModel()
            onCurrentTextChanged: panel.calc()

            SmallButton {
                objectName: "sizingButton"
                x: parent.width + 10
                text: "Подбор по мощности\u2026"
                onClicked: panel.sizingRequested()
            }
        }

        ComboLabel { text: "Цвет радиатора:" }
        Item {
            id: colourBlock

            objectName: "colourBlock"
            z: 3
            Layout.preferredWidth: 400
            Layout.preferredHeight: 26 + 15 + 26

            ComboBoxEx {
                id: treatmentList

                objectName: "treatmentList"
                z: 2
                width: currentIndex <= 1 ? 270 : 400
                height: 26
                model: Common.COLORTYPES
                onCurrentIndexChanged: panel.calc()
            }

            ComboBoxEx {
                id: stdColorList

                objectName: "stdColorList"
                z: 1
                y: 26 + 15
                width: 270
                height: 26
                visible: treatmentList.currentIndex === 0
                model: Common.STDCOLORS
                onCurrentIndexChanged: panel.calc()
            }

            RalCombo {
                id: ralList

                objectName: "ralList"
                z: 1
                y: 26 + 15
                width: 270
                height: 26
                visible: treatmentList.currentIndex === 1
                onCurrentIndexChanged: panel.calc()
            }

            Image {
                objectName: "stdSwatch"
                anchors.right: parent.right
                width: 80
                height: 80
                fillMode: Image.PreserveAspectFit
                visible: treatmentList.currentIndex === 0
                source: "qrc:///img/colors/" + Math.max(0, stdColorList.currentIndex) + ".png"
            }

            Item {
                objectName: "ralSwatch"
                anchors.right: parent.right
                y: -5
                width: 85
                height: 85
                visible: treatmentList.currentIndex === 1

                Rectangle {
                    objectName: "ralFill"
                    anchors.fill: parent
                    anchors.margins: 2
                    radius: 10
                    color: Ral.RAL[ralList.currentIndex >= 0 && ralList.currentIndex < Ral.RAL.length
                                   ? ralList.currentIndex : 0].rgbColor

                    Behavior on color {
                        ColorAnimation { duration: 400 }
                    }
                }

                Image {
                    anchors.fill: parent
                    source: "qrc:///img/ral-mask.png"
                }
            }
        }

        ComboLabel {
            text: "Патинирование:"
            visible: patinaBox.visible
        }
        CheckBoxEx {
            id: patinaBox

            objectName: "patinaBox"
            visible: treatmentList.currentIndex === 1
            Layout.preferredWidth: 200
            Layout.preferredHeight: 26
            onCheckedChanged: panel.calc()
        }

        ComboLabel { text: "Подключение:" }
        ComboBoxEx {
            id: connectionList

            objectName: "connectionList"
            z: 2
            Layout.preferredWidth: 75
            Layout.preferredHeight: 26
            model: ["1/2\u2033", "3/4\u2033"]
            onCurrentIndexChanged: panel.calc()
        }

        ComboLabel { text: "Температура в подающей линии \u00b0\u0421:" }
        TempSpinBox {
            id: tempInBox

            objectName: "tempInBox"
            // Tab walks the lists and boxes in the order of the rows
            activeFocusOnTab: true
            focus: true
            minimumValue: 41
            maximumValue: 110
            value: 90
            Layout.preferredWidth: 75
            Layout.preferredHeight: 26
            onValueChanged: if (completed) panel.change(panel.flowChanged)
        }

        ComboLabel { text: "Температура в обратной линии \u00b0\u0421:" }
        TempSpinBox {
            id: tempOutBox

            objectName: "tempOutBox"
            activeFocusOnTab: true
            minimumValue: 40
            maximumValue: 109
            value: 70
            Layout.preferredWidth: 75
            Layout.preferredHeight: 26
            onValueChanged: if (completed) panel.change(panel.returnChanged)
        }

        ComboLabel { text: "Температура в помещении:" }
        TempSpinBox {
            id: tempAirBox

            objectName: "tempAirBox"
            activeFocusOnTab: true
            minimumValue: 10
            maximumValue: 50
            value: 20
            Layout.preferredWidth: 75
            Layout.preferredHeight: 26
            onValueChanged: if (completed) panel.change(panel.roomChanged)
        }
    }
}
