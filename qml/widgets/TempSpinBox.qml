import QtQuick 2.5
import "../../js/palette.js" as Palette

// A box of whole numbers on the rounded input face. The value is held within its
// limits: above the maximum at once while typing (more digits never make it
// smaller), below the minimum when the edit ends, so "5" on the way to "50" survives.
FocusScope {
    id: box

    property int minimumValue: 0
    property int maximumValue: 99
    property int value: 0
    property int stepSize: 1
    // whether a press on the step arrows takes the keyboard focus
    property bool activeFocusOnPress: true
    property alias font: input.font
    property alias text: input.text
    property bool completed: false
    readonly property real textRoom: Math.max(1, arrows.x - 10)

    // raised for every change that the user makes, after value has changed
    signal edited()

    function clamp(v) {
        return Math.max(minimumValue, Math.min(maximumValue, v));
    }

    // the one way user input reaches value
    function setUserValue(v) {
        var held = clamp(Math.round(v));
        if (held !== value) {
            value = held;
            edited();
        }
        showValue();
    }

    function stepBy(steps) {
        setUserValue(value + steps * stepSize);
    }

    function showValue() {
        input.text = String(value);
    }

    // typed text: taken while within the limits, held at the maximum above them
    function takeTyped() {
        if (!input.activeFocus || !/^\d+$/.test(input.text))
            return;
        var typed = parseInt(input.text, 10);
        if (typed > maximumValue)
            setUserValue(maximumValue);
        else if (typed >= minimumValue && typed !== value) {
            value = typed;
            edited();
        }
    }

    function finishTyping() {
        var typed = parseInt(input.text, 10);
        setUserValue(isNaN(typed) ? value : typed);
    }

    implicitWidth: 75
    implicitHeight: 26

    onValueChanged: {
        if (completed && (value < minimumValue || value > maximumValue))
            value = clamp(value);
        else if (!input.activeFocus || parseInt(input.text, 10) !== value)
            showValue();
    }
    onMinimumValueChanged: if (completed) value = clamp(value)
    onMaximumValueChanged: if (completed) value = clamp(value)

    Component.onCompleted: {
        completed = true;
        value = clamp(value);
        showValue();
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 3
        // the selection blue marks the box that has the keyboard
        border.color: box.activeFocus ? Palette.SELECTION : Palette.FIELD_BORDER
        antialiasing: true
        gradient: Gradient {
            GradientStop { position: 0; color: Palette.FIELD_TOP }
            GradientStop { position: 1; color: Palette.FIELD_BOTTOM }
        }
    }

    TextInput {
        id: input

        objectName: "input"
        anchors.left: parent.left
        anchors.leftMargin: 10
        // as wide as the number, then scaled into the room left of the arrows: a number wider
        // than the box is drawn smaller rather than cut off at its left
        width: Math.max(textRoom, digits.advanceWidth + 2)
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        clip: true
        color: Palette.TEXT_ON_LIGHT
        horizontalAlignment: TextInput.AlignLeft
        font.family: "Arial"
        font.bold: true
        font.pointSize: 11
        selectByMouse: false
        selectionColor: Palette.NONE
        selectedTextColor: Palette.TEXT_ON_LIGHT
        validator: RegExpValidator { regExp: new RegExp("\\d{0," + String(box.maximumValue).length + "}") }
        transform: Scale {
            origin.y: input.height / 2
            xScale: Math.min(1, textRoom / input.width)
            yScale: xScale
        }
        onTextChanged: box.takeTyped()
        onEditingFinished: box.finishTyping()
        onActiveFocusChanged: if (!activeFocus) box.finishTyping()
        Keys.onUpPressed: box.stepBy(1)
        Keys.onDownPressed: box.stepBy(-1)
        // Tab ends the edit, then goes on to whatever takes the focus next
        Keys.onTabPressed: {
            box.finishTyping();
            event.accepted = false;
        }
        Keys.onBacktabPressed: {
            box.finishTyping();
            event.accepted = false;
        }
    }

    TextMetrics {
        id: digits

        font: input.font
        text: input.text
    }

    // The wheel steps the value of the box that holds the keyboard; over any other box it goes
    // on to what lies beneath, such as a list scrolled past the box.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: {
            if (input.activeFocus)
                box.stepBy(wheel.angleDelta.y > 0 ? 1 : (wheel.angleDelta.y < 0 ? -1 : 0));
            else
                wheel.accepted = false;
        }
    }

    Column {
        id: arrows

        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter

        Repeater {
            model: [1, -1]

            MouseArea {
                objectName: modelData > 0 ? "up" : "down"
                width: 16
                height: Math.floor(box.height / 2) - 1

                onPressed: {
                    if (box.activeFocusOnPress)
                        input.forceActiveFocus();
                    box.stepBy(modelData);
                    repeat.restart();
                }
                onReleased: repeat.stop()
                onCanceled: repeat.stop()

                Timer {
                    id: repeat

                    interval: 400
                    repeat: true
                    onTriggered: {
                        interval = 60;
                        box.stepBy(modelData);
                    }
                    onRunningChanged: if (!running) interval = 400
                }

                Image {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: modelData > 0 ? 1 : -1
                    source: "qrc:///img/arrow-down.png"
                    rotation: modelData > 0 ? 180 : 0
                    scale: 0.75
                }
            }
        }
    }
}
