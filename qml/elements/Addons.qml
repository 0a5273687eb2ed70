import QtQuick 2.5
import QtQuick.Controls 1.4
import "../../js/addons.js" as AddonsCatalogue
import "../../js/utils.js" as Utils
import "../../js/palette.js" as Palette

// The accessories catalogue, one row per entry, each with an amount box and an add button.
// Shown prices are refreshed only when updatePrices rises, as the window asks.
Item {
    id: panel

    property color borderColor: Palette.GRID_LINE
    property bool updatePrices: false
    // the display currency and the rates, for the prices shown
    property int currency: 0
    property real eur: 1
    property real usd: 1
    // the result panel, whose project list takes the accessories
    property Item results: null
    // shown price of every entry, by catalogue position; empty until the first refresh
    property var priceTexts: []
    readonly property int headerWidth: Math.max(0, width - 20)
    readonly property int captionWidth: Math.max(0, headerWidth - 100 - 150 - 100 - 100 - 120)
    readonly property var columns: [
        { x: 0, w: 100 }, { x: 100, w: 150 }, { x: 250, w: captionWidth },
        { x: 250 + captionWidth, w: 100 }, { x: 350 + captionWidth, w: 100 },
        { x: 450 + captionWidth, w: 120 }
    ]

    signal changed()
    // a note for the status line
    signal message(string text)

    function refreshPrices() {
        var texts = [];
        for (var i = 0; i < AddonsCatalogue.ADDONS.length; ++i)
            texts.push(AddonsCatalogue.priceText(AddonsCatalogue.ADDONS[i], currency, eur, usd));
        priceTexts = texts;
    }

    function addToSpec(index, amount) {
        var note = AddonsCatalogue.addToSpec(results, index, amount);
        if (note !== "")
            message(note);
        changed();
    }

    onUpdatePricesChanged: {
        if (updatePrices)
            refreshPrices();
    }

    Rectangle {
        objectName: "frame"
        anchors.fill: parent
        anchors.rightMargin: 20
        color: Palette.NONE
        border.color: panel.borderColor
        border.width: 1
    }

    Item {
        id: header

        objectName: "header"
        width: panel.headerWidth
        height: 30

        Repeater {
            model: [
                { text: "Артикул", align: Text.AlignLeft },
                { text: "Фотография", align: Text.AlignLeft },
                { text: "Наименование", align: Text.AlignLeft },
                { text: "Цена, " + Utils.currencyToStr(panel.currency), align: Text.AlignHCenter },
                { text: "Кол-во", align: Text.AlignHCenter },
                { text: "Добавить", align: Text.AlignHCenter }
            ]

            AddonLabel {
                objectName: "head" + index
                x: panel.columns[index].x
                width: panel.columns[index].w
                height: header.height
                text: modelData.text
                horizontalAlignment: modelData.align
                borderColor: panel.borderColor
                lineHeight: panel.height - header.height
            }
        }
    }

    ScrollView {
        id: scroll

        objectName: "scroll"
        anchors.fill: parent
        anchors.topMargin: header.height
        horizontalScrollBarPolicy: Qt.ScrollBarAlwaysOff

        Column {
            objectName: "rows"
            width: scroll.width - 20
            spacing: -1

            Repeater {
                model: AddonsCatalogue.ADDONS.length

                AddonRow {
                    objectName: "addon" + index
                    width: parent.width
                    entry: AddonsCatalogue.ADDONS[index]
                    columns: panel.columns
                    borderColor: panel.borderColor
                    priceText: panel.priceTexts[index] !== undefined ? panel.priceTexts[index] : ""
                    onAdd: panel.addToSpec(index, amount)
                }
            }
        }
    }
}
