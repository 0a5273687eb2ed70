import QtQuick 2.5
import "../../qml/elements"

// One priced project list row, for the copy menu of the table cells.
Item {
    // the display currency, as the main window gives it
    property int currency: 0

    width: 760
    height: 400

    ResultPanel {
        id: resultPanel

        objectName: "resultPanel"
        anchors.fill: parent
        currentTab: 1
        currency: parent.currency
        eur: 80.5
        usd: 60

        Component.onCompleted: specModel.append({ id: 0, isAddons: true, articul: "0320-1056S000",
                                                  caption: "Кронштейн", price: 718.7, amount: 2 })
    }
}
