import QtQuick 2.5

// Stand-in for the accessories panel; the window raises updatePrices on every currency change.
Item {
    property bool updatePrices: false
}
