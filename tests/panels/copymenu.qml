import QtQuick 2.5
import "../../qml/elements"
import "../support"

// One priced project list row, for the copy menu of the table cells.
StandIns.MainWindow {
    id: mainWindow

    eur: 80.5
    usd: 60

    width: 760
    height: 400

    ResultPanel {
        id: resultPanel

        objectName: "resultPanel"
        anchors.fill: parent
        currentTab: 1

        Component.onCompleted: specModel.append({ id: 0, isAddons: true, articul: "0320-1056S000",
                                                  caption: "Кронштейн", price: 718.7, amount: 2 })
    }
}
