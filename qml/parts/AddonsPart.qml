import QtQuick 2.5
import "../elements"

// The accessories panel above the project list; the window hands it the currency and the
// rates with each request to refresh its prices.
Addons {
    objectName: "addonsPanel"
    results: mainWindow.resultPanel

    onChanged: mainWindow.resultChanged()
    onMessage: mainWindow.msg(text)
}
